#include "cli_core.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ascii.h"
#include "bitrate_table.h"
#include "language_table.h"
#include "multilang_ini.h"
#include "paths.h"
#include "text_codec.h"

namespace durnell_cli {

using durnell_setup::Quoted;
using durnell_setup::WholeNumber;

Request OptionsOverSetup(const Request& setup, const Request& options) {
    Request file = setup;
    Request over = options;
    const int count = over.channelCount.value_or(file.channelCount.value_or(4));
    if (over.channelCount) std::erase_if(file.channels, [&](const auto& channel) { return channel.first > count; });
    const ChannelSettings& all = over.allChannels;
    if (all.record || all.quality || all.resolution || all.frameRate || all.recordHours || all.bitrate) {
        std::vector<std::pair<int, ChannelSettings>> each;
        for (int n = 1; n <= count && n <= ChannelConfig::kMaxChannels; ++n) each.emplace_back(n, all);
        over.channels.insert(over.channels.begin(), each.begin(), each.end());
        over.allChannels = {};
    }
    file.Overlay(over);
    return file;
}

std::string LanguagePathForCode(std::string_view code) {
    std::string name;
    if (const std::optional<std::int64_t> index = WholeNumber(code)) {
        if (*index < 0 || *index >= kLanguageCount)
            throw InputError("language index " + std::to_string(*index) + " is not from 0 to 10");
        name = LanguageCode(static_cast<std::int32_t>(*index));
    } else {
        // A code is a few letters: nothing that could climb out of the language folder.
        if (code.empty() || code.size() > 16) throw InputError("language code " + Quoted(code) + " is not valid");
        for (char ch : code) {
            if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
                throw InputError("language code " + Quoted(code) + " is not valid");
            name += AsciiLower(ch);
        }
    }
    return ResolvePath(ExecutableFolder() + "/language/" + LanguageFileName(name));
}

Language OpenLanguage(const std::string& path) {
    Language language;
    language.path = path;
    CMultiLangIni reader;
    language.found = reader.LoadLangFile(path);
    if (language.found) {
        SetAnsiCodePage(CodePageForLanguage(LanguageCodeOfPath(path)));
        language.day = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAY", false);
        language.days = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false);
        language.hour = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOUR", false);
        language.hours = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOURS", false);
    }
    return language;
}

std::string Language::Text(const char* key) const {
    const std::string_view k = key;
    if (k == "CALCUL_COMMON_DATA_DAY") return day;
    if (k == "CALCUL_COMMON_DATA_DAYS") return days;
    if (k == "CALCUL_COMMON_DATA_HOUR") return hour;
    if (k == "CALCUL_COMMON_DATA_HOURS") return hours;
    return {};
}

namespace {

// The tables of a model and channel count, filled the first time they are needed: they depend
// on nothing else, and a batch asks for the same few again and again.
struct Tables {
    BitrateTable hd, sd;
};
const Tables& TablesFor(int channelCount, int modelType) {
    static std::map<std::pair<int, int>, std::unique_ptr<Tables>> filled;
    std::unique_ptr<Tables>& tables = filled[{channelCount, modelType}];
    if (!tables) {
        tables = std::make_unique<Tables>();
        FillBitrateTables(tables->hd, tables->sd, channelCount, modelType);
    }
    return *tables;
}

}  // namespace

Outcome Calculate(const Calculation& calc, const Language& language) {
    const ChannelConfig& c = calc.config;
    const Tables& tables = TablesFor(c.channelCount, c.modelType);
    RecordingSetup setup;
    setup.modelType = c.modelType;
    setup.channelCount = c.channelCount;
    setup.pal = c.videoStandard == StandardPal;
    setup.config = &c;
    setup.hd = &tables.hd;
    setup.sd = &tables.sd;

    Outcome outcome;
    outcome.time = ComputeRecordingTime(setup, calc.capacity * calc.disks, calc.disks);
    if (language.found)
        outcome.text =
            ToDisplayUtf8(FormatRecordingTime(outcome.time, [&](const char* key) { return language.Text(key); }));
    return outcome;
}

}  // namespace durnell_cli
