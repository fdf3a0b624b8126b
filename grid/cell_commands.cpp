// The commands of the cell popup menus: recording switch, quality, resolution and frame rate, for
// the clicked channel or, after a header click, for every channel.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app_text.h"
#include "channel_table.h"
#include "menus.h"

namespace {

// Commands arrive in id ranges, each range bound to one handler; ids without a range do nothing.
struct CommandRange {
    int first;
    int last;
    void (CChannelTable::*handler)(int);
};

constexpr CommandRange kCommandTable[] = {
    {ID_RECORD_ON, ID_RECORD_OFF, &CChannelTable::OnRecordCommand},
    {ID_QUALITY_VH, ID_QUALITY_VL, &CChannelTable::OnQualityCommand},
    {ID_RES_CIF, ID_RES_1080P, &CChannelTable::OnResolutionCommand},
    {ID_PAL_OFF, ID_PAL_25, &CChannelTable::OnFrameRateCommand},
    {ID_NTSC_OFF, ID_NTSC_30, &CChannelTable::OnFrameRateCommand},
};

// A rate and the command that stands for it in each video standard's menu (0: not offered).
// A grayed one is shown and never chosen: the recorders cannot record it.
struct RateCommand {
    int ntsc;
    int pal;
    int rate;
    bool grayed = false;
};

constexpr RateCommand kRateCommands[] = {
    {ID_NTSC_OFF, ID_PAL_OFF, 0}, {ID_NTSC_2, ID_PAL_2, 2},  {ID_NTSC_3, ID_PAL_3, 3},   {ID_NTSC_4, ID_PAL_4, 4},
    {ID_NTSC_5, ID_PAL_5, 5},     {ID_NTSC_6, ID_PAL_6, 6},  {ID_NTSC_8, ID_PAL_8, 8},   {ID_NTSC_10, 0, 10},
    {0, ID_PAL_13, 13},           {ID_NTSC_15, 0, 15},       {0, ID_PAL_25, 25},         {ID_NTSC_30, 0, 30},
    {0, ID_PAL_50, 50, true},     {ID_NTSC_60, 0, 60, true}, {0, ID_PAL_100, 100, true}, {ID_NTSC_120, 0, 120, true},
};

const RateCommand* RateCommandOf(int commandId, int videoStandard) {
    for (const RateCommand& c : kRateCommands)
        if ((videoStandard == StandardPal ? c.pal : c.ntsc) == commandId && commandId != 0) return &c;
    return nullptr;
}

// The rate a command sets, as the table's video standard reads it; a grayed one sets none.
std::optional<int> RateOfCommand(int commandId, int videoStandard) {
    const RateCommand* c = RateCommandOf(commandId, videoStandard);
    if (!c || c->grayed) return std::nullopt;
    return c->rate;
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

}  // namespace

bool CChannelTable::OnCommand(int commandId) {
    for (const CommandRange& range : kCommandTable)
        if (commandId >= range.first && commandId <= range.last) {
            (this->*range.handler)(commandId);
            return true;
        }
    return false;
}

std::vector<int> CChannelTable::TargetRows() const {
    if (clickCell_.row == 0) return ChannelRows();
    if (clickCell_.row >= 1 && clickCell_.row <= ChannelConfig::kMaxChannels) return {clickCell_.row};
    return {};
}

void CChannelTable::ApplyToTargets(const std::function<void(std::size_t)>& store, const std::string& text) {
    for (int row : TargetRows()) {
        store(static_cast<std::size_t>(row - 1));
        SetItemText(row, GetFocusCell().col, text);
    }
}

void CChannelTable::OnRecordCommand(int commandId) {
    if (clickCell_.col != ColumnChannel || (commandId != ID_RECORD_ON && commandId != ID_RECORD_OFF)) return;
    // No text changes: a switched-off channel is drawn in the switched-off colour.
    for (int row : TargetRows())
        channels_.record[static_cast<std::size_t>(row - 1)] = commandId == ID_RECORD_ON ? 1 : 0;
    RedrawWholeGrid();
}

void CChannelTable::OnQualityCommand(int commandId) {
    const int quality = ID_QUALITY_VL - commandId;
    const char* key = QualityKey(quality);
    if (!key) return;
    ApplyToTargets([&](std::size_t i) { channels_.quality[i] = quality; }, LangText(key));
    RedrawWholeGrid();
}

void CChannelTable::OnFrameRateCommand(int commandId) {
    const std::optional<int> rate = RateOfCommand(commandId, channels_.videoStandard);
    if (!rate) return;
    ApplyToTargets([&](std::size_t i) { channels_.frameRate[i] = *rate; }, FrameRateCellText(*rate));
    RedrawWholeGrid();
}

void CChannelTable::OnResolutionCommand(int commandId) {
    const auto command = std::ranges::find(kResolutionCommands, commandId, &ResolutionCommand::commandId);
    if (command == std::end(kResolutionCommands)) return;
    const char* text = ResolutionText(*command, channels_.modelType);
    if (!text) return;
    ApplyToTargets([&](std::size_t i) { channels_.resolution[i] = command->resolution; }, text);
    // A new resolution starts again from the standard's base rate.
    const int baseRateCommand = channels_.videoStandard == StandardPal ? ID_PAL_25 : ID_NTSC_30;
    for (int row : TargetRows()) SetChannelFrameRate(baseRateCommand, row);
    RedrawWholeGrid();
}

void CChannelTable::SetChannelFrameRate(int commandId, int row) {
    const std::optional<int> rate = RateOfCommand(commandId, channels_.videoStandard);
    if (!rate || row < 1 || row > ChannelConfig::kMaxChannels) return;
    channels_.frameRate[static_cast<std::size_t>(row - 1)] = *rate;
    SetItemText(row, ColumnFrameRate, FrameRateCellText(*rate));
    RedrawWholeGrid();
}

std::string FrameRateCellText(int rate, const TextLookup& text) {
    return rate == 0 ? text("CALCUL_PUBLIC_OFF") : std::to_string(rate);
}
std::string FrameRateCellText(int rate) {
    return FrameRateCellText(rate, [](const char* key) { return LangText(key); });
}

std::string ResolutionCellText(int resolution, int modelType) {
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.resolution == resolution)
            if (const char* text = ResolutionText(c, modelType)) return text;
    // A resolution the model's menu does not offer (2CIF on an HD model; NVR hides the column).
    const char* name = ResolutionName(resolution);
    return name ? name : std::to_string(resolution);
}

std::optional<MenuItemValue> ValueOfMenuItem(int commandId, int videoStandard) {
    if (const RateCommand* c = RateCommandOf(commandId, videoStandard)) return MenuItemValue{c->rate, c->grayed};
    const auto command = std::ranges::find(kResolutionCommands, commandId, &ResolutionCommand::commandId);
    if (command != std::end(kResolutionCommands)) return MenuItemValue{command->resolution, false};
    return std::nullopt;
}

std::string ChannelCellText(const ChannelConfig& c, int channel, int col, const TextLookup& text) {
    if (channel < 0 || channel >= ChannelConfig::kMaxChannels || col < 0 || col >= ChannelColumnCount) return {};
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
