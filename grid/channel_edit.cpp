// Typed values of the channel table: where the editor opens and how its number is stored.
#include <algorithm>
#include <string>
#include <vector>

#include "channel_table.h"
#include "inplace_edit.h"
#include "table_rules.h"

CRect CChannelTable::CellEditorRect(int row, int col, const CRect& cell) const {
    CRect rect = CGridCtrl::CellEditorRect(row, col, cell);
    if (!editAllChannels) return rect;
    // Beside the cell, so that the header's column stays readable while every channel is edited.
    rect = {2 * rect.left - rect.right + 4, rect.top, rect.left, rect.bottom - 2};
    // A column near the left edge would push the box out of the grid: it moves back in, keeping
    // its width where the grid is wide enough.
    if (rect.left < 0) {
        const int width = rect.Width();
        rect.left = 0;
        rect.right = std::min(width, GetClientRect().right);
    }
    return rect;
}

int CChannelTable::CellEditorTextLimit(int col) const { return EditorTextLimit(col); }

void CChannelTable::OnCtlColorEdit(CInPlaceEdit& editor) const {
    if (editAllChannels) editor.SetTransparentTextBackground(true);
}

void CChannelTable::CommitCellEdit(int row, int col, const std::string& typed) {
    if (col != ColumnBitrate && col != ColumnHours) return;
    const auto [value, text] = StoredTypedNumber(col, typed);

    std::vector<int> rows;
    if (editAllChannels)
        rows = ChannelRows();
    else if (row >= 1 && row <= ChannelConfig::kMaxChannels)
        rows = {row};
    auto& values = col == ColumnHours ? channels_.recordHours : channels_.bitrate;
    for (int n : rows) {
        values[static_cast<std::size_t>(n - 1)] = value;
        // A typed bitrate is no camera's estimate any more.
        if (col == ColumnBitrate) cameras_[static_cast<std::size_t>(n - 1)].reset();
        SetCellModified(true, n, col);
        SetItemText(n, col, text);
    }
    RedrawWholeGrid();
    emit ChannelsEdited();
}
