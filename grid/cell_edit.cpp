// In-place editing of a cell: opening the editor over it and hearing the end of the edit.
#include <algorithm>
#include <string>
#include <vector>

#include "grid_ctrl.h"
#include "inplace_edit.h"

void CGridCtrl::BeginCellEdit(int row, int col, unsigned firstKey) {
    CRect cell;
    if (!IsValidCell(row, col) || !IsCellEditable(row, col) || !IsCellVisible(row, col) ||
        !GetCellRect(row, col, &cell))
        return;
    const CRect rect = CellEditorRect(row, col, cell);
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GridItemText | GridItemFormat;
    if (!GetItem(&item)) return;
    CreateCellEditor(rect, kCellEditorStyle, kCellEditorId, row, col, item.text, firstKey);
}

CRect CGridCtrl::CellEditorRect(int, int, const CRect& cell) const {
    return {cell.left, cell.top, cell.right + 1, cell.bottom + 1};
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

void CGridCtrl::OnCtlColorEdit(CInPlaceEdit&) const {}

int CGridCtrl::CellEditorTextLimit(int) const { return 2; }

void CGridCtrl::TakeFocusFromEditor() {
    setFocus(Qt::MouseFocusReason);
    if (editor_) editor_->FinishEdit();
}

void CGridCtrl::OnEditorDone(int row, int col, const std::string& text, unsigned lastKey) {
    if (!created_) return;
    // Esc cancels: a header edit would otherwise write channel 1's value into every channel.
    if (lastKey != VK_ESCAPE) CommitCellEdit(row, col, text);
    InvalidateCell({row, col});
    if (lastKey == VK_TAB) BeginCellEdit(focusCell_.row, focusCell_.col, VK_TAB);
}

void CGridCtrl::CommitCellEdit(int row, int col, const std::string& text) { SetItemText(row, col, text); }
