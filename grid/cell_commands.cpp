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
struct RateCommand {
    int ntsc;
    int pal;
    int rate;
};

constexpr RateCommand kRateCommands[] = {
    {ID_NTSC_OFF, ID_PAL_OFF, 0}, {ID_NTSC_2, ID_PAL_2, 2}, {ID_NTSC_3, ID_PAL_3, 3}, {ID_NTSC_4, ID_PAL_4, 4},
    {ID_NTSC_5, ID_PAL_5, 5},     {ID_NTSC_6, ID_PAL_6, 6}, {ID_NTSC_8, ID_PAL_8, 8}, {ID_NTSC_10, 0, 10},
    {0, ID_PAL_13, 13},           {ID_NTSC_15, 0, 15},      {0, ID_PAL_25, 25},       {ID_NTSC_30, 0, 30},
};

// The rate of a command as the table's video standard reads it.
std::optional<int> RateOfCommand(int commandId, int videoStandard) {
    for (const RateCommand& c : kRateCommands)
        if ((videoStandard == StandardPal ? c.pal : c.ntsc) == commandId && commandId != 0) return c.rate;
    return std::nullopt;
}

std::string RateText(int rate) { return rate == 0 ? LangText("CALCUL_PUBLIC_OFF") : std::to_string(rate); }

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
            emit ChannelsEdited();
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
    ApplyToTargets([&](std::size_t i) { channels_.frameRate[i] = *rate; }, RateText(*rate));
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
    SetItemText(row, ColumnFrameRate, RateText(*rate));
    RedrawWholeGrid();
}

std::optional<std::string> FrameRateCellText(int rate, int videoStandard) {
    for (const RateCommand& c : kRateCommands)
        if (c.rate == rate && (videoStandard == StandardPal ? c.pal : c.ntsc) != 0) return RateText(rate);
    return std::nullopt;
}

std::optional<std::string> ResolutionCellText(int resolution, int modelType) {
    // NVR hides the resolution column: any resolution the engine knows is kept there.
    if (modelType == ModelNvr) {
        if (const char* name = ResolutionName(resolution)) return name;
        return std::nullopt;
    }
    for (const ResolutionCommand& c : kResolutionCommands)
        if (c.resolution == resolution)
            if (const char* text = ResolutionText(c, modelType)) return text;
    return std::nullopt;
}
