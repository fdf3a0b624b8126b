// The recorder's limits and the check at handover in the window: the recorder row under the array,
// Calculate's status, the plan dialog's rows, setup files, and the Check at Handover dialog, for the
// cases every door shares.
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include "dialog_fixture.h"
#include "handover_dlg.h"
#include "limit_cases.h"
#include "motion_cases.h"
#include "qt_text.h"
#include "retention_plan_dlg.h"
#include "table_rules.h"

namespace {

// A limit of 0 means that none is given, and its field is then empty: 6 gives "6" and 0 gives "".
QString Shown(int limit) { return limit > 0 ? QString::number(limit) : QString(); }

// Brings a fresh window to a known state in one of two ways, a shared limit case or the motion
// mix. An ASSERT that fails inside these helpers ends the helper and not the test that called it.
class LimitsWindowTest : public DialogTest {
protected:
    // The case's recorder, array, limits and disks as a person enters them in a fresh window.
    void Enter(const LimitCase& c) {
        Open();
        // Standard and model come before the numbers because changing them puts the capacity back
        // to 0. The model must also come before the limits, since the incoming bandwidth can be
        // entered only for an NVR.
        Combo(IDC_COMBO_VIDEOMODE)->setCurrentIndex(c.standard);
        Choose(IDC_COMBO_MODEL, ModelTypeName(c.model));
        Choose(IDC_COMBO_CHANNEL, QString::number(c.channels));
        // A bitrate of 0 means that the case keeps the bitrates the table starts with.
        if (c.bitrate) {
            ASSERT_TRUE(dlg->model().CommitTyped(0, ColumnBitrate, std::to_string(c.bitrate)));
        }
        // The level is looked up by its item data, so its position in the list need not equal its
        // value.
        dlg->arrayLevelList()->setCurrentIndex(dlg->arrayLevelList()->findData(static_cast<int>(c.level)));
        dlg->sparesBox()->setValue(c.spares);
        // Typed key by key, so the fields' own input rules apply. A limit of 0 gives an empty text
        // and types nothing, which leaves a fresh field as not given.
        for (const auto& [field, value] :
             {std::pair{dlg->baysField(), c.bays}, std::pair{dlg->maxDiskField(), c.maxDiskTB},
              std::pair{dlg->incomingField(), c.maxIncomingMbps}})
            QTest::keyClicks(field, Shown(value));
        Type(IDC_EDIT_HDDCOUNT, QString::number(c.disks));
        Type(IDC_EDIT_CAPACITY, QString::number(c.capacity));
        // Checks that the model took the limits as entered, so that a wrong result later is not
        // the fault of the input.
        ASSERT_EQ(dlg->model().limits(), c.Limits());
    }

    // The 16-channel NVR of the motion cases, calculated.
    void EnterMotionMix() {
        Open();
        Choose(IDC_COMBO_MODEL, "NVR");
        Choose(IDC_COMBO_CHANNEL, "16");
        // Hours and motion shares go straight into the model, while the disks and the capacity are
        // typed into the window as a person would.
        durnell_model::CalculatorModel& model = dlg->model();
        for (int row = 1; row <= 16; ++row) {
            // Rows start at 1 under the heading and the case arrays at 0, so row 16 takes element
            // 15.
            const auto i = static_cast<std::size_t>(row - 1);
            ASSERT_TRUE(model.CommitTyped(row, ColumnHours, std::to_string(kMotionMixHours[i])));
            ASSERT_TRUE(model.SetMotion(row, kMotionMixShares[i]));
        }
        Type(IDC_EDIT_HDDCOUNT, QString::number(kMotionMixDisks));
        Type(IDC_EDIT_CAPACITY, QString::number(kMotionMixCapacity));
        ClickCalculate();
        ASSERT_EQ(Result(), std::to_string(kMotionMixDays) + " days " + std::to_string(kMotionMixHoursLeft) + " hours");
    }
};

// Takes each case through three steps that build on each other: the result in the window, the plan
// made from the same model, and a setup file opened in a new window.
TEST_F(LimitsWindowTest, EveryCaseCalculatesPlansAndIsSavedWithItsLimits) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        Enter(c);
        ClickCalculate();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(dlg->statusLine()->text().toStdString(), c.status);

        // The plan lists the sizes up to the largest disk; the first that fits the bays needs the
        // case's disks, and when none does the dialog says so.
        {
            // The dialog is on the stack with the window as its parent, so the block must end its
            // life before Open below replaces the window.
            CRetentionPlanDlg plan(dlg->model(), dlg.get());
            plan.daysBox()->setValue(c.targetDays);
            const QTableWidget* table = plan.planTable();
            int listed = 0, firstFit = -1;
            for (int row = 0; row < table->rowCount(); ++row) {
                // Sizes above the largest disk are hidden and not removed, so a row keeps its
                // index and rowCount() alone would count too many.
                if (table->isRowHidden(row)) continue;
                ++listed;
                // A dash in the disks column marks a size that does not fit. firstFit stays -1
                // when every listed row has one.
                if (firstFit < 0 && table->item(row, CRetentionPlanDlg::kColumnDisks)->text() != QStringLiteral("–"))
                    firstFit = row;
            }
            EXPECT_EQ(listed, c.listedSizes);
            if (c.firstFitTB > 0) {
                // Needed before the calls below: item() returns null for row -1, and that pointer
                // would be followed.
                ASSERT_GE(firstFit, 0);
                // Matching from the start and up to the bracket keeps sizes apart: "4 TB (" does
                // not match "14 TB (".
                EXPECT_TRUE(table->item(firstFit, CRetentionPlanDlg::kColumnSize)
                                ->text()
                                .startsWith(QStringLiteral("%1 TB (").arg(c.firstFitTB)));
                EXPECT_EQ(table->item(firstFit, CRetentionPlanDlg::kColumnDisks)->text(),
                          QString::number(c.firstFitDisks));
            } else {
                EXPECT_EQ(firstFit, -1);
            }
            // Compared for every case, whether a size fits or not, so a reason that appears or
            // stays without cause fails as well.
            EXPECT_EQ(plan.reasonLabel()->text().toStdString(), c.noSize);
        }
        // A setup file keeps the limits: a fresh window shows them and the same result.
        const QString path = QString::fromStdString(tempDir_.File("limits.durnell"));
        // Every case writes to the same file name, so each save must replace the file of the case
        // before.
        ASSERT_TRUE(dlg->SaveSetupFile(path));
        Open();
        ASSERT_TRUE(dlg->OpenSetupFile(path));
        EXPECT_EQ(dlg->baysField()->text(), Shown(c.bays));
        EXPECT_EQ(dlg->maxDiskField()->text(), Shown(c.maxDiskTB));
        EXPECT_EQ(dlg->incomingField()->text(), Shown(c.maxIncomingMbps));
        // The result is back without a click on Calculate.
        EXPECT_EQ(Result(), c.result);
        // Opening fills the same fields that count as changes when edited, yet the window must not
        // be marked as changed afterwards.
        EXPECT_FALSE(dlg->isModified());
    }
}

TEST_F(LimitsWindowTest, TheRecorderRowFollowsTheSparesAndTakesOnlyWhatTheFilesTake) {
    Open();
    // With another model the incoming bandwidth field is disabled, and Tab would skip it in the
    // walk below.
    Choose(IDC_COMBO_MODEL, "NVR");
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // Qt gives the keyboard focus only within the active window, so being shown is not enough for
    // the Tab keys.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->sparesBox()->setFocus();
    for (QWidget* next : {static_cast<QWidget*>(dlg->baysField()), static_cast<QWidget*>(dlg->maxDiskField()),
                          static_cast<QWidget*>(dlg->incomingField())}) {
        // The key goes to whatever has the focus now, so each step starts where the last one
        // ended: spares, bays, largest disk, incoming bandwidth.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    for (const auto& [field, key] : {std::pair{dlg->baysField(), "CALCUL_LIMIT_ACCESS_BAYS"},
                                     std::pair{dlg->maxDiskField(), "CALCUL_LIMIT_ACCESS_MAX_DISK"},
                                     std::pair{dlg->incomingField(), "CALCUL_LIMIT_ACCESS_INCOMING"}})
        EXPECT_EQ(field->accessibleName().toStdString(), LangText(key));

    // 65 bays are more than any recorder has: the 5 is not taken.
    QTest::keyClicks(dlg->baysField(), "65");
    EXPECT_EQ(dlg->baysField()->text(), QStringLiteral("6"));
    // The model follows each key, without Return or a change of focus.
    EXPECT_EQ(dlg->model().limits().bays, 6);
    // Emptied, a limit is not given any more.
    QTest::keyClicks(dlg->incomingField(), "160");
    EXPECT_EQ(dlg->model().limits().maxIncomingMbps, 160);
    dlg->incomingField()->clear();
    EXPECT_EQ(dlg->model().limits().maxIncomingMbps, 0);

    // Only an NVR records over the network: another model has no incoming bandwidth to set.
    QTest::keyClicks(dlg->incomingField(), "160");
    // The field is emptied as well as disabled, and the model's limit returns to 0. Otherwise the
    // 160 of the NVR would go on counting for a recorder that has no such limit.
    Choose(IDC_COMBO_MODEL, "TVI");
    EXPECT_FALSE(dlg->incomingField()->isEnabled());
    EXPECT_EQ(dlg->incomingField()->text(), QString());
    EXPECT_EQ(dlg->model().limits().maxIncomingMbps, 0);
}

// For each case the dialog must answer while the numbers are being typed, keep the measurement
// when accepted, bring it back from a setup file and drop it when cleared.
TEST_F(LimitsWindowTest, CheckAtHandoverAnswersKeepsAndClears) {
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        EnterMotionMix();
        EXPECT_EQ(Action(IDM_HANDOVER_CHECK)->text().toStdString(), LangText("CALCUL_MEASURED_MENU"));
        {
            CHandoverDlg dialog(dlg->model(), dlg.get());
            // Nothing has been measured in this fresh window, so there is nothing to clear yet.
            EXPECT_FALSE(dialog.clearButton()->isEnabled());
            QTest::keyClicks(dialog.gigabytesField(), c.typedGB);
            QTest::keyClicks(dialog.hoursField(), c.typedHours);
            const QString answer = dialog.answer()->text();
            const std::string keeps = std::to_string(c.days) + " days " + std::to_string(c.hoursLeft) + " hours";
            EXPECT_TRUE(answer.contains(QString::fromStdString(
                "Measured: " + durnell_model::TwoDecimalText(c.gbPerDay) + " GB a day, the disks keep " + keeps)))
                << answer.toStdString();
            // This figure is the same for every case because each one starts from the same
            // calculated motion mix, whatever was measured.
            EXPECT_TRUE(answer.contains(QStringLiteral("the disks keep 42 days 18 hours"))) << answer.toStdString();
            // An empty status in the case means that the measurement agrees with the calculation,
            // and the language file's text for that is expected instead.
            EXPECT_TRUE(answer.contains(*c.status ? QString::fromUtf8(c.status)
                                                  : ToQString(LangText("CALCUL_MEASURED_AS_CALCULATED"))))
                << answer.toStdString();
            dialog.accept();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
        ASSERT_TRUE(dlg->model().measured().has_value());
        EXPECT_TRUE(dlg->isModified());
        // A setup that holds a measurement is written as version 2 of the format.
        EXPECT_NE(dlg->model().SetupText().find("\"version\": 2"), std::string::npos);

        // Saved and opened again, the measurement comes back and the dialog starts from it.
        const QString path = QString::fromStdString(tempDir_.File("handover.durnell"));
        ASSERT_TRUE(dlg->SaveSetupFile(path));
        // A copy, because Open replaces the window whose model holds the original.
        const durnell_model::MeasuredEntry kept = *dlg->model().measured();
        Open();
        ASSERT_TRUE(dlg->OpenSetupFile(path));
        ASSERT_TRUE(dlg->model().measured().has_value());
        EXPECT_EQ(*dlg->model().measured(), kept);
        CHandoverDlg again(dlg->model(), dlg.get());
        // Compared as numbers, since the dialog need not write a number back the way it was typed.
        EXPECT_EQ(again.gigabytesField()->text().toDouble(), c.gigabytes);
        EXPECT_EQ(again.hoursField()->text().toDouble(), c.hours);
        // Clearing acts on the model at once, without the dialog being accepted.
        QTest::mouseClick(again.clearButton(), Qt::LeftButton);
        EXPECT_FALSE(dlg->model().measured().has_value());
    }
}

// Separates a 0 that was typed from a field left empty. "0" is a number, so the dialog says what
// is missing and still keeps the entry, while an empty field cannot be read and nothing is kept.
TEST_F(LimitsWindowTest, CheckAtHandoverSaysWhatIsMissingAndKeepsNothingUnread) {
    EnterMotionMix();
    const struct {
        const char* name;
        const char* gb;
        const char* hours;
        const char* answerKey;
        bool kept;
    } cases[] = {
        {"nothing written", "0", "24", "CALCUL_MEASURED_NO_GB", true},
        {"no hours", "120", "0", "CALCUL_MEASURED_NO_HOURS", true},
        {"no hours typed", "120", "", "CALCUL_MEASURED_NOT_NUMBER", false},
        {"no gigabytes typed", "", "24", "CALCUL_MEASURED_NOT_NUMBER", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one window. A measurement left from the case before would fill the
        // new dialog's fields, so the typed keys would join old text, and it would also make the
        // last check true for a case that keeps nothing.
        dlg->model().ClearMeasured();
        CHandoverDlg dialog(dlg->model(), dlg.get());
        QTest::keyClicks(dialog.gigabytesField(), c.gb);
        QTest::keyClicks(dialog.hoursField(), c.hours);
        EXPECT_EQ(dialog.answer()->text().toStdString(), LangText(c.answerKey));
        // Accepted in every case, so the difference in what is kept comes from the dialog's
        // reading of the fields and not from how it was closed.
        dialog.accept();
        EXPECT_EQ(dlg->model().measured().has_value(), c.kept);
    }
}

}  // namespace
