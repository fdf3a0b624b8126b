#pragma once
#include <cstdint>
#include <string>

// Language index (the registry's Language_index) -> language code; 0 and values outside 1..10
// give English.
const char* LanguageCode(std::int32_t languageIndex);

// "\\language\\<code>_lang_calculator.ini" with Windows separators and a leading one, to append
// to the executable's folder (written without a trailing separator).
std::string LanguageFileTable(std::int32_t languageIndex);

// The language file name of a code ("kor" -> "kor_lang_calculator.ini").
std::string LanguageFileName(const std::string& code);

inline constexpr int kLanguageCount = 11;

// The index of a language code ("kor", any case) or of an index written as a number ("1");
// -1 for anything else.
std::int32_t LanguageIndexOfCode(const std::string& code);

// The locale of a language code, as Qt names its translations ("kor" -> "ko", "chat" -> "zh_TW");
// nullptr for English, whose texts Qt has built in, and for an unknown code.
const char* QtLocaleOfCode(const std::string& code);
