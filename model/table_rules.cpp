/*
 * Ties the menu commands, stored values and cell texts of the channel table together through
 * constant tables searched row by row. A chosen command goes through CommandValue to the value to
 * store, a stored value goes through ChannelCellText or ResolutionCellText to its wording, and
 * CurrentItemOf finds where it stands in its menu. Frame rates have no table here: they are read
 * by position from the menu resource and the engine's rate list side by side. The functions keep
 * no state, and only ResetResolutionAndRate changes the config it is given.
 */
#include "table_rules.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>

#include "dlg_int.h"
#include "menus.h"

namespace {

// Labels the items get when the menu is shown: a language text or a fixed name.
struct RuntimeLabel {
    int menuId;
    int commandId;
    const char* text;
    bool languageKey;
};

// A row is found by menu and command together, since commands such as ID_RES_CIF stand in several
// menus. An item with neither a row here nor a stored label is taken for a separator, so a new
// item without stored text needs its row.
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

// The rate of a frame-rate command: the rate at its place in the engine's menu of the standard,
// which the menu resource follows item for item (checked when the engine tests compile).
std::optional<MenuItemValue> RateItemValue(int commandId, int videoStandard) {
    const MenuResource* menu = FindMenuResource(videoStandard == StandardPal ? IDR_MENU_PAL_RATE : IDR_MENU_NTSC_RATE);
    const std::span<const int> rates = FrameRateMenu(videoStandard);
    const std::size_t choosable = ChoosableFrameRates(videoStandard).size();
    // Item i of the menu stands for rates[i], and the shorter list ends the walk. The choosable
    // rates must be the first ones in the list: with four of them, places 0 to 3 are offered and
    // place 4 onward is grayed.
    for (std::size_t i = 0; menu && i < menu->items.size() && i < rates.size(); ++i)
        if (menu->items[i].commandId == commandId) return MenuItemValue{rates[i], i >= choosable};
    return std::nullopt;
}

// A resolution command's code and the text it writes for each group of models (nullptr: the
// model's menu does not offer it).
struct ResolutionCommand {
    int commandId;
    int resolution;
    const char* sd960h;
    const char* hdSdi;
    const char* universal;  // HD-SDI UNIV, TVI, CVI
    const char* ahd720p;
};

// These are the texts for cells, which can differ from the menu's labels: ID_RES_720P is labelled
// HD720P in the universal menu but writes 720P. A nullptr also makes CommandValue refuse the
// command for that group of models.
constexpr ResolutionCommand kResolutionCommands[] = {
    {ID_RES_CIF, ResCif, "CIF", nullptr, "CIF", "CIF"},
    {ID_RES_2CIF, Res2Cif, "2CIF", nullptr, nullptr, nullptr},
    {ID_RES_D1, ResD1, "D1", nullptr, "D1", "D1"},
    {ID_RES_960H, Res960H, "960H", nullptr, "960H", "960H"},
    {ID_RES_720P, Res720P, nullptr, "HD720P", "720P", "720P"},
    {ID_RES_1080P, Res1080P, nullptr, "HD1080P", "1080P", nullptr},
};

const char* ResolutionText(const ResolutionCommand& command, int modelType) {
    switch (modelType) {
        case Model960H:
            return command.sd960h;
        case ModelHdSdi:
            return command.hdSdi;
        case ModelHdSdiUniv:
        case ModelTvi:
        case ModelCvi:
            return command.universal;
        case ModelAhd720P:
            return command.ahd720p;
        default:
            return nullptr;
    }
}

// The page's toolchain (Emscripten 3.1.6) has no ranges algorithms: plain loops here.
const ResolutionCommand* FindResolutionCommand(int commandId) {
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.commandId == commandId) return &c;
    return nullptr;
}

// The count is clamped so that loops over the per-channel arrays stay inside them: -1 gives 0, and
// a count above kMaxChannels gives kMaxChannels.
int ChannelsOf(const ChannelConfig& config) { return std::clamp(config.channelCount, 0, ChannelConfig::kMaxChannels); }

constexpr int DigitsOf(int n) { return n < 10 ? 1 : 1 + DigitsOf(n / 10); }

}  // namespace

int MenuOfColumn(int col, int modelType, int videoStandard) {
    switch (col) {
        case ColumnChannel:
            return IDR_MENU_ONOFF;
        case ColumnQuality:
            return IDR_MENU_QUALITY;
        case ColumnResolution:
            switch (modelType) {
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
            return videoStandard == StandardPal ? IDR_MENU_PAL_RATE : IDR_MENU_NTSC_RATE;
        default:
            return 0;
    }
}

std::optional<ItemLabel> RuntimeLabelOf(int menuId, int commandId) {
    for (const RuntimeLabel& label : kRuntimeLabels)
        if (label.menuId == menuId && label.commandId == commandId) return ItemLabel{label.text, label.languageKey};
    return std::nullopt;
}

bool IsSeparatorItem(int menuId, int commandId, const char* storedLabel) {
    return !RuntimeLabelOf(menuId, commandId) && (!storedLabel || *storedLabel == '\0');
}

// Rates are tried first, so a resolution command must not share its id with a rate command. The
// model type plays no part: a resolution is returned even if the model's menu lacks it, and it is
// never grayed.
std::optional<MenuItemValue> ValueOfMenuItem(int commandId, int videoStandard) {
    if (const std::optional<MenuItemValue> rate = RateItemValue(commandId, videoStandard)) return rate;
    if (const ResolutionCommand* command = FindResolutionCommand(commandId))
        return MenuItemValue{command->resolution, false};
    return std::nullopt;
}

bool IsGrayedItem(int commandId, int videoStandard) {
    const std::optional<MenuItemValue> value = ValueOfMenuItem(commandId, videoStandard);
    return value && value->grayed;
}

std::optional<int> RateOfCommand(int commandId, int videoStandard) {
    // RateItemValue is asked directly, not ValueOfMenuItem, so a resolution command gives nothing
    // instead of having its code taken for a rate.
    const std::optional<MenuItemValue> rate = RateItemValue(commandId, videoStandard);
    if (!rate || rate->grayed) return std::nullopt;
    return rate->value;
}

const char* ResolutionCommandText(int commandId, int modelType) {
    const ResolutionCommand* command = FindResolutionCommand(commandId);
    return command ? ResolutionText(*command, modelType) : nullptr;
}

std::optional<int> CommandValue(int col, int commandId, int modelType, int videoStandard) {
    switch (col) {
        case ColumnChannel:
            if (commandId == ID_RECORD_ON || commandId == ID_RECORD_OFF) return commandId == ID_RECORD_ON ? 1 : 0;
            return std::nullopt;
        case ColumnQuality:
            // Quality ids count down as the codes go up: ID_QUALITY_VL gives 0 and the id one
            // below it gives 1. A difference for which QualityKey has no key is refused, which
            // turns foreign commands away.
            if (QualityKey(ID_QUALITY_VL - commandId)) return ID_QUALITY_VL - commandId;
            return std::nullopt;
        case ColumnResolution: {
            // A text exists only for a command found in the table and offered to this model, so
            // the pointer on the next line cannot be null.
            if (!ResolutionCommandText(commandId, modelType)) return std::nullopt;
            return FindResolutionCommand(commandId)->resolution;
        }
        case ColumnFrameRate:
            return RateOfCommand(commandId, videoStandard);
        default:
            return std::nullopt;
    }
}

std::string FrameRateCellText(int rate, const TextLookup& text) {
    return rate == 0 ? text("CALCUL_PUBLIC_OFF") : std::to_string(rate);
}

std::string ResolutionCellText(int resolution, int modelType) {
    // A matching row with no text for the model does not end the search: Res2Cif on ModelHdSdi
    // falls through to ResolutionName, and a code without a name is shown as its number.
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.resolution == resolution)
            if (const char* text = ResolutionText(c, modelType)) return text;
    // A resolution the model's menu does not offer (2CIF on an HD model; NVR hides the column).
    const char* name = ResolutionName(resolution);
    return name ? name : std::to_string(resolution);
}

std::string ChannelCellText(const ChannelConfig& c, int channel, int col, const TextLookup& text) {
    if (channel < 0 || channel >= ChannelConfig::kMaxChannels || col < 0 || col >= ChannelColumnCount) return {};
    // A width of 0 marks a hidden column. The range check has to come first, as col indexes the
    // widths and channel the arrays below.
    if (LayoutWidths(c.modelType == ModelNvr)[static_cast<std::size_t>(col)] == 0) return {};
    const std::size_t i = static_cast<std::size_t>(channel);
    switch (col) {
        case ColumnChannel:
            return std::to_string(channel + 1);
        case ColumnQuality: {
            const char* key = QualityKey(c.quality[i]);
            return key ? text(key) : std::string();
        }
        case ColumnBitrate:
            return std::to_string(c.bitrate[i]);
        case ColumnResolution: {
            // By name, as a rebuild shows it (the HD-SDI menu's "HD" prefix is the menu's own).
            const char* name = ResolutionName(c.resolution[i]);
            return name ? name : std::string();
        }
        case ColumnFrameRate:
            return FrameRateCellText(c.frameRate[i], text);
        case ColumnHours:
            return std::to_string(c.recordHours[i]);
        default:
            return {};
    }
}

std::optional<CurrentItem> CurrentItemOf(int col, int value, int modelType, int videoStandard) {
    if (col != ColumnFrameRate && col != ColumnResolution) return std::nullopt;  // their menus offer every value
    const MenuResource* menu = FindMenuResource(MenuOfColumn(col, modelType, videoStandard));
    if (!menu) return std::nullopt;
    // The items stand in the order of their values.
    for (const MenuItemResource& item : menu->items) {
        if (IsSeparatorItem(menu->id, item.commandId, item.label)) continue;
        const std::optional<MenuItemValue> itemValue = ValueOfMenuItem(item.commandId, videoStandard);
        if (!itemValue) continue;
        if (itemValue->value == value)
            return CurrentItem{itemValue->grayed ? CurrentItem::Kind::Grayed : CurrentItem::Kind::Offered,
                               item.commandId};
        // The first larger value ends the search: for 12 in a menu with 10 and then 15, the item
        // goes before 15. This relies on ascending values; a larger one placed early would hide an
        // exact match behind it.
        if (itemValue->value > value) return CurrentItem{CurrentItem::Kind::Own, item.commandId};
    }
    return CurrentItem{CurrentItem::Kind::Own, 0};
}

bool ResolutionsDiffer(const ChannelConfig& config) {
    const auto first = config.resolution.begin();
    const auto last = first + ChannelsOf(config);
    // Comparing neighbours is enough, since the values are all equal exactly when no neighbouring
    // pair differs. With one channel or none there is no pair, so the answer is false.
    return std::adjacent_find(first, last, std::not_equal_to<>()) != last;
}

// The caller must have put the new standard, model type and channel count into config first, since
// all three are read from it. Channels past the count keep their old values.
void ResetResolutionAndRate(ChannelConfig& config) {
    // NVR keeps the resolutions chosen for it; so does a model without a default.
    const int resolution = DefaultResolution(config.modelType);
    for (int i = 0; i < ChannelsOf(config); ++i) {
        config.frameRate[i] = BaseFrameRate(config.videoStandard);
        if (resolution != 0) config.resolution[i] = resolution;
    }
}

// As many characters as the column's largest value has digits.
int EditorTextLimit(int col) { return DigitsOf(col == ColumnBitrate ? kMaxBitrate : kMaxRecordHours); }

TypedNumber StoredTypedNumber(int col, std::string_view typed) {
    const int typedValue = ReadLeadingInt(typed);
    // ReadLeadingInt saturates instead of wrapping, so a very long number still lands on the upper
    // limit. Any column other than ColumnHours gets the bitrate limits.
    const int value = col == ColumnHours ? ClampRecordHours(typedValue) : ClampBitrate(typedValue);
    // A value inside the limits keeps its text as typed, leading zeros and all.
    return {value, value == typedValue ? std::string(typed) : std::to_string(value)};
}
