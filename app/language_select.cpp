/*
 * Picks the language file for an index, points the reader at it and sets the ANSI code page to
 * match. The index comes from the registry file or the desktop locale; an index whose file cannot
 * be loaded gives way to 0 within the same loop. Option.ini separately yields the OEM mode, which
 * selects the list of model types.
 */
#include "language_select.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "dialog_layout.h"
#include "file_read.h"
#include "language_table.h"
#include "paths.h"
#include "profile.h"
#include "system_language.h"
#include "text_codec.h"

namespace {

// The 0 set here survives a missing key or value. A stored 0xFFFFFFFF becomes -1, which the
// language table treats as English.
std::int32_t ReadLanguageIndex(const std::string& registryPath) {
    std::int32_t index = 0;
    CRegKeyEx key(registryPath);
    if (key.Open(kLanguageRegistryKey, RegRoot::LocalMachine)) {
        std::uint32_t value = 0;
        if (key.ReadDWORD(kLanguageIndexValue, value)) index = static_cast<std::int32_t>(value);
        key.Close();
    }
    return index;
}

}  // namespace

bool LanguageFileReadable(const std::string& path, std::string& problem) {
    const FileRead read = ReadFileBytes(path, kFileReadLimit, FileReadReport::Silent);
    problem = read.outcome == FileRead::Outcome::Unreadable ? read.reason : std::string();
    return read.ok();
}

LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder,
                                  const std::string& registryPath) {
    return SelectLanguageFile(reader, exeFolder, ReadLanguageIndex(registryPath));
}

LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder, std::int32_t languageIndex) {
    LanguageChoice choice;
    choice.languageIndex = languageIndex;
    // Index 0 is tried twice when it was the one asked for, so the check against back() keeps the
    // same refusal from being listed twice.
    for (std::int32_t index : {choice.languageIndex, 0}) {
        choice.path = ResolvePath(exeFolder + LanguageFileTable(index));
        std::string problem;
        const bool readable = LanguageFileReadable(choice.path, problem);
        const std::string refused = choice.path + ": " + problem;
        if (!problem.empty() && (choice.unreadable.empty() || choice.unreadable.back() != refused))
            choice.unreadable.push_back(refused);
        // LoadLangFile comes first so that the reader remembers the path even when the file is
        // unreadable; it only tests existence, so a folder needs the readable check too.
        if (reader.LoadLangFile(choice.path) && readable) {
            choice.loaded = true;
            choice.languageCode = LanguageCode(index);
            SetAnsiCodePage(CodePageForLanguage(choice.languageCode));
            break;
        }
    }
    return choice;
}

std::int32_t LanguageIndexOfLocale(const std::string& locale) {
    const std::uint16_t id = LangIdFromLocale(locale);
    for (std::int32_t i = 0; i < kLanguageCount; ++i)
        if (id == kLanguageFacts[i].langId || (kLanguageFacts[i].otherLangId && id == kLanguageFacts[i].otherLangId))
            return i;
    return 0;
}

std::int32_t StartupLanguageIndex(const std::string& registryPath) {
    std::error_code error;
    // exists() also returns false on an error, so a path that cannot be examined still goes to the
    // registry reader; only a clear absence lets the locale decide.
    if (std::filesystem::exists(registryPath, error) || error) return ReadLanguageIndex(registryPath);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return LanguageIndexOfLocale(value);
    }
    return 0;
}

int ReadOemMode(const std::string& exeFolder) {
    const int oem = ReadProfileInt(ResolvePath(exeFolder + "\\Language\\Option.ini"), "COMMON", "OEM", -1);
    return oem == -1 ? 0 : oem;
}

std::span<const int> OfferedModelTypes(int oemMode) {
    switch (oemMode) {
        case 0:
            return kOemAll;
        case 1:
            return kOemUniv;
        case 2:
            return kOemNvr;
        default:
            return {};  // any other value offers nothing
    }
}
