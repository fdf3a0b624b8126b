#pragma once
// The calculator window with a person's clicks and keys on its channel table; menus are answered
// by the grid's menu chooser instead of a person.
#include <QMenu>
#include <QPoint>
#include <string>
#include <utility>
#include <vector>

#include "dialog_fixture.h"
#include "inplace_edit.h"
#include "menus.h"

// One popup the grid offered: "label=id" per item, "-" for a separator, "!" after a grayed item,
// "*" after a checked one.
struct ShownMenu {
    std::string items;
    QPoint position;
};

std::string DescribeMenu(const QMenu& menu);

class GridEditTest : public DialogTest {
protected:
    // The window shown and active, with the model type, video standard and channel count chosen
    // in its lists as a person would.
    void OpenWith(int modelType = Model960H, int videoStandard = StandardNtsc, int channels = 4);

    // A point of the grid's client area, and the centre of a cell, in the window's coordinates.
    QPoint GridPoint(int x, int y);
    QPoint CellPoint(int row, int col);
    // The global position where the menu of a cell opens: the grid's outer corner plus the cell's
    // right and top.
    QPoint MenuCorner(int row, int col);

    // Right clicks go to the window, as a person's do.
    void RightClick(int row, int col);
    void DoubleClick(int row, int col);
    // Right-clicks the cell and picks the command from the menu that opens.
    void ChooseFromMenu(int row, int col, int command);
    // Opens a typed column's editor with a right click, through its menu's "Type Bitrate…" or "Type Hours…".
    void OpenEditor(int row, int col);
    // Opens the editor with a right click, replaces its text and ends the edit with the key.
    void TypeIntoCell(int row, int col, const QString& text, Qt::Key end = Qt::Key_Return);

    CInPlaceEdit* Editor() { return Grid()->GetInPlaceEdit(); }
    std::string Text(int row, int col) { return Grid()->GetItemText(row, col); }
    const ChannelConfig& Channels() { return Grid()->channels(); }

    std::vector<ShownMenu> menus;
    int choice = 0;  // the command the next menu answers; 0 closes it without a choice
    // Every menu is recorded and answered with choice.
    ScopedHook<CChannelTable::MenuChooser> chooser_{CChannelTable::SetMenuChooser,
                                                    [this](QMenu& menu, const QPoint& position) {
                                                        menus.push_back({DescribeMenu(menu), position});
                                                        return std::exchange(choice, 0);
                                                    }};
};
