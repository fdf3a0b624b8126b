// The channel table's values, its rebuild, and which presses its cells take.
#include "channel_table.h"

#include <algorithm>
#include <string>

#include "app_text.h"
#include "channel_access.h"
#include "inplace_edit.h"

namespace {

// The header text of a column; NVR shows a bitrate instead of quality and resolution.
std::string HeaderText(int col, bool nvr) {
    if (col == ColumnBitrate) return nvr ? "Max\r\nBitrate" : "";
    if (nvr && (col == ColumnQuality || col == ColumnResolution)) return "";
    return LangText("CALCUL_LIST_HEADER_ROW" + std::to_string(col + 1), true);
}

}  // namespace

CChannelTable::CChannelTable(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent) {
    // Return, Enter and Escape act on the table's cells; the dialog leaves them to it.
    setProperty("wantsAllKeys", true);
    InstallChannelTableAccessibility();
}

CChannelTable::~CChannelTable() = default;

// --- channel values ---

bool CChannelTable::ChannelRecords(int row) const {
    if (row < 1 || row > ChannelConfig::kMaxChannels) return true;
    return channels_.record[static_cast<std::size_t>(row - 1)] != 0;
}

std::vector<int> CChannelTable::ChannelRows() const {
    std::vector<int> rows;
    for (int n = 1; n <= std::min(channels_.channelCount, ChannelConfig::kMaxChannels); ++n) rows.push_back(n);
    return rows;
}

bool CChannelTable::IsRowEnabled(int row) const { return ChannelRecords(row); }

// Header captions keep clear of the row's edges, more so in the narrow-captioned columns.
int CChannelTable::FixedCellTextInset(int col) const {
    if (col == ColumnChannel) return 15;
    if (col >= ColumnQuality && col <= ColumnResolution) return 10;
    return 3;
}

// --- building ---

void CChannelTable::BuildChannelTable(int videoStandard, int modelType, int channelCount, int isNvr) {
    cameras_ = {};  // a rebuild gives every channel the model's typed default
    SetNvrLayout(isNvr);
    editable = true;
    textBackColour = RGB(255, 255, 224);
    SetModelAndChannels(modelType, channelCount);

    SetRowCount(channelCount + 1);
    SetColumnCount(ChannelColumnCount);
    SetFixedRowCount(1);

    const bool nvr = modelType == ModelNvr;
    for (int c = 0; c < ChannelColumnCount; ++c) {
        SetItemFormat(0, c, kHeaderFormat);
        SetItemText(0, c, HeaderText(c, nvr));
    }

    // The values first, then each cell shows its channel's value.
    ApplyRebuildDefaults(channels_, videoStandard, modelType, channelCount);
    const std::string veryHigh = LangText("CALCUL_COMMON_DATA_VH");
    for (int row = 1; row <= channelCount && row <= ChannelConfig::kMaxChannels; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        for (int c = 0; c < ChannelColumnCount; ++c) SetItemFormat(row, c, kChannelCellFormat);
        SetItemText(row, ColumnChannel, std::to_string(row));
        SetItemText(row, ColumnQuality, veryHigh);
        if (nvr) SetItemText(row, ColumnBitrate, std::to_string(channels_.bitrate[i]));
        // A model the list did not offer (none chosen) gets no default resolution.
        if (const char* resolution = ResolutionName(channels_.resolution[i]))
            SetItemText(row, ColumnResolution, resolution);
        SetItemText(row, ColumnFrameRate, std::to_string(channels_.frameRate[i]));
        SetItemText(row, ColumnHours, std::to_string(channels_.recordHours[i]));
    }

    ApplyLayoutWidths();
    SetRowHeight(0, kHeaderRowHeight);
    for (int row = 1; row <= channelCount; ++row) SetRowHeight(row, kChannelRowHeight);
    // The key cell starts again on the first channel when the rows or columns under it are gone.
    if (keyCell_.row > channelCount || !IsValidCell(keyCell_) || !HasWidth(keyCell_.col)) keyCell_ = CCellID{};
    update();
}

void CChannelTable::SetNvrLayout(int flag) { channels_.isNvr = flag; }

bool CChannelTable::ApplyLayoutWidth(int col) {
    if (col < 0 || col >= GetColumnCount()) return false;
    const auto& widths = LayoutWidths(channels_.isNvr != 0);
    // A column beyond the layout keeps its width.
    if (col < static_cast<int>(widths.size())) SetColumnWidth(col, widths[static_cast<std::size_t>(col)]);
    return true;
}

void CChannelTable::ApplyLayoutWidths() {
    for (int c = 0; c < GetColumnCount(); ++c) ApplyLayoutWidth(c);
}

// --- presses ---

// A switched-off channel keeps its values but offers nothing to change except its switch, so its
// cells outside the number column refuse both buttons; the header row always answers, for every
// channel. Rows below the last channel have nothing behind them. A column without width (bitrate
// outside NVR, quality and resolution in NVR) needs no rule: no press and no key ever lands on it.
bool CChannelTable::AcceptsPress(const CCellID& cell) const {
    if (!IsValidCell(cell) || cell.row > channels_.channelCount) return false;
    return cell.row == 0 || cell.col == ColumnChannel || ChannelRecords(cell.row);
}

void CChannelTable::OnLButtonDown(CPoint point) {
    const CCellID cell = CellFromPoint(point, true);
    if (AcceptsPress(cell)) {
        PlaceKeyCell(cell);  // the keys go on from the pressed cell
        CGridCtrl::OnLButtonDown(point);
        return;
    }
    // A refused press still names the cell its release is told about.
    clickCell_ = cell;
}
