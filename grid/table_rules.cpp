/*
 * Fixed tables tie menu commands to rates, resolutions and texts, and small lookups read them both
 * ways: from a chosen command to the value a channel stores, and from a stored value back to its
 * cell text or to whether a menu could have set it. Both directions use the same rows, so a value
 * set from a menu also passes the check on a setup from a file. The model type selects the
 * resolution text, the video standard the rate command. No function keeps state; only
 * ResetResolutionAndRate changes the caller's config.
 */
#include "table_rules.h"

#include <algorithm>
#include <functional>
#include <iterator>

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

// None of these commands has a row in kRateCommands, so RateOfCommand gives nullopt for them even
// if one is sent.
constexpr int kGrayedCommands[] = {ID_NTSC_60, ID_NTSC_120, ID_PAL_50, ID_PAL_100};

// A rate and the command that stands for it in each video standard's menu (0: not offered).
struct RateCommand {
    int ntsc;
    int pal;
    int rate;
};

// Rates with a 0 belong to one standard only: 10, 15 and 30 to NTSC, 13 and 25 to PAL. A rate
// added here also needs its item in the menu resource, because RateInMenu accepts whatever has a
// command in this table.
constexpr RateCommand kRateCommands[] = {
    {ID_NTSC_OFF, ID_PAL_OFF, 0}, {ID_NTSC_2, ID_PAL_2, 2}, {ID_NTSC_3, ID_PAL_3, 3}, {ID_NTSC_4, ID_PAL_4, 4},
    {ID_NTSC_5, ID_PAL_5, 5},     {ID_NTSC_6, ID_PAL_6, 6}, {ID_NTSC_8, ID_PAL_8, 8}, {ID_NTSC_10, 0, 10},
    {0, ID_PAL_13, 13},           {ID_NTSC_15, 0, 15},      {0, ID_PAL_25, 25},       {ID_NTSC_30, 0, 30},
};

// Any standard other than StandardPal reads as NTSC, the same choice MenuOfColumn makes, so the
// menu and the values stay in step.
int CommandOfRate(const RateCommand& c, int videoStandard) { return videoStandard == StandardPal ? c.pal : c.ntsc; }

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

// These texts go into the cell and can differ from the menu's label: on a TVI model the item reads
// "HD720P" but the cell gets "720P". A nullptr also makes the command and its resolution invalid
// for that group of models.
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

// Bounds each loop over the channel arrays: a negative count gives no channels, and one above
// kMaxChannels stops at the arrays' end.
int ChannelsOf(const ChannelConfig& config) { return std::clamp(config.channelCount, 0, ChannelConfig::kMaxChannels); }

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
    // Both ids must match, because one command can sit in several menus: ID_RES_720P has a row for
    // each of three.
    for (const RuntimeLabel& label : kRuntimeLabels)
        if (label.menuId == menuId && label.commandId == commandId) return ItemLabel{label.text, label.languageKey};
    return std::nullopt;
}

bool IsGrayedCommand(int commandId) {
    return std::find(std::begin(kGrayedCommands), std::end(kGrayedCommands), commandId) != std::end(kGrayedCommands);
}

std::optional<int> RateOfCommand(int commandId, int videoStandard) {
    // Command 0 is refused because 0 marks a rate that is not offered. Without that test it would
    // match such a row: 13 under NTSC, 10 under PAL.
    for (const RateCommand& c : kRateCommands)
        if (CommandOfRate(c, videoStandard) == commandId && commandId != 0) return c.rate;
    return std::nullopt;
}

// The page's toolchain (Emscripten 3.1.6) has no ranges algorithms: plain loops here.
const ResolutionCommand* FindResolutionCommand(int commandId) {
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.commandId == commandId) return &c;
    return nullptr;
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
            // The quality code is the command's distance below ID_QUALITY_VL, so VL itself gives 0
            // and the id one lower gives 1. This relies on the quality ids running downwards
            // without gaps; QualityKey turns away differences that are no quality code.
            if (QualityKey(ID_QUALITY_VL - commandId)) return ID_QUALITY_VL - commandId;
            return std::nullopt;
        case ColumnResolution: {
            if (!ResolutionCommandText(commandId, modelType)) return std::nullopt;
            // A text was found just above, so the command has a row and the pointer is not null
            // here.
            return FindResolutionCommand(commandId)->resolution;
        }
        case ColumnFrameRate:
            return RateOfCommand(commandId, videoStandard);
        default:
            return std::nullopt;
    }
}

bool RateInMenu(int rate, int videoStandard) {
    return std::any_of(std::begin(kRateCommands), std::end(kRateCommands),
                       [&](const RateCommand& c) { return c.rate == rate && CommandOfRate(c, videoStandard) != 0; });
}

std::optional<std::string> ResolutionCellText(int resolution, int modelType) {
    // NVR hides the resolution column: any resolution the engine knows is kept there.
    if (modelType == ModelNvr) {
        if (const char* name = ResolutionName(resolution)) return name;
        return std::nullopt;
    }
    // A row that matches but has no text for the model does not end the search, and without
    // another match the result is nullopt. Res720P gives "HD720P" for HD-SDI, "720P" for TVI and
    // nothing for 960H.
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.resolution == resolution)
            if (const char* text = ResolutionText(c, modelType)) return text;
    return std::nullopt;
}

std::string ValueNotInTable(const ChannelConfig& config) {
    for (int i = 0; i < ChannelsOf(config); ++i) {
        const std::string channel = "channel " + std::to_string(i + 1) + ": ";
        // The rate is tested before the resolution, so a channel with both wrong is reported for
        // its rate. Under NTSC a rate of 25 is reported, as its row has no NTSC command. Quality,
        // bitrate and hours are not looked at.
        if (!RateInMenu(config.frameRate[i], config.videoStandard)) return channel + "frameRate";
        if (!ResolutionCellText(config.resolution[i], config.modelType)) return channel + "resolution";
    }
    return {};
}

bool ResolutionsDiffer(const ChannelConfig& config) {
    const auto first = config.resolution.begin();
    const auto last = first + ChannelsOf(config);
    // Comparing neighbours is enough: if no adjacent pair differs, all are equal. CIF, CIF, D1
    // stops at the second channel and gives true; no channels or a single one gives false.
    return std::adjacent_find(first, last, std::not_equal_to<>()) != last;
}

void ResetResolutionAndRate(ChannelConfig& config) {
    // NVR keeps the resolutions chosen for it; so does a model without a default.
    const int resolution = DefaultResolution(config.modelType);
    for (int i = 0; i < ChannelsOf(config); ++i) {
        config.frameRate[i] = BaseFrameRate(config.videoStandard);
        if (resolution != 0) config.resolution[i] = resolution;
    }
}

int EditorTextLimit(int col) { return col == ColumnBitrate ? 4 : 2; }

TypedNumber StoredTypedNumber(int col, std::string_view typed) {
    // The clamped value is compared with the typed one to see whether the limits changed it; only
    // then is the text rewritten from the number. Every column other than ColumnHours gets the
    // bitrate limits, so callers should pass only the two typed columns.
    const int typedValue = ReadLeadingInt(typed);
    const int value = col == ColumnHours ? ClampRecordHours(typedValue) : ClampBitrate(typedValue);
    // A value inside the limits keeps its text as typed, leading zeros and all.
    return {value, value == typedValue ? std::string(typed) : std::to_string(value)};
}
