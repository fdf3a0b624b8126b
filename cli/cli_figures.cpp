// The notes of cameras beyond the recorder's limit, and the line of the check at handover.
#include <cstdio>
#include <string>

#include "camera_estimate.h"
#include "cli_core.h"
#include "handover_check.h"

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

std::string MeasuredText(const HandoverCheck& check, const Language& language) {
    const LanguageWords words(language);
    const TextLookup lookup = words.Lookup();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f", check.gbPerDay);
    const std::string kept =
        check.time.Shown() ? ShownRecordingTime(check.time, lookup) : std::string(EmptyReasonText(check.time.reason));
    std::string line =
        FillArgs(words("CALCUL_MEASURED_KEEPS", "At the measured %1 GB a day the disks keep %2."), {rate, kept});
    // The sentence in the file's words, in the engine's where the file has none.
    const std::string sentence =
        words.Raw("CALCUL_MEASURED_MORE").empty() ? HandoverSentence(check) : HandoverSentence(check, lookup);
    if (!sentence.empty()) line += " " + sentence;
    return line;
}

}  // namespace durnell_cli
