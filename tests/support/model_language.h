#pragma once
// A language of the tree's own files as the model takes it: the window's reader over
// res/language/<code>_lang_calculator.ini, the English file standing in for the new keys.
#include <memory>
#include <string>

#include "calculator_model.h"
#include "language_table.h"
#include "multilang_ini.h"

inline durnell_model::LanguageLookup LanguageOfCode(const std::string& code) {
    auto reader = std::make_shared<CMultiLangIni>();
    reader->LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + LanguageFileName(code));
    return [reader](const char* key, bool expand) { return reader->GetLangText(kLangSection, key, expand); };
}
