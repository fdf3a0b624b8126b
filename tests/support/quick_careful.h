#pragma once
// A batch line read the quick way held to the careful way alone: the request each reads (from a
// batch line and from a setup file), the calculation the quick way makes over a base, and the
// answers of the whole line, plain and with figures. The tests and the batch fuzz target use it.
// Header only: its users link cli_core.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "cli_core.h"

namespace quick_careful {

using durnell_cli::BatchOptions;
using durnell_cli::Language;
using durnell_setup::Calculation;
using durnell_setup::InputError;
using durnell_setup::JsonSource;
using durnell_setup::Request;

// A request, or the message it was refused with.
struct Read {
    std::optional<Request> request;
    std::string refused;
    bool operator==(const Read&) const = default;
};

template <class Reader>
Read ReadWith(Reader reader, std::string_view line, JsonSource source) {
    Read read;
    try {
        read.request = reader(line, source);
    } catch (const InputError& e) {
        read.refused = e.message();
    }
    return read;
}

inline bool SameCalculation(const Calculation& a, const Calculation& b) {
    const ChannelConfig &x = a.config, &y = b.config;
    return a.disks == b.disks && a.capacity == b.capacity && a.cameras == b.cameras && a.motion == b.motion &&
           a.limits == b.limits &&
           std::tie(x.videoStandard, x.modelType, x.channelCount, x.isNvr, x.record, x.quality, x.resolution,
                    x.frameRate, x.recordHours, x.bitrate) == std::tie(y.videoStandard, y.modelType, y.channelCount,
                                                                       y.isNvr, y.record, y.quality, y.resolution,
                                                                       y.frameRate, y.recordHours, y.bitrate);
}

// The answer RunBatch gives: the line read where it lies, with room after it.
inline std::string PaddedAnswer(std::string_view line, const Request& base, const Language& language,
                                const BatchOptions& options) {
    std::string padded(line);
    padded.append(durnell_setup::kJsonPadding, '\0');
    std::string out;
    durnell_cli::AppendBatchLine(out, std::string_view(padded.data(), line.size()), base, language, true, options);
    return out;
}

// What differs between the two ways for the line over the base; empty when they agree. quick: set
// when the quick way took the line straight into a calculation.
inline std::string Differ(std::string_view line, const Request& base, const Language& language, bool* quick = nullptr) {
    for (const JsonSource source : {JsonSource::BatchLine, JsonSource::SetupFile}) {
        const Read fast = ReadWith(durnell_setup::RequestFromJson, line, source);
        const Read careful = ReadWith(durnell_setup::CarefulRequestFromJson, line, source);
        if (fast.refused != careful.refused)
            return "refused as \"" + fast.refused + "\" the quick way, \"" + careful.refused + "\" the careful way";
        if (!(fast == careful)) return "the two ways read different requests";
    }
    Calculation fast;
    const bool taken = durnell_setup::QuickCalculation(line, base, fast);
    if (quick) *quick = taken;
    if (taken) {
        const Read careful = ReadWith(durnell_setup::CarefulRequestFromJson, line, JsonSource::BatchLine);
        if (!careful.request) return "the quick way calculates a line the careful way refuses: " + careful.refused;
        Request overlaid = base;
        overlaid.Overlay(*careful.request);
        if (durnell_cli::HasTarget(overlaid)) return "the quick way calculates a line that asks for a plan";
        try {
            if (!SameCalculation(fast, durnell_setup::Resolve(overlaid)))
                return "the quick way calculates another table";
        } catch (const InputError& e) {
            return "the quick way calculates a setup the careful way refuses: " + e.message();
        }
    }
    for (const bool figures : {false, true}) {
        BatchOptions quickOptions, carefulOptions;
        quickOptions.figures = carefulOptions.figures = figures;
        carefulOptions.quickReader = false;
        const std::string careful = durnell_cli::BatchLine(line, base, language, carefulOptions);
        for (const std::string& answer : {durnell_cli::BatchLine(line, base, language, quickOptions),
                                          PaddedAnswer(line, base, language, quickOptions)})
            if (answer != careful) return "answered " + answer + " the quick way, " + careful + " the careful way";
    }
    return {};
}

}  // namespace quick_careful
