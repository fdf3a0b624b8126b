#pragma once
#include <string>
#include <string_view>

// Texts are kept as the bytes that were read. Bytes that are valid UTF-8 are shown as they are;
// anything else is an existing Windows file, decoded with the process-wide ANSI code page.

bool IsValidUtf8(std::string_view bytes);

// The code page of a language file's language code ("kor" -> "CP949"); "CP1252" when unknown.
const char* CodePageForLanguage(std::string_view languageCode);

// The language code of a language file path (".../kor_lang_calculator.ini" -> "kor"); empty if none.
std::string LanguageCodeOfPath(std::string_view path);

// The process-wide ANSI code page used for non-UTF-8 texts (default "CP1252").
void SetAnsiCodePage(const char* codePage);
const char* AnsiCodePage();

// The text as UTF-8 for display; undecodable bytes become U+FFFD.
std::string ToDisplayUtf8(std::string_view bytes);
std::string ToDisplayUtf8(std::string_view bytes, const char* codePage);
