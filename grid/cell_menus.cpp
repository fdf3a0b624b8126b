// The right press and the double-click on the channel table: the cell's popup menu, or the
// editor for the typed columns.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_text.h"
#include "channel_table.h"
#include "inplace_edit.h"
#include "menus.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "table_rules.h"

namespace {

constexpr COLORREF kRightSelectionColour = RGB(132, 181, 222);

std::optional<std::string> LabelOf(int menuId, int commandId) {
    const std::optional<ItemLabel> label = RuntimeLabelOf(menuId, commandId);
    if (!label) return std::nullopt;
    return label->languageKey ? LangText(label->text) : std::string(label->text);
}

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
        // The bitrate's right press offers the camera's estimate beside typing.
        if (cell.col == ColumnBitrate && pressOffersMenu_)
            OfferBitrateMenu(position);
        else
            BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
        return;
    }
    // Deleted later: a press that closed the old menu can land here while its exec() still runs.
    if (popupMenu_) std::exchange(popupMenu_, nullptr)->deleteLater();
    select();

    LoadPopupMenu(cell.col);
    if (!popupMenu_) return;
    if (cell.col == ColumnFrameRate && cell.row == 0 && ::ResolutionsDiffer(channels_)) {
        ShowMessageBox(this, LangText("CALCUL_MSG_MESSAGE_RES", true), window()->windowTitle().toStdString(),
                       MessageIcon::Information);
        return;
    }
    if (const int command = TrackPopupMenu(position)) OnCommand(command);
}

void CChannelTable::LoadPopupMenu(int col) {
    const MenuResource* resource = FindMenuResource(MenuOfColumn(col, channels_.modelType, channels_.videoStandard));
    if (!resource) return;
    popupMenu_ = new QMenu(this);
    popupMenu_->installEventFilter(new LeftButtonChooses(popupMenu_));
    popupMenu_->setTitle(QString::fromLatin1(resource->popupName));
    // A separator at the end is drawn as the line it is.
    popupMenu_->setSeparatorsCollapsible(false);
    for (const MenuItemResource& item : resource->items) {
        const std::optional<std::string> label = LabelOf(resource->id, item.commandId);
        if (IsSeparatorItem(resource->id, item.commandId, item.label)) {
            popupMenu_->addSeparator();
            continue;
        }
        QAction* action = popupMenu_->addAction(ToQString(label.value_or(item.label)));
        action->setData(item.commandId);
        action->setEnabled(!IsGrayedItem(item.commandId, channels_.videoStandard));
    }
    MarkCurrentValue(col);
}

void CChannelTable::MarkCurrentValue(int col) {
    if (col != ColumnFrameRate && col != ColumnResolution) return;  // the other menus offer every value
    const ChannelConfig::Column& values = col == ColumnFrameRate ? channels_.frameRate : channels_.resolution;
    const std::vector<int> rows = TargetRows();
    if (rows.empty()) return;
    const int current = values[static_cast<std::size_t>(rows.front() - 1)];
    for (int row : rows)
        if (values[static_cast<std::size_t>(row - 1)] != current) return;  // no one current value
    const std::optional<CurrentItem> place = CurrentItemOf(col, current, channels_.modelType, channels_.videoStandard);
    if (!place || place->kind == CurrentItem::Kind::Offered) return;  // the original menu, unmarked
    QAction* item = nullptr;
    for (QAction* action : popupMenu_->actions())
        if (!action->isSeparator() && action->data().toInt() == place->commandId) item = action;
    if (place->kind == CurrentItem::Kind::Grayed) {  // a rate the menu shows grayed (60 on NTSC): checked there
        if (item) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        return;
    }
    // A value only a setup file could give: an item of its own that chooses nothing.
    const std::string text =
        col == ColumnFrameRate ? FrameRateCellText(current) : ResolutionCellText(current, channels_.modelType);
    auto* own = new QAction(ToQString(text), popupMenu_);
    own->setData(0);
    own->setCheckable(true);
    own->setChecked(true);
    popupMenu_->insertAction(item, own);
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
