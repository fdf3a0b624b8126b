#include "language_table.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kCodes[kLanguageCount] = {"eng", "kor",  "jpn",  "pol", "heb", "prt",
                                                "spn", "chat", "chas", "rus", "tuk"};
constexpr const char* kLocaleTags[kLanguageCount] = {"en-GB", "ko-KR", "ja-JP", "pl-PL", "he-IL", "pt-BR",
                                                     "es-ES", "zh-TW", "zh-CN", "ru-RU", "tr-TR"};

}  // namespace

const char* LanguageCode(std::int32_t languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return kCodes[0];
    return kCodes[languageIndex];
}

std::string LanguageFileTable(std::int32_t languageIndex) {
    return "\\language\\" + LanguageFileName(LanguageCode(languageIndex));
}

std::string LanguageFileName(const std::string& code) { return code + "_lang_calculator.ini"; }

std::int32_t LanguageIndexOfCode(const std::string& code) {
    for (std::int32_t i = 0; i < kLanguageCount; ++i) {
        if (code == std::to_string(i)) return i;
        const std::string known = kCodes[i];
        if (code.size() == known.size() && std::equal(code.begin(), code.end(), known.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return i;
    }
    return -1;
}

const char* LanguageLocaleTag(std::int32_t languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return kLocaleTags[0];
    return kLocaleTags[languageIndex];
}

bool IsRightToLeftLanguage(std::string_view code) { return LanguageIndexOfCode(std::string(code)) == 4; }
