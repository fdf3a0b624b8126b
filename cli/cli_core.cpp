#include "cli_core.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ascii.h"
#include "bitrate_table.h"
#include "language_select.h"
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
    const ChannelSettings& all = over.allChannels;
    if (all.Any()) {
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
    language.found = LanguageFileReadable(path, language.problem) && reader.LoadLangFile(path);
    if (language.found) {
        SetAnsiCodePage(CodePageForLanguage(LanguageCodeOfPath(path)));
        language.day = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAY", false);
        language.days = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false);
        language.hour = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOUR", false);
        language.hours = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOURS", false);
        language.dayFormat = CountFormat(language.day);
        language.daysFormat = CountFormat(language.days);
        language.hourFormat = CountFormat(language.hour);
        language.hoursFormat = CountFormat(language.hours);
        // Filling a count swaps ASCII for ASCII, so the worded result is UTF-8 exactly when its texts are.
        language.utf8 = IsValidUtf8(language.day) && IsValidUtf8(language.days) && IsValidUtf8(language.hour) &&
                        IsValidUtf8(language.hours);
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
// on nothing else, and a batch asks for the same few again and again. The flat copies are what
// the lines are priced with.
struct FilledTables {
    BitrateTable hd, sd;
    FilledTables(int channelCount, int modelType) { FillBitrateTables(hd, sd, channelCount, modelType); }
};
struct Tables : FilledTables {  // the base is filled before the flat copies are made
    FlatBitrateTable flatHd{hd}, flatSd{sd};
    Tables(int channelCount, int modelType) : FilledTables(channelCount, modelType) {}
};
const Tables& TablesFor(int channelCount, int modelType) {
    // The usual models and counts by index, without a search; anything else in the map.
    static std::unique_ptr<Tables> usual[ModelTypeCount][kChannelCounts.size()];
    static std::map<std::pair<int, int>, std::unique_ptr<Tables>> other;
    const int count = ChannelCountIndex(channelCount);
    std::unique_ptr<Tables>& tables = modelType >= 0 && modelType < ModelTypeCount && count >= 0
                                          ? usual[modelType][count]
                                          : other[{channelCount, modelType}];
    if (!tables) tables = std::make_unique<Tables>(channelCount, modelType);
    return *tables;
}

}  // namespace

bool Calculate(const Calculation& calc, const Language& language, RecordingTime& time, std::string& text) {
    const ChannelConfig& c = calc.config;
    const Tables& tables = TablesFor(c.channelCount, c.modelType);
    time = RecordingTimeOnDisks(MakeRecordingSetup(c, &tables.hd, &tables.sd), tables.flatHd, tables.flatSd,
                                RecorderDisks{calc.disks, calc.capacity, calc.array});
    text.clear();
    if (!language.found) return false;
    // As FormatRecordingTime words it, from the texts parsed once.
    if (time.hasDuration) {
        if (time.days >= 2)
            language.daysFormat.AppendTo(text, time.days);
        else if (time.days == 1)
            language.dayFormat.AppendTo(text, time.days);
        if (time.hours >= 2)
            language.hoursFormat.AppendTo(text, time.hours);
        else if (time.hours == 1)
            language.hourFormat.AppendTo(text, time.hours);
    }
    if (!language.utf8) text = ToDisplayUtf8(text);
    return true;
}

Outcome Calculate(const Calculation& calc, const Language& language) {
    Outcome outcome;
    std::string text;
    if (Calculate(calc, language, outcome.time, text)) outcome.text = std::move(text);
    if (outcome.time.reason == EmptyReason::ArrayNotAllowed)
        outcome.arrayRule = ArrayRuleText(CheckArray(calc.array, calc.disks));
    return outcome;
}

}  // namespace durnell_cli
