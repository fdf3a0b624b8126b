// Right clicks and double-clicks on the channel table: which menu opens, what its commands write.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "edit_fixture.h"

namespace {

constexpr COLORREF kRightSelection = RGB(132, 181, 222);

const std::string kOnOff = "On=32776,Off=32777";
const std::string kQuality = "Very Low=32854,Low=32853,Medium=32852,High=32851,Very High=32850";
const std::string kNtscRates =
    "Off=32799,2=32801,3=32802,4=32803,5=32804,6=32805,8=32806,10=32807,15=32808,30=32809,60=32810!,120=32811!";
const std::string kPalRates =
    "Off=32787,2=32789,3=32790,4=32791,5=32792,6=32793,8=32794,13=32795,25=32796,50=32797!,100=32798!";
const std::string kRes960H = "CIF=32819,2CIF=32820,D1=32821,960H=32822,-";
const std::string kResHdSdi = "HD720P=32823,HD1080P=32824";
const std::string kResUniv = "CIF=32819,D1=32821,960H=32822,HD720P=32823,HD1080P=32824";
const std::string kResAhd = "CIF=32819,D1=32821,960H=32822,HD720P=32823";
const std::string kEditor = "editor";
// The NVR bitrate: type it, or estimate it from the camera.
const std::string kBitrate = "&Type Bitrate\u2026=32870,&Estimate from Camera\u2026=32871";
// The hours: type them, or the share of them recorded on motion.
const std::string kHours = "&Type Hours\u2026=32872,Record on &Motion\u2026=32873";

struct ColumnCase {
    const char* name;
    int model;
    int standard;
    int col;
    std::string expected;  // the menu, or kEditor
};

const ColumnCase kColumnCases[] = {
    {"960H switch", Model960H, StandardNtsc, ColumnChannel, kOnOff},
    {"960H quality", Model960H, StandardNtsc, ColumnQuality, kQuality},
    {"960H resolution", Model960H, StandardNtsc, ColumnResolution, kRes960H},
    {"960H NTSC rate", Model960H, StandardNtsc, ColumnFrameRate, kNtscRates},
    {"960H PAL rate", Model960H, StandardPal, ColumnFrameRate, kPalRates},
    {"960H hours", Model960H, StandardNtsc, ColumnHours, kHours},
    {"HD-SDI resolution", ModelHdSdi, StandardNtsc, ColumnResolution, kResHdSdi},
    {"HD-SDI UNIV resolution", ModelHdSdiUniv, StandardNtsc, ColumnResolution, kResUniv},
    {"TVI resolution", ModelTvi, StandardPal, ColumnResolution, kResUniv},
    {"CVI resolution", ModelCvi, StandardNtsc, ColumnResolution, kResUniv},
    {"AHD_720P resolution", ModelAhd720P, StandardNtsc, ColumnResolution, kResAhd},
    {"AHD_720P PAL rate", ModelAhd720P, StandardPal, ColumnFrameRate, kPalRates},
    {"NVR switch", ModelNvr, StandardNtsc, ColumnChannel, kOnOff},
    {"NVR bitrate", ModelNvr, StandardNtsc, ColumnBitrate, kBitrate},
    {"NVR rate", ModelNvr, StandardNtsc, ColumnFrameRate, kNtscRates},
    {"NVR hours", ModelNvr, StandardPal, ColumnHours, kHours},
};

}  // namespace

TEST_F(GridEditTest, EachColumnOpensItsMenuOrTheEditor) {
    for (const ColumnCase& c : kColumnCases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model, c.standard);
        menus.clear();
        RightClick(2, c.col);
        if (c.expected == kEditor) {
            EXPECT_TRUE(menus.empty());
            ASSERT_NE(Editor(), nullptr);
            EXPECT_EQ(Editor()->row(), 2);
            EXPECT_EQ(Editor()->column(), c.col);
            EXPECT_FALSE(Grid()->editAllChannels);
        } else {
            ASSERT_EQ(menus.size(), 1u);
            EXPECT_EQ(menus[0].items, c.expected);
            EXPECT_EQ(DescribeMenu(*Grid()->GetPopupMenu()), c.expected);  // kept after it closed
            EXPECT_EQ(Editor(), nullptr);
        }
        // Either way the right press selected the cell, in the right button's colour.
        EXPECT_EQ(Grid()->GetFocusCell(), (CCellID{2, c.col}));
        EXPECT_EQ(Grid()->GetSelectedCells().size(), 1u);
        EXPECT_EQ(Grid()->GetItemState(2, c.col) & CellSelected, CellSelected);
        EXPECT_EQ(Grid()->selectionColour, kRightSelection);
    }
}

TEST_F(GridEditTest, LeftDoubleClickOpensWhatARightClickOpens) {
    OpenWith(Model960H);
    DoubleClick(3, ColumnQuality);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items, kQuality);
    EXPECT_EQ(menus[0].position, MenuCorner(3, ColumnQuality));

    DoubleClick(3, ColumnHours);
    EXPECT_EQ(menus.size(), 1u);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->row(), 3);
}

TEST_F(GridEditTest, RefusedClicksSelectNothingAndOpenNothing) {
    struct Case {
        const char* name;
        int model;
        int row;
        int col;
    };
    // The columns a layout hides need no case: no press lands on them (grid_tests). Channel 2 is
    // switched off.
    const Case cases[] = {
        {"switched-off channel outside column 0", Model960H, 2, ColumnQuality},
        {"switched-off channel's hours", ModelNvr, 2, ColumnHours},
        {"switched-off channel's bitrate", ModelNvr, 2, ColumnBitrate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model);
        ASSERT_TRUE(dlg->model().Command(2, ColumnChannel, ID_RECORD_OFF));
        RightClick(c.row, c.col);
        EXPECT_TRUE(menus.empty());
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(Grid()->GetClickCell(), (CCellID{c.row, c.col}));
        EXPECT_EQ(Grid()->GetFocusCell(), CCellID{});
        EXPECT_TRUE(Grid()->GetSelectedCells().empty());
    }

    // Below the last channel there is no cell at all.
    CRect last;
    Grid()->GetCellRect(4, ColumnChannel, &last);
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, GridPoint(20, last.bottom + 10));
    EXPECT_FALSE(Grid()->IsValidCell(Grid()->GetClickCell()));
    EXPECT_TRUE(menus.empty());
    EXPECT_TRUE(Grid()->GetSelectedCells().empty());
}

TEST_F(GridEditTest, ASwitchedOffChannelAnswersOnlyInItsNumberColumn) {
    OpenWith(Model960H);
    ChooseFromMenu(0, ColumnChannel, ID_RECORD_OFF);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Channels().record[n], 0);
    EXPECT_EQ(Text(2, ColumnChannel), "2");  // no text changes

    menus.clear();
    RightClick(2, ColumnResolution);
    RightClick(2, ColumnHours);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(Editor(), nullptr);

    ChooseFromMenu(2, ColumnChannel, ID_RECORD_ON);
    EXPECT_EQ(Channels().record[1], 1);
    EXPECT_EQ(Channels().record[0], 0);
    RightClick(0, ColumnQuality);  // the header row always answers
    EXPECT_EQ(menus.size(), 2u);
}

TEST_F(GridEditTest, HeaderCommandsApplyToEveryChannel) {
    OpenWith(Model960H, StandardNtsc, 8);
    ChooseFromMenu(0, ColumnQuality, ID_QUALITY_L);
    ASSERT_EQ(menus.size(), 1u);
    // The header press selects the whole column and puts the focus on channel 1.
    EXPECT_EQ(menus[0].position, MenuCorner(1, ColumnQuality));
    EXPECT_EQ(Grid()->GetFocusCell(), (CCellID{1, ColumnQuality}));
    EXPECT_EQ(Grid()->GetSelectedCells().size(), 8u);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(Channels().quality[row - 1], QualityLow);
        EXPECT_EQ(Text(row, ColumnQuality), "Low");
    }
    EXPECT_EQ(Text(0, ColumnQuality), LangText("CALCUL_LIST_HEADER_ROW2", true));  // the header keeps its caption

    ChooseFromMenu(0, ColumnFrameRate, ID_NTSC_15);
    EXPECT_EQ(menus.back().position, MenuCorner(1, ColumnFrameRate));
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(Channels().frameRate[row - 1], 15);
        EXPECT_EQ(Text(row, ColumnFrameRate), "15");
    }

    // A resolution from the header puts every channel back to the base rate.
    ChooseFromMenu(0, ColumnResolution, ID_RES_D1);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(Channels().resolution[row - 1], ResD1);
        EXPECT_EQ(Text(row, ColumnResolution), "D1");
        EXPECT_EQ(Channels().frameRate[row - 1], 30);
        EXPECT_EQ(Text(row, ColumnFrameRate), "30");
    }
}

TEST_F(GridEditTest, OneChannelsResolutionResetsOnlyItsRate) {
    for (int standard : {StandardNtsc, StandardPal}) {
        SCOPED_TRACE(standard);
        OpenWith(Model960H, standard);
        const int slow = standard == StandardPal ? ID_PAL_13 : ID_NTSC_15;
        ChooseFromMenu(0, ColumnFrameRate, slow);
        const int slowRate = Channels().frameRate[0];
        ChooseFromMenu(2, ColumnResolution, ID_RES_960H);
        EXPECT_EQ(Channels().resolution[1], Res960H);
        EXPECT_EQ(Text(2, ColumnResolution), "960H");
        const int base = standard == StandardPal ? 25 : 30;
        EXPECT_EQ(Channels().frameRate[1], base);
        EXPECT_EQ(Text(2, ColumnFrameRate), std::to_string(base));
        for (int row : {1, 3, 4}) {
            EXPECT_EQ(Channels().frameRate[row - 1], slowRate);
            EXPECT_EQ(Channels().resolution[row - 1], ResCif);
        }
    }
}

TEST_F(GridEditTest, ResolutionTextsFollowTheModel) {
    struct Case {
        int model;
        int command;
        int resolution;
        const char* text;
    };
    const Case cases[] = {
        {ModelHdSdi, ID_RES_720P, Res720P, "HD720P"},   {ModelHdSdi, ID_RES_1080P, Res1080P, "HD1080P"},
        {ModelHdSdiUniv, ID_RES_720P, Res720P, "720P"}, {ModelTvi, ID_RES_1080P, Res1080P, "1080P"},
        {ModelCvi, ID_RES_720P, Res720P, "720P"},       {ModelAhd720P, ID_RES_CIF, ResCif, "CIF"},
        {Model960H, ID_RES_2CIF, Res2Cif, "2CIF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModelTypeName(c.model) + std::string(" ") + c.text);
        OpenWith(c.model);
        ChooseFromMenu(3, ColumnResolution, c.command);
        EXPECT_EQ(Channels().resolution[2], c.resolution);
        EXPECT_EQ(Text(3, ColumnResolution), c.text);
    }
}

TEST_F(GridEditTest, HeaderRateWhileResolutionsDifferShowsTheMessageOnly) {
    OpenWith(ModelTvi, StandardPal);
    ChooseFromMenu(2, ColumnFrameRate, ID_PAL_5);
    ChooseFromMenu(3, ColumnResolution, ID_RES_D1);  // channel 3 back at 25, now at another resolution
    menus.clear();
    choice = ID_PAL_8;
    RightClick(0, ColumnFrameRate);
    EXPECT_TRUE(menus.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, LangText("CALCUL_MSG_MESSAGE_RES", true));
    EXPECT_NE(boxes[0].text.find('\n'), std::string::npos);  // escapes expanded
    EXPECT_EQ(boxes[0].caption, dlg->windowTitle().toStdString());
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(Channels().frameRate[1], 5);
    EXPECT_EQ(Channels().frameRate[2], 25);
    // The press itself still selected the column.
    EXPECT_EQ(Grid()->GetFocusCell(), (CCellID{1, ColumnFrameRate}));
    EXPECT_EQ(Grid()->GetSelectedCells().size(), 4u);
}

TEST_F(GridEditTest, OffItemAndGrayedRates) {
    struct Case {
        int standard;
        int off;
        int grayed;
    };
    for (const Case c : {Case{StandardNtsc, ID_NTSC_OFF, ID_NTSC_60}, Case{StandardPal, ID_PAL_OFF, ID_PAL_100}}) {
        SCOPED_TRACE(c.standard);
        OpenWith(Model960H, c.standard);
        ChooseFromMenu(1, ColumnFrameRate, c.off);
        EXPECT_EQ(Channels().frameRate[0], 0);
        EXPECT_EQ(Text(1, ColumnFrameRate), "Off");
        // A grayed item cannot be picked: nothing changes.
        ChooseFromMenu(2, ColumnFrameRate, c.grayed);
        EXPECT_EQ(Channels().frameRate[1], BaseFrameRate(c.standard));
        EXPECT_EQ(Text(2, ColumnFrameRate), std::to_string(BaseFrameRate(c.standard)));
    }
}

// A value only a setup file can give (12 frames/s, 2CIF on TVI) shows in its cell in the table's
// words, and its menu shows it as the current one: checked, at its place in the order, choosing
// nothing; a value the menu offers leaves the menu as it always was.
TEST_F(GridEditTest, AValueTheMenuDoesNotOfferIsTheMenusCurrentOne) {
    const std::string ntscTo10 = "Off=32799,2=32801,3=32802,4=32803,5=32804,6=32805,8=32806,10=32807,";
    const struct {
        const char* name;
        int model, standard, col, value;
        std::string cell, menu;
    } cases[] = {
        {"12 frames/s on NTSC", Model960H, StandardNtsc, ColumnFrameRate, 12, "12",
         ntscTo10 + "12=0*,15=32808,30=32809,60=32810!,120=32811!"},
        {"25 frames/s on NTSC", ModelNvr, StandardNtsc, ColumnFrameRate, 25, "25",
         ntscTo10 + "15=32808,25=0*,30=32809,60=32810!,120=32811!"},
        {"30 frames/s on PAL", ModelTvi, StandardPal, ColumnFrameRate, 30, "30",
         "Off=32787,2=32789,3=32790,4=32791,5=32792,6=32793,8=32794,13=32795,25=32796,30=0*,50=32797!,100=32798!"},
        {"60 frames/s on NTSC: the grayed item", ModelTvi, StandardNtsc, ColumnFrameRate, 60, "60",
         ntscTo10 + "15=32808,30=32809,60=32810!*,120=32811!"},
        {"200 frames/s", Model960H, StandardNtsc, ColumnFrameRate, 200, "200",
         ntscTo10 + "15=32808,30=32809,60=32810!,120=32811!,200=0*"},
        {"2CIF on TVI", ModelTvi, StandardNtsc, ColumnResolution, Res2Cif, "2CIF",
         "CIF=32819,2CIF=0*,D1=32821,960H=32822,HD720P=32823,HD1080P=32824"},
        {"CIF on HD-SDI", ModelHdSdi, StandardNtsc, ColumnResolution, ResCif, "CIF",
         "CIF=0*,HD720P=32823,HD1080P=32824"},
        {"1080P on 960H", Model960H, StandardPal, ColumnResolution, Res1080P, "1080P",
         "CIF=32819,2CIF=32820,D1=32821,960H=32822,-,1080P=0*"},
        {"1080P on AHD_720P", ModelAhd720P, StandardNtsc, ColumnResolution, Res1080P, "1080P",
         "CIF=32819,D1=32821,960H=32822,HD720P=32823,1080P=0*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model, c.standard);
        ChannelConfig values = Channels();
        ChannelConfig::Column& column = c.col == ColumnFrameRate ? values.frameRate : values.resolution;
        column[1] = c.value;
        dlg->model().ApplyChannelValues(values, {});
        EXPECT_EQ(Text(2, c.col), c.cell);
        menus.clear();
        RightClick(2, c.col);  // closed without a choice, as choosing the current item does
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].items, c.menu);
        EXPECT_EQ(c.col == ColumnFrameRate ? Channels().frameRate[1] : Channels().resolution[1], c.value);
        // Channel 1 keeps a value its menu offers, and its menu as it always was.
        RightClick(1, c.col);
        EXPECT_EQ(menus.back().items.find('*'), std::string::npos) << menus.back().items;
        // The header speaks for every channel: no one current value while they differ ...
        RightClick(0, c.col);
        EXPECT_EQ(menus.back().items.find('*'), std::string::npos) << menus.back().items;
        // ... and the value all of them hold.
        column.fill(c.value);
        dlg->model().ApplyChannelValues(values, {});
        RightClick(0, c.col);
        EXPECT_EQ(menus.back().items, c.menu);
        // Another item changes the value as always.
        const int other = c.col == ColumnFrameRate ? (c.standard == StandardPal ? ID_PAL_8 : ID_NTSC_8)
                                                   : (c.model == ModelHdSdi ? ID_RES_720P : ID_RES_CIF);
        ChooseFromMenu(2, c.col, other);
        EXPECT_EQ(c.col == ColumnFrameRate ? Channels().frameRate[1] : Channels().resolution[1],
                  c.col == ColumnFrameRate ? 8 : (c.model == ModelHdSdi ? Res720P : ResCif));
    }
}

TEST_F(GridEditTest, ClosingAMenuWithoutAChoiceChangesNoValue) {
    OpenWith(Model960H);
    const ChannelConfig before = Channels();
    for (int col : {0, 1, 3, 4}) RightClick(0, col);
    EXPECT_EQ(menus.size(), 4u);
    EXPECT_EQ(Channels().quality, before.quality);
    EXPECT_EQ(Channels().record, before.record);
    EXPECT_EQ(Channels().resolution, before.resolution);
    EXPECT_EQ(Channels().frameRate, before.frameRate);
}

TEST_F(GridEditTest, PopupMenuIsKeptUntilTheNextMenuClick) {
    OpenWith(Model960H);
    RightClick(1, ColumnQuality);
    const QPointer<QMenu> first = Grid()->GetPopupMenu();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parent(), Grid());

    DoubleClick(1, ColumnHours);  // the editor opened at once does not reach the menu step
    if (Editor()) QTest::keyClick(Editor(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Grid()->GetPopupMenu(), first.data());

    RightClick(1, ColumnChannel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(DescribeMenu(*Grid()->GetPopupMenu()), kOnOff);
}

// The real popup, as a person sees it: opened at the cell's corner, an item chosen with the keys.
TEST_F(GridEditTest, RealPopupOpensAtTheCellCornerAndAppliesTheChosenItem) {
    const ScopedHook<CChannelTable::MenuChooser> realPopup(CChannelTable::SetMenuChooser, {});
    OpenWith(Model960H);
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        shownAt = menu->pos();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        if (menu->isVisible()) menu->close();
    });
    RightClick(2, ColumnQuality);
    EXPECT_EQ(shownAt, MenuCorner(2, ColumnQuality));
    EXPECT_EQ(Channels().quality[1], QualityVeryLow);
    EXPECT_EQ(Text(2, ColumnQuality), "Very Low");
}

// The cell menus are tracked with the left button: a right click on an item chooses nothing and
// leaves the menu open; a left click on the same item chooses it.
TEST_F(GridEditTest, OnlyTheLeftButtonChoosesACellMenuItem) {
    const ScopedHook<CChannelTable::MenuChooser> realPopup(CChannelTable::SetMenuChooser, {});
    OpenWith(Model960H);
    bool openAfterRightClick = false;
    int qualityAfterRightClick = -1;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* veryLow = menu->actions().at(0);
        const QPoint item = menu->actionGeometry(veryLow).center();
        QTest::mouseClick(menu, Qt::RightButton, {}, item);
        openAfterRightClick = menu->isVisible();
        qualityAfterRightClick = Channels().quality[1];
        QTest::mouseClick(menu, Qt::LeftButton, {}, item);
        if (menu->isVisible()) menu->close();
    });
    RightClick(2, ColumnQuality);
    EXPECT_EQ(openAfterRightClick, true);
    EXPECT_EQ(qualityAfterRightClick, QualityVeryHigh);
    EXPECT_EQ(Channels().quality[1], QualityVeryLow);
    EXPECT_EQ(Text(2, ColumnQuality), "Very Low");
}

// The right button on the table is the grid's own: the window menu of the dialog stays shut.
TEST_F(GridEditTest, RightClicksOnTheTableNeverOpenTheWindowMenu) {
    const ScopedHook<CChannelTable::MenuChooser> realPopup(CChannelTable::SetMenuChooser, {});
    const ScopedHook<CDurnellDlg::WindowMenuChooser> realWindowMenu(CDurnellDlg::SetWindowMenuChooserForTesting, {});
    OpenWith(Model960H);
    int popups = 0;
    QPointer<QWidget> lastPopup;
    const auto closePopups = [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++popups;
            lastPopup = popup;
            popup->close();
        }
    };
    CRect last;
    Grid()->GetCellRect(4, ColumnChannel, &last);
    QTimer::singleShot(0, closePopups);
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, GridPoint(20, last.bottom + 10));
    QTimer::singleShot(0, closePopups);
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, CellPoint(1, ColumnHours));  // the hours' own menu
    QCoreApplication::processEvents();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(lastPopup.data(), Grid()->GetPopupMenu());

    // Off the table the window menu does open.
    QTimer::singleShot(0, closePopups);
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, QPoint(3, dlg->height() - 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(popups, 2);
    EXPECT_NE(lastPopup.data(), Grid()->GetPopupMenu());
}

// What the report prints for a channel is the table's own wording: after a rebuild and after each
// command, every visible cell says what ChannelCellText says for its channel, and a hidden column
// says nothing.
TEST_F(GridEditTest, ChannelCellTextIsTheTablesWording) {
    const struct {
        const char* name;
        int model, standard, col;
        std::vector<int> commands;
    } cases[] = {
        {"960H NTSC rates, off first", Model960H, StandardNtsc, ColumnFrameRate, {ID_NTSC_OFF, ID_NTSC_15}},
        {"TVI PAL rates", ModelTvi, StandardPal, ColumnFrameRate, {ID_PAL_OFF, ID_PAL_13}},
        {"NVR off rate", ModelNvr, StandardNtsc, ColumnFrameRate, {ID_NTSC_OFF}},
        {"AHD_720P resolutions", ModelAhd720P, StandardNtsc, ColumnResolution, {ID_RES_D1, ID_RES_720P}},
        {"960H resolutions", Model960H, StandardPal, ColumnResolution, {ID_RES_2CIF, ID_RES_960H}},
        {"CVI qualities", ModelCvi, StandardNtsc, ColumnQuality, {ID_QUALITY_L, ID_QUALITY_M}},
    };
    const TextLookup text = [](const char* key) { return LangText(key); };
    auto expectTheTablesWording = [&] {
        for (int col = 0; col < ChannelColumnCount; ++col) {
            const bool shown = Grid()->GetColumnWidth(col) > 0;
            EXPECT_EQ(shown ? Text(2, col) : "", ChannelCellText(Channels(), 1, col, text)) << "column " << col;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.model, c.standard);
        expectTheTablesWording();
        for (int command : c.commands) {
            ChooseFromMenu(2, c.col, command);
            expectTheTablesWording();
        }
    }
    EXPECT_EQ(ChannelCellText(Channels(), 0, ColumnFrameRate, [](const char*) { return std::string("Aus"); }), "30");
    ChannelConfig off = Channels();
    off.frameRate[0] = 0;
    EXPECT_EQ(ChannelCellText(off, 0, ColumnFrameRate, [](const char*) { return std::string("Aus"); }), "Aus");
}
