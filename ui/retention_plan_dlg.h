#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "channel_config.h"
#include "disk_array.h"
#include "recording_time.h"
#include "retention_chart.h"
#include "retention_plan.h"
#include "retention_ways.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class CRetentionChartView;

// "Plan for Retention…": for a target of days and hours, the disks of every size sold today that
// the window's setup needs, and a chart of recording time against the number of disks.
class CRetentionPlanDlg : public QDialog {
    Q_OBJECT
public:
    // Plans over a copy of the setup's channels (its bitrate tables must outlive the dialog);
    // typedCapacity is the capacity typed in the window, 0 for none.
    CRetentionPlanDlg(const RecordingSetup& setup, std::int64_t typedCapacity, QWidget* parent = nullptr);
    // The same for disks in an array: the plans, the chart and the disk counts follow its level.
    // typedDisks is the window's disk count: the ways to the target start from it, the capacity and
    // the array.
    CRetentionPlanDlg(const RecordingSetup& setup, const DiskArray& array, std::int64_t typedCapacity,
                      QWidget* parent = nullptr, std::int64_t typedDisks = 1);
    ~CRetentionPlanDlg() override;

    static constexpr int kColumnSize = 0;
    static constexpr int kColumnDisks = 1;
    static constexpr int kColumnTime = 2;
    static constexpr int kStartDays = kPlanStartDays;

    QSpinBox* daysBox() const { return days_; }
    QSpinBox* hoursBox() const { return hours_; }
    QTableWidget* planTable() const { return table_; }
    QPushButton* applyButton() const { return apply_; }
    QLabel* reasonLabel() const { return reason_; }
    QLabel* arrayLabel() const { return arrayLine_; }  // the array planned for; hidden for plain disks
    QWidget* chartView() const;
    const RetentionChartData& chartData() const { return chart_; }
    const std::vector<RetentionPlan>& plans() const { return plans_; }
    RetentionTarget Target() const;  // as typed
    // The plan of the row chosen when Apply was pressed.
    const std::optional<RetentionPlan>& appliedPlan() const { return applied_; }

    // The ways to the target from the window's setup and disks, one row a knob (WayKnob's order).
    static constexpr int kWayColumnKnob = 0;
    static constexpr int kWayColumnChange = 1;
    static constexpr int kWayColumnTime = 2;
    QTableWidget* waysTable() const { return waysTable_; }
    QPushButton* applyWayButton() const { return applyWay_; }
    const std::array<Way, kWayKnobCount>& ways() const { return ways_; }
    // The way of the row chosen when Apply Change was pressed.
    const std::optional<Way>& appliedWay() const { return appliedWay_; }

private:
    void Replan();
    void UpdateChart();
    void OnApply();
    int SelectedRow() const;
    QWidget* BuildWays();
    void UpdateWays();
    int SelectedWay() const;
    void OnApplyWay();

    ChannelConfig config_;
    RecordingSetup setup_;
    DiskArray array_;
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
    RecorderDisks typedDisks_;
    std::array<Way, kWayKnobCount> ways_{};
    std::optional<Way> appliedWay_;
    QTableWidget* waysTable_ = nullptr;
    QPushButton* applyWay_ = nullptr;
};
