/*
 * Turns POSIX locale names into numeric language identifiers by searching kLanguageFacts, and
 * holds one process-wide identifier for others to set and read. UserDefaultLangId picks an
 * environment variable and hands its value to LangIdFromLocale; neither of them changes the
 * recorded identifier. The first row of the table supplies the fallback, so its position matters.
 */
#include "system_language.h"

#include "ascii.h"
#include "language_facts.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint16_t kEnglishUs = kLanguageFacts[0].langId;

std::uint16_t g_systemLanguageId = kEnglishUs;

std::string Upper(std::string_view s) {
    std::string out(s);
    // toupper is undefined for negative values, which a plain char of 0x80 or more can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::uint16_t LangIdFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const auto langEnd = locale.find_first_of("_.@-");
    const std::string language = AsciiLowerCopy(locale.substr(0, langEnd));
    std::string territory;
    if (langEnd != std::string_view::npos && (locale[langEnd] == '_' || locale[langEnd] == '-')) {
        const auto rest = locale.substr(langEnd + 1);
        territory = Upper(rest.substr(0, rest.find_first_of(".@")));
    }

    // A row that names the territory (or a script: zh-Hant, zh-Hant-TW) before one that names none.
    const auto names = [&](std::string_view localeNames, bool withTerritory) {
        for (std::size_t at = 0; at < localeNames.size();) {
            std::size_t end = localeNames.find(' ', at);
            if (end == std::string_view::npos) end = localeNames.size();
            const std::string_view name = localeNames.substr(at, end - at);
            at = end + 1;
            const std::size_t cut = name.find('_');
            // The names are separated by single spaces; one counts only in the pass that matches
            // its having a territory or not.
            if (name.substr(0, cut) != language || (cut != std::string_view::npos) != withTerritory) continue;
            if (!withTerritory) return true;
            const std::string wanted = Upper(name.substr(cut + 1));
            // "zh_Hant" in the table accepts the territories "HANT" and "HANT-TW", but not
            // "HANTX": the hyphen keeps the match to whole parts.
            if (territory == wanted || territory.starts_with(wanted + "-")) return true;
        }
        return false;
    };
    // The whole table is searched for a territory match first, so a row with the bare language
    // cannot hide a more exact row further down.
    for (const bool withTerritory : {true, false})
        for (const LanguageFacts& facts : kLanguageFacts)
            if (names(facts.localeNames, withTerritory))
                return !facts.otherTerritory.empty() && territory == facts.otherTerritory ? facts.otherLangId
                                                                                          : facts.langId;
    return kEnglishUs;
}

std::uint16_t UserDefaultLangId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable with a value decides, even if its language is unknown: with LC_ALL=C,
        // LANG is not consulted.
        if (value != nullptr && *value != '\0') return LangIdFromLocale(value);
    }
    return kEnglishUs;
}

std::uint16_t SystemLanguageId() { return g_systemLanguageId; }

void SetSystemLanguageId(std::uint16_t id) { g_systemLanguageId = id; }
