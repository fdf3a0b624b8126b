/*
 * Lays command-line options over a setup file's request, and finds and opens the language file
 * that words the results. A language code becomes a path beside the executable, which OpenLanguage
 * then reads. Refused codes throw InputError, while a file that cannot be loaded is reported
 * through the returned Language's found flag.
 */
#include "cli_core.h"

#include <cstdint>
#include <string>
#include <vector>

#include "ascii.h"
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
    // The count that will hold after the merge: the options' own, else the file's, else 4.
    const int count = over.channelCount.value_or(file.channelCount.value_or(4));
    const ChannelSettings& all = over.allChannels;
    if (all.Any()) {
        std::vector<std::pair<int, ChannelSettings>> each;
        for (int n = 1; n <= count && n <= ChannelConfig::kMaxChannels; ++n) each.emplace_back(n, all);
        // The copies go in front of the options for single channels, which keep their later place
        // in the list. With a count of 4, channels 1 to 4 each get an entry first.
        over.channels.insert(over.channels.begin(), each.begin(), each.end());
        over.allChannels = {};
    }
    file.Overlay(over);
    return file;
}

std::string LanguagePathForCode(std::string_view code) {
    std::string name;
    // A whole number is taken as an index into the languages; other text must be letters, lowered
    // so that KOR and kor name the same file.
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
    // The readability check runs first and can fill in the problem text; when it fails, the load
    // is not tried.
    language.found = LanguageFileReadable(path, language.problem) && reader.LoadLangFile(path);
    if (language.found) {
        // Must come before the words are set, as ToDisplayUtf8 decodes them with this code page.
        SetAnsiCodePage(CodePageForLanguage(LanguageCodeOfPath(path)));
        durnell_batch::SetWords(language, reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAY", false),
                                reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false),
                                reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOUR", false),
                                reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_HOURS", false),
                                [](std::string_view text) { return ToDisplayUtf8(text); });
    }
    return language;
}

}  // namespace durnell_cli
