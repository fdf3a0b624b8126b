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

namespace {

constexpr COLORREF kRightSelectionColour = RGB(132, 181, 222);

// Labels the items get when the menu is shown: a language text or a fixed name.
struct RuntimeLabel {
    int menuId;
    int commandId;
    const char* text;
    bool languageKey;
};

constexpr RuntimeLabel kRuntimeLabels[] = {
    {IDR_MENU_ONOFF, ID_RECORD_ON, "CALCUL_PUBLIC_ON", true},
    {IDR_MENU_ONOFF, ID_RECORD_OFF, "CALCUL_PUBLIC_OFF", true},
    {IDR_MENU_QUALITY, ID_QUALITY_VL, "CALCUL_COMMON_DATA_VL", true},
    {IDR_MENU_QUALITY, ID_QUALITY_L, "CALCUL_COMMON_DATA_L", true},
    {IDR_MENU_QUALITY, ID_QUALITY_M, "CALCUL_COMMON_DATA_M", true},
    {IDR_MENU_QUALITY, ID_QUALITY_H, "CALCUL_COMMON_DATA_H", true},
    {IDR_MENU_QUALITY, ID_QUALITY_VH, "CALCUL_COMMON_DATA_VH", true},
    {IDR_MENU_NTSC_RATE, ID_NTSC_OFF, "CALCUL_PUBLIC_OFF", true},
    {IDR_MENU_PAL_RATE, ID_PAL_OFF, "CALCUL_PUBLIC_OFF", true},
    // The fifth item of this menu stays a separator.
    {IDR_MENU_RES, ID_RES_CIF, "CIF", false},
    {IDR_MENU_RES, ID_RES_2CIF, "2CIF", false},
    {IDR_MENU_RES, ID_RES_D1, "D1", false},
    {IDR_MENU_RES, ID_RES_960H, "960H", false},
    {IDR_MENU_RES_HD, ID_RES_720P, "HD720P", false},
    {IDR_MENU_RES_HD, ID_RES_1080P, "HD1080P", false},
    {IDR_MENU_RES_UNIV, ID_RES_CIF, "CIF", false},
    {IDR_MENU_RES_UNIV, ID_RES_D1, "D1", false},
    {IDR_MENU_RES_UNIV, ID_RES_960H, "960H", false},
    {IDR_MENU_RES_UNIV, ID_RES_720P, "HD720P", false},
    {IDR_MENU_RES_UNIV, ID_RES_1080P, "HD1080P", false},
    {IDR_MENU_RES_AHD, ID_RES_CIF, "CIF", false},
    {IDR_MENU_RES_AHD, ID_RES_D1, "D1", false},
    {IDR_MENU_RES_AHD, ID_RES_960H, "960H", false},
    {IDR_MENU_RES_AHD, ID_RES_720P, "HD720P", false},
};

std::optional<std::string> LabelOf(int menuId, int commandId) {
    for (const RuntimeLabel& label : kRuntimeLabels)
        if (label.menuId == menuId && label.commandId == commandId)
            return label.languageKey ? LangText(label.text) : std::string(label.text);
    return std::nullopt;
}

// The menu resource of a clicked column; 0 where the column has none.
int MenuOfColumn(int col, const ChannelConfig& channels) {
    switch (col) {
        case ColumnChannel:
            return IDR_MENU_ONOFF;
        case ColumnQuality:
            return IDR_MENU_QUALITY;
        case ColumnResolution:
            switch (channels.modelType) {
                case Model960H:
                    return IDR_MENU_RES;
                case ModelHdSdi:
                    return IDR_MENU_RES_HD;
                case ModelHdSdiUniv:
                case ModelTvi:
                case ModelCvi:
                    return IDR_MENU_RES_UNIV;
                case ModelAhd720P:
                    return IDR_MENU_RES_AHD;
                default:
                    return 0;
            }
        case ColumnFrameRate:
            return channels.videoStandard == StandardPal ? IDR_MENU_PAL_RATE : IDR_MENU_NTSC_RATE;
        default:
            return 0;
    }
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

    if (cell.col == ColumnBitrate || cell.col == ColumnHours) {
        select();
        editAllChannels = header;
        BeginCellEdit(GetFocusCell().row, GetFocusCell().col, VK_LBUTTON);
        return;
    }

    // The menu opens at the focus cell's top-right corner, counted from the grid's outer edge.
    CRect cellRect;
    GetCellRect(GetFocusCell(), &cellRect);
    const QPoint outer = mapToGlobal(QPoint(0, 0));
    const QPoint position(outer.x() + cellRect.right, outer.y() + cellRect.top);
    // Deleted later: a press that closed the old menu can land here while its exec() still runs.
    if (popupMenu_) std::exchange(popupMenu_, nullptr)->deleteLater();
    select();

    LoadPopupMenu(cell.col);
    if (!popupMenu_) return;
    if (cell.col == ColumnFrameRate && cell.row == 0 && ResolutionsDiffer()) {
        ShowMessageBox(this, LangText("CALCUL_MSG_MESSAGE_RES", true), window()->windowTitle().toStdString(),
                       MessageIcon::Information);
        return;
    }
    if (const int command = TrackPopupMenu(position)) OnCommand(command);
}

void CChannelTable::LoadPopupMenu(int col) {
    const MenuResource* resource = FindMenuResource(MenuOfColumn(col, channels_));
    if (!resource) return;
    popupMenu_ = new QMenu(this);
    popupMenu_->installEventFilter(new LeftButtonChooses(popupMenu_));
    popupMenu_->setTitle(QString::fromLatin1(resource->popupName));
    // A separator at the end is drawn as the line it is.
    popupMenu_->setSeparatorsCollapsible(false);
    for (const MenuItemResource& item : resource->items) {
        const std::optional<std::string> label = LabelOf(resource->id, item.commandId);
        if (!label && *item.label == '\0') {
            popupMenu_->addSeparator();
            continue;
        }
        QAction* action = popupMenu_->addAction(ToQString(label.value_or(item.label)));
        action->setData(item.commandId);
        const std::optional<MenuItemValue> value = ValueOfMenuItem(item.commandId, channels_.videoStandard);
        action->setEnabled(!value || !value->grayed);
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
    // Items in the order of their values; the current value's own item, if any, decides.
    QAction* after = nullptr;
    for (QAction* action : popupMenu_->actions()) {
        const std::optional<MenuItemValue> item = ValueOfMenuItem(action->data().toInt(), channels_.videoStandard);
        if (action->isSeparator() || !item) continue;
        if (item->value == current) {
            if (!item->grayed) return;   // a value the menu offers: the original menu, unmarked
            action->setCheckable(true);  // a rate the menu shows grayed (60 on NTSC): checked there
            action->setChecked(true);
            return;
        }
        if (item->value > current) {
            after = action;
            break;
        }
    }
    // A value only a setup file could give: an item of its own that chooses nothing.
    const std::string text =
        col == ColumnFrameRate ? FrameRateCellText(current) : ResolutionCellText(current, channels_.modelType);
    auto* own = new QAction(ToQString(text), popupMenu_);
    own->setData(0);
    own->setCheckable(true);
    own->setChecked(true);
    popupMenu_->insertAction(after, own);
}

bool CChannelTable::ResolutionsDiffer() const {
    const auto first = channels_.resolution.begin();
    const auto last = first + std::clamp(channels_.channelCount, 0, ChannelConfig::kMaxChannels);
    return std::adjacent_find(first, last, std::not_equal_to<>()) != last;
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
