// Resets of the frame rates and resolutions when the video standard, model or channel count changes.
#include <algorithm>
#include <string>

#include "channel_table.h"
#include "table_rules.h"

void CChannelTable::ApplyVideoStandard(int videoStandard) {
    channels_.videoStandard = videoStandard;
    ResetResolutionAndRate();
    UpdateCameraEstimates();  // a camera's estimate is for the base rate of the standard
}

void CChannelTable::SetModelAndChannels(int modelType, int channelCount) {
    channels_.modelType = modelType;
    channels_.channelCount = channelCount;
    ResetResolutionAndRate();
}

void CChannelTable::ResetResolutionAndRate() {
    ::ResetResolutionAndRate(channels_);
    const std::string rateText = std::to_string(BaseFrameRate(channels_.videoStandard));
    const int resolution = DefaultResolution(channels_.modelType);
    // Rows the table does not have yet are skipped by SetItemText.
    for (int n = 1; n <= std::min(channels_.channelCount, ChannelConfig::kMaxChannels); ++n) {
        if (resolution != 0) SetItemText(n, ColumnResolution, ResolutionName(resolution));
        SetItemText(n, ColumnFrameRate, rateText);
    }
    RedrawWholeGrid();
}
