#include "system_language.h"

#include "ascii.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint16_t kEnglishUs = 0x0409;

std::uint16_t g_systemLanguageId = kEnglishUs;

std::string Upper(std::string_view s) {
    std::string out(s);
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

    if (language == "ko") return 0x0412;
    if (language == "ja") return 0x0411;
    // A browser's tag may name the script instead: zh-Hant, zh-Hant-TW.
    if (language == "zh")
        return territory == "TW" || territory == "HK" || territory.starts_with("HANT") ? 0x0404 : 0x0804;
    if (language == "pl") return 0x0415;
    if (language == "he" || language == "iw") return 0x040D;
    if (language == "pt") return territory == "PT" ? 0x0816 : 0x0416;
    if (language == "es") return 0x0C0A;
    if (language == "ru") return 0x0419;
    if (language == "tr") return 0x041F;
    return kEnglishUs;
}

std::uint16_t UserDefaultLangId() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return LangIdFromLocale(value);
    }
    return kEnglishUs;
}

std::uint16_t SystemLanguageId() { return g_systemLanguageId; }

void SetSystemLanguageId(std::uint16_t id) { g_systemLanguageId = id; }
