// The figures behind a single result, added to its JSON object.
#include <string>

#include <nlohmann/json.hpp>

#include "bitrate_table.h"
#include "cli_core.h"
#include "figures_csv.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

// The JSON shows a figure rounded as the CSV does, so the two agree to the digit.
double Rounded(double figure) { return durnell_model::RoundedFigure(figure); }

}  // namespace

RecorderFigures FiguresOf(const Calculation& calc) {
    const ChannelConfig& c = calc.config;
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, c.channelCount, c.modelType);
    return ComputeArrayFigures(MakeRecordingSetup(c, &hd, &sd), calc.array, calc.capacity, calc.disks);
}

namespace {

// What the disks make in their array; null sizes where the level does not allow them.
OrderedJson ArrayJson(const Calculation& calc) {
    const ArrayCheck check = CheckArray(calc.array, calc.disks);
    const std::int64_t arrayGB = check.Allowed() ? ArrayCapacity(calc.array.level, check.dataDisks, calc.capacity) : 0;
    OrderedJson j;
    j["level"] = ArrayLevelOf(calc.array.level).name;
    j["spares"] = calc.array.spares;
    j["dataDisks"] = check.dataDisks;
    j["arrayGB"] = check.Allowed() ? OrderedJson(arrayGB) : OrderedJson(nullptr);
    j["arrayTiB"] = check.Allowed() ? OrderedJson(Rounded(TebibytesFromGigabytes(arrayGB))) : OrderedJson(nullptr);
    return j;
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

std::string ResultJsonWithFigures(const Outcome& outcome, const RecorderFigures& figures, const Calculation& calc) {
    // A figure that cannot be given (an unpriced channel's, or the total beside one) is null.
    auto figure = [](bool known, double value) { return known ? OrderedJson(Rounded(value)) : OrderedJson(nullptr); };
    OrderedJson j;
    j["dailyGB"] = figure(figures.priced, figures.dailyGB);
    j["mbps"] = figure(figures.priced, figures.mbps);
    j["usableGB"] = figures.usableGB;
    if (!calc.array.IsPlain()) j["array"] = ArrayJson(calc);
    OrderedJson channels = OrderedJson::array();
    for (int i = 0; i < figures.channelCount; ++i) {
        const ChannelFigure& c = figures.channels[i];
        OrderedJson channel{
            {"channel", i + 1}, {"gbPerDay", figure(c.priced, c.gbPerDay)}, {"mbps", figure(c.priced, c.mbps)}};
        if (!c.priced) channel["reason"] = kUnpricedChannelText;
        if (const std::optional<CameraModel>& camera = calc.cameras[static_cast<std::size_t>(i)]) {
            const CameraEstimate estimate = EstimateOf(calc, i);
            OrderedJson named{{"mp", camera->megapixels},
                              {"codec", CameraCodecOf(camera->codec).name},
                              {"scene", CameraSceneOf(camera->scene).name},
                              {"kbps", estimate.kbps}};
            if (estimate.overLimit) {
                named["neededKbps"] = estimate.unclamped;
                named["note"] = CameraNoteText(estimate);
            }
            channel["camera"] = std::move(named);
        }
        channels.push_back(std::move(channel));
    }
    j["channels"] = std::move(channels);
    // The result's own keys first, exactly as ResultJson writes them, then the figures' members.
    std::string out = ResultJson(outcome);
    out.pop_back();  // its closing brace
    out += ',';
    out += j.dump().substr(1);
    return out;
}

}  // namespace durnell_cli
