#pragma once
#include <cstdint>
#include <string>

#include "multilang_ini.h"
#include "registry.h"  // RegistryPath()

// Where the registry keeps the language of the installation.
inline constexpr const char* kLanguageRegistryKey = "Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language";
inline constexpr const char* kLanguageIndexValue = "Language_index";

struct LanguageChoice {
    bool loaded = false;             // a language file was loaded into the reader
    std::int32_t languageIndex = 0;  // as read from the registry (0 when it could not be read)
    std::string languageCode;        // of the loaded file ("eng" after the fallback); empty if none
    std::string path;                // the path last given to the reader
};

// The language choice of the start-up: the registry's Language_index picks a file in the
// language folder below exeFolder (names matched without regard to case); when that file is
// missing the English one is tried. After a load the process-wide ANSI code page is the loaded
// language's. Paths have no length limit.
LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder, const std::string& registryPath);

// The OEM option: key OEM of section COMMON in Language\Option.ini below exeFolder; 0 when the
// file, the section or the key is missing, or when it reads -1.
int ReadOemMode(const std::string& exeFolder);
