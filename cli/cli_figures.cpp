// The figures behind a single result: added to its JSON object, or as CSV for spreadsheets.
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "bitrate_table.h"
#include "cli_core.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Both outputs show a figure rounded to the same thousandth, so they agree to the digit.
double Rounded(double figure) { return std::round(figure * 1000.0) / 1000.0; }

std::string Fixed(double figure) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", Rounded(figure));
    return buffer;
}

}  // namespace

RecorderFigures FiguresOf(const Calculation& calc) {
    const ChannelConfig& c = calc.config;
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, c.channelCount, c.modelType);
    const RecordingSetup setup{c.modelType, c.channelCount, c.videoStandard == StandardPal, &c, &hd, &sd};
    return ComputeFigures(setup, calc.capacity * calc.disks, calc.disks);
}

std::string ResultJsonWithFigures(const Outcome& outcome, const RecorderFigures& figures) {
    OrderedJson j;
    j["dailyGB"] = Rounded(figures.dailyGB);
    j["mbps"] = Rounded(figures.mbps);
    j["usableGB"] = figures.usableGB;
    OrderedJson channels = OrderedJson::array();
    for (int i = 0; i < figures.channelCount; ++i)
        channels.push_back(OrderedJson{{"channel", i + 1},
                                       {"gbPerDay", Rounded(figures.channels[i].gbPerDay)},
                                       {"mbps", Rounded(figures.channels[i].mbps)}});
    j["channels"] = std::move(channels);
    // The result's own keys first, exactly as ResultJson writes them, then the figures' members.
    std::string out = ResultJson(outcome);
    out.pop_back();  // its closing brace
    out += ',';
    out += j.dump().substr(1);
    return out;
}

std::string FiguresCsv(const RecorderFigures& figures) {
    std::string csv = "channel,gbPerDay,mbps\n";
    for (int i = 0; i < figures.channelCount; ++i)
        csv += std::to_string(i + 1) + "," + Fixed(figures.channels[i].gbPerDay) + "," +
               Fixed(figures.channels[i].mbps) + "\n";
    csv += "total," + Fixed(figures.dailyGB) + "," + Fixed(figures.mbps) + "\n";
    return csv;
}

}  // namespace durnell_cli
