/*
 * Acts on the calculator window as a user would and turns popup menus into text. Typing into a
 * cell sets choice, right-clicks the cell, lets the menu hook hand that choice to the grid, and
 * then sends keys to the editor this opened. One choice serves whichever menu opens next, so the
 * helpers put it back to 0 after the click.
 */
#include "edit_fixture.h"

#include <QAction>
#include <utility>

// An enabled item A with id 7, a separator, then a grayed and checked item B with id 8 give
// "A=7,-,B=8!*".
std::string DescribeMenu(const QMenu& menu) {
    std::string text;
    for (const QAction* action : menu.actions()) {
        if (!text.empty()) text += ",";
        if (action->isSeparator()) {
            text += "-";
            continue;
        }
        text += action->text().toStdString() + "=" + std::to_string(action->data().toInt());
        if (!action->isEnabled()) text += "!";
        if (action->isChecked()) text += "*";
    }
    return text;
}

void GridEditTest::OpenWith(int modelType, int videoStandard, int channels) {
    Open();
    // The standard is used directly as a list index, while model type and channel count are looked
    // up by item data, so the order of the standards in the list must match their values.
    Combo(IDC_COMBO_VIDEOMODE)->setCurrentIndex(videoStandard);
    Combo(IDC_COMBO_MODEL)->setCurrentIndex(Combo(IDC_COMBO_MODEL)->findData(modelType));
    Combo(IDC_COMBO_CHANNEL)->setCurrentIndex(Combo(IDC_COMBO_CHANNEL)->findData(channels));
    ASSERT_EQ(Channels().modelType, modelType);
    ASSERT_EQ(Channels().videoStandard, videoStandard);
    ASSERT_EQ(Channels().channelCount, channels);
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
}

QPoint GridEditTest::GridPoint(int x, int y) {
    return Grid()->mapTo(dlg.get(), QPoint(x + Grid()->BorderWidth(), y + Grid()->BorderWidth()));
}

QPoint GridEditTest::CellPoint(int row, int col) {
    CRect r;
    EXPECT_TRUE(Grid()->GetCellRect(row, col, &r));
    return GridPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

QPoint GridEditTest::MenuCorner(int row, int col) {
    CRect r;
    EXPECT_TRUE(Grid()->GetCellRect(row, col, &r));
    return Grid()->mapToGlobal(QPoint(0, 0)) + QPoint(r.right, r.top);
}

void GridEditTest::RightClick(int row, int col) {
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, CellPoint(row, col));
}

void GridEditTest::DoubleClick(int row, int col) {
    QTest::mouseDClick(dlg->windowHandle(), Qt::LeftButton, {}, CellPoint(row, col));
}

void GridEditTest::ChooseFromMenu(int row, int col, int command) {
    choice = command;
    RightClick(row, col);
    // The menu hook swaps choice for 0 when it answers, so a value still here means that no popup
    // came up.
    EXPECT_EQ(choice, 0) << "no menu opened on (" << row << ", " << col << ")";
    choice = 0;
}

void GridEditTest::OpenEditor(int row, int col) {
    if (col == ColumnBitrate) choice = ID_BITRATE_TYPE;
    if (col == ColumnHours) choice = ID_HOURS_TYPE;
    RightClick(row, col);
    choice = 0;
}

void GridEditTest::TypeIntoCell(int row, int col, const QString& text, Qt::Key end) {
    OpenEditor(row, col);
    CInPlaceEdit* editor = Editor();
    ASSERT_NE(editor, nullptr) << "no editor on (" << row << ", " << col << ")";
    editor->selectAll();
    // keyClicks sends nothing for an empty text, which would leave the selected value in place.
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
}
