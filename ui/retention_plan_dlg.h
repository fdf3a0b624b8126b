#pragma once
#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "channel_config.h"
#include "disk_array.h"
#include "recording_time.h"
#include "retention_chart.h"
#include "retention_plan.h"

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
    CRetentionPlanDlg(const RecordingSetup& setup, const DiskArray& array, std::int64_t typedCapacity,
                      QWidget* parent = nullptr);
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

private:
    void Replan();
    void UpdateChart();
    void OnApply();
    int SelectedRow() const;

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
};
