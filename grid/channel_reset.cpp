// Resets of the frame rates and resolutions when the video standard, model or channel count changes.
#include <algorithm>
#include <string>

#include "channel_table.h"

void CChannelTable::ApplyVideoStandard(int videoStandard) {
    channels_.videoStandard = videoStandard;
    ResetResolutionAndRate();
}

void CChannelTable::SetModelAndChannels(int modelType, int channelCount) {
    channels_.modelType = modelType;
    channels_.channelCount = channelCount;
    ResetResolutionAndRate();
}

void CChannelTable::ResetResolutionAndRate() {
    const int rate = BaseFrameRate(channels_.videoStandard);
    const std::string rateText = std::to_string(rate);
    // NVR keeps the resolutions chosen for it; so does a model without a default.
    const int resolution = DefaultResolution(channels_.modelType);
    const int channelsToReset = std::min(channels_.channelCount, ChannelConfig::kMaxChannels);
    for (int n = 1; n <= channelsToReset; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        channels_.frameRate[i] = rate;
        if (resolution != 0) {
            channels_.resolution[i] = resolution;
            SetItemText(n, ColumnResolution, ResolutionName(resolution));
        }
        // Rows the table does not have yet are skipped by SetItemText.
        SetItemText(n, ColumnFrameRate, rateText);
    }
    RedrawWholeGrid();
}
