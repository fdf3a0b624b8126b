// Typed values of the channel table: where the editor opens and where its text goes.
#include <algorithm>
#include <string>
#include <vector>

#include "calculator_model.h"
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
    // The edit of one channel names its row; the header's edit is for every channel.
    const int target = editAllChannels ? 0 : row;
    if (target == 0 && !editAllChannels) return;
    if (!model().CommitTyped(target, col, typed)) return;
    for (int n : model().TargetRows(target)) SetCellModified(true, n, col);
}
