// The figures behind a single result as CSV for spreadsheets, and the notes of cameras beyond the
// recorder's limit.
#include <cstdio>
#include <string>

#include "camera_estimate.h"
#include "cli_core.h"

namespace durnell_cli {

namespace {

// Rounded as the JSON answers round it, so the two agree to the digit.
std::string Fixed(double figure) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", durnell_batch::RoundedFigure(figure));
    return buffer;
}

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

std::string FiguresCsv(const RecorderFigures& figures) {
    // Empty cells where a figure cannot be given, and the reason in the last column.
    auto row = [](const std::string& name, bool known, double gb, double mbps, const char* reason) {
        return name + "," + (known ? Fixed(gb) + "," + Fixed(mbps) + "," : std::string(",,") + reason) + "\n";
    };
    std::string csv = "channel,gbPerDay,mbps,reason\n";
    for (int i = 0; i < figures.channelCount; ++i) {
        const ChannelFigure& c = figures.channels[i];
        csv += row(std::to_string(i + 1), c.priced, c.gbPerDay, c.mbps, kUnpricedChannelText);
    }
    csv += row("total", figures.priced, figures.dailyGB, figures.mbps, EmptyReasonText(EmptyReason::NoBitrate));
    return csv;
}

}  // namespace durnell_cli
