// Typed values of the channel table: opening the editor over a cell and storing what it returns.
#include <algorithm>
#include <string>
#include <vector>

#include "dlg_int.h"
#include "grid_ctrl.h"
#include "inplace_edit.h"

void CGridCtrl::BeginCellEdit(int row, int col, unsigned firstKey) {
    CRect cell;
    if (!IsValidCell(row, col) || !IsCellEditable(row, col) || !IsCellVisible(row, col) ||
        !GetCellRect(row, col, &cell))
        return;
    CRect rect{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
    if (editAllChannels) {
        // Beside the cell, so that the header's column stays readable while every channel is edited.
        rect = {2 * rect.left - rect.right + 4, rect.top, rect.left, rect.bottom - 2};
        // A column near the left edge would push the box out of the grid: it moves back in,
        // keeping its width where the grid is wide enough.
        if (rect.left < 0) {
            const int width = rect.Width();
            rect.left = 0;
            rect.right = std::min(width, GetClientRect().right);
        }
    }
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GridItemText | GridItemFormat;
    if (!GetItem(&item)) return;
    CreateCellEditor(rect, kCellEditorStyle, kCellEditorId, row, col, item.text, firstKey);
}

CInPlaceEdit* CGridCtrl::CreateCellEditor(const CRect& rect, std::uint32_t style, int id, int row, int col,
                                          const std::string& text, unsigned firstKey) {
    // One edit at a time: an edit still open ends as its loss of focus would end it.
    if (editor_) editor_->FinishEdit();
    auto* editor = new CInPlaceEdit(this, rect, style, id, row, col, text, firstKey);
    editor_ = editor;
    return editor;
}

CInPlaceEdit* CGridCtrl::GetInPlaceEdit() const { return editor_ && !editor_->isFinished() ? editor_.data() : nullptr; }

void CGridCtrl::OnCtlColorEdit(CInPlaceEdit& editor) const {
    if (editAllChannels) editor.SetTransparentTextBackground(true);
}

void CGridCtrl::TakeFocusFromEditor() {
    setFocus(Qt::MouseFocusReason);
    if (editor_) editor_->FinishEdit();
}

void CGridCtrl::OnEditorDone(int row, int col, const std::string& text, unsigned lastKey) {
    if (!created_) return;
    // Esc cancels: a header edit would otherwise write channel 1's value into every channel.
    if (lastKey != VK_ESCAPE) CommitCellEdit(row, col, text);
    InvalidateCell({row, col});
    if (lastKey == VK_TAB) BeginCellEdit(focusCell.row, focusCell.col, VK_TAB);
}

void CGridCtrl::CommitCellEdit(int row, int col, const std::string& typed) {
    if (col != ColumnBitrate && col != ColumnHours) return;
    const int typedValue = ReadLeadingInt(typed);
    const int value = col == ColumnHours ? ClampRecordHours(typedValue) : ClampBitrate(typedValue);
    // A value inside the limits keeps its text as typed, leading zeros and all.
    const std::string text = value == typedValue ? typed : std::to_string(value);

    std::vector<int> rows;
    if (editAllChannels)
        rows = ChannelRows();
    else if (row >= 1 && row <= ChannelConfig::kMaxChannels)
        rows = {row};
    auto& values = col == ColumnHours ? channels_.recordHours : channels_.bitrate;
    for (int n : rows) {
        values[static_cast<std::size_t>(n - 1)] = value;
        SetCellModified(true, n, col);
        SetItemText(n, col, text);
    }
    RedrawWholeGrid();
}
