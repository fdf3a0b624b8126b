// The disk array in the window: chosen beside the disk inputs, carried into the result, its
// tooltip, the status line, the plan dialog and the report, for the cases every door shares.
#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "array_cases.h"
#include "dialog_fixture.h"
#include "report_document.h"
#include "retention_plan_dlg.h"

namespace {

// Holds the window to the shared rows of kArrayCases. Enter only fills in the inputs; a test
// calculates, saves or plans afterwards.
class ArrayWindowTest : public DialogTest {
protected:
    // The case's recorder and disks typed into the window, its array chosen as a person would.
    void Enter(const ArrayCase& c) {
        Choose(IDC_COMBO_MODEL, ModelTypeName(c.model));
        Choose(IDC_COMBO_CHANNEL, QString::number(c.channels));
        Type(IDC_EDIT_HDDCOUNT, QString::number(c.disks));
        Type(IDC_EDIT_CAPACITY, QString::number(c.capacity));
        const std::optional<ArrayLevel> level = ArrayLevelFromName(c.level);
        // Guards the dereference below. A failed assertion leaves only Enter, not the test that
        // called it.
        ASSERT_TRUE(level.has_value());
        QComboBox* list = dlg->arrayLevelList();
        // The entry is found by the level stored with it, so the choice depends neither on the
        // shown wording nor on the order of the list.
        list->setCurrentIndex(list->findData(static_cast<int>(*level)));
        dlg->sparesBox()->setValue(static_cast<int>(c.spares));
    }
};

// One window serves all rows, so each also proves that nothing of the row before it remains. The
// boxes are not cleared in between: a message in one row fails the rows after it too.
TEST_F(ArrayWindowTest, EveryCaseGivesItsResultTooltipAndStatus) {
    Open();
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        Enter(c);
        ClickCalculate();
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Result(), c.text);
        EXPECT_EQ(dlg->statusLine()->text().toStdString(), c.status);
        const QString tip = Edit(IDC_EDIT_RESULT)->toolTip();
        // Without an array and without spares the tooltip must not mention data disks. "none" with
        // one spare is not plain, because the spare already takes a disk away.
        const bool plain = std::string(c.level) == "none" && c.spares == 0;
        // Comparing with !plain tests both directions: the line must be there for an array and
        // absent for a plain set of disks.
        EXPECT_EQ(tip.contains("data disks: " + QString::number(c.dataDisks)), !plain) << tip.toStdString();
        // Capacities in the tooltip are checked only for combinations the row allows; the result
        // text, the status and the report are checked for every row.
        if (c.Allowed()) {
            EXPECT_TRUE(tip.contains(FormatFigure("eng", TebibytesFromGigabytes(c.usableGB)) + " TiB usable"))
                << tip.toStdString();
            EXPECT_EQ(tip.contains("Array capacity: " + QString::number(c.arrayGB) + " GB"), !plain)
                << tip.toStdString();
        }
        // The report says the same.
        const ReportData report = dlg->CurrentReport();
        EXPECT_EQ(report.resultText.toStdString(), c.text);
        EXPECT_EQ(report.snapshot.figures.usableGB, c.usableGB);
    }
}

TEST_F(ArrayWindowTest, SetupFilesKeepTheArray) {
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        Open();
        Enter(c);
        const QString path = QString::fromStdString(tempDir_.File("array.durnell"));
        // Every row saves to the same path, so from the second one on an existing setup is
        // replaced.
        ASSERT_TRUE(dlg->SaveSetupFile(path));
        // A fresh window opens it with the array and calculates, as it was saved.
        Open();
        ASSERT_TRUE(dlg->OpenSetupFile(path));
        EXPECT_EQ(ArrayLevelOf(dlg->CurrentArray().level).name, std::string(c.level));
        EXPECT_EQ(dlg->CurrentArray().spares, c.spares);
        // Nobody clicks Calculate in the new window, so the result has to come from opening the
        // file. That calculation must not count as a change either.
        EXPECT_EQ(Result(), c.text);
        EXPECT_FALSE(dlg->isModified());
    }
}

TEST_F(ArrayWindowTest, AnotherArrayMarksTheResultAsStale) {
    Open();
    const ArrayCase& c = kArrayCases[1];
    Enter(c);
    ClickCalculate();
    EXPECT_FALSE(dlg->isResultStale());
    // The row must have no spares of its own. Going back to 0 restores the calculated inputs, and
    // the result must count as current again, so staleness has to follow the values and not merely
    // the fact that something was edited.
    dlg->sparesBox()->setValue(1);
    EXPECT_TRUE(dlg->isResultStale());
    EXPECT_TRUE(dlg->isModified());
    dlg->sparesBox()->setValue(0);
    EXPECT_FALSE(dlg->isResultStale());
}

TEST_F(ArrayWindowTest, TheArrayIsReachedByKeyAndNamedForScreenReaders) {
    Open();
    dlg->show();
    // focusWidget is null while the application has no active window, and the key clicks below
    // need a widget to go to.
    QApplication::setActiveWindow(dlg.get());
    Edit(IDC_EDIT_HDDCOUNT)->setFocus();
    // Each key goes to whichever widget has the focus at that moment, so the walk follows the
    // window's real tab order: disk count, level, spares.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->arrayLevelList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->sparesBox());
    EXPECT_EQ(dlg->arrayLevelList()->accessibleName(), "Disk array level");
    EXPECT_EQ(dlg->sparesBox()->accessibleName(), "Number of hot spares");
    EXPECT_TRUE(dlg->arrayLevelList()->isVisibleTo(dlg.get()));
    QStringList levels;
    for (int i = 0; i < dlg->arrayLevelList()->count(); ++i) levels << dlg->arrayLevelList()->itemText(i);
    EXPECT_EQ(levels, QStringList({"No array", "RAID 0", "RAID 1", "RAID 5", "RAID 6", "RAID 10"}));
}

TEST_F(ArrayWindowTest, ThePlanFollowsTheArrayAndAppliesItsDiskCount) {
    Open();
    const ArrayCase& c = kArrayCases[6];  // TVI 16 channels, RAID 6 with a spare
    // The row is picked by its position; this stops the test if the table is reordered.
    ASSERT_EQ(std::string(c.level), "raid6");
    Enter(c);
    std::vector<std::int64_t> planned;
    QString arrayLine;
    // Queued before the plan opens, because OnPlanRetention blocks until the dialog closes. The
    // captured locals stay alive meanwhile. If another window is up or none, the function returns
    // early and arrayLine stays empty, which fails the check below.
    QTimer::singleShot(0, [&] {
        auto* plan = qobject_cast<CRetentionPlanDlg*>(QApplication::activeModalWidget());
        if (!plan) return;
        arrayLine = plan->arrayLabel()->text();
        // A size for which no plan was found is noted as 0, and the loop over the counts skips it.
        for (const RetentionPlan& p : plan->plans()) planned.push_back(p.Found() ? p.disks : 0);
        // 8 TB: 7 disks, as durnell-cli plans them.
        for (int row = 0; row < plan->planTable()->rowCount(); ++row)
            if (plan->planTable()->item(row, CRetentionPlanDlg::kColumnSize)->text().startsWith("8 TB ("))
                plan->planTable()->selectRow(row);
        plan->applyButton()->click();
    });
    dlg->OnPlanRetention();
    EXPECT_EQ(arrayLine, "Disk array: RAID 6, hot spares: 1");
    // Every count is one RAID 6 with a spare allows: 1 + at least 4.
    for (std::int64_t disks : planned)
        if (disks) {
            EXPECT_GE(disks, 5);
        }
    // Seven disks less one spare and the two that RAID 6 spends on parity leave four for data, 32
    // TB with disks of 8 TB.
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "7");
    EXPECT_EQ(Result(), "34 days 15 hours");
    // Applying the plan changes the disks and must leave the array as it was entered.
    EXPECT_EQ(dlg->CurrentArray().level, ArrayLevel::Raid6);
}

}  // namespace
