#pragma once
#include <string>

class CMultiLangIni;

// The one language reader of the run; the application object loads it at start-up and every
// window reaches it here.
CMultiLangIni& AppLangIni();

// A text of the application's section, from the language file as it is now.
std::string LangText(const std::string& key, bool expandEscapes = false);
