// Left presses, the focus cell, the selection and what the owner is told.
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <set>
#include <utility>

#include "table_window.h"

namespace {

constexpr COLORREF kOrange = RGB(255, 181, 16);

using Cells = std::set<std::pair<int, int>>;

// Takes the positions from the stored cells and ignores the map's keys, so a wrong key does not
// affect this result.
Cells Selected(const CGridCtrl& grid) {
    Cells cells;
    for (const auto& entry : grid.GetSelectedCells()) cells.insert({entry.second.row, entry.second.col});
    return cells;
}

// The cells whose state carries the selection bit; the map must name the same cells.
Cells SelectedByState(const CGridCtrl& grid) {
    Cells cells;
    // The scan covers the header and hidden columns too, so a stray bit there is found as well.
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            if (grid.GetItemState(r, c) & CellSelected) cells.insert({r, c});
    return cells;
}

// Both row limits are inclusive.
Cells Column(int col, int firstRow, int lastRow) {
    Cells cells;
    for (int r = firstRow; r <= lastRow; ++r) cells.insert({r, col});
    return cells;
}

Cells Row(int row) {
    Cells cells;
    // Six counts every column of the table, hidden ones included.
    for (int c = 0; c < 6; ++c) cells.insert({row, c});
    return cells;
}

// Sends real mouse events to a shown table of eight channels, which occupy rows 1 to 8 below the
// header.
class Selection : public testing::Test {
protected:
    // The button stays down, so a test can look at the mouse mode before the release resets it.
    void Press(int row, int col) { QTest::mousePress(w.grid, Qt::LeftButton, {}, w.CellCentre(row, col)); }
    void Click(int row, int col) {
        Press(row, col);
        QTest::mouseRelease(w.grid, Qt::LeftButton, {}, w.CellCentre(row, col));
    }
    // The map and the state bits store the selection twice, so both are compared and neither can
    // drift unnoticed.
    void ExpectSelection(const Cells& cells) {
        EXPECT_EQ(Selected(*w.grid), cells);
        EXPECT_EQ(SelectedByState(*w.grid), cells);
    }

    ChannelTableWindow w{StandardNtsc, Model960H, 8};
    void SetUp() override { w.Show(); }
};

}  // namespace

TEST(SelectionState, MapFollowsTheSelectedBit) {
    CGridCtrl grid(3, 3);
    EXPECT_TRUE(grid.SetItemState(1, 2, CellSelected | CellFocused));
    // Setting the bit on a cell that already has it must not add a second entry.
    EXPECT_TRUE(grid.SetItemState(1, 2, CellSelected));
    ASSERT_EQ(grid.GetSelectedCells().size(), 1u);
    const auto& [key, cell] = *grid.GetSelectedCells().begin();
    // The key holds the column in the high 16 bits and the row in the low 16: column 2, row 1
    // gives 0x00020001.
    EXPECT_EQ(key, 0x00020001u);
    EXPECT_EQ(cell, (CCellID{1, 2}));
    // Clearing a cell that was not selected leaves the other entry alone.
    EXPECT_TRUE(grid.SetItemState(2, 2, 0));
    EXPECT_EQ(grid.GetSelectedCells().size(), 1u);
    // SetItemState replaces the whole state, so a value without the selected bit deselects the
    // cell.
    EXPECT_TRUE(grid.SetItemState(1, 2, CellOutlined));
    EXPECT_TRUE(grid.GetSelectedCells().empty());
    // Each index is cut to 16 bits: row 0x12345 becomes 0x2345 and column 0x10003 becomes 3.
    EXPECT_EQ(CGridCtrl::SelectionKey(0x12345, 0x10003), 0x00032345u);
}

TEST(SelectionState, SelectRangeReplacesTheSelection) {
    CGridCtrl grid(6, 6, 1, 0);
    grid.SelectRange(1, 1, 3, 2, false);
    EXPECT_EQ(Selected(grid), (Cells{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    // The second range overlaps the first at (3, 2). That cell stays selected while the rest of
    // the old range is dropped.
    grid.SelectRange(3, 2, 4, 2, true);
    EXPECT_EQ(Selected(grid), (Cells{{3, 2}, {4, 2}}));
    EXPECT_EQ(SelectedByState(grid), Selected(grid));
    // Valid indices run from 0 to 5. The cases are no range at all, a minimum row above the
    // maximum, a row and a column one past the end, and a negative start.
    const CellRange invalid[] = {{-1, -1, -1, -1}, {2, 2, 1, 2}, {1, 1, 6, 1}, {1, 1, 1, 6}, {-1, 0, 2, 2}};
    for (const CellRange& r : invalid) {
        // One cell is selected first, so the empty result proves that an invalid range clears the
        // selection instead of being ignored.
        grid.SelectRange(1, 1, 1, 1, false);
        grid.SelectRange(r.minRow, r.minCol, r.maxRow, r.maxCol, false);
        EXPECT_TRUE(Selected(grid).empty());
        EXPECT_TRUE(SelectedByState(grid).empty());
    }
    grid.selectionEnabled = false;
    grid.SelectRange(1, 1, 1, 1, false);
    EXPECT_TRUE(Selected(grid).empty());
}

TEST(SelectionState, ClearSelectionAlsoDropsTheFocus) {
    CGridCtrl grid(6, 6, 1, 0);
    grid.SetFocusCell(2, 2);
    grid.SelectRange(2, 2, 2, 3, false);
    grid.ClearSelection();
    EXPECT_TRUE(Selected(grid).empty());
    EXPECT_EQ(grid.GetFocusCell(), CCellID{});
    // The whole state is 0, so the focus bit is gone together with the selection bit.
    EXPECT_EQ(grid.GetItemState(2, 2), 0u);
}

TEST_F(Selection, HeaderPressSelectsTheColumnsChannels) {
    QSignalSpy leaving(w.grid, &CGridCtrl::GridFocusLeaving);
    // This call starts from no focus and emits no leaving signal, so the single signal counted
    // later belongs to the press.
    w.grid->SetFocusCell(4, 1);
    Press(0, 3);
    ExpectSelection(Column(3, 1, 8));
    // The header cannot hold the focus, so it goes to the first channel row of the pressed column,
    // while the click cell below still names the header.
    EXPECT_EQ(w.grid->GetFocusCell(), (CCellID{1, 3}));
    EXPECT_TRUE(w.grid->GetItemState(1, 3) & CellFocused);
    EXPECT_FALSE(w.grid->GetItemState(4, 1) & CellFocused);
    EXPECT_EQ(w.grid->selectionColour, kOrange);
    EXPECT_EQ(w.grid->GetClickCell(), (CCellID{0, 3}));
    EXPECT_EQ(w.grid->GetMouseMode(), MouseSelectColumns);
    EXPECT_TRUE(w.grid->hasFocus());
    ASSERT_EQ(leaving.count(), 1);
    EXPECT_EQ(leaving.at(0), (QList<QVariant>{4, 1}));
    // The release ends the mouse mode but leaves the selection as the press made it.
    QTest::mouseRelease(w.grid, Qt::LeftButton, {}, w.CellCentre(0, 3));
    EXPECT_EQ(w.grid->GetMouseMode(), MouseNone);
    ExpectSelection(Column(3, 1, 8));
}

TEST_F(Selection, NumberColumnPressSelectsTheWholeRow) {
    Press(5, 0);
    ExpectSelection(Row(5));  // the hidden bitrate column too
    // The focus stays on the pressed cell in column 0, although the selection covers the entire
    // row.
    EXPECT_EQ(w.grid->GetFocusCell(), (CCellID{5, 0}));
    EXPECT_EQ(w.grid->GetMouseMode(), MouseSelectRows);
}

TEST_F(Selection, BodyPressSelectsOneCellAndReplacesTheLast) {
    Click(2, 4);
    ExpectSelection({{2, 4}});
    Click(6, 1);
    ExpectSelection({{6, 1}});
    EXPECT_EQ(w.grid->GetFocusCell(), (CCellID{6, 1}));
    EXPECT_EQ(w.grid->GetSelectionStartCell(), (CCellID{6, 1}));
    // The last pixel row of the earlier cell is not orange any more after a repaint.
    const QImage image = RenderGrid(*w.grid);
    // Point (290, 72) lies in cell (2, 4), which spans x 285 to 378 and y 70 to 89, and shows the
    // plain colour of an even row.
    EXPECT_EQ(ClientPixel(*w.grid, image, 290, 72), RGB(69, 69, 69));
    // Row 6 starts at 50 + 5 x 20 = 150, so this point is inside the newly selected cell (6, 1).
    EXPECT_EQ(ClientPixel(*w.grid, image, 100, 152), kOrange);
}

TEST_F(Selection, PressOnTheFocusCellSelectsItAgainWithoutNotice) {
    Click(3, 5);
    w.grid->ClearSelection();
    // ClearSelection dropped the focus too, so it is set again here. The spies are created
    // afterwards and do not count the signals of this preparation.
    w.grid->SetFocusCell(3, 5);
    QSignalSpy leaving(w.grid, &CGridCtrl::GridFocusLeaving);
    QSignalSpy changed(w.grid, &CGridCtrl::GridFocusChanged);
    Click(3, 5);
    ExpectSelection({{3, 5}});
    EXPECT_EQ(leaving.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(Selection, ChannelThatDoesNotRecordAnswersOnlyInColumnZero) {
    w.Record(3, false);
    // A selection made beforehand shows that the refused presses leave both selection and focus
    // untouched.
    Click(1, 1);
    for (int col : {1, 3, 4, 5}) {
        Press(3, col);
        // The click cell is recorded even when the press is refused; the notice on release depends
        // on it.
        EXPECT_EQ(w.grid->GetClickCell(), (CCellID{3, col}));
        ExpectSelection({{1, 1}});
        EXPECT_EQ(w.grid->GetFocusCell(), (CCellID{1, 1})) << col;
        // The button is released so that each pass begins with a fresh press.
        QTest::mouseRelease(w.grid, Qt::LeftButton, {}, w.CellCentre(3, col));
    }
    // Column 0 is exempt from the refusal, so the silent channel's row can still be selected.
    Press(3, 0);
    ExpectSelection(Row(3));
    // The header still selects every channel of a column, the silent one too.
    Press(0, 4);
    ExpectSelection(Column(4, 1, 8));
}

// The press rule has no case for the columns a layout hides (bitrate outside NVR, quality and
// resolution in NVR): no press ever lands on a column without width.
TEST(SelectionByModel, HiddenColumnsAreNeverPressed) {
    for (int model = 0; model < ModelTypeCount; ++model) {
        ChannelTableWindow table(StandardNtsc, model, 4);
        // Walks across every client pixel at y 75, which lies in row 2, so each column edge of
        // each model is crossed.
        for (int x = 0; x < kPanelWidth - 2; ++x) {
            table.grid->ClearSelection();
            QTest::mouseClick(table.grid, Qt::LeftButton, {}, table.At(x, 75));
            const CCellID pressed = table.grid->GetClickCell();
            // Pixels to the right of the last column hit no cell and leave nothing to check.
            if (!pressed.IsValid()) continue;
            EXPECT_GT(table.grid->GetColumnWidth(pressed.col), 0) << "model " << model << ", x " << x;
        }
    }
}

TEST_F(Selection, PressOutsideTheCellsDoesNothing) {
    Click(2, 2 + 1);
    // The columns end at x 472 and eight rows end at 50 + 160 - 1 = 209, so the first two points
    // are the nearest misses; the third misses in both directions.
    for (const QPoint p : {w.At(473, 60), w.At(10, 210), w.At(476, 300)}) {
        QTest::mouseClick(w.grid, Qt::LeftButton, {}, p);
        // A miss also resets the click cell that the earlier click had left at (2, 3).
        EXPECT_EQ(w.grid->GetClickCell().IsValid(), false);
        ExpectSelection({{2, 3}});
    }
    // The frame is not part of the client area.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, QPoint(0, 60));
    ExpectSelection({{2, 3}});
}

TEST_F(Selection, FocusNotifications) {
    QSignalSpy leaving(w.grid, &CGridCtrl::GridFocusLeaving);
    QSignalSpy changed(w.grid, &CGridCtrl::GridFocusChanged);
    struct Step {
        CCellID to;
        // An empty optional means that the signal must not be emitted in this step.
        std::optional<std::pair<int, int>> leaving;
        std::optional<std::pair<int, int>> changed;
    };
    // The leaving signal reports the old cell whenever a valid focus changes. The changed signal
    // reports the new cell only if it is valid and differs in both row and column: (3, 2) to (4,
    // 3) is told, (2, 1) to (3, 1) is not. The steps build on each other, so their order matters.
    const Step steps[] = {
        {{2, 1}, std::nullopt, std::pair{2, 1}},     // from no focus
        {{3, 1}, std::pair{2, 1}, std::nullopt},     // same column
        {{3, 2}, std::pair{3, 1}, std::nullopt},     // same row
        {{4, 3}, std::pair{3, 2}, std::pair{4, 3}},  // row and column differ
        {{4, 3}, std::nullopt, std::nullopt},        // unchanged
        {{-1, -1}, std::pair{4, 3}, std::nullopt},   // focus removed
        {{20, 3}, std::nullopt, std::nullopt},       // a cell outside the table is held but not told
    };
    // A default cell id is the invalid cell, which matches a grid that has had no focus yet.
    CCellID expectedPrev;
    for (const Step& s : steps) {
        leaving.clear();
        changed.clear();
        const CCellID prev = w.grid->SetFocusCell(s.to);
        EXPECT_EQ(prev, expectedPrev);
        EXPECT_EQ(w.grid->GetFocusCell(), s.to);
        // The count is checked fatally because the first signal is read next.
        ASSERT_EQ(leaving.count(), s.leaving ? 1 : 0) << s.to.row << "," << s.to.col;
        if (s.leaving) {
            EXPECT_EQ(leaving.at(0), (QList<QVariant>{s.leaving->first, s.leaving->second}));
        }
        ASSERT_EQ(changed.count(), s.changed ? 1 : 0) << s.to.row << "," << s.to.col;
        if (s.changed) {
            EXPECT_EQ(changed.at(0), (QList<QVariant>{s.changed->first, s.changed->second}));
        }
        // A focus outside the table has no cell state to carry the bit.
        if (w.grid->IsValidCell(s.to)) {
            EXPECT_TRUE(w.grid->GetItemState(s.to.row, s.to.col) & CellFocused);
        }
        // The unchanged step is left out, because its previous cell is still the focus and keeps
        // the bit.
        if (w.grid->IsValidCell(prev) && !(prev == s.to)) {
            EXPECT_FALSE(w.grid->GetItemState(prev.row, prev.col) & CellFocused);
        }
        expectedPrev = s.to;
    }
}

TEST_F(Selection, ReleaseTellsTheOwnerOnlyAfterAPressOnACell) {
    QSignalSpy command(w.grid, &CGridCtrl::GridCommand);
    Click(2, 1);
    // The notice arrives only once the event loop runs, so code directly after the release has not
    // seen it yet.
    EXPECT_EQ(command.count(), 0) << "posted, not sent";
    QCoreApplication::processEvents();
    ASSERT_EQ(command.count(), 1);
    EXPECT_EQ(command.at(0), (QList<QVariant>{kGridId}));

    command.clear();
    // The press at x 476 hits no cell and resets the click cell, so its release has nothing to
    // report.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, w.At(476, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(command.count(), 0);

    // A refused press still names a cell, and its release is told.
    w.Record(1, false);
    Click(1, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(command.count(), 1);

    // The right button's release behaves the same.
    command.clear();
    // The left click comes first to reset the click cell; the right release is then tested without
    // a cell.
    QTest::mouseClick(w.grid, Qt::LeftButton, {}, w.At(476, 60));
    QTest::mouseClick(w.grid, Qt::RightButton, {}, w.At(476, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(command.count(), 0);
    Click(2, 4);
    QCoreApplication::processEvents();
    // The notice of the left click is delivered and discarded, so the count below belongs to the
    // right button alone.
    command.clear();
    QTest::mouseClick(w.grid, Qt::RightButton, {}, w.CellCentre(2, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(command.count(), 1);
    EXPECT_EQ(w.grid->GetMouseMode(), MouseNone);
}
