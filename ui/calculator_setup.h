#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "channel_config.h"
#include "recording_time.h"

class CChannelTable;

// The upper part of the calculator window: hosts the channel table and keeps the copy of the
// table settings that the calculation reads.
class CCalculator_Setup : public QWidget {
    Q_OBJECT
public:
    explicit CCalculator_Setup(QWidget* parent = nullptr);
    ~CCalculator_Setup() override;

    // Rebuilds the table and the channel values with the defaults of the model type; 0, or
    // E_FAIL when memory ran out while sizing the grid.
    int InitChannelTable(int videoStandard, int modelType, int channelCount, int isNvr);
    void SetVideoStandard(int flag);
    void ClearCellSelection();
    // Lays the channel values of a setup file over a freshly rebuilt table of the same settings:
    // values and the texts of the cells whose value changed, as the menus and the editor write them.
    void ApplyChannelValues(const ChannelConfig& values);
    // The result text for the total capacity and disk count; asks for a repaint.
    std::string FormatRecordingTime(std::int64_t totalCapacity, int disks);
    // What the calculation reads: the panel's settings, the grid's channels and the global tables.
    RecordingSetup CurrentSetup() const;

    CChannelTable* grid() const { return grid_; }
    int modelType() const { return modelType_; }
    int channelCount() const { return channelCount_; }
    bool videoStandard() const { return videoStandard_; }

    static constexpr int E_FAIL = static_cast<int>(0x80004005);

private:
    CChannelTable* grid_;
    int modelType_ = 0;
    int channelCount_ = 0;
    bool videoStandard_ = false;
};
