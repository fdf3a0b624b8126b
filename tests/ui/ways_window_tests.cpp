// The window's doors of the ways to a target (the plan dialog, Apply Change, the report) and of
// Compare with Setup.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "bitrate_table.h"
#include "compare_dlg.h"
#include "dialog_fixture.h"
#include "menus.h"
#include "report_document.h"
#include "retention_chart.h"
#include "retention_plan_dlg.h"
#include "way_cases.h"

namespace {

QString English(int days, int hours) {
    return QString::fromStdString(
               FormatRecordingTime(RecordingTime{true, days, hours}, [](const char* key) { return LangText(key); }))
        .trimmed();
}

class WaysWindowTest : public DialogTest {
protected:
    void SetUpCase(const WayCase& c) {
        Open();
        Choose(IDC_COMBO_VIDEOMODE, c.standard == StandardPal ? "PAL" : "NTSC");
        Choose(IDC_COMBO_MODEL, ModelTypeName(c.model));
        Choose(IDC_COMBO_CHANNEL, QString::number(c.channels));
        Type(IDC_EDIT_HDDCOUNT, QString::number(c.disks));
        Type(IDC_EDIT_CAPACITY, QString::number(c.capacity));
    }
    std::unique_ptr<CRetentionPlanDlg> PlanFor(const WayCase& c) {
        auto plan = std::make_unique<CRetentionPlanDlg>(dlg->model(), dlg.get());
        plan->daysBox()->setValue(c.targetDays);
        plan->hoursBox()->setValue(c.targetHours);
        return plan;
    }
    // Opens the plan dialog from the window menu, picks a way and presses Apply Change.
    void ApplyWayFromTheMenu(const WayCase& c, WayKnob knob) {
        const ScopedHook<CDurnellDlg::WindowMenuChooser> chooser(CDurnellDlg::SetWindowMenuChooserForTesting,
                                                                 [](QMenu&) { return IDM_PLAN_RETENTION; });
        QTimer::singleShot(0, [&] {
            auto* plan = qobject_cast<CRetentionPlanDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(plan, nullptr);
            plan->daysBox()->setValue(c.targetDays);
            plan->hoursBox()->setValue(c.targetHours);
            plan->waysTable()->selectRow(static_cast<int>(knob));
            EXPECT_TRUE(plan->applyWayButton()->isEnabled());
            QTest::mouseClick(plan->applyWayButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, QPoint(420, 520));
    }
};

TEST_F(WaysWindowTest, ThePlanDialogListsTheWaysOfTheSharedCases) {
    for (const WayCase& c : kWayCases) {
        SCOPED_TRACE(c.name);
        SetUpCase(c);
        const auto plan = PlanFor(c);
        QTableWidget* table = plan->waysTable();
        ASSERT_EQ(table->rowCount(), static_cast<int>(kWayKnobCount));
        for (std::size_t k = 0; k < kWayKnobCount; ++k) {
            const WayFigures& f = c.ways[k];
            const int row = static_cast<int>(k);
            EXPECT_EQ(plan->ways()[k].outcome, f.outcome) << k;
            // A way the setup does not offer has no row to see.
            EXPECT_EQ(table->isRowHidden(row), f.outcome == WayOutcome::NotOffered) << k;
            if (f.outcome == WayOutcome::NotOffered) continue;
            EXPECT_EQ(table->item(row, CRetentionPlanDlg::kWayColumnKnob)->text(),
                      QString::fromStdString(LangText(WayKnobLabelKey(static_cast<WayKnob>(k)))));
            const QString outcome = table->item(row, CRetentionPlanDlg::kWayColumnTime)->text();
            if (f.outcome == WayOutcome::Reaches) {
                EXPECT_EQ(outcome, English(f.days, f.hours));
                EXPECT_EQ(plan->ways()[k].value, f.value);
                EXPECT_EQ(table->item(row, CRetentionPlanDlg::kWayColumnChange)->text(),
                          QString::fromStdString(
                              WayChangeText(plan->ways()[k], [](const char* key) { return LangText(key); })));
            } else {
                EXPECT_EQ(table->item(row, CRetentionPlanDlg::kWayColumnChange)->text(), QString::fromUtf8("\u2013"));
                EXPECT_EQ(outcome, QString::fromStdString(
                                       WayText(plan->ways()[k], [](const char* key) { return LangText(key); })));
            }
            // Apply Change is for a way that reaches only.
            table->selectRow(row);
            EXPECT_EQ(plan->applyWayButton()->isEnabled(), f.outcome == WayOutcome::Reaches);
        }
    }
}

TEST_F(WaysWindowTest, ApplyChangeLowersTheTableAsByHandAndCalculates) {
    const WayCase& tvi = kWayCases[0];  // 2 x 4000 GB, 30 days: 5 frames/s records 32 days 1 hour
    SetUpCase(tvi);
    dlg->show();
    ClickCalculate();
    const std::string before = Result();
    dlg->model().Command(3, ColumnChannel, ID_RECORD_OFF);  // a switched-off channel keeps its rate
    ApplyWayFromTheMenu(tvi, WayKnob::FrameRate);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Grid()->channels().frameRate[i], i == 2 ? 30 : 5) << i;
        if (i != 2) {
            EXPECT_EQ(Grid()->GetItemText(i + 1, ColumnFrameRate), "5") << i;
        }
    }
    EXPECT_NE(Result(), before);
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "2");  // the disks stay
    EXPECT_TRUE(dlg->windowTitle().startsWith('*'));  // a change as any other
    ASSERT_TRUE(dlg->model().PlannedTarget().has_value());

    // The disks' way goes into the disk field.
    SetUpCase(tvi);
    dlg->show();
    ApplyWayFromTheMenu(tvi, WayKnob::Disks);
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "7");
    EXPECT_EQ(Result(), English(30, 4).toStdString());
}

// The report lists the ways of the plan from the setup as it is: after Apply Change, those of the
// changed setup; after any edit, none.
TEST_F(WaysWindowTest, TheReportListsTheWaysFromTheSetupAsItIs) {
    const WayCase& tvi = kWayCases[0];
    SetUpCase(tvi);
    dlg->show();
    EXPECT_TRUE(dlg->CurrentReport().ways.empty());
    ApplyWayFromTheMenu(tvi, WayKnob::Hours);  // 6 hours a day: 34 days 11 hours
    const ReportData report = dlg->CurrentReport();
    ASSERT_EQ(report.ways.size(), kWayKnobCount - 1);  // every channel records all its hours: no motion way
    EXPECT_EQ(report.resultText, English(34, 11));
    EXPECT_EQ(report.ways[0].knob, "Disks");
    EXPECT_EQ(report.ways[0].change, QString::fromUtf8("\u2013"));
    EXPECT_EQ(report.ways[0].outcome, "The setup already records " + English(34, 11) + ".");
    EXPECT_EQ(report.ways[5].outcome, "Only NVR channels have a bitrate.");
    // The page shows them under their heading.
    ReportTextLog log;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    PaintReport(pdf, report, &log);
    QStringList drawn;
    for (const ReportText& t : log) drawn << t.drawn;
    EXPECT_TRUE(drawn.contains("Ways to reach the target"));
    // Typing another capacity forgets the plan, and with it the ways.
    Type(IDC_EDIT_CAPACITY, "8000");
    EXPECT_TRUE(dlg->CurrentReport().ways.empty());
}

// The texts a plan's chart draws, for the report's chart and for the chart of a setup.
std::vector<QString> ChartTexts(const std::function<void(QPainter&, const QRectF&, std::vector<ChartText>*)>& chart) {
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    std::vector<ChartText> texts;
    chart(painter, QRectF(0, 0, 600, 400), &texts);
    std::vector<QString> out;
    for (const ChartText& t : texts) out.push_back(t.text);
    return out;
}
std::vector<QString> ChartTextsOf(const durnell_model::ReportSnapshot& setup, const RetentionTarget& target) {
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, setup.config.channelCount, setup.config.modelType);
    const RetentionChartData data =
        MakeRetentionChartData(MakeRecordingSetup(setup.config, &hd, &sd), setup.array, setup.capacity, target,
                               [](const char* key) { return LangText(key); });
    return ChartTexts(
        [&](QPainter& p, const QRectF& r, std::vector<ChartText>* t) { PaintRetentionChart(p, r, data, t); });
}
std::int64_t PlannedDisks(const durnell_model::ReportSnapshot& setup, const RetentionTarget& target) {
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, setup.config.channelCount, setup.config.modelType);
    return MakeRetentionChartData(MakeRecordingSetup(setup.config, &hd, &sd), setup.array, setup.capacity, target,
                                  [](const char* key) { return LangText(key); })
        .planDisks;
}
std::vector<ReportData::Way> WaysOf(const durnell_model::ReportSnapshot& setup, const RetentionTarget& target) {
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, setup.config.channelCount, setup.config.modelType);
    return ReportWays(WaysToTarget(MakeRecordingSetup(setup.config, &hd, &sd),
                                   RecorderDisks{setup.disks, setup.capacity, setup.array}, target),
                      [](const char* key, bool expand) { return LangText(key, expand); });
}
bool SameWays(const std::vector<ReportData::Way>& a, const std::vector<ReportData::Way>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ReportData::Way& x, const ReportData::Way& y) {
        return x.knob == y.knob && x.change == y.change && x.outcome == y.outcome;
    });
}

// The case of the issue: 10 disks of 8000 GB, a plan for a target they fall short of, Apply Change
// on the disks, then an edit. Every page of the report is of one setup: the result, the chart and
// the ways are those of the setup the first page lists, and an edit leaves the plan off.
TEST_F(WaysWindowTest, EveryPageOfTheReportIsOfOneSetup) {
    const WayCase disks{"TVI NTSC 16ch 10x8000, 120 days", ModelTvi, StandardNtsc, 16, 10, 8000, 120, 0, {}};
    SetUpCase(disks);
    dlg->show();
    ClickCalculate();
    const RetentionTarget target{120, 0};
    ApplyWayFromTheMenu(disks, WayKnob::Disks);
    const ReportData report = dlg->CurrentReport();
    ASSERT_GT(report.snapshot.disks, 10);
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text().toLongLong(), report.snapshot.disks);
    EXPECT_EQ(report.resultText.toStdString(), Result());
    ASSERT_NE(report.planChart, nullptr);
    EXPECT_TRUE(ChartTexts(report.planChart) == ChartTextsOf(report.snapshot, target));
    // The chart asks for the disks the first page lists.
    EXPECT_EQ(PlannedDisks(report.snapshot, target), report.snapshot.disks);
    // The ways are those of this setup, not of the 10 disks the plan started from.
    EXPECT_TRUE(SameWays(report.ways, WaysOf(report.snapshot, target)));
    durnell_model::ReportSnapshot before = report.snapshot;
    before.disks = 10;
    EXPECT_FALSE(SameWays(report.ways, WaysOf(before, target)));
    EXPECT_EQ(report.ways[0].change, QString::fromUtf8("\u2013"));  // the disks reach it already

    // An edit: the setup is another, the plan and its ways are gone from every page.
    dlg->model().Command(1, ColumnQuality, ID_QUALITY_L);
    const ReportData edited = dlg->CurrentReport();
    EXPECT_EQ(edited.planChart, nullptr);
    EXPECT_TRUE(edited.ways.empty());
    EXPECT_EQ(edited.snapshot.config.quality[0], QualityLow);
}

std::string SetupJson(const std::string& body) { return R"({"format": "durnell-setup", "version": 1, )" + body + "}"; }

class CompareWindowTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Open();
        Choose(IDC_COMBO_MODEL, "TVI");
        Type(IDC_EDIT_HDDCOUNT, "2");
        Type(IDC_EDIT_CAPACITY, "4000");
        ClickCalculate();
        dlg->show();
    }
    // Runs Compare with Setup from the menu bar over a file; handle sees the dialog.
    void Compare(const std::string& path, const std::function<void(CCompareDlg&)>& handle) {
        const ScopedHook<CDurnellDlg::FileDialogChooserHook> files(
            CDurnellDlg::SetFileDialogChooserForTesting,
            [&](CDurnellDlg::FileDialogKind, const QString&) { return QString::fromStdString(path); });
        QTimer::singleShot(0, [&] {
            auto* compare = qobject_cast<CCompareDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(compare, nullptr) << (QApplication::activeModalWidget() ? "another modal" : "no modal");
            handle(*compare);
            if (compare->isVisible()) compare->reject();
        });
        Action(IDM_COMPARE_SETUP)->trigger();
    }
};

TEST_F(CompareWindowTest, MarksTheChangedCellsAndChangesNothingUntilUsed) {
    const std::string other =
        tempDir_.Write("other.durnell", SetupJson(R"("model": "TVI", "channels": 4, "disks": 3, "capacity": 4000,
            "channel": [{}, {"quality": "M", "frameRate": 15}])"));
    const std::string windowBefore = Result();
    Compare(other, [&](CCompareDlg& compare) {
        QTableWidget* recorder = compare.recorderTable();
        // Disks differ, the model does not; the result row shows both results.
        EXPECT_FALSE(CCompareDlg::Marked(recorder, 0, CCompareDlg::kColumnOther));
        EXPECT_TRUE(CCompareDlg::Marked(recorder, 3, CCompareDlg::kColumnOther));
        EXPECT_EQ(recorder->item(3, CCompareDlg::kColumnOther)->toolTip(), "This window: 2");
        EXPECT_EQ(recorder->item(CCompareDlg::kRecorderRows - 1, CCompareDlg::kColumnCurrent)->text().toStdString(),
                  windowBefore);
        QTableWidget* channels = compare.channelTable();
        ASSERT_EQ(channels->rowCount(), 4);
        int marked = 0;
        for (int row = 0; row < channels->rowCount(); ++row)
            for (int column = 0; column < channels->columnCount(); ++column)
                marked += CCompareDlg::Marked(channels, row, column);
        EXPECT_EQ(marked, 2);  // channel 2's quality and frame rate
        EXPECT_TRUE(CCompareDlg::Marked(channels, 1, 1));
        EXPECT_EQ(channels->item(1, 1)->text(), "Medium");
        EXPECT_EQ(channels->item(1, 1)->toolTip(), "This window: Very High");
        EXPECT_EQ(compare.summary()->text(), "Differences: 3");  // disks, channel 2 quality and frame rate
        // Whose channels the table shows.
        EXPECT_EQ(compare.channelsLabel()->text(), "Channels of other.durnell");
        compare.reject();
    });
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "2");
    EXPECT_EQ(Result(), windowBefore);

    // Using it opens it as Open does, after the question about the window's unsaved changes.
    const ScopedHook<CDurnellDlg::UnsavedChangesHook> discard(
        CDurnellDlg::SetUnsavedChangesQuestionForTesting,
        [](const QString&) { return CDurnellDlg::UnsavedAnswer::Discard; });
    Compare(other, [](CCompareDlg& compare) { QTest::mouseClick(compare.useButton(), Qt::LeftButton); });
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "3");
    EXPECT_EQ(Grid()->channels().frameRate[1], 15);
    EXPECT_TRUE(dlg->windowTitle().startsWith("other.durnell"));
}

// The free texts and the cameras are part of a setup: compared and marked as the rest.
TEST_F(CompareWindowTest, SiteNotesAndCamerasAreCompared) {
    Choose(IDC_COMBO_MODEL, "NVR");
    const CameraModel mine{4, CameraCodec::H265, CameraScene::Normal};
    ASSERT_TRUE(dlg->model().SetCamera(2, mine));
    dlg->model().SetFreeTexts({"Depot North", "Harbour Logistics", ""});
    const std::string other = tempDir_.Write(
        "other.durnell", R"({"format": "durnell-setup", "version": 2, "model": "NVR", "channels": 4, "disks": 2,
            "capacity": 4000, "site": "Depot South", "customer": "Harbour Logistics", "notes": "Gate 3\nYard",
            "channel": [{}, {"camera": {"mp": 8, "codec": "h264", "scene": "busy"}}]})");
    Compare(other, [&](CCompareDlg& compare) {
        QTableWidget* recorder = compare.recorderTable();
        const auto row = [&](durnell_setup::CompareField field) { return static_cast<int>(field); };
        EXPECT_TRUE(CCompareDlg::Marked(recorder, row(durnell_setup::CompareField::Site), CCompareDlg::kColumnOther));
        EXPECT_EQ(recorder->item(row(durnell_setup::CompareField::Site), CCompareDlg::kColumnOther)->text(),
                  "Depot South");
        EXPECT_EQ(recorder->item(row(durnell_setup::CompareField::Site), CCompareDlg::kColumnOther)->toolTip(),
                  "This window: Depot North");
        EXPECT_FALSE(
            CCompareDlg::Marked(recorder, row(durnell_setup::CompareField::Customer), CCompareDlg::kColumnOther));
        EXPECT_TRUE(CCompareDlg::Marked(recorder, row(durnell_setup::CompareField::Notes), CCompareDlg::kColumnOther));
        EXPECT_EQ(recorder->item(row(durnell_setup::CompareField::Notes), CCompareDlg::kColumnOther)->text(),
                  "Gate 3 Yard");
        QTableWidget* channels = compare.channelTable();
        const int camera = channels->columnCount() - 1;
        EXPECT_EQ(channels->horizontalHeaderItem(camera)->text(), "Camera");
        EXPECT_TRUE(CCompareDlg::Marked(channels, 1, camera));
        EXPECT_EQ(channels->item(1, camera)->text(), QString::fromUtf8("8 MP (3840 \u00d7 2160), H.264, Busy"));
        EXPECT_EQ(channels->item(1, camera)->toolTip(),
                  QString::fromUtf8("This window: 4 MP (2560 \u00d7 1440), H.265, Normal"));
        EXPECT_FALSE(CCompareDlg::Marked(channels, 0, camera));  // neither has one
        EXPECT_EQ(channels->item(0, camera)->text(), QString::fromUtf8("\u2013"));
    });
}

TEST_F(CompareWindowTest, UsingTheOtherSetupAsksAboutUnsavedChangesFirst) {
    const std::string other =
        tempDir_.Write("other.durnell", SetupJson(R"("model": "TVI", "disks": 5, "capacity": 1000)"));
    Type(IDC_EDIT_HDDCOUNT, "9");  // an unsaved change
    int asked = 0;
    const ScopedHook<CDurnellDlg::UnsavedChangesHook> question(CDurnellDlg::SetUnsavedChangesQuestionForTesting,
                                                               [&](const QString&) {
                                                                   ++asked;
                                                                   return CDurnellDlg::UnsavedAnswer::Cancel;
                                                               });
    Compare(other, [](CCompareDlg& compare) { compare.accept(); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "9");  // cancelled: nothing changed
}

TEST_F(CompareWindowTest, AFileThatCannotBeOpenedIsAWarning) {
    const std::string bad = tempDir_.Write("bad.durnell", "{\"format\": \"durnell-setup\", \"version\": 9}");
    const ScopedHook<CDurnellDlg::FileDialogChooserHook> files(
        CDurnellDlg::SetFileDialogChooserForTesting,
        [&](CDurnellDlg::FileDialogKind, const QString&) { return QString::fromStdString(bad); });
    Action(IDM_COMPARE_SETUP)->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("newer version"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
