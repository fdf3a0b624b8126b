// What a screen reader finds in the channel table, read through Qt's accessibility interfaces,
// and the frame that shows the key cell.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <vector>

#include "channel_access.h"
#include "table_window.h"

namespace {

// What a screen reader says for a cell: its name, then its value when it has one.
std::string Spoken(QAccessibleInterface* cell) {
    // Gives a text for a missing cell, so an expectation on the spoken words reports the mismatch
    // instead of dereferencing null.
    if (!cell) return "(no cell)";
    const QString value = cell->text(QAccessible::Value);
    return (cell->text(QAccessible::Name) + (value.isEmpty() ? QString() : QStringLiteral(", ") + value)).toStdString();
}

// Null when the grid has no accessible interface or when that interface is not a table, so callers
// assert once for both.
QAccessibleTableInterface* TableOf(CChannelTable* grid) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid);
    return iface ? iface->tableInterface() : nullptr;
}

}  // namespace

TEST(Accessibility, TheTableReportsItsRowsColumnsAndCells) {
    struct Case {
        const char* name;
        int model;
        int standard;
        int rows;
        int columns;
        int row;  // accessible row (channel - 1) and column (of the columns with width)
        int col;
        std::string spoken;
    };
    // Accessible columns skip those of zero width, so the same index means different things per
    // model. On 960H, column 3 is the frame rate because the bitrate is hidden; on the NVR, hiding
    // quality and resolution makes column 1 the bitrate and column 3 the hours.
    const Case cases[] = {
        {"960H: the bitrate is not a column", Model960H, StandardNtsc, 4, 5, 2, 3, "Channel 3, Frame Rate, 30"},
        {"960H switch", Model960H, StandardNtsc, 4, 5, 0, 0, "Channel 1, Recording, On"},
        {"960H quality", Model960H, StandardNtsc, 4, 5, 3, 1, "Channel 4, Quality, Very High"},
        {"960H resolution", Model960H, StandardPal, 4, 5, 1, 2, "Channel 2, Resolution, CIF"},
        {"NVR: bitrate, no quality or resolution", ModelNvr, StandardNtsc, 4, 4, 1, 1,
         "Channel 2, Maximum bitrate, 4096"},
        {"NVR hours", ModelNvr, StandardPal, 4, 4, 3, 3, "Channel 4, Recording hours per day, 24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelTableWindow w(c.standard, c.model, 4);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Channel table");
        QAccessibleTableInterface* t = table->tableInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), c.rows);
        EXPECT_EQ(t->columnCount(), c.columns);
        // The header cells are children too: four channels and five columns make (4 + 1) * 5 = 25.
        EXPECT_EQ(table->childCount(), (c.rows + 1) * c.columns);
        QAccessibleInterface* cell = t->cellAt(c.row, c.col);
        // Runs before the null assertion on purpose of order: Spoken accepts null, so the failure
        // names the expected words before the case stops.
        EXPECT_EQ(Spoken(cell), c.spoken);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->parent(), table);
        // Children are numbered row by row with the header first, so accessible row 2 and column 3
        // of five columns is child (2 + 1) * 5 + 3 = 18.
        EXPECT_EQ(table->indexOfChild(cell), (c.row + 1) * c.columns + c.col);
        // Compares pointers: asking again for the same cell has to return the same interface
        // object, not an equal one.
        EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
        QAccessibleTableCellInterface* tc = cell->tableCellInterface();
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->rowIndex(), c.row);
        EXPECT_EQ(tc->columnIndex(), c.col);
        // An assertion and not an expectation, since first() below needs a non-empty list.
        ASSERT_EQ(tc->columnHeaderCells().size(), 1);
        QAccessibleInterface* header = tc->columnHeaderCells().first();
        EXPECT_EQ(header->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(Spoken(header), "All channels, " + t->columnDescription(c.col).toStdString());
        EXPECT_EQ(t->rowDescription(c.row).toStdString(), "Channel " + std::to_string(c.row + 1));
    }
}

TEST(Accessibility, ASwitchedOffChannelIsDisabledExceptItsSwitch) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    // Record counts channels from 1 while accessible rows count from 0, so channel 3 is row 2 in
    // the checks below.
    w.Record(3, false);
    QAccessibleTableInterface* t = TableOf(w.grid);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Spoken(t->cellAt(2, 0)), "Channel 3, Recording, Off");
    EXPECT_EQ(t->cellAt(2, 0)->state().disabled, false);
    // Starts at 1 to leave out the switch in column 0, which has to stay usable or the channel
    // could not be turned on again.
    for (int col = 1; col < t->columnCount(); ++col) EXPECT_EQ(t->cellAt(2, col)->state().disabled, true) << col;
    // Channel 2 still records, which shows that the disabled state belongs to the one row.
    EXPECT_EQ(t->cellAt(1, 1)->state().disabled, false);
    // The header row answers for every channel.
    EXPECT_EQ(t->cellAt(2, 1)->tableCellInterface()->columnHeaderCells().first()->state().disabled, false);
}

// Focus events reach a screen reader only through a platform's accessibility bridge, which the
// offscreen platform lacks; what the reader then asks for is the table's focused child.
TEST(Accessibility, TheKeyCellIsTheFocusedChild) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    w.Show();
    w.grid->setFocus();
    // A widget has the focus only in an active window, so Show has to come first; without the
    // focus the table would have no focused child to read.
    ASSERT_EQ(w.grid->hasFocus(), true);
    // Down ends on channel 2, and the two Rights pass Quality and end on Resolution, because the
    // zero-width bitrate between them is skipped.
    QTest::keyClick(w.grid, Qt::Key_Down);
    QTest::keyClick(w.grid, Qt::Key_Right);
    QTest::keyClick(w.grid, Qt::Key_Right);  // over the hidden bitrate

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.grid);
    QAccessibleInterface* focused = table->focusChild();
    EXPECT_EQ(Spoken(focused), "Channel 2, Resolution, CIF");
    EXPECT_EQ(table->indexOfChild(focused), AccessibleChildIndex(*w.grid, {2, ColumnResolution}));
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->state().focused, true);
    // Exactly the key cell may claim the focus, so another cell is checked to be without it.
    EXPECT_EQ(table->child(AccessibleChildIndex(*w.grid, {1, ColumnChannel}))->state().focused, false);
    w.grid->clearFocus();
    // The table reports a focused child only while the widget itself has the focus.
    EXPECT_EQ(table->focusChild(), nullptr);
}

// The key cell's frame: light outside, dark inside, on a row colour and on a selected cell.
TEST(KeyCellFrame, ShowsOnEveryRowColourAndOnTheSelection) {
    ChannelTableWindow w(StandardNtsc, Model960H, 4);
    w.Show();
    w.grid->setFocus();
    ASSERT_EQ(w.grid->hasFocus(), true);
    // Two channel rows and the header are covered; the cell in row 2 is also selected, so the
    // frame is checked over the selection colour.
    for (const CCellID key : {CCellID{1, ColumnQuality}, CCellID{2, ColumnQuality}, CCellID{0, ColumnFrameRate}}) {
        SCOPED_TRACE(testing::Message() << key.row << "," << key.col);
        w.grid->SetKeyCell(key.row, key.col);
        if (key.row == 2) {
            w.grid->selectionColour = RGB(255, 181, 16);
            w.grid->SelectRange(2, ColumnQuality, 2, ColumnQuality, false);
        }
        const QImage image = RenderGrid(*w.grid);
        CRect r;
        ASSERT_TRUE(w.grid->GetCellRect(key, &r));
        // GetCellRect answers in client coordinates, which ClientPixel expects. Five pixels below
        // the top edge, the sample crosses only the left side of the frame: white at r.left and
        // black one pixel further in.
        EXPECT_EQ(ClientPixel(*w.grid, image, r.left, r.top + 5), RGB(255, 255, 255));
        EXPECT_EQ(ClientPixel(*w.grid, image, r.left + 1, r.top + 5), RGB(0, 0, 0));
    }
    // Without the focus there is no frame.
    w.grid->clearFocus();
    // The key cell is still the header cell from the last pass of the loop, so the same pixel is
    // read again and only the focus has changed.
    const QImage image = RenderGrid(*w.grid);
    CRect r;
    w.grid->GetCellRect(0, ColumnFrameRate, &r);
    EXPECT_NE(ClientPixel(*w.grid, image, r.left, r.top + 5), RGB(255, 255, 255));
}
