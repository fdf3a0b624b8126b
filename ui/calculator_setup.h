#pragma once
#include <QWidget>
#include <cstdint>
#include <string>

#include "channel_config.h"
#include "recording_time.h"

class CChannelTable;
namespace durnell_model {
class CalculatorModel;
}

// The upper part of the calculator window: hosts the channel table, which shows the window's
// model. What the calculation reads is the model's.
class CCalculator_Setup : public QWidget {
    Q_OBJECT
public:
    // model must outlive the panel.
    explicit CCalculator_Setup(durnell_model::CalculatorModel& model, QWidget* parent = nullptr);
    ~CCalculator_Setup() override;

    // Creates the table's window and lays the table out as the model holds it; 0, or E_FAIL when
    // memory ran out while sizing the grid. Afterwards the table follows the model by itself, and
    // a rebuilt table (a new model type, channel count, Reset, a file opened) keeps no selection.
    int InitChannelTable();
    void ClearCellSelection();
    // The result text for the total capacity and disk count, as the model words it; asks for a
    // repaint.
    std::string FormatRecordingTime(std::int64_t totalCapacity, int disks);
    // What the calculation reads: the model's setup.
    RecordingSetup CurrentSetup() const;

    CChannelTable* grid() const { return grid_; }
    int modelType() const;
    int channelCount() const;
    bool videoStandard() const;  // true for PAL

    static constexpr int E_FAIL = static_cast<int>(0x80004005);

private:
    durnell_model::CalculatorModel& model_;
    CChannelTable* grid_;
    int listener_ = 0;
};
