/*
 * Drives the retention plan dialog by typing, clicking and pressing keys in its widgets, and
 * checks its table and chart and what reaches the main window, the model and the report. Each test
 * starts from the same 16-channel TVI window. Tests of the dialog by itself build it over the
 * window's model and hold it as a local. Tests of the whole path let the window run it modally;
 * that call blocks, so their input is queued on a zero timer beforehand.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "dialog_fixture.h"
#include "menus.h"
#include "report_document.h"
#include "retention_plan_dlg.h"

namespace {

// Hours of an English result such as "30 days 4 hours"; -1 for an empty one.
int HoursOf(const std::string& result) {
    // Both parts are optional, so "30 days", "4 hours" and "30 days 4 hours" match, and so does an
    // empty string, which is why that is tested separately. Other text, such as a plain "0", gives
    // -1.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(?:(\\d+) days? ?)?(?:(\\d+) hours?)?$"))
                                          .match(QString::fromStdString(result));
    if (result.empty() || !m.hasMatch()) return -1;
    // A part that is absent is captured as an empty string, which toInt turns into 0. "30 days 4
    // hours" gives 30 * 24 + 4 = 724.
    return m.captured(1).toInt() * 24 + m.captured(2).toInt();
}

// Selecting first makes the keys replace the old value; without it the digits would be added to
// those already there.
void TypeInto(QSpinBox* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The click goes to the viewport, because an item view takes its mouse events there and
// visualItemRect answers in viewport coordinates.
void ClickRow(QTableWidget* table, int row) {
    const QRect cell = table->visualItemRect(table->item(row, CRetentionPlanDlg::kColumnSize));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

// The row of a size as sold ("8 TB"); its cell shows the size as a recorder does beside it.
int RowOfSize(const CRetentionPlanDlg& plan, const QString& size) {
    // Comparing from the start keeps "4 TB" from finding the 14 TB or 24 TB row.
    for (int row = 0; row < plan.planTable()->rowCount(); ++row)
        if (plan.planTable()->item(row, CRetentionPlanDlg::kColumnSize)->text().startsWith(size + " (")) return row;
    return -1;
}

// Choosing a model type clears the capacity, so a capacity has to be typed after OpenTvi16, as
// PlanOver does.
class PlanDialogTest : public DialogTest {
protected:
    // The window on a 16-channel TVI recorder (1080P, 30 frames/s, very high, 24 hours).
    void OpenTvi16() {
        Open();
        Choose(IDC_COMBO_MODEL, "TVI");
        Choose(IDC_COMBO_CHANNEL, "16");
    }
    // A capacity of 0 stands for nothing typed. The caller owns the dialog although the window is
    // its Qt parent, so the pointer must be released before dlg is; a local in the test does that.
    std::unique_ptr<CRetentionPlanDlg> PlanOver(std::int64_t typedCapacity) {
        Type(IDC_EDIT_CAPACITY, QString::number(typedCapacity));
        return std::make_unique<CRetentionPlanDlg>(dlg->model(), dlg.get());
    }
};

TEST_F(PlanDialogTest, WindowMenuOpensThePlanAndApplyCalculatesAtLeastTheTarget) {
    OpenTvi16();
    dlg->show();
    Type(IDC_EDIT_CAPACITY, "4000");
    EXPECT_EQ(dlg->CurrentReport().planChart, nullptr);  // no target planned yet
    const ScopedHook<CDurnellDlg::WindowMenuChooser> chooser(CDurnellDlg::SetWindowMenuChooserForTesting,
                                                             [](QMenu&) { return IDM_PLAN_RETENTION; });
    std::string seenDisks;
    // Target 45 days, the 8 TB row, Apply; a failed step closes the dialog so the run goes on.
    auto drive = [&](CRetentionPlanDlg* plan) {
        // A failed ASSERT returns from this lambda alone, so the timer callback that calls it
        // still goes on to close the dialog.
        ASSERT_NE(plan, nullptr);
        TypeInto(plan->daysBox(), "45");
        ASSERT_EQ(plan->daysBox()->value(), 45);
        const int row = RowOfSize(*plan, "8 TB");
        ASSERT_GE(row, 0);
        ClickRow(plan->planTable(), row);
        seenDisks = plan->planTable()->item(row, CRetentionPlanDlg::kColumnDisks)->text().toStdString();
        QTest::mouseClick(plan->applyButton(), Qt::LeftButton);
    };
    QTimer::singleShot(0, [&] {
        drive(qobject_cast<CRetentionPlanDlg*>(QApplication::activeModalWidget()));
        // On success Apply has already closed the dialog. After a failed step it would still be
        // modal, and ShowWindowMenu would not return.
        if (QWidget* still = QApplication::activeModalWidget(); still && still != dlg.get()) still->close();
    });
    dlg->ShowWindowMenu(QPoint(0, 0));

    EXPECT_TRUE(boxes.empty());
    ASSERT_FALSE(seenDisks.empty());
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "8000");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text().toStdString(), seenDisks);
    // 45 days are 1080 hours. An empty result counts as -1 and so fails here.
    EXPECT_GE(HoursOf(Result()), 45 * 24) << Result();
    // The report now carries the plan's chart, for the target applied.
    ASSERT_NE(dlg->model().PlannedTarget(), std::nullopt);
    EXPECT_EQ(dlg->model().PlannedTarget()->days, 45);
    EXPECT_NE(dlg->CurrentReport().planChart, nullptr);
    // One disk less, calculated in the window, falls short of the target.
    Type(IDC_EDIT_HDDCOUNT, QString::number(std::stoi(seenDisks) - 1));
    // If the result still reached 1080 hours with this count, the plan would have asked for more
    // disks than it needs.
    ClickCalculate();
    EXPECT_LT(HoursOf(Result()), 45 * 24) << Result();
}

TEST_F(PlanDialogTest, TableShowsEverySizeWithTheDisksItNeedsAndFollowsTheTarget) {
    OpenTvi16();
    const auto plan = PlanOver(0);
    QTableWidget* table = plan->planTable();
    ASSERT_EQ(table->rowCount(), 14);
    EXPECT_EQ(plan->daysBox()->value(), 30);
    // Each count should be the smallest that reaches 30 days, or 720 hours. 30 disks of 1 TB give
    // 735 hours, about 24.5 a disk, so 29 would give about 710 and fall short. Two 24 TB disks go
    // far over the target because one would give about half of their 1259 hours.
    const struct {
        const char* size;
        const char* disks;
        const char* time;
    } rows[] = {{"1 TB", "30", "30 days 15 hours"},
                {"4 TB", "7", "30 days 4 hours"},
                {"14 TB", "2", "30 days 12 hours"},
                {"24 TB", "2", "52 days 11 hours"}};
    for (const auto& r : rows) {
        const int row = RowOfSize(*plan, r.size);
        ASSERT_GE(row, 0) << r.size;
        EXPECT_EQ(table->item(row, CRetentionPlanDlg::kColumnDisks)->text(), r.disks) << r.size;
        EXPECT_EQ(table->item(row, CRetentionPlanDlg::kColumnTime)->text(), r.time) << r.size;
    }
    // 14 TB disks record 30 days 12 hours on two; an hour more takes a third.
    TypeInto(plan->hoursBox(), "13");
    EXPECT_EQ(table->item(RowOfSize(*plan, "14 TB"), CRetentionPlanDlg::kColumnDisks)->text(), "3");
    EXPECT_TRUE(plan->reasonLabel()->isHidden());
}

TEST_F(PlanDialogTest, ChartFollowsTheTypedCapacityOrThePickedSize) {
    OpenTvi16();
    // The 5000 GB case shows that chart and Apply have different needs: the chart can be drawn for
    // a typed size the table lacks, here with 6 disks, but Apply needs a row.
    const struct {
        const char* name;
        std::int64_t typed;
        const char* picked;  // a row clicked afterwards, or none
        QString title;
        std::int64_t planDisks;
        bool canApply;
    } cases[] = {
        {"typed size of the table: its row", 4000, nullptr, "Recording time by number of 4000 GB disks", 7, true},
        {"typed size not in the table: no row", 5000, nullptr, "Recording time by number of 5000 GB disks", 6, false},
        {"nothing typed: the first size", 0, nullptr, "Recording time by number of 1000 GB disks", 30, true},
        {"a row picked", 5000, "2 TB", "Recording time by number of 2000 GB disks", 15, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = PlanOver(c.typed);
        // The click comes after the dialog has taken up the typed size, so in the last case the
        // row's 2000 GB has to override 5000.
        if (c.picked) ClickRow(plan->planTable(), RowOfSize(*plan, c.picked));
        EXPECT_EQ(plan->chartData().title, c.title);
        EXPECT_EQ(plan->chartData().planDisks, c.planDisks);
        EXPECT_EQ(plan->chartData().targetLabel, "Target 30 days");
        EXPECT_EQ(plan->applyButton()->isEnabled(), c.canApply);
    }
}

TEST_F(PlanDialogTest, NothingRecordingGivesTheReasonAndNothingToApply) {
    OpenTvi16();
    // Row 0 switches the whole column, here recording on all 16 channels; rows from 1 on stand for
    // single channels.
    dlg->model().Command(0, ColumnChannel, ID_RECORD_OFF);
    const auto plan = PlanOver(4000);
    EXPECT_FALSE(plan->reasonLabel()->isHidden());
    EXPECT_EQ(plan->reasonLabel()->text(), "No channel records.");
    for (int row = 0; row < plan->planTable()->rowCount(); ++row)
        EXPECT_EQ(plan->planTable()->item(row, CRetentionPlanDlg::kColumnDisks)->text(), "–");
    EXPECT_FALSE(plan->applyButton()->isEnabled());
    EXPECT_EQ(plan->chartData().message, "No channel records.");
}

// The boxes take what durnell-cli --target-days and --target-hours take; hours beyond a day count
// as days, as there.
TEST_F(PlanDialogTest, TheTargetBoxesTakeWhatTheCommandLineTakes) {
    OpenTvi16();
    const auto plan = PlanOver(0);
    EXPECT_EQ(plan->daysBox()->maximum(), INT32_MAX);
    EXPECT_EQ(plan->hoursBox()->maximum(), INT32_MAX);
    // With 0 days the hours alone make the target: 732 is 30 * 24 + 12. The box has to keep 732 as
    // typed, and its disk count must equal the one for 30 days 12 hours, typed next.
    TypeInto(plan->daysBox(), "0");
    TypeInto(plan->hoursBox(), "732");
    EXPECT_EQ(plan->hoursBox()->value(), 732);
    const QString byHours = plan->planTable()->item(RowOfSize(*plan, "14 TB"), CRetentionPlanDlg::kColumnDisks)->text();
    TypeInto(plan->daysBox(), "30");
    TypeInto(plan->hoursBox(), "12");
    EXPECT_EQ(plan->planTable()->item(RowOfSize(*plan, "14 TB"), CRetentionPlanDlg::kColumnDisks)->text(), byHours);
    // This many days make about 51.5 billion hours, more than 32 bits hold. The dialog has to
    // answer with a reason, not with a count from an overflowed number.
    TypeInto(plan->daysBox(), "2147483647");
    EXPECT_EQ(plan->reasonLabel()->text().toStdString(), LangText("CALCUL_PLAN_REASON_TOO_LONG"));
}

// A plan belongs to the setup it was made for: any edit of what the calculation reads forgets it.
TEST_F(PlanDialogTest, APlanIsForgottenWithTheSetupItWasMadeFor) {
    TempDir files;
    const std::string other = files.Write("other.durnell", R"({"format": "durnell-setup", "version": 1,
        "model": "NVR", "channels": 8, "disks": 2, "capacity": 3000})");
    // After Apply the window holds 7 disks of 4000 GB, so the 9 disks and 5000 GB typed below are
    // real changes.
    const struct {
        const char* name;
        std::function<void()> change;
        bool kept;
    } cases[] = {
        {"a channel changed", [&] { dlg->model().Command(1, ColumnQuality, ID_QUALITY_L); }, false},
        {"Calculate", [&] { ClickCalculate(); }, true},
        {"the site: no part of the calculation",
         [&] {
             dlg->model().SetFreeTexts({"Depot", "", ""});
         },
         true},
        {"another setup opened", [&] { ASSERT_TRUE(dlg->OpenSetupFile(QString::fromStdString(other))); }, false},
        {"another model type", [&] { Choose(IDC_COMBO_MODEL, "CVI"); }, false},
        {"another channel count", [&] { Choose(IDC_COMBO_CHANNEL, "8"); }, false},
        {"another disk count", [&] { Type(IDC_EDIT_HDDCOUNT, "9"); }, false},
        {"another disk size", [&] { Type(IDC_EDIT_CAPACITY, "5000"); }, false},
        {"another video standard", [&] { Choose(IDC_COMBO_VIDEOMODE, "PAL"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTvi16();
        Type(IDC_EDIT_CAPACITY, "4000");
        // Queued before OnPlanRetention, which returns once the dialog is closed. If no plan
        // dialog is up, the callback does nothing and the ASSERT after the call reports the
        // missing plan.
        QTimer::singleShot(0, [] {
            auto* plan = qobject_cast<CRetentionPlanDlg*>(QApplication::activeModalWidget());
            if (!plan) return;
            ClickRow(plan->planTable(), RowOfSize(*plan, "4 TB"));
            QTest::mouseClick(plan->applyButton(), Qt::LeftButton);
        });
        dlg->OnPlanRetention();
        // Without a plan at this point, the cases that expect it to be forgotten would pass for
        // nothing.
        ASSERT_NE(dlg->model().PlannedTarget(), std::nullopt);
        c.change();
        EXPECT_EQ(dlg->model().PlannedTarget().has_value(), c.kept);
        EXPECT_EQ(dlg->CurrentReport().planChart != nullptr, c.kept);
    }
}

// Close keeps the plan for the report, with its chart and ways, until the setup changes.
TEST_F(PlanDialogTest, CloseKeepsThePlanForTheReportUntilAnEdit) {
    OpenTvi16();
    Type(IDC_EDIT_HDDCOUNT, "2");
    Type(IDC_EDIT_CAPACITY, "4000");
    QTimer::singleShot(0, [] {
        auto* plan = qobject_cast<CRetentionPlanDlg*>(QApplication::activeModalWidget());
        if (!plan) return;
        TypeInto(plan->daysBox(), "45");
        QTest::mouseClick(plan->closeButton(), Qt::LeftButton);
    });
    dlg->OnPlanRetention();
    ASSERT_TRUE(dlg->model().PlannedTarget().has_value());
    EXPECT_EQ(dlg->model().PlannedTarget()->days, 45);
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "2");  // Close applies nothing
    ReportData report = dlg->CurrentReport();
    EXPECT_NE(report.planChart, nullptr);
    EXPECT_EQ(report.ways.size(), kWayKnobCount - 1);  // all but the motion way, which the setup does not use

    Type(IDC_EDIT_HDDCOUNT, "3");
    EXPECT_FALSE(dlg->model().PlannedTarget().has_value());
    // CurrentReport returns a value made at the time of the call, so the earlier copy would still
    // show the plan.
    report = dlg->CurrentReport();
    EXPECT_EQ(report.planChart, nullptr);
    EXPECT_TRUE(report.ways.empty());
}

// The dialog with the keys alone: Tab leaves a table, Return on a row applies it, Return in the
// target boxes presses Apply, and every button has a mnemonic of its own.
TEST_F(PlanDialogTest, TheKeysReachEveryPartAndApply) {
    OpenTvi16();
    // 30 days need 7 disks of 4000 GB, so 2 fall short and the way that adds disks has something
    // to change.
    Type(IDC_EDIT_HDDCOUNT, "2");
    dlg->show();
    // Focus needs an active window: without one QApplication::focusWidget() is null, and the key
    // helper below would have no widget to send to.
    const auto open = [&] {
        auto plan = PlanOver(4000);
        plan->show();
        plan->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(plan.get()));
        return plan;
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    {
        SCOPED_TRACE("Tab and Shift+Tab leave the tables, the chosen size stays");
        const auto plan = open();
        EXPECT_EQ(QApplication::focusWidget(), plan->daysBox());
        const int chosen = plan->planTable()->currentRow();
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), plan->hoursBox());
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), plan->planTable());
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), plan->waysTable());
        key(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), plan->planTable());
        EXPECT_EQ(plan->planTable()->currentRow(), chosen);
        key(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), plan->hoursBox());
    }
    {
        SCOPED_TRACE("Return on a size applies it");
        const auto plan = open();
        plan->planTable()->setFocus();
        key(Qt::Key_Down);
        const int row = plan->planTable()->currentRow();
        key(Qt::Key_Return);
        // The dialog was shown rather than run with exec, and the local still owns it, so its
        // choice can be read after it has closed.
        EXPECT_EQ(plan->result(), QDialog::Accepted);
        ASSERT_TRUE(plan->appliedPlan().has_value());
        EXPECT_EQ(plan->appliedPlan()->capacity, plan->plans()[static_cast<std::size_t>(row)].capacity);
        EXPECT_FALSE(plan->appliedWay().has_value());
    }
    {
        SCOPED_TRACE("Return on a way applies it");
        const auto plan = open();
        plan->waysTable()->setFocus();
        key(Qt::Key_Home);  // the disks: 7 reach the target
        key(Qt::Key_Return);
        EXPECT_EQ(plan->result(), QDialog::Accepted);
        ASSERT_TRUE(plan->appliedWay().has_value());
        EXPECT_EQ(plan->appliedWay()->knob, WayKnob::Disks);
    }
    {
        SCOPED_TRACE("Return in the days box presses Apply");
        const auto plan = open();
        key(Qt::Key_Return);
        EXPECT_EQ(plan->result(), QDialog::Accepted);
        ASSERT_TRUE(plan->appliedPlan().has_value());
        EXPECT_EQ(plan->appliedPlan()->capacity, 4000);  // the typed size's row
    }
    {
        SCOPED_TRACE("every button has a mnemonic of its own");
        const auto plan = open();
        QSet<QString> keys;
        // The set drops duplicates, so two buttons sharing a mnemonic would leave fewer than 3
        // keys.
        for (QPushButton* button : {plan->applyButton(), plan->applyWayButton(), plan->closeButton()}) {
            const QString mnemonic = QKeySequence::mnemonic(button->text()).toString();
            EXPECT_FALSE(mnemonic.isEmpty()) << button->text().toStdString();
            keys.insert(mnemonic);
        }
        EXPECT_EQ(keys.size(), 3);
    }
}

TEST_F(PlanDialogTest, TheWindowBuildsNoPlanDialogUntilAsked) {
    OpenTvi16();
    EXPECT_EQ(dlg->findChild<CRetentionPlanDlg*>(), nullptr);
}

}  // namespace
