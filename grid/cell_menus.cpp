// The right press and the double-click on the channel table: the cell's popup menu as the model
// words it, or the editor for the typed columns.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calculator_model.h"
#include "channel_table.h"
#include "inplace_edit.h"
#include "qt_message_box.h"
#include "qt_text.h"

namespace {

constexpr COLORREF kRightSelectionColour = RGB(132, 181, 222);

// The cell menus are tracked with the left button: a right click on an item chooses nothing. A
// right press outside the menu still closes it, as any press there does.
class LeftButtonChooses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || mouse->button() != Qt::RightButton) return false;
        return menu->rect().contains(mouse->position().toPoint());
    }
};

CChannelTable::MenuChooser& Chooser() {
    static CChannelTable::MenuChooser chooser;
    return chooser;
}

}  // namespace

CChannelTable::MenuChooser CChannelTable::SetMenuChooser(MenuChooser chooser) {
    return std::exchange(Chooser(), std::move(chooser));
}

void CChannelTable::OnRButtonDown(CPoint point) {
    clickCell_ = CellFromPoint(point, true);
    const CCellID cell = clickCell_;
    if (!AcceptsPress(cell)) return;

    PlaceKeyCell(cell);  // the keys go on from the pressed cell
    selectionStartCell_ = cell;
    selectionColour = kRightSelectionColour;
    TakeFocusFromEditor();
    SetFocusCell(std::max(cell.row, GetFixedRowCount()), std::max(cell.col, GetFixedColumnCount()));
    const bool header = cell.row < GetFixedRowCount();
    const auto select = [&] {
        if (header) {
            OnHeaderRowClick(cell);
        } else {
            mouseMode_ = MouseSelectCells;
            UpdateSelection(cell);
        }
    };

    // The menu opens at the focus cell's top-right corner, counted from the grid's outer edge.
    CRect cellRect;
    GetCellRect(GetFocusCell(), &cellRect);
    const QPoint outer = mapToGlobal(QPoint(0, 0));
    const QPoint position(outer.x() + cellRect.right, outer.y() + cellRect.top);

    if (cell.col == ColumnBitrate || cell.col == ColumnHours) {
        select();
        editAllChannels = header;
        // A right press offers the other ways to set the value beside typing it.
        if (pressOffersMenu_)
            OfferTypedMenu(position);
        else
            BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
        return;
    }
    // Deleted later: a press that closed the old menu can land here while its exec() still runs.
    if (popupMenu_) std::exchange(popupMenu_, nullptr)->deleteLater();
    select();

    LoadPopupMenu(cell.row, cell.col);
    if (!popupMenu_) return;
    if (const std::optional<std::string> refusal = model().MenuRefusal(cell.row, cell.col)) {
        ShowMessageBox(this, *refusal, window()->windowTitle().toStdString(), MessageIcon::Information);
        return;
    }
    if (const int command = TrackPopupMenu(position)) OnCommand(command);
}

bool CChannelTable::OnCommand(int commandId) { return model().Command(clickCell_.row, clickCell_.col, commandId); }

void CChannelTable::LoadPopupMenu(int row, int col) {
    const durnell_model::CellMenu cellMenu = model().Menu(row, col);
    if (cellMenu.entries.empty()) return;
    popupMenu_ = new QMenu(this);
    popupMenu_->installEventFilter(new LeftButtonChooses(popupMenu_));
    popupMenu_->setTitle(QString::fromLatin1(cellMenu.title.c_str()));
    // A separator at the end is drawn as the line it is.
    popupMenu_->setSeparatorsCollapsible(false);
    for (const durnell_model::MenuEntry& entry : cellMenu.entries) {
        if (entry.separator) {
            popupMenu_->addSeparator();
            continue;
        }
        QAction* action = popupMenu_->addAction(ToQString(entry.label));
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
        // The channels' current value, where the menu marks it.
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

int CChannelTable::TrackPopupMenu(const QPoint& globalPos) {
    const QPointer<QMenu> menu = popupMenu_;
    if (Chooser()) {
        const int command = Chooser()(*menu, globalPos);
        // A person can pick only an item that is there and not grayed.
        const QList<QAction*> actions = menu->actions();
        const bool offered = std::any_of(actions.begin(), actions.end(), [command](const QAction* a) {
            return !a->isSeparator() && a->isEnabled() && a->data().toInt() == command;
        });
        return offered ? command : 0;
    }
    QAction* chosen = menu->exec(globalPos);
    return chosen && menu ? chosen->data().toInt() : 0;
}
