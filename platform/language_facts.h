#pragma once
// What the program knows of each of its languages, in one table in the order of the language
// index (the registry's Language_index): the code of its language file, the code page that file
// is written in, the locale its figures follow, the locale names that choose it, the Windows
// language identifier, the report's font family and the direction of its writing.
#include <cstdint>
#include <iterator>
#include <string_view>

struct LanguageFacts {
    const char* code;       // "kor": kor_lang_calculator.ini
    const char* codePage;   // of its language file, as iconv names it
    const char* localeTag;  // BCP 47: the digits and separators of its figures
    // The locale names that choose it, each a language ("ko") or a language and the territory or
    // script it must have ("zh_TW"); the first language of a row that asks for none chooses it
    // when no row names the territory.
    std::string_view localeNames;
    std::uint16_t langId;  // the Windows language identifier
    // A territory of one of its languages with an identifier of its own (Portugal's Portuguese).
    std::string_view otherTerritory;
    std::uint16_t otherLangId;
    const char* fontFamily;  // of the report: a face that holds its script
    bool rightToLeft;
};

inline constexpr LanguageFacts kLanguageFacts[] = {
    {"eng", "CP1252", "en-GB", "en", 0x0409, {}, 0, "DejaVu Sans", false},
    {"kor", "CP949", "ko-KR", "ko", 0x0412, {}, 0, "Noto Sans CJK KR", false},
    {"jpn", "CP932", "ja-JP", "ja", 0x0411, {}, 0, "Noto Sans CJK JP", false},
    {"pol", "CP1250", "pl-PL", "pl", 0x0415, {}, 0, "DejaVu Sans", false},
    {"heb", "CP1255", "he-IL", "he iw", 0x040D, {}, 0, "DejaVu Sans", true},
    {"prt", "CP1252", "pt-BR", "pt", 0x0416, "PT", 0x0816, "DejaVu Sans", false},
    {"spn", "CP1252", "es-ES", "es", 0x0C0A, {}, 0, "DejaVu Sans", false},
    {"chat", "CP950", "zh-TW", "zh_TW zh_HK zh_HANT", 0x0404, {}, 0, "Noto Sans CJK TC", false},
    {"chas", "CP936", "zh-CN", "zh", 0x0804, {}, 0, "Noto Sans CJK SC", false},
    {"rus", "CP1251", "ru-RU", "ru", 0x0419, {}, 0, "DejaVu Sans", false},
    {"tuk", "CP1254", "tr-TR", "tr", 0x041F, {}, 0, "DejaVu Sans", false},
};
inline constexpr int kLanguageCount = static_cast<int>(std::size(kLanguageFacts));

// The facts of a language index; English's for an index outside the table.
constexpr const LanguageFacts& FactsOfLanguage(std::int32_t languageIndex) {
    return languageIndex < 0 || languageIndex >= kLanguageCount ? kLanguageFacts[0] : kLanguageFacts[languageIndex];
}

// The index of a language code in any letter case ("KOR"); -1 for any other text.
int LanguageIndexOfCodeName(std::string_view code);

// The facts of a language code in any letter case; English's for any other text.
inline const LanguageFacts& FactsOfCode(std::string_view code) {
    return FactsOfLanguage(LanguageIndexOfCodeName(code));
}
