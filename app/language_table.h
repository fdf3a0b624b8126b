#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "language_facts.h"  // kLanguageCount, and each language's facts

// Language index (the registry's Language_index) -> language code; 0 and values outside 1..10
// give English.
const char* LanguageCode(std::int32_t languageIndex);

// "\\language\\<code>_lang_calculator.ini" with Windows separators and a leading one, to append
// to the executable's folder (written without a trailing separator).
std::string LanguageFileTable(std::int32_t languageIndex);

// The language file name of a code ("kor" -> "kor_lang_calculator.ini").
std::string LanguageFileName(const std::string& code);

// The index of a language code ("kor", any case) or of an index written as a number ("1");
// -1 for anything else.
std::int32_t LanguageIndexOfCode(const std::string& code);

// The locale whose digits and separators a language's figures use, as a BCP 47 tag ("en-GB",
// "ko-KR"); English's for an index outside 0..10.
const char* LanguageLocaleTag(std::int32_t languageIndex);

// Whether a language (by its code, "heb") is written right to left: the window's and the report's
// direction.
bool IsRightToLeftLanguage(std::string_view code);
