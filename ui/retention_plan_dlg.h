#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "retention_chart.h"
#include "retention_plan.h"
#include "retention_ways.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class CRetentionChartView;
namespace durnell_model {
class CalculatorModel;
}

// "Plan for Retention…": for a target of days and hours, the disks of every size sold today that
// the model's setup needs, a chart of recording time against the number of disks, and the ways to
// the target from the setup as it is (its disks, capacity and array). It changes nothing: Apply
// and Apply Change only say what was chosen (appliedPlan, appliedWay) when the dialog is accepted.
// Keys: Tab and Shift+Tab leave a table; Return on a row of either table applies it (Apply, Apply
// Change); Return in the target boxes presses Apply; the buttons have mnemonics.
class CRetentionPlanDlg : public QDialog {
    Q_OBJECT
public:
    // Plans over the model as it is; the model must outlive the dialog and not change while it is open.
    explicit CRetentionPlanDlg(const durnell_model::CalculatorModel& model, QWidget* parent = nullptr);
    ~CRetentionPlanDlg() override;

    static constexpr int kColumnSize = 0;
    static constexpr int kColumnDisks = 1;
    static constexpr int kColumnTime = 2;
    static constexpr int kStartDays = kPlanStartDays;

    QSpinBox* daysBox() const { return days_; }
    QSpinBox* hoursBox() const { return hours_; }
    QTableWidget* planTable() const { return table_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* reasonLabel() const { return reason_; }
    QLabel* arrayLabel() const { return arrayLine_; }  // the array planned for; hidden for plain disks
    QWidget* chartView() const;
    const RetentionChartData& chartData() const { return chart_; }
    const std::vector<RetentionPlan>& plans() const { return plans_; }
    RetentionTarget Target() const;  // as typed
    // The plan of the row chosen when Apply was pressed.
    const std::optional<RetentionPlan>& appliedPlan() const { return applied_; }

    // The ways to the target from the model's setup and disks, one row a knob (WayKnob's order).
    static constexpr int kWayColumnKnob = 0;
    static constexpr int kWayColumnChange = 1;
    static constexpr int kWayColumnTime = 2;
    QTableWidget* waysTable() const { return waysTable_; }
    QPushButton* applyWayButton() const { return applyWay_; }
    const std::array<Way, kWayKnobCount>& ways() const { return ways_; }
    // The way of the row chosen when Apply Change was pressed.
    const std::optional<Way>& appliedWay() const { return appliedWay_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Replan();
    void UpdateChart();
    void OnApply();
    int SelectedRow() const;
    QWidget* BuildWays();
    void UpdateWays();
    int SelectedWay() const;
    void OnApplyWay();

    const durnell_model::CalculatorModel& model_;
    std::int64_t typedCapacity_;
    std::vector<RetentionPlan> plans_;
    RetentionChartData chart_;
    std::optional<RetentionPlan> applied_;
    QSpinBox* days_;
    QSpinBox* hours_;
    QLabel* reason_;
    QLabel* arrayLine_;
    QTableWidget* table_;
    CRetentionChartView* chartView_;
    QPushButton* apply_;
    QPushButton* close_;
    std::array<Way, kWayKnobCount> ways_{};
    std::optional<Way> appliedWay_;
    QTableWidget* waysTable_ = nullptr;
    QPushButton* applyWay_ = nullptr;
};
