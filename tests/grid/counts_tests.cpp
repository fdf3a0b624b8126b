// Row and column counts, the cells they create and remove, and indexes outside the table.
#include <gtest/gtest.h>
#include <set>

#include "table_window.h"

namespace {

// Every count change must leave the storage whole and the selection map true to the cells.
void ExpectInvariants(const CGridCtrl& grid) {
    SCOPED_TRACE(testing::Message() << grid.GetRowCount() << " x " << grid.GetColumnCount());
    EXPECT_GE(grid.GetFixedRowCount(), 0);
    EXPECT_LE(grid.GetFixedRowCount(), grid.GetRowCount());
    EXPECT_GE(grid.GetFixedColumnCount(), 0);
    EXPECT_LE(grid.GetFixedColumnCount(), grid.GetColumnCount());
    // Collects the keys of cells whose state says selected, to be compared with the keys the
    // grid's own map holds.
    std::set<std::uint32_t> selected;
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        EXPECT_GE(grid.GetRowHeight(r), 0);
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            EXPECT_NE(grid.GetCell(r, c), nullptr) << r << "," << c;
            if (grid.GetItemState(r, c) & CellSelected) selected.insert(CGridCtrl::SelectionKey(r, c));
        }
    }
    for (int c = 0; c < grid.GetColumnCount(); ++c) EXPECT_GE(grid.GetColumnWidth(c), 0);
    // One past the last index has to answer -1, so a count and its list of sizes cannot drift
    // apart unnoticed.
    EXPECT_EQ(grid.GetRowHeight(grid.GetRowCount()), -1);
    EXPECT_EQ(grid.GetColumnWidth(grid.GetColumnCount()), -1);
    std::set<std::uint32_t> mapped;
    for (const auto& [key, cell] : grid.GetSelectedCells()) {
        mapped.insert(key);
        // The key is derived from row and column, so an entry stored under another cell's key is
        // caught here.
        EXPECT_EQ(key, CGridCtrl::SelectionKey(cell.row, cell.col));
    }
    // Equal sets cover both directions: a selected cell missing from the map fails, and so does an
    // entry left behind for a removed cell.
    EXPECT_EQ(mapped, selected);
}

}  // namespace

TEST(Counts, InvariantsHoldThroughGrowingAndShrinking) {
    CGridCtrl grid;
    ExpectInvariants(grid);
    // Rows are added while there are no columns, so the grid passes through a state with rows but
    // no cells.
    grid.SetRowCount(5);
    ExpectInvariants(grid);
    grid.SetColumnCount(6);
    ExpectInvariants(grid);
    // Two selected cells, placed so that the row cut below removes the first and the column cut
    // removes the second; each cut has to clean the map by itself.
    grid.SetItemState(4, 5, CellSelected);
    grid.SetItemState(1, 1, CellSelected);
    grid.SetFixedRowCount(2);
    grid.SetFixedColumnCount(1);
    ExpectInvariants(grid);
    grid.SetRowCount(3);  // drops the selected (4, 5)
    ExpectInvariants(grid);
    EXPECT_EQ(grid.GetSelectedCells().size(), 1u);
    grid.SetColumnCount(1);  // drops the selected (1, 1)
    ExpectInvariants(grid);
    EXPECT_TRUE(grid.GetSelectedCells().empty());
    grid.SetRowCount(1);  // below the fixed rows: the fixed count follows
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    ExpectInvariants(grid);
    grid.SetColumnCount(0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    ExpectInvariants(grid);
    // A negative count is taken as zero and not refused.
    grid.SetRowCount(-3);
    EXPECT_EQ(grid.GetRowCount(), 0);
    ExpectInvariants(grid);
}

TEST(Counts, FixedRowCountGrowsTheTableFirst) {
    CGridCtrl grid(0, 3);
    grid.SetFixedRowCount(1);
    EXPECT_EQ(grid.GetRowCount(), 1);
    ExpectInvariants(grid);
    // Four fixed columns do not fit into three, so the table grows to four instead of the fixed
    // count being cut.
    grid.SetFixedColumnCount(4);
    EXPECT_EQ(grid.GetColumnCount(), 4);
    ExpectInvariants(grid);
}

TEST(Counts, NewRowTakesTheFormatsOfTheRowAbove) {
    CGridCtrl grid(1, 3, 1, 0);
    grid.SetItemFormat(0, 0, 0x05);
    grid.SetItemFormat(0, 2, 0x20);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.GetItemFormat(1, 0), 0x05u);
    EXPECT_EQ(grid.GetItemFormat(1, 1), 0u);
    EXPECT_EQ(grid.GetItemFormat(1, 2), 0x20u);
    // Row 0 keeps 0x05, so finding 0x25 in row 3 shows that new rows copy the last row and not the
    // header. The format passes through row 2, which is created in the same call.
    grid.SetItemFormat(1, 0, 0x25);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetItemFormat(3, 0), 0x25u);
    EXPECT_EQ(grid.GetItemFormat(3, 2), 0x20u);
    // New columns start without a format: there is nothing above row 0.
    grid.SetColumnCount(4);
    EXPECT_EQ(grid.GetItemFormat(0, 3), 0u);
}

TEST(Counts, NewCellsStartEmptyWithTheGridFont) {
    QWidget panel;
    // The panel is given as parent and deletes the grid with itself, so the test must not.
    auto* grid = new CGridCtrl(0, 0, 0, 0, &panel);
    ASSERT_TRUE(grid->Create({0, 0, 100, 100}, &panel, 1));
    grid->SetRowCount(2);
    grid->SetColumnCount(2);
    const CGridCell* cell = grid->GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->state, 0u);
    EXPECT_EQ(cell->text, "");
    EXPECT_EQ(cell->image, -1);
    EXPECT_EQ(cell->backColour, CLR_DEFAULT);
    EXPECT_EQ(cell->textColour, CLR_DEFAULT);
    EXPECT_EQ(cell->itemData, 0u);
    // New cells take the font from the grid, so the check compares with the grid's own font and
    // not with a default one.
    EXPECT_EQ(cell->font, grid->GetGridLogFont());
}

TEST(Counts, FocusClearedWhenItsRowOrColumnGoes) {
    CGridCtrl grid(6, 6, 1, 0);
    struct Case {
        const char* name;
        void (*change)(CGridCtrl&);
        bool cleared;
    };
    // The focus is at row 3, column 2. Three rows leave only 0 to 2 and clear it, while four keep
    // row 3. Four fixed rows cover 0 to 3 and clear it, while two stop above it. Two columns leave
    // 0 and 1, and three fixed columns cover 0 to 2, so both clear it.
    const Case cases[] = {
        {"rows cut to the focus row", [](CGridCtrl& g) { g.SetRowCount(3); }, true},
        {"rows cut below the focus row", [](CGridCtrl& g) { g.SetRowCount(4); }, false},
        {"columns cut to the focus column", [](CGridCtrl& g) { g.SetColumnCount(2); }, true},
        {"fixed rows grow over the focus", [](CGridCtrl& g) { g.SetFixedRowCount(4); }, true},
        {"fixed rows stay above the focus", [](CGridCtrl& g) { g.SetFixedRowCount(2); }, false},
        {"fixed columns grow over the focus", [](CGridCtrl& g) { g.SetFixedColumnCount(3); }, true},
        {"everything deleted", [](CGridCtrl& g) { g.DeleteAllCells(); }, true},
    };
    for (const Case& c : cases) {
        // One grid serves all cases, so the counts are restored each time, even after everything
        // was deleted. The focus is set last, as a change to the counts could clear it.
        grid.SetRowCount(6);
        grid.SetColumnCount(6);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(0);
        grid.SetFocusCell(3, 2);
        c.change(grid);
        // A default CCellID stands for no focus cell.
        EXPECT_EQ(grid.GetFocusCell(), c.cleared ? CCellID{} : (CCellID{3, 2})) << c.name;
        ExpectInvariants(grid);
    }
}

TEST(Counts, DeleteAllCellsEmptiesTheTable) {
    ChannelTableWindow w;
    // Gives the selection map entries, so the later check that it is empty has something to prove.
    w.grid->SelectRange(1, 1, 2, 2, false);
    w.grid->DeleteAllCells();
    EXPECT_EQ(w.grid->GetRowCount(), 0);
    EXPECT_EQ(w.grid->GetColumnCount(), 0);
    EXPECT_EQ(w.grid->GetFixedRowCount(), 0);
    EXPECT_TRUE(w.grid->GetSelectedCells().empty());
    ExpectInvariants(*w.grid);
}

TEST(Counts, LayoutWidths) {
    CChannelTable grid;
    grid.SetRowCount(2);
    // One column more than the layout describes, to show what happens to it.
    grid.SetColumnCount(7);
    grid.SetNvrLayout(1);
    grid.ApplyLayoutWidths();
    EXPECT_EQ(grid.GetColumnWidth(0), 100);
    EXPECT_EQ(grid.GetColumnWidth(1), 0);
    EXPECT_EQ(grid.GetColumnWidth(5), 125);
    EXPECT_EQ(grid.GetColumnWidth(6), 30);  // beyond the six layout columns
    grid.SetNvrLayout(0);
    EXPECT_TRUE(grid.ApplyLayoutWidth(2));
    EXPECT_EQ(grid.GetColumnWidth(2), 0);
    // Succeeds because column 6 exists, although the layout has no width for it and it keeps 30.
    // Columns 7 and -1 do not exist, so the next two calls fail.
    EXPECT_TRUE(grid.ApplyLayoutWidth(6));
    EXPECT_EQ(grid.GetColumnWidth(6), 30);
    EXPECT_FALSE(grid.ApplyLayoutWidth(7));
    EXPECT_FALSE(grid.ApplyLayoutWidth(-1));
    grid.ApplyLayoutWidths();
    int total = 0;
    for (int c = 0; c < 6; ++c) total += grid.GetColumnWidth(c);
    // Counts the six layout columns only: the hidden bitrate adds 0 and the extra seventh column
    // is left out.
    EXPECT_EQ(total, 473);
}

TEST(Counts, SizesAndSums) {
    // Four rows and three columns, of which two rows and one column are fixed.
    CGridCtrl grid(4, 3, 2, 1);
    EXPECT_TRUE(grid.SetRowHeight(0, 50));
    // Zero is a valid height and hides the row, so the fixed rows add up to 50 + 0. A negative
    // height is refused and row 2 keeps its 10.
    EXPECT_TRUE(grid.SetRowHeight(1, 0));
    EXPECT_FALSE(grid.SetRowHeight(2, -1));
    EXPECT_EQ(grid.GetRowHeight(2), 10);
    EXPECT_EQ(grid.GetFixedRowsHeight(), 50);
    EXPECT_EQ(grid.GetFixedColumnsWidth(), 30);
}

TEST(Counts, ModifiedMarks) {
    CGridCtrl grid(3, 3);
    grid.SetCellModified(true, 1, 2);
    EXPECT_TRUE(grid.GetItemState(1, 2) & CellModified);
    EXPECT_TRUE(grid.IsAnyModified());
    // A second mark, so that clearing (1, 2) is seen to leave the others alone.
    grid.SetCellModified(true, 2, 2);
    grid.SetCellModified(false, 1, 2);
    EXPECT_FALSE(grid.GetItemState(1, 2) & CellModified);
    EXPECT_TRUE(grid.GetItemState(2, 2) & CellModified);
    // Row or column 0 sets the grid's flag alone; clearing it clears every mark.
    grid.SetCellModified(false, 0, 1);
    EXPECT_FALSE(grid.IsAnyModified());
    EXPECT_FALSE(grid.GetItemState(2, 2) & CellModified);
}

TEST(OutOfRange, GettersAnswerNothingAndSettersRefuse) {
    ChannelTableWindow w;
    CGridCtrl& g = *w.grid;
    // The window has rows 0 to 4 and columns 0 to 5, so (5, 0) and (0, 6) are the first cells past
    // each end.
    const CCellID outside[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 6}, {-1, -1}, {70000, 3}};
    const LogFont font = CGridCtrl::MakeGridLogFont();
    for (const CCellID& c : outside) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        EXPECT_FALSE(g.IsValidCell(c));
        EXPECT_EQ(g.GetCell(c.row, c.col), nullptr);
        EXPECT_EQ(g.GetItemText(c.row, c.col), "");
        EXPECT_EQ(g.GetItemState(c.row, c.col), 0u);
        EXPECT_EQ(g.GetItemFormat(c.row, c.col), 0u);
        // The addresses are compared: for a cell outside, callers get a pointer to the grid's own
        // font and not null.
        EXPECT_EQ(g.GetItemFont(c.row, c.col), &g.GetGridLogFont());
        EXPECT_FALSE(g.SetItemText(c.row, c.col, "x"));
        EXPECT_FALSE(g.SetItemState(c.row, c.col, CellSelected));
        EXPECT_FALSE(g.SetItemFormat(c.row, c.col, 0x25));
        EXPECT_FALSE(g.SetItemFont(c.row, c.col, &font));
        GridItem item;
        item.row = c.row;
        item.col = c.col;
        // Asks for everything, so the refusal comes from the position and not from an empty
        // request.
        item.mask = 0xFF;
        EXPECT_FALSE(g.GetItem(&item));
        CRect rect;
        CPoint origin;
        EXPECT_FALSE(g.GetCellRect(c, &rect));
        EXPECT_FALSE(g.GetCellOrigin(c.row, c.col, &origin));
        EXPECT_FALSE(g.IsCellVisible(c.row, c.col));
        EXPECT_FALSE(g.RedrawCell(c));
        EXPECT_FALSE(g.InvalidateCell(c));
        EXPECT_EQ(g.GetCellExtent(c.row, c.col), (CSize{}));
        // Returns nothing to check; it is called to show that it copes with such a cell.
        g.SetCellModified(true, c.row, c.col);
    }
    EXPECT_FALSE(g.GetItem(nullptr));
    EXPECT_EQ(g.GetRowHeight(-1), -1);
    EXPECT_EQ(g.GetColumnWidth(6), -1);
    EXPECT_FALSE(g.SetRowHeight(5, 20));
    // Each refused SetItemState asked for CellSelected, so an entry here would mean that the map
    // was changed before the cell was checked.
    EXPECT_TRUE(g.GetSelectedCells().empty());
    // Rows without a channel read no channel values.
    EXPECT_TRUE(w.grid->ChannelRecords(0));
    EXPECT_TRUE(w.grid->ChannelRecords(17));
    EXPECT_TRUE(w.grid->ChannelRecords(-4));
}

TEST(OutOfRange, GetItemFillsWhatTheMaskNames) {
    ChannelTableWindow w;
    GridItem item;
    item.row = 2;
    item.col = 4;
    item.mask = GridItemText | GridItemFormat;
    ASSERT_TRUE(w.grid->GetItem(&item));
    EXPECT_EQ(item.text, "30");
    // 0x25 is DT_CENTER, DT_VCENTER and DT_SINGLELINE together (0x01 + 0x04 + 0x20), the format
    // RebuildChannelTable gives the channel rows.
    EXPECT_EQ(item.format, 0x25u);
    EXPECT_EQ(item.font, LogFont{});  // not asked for
    // The same item is used again with another mask, so the font that was left alone before has to
    // be filled now.
    item.mask = GridItemFont | GridItemState | GridItemImage;
    w.grid->SetItemState(2, 4, CellOutlined);
    ASSERT_TRUE(w.grid->GetItem(&item));
    EXPECT_EQ(item.font, CGridCtrl::MakeGridLogFont());
    // Compares the whole state, so no other flag may be set along with the outline.
    EXPECT_EQ(item.state, static_cast<std::uint32_t>(CellOutlined));
    EXPECT_EQ(item.image, -1);
}
