#pragma once
#include <string>
#include <string_view>

// Texts are kept as the bytes that were read. Bytes that are valid UTF-8 are shown as they are;
// anything else is an existing Windows file, decoded with the process-wide ANSI code page.

bool IsValidUtf8(std::string_view bytes);

// The code page of a language file's language code ("kor" -> "CP949"), without regard to letter
// case; "CP1252" when unknown.
const char* CodePageForLanguage(std::string_view languageCode);

// The language code of a language file path (".../kor_lang_calculator.ini" -> "kor", in lower
// case; either separator); empty if the file name is not a language file name.
std::string LanguageCodeOfPath(std::string_view path);

// The process-wide ANSI code page used for non-UTF-8 texts (default "CP1252"; null or empty
// restores it). The returned pointer stays valid for the whole run.
void SetAnsiCodePage(const char* codePage);
const char* AnsiCodePage();

// The text as UTF-8 for display; undecodable bytes become U+FFFD. A code page iconv does not
// know is replaced by CP1252.
std::string ToDisplayUtf8(std::string_view bytes);
std::string ToDisplayUtf8(std::string_view bytes, const char* codePage);

// UTF-16LE bytes (without their byte-order mark) as UTF-8; unpaired surrogates and an odd last
// byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
