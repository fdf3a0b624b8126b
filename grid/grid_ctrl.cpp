// Storage, counts, cells and geometry of the grid.
#include "grid_ctrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <algorithm>
#include <new>
#include <numeric>

#include "inplace_edit.h"

// Keeps the grid's cells as rows of owned cell objects, next to one height per row and one width
// per column, and answers where each cell lies by adding up those sizes. Counts, vectors and the
// selection map must agree, so the count setters and DeleteAllCells clear cells while the old
// counts still hold. Cell access goes through GetCell, which turns a missing cell into null, and
// the setters report that as false. Points map to cells through running sums, and redraw requests
// map cells back to widget areas, shifted by the border.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent) : QWidget(parent) {
    savedSysColours_ = CurrentSystemColours(this);
    // Set before the counts, because CreateCell copies this font into each new cell.
    gridLogFont_ = ToLogFont(QApplication::font());

    // At this point there are no columns, so the rows start empty; SetColumnCount then fills them
    // with cells.
    SetRowCount(rows);
    SetColumnCount(cols);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedCols);

    // Every paint covers its whole region, so Qt has nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Right presses are the grid's own; they never become the dialog's window menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CGridCtrl::~CGridCtrl() {
    // An edit still open when the grid goes ends with it, told to nobody.
    if (editor_) editor_->DetachFromGrid();
    // Nobody is told about cells that go with the grid.
    blockSignals(true);
    // InvalidateAll, InvalidateCell and RedrawCell check this flag, so clearing the cells below
    // cannot ask for a paint through them.
    allowDraw = false;
    DeleteAllCells();
}

// --- window ---

bool CGridCtrl::Create(const CRect& rect, QWidget* parent, int id, std::uint32_t style) {
    // A second call, or one without a parent, is refused before anything changes.
    if (created_ || parent == nullptr) return false;
    setParent(parent);
    setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    controlId_ = id;
    borderWidth_ = (style & WS_BORDER) ? 1 : 0;
    setFocusPolicy((style & WS_TABSTOP) ? Qt::TabFocus : Qt::NoFocus);
    created_ = true;
    PreSubclassWindow();
    try {
        // Sizes set before this point return to the defaults, including those set during
        // PreSubclassWindow; the counts and cells stay.
        rowHeights_.assign(static_cast<std::size_t>(rowCount_), defaultRowHeight_);
        columnWidths_.assign(static_cast<std::size_t>(columnCount_), defaultColumnWidth_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (style & WS_VISIBLE) show();
    return true;
}

// Client coordinates start at (0, 0) inside the border: a widget 100 wide with a border of 1 has a
// client width of 98. A widget smaller than its borders gives 0, not a negative size.
CRect CGridCtrl::GetClientRect() const {
    return {0, 0, std::max(0, width() - 2 * borderWidth_), std::max(0, height() - 2 * borderWidth_)};
}

QRect CGridCtrl::ToWidgetRect(const CRect& r) const {
    return QRect(r.left + borderWidth_, r.top + borderWidth_, r.Width(), r.Height());
}

// Only queues a paint; Qt merges several requests, so the count setters can call it freely.
void CGridCtrl::InvalidateAll() {
    if (created_ && allowDraw) update();
}

// Paints before returning while the window shows, so the cells must be complete when it is called.
// Unlike InvalidateAll it does not look at allowDraw.
void CGridCtrl::RedrawWholeGrid() {
    if (!created_) return;
    if (isVisible())
        repaint();
    else
        update();
}

// --- counts and sizes ---

void CGridCtrl::SetRowCount(int count) {
    count = std::max(0, count);
    if (count == rowCount_) return;
    // GetFixedRowsHeight adds up this many heights, so the fixed count must not exceed the rows
    // that remain.
    if (count < fixedRowCount_) fixedRowCount_ = count;
    if (focusCell_.row >= count) SetFocusCell(-1, -1);

    const int oldCount = rowCount_;
    // Runs before the resize and with the old rowCount_: ClearCell reaches the cell through
    // GetCell, which refuses rows past the count, and a selected cell would then stay in
    // selectedCells_.
    for (int r = count; r < oldCount; ++r)
        for (int c = 0; c < static_cast<int>(At(cellRows_, r).size()); ++c)
            if (CellSlot(r, c)) ClearCell(*CellSlot(r, c), r, c);
    cellRows_.resize(static_cast<std::size_t>(count));
    rowHeights_.resize(static_cast<std::size_t>(count));
    // Updated before the new cells are made, since CreateCell reads the row above through GetCell.
    // Growing from 3 rows to 5, row 4 takes its formats from row 3, which is itself new.
    rowCount_ = count;

    for (int r = oldCount; r < count; ++r) {
        At(rowHeights_, r) = defaultRowHeight_;
        At(cellRows_, r).resize(static_cast<std::size_t>(columnCount_));
        for (int c = 0; c < columnCount_; ++c) CellSlot(r, c) = CreateCell(r, c);
    }
    InvalidateAll();
}

void CGridCtrl::SetColumnCount(int count) {
    count = std::max(0, count);
    if (count == columnCount_) return;
    if (count < fixedColumnCount_) fixedColumnCount_ = count;
    if (focusCell_.col >= count) SetFocusCell(-1, -1);

    const int oldCount = columnCount_;
    // As with rows, the cells that go are cleared while columnCount_ still covers them, and each
    // row is cut only after its own cells are cleared.
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = count; c < oldCount; ++c)
            if (CellSlot(r, c)) ClearCell(*CellSlot(r, c), r, c);
        At(cellRows_, r).resize(static_cast<std::size_t>(count));
    }
    columnWidths_.resize(static_cast<std::size_t>(count));
    columnCount_ = count;

    for (int c = oldCount; c < count; ++c) At(columnWidths_, c) = defaultColumnWidth_;
    // Goes row by row from the top, so a new column's format passes downwards from row 0, whose
    // new cells start with format 0.
    for (int r = 0; r < rowCount_; ++r)
        for (int c = oldCount; c < count; ++c) CellSlot(r, c) = CreateCell(r, c);
    InvalidateAll();
}

void CGridCtrl::SetFixedRowCount(int count) {
    count = std::max(0, count);
    // Fixed rows are part of the total, so asking for more than exist grows the grid: 1 fixed row
    // in an empty grid makes it 1 row high.
    if (count > rowCount_) SetRowCount(count);
    // The focus cell may not lie in a fixed row; one caught by the new count is dropped.
    if (focusCell_.row < count) SetFocusCell(-1, -1);
    fixedRowCount_ = count;
    InvalidateAll();
}

void CGridCtrl::SetFixedColumnCount(int count) {
    count = std::max(0, count);
    if (count > columnCount_) SetColumnCount(count);
    if (focusCell_.col < count) SetFocusCell(-1, -1);
    fixedColumnCount_ = count;
    InvalidateAll();
}

// -1 means there is no such row, while 0 is a real height that takes no space.
int CGridCtrl::GetRowHeight(int row) const { return row >= 0 && row < rowCount_ ? At(rowHeights_, row) : -1; }

int CGridCtrl::GetColumnWidth(int col) const { return col >= 0 && col < columnCount_ ? At(columnWidths_, col) : -1; }

// Does not redraw, so a caller can set many sizes and repaint once, as BuildChannelTable does.
bool CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rowCount_ || height < 0) return false;
    At(rowHeights_, row) = height;
    return true;
}

bool CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= columnCount_ || width < 0) return false;
    At(columnWidths_, col) = width;
    return true;
}

int CGridCtrl::GetFixedRowsHeight() const {
    return std::accumulate(rowHeights_.begin(), rowHeights_.begin() + fixedRowCount_, 0);
}

int CGridCtrl::GetFixedColumnsWidth() const {
    return std::accumulate(columnWidths_.begin(), columnWidths_.begin() + fixedColumnCount_, 0);
}

// --- cells ---

std::unique_ptr<CGridCell> CGridCtrl::CreateCell(int row, int col) {
    auto cell = std::make_unique<CGridCell>();
    // A new row continues the formats of the row above it.
    if (row > 0 && col >= 0 && col < columnCount_) cell->format = GetItemFormat(row - 1, col);
    cell->font = gridLogFont_;
    return cell;
}

void CGridCtrl::ClearCell(CGridCell& cell, int row, int col) {
    // Goes through SetItemState so that a selected cell also leaves selectedCells_. Format, font
    // and colours are kept.
    SetItemState(row, col, 0);
    cell.text.clear();
}

// The base grid treats every row as enabled; CChannelTable overrides this with whether the channel
// records.
bool CGridCtrl::IsRowEnabled(int) const { return true; }

CGridCell* CGridCtrl::GetCell(int row, int col) const {
    if (row < 0 || row >= rowCount_ || col < 0 || col >= columnCount_) return nullptr;
    const Row& cells = At(cellRows_, row);
    // A row can briefly hold fewer cells than columnCount_ while the counts change, hence the
    // second check. The grid owns the cell, so the pointer ends when its row or column is removed.
    return col < static_cast<int>(cells.size()) ? At(cells, col).get() : nullptr;
}

std::string CGridCtrl::GetItemText(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->text : std::string();
}

bool CGridCtrl::SetItemText(int row, int col, const std::string& text) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->text = text;
    return true;
}

std::uint32_t CGridCtrl::GetItemState(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->state : 0;
}

bool CGridCtrl::SetItemState(int row, int col, std::uint32_t state) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    // The map must list exactly the cells with the selected bit, so only a change of that bit
    // touches it.
    const bool wasSelected = cell->state & CellSelected;
    const bool isSelected = state & CellSelected;
    if (wasSelected && !isSelected)
        selectedCells_.erase(SelectionKey(row, col));
    else if (!wasSelected && isSelected)
        selectedCells_[SelectionKey(row, col)] = CCellID{row, col};
    // Replaces the whole state: to add one bit, the caller passes the old bits along with it.
    cell->state = state;
    return true;
}

std::uint32_t CGridCtrl::GetItemFormat(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->format : 0;
}

bool CGridCtrl::SetItemFormat(int row, int col, std::uint32_t format) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return false;
    cell->format = format;
    return true;
}

const LogFont* CGridCtrl::GetItemFont(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    // A missing cell answers with the grid's font, so the result is never null.
    return cell ? &cell->font : &gridLogFont_;
}

bool CGridCtrl::SetItemFont(int row, int col, const LogFont* font) {
    CGridCell* cell = GetCell(row, col);
    if (!cell || !font) return false;
    cell->font = *font;
    return true;
}

bool CGridCtrl::GetItem(GridItem* item) const {
    if (!item) return false;
    const CGridCell* cell = GetCell(item->row, item->col);
    if (!cell) return false;
    // Row and col are input, and fields outside the mask keep their values: mask 0x41 fills only
    // text and format.
    const std::uint32_t mask = item->mask;
    if (mask & GridItemText) item->text = GetItemText(item->row, item->col);
    if (mask & GridItemImage) item->image = cell->image;
    if (mask & GridItemData) item->itemData = cell->itemData;
    if (mask & GridItemState) item->state = cell->state;
    if (mask & GridItemBackColour) item->backColour = cell->backColour;
    if (mask & GridItemTextColour) item->textColour = cell->textColour;
    if (mask & GridItemFormat) item->format = cell->format;
    if (mask & GridItemFont) item->font = cell->font;
    return true;
}

void CGridCtrl::SetCellModified(bool modified, int row, int col) {
    // Row 0 or column 0 stands for the whole grid. Passing true there only raises the flag and
    // marks no cell; passing false lowers it, and the loop at the end then clears every mark.
    if (row <= 0 || col <= 0) {
        anyModified_ = modified;
    } else if (CGridCell* cell = GetCell(row, col)) {
        if (modified) {
            cell->state |= CellModified;
            anyModified_ = true;
        } else {
            // Clearing one cell leaves anyModified_ as it is, even if no other cell is marked.
            cell->state &= ~static_cast<std::uint32_t>(CellModified);
        }
    }
    if (!anyModified_)
        for (Row& cells : cellRows_)
            for (auto& cell : cells)
                if (cell) cell->state &= ~static_cast<std::uint32_t>(CellModified);
}

void CGridCtrl::DeleteAllCells() {
    ClearSelection();
    rowHeights_.clear();
    columnWidths_.clear();
    for (int r = 0; r < static_cast<int>(cellRows_.size()); ++r)
        for (int c = 0; c < static_cast<int>(At(cellRows_, r).size()); ++c)
            if (CellSlot(r, c)) ClearCell(*CellSlot(r, c), r, c);
    cellRows_.clear();
    focusCell_ = CCellID{};
    // Zeroed last, because clearing the cells above needs the counts to find them.
    rowCount_ = columnCount_ = fixedRowCount_ = fixedColumnCount_ = 0;
}

// --- geometry ---

bool CGridCtrl::IsValidCell(int row, int col) const {
    return row >= 0 && row < rowCount_ && col >= 0 && col < columnCount_;
}

bool CGridCtrl::GetCellOrigin(int row, int col, CPoint* origin) const {
    if (!IsValidCell(row, col) || !origin) return false;
    // Sums the sizes before the cell, fixed ones included: with heights 50, 20, 20, row 2 starts
    // at 70.
    origin->x = std::accumulate(columnWidths_.begin(), columnWidths_.begin() + col, 0);
    origin->y = std::accumulate(rowHeights_.begin(), rowHeights_.begin() + row, 0);
    return true;
}

bool CGridCtrl::GetCellRect(int row, int col, CRect* rect) const {
    CPoint origin;
    if (!rect || !GetCellOrigin(row, col, &origin)) return false;
    rect->left = origin.x;
    rect->top = origin.y;
    // Right and bottom are the last pixels inside the cell: a row 20 high starting at 50 ends at
    // 69. Callers that need an exclusive edge add 1.
    rect->right = origin.x + GetColumnWidth(col) - 1;
    rect->bottom = origin.y + GetRowHeight(row) - 1;
    return true;
}

namespace {

// The index whose running end passes coord, searching from first to count-1 with the sum starting
// at start; -1 when none does. A coordinate on a boundary belongs to the following index, and an
// index of size 0 is never found.
int IndexAt(const std::vector<int>& sizes, int first, int count, int start, int coord) {
    int end = start;
    for (int i = first; i < count; ++i) {
        end += sizes[static_cast<std::size_t>(i)];
        if (end > coord) return i;
    }
    return -1;
}

int IndexFromCoord(const std::vector<int>& sizes, int fixedCount, int count, int fixedSize, int coord,
                   bool allowFixed) {
    // The fixed part is searched apart from the body. With heights 50, 20, 20 and one fixed row,
    // 49 gives row 0 if allowed, 50 to 69 give row 1, and 90 gives -1.
    if (coord < 0) return -1;
    if (coord < fixedSize) return allowFixed ? IndexAt(sizes, 0, fixedCount, 0, coord) : -1;
    return IndexAt(sizes, fixedCount, count, fixedSize, coord);
}

// The last index that fits below limit, and where the fitted span ends (limit when it is reached).
std::pair<int, int> LastFitting(const std::vector<int>& sizes, int first, int count, int start, int limit) {
    int end = start;
    int i = first;
    for (; i < count; ++i) {
        end += sizes[static_cast<std::size_t>(i)];
        if (end >= limit) {
            end = limit;
            break;
        }
    }
    // An index cut by the limit still counts: from 50 with sizes of 20 and a limit of 100, the
    // sums 70, 90, 110 stop at the third. If all fit, i equals count and is pulled back by one;
    // with no body index the result is first - 1, an empty range.
    return {std::min(i, count - 1), end};
}

}  // namespace

CCellID CGridCtrl::CellFromPoint(CPoint point, bool allowFixed) const {
    CCellID cell;
    // Column and row are found separately, so a point below the last row can have a valid column
    // and row -1.
    cell.col =
        IndexFromCoord(columnWidths_, fixedColumnCount_, columnCount_, GetFixedColumnsWidth(), point.x, allowFixed);
    cell.row = IndexFromCoord(rowHeights_, fixedRowCount_, rowCount_, GetFixedRowsHeight(), point.y, allowFixed);
    return cell;
}

CellRange CGridCtrl::VisibleCellRange(CRect* extent) const { return VisibleCellRange(GetClientRect(), extent); }

CellRange CGridCtrl::VisibleCellRange(const CRect& client, CRect* extent) const {
    const auto [maxRow, bottom] =
        LastFitting(rowHeights_, fixedRowCount_, rowCount_, GetFixedRowsHeight(), client.bottom);
    const auto [maxCol, right] =
        LastFitting(columnWidths_, fixedColumnCount_, columnCount_, GetFixedColumnsWidth(), client.right);
    if (extent) *extent = CRect{0, 0, right, bottom};
    return CellRange{fixedRowCount_, fixedColumnCount_, maxRow, maxCol};
}

bool CGridCtrl::IsCellVisible(int row, int col) const {
    CPoint origin;
    if (!created_ || !GetCellOrigin(row, col, &origin)) return false;
    const CRect client = GetClientRect();
    // Only the top left corner has to be inside, so a cell cut off at the right or bottom counts
    // as visible.
    return origin.x < client.right && origin.y < client.bottom;
}

bool CGridCtrl::IsCellEditable(int row, int col) const { return editable && !(GetItemState(row, col) & CellReadOnly); }

bool CGridCtrl::InvalidateCell(const CCellID& cell) {
    CRect rect;
    if (!created_ || !allowDraw || !IsCellVisible(cell.row, cell.col) || !GetCellRect(cell, &rect)) return false;
    // The added 1 turns the inclusive edges into the exclusive ones ToWidgetRect measures with;
    // without it the last pixel row and column would stay unpainted.
    update(ToWidgetRect({rect.left, rect.top, rect.right + 1, rect.bottom + 1}));
    return true;
}

bool CGridCtrl::RedrawCell(int row, int col, QPainter* dc) {
    CRect rect;
    if (!allowDraw || !IsCellVisible(row, col) || !GetCellRect(row, col, &rect)) return false;
    if (dc) {
        // A cell that is fixed in either direction is drawn as a header.
        if (row < fixedRowCount_ || col < fixedColumnCount_) return DrawFixedCell(*dc, row, col, rect, true);
        return DrawCell(*dc, row, col, rect, true);
    }
    // Outside a paint Qt draws through a paint event: at once while the window shows, later otherwise.
    const QRect area = ToWidgetRect({rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    if (isVisible())
        repaint(area);
    else
        update(area);
    return true;
}
