#include "figures_csv.h"

#include <cstdio>

#include "batch_answer.h"
#include "recording_time.h"

namespace durnell_model {

namespace {

std::string Fixed(double figure) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", durnell_batch::RoundedFigure(figure));
    return buffer;
}

}  // namespace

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

}  // namespace durnell_model
