// The language files built into the page lose their comments and blank lines, and nothing else:
// every key reads in the page as it reads from the file beside the programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ascii.h"
#include "language_table.h"
#include "multilang_ini.h"
#include "page_languages.h"
#include "profile.h"
#include "text_file.h"

namespace {

// Every name left of an '=' in the text, commented-out ones too (they must stay unseen).
std::vector<std::string> KeyNames(std::string_view text) {
    std::vector<std::string> keys;
    LineCursor lines(text);
    for (std::string_view line; lines.Next(line);) {
        line = Trim(line);
        if (!line.empty() && (line.front() == ';' || line.front() == '#')) line.remove_prefix(1);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && eq > 0) keys.emplace_back(Trim(line.substr(0, eq)));
    }
    return keys;
}

TEST(PageLanguages, EveryKeyReadsAsFromTheFileAndNoCommentIsLeft) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string code = LanguageCode(i);
        SCOPED_TRACE(code);
        const auto file =
            ReadTextFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini");
        ASSERT_TRUE(file.has_value());
        const TextFile built = DecodeTextFile(std::string(EmbeddedLanguageFile(code.c_str())));
        ASSERT_EQ(file->utf8, built.utf8);
        const std::vector<std::string> keys = KeyNames(file->text);
        ASSERT_GT(keys.size(), 100U);
        for (const std::string& key : keys)
            EXPECT_EQ(FindProfileValue(file->text, file->utf8, kLangSection, key),
                      FindProfileValue(built.text, built.utf8, kLangSection, key))
                << key;
        LineCursor lines(built.text);
        for (std::string_view line; lines.Next(line);) {
            line = Trim(line);
            EXPECT_FALSE(line.empty() || line.front() == ';' || line.front() == '#') << "left: " << line;
        }
    }
}

}  // namespace
