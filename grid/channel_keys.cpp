// The channel table without a mouse: a key cell moved with the arrows and the page keys, drawn
// with a frame while the table has the focus, and activated as a right press on it would be.
#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "channel_access.h"
#include "channel_table.h"

namespace {

// Two lines, light outside and dark inside, so that the frame shows on the dark and light row
// colours and on both selection colours.
constexpr QRgb kFrameOuter = qRgb(255, 255, 255);
constexpr QRgb kFrameInner = qRgb(0, 0, 0);

}  // namespace

int CChannelTable::NextColumn(int col, int step) const {
    for (int c = col + step; c >= 0 && c < GetColumnCount(); c += step)
        if (HasWidth(c)) return c;
    return col;
}

void CChannelTable::SetKeyCell(int row, int col) {
    const int lastRow = std::min(GetRowCount() - 1, channels().channelCount);
    if (lastRow < 0 || GetColumnCount() == 0) return;
    row = std::clamp(row, 0, lastRow);
    col = std::clamp(col, 0, GetColumnCount() - 1);
    if (!HasWidth(col)) col = NextColumn(col, 1) != col ? NextColumn(col, 1) : NextColumn(col, -1);
    const CCellID old = keyCell_;
    keyCell_ = {row, col};
    if (old != keyCell_) {
        RedrawCell(old);
        RedrawKeyCell();
    }
    // A channel cell is the focus cell as after a press; the header has none of its own.
    if (row >= GetFixedRowCount()) SetFocusCell(row, col);
    if (hasFocus()) TellScreenReaders();
}

void CChannelTable::TellScreenReaders() {
    const int child = AccessibleChildIndex(*this, keyCell_);
    if (child < 0) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void CChannelTable::RedrawKeyCell() {
    if (IsValidCell(keyCell_)) RedrawCell(keyCell_);
}

void CChannelTable::PlaceKeyCell(const CCellID& cell) {
    const CCellID old = keyCell_;
    keyCell_ = cell;
    if (old != cell) RedrawCell(old);
}

void CChannelTable::ActivateKeyCell(bool contextKey) {
    CRect rect;
    if (!GetCellRect(keyCell_, &rect)) return;
    pressOffersMenu_ = contextKey;
    OnRButtonDown({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    pressOffersMenu_ = true;
}

void CChannelTable::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (!IsValidCell(keyCell_)) PlaceKeyCell({1, ColumnChannel});
    const int row = keyCell_.row;
    const int col = keyCell_.col;
    const int page = std::max(1, VisibleCellRange().maxRow - GetFixedRowCount() + 1);
    switch (event->key()) {
        case Qt::Key_Left:
            SetKeyCell(row, NextColumn(col, -1));
            break;
        case Qt::Key_Right:
            SetKeyCell(row, NextColumn(col, 1));
            break;
        case Qt::Key_Up:  // from channel 1 on to the header row
            SetKeyCell(row - 1, col);
            break;
        case Qt::Key_Down:
            SetKeyCell(row + 1, col);
            break;
        case Qt::Key_Home:
            if (ctrl)
                SetKeyCell(1, col);
            else
                SetKeyCell(row, NextColumn(-1, 1));
            break;
        case Qt::Key_End:
            if (ctrl)
                SetKeyCell(channels().channelCount, col);
            else
                SetKeyCell(row, NextColumn(GetColumnCount(), -1));
            break;
        case Qt::Key_PageUp:
            SetKeyCell(std::max(1, row - page), col);
            break;
        case Qt::Key_PageDown:
            SetKeyCell(row + page, col);
            break;
        case Qt::Key_F10:
            if (!shift) {
                event->ignore();
                return;
            }
            ActivateKeyCell();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_F2:
            ActivateKeyCell(false);
            break;
        case Qt::Key_Menu:
            ActivateKeyCell();
            break;
        case Qt::Key_Escape:
            break;  // closes nothing, as anywhere in the window
        default:
            CGridCtrl::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CChannelTable::focusInEvent(QFocusEvent* event) {
    CGridCtrl::focusInEvent(event);
    // The key cell starts on the first channel's switch; the focus cell waits for a key or a press.
    if (!IsValidCell(keyCell_) && GetRowCount() > 1) PlaceKeyCell({1, ColumnChannel});
    RedrawKeyCell();
    TellScreenReaders();
}

void CChannelTable::focusOutEvent(QFocusEvent* event) {
    CGridCtrl::focusOutEvent(event);
    RedrawKeyCell();
}

void CChannelTable::DrawKeyFrame(QPainter& dc, int row, int col, const CRect& rect) const {
    if (!hasFocus() || keyCell_ != CCellID{row, col} || rect.IsEmpty()) return;
    const QRect r(rect.left, rect.top, rect.Width(), rect.Height());
    dc.save();
    dc.setBrush(Qt::NoBrush);
    dc.setPen(QPen(QColor(kFrameOuter), 1));
    dc.drawRect(r.adjusted(0, 0, -1, -1));
    dc.setPen(QPen(QColor(kFrameInner), 1));
    dc.drawRect(r.adjusted(1, 1, -2, -2));
    dc.restore();
}

bool CChannelTable::DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase) {
    const bool drawn = CGridCtrl::DrawCell(dc, row, col, rect, erase);
    if (drawn) DrawKeyFrame(dc, row, col, rect);
    return drawn;
}

bool CChannelTable::DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool erase) {
    const bool drawn = CGridCtrl::DrawFixedCell(dc, row, col, rect, erase);
    // The fixed cell's fill stops one pixel short of the separator.
    if (drawn) DrawKeyFrame(dc, row, col, {rect.left, rect.top, rect.right - 1, rect.bottom});
    return drawn;
}
