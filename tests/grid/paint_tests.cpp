// What a full paint of the channel table puts on screen, pixel by pixel.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <optional>

#include "system_language.h"
#include "table_window.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// All three channels are equal, so the red value alone can stand for the largest channel in the
// brightness checks.
constexpr COLORREF kGreyText = RGB(175, 175, 175);
constexpr COLORREF kOrange = RGB(255, 181, 16);

// Renders grids into images and reads them back by client coordinates. The helpers treat right and
// bottom as exclusive, so an unchanged result of GetCellRect leaves out the cell's last pixel row
// and column.
class Paint : public testing::Test {
protected:
    void SetUp() override {
        // Text pixels mean nothing unless a real font draws them.
        const QFont alias("Alias");
        // QFontInfo describes the font actually resolved, not the one requested. A fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_FALSE(QFontInfo(alias).family().isEmpty());
        ASSERT_GT(QFontMetrics(alias).horizontalAdvance("8"), 0);
    }

    // The largest channel value in the rectangle: text lighter than its cell shows its colour there.
    static int Brightest(const CGridCtrl& grid, const QImage& image, const CRect& r) {
        // An empty rectangle yields 0, which fails every "brighter than" check.
        int best = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = ClientPixel(grid, image, x, y);
                best = std::max({best, int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))});
            }
        return best;
    }

    // The smallest "largest channel value": how close to black the darkest pixel comes.
    static int Darkest(const CGridCtrl& grid, const QImage& image, const CRect& r) {
        // An empty rectangle yields 255, so it cannot pass as dark.
        int best = 255;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = ClientPixel(grid, image, x, y);
                // A pixel counts as dark only if all its channels are low. Orange (255, 181, 16)
                // counts as 255, so on an orange fill only the text can pull the result down.
                best = std::min(best, std::max({int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c))}));
            }
        return best;
    }

    // The first pixel row of the rectangle that holds a pixel other than background.
    static std::optional<int> FirstInkRow(const CGridCtrl& grid, const QImage& image, const CRect& r,
                                          COLORREF background) {
        // Rows are scanned from the top, so the first hit is the highest ink whatever its column.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (ClientPixel(grid, image, x, y) != background) return y;
        // No ink has to differ from 0, which is a valid row.
        return std::nullopt;
    }
};

}  // namespace

TEST_F(Paint, RowAndHeaderColours) {
    ChannelTableWindow w;
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    // The probes sit two pixels inside a cell's top left corner, clear of the centred text and of
    // the separator on the cell's last column. Odd rows are lighter than even ones.
    EXPECT_EQ(ClientPixel(g, image, 2, 52), RGB(115, 115, 115)) << "row 1";
    EXPECT_EQ(ClientPixel(g, image, 2, 72), RGB(69, 69, 69)) << "row 2";
    EXPECT_EQ(ClientPixel(g, image, 100, 92), RGB(115, 115, 115)) << "row 3, column 1";
    EXPECT_EQ(ClientPixel(g, image, 2, 2), RGB(41, 41, 41)) << "header, column 0";
    EXPECT_EQ(ClientPixel(g, image, 96, 2), RGB(49, 49, 49)) << "header, column 1";
    // The header shade follows the column index, hidden columns included: even is 41, odd is 49.
    // With column 2 hidden, columns 1 and 3 meet and share the same shade.
    EXPECT_EQ(ClientPixel(g, image, 190, 2), RGB(49, 49, 49)) << "header, column 3";
    EXPECT_EQ(ClientPixel(g, image, 290, 2), RGB(41, 41, 41)) << "header, column 4";
    // Right of the columns and below the rows lies the grid's background.
    EXPECT_EQ(ClientPixel(g, image, 475, 60), kBlack);
    EXPECT_EQ(ClientPixel(g, image, 10, 200), kBlack);
    // The frame is drawn by the grid itself, outside the client area.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    // These two probes use image coordinates, in which the frame is the outermost pixel on each
    // side and client pixel (0, 0) lies at (1, 1).
    EXPECT_EQ(image.pixelColor(kPanelWidth - 1, 100), QColor(Qt::black));
}

TEST_F(Paint, HeaderFillStopsOnePixelShortForTheSeparator) {
    ChannelTableWindow w;
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    // The header's first, middle and last pixel rows show that fill and separator both span its
    // full height of 50.
    for (int y : {0, 25, 49}) {
        EXPECT_EQ(ClientPixel(g, image, 0, y), RGB(41, 41, 41)) << y;
        // Column 0 covers x 0 to 93: the fill ends at 92 and leaves 93 for the black separator.
        EXPECT_EQ(ClientPixel(g, image, 92, y), RGB(41, 41, 41)) << y;
        EXPECT_EQ(ClientPixel(g, image, 93, y), kBlack) << "separator on column 0's last pixel, y " << y;
        EXPECT_EQ(ClientPixel(g, image, 94, y), RGB(49, 49, 49)) << y;
        EXPECT_EQ(ClientPixel(g, image, 186, y), RGB(49, 49, 49)) << y;
        EXPECT_EQ(ClientPixel(g, image, 187, y), kBlack) << y;
        EXPECT_EQ(ClientPixel(g, image, 472, y), kBlack) << "last column's separator, y " << y;
    }
}

TEST_F(Paint, VerticalGridLinesOnly) {
    ChannelTableWindow w;
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    // Every pixel row of the four channels is checked, so a gap in a vertical line would show
    // wherever it occurs.
    for (int y = 50; y < 130; ++y) {
        EXPECT_EQ(ClientPixel(g, image, 93, y), kBlack) << y;
        EXPECT_EQ(ClientPixel(g, image, 187, y), kBlack) << y;
        // Column 3 is 97 wide from x 188, which puts its line on 188 + 97 - 1 = 284.
        EXPECT_EQ(ClientPixel(g, image, 284, y), kBlack) << y;
        EXPECT_EQ(ClientPixel(g, image, 472, y), kBlack) << y;
    }
    // Rows meet without a line: the last pixel row of row 1 has row 1's colour.
    EXPECT_EQ(ClientPixel(g, image, 2, 69), RGB(115, 115, 115));
    EXPECT_EQ(ClientPixel(g, image, 2, 70), RGB(69, 69, 69));
    EXPECT_EQ(ClientPixel(g, image, 2, 50), RGB(115, 115, 115));
    // The last row has no closing line either: y 129 is the last pixel row of row 4 and keeps that
    // row's colour.
    EXPECT_EQ(ClientPixel(g, image, 2, 129), RGB(69, 69, 69));
}

TEST_F(Paint, SelectedCellLeavesItsLastRowAndColumnAndHasBlackText) {
    ChannelTableWindow w;
    // The colour is set by hand because SelectRange is called directly here, without the mouse
    // press that would set it.
    w.grid->selectionColour = kOrange;
    w.grid->SelectRange(2, 3, 2, 3, false);
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    CRect cell;
    ASSERT_TRUE(g.GetCellRect(2, 3, &cell));  // 188..284 x 70..89
    EXPECT_EQ(ClientPixel(g, image, cell.left, cell.top), kOrange);
    // The orange fill ends at (283, 88), one pixel short of the inclusive corner (284, 89).
    EXPECT_EQ(ClientPixel(g, image, cell.right - 1, cell.bottom - 1), kOrange);
    EXPECT_NE(ClientPixel(g, image, cell.left, cell.bottom), kOrange);
    EXPECT_NE(ClientPixel(g, image, cell.right - 1, cell.bottom), kOrange);
    // Column 284 stays black because the grid line is drawn there.
    EXPECT_EQ(ClientPixel(g, image, cell.right, cell.top), kBlack);
    // Read with exclusive edges, these values drop the separator column. Its black pixels would
    // otherwise satisfy the dark text check even if the text were white.
    const CRect inner{cell.left, cell.top, cell.right, cell.bottom};
    // Text is drawn smoothed, so its colour shows in its most covered pixels.
    EXPECT_LT(Darkest(g, image, inner), 60) << "black text";
    // Cell (2, 4) is an unselected neighbour. Its minimum is exactly its fill of 69, so its text
    // only adds lighter pixels.
    EXPECT_EQ(Darkest(g, image, {285, 70, 378, 89}), 69) << "nothing darker than the neighbour's row colour";
    EXPECT_GT(Brightest(g, image, {285, 70, 378, 89}), 220) << "white text in the neighbour";
}

TEST_F(Paint, ChannelThatDoesNotRecordHasGreyTextInEveryColumn) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    // Recording is switched off before the render, so the image already shows the grey row.
    w.Record(2, false);
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    for (int col = 0; col < 6; ++col) {
        CRect r;
        ASSERT_TRUE(g.GetCellRect(2, col, &r));
        // A hidden column has no pixels, so Brightest would return 0 and fail the lower bound
        // below.
        if (g.GetColumnWidth(col) == 0) continue;
        const CRect inner{r.left, r.top, r.right, r.bottom};
        const int brightest = Brightest(g, image, inner);
        // Smoothed text blends the fill of 69 with the grey of 175, so no pixel may exceed 175,
        // and one above 150 proves that text was drawn at all.
        EXPECT_LE(brightest, GetRValue(kGreyText)) << "column " << col;
        EXPECT_GT(brightest, 150) << "column " << col;
        EXPECT_EQ(ClientPixel(g, image, r.left, r.top), RGB(69, 69, 69)) << "row colour stays, column " << col;
    }
    CRect r1;
    ASSERT_TRUE(g.GetCellRect(1, 1, &r1));
    // Row 1 is filled with 115, so a value above 220 can only come from its text. This shows that
    // the grey belongs to channel 2 alone.
    EXPECT_GT(Brightest(g, image, {r1.left, r1.top, r1.right, r1.bottom}), 220) << "channel 1 records";
}

TEST_F(Paint, HeaderCaptionsStartBelowTheirInsets) {
    ChannelTableWindow w;
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    struct Case {
        int col;
        COLORREF fill;
        // The header starts at client y 0, so an ink row can be compared with the inset directly.
        int inset;
    };
    // A line of an 11-pixel font puts its first ink a few pixels below the line's top.
    constexpr int kSlack = 6;
    for (const Case& c : {Case{0, RGB(41, 41, 41), 15}, Case{1, RGB(49, 49, 49), 10}, Case{3, RGB(49, 49, 49), 10},
                          Case{4, RGB(41, 41, 41), 3}, Case{5, RGB(49, 49, 49), 3}}) {
        CRect r;
        ASSERT_TRUE(g.GetCellRect(0, c.col, &r));
        // Bottom + 1 turns the inclusive edge into an exclusive one and scans all 50 header rows.
        // Right stays as it is to leave out the separator, whose black would be reported as ink in
        // row 0.
        const auto first = FirstInkRow(g, image, {r.left, r.top, r.right, r.bottom + 1}, c.fill);
        // This has to be fatal because the optional is dereferenced next.
        ASSERT_TRUE(first.has_value()) << "column " << c.col;
        EXPECT_GE(*first, c.inset) << "column " << c.col;
        // For column 0 with its inset of 15, first ink in rows 15 to 20 is accepted.
        EXPECT_LT(*first, c.inset + kSlack) << "column " << c.col;
    }
}

TEST_F(Paint, TwoLineCaptionStartsAtTheTopInset) {
    ChannelTableWindow w(StandardNtsc, ModelNvr, 4);
    const QImage image = RenderGrid(*w.grid);
    const CGridCtrl& g = *w.grid;
    CRect r;
    ASSERT_TRUE(g.GetCellRect(0, 2, &r));  // "Max\r\nBitrate" in the 125-pixel column
    // As for the other captions, the full height is scanned but the separator on the last pixel
    // column is not.
    const CRect cell{r.left, r.top, r.right, r.bottom + 1};
    const auto first = FirstInkRow(g, image, cell, RGB(41, 41, 41));
    ASSERT_TRUE(first.has_value());
    EXPECT_GE(*first, 10);
    EXPECT_LT(*first, 16);
    // Rows are visited downwards, so each later ink pixel overwrites the value and the lowest ink
    // row remains.
    int last = *first;
    for (int y = *first; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (ClientPixel(g, image, x, y) != RGB(41, 41, 41)) last = y;
    const int lineHeight = QFontMetrics(ToQFont(CGridCtrl::MakeGridLogFont())).lineSpacing();
    // The ink of a single line is shorter than the line spacing, so a larger distance between
    // first and last ink needs a second line.
    EXPECT_GT(last - *first, lineHeight) << "two lines";
}

TEST_F(Paint, EveryCellHasTheGridFontOfTheSystemLanguage) {
    struct Case {
        std::uint16_t language;
        std::uint8_t charSet;
    };
    // Two of the languages get a character set of their own; the others share the value 1.
    for (const Case c : {Case{0x0412, 129}, Case{0x0411, 128}, Case{0x0409, 1}, Case{0x0804, 1}}) {
        // The language is set before the table is built, so the font is created with that language
        // in force.
        SetSystemLanguageId(c.language);
        ChannelTableWindow w;
        QFont offered("Courier", 20);
        w.grid->OnSetFont(&offered);  // whatever font is offered, the grid keeps its own
        // The loops include the header row and the hidden column, so a cell passed over when fonts
        // are assigned would be found.
        for (int r = 0; r < w.grid->GetRowCount(); ++r)
            for (int col = 0; col < w.grid->GetColumnCount(); ++col) {
                const LogFont* font = w.grid->GetItemFont(r, col);
                ASSERT_NE(font, nullptr);
                EXPECT_EQ(font->faceName, "Alias");
                EXPECT_EQ(font->height, 11);
                EXPECT_EQ(font->weight, 0);
                EXPECT_EQ(font->charSet, c.charSet) << std::hex << c.language;
            }
        EXPECT_EQ(w.grid->GetGridLogFont().charSet, c.charSet);
        ASSERT_NE(w.grid->OnGetFont(), nullptr);
        EXPECT_EQ(w.grid->OnGetFont()->pixelSize(), 11);
    }
    // The language id is shared by the whole process, so it is put back for the tests that follow.
    SetSystemLanguageId(0x0409);
}

TEST_F(Paint, EraseDrawsNothing) {
    // With nothing drawn by the grid, the frame is all that covers what lay beneath.
    struct Blank : CGridCtrl {
        using CGridCtrl::CGridCtrl;
        // An empty override leaves only what the paint handling itself draws around OnDraw.
        void OnDraw(QPainter&) override {}
    };
    QWidget panel;
    auto* grid = new Blank(0, 0, 0, 0, &panel);
    ASSERT_TRUE(grid->Create({0, 0, 100, 60}, &panel, 1));
    // This attribute tells Qt that the widget covers its own area, so Qt does not clear the
    // background before a paint.
    EXPECT_TRUE(grid->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(grid->autoFillBackground());
    const QImage image = RenderGrid(*grid);
    // Magenta is what the image held before the paint. It survives in the middle and at (1, 1),
    // the first pixel inside the frame.
    EXPECT_EQ(image.pixelColor(50, 30), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 0, 255));
}

TEST_F(Paint, PaintReadsOnlyTheClippedCells) {
    // A partial paint draws only the cells its region touches.
    struct Counter : CChannelTable {
        using CChannelTable::CChannelTable;
        bool DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase) override {
            // The count rises before the normal drawing, so the table still paints as usual while
            // being measured.
            ++drawn;
            return CGridCtrl::DrawCell(dc, row, col, rect, erase);
        }
        int drawn = 0;
    };
    QWidget panel;
    auto* grid = new Counter(&panel);
    ASSERT_TRUE(grid->Create({0, 0, kPanelWidth, kPanelHeight}, &panel, kGridId));
    ChooseRecorder(*grid, StandardNtsc, Model960H, 16);
    QImage image(grid->size(), QImage::Format_RGB32);
    grid->render(&image);
    // The 96 calls are 16 channels times all six columns, the hidden one included. Header cells do
    // not come through DrawCell, or the total would be higher.
    EXPECT_EQ(grid->drawn, 16 * 6);
    grid->drawn = 0;
    // The added 1 converts client to widget coordinates. Client x 100 to 109 and y 75 to 84 lie
    // within x 94 to 187 and y 70 to 89.
    grid->render(&image, QPoint(), QRegion(1 + 100, 1 + 75, 10, 10));  // inside cell (2, 1)
    EXPECT_EQ(grid->drawn, 1);
}

TEST_F(Paint, SystemColourChangeKeepsTheTableLook) {
    ChannelTableWindow w;
    // Copies are taken before the palette changes, because the grid's members are what a colour
    // change could overwrite.
    const COLORREF before[] = {w.grid->textBackColour, w.grid->backColour, w.grid->fixedTextColour,
                               w.grid->fixedBackColour};
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::WindowText, QColor(10, 20, 30));
    changed.setColor(QPalette::Base, QColor(40, 50, 60));
    changed.setColor(QPalette::Button, QColor(70, 80, 90));
    changed.setColor(QPalette::Dark, QColor(100, 110, 120));
    QApplication::setPalette(changed);
    // Pending events are handled first, so a change delivered through the event loop has reached
    // the grid before its colours are read.
    QCoreApplication::processEvents();
    const COLORREF after[] = {w.grid->textBackColour, w.grid->backColour, w.grid->fixedTextColour,
                              w.grid->fixedBackColour};
    // The palette belongs to the whole application, so it is restored before the comparison and
    // later tests start from the original.
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(Paint, SettingsEqualToASystemColourFollowIt) {
    // The system colours are captured before the change, both to seed the grid and to compare
    // after the palette is restored.
    const SystemColours system = CurrentSystemColours();
    QWidget panel;
    auto* grid = new CGridCtrl(0, 0, 0, 0, &panel);
    grid->fixedTextColour = system.windowText;
    grid->textBackColour = system.window;
    grid->backColour = system.buttonShadow;
    // This one is given a fixed value instead of a system colour, so it has to stay the same while
    // the other three move.
    grid->fixedBackColour = RGB(1, 2, 3);
    const QPalette original = QApplication::palette();
    QPalette changed = original;
    changed.setColor(QPalette::WindowText, QColor(10, 20, 30));
    changed.setColor(QPalette::Base, QColor(40, 50, 60));
    changed.setColor(QPalette::Dark, QColor(100, 110, 120));
    QApplication::setPalette(changed);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->fixedTextColour, RGB(10, 20, 30));
    EXPECT_EQ(grid->textBackColour, RGB(40, 50, 60));
    // Each setting follows its own palette role: Dark feeds the button shadow, Base the window
    // colour and WindowText the window text.
    EXPECT_EQ(grid->backColour, RGB(100, 110, 120));
    EXPECT_EQ(grid->fixedBackColour, RGB(1, 2, 3));
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
    // Following works repeatedly: after the first change the setting equals the new system colour,
    // so restoring the palette carries it back.
    EXPECT_EQ(grid->fixedTextColour, system.windowText);
}
