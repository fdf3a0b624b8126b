// The channel table with the keys alone, in the real calculator window: reaching it with Tab,
// moving the key cell, opening every kind of menu and the editor, and the refused cells.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "edit_fixture.h"

namespace {

class KeyboardTest : public GridEditTest {
protected:
    // Keys go where the keyboard focus is, as a person's do.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    // Tab from the capacity field until the table has the focus; answers the widgets passed.
    std::vector<QWidget*> TabToTable() {
        Edit(IDC_EDIT_CAPACITY)->setFocus();
        std::vector<QWidget*> passed;
        for (int i = 0; i < 20 && QApplication::focusWidget() != Grid(); ++i) {
            passed.push_back(QApplication::focusWidget());
            Key(Qt::Key_Tab);
        }
        return passed;
    }
    void MoveTo(int row, int col) {
        Grid()->SetKeyCell(row, col);
        ASSERT_EQ(Grid()->GetKeyCell(), (CCellID{row, col}));
    }
};

}  // namespace

TEST_F(KeyboardTest, TheTableIsTheTabStopAfterTheResultField) {
    OpenWith(Model960H);
    const std::vector<QWidget*> passed = TabToTable();
    ASSERT_EQ(QApplication::focusWidget(), Grid());
    ASSERT_FALSE(passed.empty());
    EXPECT_EQ(passed.back(), Edit(IDC_EDIT_RESULT));
    EXPECT_EQ(Grid()->GetKeyCell(), (CCellID{1, ColumnChannel}));
    // Tab and Shift+Tab leave the table.
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Combo(IDC_COMBO_VIDEOMODE));
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Edit(IDC_EDIT_RESULT));
}

TEST_F(KeyboardTest, KeysMoveOverTheChannelsAndTheColumnsWithWidth) {
    struct Case {
        const char* name;
        int model;
        CCellID from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CCellID to;
    };
    const Case cases[] = {
        {"Right skips the hidden bitrate", Model960H, {2, ColumnQuality}, Qt::Key_Right, {}, {2, ColumnResolution}},
        {"Left skips the hidden bitrate", Model960H, {2, ColumnResolution}, Qt::Key_Left, {}, {2, ColumnQuality}},
        {"NVR: Right from the switch to the bitrate",
         ModelNvr,
         {2, ColumnChannel},
         Qt::Key_Right,
         {},
         {2, ColumnBitrate}},
        {"NVR: Right from the bitrate to the rate",
         ModelNvr,
         {2, ColumnBitrate},
         Qt::Key_Right,
         {},
         {2, ColumnFrameRate}},
        {"Right stops at the last column", Model960H, {2, ColumnHours}, Qt::Key_Right, {}, {2, ColumnHours}},
        {"Down", Model960H, {2, ColumnQuality}, Qt::Key_Down, {}, {3, ColumnQuality}},
        {"Down stops at the last channel", Model960H, {4, ColumnQuality}, Qt::Key_Down, {}, {4, ColumnQuality}},
        {"Up from channel 1 to the header", Model960H, {1, ColumnFrameRate}, Qt::Key_Up, {}, {0, ColumnFrameRate}},
        {"Up stops at the header", Model960H, {0, ColumnFrameRate}, Qt::Key_Up, {}, {0, ColumnFrameRate}},
        {"Home", Model960H, {3, ColumnHours}, Qt::Key_Home, {}, {3, ColumnChannel}},
        {"End", Model960H, {3, ColumnChannel}, Qt::Key_End, {}, {3, ColumnHours}},
        {"Ctrl+Home", Model960H, {3, ColumnHours}, Qt::Key_Home, Qt::ControlModifier, {1, ColumnHours}},
        {"Ctrl+End", Model960H, {1, ColumnQuality}, Qt::Key_End, Qt::ControlModifier, {4, ColumnQuality}},
        {"Page Down goes a page", Model960H, {1, ColumnQuality}, Qt::Key_PageDown, {}, {4, ColumnQuality}},
        {"Page Up goes a page", Model960H, {4, ColumnQuality}, Qt::Key_PageUp, {}, {1, ColumnQuality}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model);
        Grid()->setFocus();
        MoveTo(c.from.row, c.from.col);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Grid()->GetKeyCell(), c.to);
        // A channel cell becomes the focus cell, as after a press.
        if (c.to.row >= 1) {
            EXPECT_EQ(Grid()->GetFocusCell(), c.to);
        }
    }
}

TEST_F(KeyboardTest, EveryActivationKeyDoesWhatARightClickDoes) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case keys[] = {
        {"Enter", Qt::Key_Return, {}}, {"keypad Enter", Qt::Key_Enter, {}},
        {"Space", Qt::Key_Space, {}},  {"F2", Qt::Key_F2, {}},
        {"Menu", Qt::Key_Menu, {}},    {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
    };
    OpenWith(Model960H);
    Grid()->setFocus();
    for (const Case& k : keys) {
        SCOPED_TRACE(k.name);
        menus.clear();
        MoveTo(2, ColumnQuality);
        Key(k.key, k.modifiers);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].items, "Very Low=32854,Low=32853,Medium=32852,High=32851,Very High=32850");
        EXPECT_EQ(menus[0].position, MenuCorner(2, ColumnQuality));
        EXPECT_EQ(Grid()->GetClickCell(), (CCellID{2, ColumnQuality}));
    }
    // F10 alone is not one of them.
    menus.clear();
    Key(Qt::Key_F10);
    EXPECT_TRUE(menus.empty());
}

// The whole path with the keys: a value on one channel, a value on every channel through the
// header, a typed value through the editor, and the result after Calculate.
TEST_F(KeyboardTest, ChangeChannelsAndCalculateWithKeysAlone) {
    OpenWith(Model960H);
    Type(IDC_EDIT_CAPACITY, "500");
    Type(IDC_EDIT_HDDCOUNT, "1");
    TabToTable();
    ASSERT_EQ(QApplication::focusWidget(), Grid());

    // Channel 2 at 15 frames per second.
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    Key(Qt::Key_Left);
    ASSERT_EQ(Grid()->GetKeyCell(), (CCellID{2, ColumnFrameRate}));
    choice = ID_NTSC_15;
    Key(Qt::Key_Return);
    EXPECT_EQ(Channels().frameRate[1], 15);
    EXPECT_EQ(Text(2, ColumnFrameRate), "15");
    EXPECT_EQ(QApplication::focusWidget(), Grid());

    // Every channel at low quality, through the header.
    Key(Qt::Key_Home);
    Key(Qt::Key_Right);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    ASSERT_EQ(Grid()->GetKeyCell(), (CCellID{0, ColumnQuality}));
    choice = ID_QUALITY_L;
    Key(Qt::Key_Space);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Channels().quality[n], QualityLow) << n;

    // Channel 3 records 12 hours a day, typed into the editor.
    Key(Qt::Key_End);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(Grid()->GetKeyCell(), (CCellID{3, ColumnHours}));
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    Editor()->selectAll();
    QTest::keyClicks(Editor(), "12");
    Key(Qt::Key_Return);
    EXPECT_EQ(Channels().recordHours[2], 12);
    EXPECT_EQ(QApplication::focusWidget(), Grid());

    // Calculate with the keys: Tab on to the button, Space presses it.
    auto* calculate = Item<QPushButton>(IDC_BUTTON_CALCULATE);
    for (int i = 0; i < 20 && QApplication::focusWidget() != calculate; ++i) Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), calculate);
    const std::string before = Result();
    Key(Qt::Key_Space);
    EXPECT_NE(Result(), before);
    EXPECT_NE(Result(), "");
}

TEST_F(KeyboardTest, RefusedCellsStayRefusedAndEscapeChangesNothing) {
    OpenWith(ModelNvr);
    Grid()->setFocus();
    // Channel 2 switched off with the keys.
    MoveTo(2, ColumnChannel);
    choice = ID_RECORD_OFF;
    Key(Qt::Key_Return);
    ASSERT_EQ(Channels().record[1], 0);

    for (int col : {ColumnBitrate, ColumnFrameRate, ColumnHours}) {
        SCOPED_TRACE(col);
        menus.clear();
        MoveTo(2, col);
        Key(Qt::Key_Return);
        EXPECT_TRUE(menus.empty());
        EXPECT_EQ(Editor(), nullptr);
    }
    // Its switch still answers.
    menus.clear();
    MoveTo(2, ColumnChannel);
    Key(Qt::Key_F2);
    EXPECT_EQ(menus.size(), 1u);

    // Escape in the editor leaves the value; Escape in the table closes nothing.
    MoveTo(1, ColumnBitrate);
    Key(Qt::Key_Return);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClicks(Editor(), "9");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Channels().bitrate[0], 4096);
    EXPECT_EQ(QApplication::focusWidget(), Grid());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
}
