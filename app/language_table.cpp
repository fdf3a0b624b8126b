#include "language_table.h"

namespace {

constexpr const char* kCodes[kLanguageCount] = {"eng", "kor",  "jpn",  "pol", "heb", "prt",
                                                "spn", "chat", "chas", "rus", "tuk"};

}  // namespace

const char* LanguageCode(std::int32_t languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguageCount) return kCodes[0];
    return kCodes[languageIndex];
}

std::string LanguageFileTable(std::int32_t languageIndex) {
    return "\\language\\" + LanguageFileName(LanguageCode(languageIndex));
}

std::string LanguageFileName(const std::string& code) { return code + "_lang_calculator.ini"; }
