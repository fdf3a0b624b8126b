/*
 * Drives the calculator window through its own widgets and compares what it shows with the layout
 * table, the worked examples, the language files and the model behind it. Each test calls Open to
 * build the window, after putting in place the option file, version information or language text
 * that it depends on. Input then goes in through Choose, Type and ClickCalculate, and the checks
 * read the fields, the grid and the boxes list, where warnings land. Row 0 of the grid is the
 * heading, so channel n stands in row n but at index n - 1 of the channel arrays.
 */
#include <QAccessible>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>

#include "dialog_fixture.h"
#include "dialog_layout.h"
#include "menus.h"
#include "version_info.h"
#include "worked_examples.h"

namespace {

// The grid has 5 rows for 4 channels because the heading counts as one. The result field starts as
// "0", which differs from the empty text that a calculation without a recording time leaves.
TEST_F(DialogTest, StartsWithNtscFirstModelFourChannelsAndZeros) {
    Open();
    EXPECT_EQ(Combo(IDC_COMBO_VIDEOMODE)->currentText(), "NTSC");
    EXPECT_EQ(Combo(IDC_COMBO_VIDEOMODE)->count(), 2);
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "960H");
    EXPECT_EQ(Combo(IDC_COMBO_CHANNEL)->currentText(), "4");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "0");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "0");
    EXPECT_EQ(Result(), "0");
    // The keyboard focus starts in the capacity field, not in the first list.
    EXPECT_EQ(dlg->focusWidget(), Edit(IDC_EDIT_CAPACITY));
    EXPECT_EQ(Grid()->GetRowCount(), 5);
    EXPECT_EQ(Grid()->GetItemText(1, ColumnResolution), "CIF");
}

TEST_F(DialogTest, ControlsStandWhereTheLayoutPutsThem) {
    Open();
    // The original client area under the menu bar, the disk array's row, the recorder's limits and
    // the status line under it; nothing else.
    QWidget* area = dlg->clientArea();
    // The menu bar's height depends on the style and font, so it is measured here and the
    // positions below are built on it instead of on fixed numbers.
    const int bar = dlg->menuBar()->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(dlg->menuBar()->geometry(), QRect(0, 0, kClientWidth, bar));
    EXPECT_EQ(area->geometry(), QRect(0, bar, kClientWidth, kClientHeight));
    const QWidget* arrayRow = dlg->arrayLevelList()->parentWidget();
    const int row = arrayRow->height();
    EXPECT_EQ(row, kArrayRowHeight);
    // Its controls fit the fixed height, with the row's top margin.
    EXPECT_LE(dlg->arrayLevelList()->sizeHint().height(), row - 4);
    EXPECT_GT(row, 0);
    EXPECT_EQ(arrayRow->geometry(), QRect(0, bar + kClientHeight, kClientWidth, row));
    // The recorder's limits in a row of the same height under it.
    const QWidget* limitsRow = dlg->baysField()->parentWidget();
    EXPECT_EQ(limitsRow->geometry(), QRect(0, bar + kClientHeight + row, kClientWidth, row));
    EXPECT_LE(dlg->baysField()->sizeHint().height(), row - 4);
    // The status line starts under the bar, the client area and two rows of equal height. The
    // window's full height below adds the status line to the same sum, so a new row must change
    // both.
    EXPECT_EQ(dlg->statusLine()->geometry(), QRect(0, bar + kClientHeight + 2 * row, kClientWidth, kStatusLineHeight));
    EXPECT_EQ(dlg->size(), QSize(kClientWidth, bar + kClientHeight + 2 * row + kStatusLineHeight));
    // Positions in the table are relative to the client area. The parent is checked before the
    // position because the same x and y under another parent would be another place in the window.
    for (const ControlLayout& c : kDialogLayout) {
        QWidget* w = dlg->GetDlgItem(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->parentWidget(), area) << c.id;
        EXPECT_EQ(w->pos(), QPoint(c.x, c.y)) << c.id;
        EXPECT_EQ(w->width(), c.width) << c.id;
        // QRect::bottom() is top + height - 1, so the last row of pixels a control may use is
        // kClientHeight - 1. Height is only bounded here, while position and width must match the
        // table exactly.
        EXPECT_LE(w->geometry().bottom(), kClientHeight - 1) << c.id;
    }
    EXPECT_EQ(dlg->setupPanel()->parentWidget(), area);
    EXPECT_EQ(dlg->setupPanel()->geometry(), QRect(kPanelX, kPanelY, kPanelWidth, kPanelHeight));
    // The whole table fits the panel: 17 rows of 16 channels need 50 + 16 x 20 pixels.
    EXPECT_GE(kPanelHeight, 50 + 16 * 20);
}

// Walks Qt's focus chain from the first entry of kTabOrder and expects the next stop in the client
// area to be the next entry. The walk goes on from the widget it really found, so one control out
// of place can also fail the entries after it.
TEST_F(DialogTest, TabOrderFollowsTheLayoutTable) {
    Open();
    QWidget* w = dlg->GetDlgItem(kTabOrder[0]);
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
        w = w->nextInFocusChain();
        // The chain also holds widgets where Tab does not stop, and the controls of the rows under
        // the client area, so these are passed over. isVisibleTo asks whether a widget would show
        // if the dialog were shown, which works before show() is called.
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(dlg.get()) || w->parentWidget() != dlg->clientArea())
            w = w->nextInFocusChain();
        EXPECT_EQ(w, dlg->GetDlgItem(kTabOrder[i])) << "after " << kTabOrder[i - 1];
    }
}

// The worked examples that need no change of the channel table, typed into the window.
TEST_F(DialogTest, WorkedExamplesTypedIntoTheWindow) {
    Open();
    for (const WorkedExample& e : kWorkedExamples) {
        if (e.resolution || e.frameRate) continue;
        SCOPED_TRACE(e.name);
        // The order matters: a change of model or video standard puts the capacity back to 0, so
        // the lists are set first and the two numbers typed last. One window serves all the
        // examples, so each of these inputs is set again every time.
        Choose(IDC_COMBO_MODEL, ModelTypeName(e.model));
        Choose(IDC_COMBO_CHANNEL, std::to_string(e.channels).c_str());
        Choose(IDC_COMBO_VIDEOMODE, e.standard == StandardPal ? "PAL" : "NTSC");
        Type(IDC_EDIT_HDDCOUNT, std::to_string(e.disks).c_str());
        Type(IDC_EDIT_CAPACITY, std::to_string(e.capacity).c_str());
        ClickCalculate();
        EXPECT_EQ(boxes.empty(), true);
        EXPECT_EQ(Result(), ShownText(e));
    }
}

// One disk of 10 GB is a valid input, so there is no warning, but nothing is left to record on.
// The result is then empty, not "0" and not a negative time.
TEST_F(DialogTest, CapacityWithinTheReserveGivesAnEmptyResult) {
    Open();
    Choose(IDC_COMBO_MODEL, "TVI");
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "10");
    ClickCalculate();
    EXPECT_EQ(boxes.empty(), true);
    EXPECT_EQ(Result(), "");
}

// With both fields at 0 only the capacity warning appears, which shows that the capacity is
// checked first and that the check stops there. A later warning about the disks must leave the
// earlier result standing.
TEST_F(DialogTest, CapacityWarningComesFirstAndDiskWarningKeepsTheResult) {
    Open();
    Type(IDC_EDIT_HDDCOUNT, "0");
    Type(IDC_EDIT_CAPACITY, "0");
    ClickCalculate();
    // This must be an ASSERT, because the lines below index boxes[0] and would read past the end
    // of an empty list.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LangText("CALCUL_MSG_INPUT_CAPACITYSIZE"));
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes[0].caption, dlg->windowTitle().toStdString());

    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    ClickCalculate();
    ASSERT_EQ(Result(), "9 days 3 hours");
    Type(IDC_EDIT_HDDCOUNT, "0");
    ClickCalculate();
    // The list is not cleared in this test, so 2 also proves that the successful calculation in
    // between gave no warning.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "ERROR : Please Insert HDD COUNT");
    EXPECT_EQ(Result(), "9 days 3 hours");
}

TEST_F(DialogTest, PastedNegativeOrHugeNumbersWarnLikeZero) {
    Open();
    // A null message stands for the disk count warning, whose text is a literal and not a language
    // key. In the "-2" case the capacity is valid, so the check gets as far as the disks.
    // 99999999999 is above 2147483647, the largest 32-bit int, and is treated like 0 instead of
    // being cut down to some other number.
    const struct {
        const char* disks;
        const char* capacity;
        const char* message;
    } cases[] = {
        {"1", "-500", "CALCUL_MSG_INPUT_CAPACITYSIZE"},
        {"-2", "500", nullptr},
        {"1", "99999999999", "CALCUL_MSG_INPUT_CAPACITYSIZE"},
        {"1", "abc", "CALCUL_MSG_INPUT_CAPACITYSIZE"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that a size of 1 and boxes[0] speak of this case alone.
        boxes.clear();
        // setText stands for a paste: the validator sees only typed keys.
        Edit(IDC_EDIT_HDDCOUNT)->setText(c.disks);
        Edit(IDC_EDIT_CAPACITY)->setText(c.capacity);
        ClickCalculate();
        ASSERT_EQ(boxes.size(), 1u) << c.disks << " " << c.capacity;
        EXPECT_EQ(boxes[0].text, c.message ? LangText(c.message) : "ERROR : Please Insert HDD COUNT");
    }
}

TEST_F(DialogTest, TypedLettersAndSignsNeverReachTheFields) {
    Open();
    // The sign and the letters are refused one key at a time while the digits around them are
    // taken, so "-5a0x0" leaves 5, 0 and 0.
    Type(IDC_EDIT_CAPACITY, "-5a0x0");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "500");
}

// Both numbers are the largest 32-bit int, so each passes its own check. Their product is
// 4611686014132420609, which fits in 64 bits, while in 32 bits it would wrap to 1.
TEST_F(DialogTest, HugeProductStaysSixtyFourBit) {
    Open();
    Choose(IDC_COMBO_MODEL, "NVR");
    Type(IDC_EDIT_HDDCOUNT, "2147483647");
    Type(IDC_EDIT_CAPACITY, "2147483647");
    ClickCalculate();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Result(), "");  // beyond 68 years, not a wrapped product
}

// The inputs are valid, so this covers the selection on the path where a result is calculated.
TEST_F(DialogTest, CalculateClearsTheSelection) {
    Open();
    // The flag is added to the state the cell already has, so its other bits stay as they were.
    // The check at the end masks them out for the same reason.
    Grid()->SetItemState(1, ColumnQuality, Grid()->GetItemState(1, ColumnQuality) | CellSelected);
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    ClickCalculate();
    EXPECT_EQ(Grid()->GetItemState(1, ColumnQuality) & CellSelected, 0u);
}

// A change of standard puts the capacity and the result back to 0 but keeps the disk count, here
// 3. The frame rates are checked in the grid's text and in the channel array, since the two must
// agree.
TEST_F(DialogTest, VideoStandardChangeZeroesFieldsAndResetsRates) {
    Open();
    Type(IDC_EDIT_HDDCOUNT, "3");
    Type(IDC_EDIT_CAPACITY, "500");
    ClickCalculate();
    Choose(IDC_COMBO_VIDEOMODE, "PAL");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "0");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "3");
    EXPECT_EQ(Grid()->GetItemText(2, ColumnFrameRate), "25");
    EXPECT_EQ(Grid()->channels().frameRate[1], 25);
    // videoStandard() is read as a truth value here: it is nonzero for PAL.
    EXPECT_TRUE(dlg->setupPanel()->videoStandard());
    // Reset keeps PAL.
    QTest::mouseClick(Item<QPushButton>(IDC_BUTTON_RESET), Qt::LeftButton);
    EXPECT_EQ(Grid()->GetItemText(4, ColumnFrameRate), "25");
    EXPECT_EQ(Grid()->channels().frameRate[3], 25);
    EXPECT_TRUE(dlg->setupPanel()->videoStandard());
}

// An NVR shows the bitrate column where a 960H shows other ones. A hidden column keeps its index
// and gets width 0, so the column numbers hold for both models and only widths and headings
// change.
TEST_F(DialogTest, ModelChangeFromNvrTo960HRebuildsTheTable) {
    Open();
    Choose(IDC_COMBO_MODEL, "NVR");
    Choose(IDC_COMBO_CHANNEL, "16");
    EXPECT_EQ(Grid()->GetRowCount(), 17);
    EXPECT_EQ(Grid()->GetColumnWidth(1), 0);
    EXPECT_EQ(Grid()->GetColumnWidth(2), 125);
    EXPECT_EQ(Grid()->GetItemText(0, ColumnBitrate), "Max\r\nBitrate");
    EXPECT_EQ(Grid()->GetItemText(0, ColumnQuality), "");
    EXPECT_EQ(Grid()->GetItemText(16, ColumnBitrate), "4096");
    EXPECT_EQ(Grid()->channels().bitrate[15], 4096);
    // The capacity and a channel switched off are set only to be lost: after the change of model
    // the capacity must be 0 again and record[2], the channel in row 3, must be 1 again.
    Type(IDC_EDIT_CAPACITY, "700");
    dlg->model().Command(3, ColumnChannel, ID_RECORD_OFF);

    Choose(IDC_COMBO_MODEL, "960H");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "0");
    EXPECT_EQ(Result(), "0");
    EXPECT_EQ(Grid()->GetColumnWidth(2), 0);
    EXPECT_EQ(Grid()->GetColumnWidth(3), 97);
    EXPECT_EQ(Grid()->GetItemText(0, ColumnBitrate), "");
    EXPECT_EQ(Grid()->GetItemText(0, ColumnFrameRate), LangText("CALCUL_LIST_HEADER_ROW5", true));
    EXPECT_EQ(Grid()->GetItemText(7, ColumnResolution), "CIF");
    EXPECT_EQ(Grid()->channels().resolution[6], ResCif);
    EXPECT_EQ(Grid()->channels().record[2], 1);
    EXPECT_EQ(dlg->setupPanel()->modelType(), Model960H);
    EXPECT_EQ(Grid()->channels().modelType, Model960H);

    // Going from 16 channels to 4 must also take rows away: 17 become 5.
    Choose(IDC_COMBO_CHANNEL, "4");
    EXPECT_EQ(Grid()->GetRowCount(), 5);
    EXPECT_EQ(dlg->setupPanel()->channelCount(), 4);
}

// The model is chosen while the standard is still NTSC, so the later change to PAL must bring the
// rates to 25 and leave the resolution at 720P.
TEST_F(DialogTest, AhdOnPalShows720PAnd25) {
    Open();
    Choose(IDC_COMBO_MODEL, "AHD_720P");
    Choose(IDC_COMBO_VIDEOMODE, "PAL");
    // Four rows because the window starts with 4 channels and this test does not change that.
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(Grid()->GetItemText(row, ColumnResolution), "720P");
        EXPECT_EQ(Grid()->GetItemText(row, ColumnFrameRate), "25");
        EXPECT_EQ(Grid()->channels().resolution[row - 1], Res720P);
        EXPECT_EQ(Grid()->channels().frameRate[row - 1], 25);
    }
}

// One option file and the model list expected from it. A null option means that no file is
// written. Each entry pairs the shown text with the item data, which stays with the model wherever
// it stands in the list: with OEM=1, "HD-SDI UNIV" is the first entry and still carries 2.
struct OemCase {
    const char* option;
    std::vector<std::pair<QString, int>> entries;
};

// Section and key are read without regard to case or to spaces around the equals sign. A missing
// file, unreadable content and -1 give the full list, while 5 and a number too large for an
// integer give an empty one.
TEST_F(DialogTest, OemOptionRestrictsTheModelList) {
    const OemCase cases[] = {
        {nullptr,
         {{"960H", 0}, {"HD-SDI", 1}, {"HD-SDI UNIV", 2}, {"NVR", 3}, {"TVI", 4}, {"CVI", 5}, {"AHD_720P", 6}}},
        {"[COMMON]\nOEM=1\n", {{"HD-SDI UNIV", 2}}},
        {"[common]\noem = 2\n", {{"NVR", 3}}},
        {"[COMMON]\nOEM=5\n", {}},
        {"[COMMON]\nOEM=-1\n",
         {{"960H", 0}, {"HD-SDI", 1}, {"HD-SDI UNIV", 2}, {"NVR", 3}, {"TVI", 4}, {"CVI", 5}, {"AHD_720P", 6}}},
        {"garbage\x01\x02 no section",
         {{"960H", 0}, {"HD-SDI", 1}, {"HD-SDI UNIV", 2}, {"NVR", 3}, {"TVI", 4}, {"CVI", 5}, {"AHD_720P", 6}}},
        {"[COMMON]\nOEM=99999999999999999999\n", {}},
    };
    for (const OemCase& c : cases) {
        // Without this the file of the previous case would still be there for a case that writes
        // none. fs::remove does not fail when there is no file.
        fs::remove(folder_ / "language" / "Option.ini");
        if (c.option) WriteOption(c.option);
        Open();
        QComboBox* models = Combo(IDC_COMBO_MODEL);
        // The sizes must match before the loop, which uses the list's count to index c.entries.
        ASSERT_EQ(models->count(), static_cast<int>(c.entries.size())) << (c.option ? c.option : "none");
        for (int i = 0; i < models->count(); ++i) {
            EXPECT_EQ(models->itemText(i), c.entries[i].first);
            EXPECT_EQ(models->itemData(i).toInt(), c.entries[i].second);
        }
    }
}

// With NVR as the single entry nobody changes the model after opening, so the first table must
// already have the NVR's columns and bitrates.
TEST_F(DialogTest, OemTwoBuildsTheFirstTableForNvr) {
    WriteOption("[COMMON]\nOEM=2\n");
    Open();
    EXPECT_EQ(Grid()->channels().isNvr, 1);
    EXPECT_EQ(Grid()->GetColumnWidth(2), 125);
    EXPECT_EQ(Grid()->GetItemText(1, ColumnBitrate), "4096");
}

// With no model to choose, the model type is -1. The table still has its 4 channels and the
// heading, and Calculate gives neither a warning nor a time, although both numbers are valid.
TEST_F(DialogTest, EmptyModelListGivesAnEmptyResultSafely) {
    WriteOption("[COMMON]\nOEM=5\n");
    Open();
    EXPECT_EQ(dlg->setupPanel()->modelType(), -1);
    EXPECT_EQ(Grid()->GetRowCount(), 5);
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    ClickCalculate();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Result(), "");
}

// By default a QDialog closes on Escape and lets Return press a default button. Neither may happen
// here, whichever control has the focus.
TEST_F(DialogTest, EscapeAndReturnCloseNothingAndPressNothing) {
    Open();
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // Valid numbers, so that a stray press of Calculate would show: the result would turn from "0"
    // into "9 days 3 hours".
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    for (int id : {IDC_EDIT_CAPACITY, IDC_BUTTON_CALCULATE, IDC_BUTTON_RESET, IDCANCEL, IDC_EDIT_HDDCOUNT}) {
        dlg->GetDlgItem(id)->setFocus();
        QTest::keyClick(dlg->GetDlgItem(id), Qt::Key_Return);
        QTest::keyClick(dlg->GetDlgItem(id), Qt::Key_Enter);
        QTest::keyClick(dlg->GetDlgItem(id), Qt::Key_Escape);
    }
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // QDialog::Rejected is 0 as well, which is also the value before the dialog ends, so the
    // visibility check above is the one that proves Escape did not close it.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(Result(), "0");                           // Calculate was not pressed
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "500");  // nor Reset
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogTest, CloseButtonEndsTheDialog) {
    Open();
    // Shown first, since a dialog that was never shown is not visible either and the check below
    // would prove nothing.
    dlg->show();
    QTest::mouseClick(Item<QPushButton>(IDCANCEL), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

TEST_F(DialogTest, TitleComesFromTheVersionInformation) {
    {
        // The version information is replaced for the length of this block only. The window reads
        // it while it is built, so the object must exist before Open.
        const ScopedVersionInfo version(
            VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2, 2, 2, 0"}, {"PrivateBuild", "110"}});
        Open();
        EXPECT_EQ(dlg->windowTitle(), "Calc 2, 2, 2, 0 (110)");
    }
    {
        // Without the private build number the title is empty as a whole, not put together from
        // the two parts that are there.
        const ScopedVersionInfo version(VersionInfoTable{{"ProductName", "Calc"}, {"ProductVersion", "2, 2, 2, 0"}});
        Open();
        EXPECT_EQ(dlg->windowTitle(), "");
    }
    {
        // nullopt stands for a program with no version information at all, as against a table that
        // lacks an entry.
        const ScopedVersionInfo version(std::nullopt);
        Open();
        EXPECT_EQ(dlg->windowTitle(), "");
    }
}

// Copies the English language file without the Calculate button's line and loads the copy. A
// missing text must cost the button its label and nothing else.
TEST_F(DialogTest, MissingButtonTextLeavesAWorkingButton) {
    const fs::path file = folder_ / "language" / "eng_lang_calculator.ini";
    std::ifstream in(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    std::ofstream out(file);
    // rfind with position 0 can match only at the start of the line, so it works as a "starts
    // with" test and a line that has the key further on is kept.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("CALCUL_COMMON_CAL_BUTTON", 0) != 0) out << line << "\n";
    // Closed before loading, because the last lines could otherwise still sit in the stream's
    // buffer and be missing from the file.
    out.close();
    AppLangIni().LoadLangFile(file.string());
    Open();
    EXPECT_EQ(Item<QPushButton>(IDC_BUTTON_CALCULATE)->text(), "");
    Type(IDC_EDIT_HDDCOUNT, "1");
    Type(IDC_EDIT_CAPACITY, "500");
    ClickCalculate();
    EXPECT_EQ(Result(), "9 days 3 hours");
}

// Every language's labels, buttons and list entries fit their controls.
TEST_F(DialogTest, EveryLanguageFitsItsControls) {
    const char* codes[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};
    for (const char* code : codes) {
        // The language must be loaded before Open, which takes the texts while it builds the
        // window. Stopping here on failure keeps the previous language from being measured under
        // this one's name.
        ASSERT_TRUE(AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code +
                                              "_lang_calculator.ini"));
        Open();
        for (const ControlLayout& c : kDialogLayout) {
            QWidget* w = dlg->GetDlgItem(c.id);
            // Measured with the control's own font, as it may differ from the application's.
            QFontMetrics fm(w->font());
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_FALSE(label->text().isEmpty()) << code << " " << c.id;
                EXPECT_LE(fm.horizontalAdvance(label->text()), label->width()) << code << " " << c.id;
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                // Button texts need 8 pixels to spare and group titles 16, while a label may fill
                // its whole width. Only labels must have a text here.
                EXPECT_LE(fm.horizontalAdvance(button->text()) + 8, button->width()) << code << " " << c.id;
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                EXPECT_LE(fm.horizontalAdvance(group->title()) + 16, group->width()) << code;
            }
        }
        // The widest allowance is for the list: its second entry plus 24 pixels must stay within
        // 150.
        EXPECT_LE(QFontMetrics(Combo(IDC_COMBO_VIDEOMODE)->font())
                          .horizontalAdvance(Combo(IDC_COMBO_VIDEOMODE)->itemText(1)) +
                      24,
                  150);
    }
}

}  // namespace

namespace {

// What a screen reader calls the fields, lists and buttons: the language file's words.
TEST_F(DialogTest, FieldsListsAndButtonsHaveAccessibleNamesFromTheLanguageFile) {
    Open();
    // The names are spelled out instead of being looked up by key, so a wrong entry in the
    // language file fails here too.
    const std::pair<int, const char*> named[] = {
        {IDC_EDIT_RESULT, "Recording time"},
        {IDC_EDIT_HDDCOUNT, "Number of disks"},
        {IDC_EDIT_CAPACITY, "Capacity of one disk in GB"},
        {IDC_BUTTON_CALCULATE, "Calculate"},
        {IDC_BUTTON_RESET, "Reset"},
        {IDCANCEL, "Close"},
    };
    for (const auto& [id, name] : named) {
        // Asks Qt for the same interface that assistive software gets. Qt owns it, so it is not
        // deleted here.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(dlg->GetDlgItem(id));
        ASSERT_NE(iface, nullptr) << id;
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), name) << id;
    }
    // On Linux a list is read by its label and its current entry; the name is there for the
    // platforms that read it.
    EXPECT_EQ(Combo(IDC_COMBO_VIDEOMODE)->accessibleName().toStdString(), "Video standard");
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->accessibleName().toStdString(), "Model type");
    EXPECT_EQ(Combo(IDC_COMBO_CHANNEL)->accessibleName().toStdString(), "Number of channels");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Grid());
    EXPECT_EQ(table->text(QAccessible::Name).toStdString(), "Channel table");
}

}  // namespace

namespace {

// The window is a view of its model: a change made there by another door (the page, a test) shows
// in the lists, the fields, the table, the result, the status line and the title.
TEST_F(DialogTest, TheWindowShowsWhatItsModelHolds) {
    // Nothing is typed or clicked in this test: every change goes into the model, and the widgets
    // must follow without a call to refresh them.
    Open();
    durnell_model::CalculatorModel& model = dlg->model();
    // Taken before the first change, because an unsaved change puts "*" in front of the title and
    // MarkSaved at the end must bring back exactly this text.
    const QString plain = dlg->windowTitle();
    model.SetDisksText("1");
    model.SetCapacityText("500");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "1");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "500");
    EXPECT_EQ(dlg->windowTitle(), "*" + plain);
    // Calculate returns the message to show, so an empty string means that it went through.
    ASSERT_EQ(model.Calculate(), "");
    EXPECT_EQ(Result(), "9 days 3 hours");

    // A change to the table after calculating leaves the old time in place but sets it in italics,
    // and the status line gets a text, so the time can be told from a current one.
    model.Command(1, ColumnQuality, ID_QUALITY_L);
    EXPECT_EQ(Grid()->GetItemText(1, ColumnQuality), "Low");
    EXPECT_EQ(Result(), "9 days 3 hours");
    EXPECT_TRUE(Edit(IDC_EDIT_RESULT)->font().italic());
    EXPECT_EQ(dlg->statusLine()->text().toStdString(), model.StatusText());
    EXPECT_FALSE(dlg->statusLine()->text().isEmpty());

    model.SetArray({ArrayLevel::Raid5, 1});
    // Compared through the item data, which holds the level's number, so the order of the entries
    // in the list does not matter.
    EXPECT_EQ(dlg->arrayLevelList()->currentData().toInt(), static_cast<int>(ArrayLevel::Raid5));
    EXPECT_EQ(dlg->sparesBox()->value(), 1);

    model.ChooseModelType(ModelTvi);
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "TVI");
    EXPECT_EQ(Grid()->GetItemText(1, ColumnResolution), "1080P");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "0");
    EXPECT_EQ(Result(), "0");
    model.ChooseVideoStandard(StandardPal);
    // Here the position itself is compared, so the entries of this list must stay in the order of
    // the standard's values.
    EXPECT_EQ(Combo(IDC_COMBO_VIDEOMODE)->currentIndex(), StandardPal);
    model.ChooseChannelCount(8);
    EXPECT_EQ(Combo(IDC_COMBO_CHANNEL)->currentText(), "8");
    EXPECT_EQ(Grid()->GetRowCount(), 9);

    model.MarkSaved();
    EXPECT_EQ(dlg->windowTitle(), plain);
}

}  // namespace
