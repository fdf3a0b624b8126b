// The notes of cameras beyond the recorder's limit.
#include <string>

#include "camera_estimate.h"
#include "cli_core.h"

namespace durnell_cli {

namespace {

CameraEstimate EstimateOf(const Calculation& calc, int channel) {
    return EstimateCameraBitrate(*calc.cameras[static_cast<std::size_t>(channel)], calc.config.videoStandard);
}

}  // namespace

std::string CameraNotes(const Calculation& calc, std::string_view program) {
    std::string notes;
    for (int i = 0; i < calc.config.channelCount && i < ChannelConfig::kMaxChannels; ++i)
        if (calc.cameras[static_cast<std::size_t>(i)])
            if (const std::string note = CameraNoteText(EstimateOf(calc, i)); !note.empty())
                notes += std::string(program) + ": channel " + std::to_string(i + 1) + ": " + note + "\n";
    return notes;
}

}  // namespace durnell_cli
