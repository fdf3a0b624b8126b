#pragma once
// The channel table's rules without a window: the menu a column opens, what its items say and
// set, how a cell words its value and where that value stands in the cell's menu, and how a
// typed number is stored. The channel table (grid/), the report and the offline page (web/) all
// follow them. No Qt.
#include <optional>
#include <string>
#include <string_view>

#include "channel_config.h"
#include "recording_time.h"

// The columns of the channel table.
enum ChannelColumn : int {
    ColumnChannel = 0,  // channel number and recording switch
    ColumnQuality = 1,
    ColumnBitrate = 2,
    ColumnResolution = 3,
    ColumnFrameRate = 4,
    ColumnHours = 5,
    ChannelColumnCount = 6,
};

// The menu resource (menus.h) a column opens for the table's model type and video standard; 0
// where the column has none (the typed columns, or a resolution column without a menu).
int MenuOfColumn(int col, int modelType, int videoStandard);

// The label an item gets when its menu is shown: a language key or a fixed name. nullopt: the
// item keeps its stored label.
struct ItemLabel {
    const char* text;
    bool languageKey;
};
std::optional<ItemLabel> RuntimeLabelOf(int menuId, int commandId);
// An item shown as a separator line: no label at run time and none stored.
bool IsSeparatorItem(int menuId, int commandId, const char* storedLabel);

// What an item of the frame-rate or resolution menu stands for in a video standard: the rate or the
// resolution code, and whether the menu shows it grayed (a rate above the standard's base rate,
// which the recorders cannot record: shown, never chosen). nullopt for the items of other menus.
struct MenuItemValue {
    int value;
    bool grayed;
};
std::optional<MenuItemValue> ValueOfMenuItem(int commandId, int videoStandard);
bool IsGrayedItem(int commandId, int videoStandard);

// The value a menu command sets in its column, read by the table's model type and video standard
// (record 1/0, a QualityCode, a ResolutionCode, frames per second); nullopt for a command the
// column's menu does not offer, or shows grayed.
std::optional<int> CommandValue(int col, int commandId, int modelType, int videoStandard);
// The rate a frame-rate command sets as the video standard reads it; none for a grayed one.
std::optional<int> RateOfCommand(int commandId, int videoStandard);
// The text a resolution command writes for the model type; nullptr where its menu lacks it.
const char* ResolutionCommandText(int commandId, int modelType);

// The text a channel cell shows for a value, in the words of the column's menu for the model
// ("HD1080P" on HD-SDI); a value the menu does not offer (12 frames/s, 2CIF on an HD model: from a
// setup file) in the table's usual words. An "off" rate in the words of text.
std::string FrameRateCellText(int rate, const TextLookup& text);
std::string ResolutionCellText(int resolution, int modelType);
// What a channel's cell in a column says, worded by text as the table words it (an "off" frame
// rate, the quality texts, resolutions by name): the one wording for whatever else shows the
// channels, the report. Empty for a column the model hides.
std::string ChannelCellText(const ChannelConfig& channels, int channel, int col, const TextLookup& text);

// Where a channel's value stands in its column's menu (frame rate or resolution), which shows every
// value the engine takes: on its own item when the menu offers it; checked on its grayed item (60
// on NTSC); or, for a value only a setup file could give, as an item of its own that chooses
// nothing, placed before the first item of a larger value. nullopt for other columns and for a
// column without a menu.
struct CurrentItem {
    enum class Kind { Offered, Grayed, Own } kind;
    int commandId;  // Offered, Grayed: the item's; Own: the item it goes before, 0 at the end
};
std::optional<CurrentItem> CurrentItemOf(int col, int value, int modelType, int videoStandard);

// The header's frame-rate menu is refused while the channels' resolutions differ.
bool ResolutionsDiffer(const ChannelConfig& config);

// After a change of video standard, model type or channel count: every channel back to the
// standard's base rate and, except for NVR, to the model's default resolution.
void ResetResolutionAndRate(ChannelConfig& config);

// Characters the editor of a typed column takes: 4 for the bitrate, 2 for the hours.
int EditorTextLimit(int col);

// A number typed into the bitrate or hours column as the table stores it: its leading digits,
// clamped to the column's limits; a value inside the limits keeps its text as typed.
struct TypedNumber {
    int value = 0;
    std::string text;
};
TypedNumber StoredTypedNumber(int col, std::string_view typed);
