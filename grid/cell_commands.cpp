// The commands of the cell popup menus: recording switch, quality, resolution and frame rate, for
// the clicked channel or, after a header click, for every channel.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app_text.h"
#include "channel_table.h"
#include "menus.h"
#include "table_rules.h"

namespace {

// Commands arrive in id ranges, each range bound to one handler; ids without a range do nothing.
struct CommandRange {
    // Both ends belong to the range, so the ids from first to last must be numbered without a gap
    // that another command fills.
    int first;
    int last;
    void (CChannelTable::*handler)(int);
};

// PAL and NTSC ids share one handler, because RateOfCommand is given the table's standard along
// with the id.
constexpr CommandRange kCommandTable[] = {
    {ID_RECORD_ON, ID_RECORD_OFF, &CChannelTable::OnRecordCommand},
    {ID_QUALITY_VH, ID_QUALITY_VL, &CChannelTable::OnQualityCommand},
    {ID_RES_CIF, ID_RES_1080P, &CChannelTable::OnResolutionCommand},
    {ID_PAL_OFF, ID_PAL_25, &CChannelTable::OnFrameRateCommand},
    {ID_NTSC_OFF, ID_NTSC_30, &CChannelTable::OnFrameRateCommand},
};

}  // namespace

// True means that a range claimed the id, not that a value changed: the handlers return nothing,
// so ChannelsEdited is emitted even after one that left early.
bool CChannelTable::OnCommand(int commandId) {
    for (const CommandRange& range : kCommandTable)
        if (commandId >= range.first && commandId <= range.last) {
            (this->*range.handler)(commandId);
            emit ChannelsEdited();
            return true;
        }
    return false;
}

// Row 0, the header, stands for every channel; a row from 1 to kMaxChannels stands for itself. Any
// other row gives an empty list, so the callers' loops do nothing.
std::vector<int> CChannelTable::TargetRows() const {
    if (clickCell_.row == 0) return ChannelRows();
    if (clickCell_.row >= 1 && clickCell_.row <= ChannelConfig::kMaxChannels) return {clickCell_.row};
    return {};
}

// The store callback gets the channel's index from 0, while the text goes to the grid row from 1:
// row 3 stores at index 2. The text column is the focus cell's, so the focus cell must stand in
// the clicked column when a command runs.
void CChannelTable::ApplyToTargets(const std::function<void(std::size_t)>& store, const std::string& text) {
    for (int row : TargetRows()) {
        store(static_cast<std::size_t>(row - 1));
        SetItemText(row, GetFocusCell().col, text);
    }
}

// The ids are checked first because the assignment below takes everything but ID_RECORD_ON as off.
void CChannelTable::OnRecordCommand(int commandId) {
    if (clickCell_.col != ColumnChannel || (commandId != ID_RECORD_ON && commandId != ID_RECORD_OFF)) return;
    // No text changes: a switched-off channel is drawn in the switched-off colour.
    for (int row : TargetRows())
        channels_.record[static_cast<std::size_t>(row - 1)] = commandId == ID_RECORD_ON ? 1 : 0;
    RedrawWholeGrid();
}

void CChannelTable::OnQualityCommand(int commandId) {
    // The quality counts back from the last id: ID_QUALITY_VL gives 0, the id before it 1.
    const int quality = ID_QUALITY_VL - commandId;
    const char* key = QualityKey(quality);
    if (!key) return;
    ApplyToTargets([&](std::size_t i) { channels_.quality[i] = quality; }, LangText(key));
    RedrawWholeGrid();
}

// Only a missing rate ends the command; a rate of 0 is a value like the others and is stored.
void CChannelTable::OnFrameRateCommand(int commandId) {
    const std::optional<int> rate = RateOfCommand(commandId, channels_.videoStandard);
    if (!rate) return;
    ApplyToTargets([&](std::size_t i) { channels_.frameRate[i] = *rate; }, FrameRateCellText(*rate));
    RedrawWholeGrid();
}

void CChannelTable::OnResolutionCommand(int commandId) {
    const char* text = ResolutionCommandText(commandId, channels_.modelType);
    // Text and value are both looked up before anything is stored, so that a cell never shows a
    // resolution its channel does not hold.
    const std::optional<int> resolution =
        CommandValue(ColumnResolution, commandId, channels_.modelType, channels_.videoStandard);
    if (!text || !resolution) return;
    ApplyToTargets([&](std::size_t i) { channels_.resolution[i] = *resolution; }, text);
    // A new resolution starts again from the standard's base rate.
    const int baseRateCommand = channels_.videoStandard == StandardPal ? ID_PAL_25 : ID_NTSC_30;
    for (int row : TargetRows()) SetChannelFrameRate(baseRateCommand, row);
    RedrawWholeGrid();
}

// Writes to the frame rate column by name, since the focus cell stands in the resolution column
// when a new resolution resets the rate. Row 0 is refused here: the caller spreads a header click
// over the rows.
void CChannelTable::SetChannelFrameRate(int commandId, int row) {
    const std::optional<int> rate = RateOfCommand(commandId, channels_.videoStandard);
    if (!rate || row < 1 || row > ChannelConfig::kMaxChannels) return;
    channels_.frameRate[static_cast<std::size_t>(row - 1)] = *rate;
    SetItemText(row, ColumnFrameRate, FrameRateCellText(*rate));
    RedrawWholeGrid();
}

std::string FrameRateCellText(int rate) {
    return FrameRateCellText(rate, [](const char* key) { return LangText(key); });
}
