#pragma once
#include <cstdint>
#include <string_view>

// Language identifier of a POSIX locale name ("ko_KR.UTF-8" -> 0x0412); 0x0409 (English) for
// "C", "POSIX", an empty name and every language without its own identifier here.
std::uint16_t LangIdFromLocale(std::string_view locale);

// The user's default language from LC_ALL, LC_MESSAGES and LANG, the first one that is set and
// not empty.
std::uint16_t UserDefaultLangId();

// The system language recorded by the application object at start; the grid's font follows it.
// 0x0409 until something is recorded.
std::uint16_t SystemLanguageId();
void SetSystemLanguageId(std::uint16_t id);
