#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "multilang_ini.h"
#include "registry.h"  // RegistryPath()

// Where the registry keeps the language of the installation.
inline constexpr const char* kLanguageRegistryKey = "Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language";
inline constexpr const char* kLanguageIndexValue = "Language_index";

struct LanguageChoice {
    bool loaded = false;                  // a language file was loaded into the reader
    std::int32_t languageIndex = 0;       // the index asked for (registry, desktop or command line)
    std::string languageCode;             // of the loaded file ("eng" after the fallback); empty if none
    std::string path;                     // the path last given to the reader
    std::vector<std::string> unreadable;  // "path: why" of each file tried that is there but unreadable
};

// Whether the language file at path can be read. A file that is there and cannot be read (not a
// regular file, larger than 1 MiB, a read error) counts as missing, as a missing one does;
// problem then says why (and stays empty for a missing one).
bool LanguageFileReadable(const std::string& path, std::string& problem);

// The language choice of the start-up: the registry's Language_index picks a file in the
// language folder below exeFolder (names matched without regard to case); when that file is
// missing or unreadable the English one is tried. After a load the process-wide ANSI code page
// is the loaded language's. Paths have no length limit.
LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder, const std::string& registryPath);
// The same for a language index chosen otherwise (English when its file is missing).
LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder, std::int32_t languageIndex);

// The language index of a desktop locale (LC_ALL, LC_MESSAGES or LANG, e.g. "ko_KR.UTF-8"): the
// language that has a file, else 0 (English).
std::int32_t LanguageIndexOfLocale(const std::string& locale);

// The index the window starts in: a registry file that exists decides as it always did (0 without
// the value); without the file the desktop's locale does (the first of LC_ALL, LC_MESSAGES and
// LANG that is set).
std::int32_t StartupLanguageIndex(const std::string& registryPath);

// The OEM option: key OEM of section COMMON in Language\Option.ini below exeFolder; 0 when the
// file, the section or the key is missing, or when it reads -1.
int ReadOemMode(const std::string& exeFolder);
// The model types an OEM option offers, in the order of the window's list: every one for 0,
// HD-SDI UNIV for 1, NVR for 2, none for any other value. Every door of the program offers these.
std::span<const int> OfferedModelTypes(int oemMode);
