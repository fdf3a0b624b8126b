#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Texts are kept as the bytes that were read. Bytes that are valid UTF-8 are shown as they are;
// anything else is an existing Windows file, decoded with the process-wide ANSI code page.

bool IsValidUtf8(std::string_view bytes);

// The UTF-8 sequence that starts at text[i] (a byte of 0x80 or more): its length when it is
// complete and valid (no overlong form, surrogate or code point beyond U+10FFFF), else how many
// bytes could still begin one (0 for a byte no sequence starts with).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, bool& complete);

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

// The one conversion of 8-bit text for display: bytes that are valid UTF-8 as they are, anything
// else decoded from the code page (the ANSI code page when none is given); undecodable bytes
// become U+FFFD. A code page iconv does not know is replaced by CP1252.
std::string ToDisplayUtf8(std::string_view bytes);
std::string ToDisplayUtf8(std::string_view bytes, const char* codePage);

// The bytes decoded from the code page whatever they look like (for a file already known not to
// be UTF-8); the same fallbacks as ToDisplayUtf8.
std::string DecodeCodePage(std::string_view bytes, const char* codePage);

// The code page a language file is written in when it is not UTF-8: its language's by its file
// name, else the ANSI code page.
const char* CodePageOfLanguageFile(std::string_view path);

// UTF-16 bytes (without their byte-order mark) as UTF-8; unpaired surrogates and an odd last
// byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
