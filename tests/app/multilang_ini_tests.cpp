/*
 * Checks CMultiLangIni, which remembers the path of a language file and answers lookups by section
 * and key from it. The tests write small files into a temporary folder, load them and compare
 * texts. A lookup notices when the file has changed, so edits appear without another load, while
 * an unchanged file is served from what was read before. A text that is not found is empty, except
 * that keys of newer features are then looked up in an English file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "legacy_language.h"
#include "multilang_ini.h"
#include "temp_dir.h"

namespace {

class MultiLangIniTest : public ::testing::Test {
protected:
    // Adds the section header, so the body holds only keys. Writing again under the same name
    // replaces the file, which is how tests change it. The name matters: the English fallback is
    // found under the default one.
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

// A missing key and a key without a value give the same empty text, so a caller cannot tell them
// apart. Keys match without case.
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

// Only the lower-case \n, \r and \t are expanded. A backslash does not protect another: of two
// backslashes and an n, the first stays and the rest becomes a line feed. A single one at the end
// of the value is kept. Surrounding quotes are dropped either way, and the tabs inside them
// survive.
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
    // An overlong value is shortened without an error: of 1500 characters 1023 come back.
    ini_.LoadLangFile(WriteLang("LONG=" + std::string(1500, 'w') + "\n"));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "LONG", false), std::string(1023, 'w'));
}

TEST_F(MultiLangIniTest, EmptyPathKeepsTheRememberedFile) {
    const std::string path = WriteLang("CALCUL_PUBLIC_ON=On\n");
    ASSERT_TRUE(ini_.LoadLangFile(path));
    // An empty path is refused and changes nothing, unlike a missing file, whose path replaces the
    // remembered one.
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
    // Loading reports success for a path that exists, whatever it is. SelectLanguageFile is
    // stricter and turns a folder down as not a regular file.
    EXPECT_TRUE(ini_.LoadLangFile(dir_.MakeFolder("language")));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "");
}

// A changed, replaced or removed file shows at the next lookup.
TEST_F(MultiLangIniTest, EveryLookupSeesTheFileAsItIsNow) {
    const std::string path = WriteLang("CALCUL_PUBLIC_ON=On\n");
    ini_.LoadLangFile(path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
    // "Ein" is longer than "On", so the size gives the change away even if both writes get the
    // same time.
    WriteLang("CALCUL_PUBLIC_ON=Ein\n");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "Ein");
    // The text read earlier must not be served once the file is gone.
    std::filesystem::remove(path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "");
    // A new file of the same size in the same second: another inode.
    const std::string other = dir_.Write("other.ini", "[CALCULATOR_DLG]\nCALCUL_PUBLIC_ON=Aan\n");
    std::filesystem::rename(other, path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "Aan");
}

// An unchanged file is not read again: content written behind the reader's back with the same
// size and modification time is not seen, and a file that grows is.
TEST_F(MultiLangIniTest, AnUnchangedFileIsNotReadAgain) {
    const std::string path = WriteLang("CALCUL_PUBLIC_ON=On\n");
    ini_.LoadLangFile(path);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    {
        // The inner block closes the stream before the times are set back; a later flush would
        // give the file a new modification time.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // The file ends in "On" and a line feed, three bytes, so "Up" replaces exactly the two
        // letters and the size stays.
        f.seekp(-3, std::ios::end);
        f << "Up";
    }
    // Access and modification time are put back to the nanosecond. The change time cannot be, so
    // this case fails if the reader starts to compare it.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "On");
    // The added line changes the size, so the whole file is read again and the hidden "Up" appears
    // too.
    std::ofstream(path, std::ios::app) << "CALCUL_PUBLIC_OFF=Off\n";
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_ON", false), "Up");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_PUBLIC_OFF", false), "Off");
}

// Language files written for the original program lack the keys of the new features: those come
// from the English file beside them, the original keys stay empty.
TEST_F(MultiLangIniTest, NewFeatureKeysFallBackToEnglish) {
    // This is the English file, under the default name. The reader finds it beside the Polish one
    // without being told.
    WriteLang(
        "CALCUL_PUBLIC_ON=On\nCALCUL_PLAN_TITLE=Plan\nCALCUL_SETUP_OPEN=Open\nCALCUL_REPORT_TITLE=Report\n"
        "CALCUL_ACCESS_GRID=Channels\nCALCUL_SETUP_EMPTY=Nothing\nCALCUL_OTHER_NEW=Other\n"
        "CALCUL_ARRAY_LABEL=Disk "
        "array\nCALCUL_CAMERA_TITLE=Camera\nCALCUL_LIMIT_BAYS=Bays\nCALCUL_MOTION_SHARE=Motion\n"
        "CALCUL_MEASURED_TITLE=Measured\n");
    ini_.LoadLangFile(WriteLang("CALCUL_PUBLIC_ON=Wl\nCALCUL_PLAN_TITLE=Planowanie\nCALCUL_SETUP_EMPTY=\n",
                                "pol_lang_calculator.ini"));
    // For a new feature's key an empty value counts as missing, so CALCUL_SETUP_EMPTY gives
    // "Nothing". The beginning of the key decides, without case: CALCUL_OTHER_NEW is in the
    // English file but belongs to no known group and stays empty.
    const struct {
        const char* key;
        std::string text;
    } cases[] = {
        {"CALCUL_PUBLIC_ON", "Wl"},         {"CALCUL_PLAN_TITLE", "Planowanie"},
        {"CALCUL_SETUP_OPEN", "Open"},      {"calcul_report_title", "Report"},
        {"CALCUL_ACCESS_GRID", "Channels"}, {"CALCUL_SETUP_EMPTY", "Nothing"},
        {"CALCUL_OTHER_NEW", ""},           {"CALCUL_PUBLIC_OFF", ""},
        {"CALCUL_SETUP_NOWHERE", ""},       {"CALCUL_ARRAY_LABEL", "Disk array"},
        {"CALCUL_CAMERA_TITLE", "Camera"},  {"CALCUL_LIMIT_BAYS", "Bays"},
        {"CALCUL_MOTION_SHARE", "Motion"},  {"CALCUL_MEASURED_TITLE", "Measured"},
    };
    for (const auto& c : cases) EXPECT_EQ(ini_.GetLangText(kLangSection, c.key, false), c.text) << c.key;

    // An English file elsewhere, and none at all.
    TempDir other;
    // The three dots tell this file from the one beside the Polish file, which has "Open".
    ini_.SetEnglishFile(other.Write("english.ini", "[CALCULATOR_DLG]\nCALCUL_SETUP_OPEN=Open...\n"));
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_SETUP_OPEN", false), "Open...");
    // A named English file that does not exist gives empty texts; the reader does not return to
    // the one beside the language file.
    ini_.SetEnglishFile(other.path() + "/none.ini");
    EXPECT_EQ(ini_.GetLangText(kLangSection, "CALCUL_SETUP_OPEN", false), "");
}

// A Windows file is decoded in its language's code page as a whole, even where a value on its own
// would pass for UTF-8.
TEST_F(MultiLangIniTest, AWindowsFileIsDecodedAsAWhole) {
    // Bytes C3 A4 C5 B0 are valid UTF-8 on their own, so looking at single values would misread
    // them in the Korean Windows file. The last case has them in a file that is UTF-8 throughout,
    // where they stay as they are. The file's name is all that tells the reader the language here.
    const struct {
        const char* name;
        std::string file;
        std::string key, text;
    } cases[] = {
        {"kor_lang_calculator.ini", kKoreanCp949File, "CALCUL_COMMON_DATA_VH", "\xEC\xB1\x84\xED\x82\xA4"},  // 채키
        {"kor_lang_calculator.ini", kKoreanCp949File, "CALCUL_COMMON_CAL_BUTTON", kKoreanCalculate},
        {"jpn_lang_calculator.ini", kJapaneseCp932File, "CALCUL_COMMON_CAL_BUTTON", kJapaneseCalculate},
        {"jpn_lang_calculator.ini", kJapaneseCp932File, "CALCUL_COMMON_DATA_HOURS", "%d\xEF\xBE\x84\xEF\xBD\xB7"},
        // The same bytes in a file that is UTF-8 throughout are UTF-8.
        {"kor_lang_calculator.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_VH=\xC3\xA4\xC5\xB0\n",
         "CALCUL_COMMON_DATA_VH", "\xC3\xA4\xC5\xB0"},
    };
    for (const auto& c : cases) {
        // Several cases share a name, so each gets its own folder. The reader is the same
        // throughout, and a load has to drop the text and encoding of the file before.
        TempDir dir;
        ini_.LoadLangFile(dir.Write(c.name, c.file));
        EXPECT_EQ(ini_.GetLangText(kLangSection, c.key, false), c.text) << c.name << " " << c.key;
    }
}

}  // namespace
