// Mouse presses, the focus cell, the selection and the owner notifications.
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid_ctrl.h"

namespace {

constexpr COLORREF kLeftSelectionColour = RGB(255, 181, 16);

std::uint32_t KeyFlags(const QMouseEvent& event) {
    std::uint32_t flags = 0;
    if (event.buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event.buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

}  // namespace

CPoint CGridCtrl::ClientPoint(const QMouseEvent& event) const {
    const QPointF p = event.position();
    return {static_cast<int>(std::floor(p.x())) - borderWidth_, static_cast<int>(std::floor(p.y())) - borderWidth_};
}

// --- Qt events ---
// A press on the frame is not a press in the client area and reaches no handler.

void CGridCtrl::DispatchMouse(const QMouseEvent& event, MouseHandler left, MouseHandler right) {
    const CPoint point = ClientPoint(event);
    if (!GetClientRect().Contains(point)) return;
    if (event.button() == Qt::LeftButton && left)
        (this->*left)(KeyFlags(event), point);
    else if (event.button() == Qt::RightButton && right)
        (this->*right)(KeyFlags(event), point);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    DispatchMouse(*event, &CGridCtrl::OnLButtonDown, &CGridCtrl::OnRButtonDown);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    DispatchMouse(*event, &CGridCtrl::OnLButtonUp, &CGridCtrl::OnRButtonUp);
}

// The second press of a left double-click; a right double-click does nothing.
void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    DispatchMouse(*event, &CGridCtrl::OnLButtonDblClk, nullptr);
}

// --- handlers ---

void CGridCtrl::OnLButtonDown(std::uint32_t, CPoint point) {
    clickCell = CellFromPoint(point, true);
    if (!IsValidCell(clickCell)) return;
    // A channel that does not record answers only in its number column.
    if (clickCell.row != 0 && clickCell.col != 0 && !ChannelRecords(clickCell.row)) return;
    // The bitrate column has no width in these layouts.
    if (clickCell.col == 2 && channels_.isNvr == 0 &&
        (channels_.modelType == Model960H || channels_.modelType == ModelHdSdi ||
         channels_.modelType == ModelHdSdiUniv))
        return;

    selectionStartCell = clickCell;
    TakeFocusFromEditor();
    SetFocusCell(std::max(clickCell.row, fixedRowCount), std::max(clickCell.col, fixedColumnCount));
    selectionColour = kLeftSelectionColour;

    if (clickCell.row == 0) {
        OnHeaderRowClick(clickCell);
    } else if (clickCell.col == 0) {
        OnHeaderColumnClick(clickCell);
    } else {
        mouseMode = MouseSelectCells;
        UpdateSelection(clickCell);
    }
}

void CGridCtrl::OnLButtonUp(std::uint32_t, CPoint) {
    mouseMode = MouseNone;
    if (!IsValidCell(clickCell) || parentWidget() == nullptr) return;
    // Posted: the owner hears of the release after the press has been handled to the end.
    QMetaObject::invokeMethod(
        this, [this] { emit GridCommand(controlId_); }, Qt::QueuedConnection);
}

void CGridCtrl::OnRButtonUp(std::uint32_t flags, CPoint point) { OnLButtonUp(flags, point); }

// Opens the same menu or editor as a right press on the cell.
void CGridCtrl::OnLButtonDblClk(std::uint32_t flags, CPoint point) { OnRButtonDown(flags, point); }

// --- focus ---

void CGridCtrl::RedrawFixedRowCells(int col) {
    for (int r = 0; r < fixedRowCount; ++r) RedrawCell(r, col);
}

void CGridCtrl::RedrawFixedColumnCells(int row) {
    for (int c = 0; c < fixedColumnCount; ++c) RedrawCell(row, c);
}

CCellID CGridCtrl::SetFocusCell(int row, int col) {
    const CCellID cell{row, col};
    if (cell == focusCell) return focusCell;
    const CCellID prev = focusCell;
    focusCell = cell;

    if (IsValidCell(prev)) {
        NotifyOwner(prev.row, prev.col, NotifyFocusLeaving);
        SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~static_cast<std::uint32_t>(CellFocused));
        RedrawCell(prev);
        if (prev.col != col) {
            RedrawFixedRowCells(prev.col);
            if (prev.row != row) RedrawFixedColumnCells(prev.row);
        }
    }
    if (IsValidCell(cell)) {
        SetItemState(row, col, GetItemState(row, col) | CellFocused);
        RedrawCell(cell);
        // Only a move to another row and column counts as a change of focus.
        if (prev.col != col) {
            RedrawFixedRowCells(col);
            if (prev.row != row) {
                RedrawFixedColumnCells(row);
                NotifyOwner(row, col, NotifyFocusChanged);
            }
        }
    }
    return prev;
}

int CGridCtrl::NotifyOwner(int row, int col, int code) {
    if (!created_) return 0;
    if (code == NotifyFocusLeaving)
        emit GridFocusLeaving(row, col);
    else if (code == NotifyFocusChanged)
        emit GridFocusChanged(row, col);
    return 0;
}

// --- selection ---

void CGridCtrl::SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw) {
    if (!selectionEnabled) return;
    const CellRange range{minRow, minCol, maxRow, maxCol};
    const auto redraw = [&](int r, int c) {
        if (forceRedraw)
            RedrawCell(r, c);
        else
            InvalidateCell({r, c});
    };

    // The map shrinks while the old selection is cleared: walk a copy.
    std::vector<CCellID> old;
    old.reserve(selectedCells.size());
    for (const auto& entry : selectedCells) old.push_back(entry.second);
    for (const CCellID& cell : old) {
        if (!IsValidCell(cell)) continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~static_cast<std::uint32_t>(CellSelected));
        if (!range.InRange(cell.row, cell.col)) redraw(cell.row, cell.col);
    }

    const bool valid = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow < rowCount &&
                       maxCol < columnCount && minRow <= maxRow && minCol <= maxCol;
    if (!valid) return;
    for (int r = minRow; r <= maxRow; ++r)
        for (int c = minCol; c <= maxCol; ++c) {
            const std::uint32_t state = GetItemState(r, c);
            if (state & CellSelected) continue;
            SetItemState(r, c, state | CellSelected);
            redraw(r, c);
        }
}

void CGridCtrl::ClearSelection() {
    SelectRange(-1, -1, -1, -1, false);
    SetFocusCell(-1, -1);
}

void CGridCtrl::SelectColumnSpan(const CCellID& cell) {
    if (!selectionEnabled || cell.col < fixedColumnCount || !IsValidCell(cell)) return;
    SelectRange(fixedRowCount, std::min(selectionStartCell.col, cell.col), rowCount - 1,
                std::max(selectionStartCell.col, cell.col), false);
}

void CGridCtrl::SelectRowSpan(const CCellID& cell) {
    if (!selectionEnabled || cell.row < fixedRowCount || !IsValidCell(cell)) return;
    SelectRange(std::min(selectionStartCell.row, cell.row), fixedColumnCount,
                std::max(selectionStartCell.row, cell.row), columnCount - 1, false);
}

void CGridCtrl::SelectCellSpan(const CCellID& cell) {
    if (!selectionEnabled || cell.row < fixedRowCount || cell.col < fixedColumnCount || !IsValidCell(cell)) return;
    SelectRange(std::min(selectionStartCell.row, cell.row), std::min(selectionStartCell.col, cell.col),
                std::max(selectionStartCell.row, cell.row), std::max(selectionStartCell.col, cell.col), false);
}

void CGridCtrl::UpdateSelection(const CCellID& cell) {
    if (!selectionEnabled) return;
    switch (mouseMode) {
        case MouseSelectColumns:
            SelectColumnSpan(cell);
            break;
        case MouseSelectRows:
            SelectRowSpan(cell);
            break;
        case MouseSelectCells:
            SelectCellSpan(cell);
            break;
        default:
            break;
    }
}

void CGridCtrl::OnHeaderRowClick(const CCellID& cell) {
    if (!IsValidCell(cell)) return;
    mouseMode = cell.col < fixedColumnCount ? MouseCorner : MouseSelectColumns;
    UpdateSelection(cell);
}

void CGridCtrl::OnHeaderColumnClick(const CCellID& cell) {
    if (!IsValidCell(cell)) return;
    mouseMode = cell.row < fixedRowCount ? MouseCorner : MouseSelectRows;
    UpdateSelection(cell);
}
