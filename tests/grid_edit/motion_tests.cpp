// Recording on motion in the window: the hours cell's menu, the share it asks for, the cell that
// shows both, the header row for every channel, and the keys.
#include <QSpinBox>

#include "edit_fixture.h"
#include "motion_dlg.h"

namespace {

class MotionTest : public GridEditTest {
protected:
    // Every motion question is recorded and answered with answer.
    std::vector<CChannelTable::MotionQuestion> questions;
    std::optional<int> answer;
    void SetUp() override {
        GridEditTest::SetUp();
        OpenWith(Model960H);
        Grid()->SetMotionAsker([this](const CChannelTable::MotionQuestion& q) {
            questions.push_back(q);
            return answer;
        });
    }
    void RecordOnMotion(int row, std::optional<int> share) {
        answer = share;
        ChooseFromMenu(row, ColumnHours, ID_HOURS_MOTION);
    }
    int Share(int row) { return dlg->model().motion().percent[static_cast<std::size_t>(row - 1)]; }
};

TEST_F(MotionTest, TheHoursMenuSetsAChannelsShareAndTheCellShowsBoth) {
    const std::string typeHours = LangText("CALCUL_MOTION_MENU_TYPE"), onMotion = LangText("CALCUL_MOTION_MENU");
    RecordOnMotion(2, 30);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].items,
              typeHours + "=" + std::to_string(ID_HOURS_TYPE) + "," + onMotion + "=" + std::to_string(ID_HOURS_MOTION));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].channel, 2);
    EXPECT_EQ(questions[0].current, 100);
    EXPECT_EQ(questions[0].rows, std::vector<int>{2});
    EXPECT_EQ(Share(2), 30);
    EXPECT_EQ(Text(2, ColumnHours), "24 · 30 %");
    EXPECT_EQ(Text(1, ColumnHours), "24");
    EXPECT_NE(Grid()->GetItemState(2, ColumnHours) & CellModified, 0u);

    // The dialog starts from the channel's share; Cancel keeps it; 100 records continuously again.
    RecordOnMotion(2, std::nullopt);
    EXPECT_EQ(questions.back().current, 30);
    EXPECT_EQ(Share(2), 30);
    TypeIntoCell(2, ColumnHours, "12");
    EXPECT_EQ(Text(2, ColumnHours), "12 · 30 %");
    RecordOnMotion(2, 100);
    EXPECT_EQ(Text(2, ColumnHours), "12");
}

TEST_F(MotionTest, TheHeaderRowSetsEveryChannelAndASwitchedOffChannelNone) {
    RecordOnMotion(3, 40);
    RecordOnMotion(0, 50);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].channel, 0);
    EXPECT_EQ(questions[1].current, 100);  // the channels differ: the dialog starts continuous
    EXPECT_EQ(questions[1].rows, (std::vector<int>{1, 2, 3, 4}));
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(Share(row), 50) << row;
        EXPECT_EQ(Text(row, ColumnHours), "24 · 50 %") << row;
    }
    // A switched-off channel's hours take no press: no menu, no question.
    ChooseFromMenu(2, ColumnChannel, ID_RECORD_OFF);
    menus.clear();
    answer = 10;
    RightClick(2, ColumnHours);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(questions.size(), 2u);
}

TEST_F(MotionTest, TheKeysReachTheShare) {
    Grid()->setFocus();
    Grid()->SetKeyCell(1, ColumnHours);
    // The Menu key opens the hours' menu; Return still types the hours at once.
    choice = ID_HOURS_MOTION;
    answer = 25;
    QTest::keyClick(Grid(), Qt::Key_Menu);
    EXPECT_EQ(Share(1), 25);
    menus.clear();
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_TRUE(menus.empty());
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(Editor(), Qt::Key_Escape);

    // The dialog's share box has the keys, from 1 to 100 %.
    CMotionDlg dialog(25, 1, dlg.get());
    EXPECT_EQ(dialog.shareBox()->value(), 25);
    EXPECT_EQ(dialog.shareBox()->minimum(), 1);
    EXPECT_EQ(dialog.shareBox()->maximum(), 100);
    EXPECT_EQ(dialog.focusWidget(), dialog.shareBox());
    dialog.shareBox()->selectAll();
    QTest::keyClicks(dialog.shareBox(), "40");
    EXPECT_EQ(dialog.share(), 40);
}

}  // namespace
