#include "language_select.h"

#include "language_table.h"
#include "paths.h"
#include "profile.h"
#include "text_codec.h"

namespace {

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

LanguageChoice SelectLanguageFile(CMultiLangIni& reader, const std::string& exeFolder,
                                  const std::string& registryPath) {
    LanguageChoice choice;
    choice.languageIndex = ReadLanguageIndex(registryPath);
    for (std::int32_t index : {choice.languageIndex, 0}) {
        choice.path = ResolvePath(exeFolder + LanguageFileTable(index));
        if (reader.LoadLangFile(choice.path)) {
            choice.loaded = true;
            choice.languageCode = LanguageCode(index);
            SetAnsiCodePage(CodePageForLanguage(choice.languageCode));
            break;
        }
    }
    return choice;
}

int ReadOemMode(const std::string& exeFolder) {
    const int oem = ReadProfileInt(ResolvePath(exeFolder + "\\Language\\Option.ini"), "COMMON", "OEM", -1);
    return oem == -1 ? 0 : oem;
}
