/*
 * Creates the language reader on first use and looks texts up through it.
 */
#include "app_text.h"

#include "multilang_ini.h"

CMultiLangIni& AppLangIni() {
    static CMultiLangIni reader;
    return reader;
}

std::string LangText(const std::string& key, bool expandEscapes) {
    return AppLangIni().GetLangText(kLangSection, key, expandEscapes);
}
