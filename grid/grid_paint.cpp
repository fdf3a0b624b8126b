// Painting, the grid font and the colour settings.
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "grid_ctrl.h"
#include "qt_text.h"
#include "system_language.h"

namespace {

constexpr COLORREF kHeaderEven = RGB(41, 41, 41);
constexpr COLORREF kHeaderOdd = RGB(49, 49, 49);
constexpr COLORREF kRowEven = RGB(69, 69, 69);
constexpr COLORREF kRowOdd = RGB(115, 115, 115);
constexpr COLORREF kTextOn = RGB(255, 255, 255);
constexpr COLORREF kTextOff = RGB(175, 175, 175);
constexpr COLORREF kLine = RGB(0, 0, 0);

constexpr int kGridFontHeight = 11;
constexpr const char* kGridFontFace = "Alias";

// Right and bottom are left out, as every fill of the grid does.
void Fill(QPainter& dc, const CRect& r, COLORREF colour) {
    if (!r.IsEmpty()) dc.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(colour));
}

// A one-pixel vertical line from y1 down to y2, y2 itself not drawn.
void VerticalLine(QPainter& dc, int x, int y1, int y2) { Fill(dc, {x, y1, x + 1, y2}, kLine); }

// Depends on the row's index in the table, not on its place on screen, and serves both column 0
// and the body cells, so a stripe runs across the whole row.
COLORREF RowColour(int row) { return row % 2 ? kRowOdd : kRowEven; }

}  // namespace

// --- font ---

LogFont CGridCtrl::MakeGridLogFont() {
    LogFont font;
    font.height = kGridFontHeight;
    font.faceName = kGridFontFace;
    switch (SystemLanguageId()) {
        case 0x0412:
            font.charSet = HANGEUL_CHARSET;
            break;
        case 0x0411:
            font.charSet = SHIFTJIS_CHARSET;
            break;
        default:
            font.charSet = DEFAULT_CHARSET;
            break;
    }
    return font;
}

// The font built here only has to be non-null; OnSetFont replaces it with the grid's own.
void CGridCtrl::PreSubclassWindow() {
    const QFont font = ToQFont(gridLogFont_);
    OnSetFont(&font);
}

void CGridCtrl::OnSetFont(const QFont* font) {
    if (!font) return;
    // Whatever font is offered, the grid installs its own.
    gridLogFont_ = MakeGridLogFont();
    // The cells get the font even before the window exists; only gridFont_ and the default sizes
    // have to wait for it.
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < columnCount_; ++c) SetItemFont(r, c, &gridLogFont_);
    if (!created_) return;

    gridFont_ = ToQFont(gridLogFont_);
    const QFontMetrics metrics(*gridFont_);
    // Only the defaults change here, not the stored sizes of existing rows and columns. With a
    // font height of 14, no leading, an average character width of 6 and a cellMargin of 3, the
    // defaults become 20 high and 78 wide.
    defaultRowHeight_ = metrics.height() + metrics.leading() + 2 * cellMargin;
    defaultColumnWidth_ = 12 * metrics.averageCharWidth() + 2 * cellMargin;
    update();
}

// --- colours ---

void CGridCtrl::changeEvent(QEvent* event) {
    // Handling both events for one change does no harm: the second time the saved colours already
    // equal the current ones, and nothing moves.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) OnSysColorChange();
    QWidget::changeEvent(event);
}

void CGridCtrl::OnSysColorChange() {
    // A setting has no mark of its own that says it follows the system; equality with the saved
    // colour is the only test. A colour the owner chose that happens to be equal follows too.
    const SystemColours now = CurrentSystemColours(this);
    if (fixedTextColour == savedSysColours_.windowText) fixedTextColour = now.windowText;
    if (textBackColour == savedSysColours_.window) textBackColour = now.window;
    if (backColour == savedSysColours_.buttonShadow) backColour = now.buttonShadow;
    if (fixedBackColour == savedSysColours_.buttonFace) fixedBackColour = now.buttonFace;
    // Must come last, since the comparisons above need the old colours.
    savedSysColours_ = now;
}

// --- painting ---

void CGridCtrl::paintEvent(QPaintEvent* event) { OnPaint(event->region()); }

// Qt's backing store is the off-screen buffer: the paint lands there and reaches the screen in one copy.
void CGridCtrl::OnPaint(const QRegion& region) {
    QPainter painter(this);
    if (borderWidth_ > 0) {
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // hence the -1. The frame is drawn before the origin is moved and the clip is set, as both
        // would keep it from the widget's edge.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.translate(borderWidth_, borderWidth_);
    const CRect client = GetClientRect();
    // The region arrives in widget coordinates. Shifted and cut to the client area, it keeps the
    // cells from painting over the frame.
    const QRegion clip = region.translated(-borderWidth_, -borderWidth_) & QRect(0, 0, client.Width(), client.Height());
    if (clip.isEmpty()) return;
    painter.setClipRegion(clip);
    OnDraw(painter);
}

CRect CGridCtrl::ClipBox(const QPainter& dc) const {
    if (!dc.hasClipping()) return GetClientRect();
    const QRect box = dc.clipBoundingRect().toAlignedRect();
    // Built from width and height because QRect::right() names the last pixel, whereas the clip
    // box ends one past it.
    return {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
}

// Paints from back to front: background, fixed cells, body cells, then the vertical lines. The
// corner cells are drawn without a clip test; the other cells are skipped when they lie outside
// the clip box.
void CGridCtrl::OnDraw(QPainter& dc) {
    const CRect clip = ClipBox(dc);
    if (clip.IsEmpty()) return;
    PaintBackground(dc);

    const int fixedHeight = GetFixedRowsHeight();
    const int fixedWidth = GetFixedColumnsWidth();
    CRect extent;
    const CellRange visible = VisibleCellRange(&extent);
    const auto height = [this](int r) { return rowHeights_[static_cast<std::size_t>(r)]; };
    const auto width = [this](int c) { return columnWidths_[static_cast<std::size_t>(c)]; };

    // Corner cells.
    for (int r = 0, top = 0; r < fixedRowCount_; top += height(r), ++r)
        for (int c = 0, left = 0; c < fixedColumnCount_; left += width(c), ++c)
            DrawFixedCell(dc, r, c, {left, top, left + width(c), top + height(r)}, false);

    // Fixed-column cells of the body rows.
    for (int r = visible.minRow, top = fixedHeight; r <= visible.maxRow; top += height(r), ++r) {
        const int bottom = top + height(r);
        // These tests let cells through that only touch the clip box. With a clip from 20 to 40
        // and rows 10 high, the rows at 10 and 40 are drawn too, and the painter's clip cuts them
        // off.
        if (top > clip.bottom) break;
        if (bottom < clip.top) continue;
        for (int c = 0, left = 0; c < fixedColumnCount_; left += width(c), ++c) {
            const int right = left + width(c);
            if (left > clip.right) break;
            if (right >= clip.left) DrawFixedCell(dc, r, c, {left, top, right, bottom}, false);
        }
    }

    // Header cells of the body columns.
    for (int r = 0, top = 0; r < fixedRowCount_; top += height(r), ++r) {
        const int bottom = top + height(r);
        if (top > clip.bottom) break;
        if (bottom < clip.top) continue;
        for (int c = visible.minCol, left = fixedWidth; c <= visible.maxCol; left += width(c), ++c) {
            const int right = left + width(c);
            if (left > clip.right) break;
            if (right >= clip.left) DrawFixedCell(dc, r, c, {left, top, right, bottom}, false);
        }
    }

    // Body cells, with rectangles that name their last pixel.
    for (int r = visible.minRow, top = fixedHeight; r <= visible.maxRow; ++r) {
        // A row at 20 that is 20 high ends at 39, and the next one starts at bottom + 1 = 40.
        // DrawCell expects these inclusive edges, unlike DrawFixedCell.
        const int bottom = top + height(r) - 1;
        if (top > clip.bottom) break;
        if (bottom >= clip.top) {
            for (int c = visible.minCol, left = fixedWidth; c <= visible.maxCol; ++c) {
                const int right = left + width(c) - 1;
                if (left > clip.right) break;
                if (right >= clip.left) DrawCell(dc, r, c, {left, top, right, bottom}, false);
                left = right + 1;
            }
        }
        // Stands outside the clip test so that skipped rows above the clip box still move the
        // position down.
        top = bottom + 1;
    }

    // Vertical lines only; the rows are told apart by their colours.
    if (gridLineMode == 2 || gridLineMode == 3) {
        for (int c = visible.minCol, x = fixedWidth; c <= visible.maxCol; ++c) {
            // The line takes the column's last pixel: with fixedWidth 40 and a column 30 wide, x
            // becomes 70 and the line is at 69. It has to follow the cells, whose fills cover that
            // pixel.
            x += width(c);
            VerticalLine(dc, x - 1, fixedHeight, extent.bottom);
        }
    }
}

void CGridCtrl::PaintBackground(QPainter& dc) {
    const CRect clip = ClipBox(dc);
    if (clip.IsEmpty()) return;
    const int fixedHeight = GetFixedRowsHeight();
    const int fixedWidth = GetFixedColumnsWidth();
    CRect extent;
    VisibleCellRange(&extent);

    if (clip.left < fixedWidth && clip.top < extent.bottom)
        Fill(dc, {clip.left, clip.top, fixedWidth, extent.bottom}, fixedBackColour);
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < extent.right)
        Fill(dc, {fixedWidth - 1, clip.top, extent.right, fixedHeight}, fixedBackColour);
    // The extent starts at (0, 0) and so includes the fixed cells; the two max calls below cut
    // them off again.
    CRect body = Intersect(extent, clip);
    if (!body.IsEmpty()) {
        body.left = std::max(body.left, fixedWidth);
        body.top = std::max(body.top, fixedHeight);
        Fill(dc, body, textBackColour);
    }
    // The strip right of the cells takes the full clip height, so the one below them stops at
    // extent.right and the corner is filled once.
    if (extent.right < clip.right) Fill(dc, {extent.right, clip.top, clip.right, clip.bottom}, backColour);
    if (extent.bottom < clip.bottom && clip.left < extent.right)
        Fill(dc, {clip.left, extent.bottom, extent.right, clip.bottom}, backColour);
}

void CGridCtrl::DrawCellText(QPainter& dc, const std::string& text, const CRect& rect, std::uint32_t format) const {
    if (text.empty() || rect.IsEmpty()) return;
    // A copy, so the line ends can be changed. CR LF must be replaced before a lone CR, or each
    // pair would become two line ends and add an empty line.
    QString shown = ToQString(text);
    // CR LF, CR and LF each end a line of a multi-line text.
    if (!(format & DT_SINGLELINE))
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    dc.drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQtTextFlags(format), shown);
}

// The rectangle ends one past the last pixel. Returns false when drawing is off or the cell cannot
// be read.
bool CGridCtrl::DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool) {
    if (!allowDraw) return false;
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GridItemText | GridItemFormat | GridItemFont;
    if (!GetItem(&item)) return false;

    // Row 0 wins over column 0, so the corner takes a header colour. Further fixed rows and
    // columns get no fill and show the fixedBackColour laid down by PaintBackground.
    std::optional<COLORREF> fill;
    if (row == 0)
        fill = col % 2 ? kHeaderOdd : kHeaderEven;
    else if (col == 0)
        fill = RowColour(row);
    // The fill stops one pixel short of the right edge, where the separator goes.
    rect.right -= 1;
    if (fill) Fill(dc, rect, *fill);

    dc.save();
    dc.setFont(ToQFont(item.font));
    // After the subtraction above, rect.right is the cell's own last pixel: a cell from 0 to 40 is
    // filled up to pixel 38 and has its separator at 39.
    VerticalLine(dc, rect.right, rect.top, rect.bottom);
    dc.setPen(ToQColor(fixedTextColour));
    const int inset = FixedCellTextInset(col);
    DrawCellText(dc, item.text,
                 {rect.left + cellMargin, rect.top + inset, rect.right - cellMargin, rect.bottom - inset}, item.format);
    dc.restore();
    return true;
}

bool CGridCtrl::DrawCell(QPainter& dc, int row, int col, CRect rect, bool) {
    if (!allowDraw) return false;
    GridItem item;
    item.row = row;
    item.col = col;
    item.mask = GridItemText | GridItemState | GridItemFormat | GridItemFont;
    if (!GetItem(&item)) return false;

    dc.save();
    COLORREF textColour;
    // A cell with edges 60 and 89 is filled from 60 to 88 when selected and from 60 to 89
    // otherwise. Selected text is black whether or not the row is enabled.
    if (item.state & CellSelected) {
        // The last pixel row and column keep what lies beneath.
        Fill(dc, rect, selectionColour);
        textColour = RGB(0, 0, 0);
    } else {
        // The next paint's body background is the colour of the cell drawn last.
        textBackColour = RowColour(row);
        Fill(dc, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, textBackColour);
        textColour = IsRowEnabled(row) ? kTextOn : kTextOff;
    }
    if (item.state & CellOutlined) {
        dc.setPen(Qt::black);
        dc.setBrush(Qt::NoBrush);
        // Covers the same pixels as a selected cell's fill: with edges 60 and 89 the width passed
        // is 28, and the pen adds one pixel, which ends the outline at 88.
        dc.drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    }
    // Set after the outline, which needs the black pen.
    dc.setPen(ToQColor(textColour));
    dc.setFont(ToQFont(item.font));
    DrawCellText(dc, item.text, {rect.left + cellMargin, rect.top, rect.right - cellMargin, rect.bottom}, item.format);
    dc.restore();
    return true;
}

int CGridCtrl::FixedCellTextInset(int) const { return 0; }

CSize CGridCtrl::GetCellExtent(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return {};
    QFont font = ToQFont(cell->font);
    if (row < fixedRowCount_ || col < fixedColumnCount_) font.setWeight(QFont::DemiBold);
    // Measures the text from the virtual GetItemText, so text supplied by a derived class counts,
    // and uses the same format flags as drawing. Bounds of 40 by 14 with a cellMargin of 3 give 46
    // by 20.
    const QRect bounds =
        QFontMetrics(font).boundingRect(QRect(), ToQtTextFlags(cell->format), ToQString(GetItemText(row, col)));
    return {bounds.width() + 2 * cellMargin, bounds.height() + 2 * cellMargin};
}
