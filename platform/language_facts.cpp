/*
 * Finds a language's table index by its code, ignoring letter case.
 */
#include "language_facts.h"

#include "ascii.h"

int LanguageIndexOfCodeName(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (EqualsNoCase(code, kLanguageFacts[i].code)) return i;
    return -1;
}
