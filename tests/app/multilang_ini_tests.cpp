#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "multilang_ini.h"
#include "temp_dir.h"

namespace {

class MultiLangIniTest : public ::testing::Test {
protected:
    std::string WriteLang(const std::string& body, const std::string& name = "eng_lang_calculator.ini") {
        return dir_.Write(name, "[CALCULATOR_DLG]\n" + body);
    }
    TempDir dir_;
    CMultiLangIni ini_;
};

TEST_F(MultiLangIniTest, StartsWithoutFileAndGivesEmptyTexts) {
    EXPECT_EQ(ini_.path(), "");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false), "");
}

TEST_F(MultiLangIniTest, LooksUpTextsAndMissingKeysAreEmpty) {
    ASSERT_TRUE(ini_.LoadLangFile(WriteLang("CALCUL_COMMON_CAL_BUTTON=Calculate\nCALCUL_EMPTY=\n")));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false), "Calculate");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "calcul_common_cal_button", true), "Calculate");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_NOT_THERE", false), "");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_EMPTY", true), "");
    EXPECT_EQ(ini_.GetLangText("OTHER_SECTION", "CALCUL_COMMON_CAL_BUTTON", false), "");
}

TEST_F(MultiLangIniTest, LowerCaseSectionHeaderIsFound) {
    ini_.LoadLangFile(dir_.Write("lower.ini", "[calculator_dlg]\nCALCUL_PUBLIC_ON=On\n"));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
}

TEST_F(MultiLangIniTest, EscapesExpandOnlyWhenAsked) {
    ini_.LoadLangFile(
        WriteLang("TWO_LINES=first\\nsecond\n"
                  "ALL=a\\nb\\rc\\td\n"
                  "BACKSLASH_LF=\\\\n\n"
                  "DOUBLE=\\n\\n\n"
                  "UPPER=\\N\\R\\T\n"
                  "TRAILING=end\\\n"
                  "QUOTED=\"\\tpadded\\t\"\n"));
    struct {
        const char* key;
        std::string expanded;
        std::string asWritten;
    } const cases[] = {
        {"TWO_LINES", "first\nsecond", "first\\nsecond"},
        {"ALL", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"BACKSLASH_LF", "\\\n", "\\\\n"},
        {"DOUBLE", "\n\n", "\\n\\n"},
        {"UPPER", "\\N\\R\\T", "\\N\\R\\T"},
        {"TRAILING", "end\\", "end\\"},
        {"QUOTED", "\tpadded\t", "\\tpadded\\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini_.GetLangText(kLangSection, c.key, true), c.expanded) << c.key;
        EXPECT_EQ(ini_.GetLangText(kLangSection, c.key, false), c.asWritten) << c.key;
    }
}

TEST_F(MultiLangIniTest, LongValueIsCut) {
    ini_.LoadLangFile(WriteLang("LONG=" + std::string(1500, 'w') + "\n"));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "LONG", false), std::string(1023, 'w'));
}

TEST_F(MultiLangIniTest, EmptyPathKeepsTheRememberedFile) {
    const std::string path = WriteLang("CALCUL_PUBLIC_ON=On\n");
    ASSERT_TRUE(ini_.LoadLangFile(path));
    EXPECT_FALSE(ini_.LoadLangFile(""));
    EXPECT_EQ(ini_.path(), path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
}

TEST_F(MultiLangIniTest, MissingPathIsRememberedButNotLoaded) {
    const std::string missing = dir_.path() + "/missing.ini";
    EXPECT_FALSE(ini_.LoadLangFile(missing));
    EXPECT_EQ(ini_.path(), missing);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "");
}

TEST_F(MultiLangIniTest, FolderCountsAsLoadedAndGivesEmptyTexts) {
    EXPECT_TRUE(ini_.LoadLangFile(dir_.MakeFolder("language")));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "");
}

// Nothing is cached: a changed or removed file shows at the next lookup.
TEST_F(MultiLangIniTest, EveryLookupReadsTheFileAgain) {
    const std::string path = WriteLang("CALCUL_PUBLIC_ON=On\n");
    ini_.LoadLangFile(path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
    WriteLang("CALCUL_PUBLIC_ON=Ein\n");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "Ein");
    std::filesystem::remove(path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "");
}

}  // namespace
