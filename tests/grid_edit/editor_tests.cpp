// The cell editor: what it takes, where it opens, how an edit ends and what the grid stores.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "edit_fixture.h"

namespace {

bool Modified(CGridCtrl& grid, int row, int col) { return (grid.GetItemState(row, col) & CellModified) != 0; }

// Delivers a press and its release straight to the widget, with key code, text and modifiers
// chosen separately. That allows pairs such as a dead key carrying U+007F, or a digit typed with
// Alt.
void SendKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

void Clear(CInPlaceEdit* editor) {
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
}

}  // namespace

// Zero and empty input take the upper bound, not the lower: hours become 24 and bitrates 8192.
// Other bitrates are pulled into 500 to 8192, so 100 becomes 500 and 9999 becomes 8192. A value
// already in range keeps the text as typed, so "07" stays in the cell while the channel stores 7.
TEST_F(GridEditTest, TypedValuesAreClampedAndStoredForTheChannel) {
    struct Case {
        const char* name;
        int model;
        int col;
        QString typed;
        int value;
        std::string text;
    };
    const Case cases[] = {
        {"hours 0", Model960H, ColumnHours, "0", 24, "24"},
        {"hours 30", Model960H, ColumnHours, "30", 24, "24"},
        {"hours 07", Model960H, ColumnHours, "07", 7, "07"},
        {"hours 1", ModelNvr, ColumnHours, "1", 1, "1"},
        {"hours emptied", Model960H, ColumnHours, "", 24, "24"},
        {"bitrate 100", ModelNvr, ColumnBitrate, "100", 500, "500"},
        {"bitrate 9999", ModelNvr, ColumnBitrate, "9999", 8192, "8192"},
        {"bitrate emptied", ModelNvr, ColumnBitrate, "", 8192, "8192"},
        {"bitrate 0500", ModelNvr, ColumnBitrate, "0500", 500, "0500"},
        {"bitrate 0", ModelNvr, ColumnBitrate, "0", 8192, "8192"},
        {"bitrate 499", ModelNvr, ColumnBitrate, "499", 500, "500"},
        {"bitrate 8192", ModelNvr, ColumnBitrate, "8192", 8192, "8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model);
        // stored refers to the live channel values, so reading stored[1] after the edit shows what
        // was committed. The values of channel 1 have to be copied now, or there would be nothing
        // to compare them with later.
        const auto& stored = c.col == ColumnHours ? Channels().recordHours : Channels().bitrate;
        const int before = stored[0];
        const std::string beforeText = Text(1, c.col);
        // Row 0 is the header, so row 2 is the second channel, index 1 in the stored values.
        TypeIntoCell(2, c.col, c.typed);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(stored[1], c.value);
        EXPECT_EQ(Text(2, c.col), c.text);
        EXPECT_TRUE(Modified(*Grid(), 2, c.col));
        // The other channels and the other values stay as they were.
        EXPECT_EQ(stored[0], before);
        EXPECT_EQ(Text(1, c.col), beforeText);
        EXPECT_FALSE(Modified(*Grid(), 1, c.col));
        EXPECT_EQ(Channels().frameRate[1], 30);
        // Enter leaves the focus in the table, not on the next control.
        EXPECT_EQ(QApplication::focusWidget(), Grid());
    }
}

// Calls CommitCellEdit directly, because the editor refuses a minus sign and could never pass one
// on. Negative input is treated like zero: "-600" gives 8192, not the lower bound 500. The last
// value is the smallest 32-bit integer, whose sign cannot be flipped without overflow.
TEST_F(GridEditTest, NoNegativeValueReachesTheChannels) {
    OpenWith(ModelNvr);
    // A header edit turns this flag on and an edit of one channel turns it off. No editor is
    // opened here, so the flag is set by hand to keep each commit to its own row.
    Grid()->editAllChannels = false;
    Grid()->CommitCellEdit(1, ColumnHours, "-5");
    Grid()->CommitCellEdit(1, ColumnBitrate, "-600");
    Grid()->CommitCellEdit(2, ColumnBitrate, "-2147483648");
    EXPECT_EQ(Channels().recordHours[0], 24);
    EXPECT_EQ(Text(1, ColumnHours), "24");
    EXPECT_EQ(Channels().bitrate[0], 8192);
    EXPECT_EQ(Text(1, ColumnBitrate), "8192");
    EXPECT_EQ(Channels().bitrate[1], 8192);
}

TEST_F(GridEditTest, TextLimitsAndRefusedCharacters) {
    OpenWith(ModelNvr);
    // The limits equal the digits of the largest values, four for 8192 and two for 24. Further
    // digits are ignored instead of pushing out earlier ones, so "123456" leaves "1234".
    for (auto [col, typed, kept] :
         {std::tuple{ColumnBitrate, "123456", "1234"}, std::tuple{ColumnHours, "123", "12"}}) {
        SCOPED_TRACE(col);
        OpenEditor(1, col);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->textLimit(), col == ColumnBitrate ? 4 : 2);
        Clear(Editor());
        QTest::keyClicks(Editor(), typed);
        EXPECT_EQ(Editor()->text(), kept);
        QTest::keyClick(Editor(), Qt::Key_Escape);
    }

    OpenEditor(1, ColumnBitrate);
    CInPlaceEdit* editor = Editor();
    Clear(editor);
    QTest::keyClicks(editor, "\"$':;<>[\\]`{|}");
    QTest::keyClicks(editor, "a-+ .");
    SendKey(editor, Qt::Key_Eacute, QStringLiteral("\u00e9"));
    SendKey(editor, Qt::Key_Dead_Tilde, QStringLiteral("\u007f"));
    SendKey(editor, Qt::Key_5, "5", Qt::AltModifier);  // characters typed with Alt are swallowed
    EXPECT_EQ(editor->text(), "");
    QTest::keyClicks(editor, "4;2");
    EXPECT_EQ(editor->text(), "42");
    // Keys without a character still edit as in any box.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "2");
    EXPECT_EQ(Editor(), editor);  // none of them ended the edit
    // These codes are the refused punctuation from above plus 127, 255 and a Chinese character,
    // asked of the filter function directly.
    for (unsigned ch : {34u, 36u, 39u, 58u, 59u, 60u, 62u, 91u, 92u, 93u, 96u, 123u, 124u, 125u, 127u, 255u, 0x4e2du})
        EXPECT_TRUE(CInPlaceEdit::IsDroppedCharacter(static_cast<char16_t>(ch))) << ch;
    // Passing this filter does not mean a character is accepted: 45 is the minus sign, which left
    // no text in the box above, so non-digits are refused by a further check. The control codes 8
    // and 22, backspace and Ctrl+V, have to pass here, since they stand for editing keys and not
    // for text.
    for (unsigned ch : {48u, 57u, 8u, 22u, 45u, 65u})
        EXPECT_FALSE(CInPlaceEdit::IsDroppedCharacter(static_cast<char16_t>(ch))) << ch;
}

// The digits have to be picked out before the length limit applies. Cutting the offered text to
// four characters first would leave "-1a2" and so only "12", while filtering first gives "1234"
// for the bitrate. For hours the limit of two then leaves "12".
TEST_F(GridEditTest, PastedDroppedAndComposedTextBringsItsDigitsOnly) {
    const QString offered = QStringLiteral("-1a2;3 4\u0665 5");
    struct Path {
        const char* name;
        std::function<void(CInPlaceEdit*)> bring;
    };
    const Path paths[] = {
        {"Ctrl+V", [](CInPlaceEdit* e) { QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](CInPlaceEdit* e) { QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu",
         [](CInPlaceEdit* e) {
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(e, &event);
             QWidget* menu = QApplication::activePopupWidget();
             ASSERT_NE(menu, nullptr);
             QAction* paste = nullptr;
             // The action is matched by the start of its text because Qt may append the shortcut
             // after the label. The last match wins, and the assertion below catches a menu
             // without one.
             for (QAction* action : menu->actions())
                 if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
             ASSERT_NE(paste, nullptr);
             paste->trigger();
             menu->close();
         }},
        {"drop",
         [&offered](CInPlaceEdit* e) {
             QMimeData data;
             data.setText(offered);
             // Qt routes a drop to the widget that accepted the preceding drag enter, so the enter
             // event has to be sent first.
             QDragEnterEvent enter(QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             QDropEvent drop(QPointF(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         }},
        {"input method",
         [&offered](CInPlaceEdit* e) {
             // A commit string is how an input method hands over finished text. It arrives without
             // key presses, so a filter on key events alone would miss it.
             QInputMethodEvent event;
             event.setCommitString(offered);
             QApplication::sendEvent(e, &event);
         }},
    };
    OpenWith(ModelNvr);
    QApplication::clipboard()->setText(offered);
    for (const Path& path : paths) {
        for (auto [col, kept] : {std::pair{ColumnBitrate, "1234"}, std::pair{ColumnHours, "12"}}) {
            SCOPED_TRACE(std::string(path.name) + " into column " + std::to_string(col));
            // The offscreen platform leaves the window inactive after a popup, a little later.
            QCoreApplication::processEvents();
            dlg->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
            OpenEditor(3, col);
            CInPlaceEdit* editor = Editor();
            ASSERT_NE(editor, nullptr);
            Clear(editor);
            path.bring(editor);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(editor->text(), kept);
            EXPECT_EQ(Editor(), editor);
            // 1234 and 12 lie inside the accepted ranges, so the commit does not adjust them and
            // the cell must show exactly what the box held.
            QTest::keyClick(editor, Qt::Key_Return);
            EXPECT_EQ(Text(3, col), kept);
        }
    }
}

// Tab ends the edit like Enter, then opens a new editor on the same cell with the stored text
// selected, so the next digit replaces it. The old box is kept in first to show that the second is
// a different object and not the same one reused.
TEST_F(GridEditTest, TabCommitsAndReopensWithTheTextSelected) {
    OpenWith(Model960H);
    OpenEditor(2, ColumnHours);
    Clear(Editor());
    QTest::keyClicks(Editor(), "6");
    CInPlaceEdit* first = Editor();
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(Channels().recordHours[1], 6);
    EXPECT_EQ(Text(2, ColumnHours), "6");
    CInPlaceEdit* second = Editor();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->row(), 2);
    EXPECT_EQ(second->selectedText(), "6");
    EXPECT_EQ(QApplication::focusWidget(), second);
    QTest::keyClicks(second, "8");  // replaces the selection
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(Channels().recordHours[1], 8);

    // From the header Tab keeps editing every channel, in the same place.
    OpenEditor(0, ColumnHours);
    // Taken before any typing, because typing can widen the box; the reopened editor must return
    // to this starting place.
    const CRect place = Editor()->rectangle();
    Clear(Editor());
    QTest::keyClicks(Editor(), "5");
    QTest::keyClick(Editor(), Qt::Key_Tab);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Channels().recordHours[n], 5) << n;
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Grid()->editAllChannels);
    EXPECT_EQ(Editor()->rectangle(), place);
    EXPECT_EQ(Editor()->selectedText(), "5");
}

// Each case leaves an uncommitted 9 on channel 2 and then clicks somewhere else. The value has to
// be stored whether or not that click opens a menu. The case that opens another editor must stay
// last, because the checks after the loop look at the editor it leaves behind.
TEST_F(GridEditTest, ClickingElsewhereCommitsTheTypedValue) {
    struct Case {
        const char* name;
        std::function<void()> click;
        bool menuOpens;
    };
    const Case cases[] = {
        {"another control", [this] { QTest::mouseClick(Edit(IDC_EDIT_CAPACITY), Qt::LeftButton); }, false},
        {"left on another cell",
         [this] { QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, CellPoint(3, ColumnQuality)); }, false},
        {"right on another cell", [this] { RightClick(3, ColumnQuality); }, true},
        {"right on the next hours cell, typing them",
         [this] {
             choice = ID_HOURS_TYPE;
             RightClick(3, ColumnHours);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(Model960H);
        OpenEditor(2, ColumnHours);
        // Opening the editor has already recorded its own menu; without clearing it, the count
        // below would be one too high.
        menus.clear();
        Clear(Editor());
        QTest::keyClicks(Editor(), "9");
        c.click();
        EXPECT_EQ(Channels().recordHours[1], 9);
        EXPECT_EQ(Text(2, ColumnHours), "9");
        EXPECT_EQ(menus.size(), c.menuOpens ? 1u : 0u);
        menus.clear();
    }
    // The last click opened a new editor on channel 3, and only that one is open.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->row(), 3);
    // Finished editors are removed by deferred deletion. Running those deletions now leaves only
    // live editors among the grid's children, so a count of 1 proves that none was left over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Grid()->findChildren<CInPlaceEdit*>().size(), 1);
}

TEST_F(GridEditTest, EscCancelsTheEditOfOneChannelOrOfAll) {
    OpenWith(Model960H);
    // Gives channel 2 a value unlike the others. If Esc on the header wrote one value to every
    // channel, this 5 would be lost and the comparison with 24, 5, 24, 24 would fail.
    TypeIntoCell(2, ColumnHours, "5");
    // Clears the mark left by committing the 5, so that IsAnyModified below answers for the
    // cancelled edits alone.
    Grid()->SetCellModified(false, 0, 0);

    TypeIntoCell(3, ColumnHours, "9", Qt::Key_Escape);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Channels().recordHours[2], 24);
    EXPECT_EQ(Text(3, ColumnHours), "24");

    // From the header Esc would have written channel 1's value into every channel.
    TypeIntoCell(0, ColumnHours, "7", Qt::Key_Escape);
    EXPECT_EQ(Editor(), nullptr);
    const int hours[] = {24, 5, 24, 24};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Channels().recordHours[n], hours[n]) << n;
        EXPECT_EQ(Text(n + 1, ColumnHours), std::to_string(hours[n])) << n;
    }
    EXPECT_FALSE(Grid()->IsAnyModified());
    // Esc closed the box only, not the window.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(GridEditTest, EditorRectangleOverTheCellOrBesideIt) {
    struct Case {
        const char* name;
        int model;
        int row;
        int col;
    };
    const Case cases[] = {
        {"one hours cell", Model960H, 3, ColumnHours},
        {"every channel's hours", Model960H, 0, ColumnHours},
        {"every channel's hours, NVR", ModelNvr, 0, ColumnHours},
        {"one bitrate cell", ModelNvr, 2, ColumnBitrate},
        {"every channel's bitrate", ModelNvr, 0, ColumnBitrate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model);
        OpenEditor(c.row, c.col);
        CInPlaceEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        const bool all = c.row == 0;
        CRect cell;
        // For a header edit the reference is the cell of row 1: the box lines up with the first
        // channel's row, not with the header.
        Grid()->GetCellRect(all ? 1 : c.row, c.col, &cell);
        const CRect box = editor->rectangle();
        EXPECT_EQ(box.top, cell.top);
        if (!all) {
            // The cell rectangle includes its last pixel while the box ends one past it, hence the
            // added 1 on the right and bottom.
            EXPECT_EQ(box, (CRect{cell.left, cell.top, cell.right + 1, cell.bottom + 1}));
        } else {
            // Four pixels narrower, two shorter, ending at the cell's left edge; kept inside the grid.
            EXPECT_EQ(box.Width(), cell.CellWidth() - 4);
            EXPECT_EQ(box.Height(), cell.CellHeight() - 2);
            // A cell from 100 to 139 is 40 wide, so the box is 36 wide and starts at 200 - 140 + 4
            // = 64, ending at 100. For a cell from 20 to 59 the formula gives -16, which is raised
            // to 0. The box then reaches past the cell's left edge, so its right side is compared
            // only when left is above 0.
            EXPECT_EQ(box.left, std::max(0, 2 * cell.left - (cell.right + 1) + 4));
            if (box.left > 0) {
                EXPECT_EQ(box.right, cell.left);
            }
        }
        const int border = Grid()->BorderWidth();
        EXPECT_EQ(editor->geometry(), QRect(box.left + border, box.top + border, box.Width(), box.Height()));
        EXPECT_EQ(editor->transparentTextBackground(), all);
        EXPECT_EQ(editor->palette().color(QPalette::Base), QApplication::palette(editor).color(QPalette::Base));
        EXPECT_EQ(editor->GetDlgCtrlID(), kCellEditorId);
        EXPECT_TRUE(editor->property("wantsAllKeys").toBool());
        EXPECT_EQ(editor->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // Opened by a click: caret after the text, nothing selected.
        EXPECT_FALSE(editor->hasSelectedText());
        EXPECT_EQ(editor->cursorPosition(), editor->text().size());
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(GridEditTest, HeaderEditWritesEveryChannel) {
    OpenWith(ModelNvr, StandardNtsc, 8);
    // The lower bound applies to a header edit as well: 300 is stored as 500 in all eight
    // channels.
    TypeIntoCell(0, ColumnBitrate, "300");
    TypeIntoCell(0, ColumnHours, "12");
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(Channels().bitrate[row - 1], 500);
        EXPECT_EQ(Text(row, ColumnBitrate), "500");
        EXPECT_EQ(Channels().recordHours[row - 1], 12);
        EXPECT_EQ(Text(row, ColumnHours), "12");
        EXPECT_TRUE(Modified(*Grid(), row, ColumnHours));
    }
    // Row 0 receives the typing but is no channel, so its caption must survive the commit.
    EXPECT_EQ(Text(0, ColumnHours), LangText("CALCUL_LIST_HEADER_ROW6", true));
    // A later click on one channel edits that channel alone.
    TypeIntoCell(4, ColumnHours, "3");
    EXPECT_FALSE(Grid()->editAllChannels);
    EXPECT_EQ(Channels().recordHours[3], 3);
    EXPECT_EQ(Channels().recordHours[4], 12);
}

TEST_F(GridEditTest, TypingWidensTheBoxButNeverPastTheGrid) {
    OpenWith(ModelNvr);
    const int clientRight = Grid()->GetClientRect().right;
    // Starting at 10 leaves room to grow to the measured width. Starting eight pixels before the
    // client edge leaves almost none, so std::min picks the edge as soon as the text needs more.
    for (const int left : {10, clientRight - 8}) {
        SCOPED_TRACE(left);
        CInPlaceEdit* editor = Grid()->CreateCellEditor({left, 60, left + 4, 80}, kCellEditorStyle, kCellEditorId, 2,
                                                        ColumnBitrate, "", VK_LBUTTON);
        QTest::keyClicks(editor, "123");
        // Measured on the text before the newest character, plus one space.
        const int wanted = left + QFontMetrics(editor->font()).horizontalAdvance(QStringLiteral("12 "));
        EXPECT_EQ(editor->rectangle().right, std::min(wanted, clientRight));
        // QRect::right() is the last pixel inside, so 1 is added before comparing it with the
        // box's exclusive right edge; the border is taken off to get back to client coordinates.
        EXPECT_EQ(editor->geometry().right() + 1 - Grid()->BorderWidth(), std::min(wanted, clientRight));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

TEST_F(GridEditTest, ClosingTheWindowCommitsTheOpenEdit) {
    OpenWith(Model960H);
    OpenEditor(2, ColumnHours);
    Clear(Editor());
    QTest::keyClicks(Editor(), "3");
    // reject hides the dialog without destroying it, so the grid and its channels can still be
    // read afterwards.
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Channels().recordHours[1], 3);
    EXPECT_EQ(Text(2, ColumnHours), "3");
}

namespace {

// A grid that counts its commits, on a window of its own.
class CountingGrid : public CChannelTable {
public:
    CountingGrid(QWidget* parent, int* commits) : CChannelTable(parent), commits_(commits) {}
    // Counts the call, then passes it on to the real commit, so a test can check both how often a
    // value was written and what was stored.
    void CommitCellEdit(int row, int col, const std::string& text) override {
        ++*commits_;
        CChannelTable::CommitCellEdit(row, col, text);
    }

private:
    // Points to a counter outside the grid, so the count can still be read after the grid is gone.
    int* commits_;
};

struct CountingTable {
    CountingTable() {
        window->resize(480, 300);
        grid = new CountingGrid(window.get(), &commits);
        grid->Create({0, 0, 480, 250}, window.get(), IDC_GRID);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 260, 100, 20);
        grid->BuildChannelTable();  // its own model: NTSC, 960H, 4 channels
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->SetFocusCell(2, ColumnHours);
        // Opens the editor directly, without the menu a right click would bring, so no chooser is
        // needed here. The 7 typed below stays uncommitted until a case ends the edit.
        grid->BeginCellEdit(2, ColumnHours, VK_LBUTTON);
        editor = grid->GetInPlaceEdit();
        EXPECT_FALSE(editor.isNull());
        editor->selectAll();
        QTest::keyClicks(editor, "7");
    }

    // Declared before window and therefore destroyed after it: a commit made while the window is
    // torn down still finds a live counter.
    int commits = 0;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CountingGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    // Becomes null by itself when the editor is deleted, which lets the test check that every way
    // of ending an edit also removes the box.
    QPointer<CInPlaceEdit> editor;
};

}  // namespace

// Each case gets a fresh table with 7 typed but not stored, and ends the edit in its own way. One
// action can bring several endings, such as a key press followed by loss of focus, yet only one
// commit may result. Esc and deleting the grid give none.
TEST(CellEditor, EveryWayOfEndingAnEditCommitsAtMostOnce) {
    struct Case {
        const char* name;
        std::function<void(CountingTable&)> end;
        int commits;
    };
    const Case cases[] = {
        {"Enter, pressed and released", [](CountingTable& t) { QTest::keyClick(t.editor, Qt::Key_Return); }, 1},
        {"Enter, pressed twice",
         [](CountingTable& t) {
             // The second press goes to the same editor, which still exists because its deletion
             // is deferred; it must not commit again.
             QTest::keyClick(t.editor, Qt::Key_Enter);
             QTest::keyClick(t.editor, Qt::Key_Enter);
         },
         1},
        {"Tab, then Esc in the new box",
         [](CountingTable& t) {
             // The one commit comes from Tab; Esc in the reopened box adds none and leaves the
             // stored 7 alone.
             QTest::keyClick(t.editor, Qt::Key_Tab);
             ASSERT_NE(t.grid->GetInPlaceEdit(), nullptr);
             QTest::keyClick(t.grid->GetInPlaceEdit(), Qt::Key_Escape);
         },
         1},
        {"Esc", [](CountingTable& t) { QTest::keyClick(t.editor, Qt::Key_Escape); }, 0},
        {"focus moved away", [](CountingTable& t) { t.other->setFocus(); }, 1},
        {"a click elsewhere", [](CountingTable& t) { QTest::mouseClick(t.other, Qt::LeftButton); }, 1},
        {"the window closing", [](CountingTable& t) { t.window->close(); }, 1},
        {"the window destroyed", [](CountingTable& t) { t.window.reset(); }, 1},
        {"FinishEdit called again",
         [](CountingTable& t) {
             t.editor->FinishEdit();
             t.editor->FinishEdit();
         },
         1},
        {"the editor deleted", [](CountingTable& t) { delete t.editor.data(); }, 1},
        // Nobody is left to store the value.
        {"the grid destroyed", [](CountingTable& t) { delete t.grid; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingTable table;
        c.end(table);
        // No event loop runs here, so pending deletions are carried out by hand; without this the
        // editor pointer would not yet be null in the cases that defer it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(table.commits, c.commits);
        EXPECT_TRUE(table.editor.isNull());
        // Once the window is reset, grid is a dangling pointer, so the stored value is read only
        // while the window exists. The case that deletes the grid itself is kept out by its commit
        // count of 0.
        if (c.commits == 1 && table.window) {
            EXPECT_EQ(table.grid->channels().recordHours[1], 7);
        }
    }
}
