// Cell positions, hit-testing and the visible range of the channel table (no window shown).
#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>

#include "table_window.h"

// The client area is the window less its one-pixel border on each side, so both client dimensions
// are 2 smaller than the panel's.
TEST(Geometry, WindowWithBorderHasItsClientInside) {
    ChannelTableWindow w;
    EXPECT_TRUE(w.grid->HasWindow());
    EXPECT_EQ(w.grid->GetDlgCtrlID(), kGridId);
    EXPECT_EQ(w.grid->parentWidget(), w.panel.get());
    EXPECT_EQ(w.grid->geometry(), QRect(0, 0, kPanelWidth, kPanelHeight));
    EXPECT_EQ(w.grid->BorderWidth(), 1);
    EXPECT_EQ(w.grid->GetClientRect(), (CRect{0, 0, kPanelWidth - 2, kPanelHeight - 2}));
    // A second Create finds the window there already.
    EXPECT_FALSE(w.grid->Create({0, 0, 10, 10}, w.panel.get(), 7));

    // Without a parent Create refuses and leaves the grid with no window.
    CGridCtrl orphan;
    EXPECT_FALSE(orphan.Create({0, 0, 10, 10}, nullptr, 1));
    EXPECT_FALSE(orphan.HasWindow());
}

TEST(Geometry, CreateGivesEveryRowAndColumnTheFontSizes) {
    QWidget panel;
    auto* grid = new CGridCtrl(3, 2, 1, 0, &panel);
    // Before Create a row is 10 high and a column 30 wide; Create then overwrites the sizes of all
    // existing rows and columns with ones measured from the grid's font.
    EXPECT_EQ(grid->GetRowHeight(2), 10);
    EXPECT_EQ(grid->GetColumnWidth(1), 30);
    ASSERT_TRUE(grid->Create({0, 0, 200, 100}, &panel, 5));
    const QFontMetrics metrics(*grid->OnGetFont());
    EXPECT_EQ(grid->GetDefaultRowHeight(), metrics.height() + metrics.leading());
    EXPECT_EQ(grid->GetDefaultColumnWidth(), 12 * metrics.averageCharWidth());
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid->GetRowHeight(r), grid->GetDefaultRowHeight());
    for (int c = 0; c < 2; ++c) EXPECT_EQ(grid->GetColumnWidth(c), grid->GetDefaultColumnWidth());
}

// Right and bottom are inclusive here. Cell (1, 1) starts at x 94 and is 94 wide, so right is 94 +
// 94 - 1 = 187; its row starts at 50 and is 20 high, so bottom is 69.
TEST(Geometry, CellRectNamesTheLastPixel) {
    ChannelTableWindow w;
    CRect r;
    ASSERT_TRUE(w.grid->GetCellRect(1, 1, &r));
    EXPECT_EQ(r, (CRect{94, 50, 187, 69}));
    ASSERT_TRUE(w.grid->GetCellRect(0, 0, &r));
    EXPECT_EQ(r, (CRect{0, 0, 93, 49}));
    ASSERT_TRUE(w.grid->GetCellRect(4, 5, &r));
    EXPECT_EQ(r, (CRect{379, 110, 472, 129}));
    // A hidden column is an empty rectangle at the next column's left edge.
    ASSERT_TRUE(w.grid->GetCellRect(2, 2, &r));
    // Width 0 under the inclusive rule gives right = left - 1, so 187 after 188 means empty and
    // the call still succeeds.
    EXPECT_EQ(r, (CRect{188, 70, 187, 89}));
    CPoint origin;
    ASSERT_TRUE(w.grid->GetCellOrigin(3, 3, &origin));
    // The origin sums what lies before the cell: x is 94 + 94 + 0 = 188, and y is the 50-pixel
    // header plus two rows of 20.
    EXPECT_EQ(origin, (CPoint{188, 90}));
}

TEST(Geometry, CellFromPoint) {
    ChannelTableWindow w;  // 960H, four channels: columns 94 94 0 97 94 94, rows 50 and 4 x 20
    struct Case {
        const char* name;
        CPoint point;
        bool allowFixed;
        CCellID cell;
    };
    // Row and column are resolved separately, so a miss in one direction puts -1 in that half only
    // and the other half still names its row or column.
    const Case cases[] = {
        {"origin is the header of column 0", {0, 0}, true, {0, 0}},
        {"last pixel of column 0", {93, 60}, true, {1, 0}},
        {"column 0's right edge belongs to column 1", {94, 60}, true, {1, 1}},
        {"the hidden column 2 is skipped", {188, 60}, true, {1, 3}},
        {"last pixel of the last column", {472, 129}, true, {4, 5}},
        {"right of the last column", {473, 60}, true, {1, -1}},
        {"below the last row", {10, 130}, true, {-1, 0}},
        {"header row boundary", {10, 50}, true, {1, 0}},
        {"left of the client area", {-1, 60}, true, {1, -1}},
        {"above the client area", {10, -1}, true, {-1, 0}},
        {"header row without fixed cells", {10, 49}, false, {-1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(w.grid->CellFromPoint(c.point, c.allowFixed), c.cell) << c.name;
}

// Hit-testing needs no window. Two fixed columns cover x 0 to 59, so with fixed cells disallowed x
// 59 gives column -1 and x 60 is the first hit, in column 2.
TEST(Geometry, CellFromPointInFixedColumns) {
    CGridCtrl grid(3, 4, 1, 2);  // every row 10 high, every column 30 wide
    EXPECT_EQ(grid.CellFromPoint({29, 15}, true), (CCellID{1, 0}));
    EXPECT_EQ(grid.CellFromPoint({30, 15}, true), (CCellID{1, 1}));
    EXPECT_EQ(grid.CellFromPoint({59, 15}, false), (CCellID{1, -1}));
    EXPECT_EQ(grid.CellFromPoint({60, 15}, false), (CCellID{1, 2}));
    EXPECT_EQ(grid.CellFromPoint({119, 29}, true), (CCellID{2, 3}));
    EXPECT_EQ(grid.CellFromPoint({120, 30}, true), (CCellID{-1, -1}));
}

// The range starts at row 1 because the fixed header row is left out, while the extent is measured
// from the client origin and includes the header. Extent right and bottom are exclusive, unlike
// those of a cell rectangle.
TEST(Geometry, VisibleCellRange) {
    ChannelTableWindow sixteen(StandardNtsc, Model960H, 16);
    CRect extent;
    // 50 + 16 x 20 = 370 rows and 473 columns fit into the 478 x 372 client area.
    EXPECT_EQ(sixteen.grid->VisibleCellRange(&extent), (CellRange{1, 0, 16, 5}));
    EXPECT_EQ(extent, (CRect{0, 0, 473, 370}));

    // A smaller client area cuts at the first row and column that reach its edge.
    EXPECT_EQ(sixteen.grid->VisibleCellRange(CRect{0, 0, 200, 100}, &extent), (CellRange{1, 0, 3, 3}));
    // Row 3 covers y 90 to 109 and column 3 covers x 188 to 284, so both are cut and still count
    // as visible; the extent is clipped to the client size.
    EXPECT_EQ(extent, (CRect{0, 0, 200, 100}));
    // Column 1 ends exactly at 188 and row 1 exactly at 70. Reaching the edge is enough to stop,
    // so the hidden column 2 at x 188 is not added.
    EXPECT_EQ(sixteen.grid->VisibleCellRange(CRect{0, 0, 188, 70}, &extent), (CellRange{1, 0, 1, 1}));
    EXPECT_EQ(extent, (CRect{0, 0, 188, 70}));

    ChannelTableWindow nvr(StandardNtsc, ModelNvr, 4);
    EXPECT_EQ(nvr.grid->VisibleCellRange(&extent), (CellRange{1, 0, 4, 5}));
    EXPECT_EQ(extent, (CRect{0, 0, 475, 130}));

    CGridCtrl empty;
    // With no cells the maximum lies below the minimum, so a loop from minimum to maximum runs
    // zero times. The extent is overwritten too, not left at its earlier value.
    EXPECT_EQ(empty.VisibleCellRange(CRect{0, 0, 100, 100}, &extent), (CellRange{0, 0, -1, -1}));
    EXPECT_EQ(extent, (CRect{0, 0, 0, 0}));
}

TEST(Geometry, CellVisibleOnlyInsideTheClientArea) {
    CGridCtrl unplaced(2, 2);
    EXPECT_FALSE(unplaced.IsCellVisible(0, 0));

    ChannelTableWindow w(StandardNtsc, Model960H, 16);
    EXPECT_TRUE(w.grid->IsCellVisible(16, 5));
    EXPECT_FALSE(w.grid->IsCellVisible(17, 0));
    // Row 2 ends at y 89 and fits. Column 3 starts at x 188 and row 3 at y 90, each the first
    // pixel outside the client area.
    w.grid->resize(190, 92);  // client 188 x 90
    EXPECT_TRUE(w.grid->IsCellVisible(2, 1));
    EXPECT_FALSE(w.grid->IsCellVisible(2, 3));
    EXPECT_FALSE(w.grid->IsCellVisible(3, 0));
}

// A cell is editable only while the grid-wide flag is on and its own read-only bit is off. Cell
// (2, 5) never gets the bit, so the last check depends on the flag alone.
TEST(Geometry, EditableFollowsTheFlagAndReadOnlyBit) {
    ChannelTableWindow w;
    EXPECT_TRUE(w.grid->IsCellEditable(1, 5));
    w.grid->SetItemState(1, 5, CellReadOnly);
    EXPECT_FALSE(w.grid->IsCellEditable(1, 5));
    w.grid->editable = false;
    EXPECT_FALSE(w.grid->IsCellEditable(2, 5));
}

namespace {
// Remembers the region of every paint.
class PaintRecorder : public CChannelTable {
public:
    using CChannelTable::CChannelTable;
    void OnDraw(QPainter& dc) override {
        // Regions are united because one pass of the event loop may bring several paints; a test
        // empties the record before the step it measures.
        painted |= dc.clipRegion();
        CGridCtrl::OnDraw(dc);
    }
    QRegion painted;
};
}  // namespace

TEST(Geometry, InvalidateCellRepaintsExactlyTheCell) {
    QWidget panel;
    panel.resize(kPanelWidth, kPanelHeight);
    auto* grid = new PaintRecorder(&panel);
    ASSERT_TRUE(grid->Create({0, 0, kPanelWidth, kPanelHeight}, &panel, kGridId));
    ChooseRecorder(*grid, StandardNtsc, Model960H, 4);
    EXPECT_FALSE(grid->InvalidateCell({5, 0}));
    EXPECT_FALSE(grid->InvalidateCell({-1, 0}));

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The first paints of the shown window must be delivered before the record is emptied, or they
    // would be counted as the cell's repaint.
    QCoreApplication::processEvents();
    grid->painted = QRegion();
    EXPECT_TRUE(grid->InvalidateCell({2, 3}));
    QCoreApplication::processEvents();
    // The region is in client coordinates, without the frame: column 3 starts at 188 and is 97
    // wide, row 2 starts at 70 and is 20 high.
    EXPECT_EQ(grid->painted, QRegion(188, 70, 97, 20));

    // With drawing switched off even a valid cell is refused.
    grid->allowDraw = false;
    EXPECT_FALSE(grid->InvalidateCell({2, 3}));
}
