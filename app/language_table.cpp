/*
 * Converts language indexes to codes, file names and locale tags, and codes back to indexes.
 */
#include "language_table.h"

const char* LanguageCode(std::int32_t languageIndex) { return FactsOfLanguage(languageIndex).code; }

std::string LanguageFileTable(std::int32_t languageIndex) {
    return "\\language\\" + LanguageFileName(LanguageCode(languageIndex));
}

std::string LanguageFileName(const std::string& code) { return code + "_lang_calculator.ini"; }

std::int32_t LanguageIndexOfCode(const std::string& code) {
    // Numbers are compared as text, so "1" matches index 1 but "01" goes on to the code names.
    for (std::int32_t i = 0; i < kLanguageCount; ++i)
        if (code == std::to_string(i)) return i;
    return LanguageIndexOfCodeName(code);
}

const char* LanguageLocaleTag(std::int32_t languageIndex) { return FactsOfLanguage(languageIndex).localeTag; }

bool IsRightToLeftLanguage(std::string_view code) {
    // An unknown code becomes -1, which gets English's facts.
    return FactsOfLanguage(LanguageIndexOfCode(std::string(code))).rightToLeft;
}
