// Mouse presses, the focus cell, the selection and the owner notifications.
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "grid_ctrl.h"

namespace {

constexpr COLORREF kLeftSelectionColour = RGB(255, 181, 16);

}  // namespace

// Rounds down before taking off the frame width, so that a position just left of or above the
// widget stays negative. Plain truncation would turn -0.4 into 0. With a one-pixel frame, a press
// at x = 0.5 becomes -1 and fails the client test in DispatchMouse.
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
        (this->*left)(point);
    else if (event.button() == Qt::RightButton && right)
        (this->*right)(point);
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

void CGridCtrl::OnLButtonDown(CPoint point) {
    // Stored before the validity check on purpose: a press that hits no cell leaves an invalid
    // clickCell_, and OnLButtonUp then stays silent.
    clickCell_ = CellFromPoint(point, true);
    if (!IsValidCell(clickCell_)) return;

    // The anchor of the selection. It must be set before UpdateSelection runs, because the span
    // methods select everything between it and the cell they are given.
    selectionStartCell_ = clickCell_;
    // Ends an open edit while focusCell_ is still the old cell, before the focus and the selection
    // move.
    TakeFocusFromEditor();
    // The focus stays out of the fixed cells: with one fixed row and one fixed column, a press on
    // (0, 3) focuses (1, 3) and a press on (0, 0) focuses (1, 1).
    SetFocusCell(std::max(clickCell_.row, fixedRowCount_), std::max(clickCell_.col, fixedColumnCount_));
    selectionColour = kLeftSelectionColour;

    // Row 0 is tested first, so the corner cell (0, 0) goes to OnHeaderRowClick, which recognises
    // it by its column.
    if (clickCell_.row == 0) {
        OnHeaderRowClick(clickCell_);
    } else if (clickCell_.col == 0) {
        OnHeaderColumnClick(clickCell_);
    } else {
        // The mode has to be set before UpdateSelection, which picks the kind of span from it.
        mouseMode_ = MouseSelectCells;
        UpdateSelection(clickCell_);
    }
}

// The position of the release is ignored; the cell noted by the press decides whether the owner is
// told. The mode is reset in either case.
void CGridCtrl::OnLButtonUp(CPoint) {
    mouseMode_ = MouseNone;
    if (!IsValidCell(clickCell_) || parentWidget() == nullptr) return;
    // Posted: the owner hears of the release after the press has been handled to the end.
    QMetaObject::invokeMethod(
        this, [this] { emit GridCommand(controlId_); }, Qt::QueuedConnection);
}

void CGridCtrl::OnRButtonDown(CPoint point) { clickCell_ = CellFromPoint(point, true); }

// A right release therefore ends in the same GridCommand as a left one.
void CGridCtrl::OnRButtonUp(CPoint point) { OnLButtonUp(point); }

// Goes through the virtual OnRButtonDown, so a class that overrides the right press gets
// double-clicks as well.
void CGridCtrl::OnLButtonDblClk(CPoint point) { OnRButtonDown(point); }

// --- focus ---

void CGridCtrl::RedrawFixedRowCells(int col) {
    for (int r = 0; r < fixedRowCount_; ++r) RedrawCell(r, col);
}

void CGridCtrl::RedrawFixedColumnCells(int row) {
    for (int c = 0; c < fixedColumnCount_; ++c) RedrawCell(row, c);
}

// Moves the focus flag from the old cell to the new one and returns the cell that had the focus
// before. An invalid cell such as (-1, -1) is accepted and simply leaves no cell focused.
CCellID CGridCtrl::SetFocusCell(int row, int col) {
    const CCellID cell{row, col};
    if (cell == focusCell_) return focusCell_;
    const CCellID prev = focusCell_;
    // Updated before any signal goes out: a slot directly connected to GridFocusLeaving gets the
    // old cell as its arguments but already reads the new one from GetFocusCell.
    focusCell_ = cell;

    if (IsValidCell(prev)) {
        NotifyOwner(prev.row, prev.col, NotifyFocusLeaving);
        SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~static_cast<std::uint32_t>(CellFocused));
        RedrawCell(prev);
        // Fixed cells are redrawn only when the column changes. From (2, 3) to (2, 5) the header
        // cells of columns 3 and 5 are redrawn; from (2, 3) to (4, 5) the fixed cells of rows 2
        // and 4 follow as well.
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

void CGridCtrl::NotifyOwner(int row, int col, int code) {
    // Until the window is created the focus can move, but no signal is emitted.
    if (!created_) return;
    if (code == NotifyFocusLeaving)
        emit GridFocusLeaving(row, col);
    else if (code == NotifyFocusChanged)
        emit GridFocusChanged(row, col);
}

// --- selection ---

void CGridCtrl::SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw) {
    // Replaces the whole selection with the given range, both ends included. While selection is
    // disabled the old selection stays as it is.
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
    old.reserve(selectedCells_.size());
    for (const auto& entry : selectedCells_) old.push_back(entry.second);
    for (const CCellID& cell : old) {
        if (!IsValidCell(cell)) continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~static_cast<std::uint32_t>(CellSelected));
        // Cells that are also in the new range are left to the loop below, which marks and redraws
        // them. If columns 1 to 3 were selected and 3 to 5 are wanted, this redraws 1 and 2, and
        // column 3 is redrawn once, later.
        if (!range.InRange(cell.row, cell.col)) redraw(cell.row, cell.col);
    }

    const bool valid = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow < rowCount_ &&
                       maxCol < columnCount_ && minRow <= maxRow && minCol <= maxCol;
    // By now the old selection is gone, so an invalid range means "select nothing"; ClearSelection
    // relies on this.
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
    // A fixed or invalid cell leaves the current selection untouched. Otherwise the span works in
    // both directions: anchor column 5 and cell column 2 select columns 2 to 5 over all body rows.
    if (!selectionEnabled || cell.col < fixedColumnCount_ || !IsValidCell(cell)) return;
    SelectRange(fixedRowCount_, std::min(selectionStartCell_.col, cell.col), rowCount_ - 1,
                std::max(selectionStartCell_.col, cell.col), false);
}

void CGridCtrl::SelectRowSpan(const CCellID& cell) {
    if (!selectionEnabled || cell.row < fixedRowCount_ || !IsValidCell(cell)) return;
    SelectRange(std::min(selectionStartCell_.row, cell.row), fixedColumnCount_,
                std::max(selectionStartCell_.row, cell.row), columnCount_ - 1, false);
}

void CGridCtrl::SelectCellSpan(const CCellID& cell) {
    if (!selectionEnabled || cell.row < fixedRowCount_ || cell.col < fixedColumnCount_ || !IsValidCell(cell)) return;
    SelectRange(std::min(selectionStartCell_.row, cell.row), std::min(selectionStartCell_.col, cell.col),
                std::max(selectionStartCell_.row, cell.row), std::max(selectionStartCell_.col, cell.col), false);
}

void CGridCtrl::UpdateSelection(const CCellID& cell) {
    if (!selectionEnabled) return;
    switch (mouseMode_) {
        case MouseSelectColumns:
            SelectColumnSpan(cell);
            break;
        case MouseSelectRows:
            SelectRowSpan(cell);
            break;
        case MouseSelectCells:
            SelectCellSpan(cell);
            break;
        // MouseCorner and MouseNone end here, so a press on the corner keeps the selection.
        default:
            break;
    }
}

void CGridCtrl::OnHeaderRowClick(const CCellID& cell) {
    if (!IsValidCell(cell)) return;
    mouseMode_ = cell.col < fixedColumnCount_ ? MouseCorner : MouseSelectColumns;
    UpdateSelection(cell);
}

void CGridCtrl::OnHeaderColumnClick(const CCellID& cell) {
    if (!IsValidCell(cell)) return;
    // With two fixed rows, a press on (1, 0) arrives here and still counts as a corner press.
    mouseMode_ = cell.row < fixedRowCount_ ? MouseCorner : MouseSelectRows;
    UpdateSelection(cell);
}
