#pragma once
// The channel table's rules without a window: the menu a column opens, what its items say and
// set, which values its cells can show, and how a typed number is stored. The channel table
// (grid/) and the offline page (web/) both follow them. No Qt.
#include <optional>
#include <string>
#include <string_view>

#include "channel_config.h"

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

// Rates the recorders cannot record: shown, never chosen.
bool IsGrayedCommand(int commandId);

// The value a menu command sets in its column, read by the table's model type and video standard
// (record 1/0, a QualityCode, a ResolutionCode, frames per second); nullopt for a command the
// column's menu does not offer.
std::optional<int> CommandValue(int col, int commandId, int modelType, int videoStandard);
// The rate of a frame-rate command as the video standard reads it.
std::optional<int> RateOfCommand(int commandId, int videoStandard);
// The text a resolution command writes for the model type; nullptr where its menu lacks it.
const char* ResolutionCommandText(int commandId, int modelType);

// Whether the video standard's rate menu sets this rate.
bool RateInMenu(int rate, int videoStandard);
// The text a resolution cell shows for a value the model's menu offers (NVR hides the column and
// keeps any resolution the engine knows); nullopt for a value the table cannot hold.
std::optional<std::string> ResolutionCellText(int resolution, int modelType);
// The first value of the channels that the table's menus could not have set ("channel 3:
// frameRate"), for a setup from a file; empty when every value could be.
std::string ValueNotInTable(const ChannelConfig& config);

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
