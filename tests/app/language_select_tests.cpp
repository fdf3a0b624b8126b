/*
 * Checks the way from a language index, code or desktop locale to the language file that gets
 * loaded. The fixture builds a temporary program folder and registry file, runs
 * SelectLanguageFile, then compares the returned choice with what the reader really gives for a
 * caption, so a right path with a wrong file still fails. Selection also sets the ANSI code page,
 * which outlives a test and has to be reset afterwards. Where the wanted file is missing or
 * unreadable, English is expected, and nothing is loaded if that fails too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "language_select.h"
#include "language_table.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "text_codec.h"

namespace {

// The order of the codes is the meaning of the stored index: 7 has to give
// "\language\chat_lang_calculator.ini". Moving an entry would change the language of existing
// registry files.
TEST(LanguageTable, IndexToFile) {
    const char* codes[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};
    // The bound comes from the language table, so a language added there needs its code at the
    // same position in this array.
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_STREQ(LanguageCode(i), codes[i]) << i;
        EXPECT_EQ(LanguageFileTable(i), std::string("\\language\\") + codes[i] + "_lang_calculator.ini") << i;
    }
    // The last index is 10, so 11 is the first one outside. Such an index gives the English file,
    // not an empty name.
    for (int outside : {-1, 11, 12, INT32_MIN, INT32_MAX})
        EXPECT_EQ(LanguageFileTable(outside), "\\language\\eng_lang_calculator.ini") << outside;
    EXPECT_EQ(LanguageFileName("kor"), "kor_lang_calculator.ini");
}

// A folder standing for the executable's, with a registry file beside it.
class LanguageSelectTest : public ::testing::Test {
protected:
    // The code page is not a member of the fixture; without this a Korean test would leave CP949
    // to the test after it.
    void TearDown() override { SetAnsiCodePage(nullptr); }

    // The caption's text is the file's own name, so Caption() shows which file was read,
    // independently of the path in the choice.
    void AddLanguage(const std::string& fileName) {
        dir_.Write("exe/language/" + fileName, "[CALCULATOR_DLG]\nCALCUL_COMMON_CAL_BUTTON=" + fileName + "\n");
    }
    // The data goes in as it stands, so the caller writes the type as well: dword:00000001 for a
    // number, or a text with its own quotes.
    void SetIndex(const std::string& data) {
        dir_.Write("registry.reg",
                   "Windows Registry Editor Version 5.00\r\n\r\n"
                   "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\r\n"
                   "\"Language_index\"=" +
                       data + "\r\n");
    }
    // Passes the registry file's path; SelectLanguageFile also accepts a language index in that
    // place, which leaves the registry out.
    LanguageChoice Select() { return SelectLanguageFile(reader_, exe(), registry()); }
    std::string exe() const { return dir_.path() + "/exe"; }
    std::string registry() const { return dir_.path() + "/registry.reg"; }
    std::string Caption() const { return reader_.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false); }

    TempDir dir_;
    CMultiLangIni reader_;
};

TEST_F(LanguageSelectTest, RegistryIndexPicksTheFile) {
    AddLanguage("eng_lang_calculator.ini");
    AddLanguage("kor_lang_calculator.ini");
    SetIndex("dword:00000001");
    const LanguageChoice choice = Select();
    EXPECT_TRUE(choice.loaded);
    EXPECT_EQ(choice.languageIndex, 1);
    EXPECT_EQ(choice.languageCode, "kor");
    EXPECT_EQ(choice.path, exe() + "/language/kor_lang_calculator.ini");
    EXPECT_EQ(reader_.path(), choice.path);
    EXPECT_EQ(Caption(), "kor_lang_calculator.ini");
    // The code page follows the language that was loaded: index 1, the Korean file, CP949.
    EXPECT_STREQ(AnsiCodePage(), "CP949");
}

TEST_F(LanguageSelectTest, FileAndFolderNamesMatchWithoutCase) {
    AddLanguage("ENG_LANG_CALCULATOR.INI");
    // AddLanguage writes to "language" in lower case, so the folder gets its other spelling only
    // afterwards.
    std::filesystem::rename(exe() + "/language", exe() + "/Language");
    SetIndex("dword:00000000");
    const LanguageChoice choice = Select();
    EXPECT_TRUE(choice.loaded);
    // The path carries the spelling found on disk, not the table's, so it also opens where file
    // names are case-sensitive.
    EXPECT_EQ(choice.path, exe() + "/Language/ENG_LANG_CALCULATOR.INI");
    EXPECT_EQ(Caption(), "ENG_LANG_CALCULATOR.INI");
}

TEST_F(LanguageSelectTest, FallsBackToEnglish) {
    AddLanguage("eng_lang_calculator.ini");
    AddLanguage("kor_lang_calculator.ini");
    struct {
        const char* name;
        const char* registryData;  // nullptr: no registry file
        // The index expected in the choice is the one asked for, not the one loaded: with Japanese
        // missing it stays 2 while the code is "eng". The dword is read as a signed 32-bit number,
        // so ffffffff is -1. A quoted "1" is not a number and gives 0; Korean is present, so
        // taking it for 1 would show.
        std::int32_t index;
    } const cases[] = {
        {"index 11", "dword:0000000b", 11},
        {"index -1", "dword:ffffffff", -1},
        {"index 2, Japanese missing", "dword:00000002", 2},
        {"string value", "\"1\"", 0},
        {"no registry", nullptr, 0},
    };
    for (const auto& c : cases) {
        // Clears the file of the case before, or the case without a registry would still find one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(registry());
        if (c.registryData) SetIndex(c.registryData);
        // Starts from the wrong code page, so that CP1252 below can only come from this selection
        // and not from the round before.
        SetAnsiCodePage("CP949");
        const LanguageChoice choice = Select();
        EXPECT_TRUE(choice.loaded) << c.name;
        EXPECT_EQ(choice.languageIndex, c.index) << c.name;
        EXPECT_EQ(choice.languageCode, "eng") << c.name;
        EXPECT_EQ(choice.path, exe() + "/language/eng_lang_calculator.ini") << c.name;
        EXPECT_EQ(Caption(), "eng_lang_calculator.ini") << c.name;
        EXPECT_STREQ(AnsiCodePage(), "CP1252") << c.name;
    }
}

TEST_F(LanguageSelectTest, KoreanMissingGivesEnglish) {
    AddLanguage("eng_lang_calculator.ini");
    SetIndex("dword:00000001");
    const LanguageChoice choice = Select();
    EXPECT_TRUE(choice.loaded);
    EXPECT_EQ(choice.languageCode, "eng");
}

TEST_F(LanguageSelectTest, NothingLoadedWithoutEnglish) {
    // Index 0 fails on English directly, index 1 on Korean and then on English. The Japanese file
    // is never taken instead. After a failure the code is empty, but the path still names the
    // English file and the code page is CP1252.
    for (const char* data : {"dword:00000000", "dword:00000001"}) {
        SetIndex(data);
        AddLanguage("jpn_lang_calculator.ini");
        const LanguageChoice choice = Select();
        EXPECT_FALSE(choice.loaded) << data;
        EXPECT_EQ(choice.languageCode, "") << data;
        EXPECT_EQ(choice.path, exe() + "/language/eng_lang_calculator.ini") << data;
        EXPECT_STREQ(AnsiCodePage(), "CP1252") << data;
    }
}

// A file that is there and cannot be read is a missing one: English instead, or nothing without
// a readable English file; each says why.
TEST_F(LanguageSelectTest, AnUnreadableFileIsAMissingOne) {
    // Each case fails at a different point. The large file has a valid section and 2 MiB of
    // semicolons, so only its size is against it. The link to /proc/self/mem passes as a regular
    // file and opens, but reading from its start fails, so the error appears only during the read.
    const struct {
        const char* name;
        // Runs twice for each case, first in place of the Korean file and then of the English one,
        // and needs a path where nothing exists yet.
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"larger than 1 MiB",
         [](const std::string& path) { std::ofstream(path) << "[CALCULATOR_DLG]\n"
                                                           << std::string(2 << 20, ';'); },
         "larger than 1 MiB, not read"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "not a regular file"},
        {"a UNIX socket", [](const std::string& path) { MakeUnixSocket(path); }, "not a regular file"},
        {"a process's memory", [](const std::string& path) { std::filesystem::create_symlink("/proc/self/mem", path); },
         "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("exe/language/eng_lang_calculator.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_CAL_BUTTON=Calculate\n");
        const std::string korean = dir.path() + "/exe/language/kor_lang_calculator.ini";
        c.make(korean);
        CMultiLangIni reader;
        const LanguageChoice choice = SelectLanguageFile(reader, dir.path() + "/exe", 1);
        EXPECT_TRUE(choice.loaded);
        EXPECT_EQ(choice.languageCode, "eng");
        EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false), "Calculate");
        // The failed first choice is reported even though English loaded, as the path, a colon and
        // the reason.
        EXPECT_EQ(choice.unreadable, std::vector<std::string>{korean + ": " + c.reason});

        const std::string english = dir.path() + "/exe/language/eng_lang_calculator.ini";
        // The good English file has to go first: a folder, link or socket cannot be created over
        // it.
        std::filesystem::remove(english);
        c.make(english);
        // A new reader, so that no text from the successful load above can remain.
        CMultiLangIni none;
        const LanguageChoice nothing = SelectLanguageFile(none, dir.path() + "/exe", 1);
        EXPECT_FALSE(nothing.loaded);
        // The entries stand in the order of the attempts, the language asked for before English.
        EXPECT_EQ(nothing.unreadable, (std::vector<std::string>{korean + ": " + c.reason, english + ": " + c.reason}));
    }
}

TEST_F(LanguageSelectTest, VeryDeepFolder) {
    std::string deep = "exe";
    // Each name stays short enough for a file system while the whole grows: 10 names of 26
    // characters and 30 of 27, with "exe" before them, make 1073.
    for (int i = 0; i < 40; ++i) deep += "/folder_with_a_long_name_" + std::to_string(i);
    dir_.Write(deep + "/language/eng_lang_calculator.ini", "[CALCULATOR_DLG]\nK=deep\n");
    ASSERT_GT(deep.size(), 260u);
    // No registry file is written in this test, so the index is 0 and English is chosen.
    const LanguageChoice choice = SelectLanguageFile(reader_, dir_.path() + "/" + deep, registry());
    EXPECT_TRUE(choice.loaded);
    EXPECT_EQ(reader_.GetLangText(kLangSection, "K", false), "deep");
}

TEST(OemMode, ReadsTheOptionFile) {
    // Section and key match without case. A missing file, section or key, a text that is no number
    // and a negative number all give 0, while 5 comes back unchanged, so the mode is not limited
    // to 1 and 2.
    struct {
        const char* name;
        const char* content;  // nullptr: no option file
        int mode;
    } const cases[] = {
        {"no file", nullptr, 0},
        {"OEM 1", "[COMMON]\nOEM=1\n", 1},
        {"OEM 2", "[common]\noem=2\n", 2},
        {"OEM 5", "[COMMON]\nOEM=5\n", 5},
        {"OEM -1", "[COMMON]\nOEM=-1\n", 0},
        {"no key", "[COMMON]\nOTHER=1\n", 0},
        {"no section", "[OTHER]\nOEM=1\n", 0},
        {"not a number", "[COMMON]\nOEM=abc\n", 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The option file sits in the language folder, whose name is written in another case.
        if (c.content) dir.Write("language/option.INI", c.content);
        EXPECT_EQ(ReadOemMode(dir.path()), c.mode) << c.name;
    }
}

// The files that ship beside the programs.
TEST(ShippedFiles, EveryLanguageLoadsWithItsOwnFile) {
    TempDir dir;
    for (std::int32_t index = 0; index < kLanguageCount; ++index) {
        // The index is written as one hexadecimal digit, 10 as "a". The digit string ends there,
        // so a twelfth language would need a longer one.
        dir.Write("registry.reg",
                  "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n"
                  "\"Language_index\"=dword:0000000" +
                      std::string(1, "0123456789a"[index]) + "\n");
        CMultiLangIni reader;
        const LanguageChoice choice = SelectLanguageFile(reader, DURNELL_BIN_DIR, dir.path() + "/registry.reg");
        EXPECT_TRUE(choice.loaded) << index;
        // Loaded alone would not be enough, since falling back to English also sets it; the code
        // shows that the language's own file was used.
        EXPECT_EQ(choice.languageCode, LanguageCode(index)) << index;
        EXPECT_NE(reader.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false), "") << index;
    }
    // This test has no fixture and so no TearDown to reset the code page.
    SetAnsiCodePage(nullptr);
    EXPECT_EQ(ReadOemMode(DURNELL_BIN_DIR), 0);
}

}  // namespace

namespace {

// Absent and WithoutValue are kept apart because a registry file that lacks the index still keeps
// the locale from being asked.
enum class Registry { Absent, Korean, WithoutValue };

}  // namespace

// The start-up language: a registry file that exists decides as always; without one the desktop's
// locale does, when its language has a file; English otherwise.
TEST_F(LanguageSelectTest, DesktopLocaleDecidesOnlyWithoutARegistryFile) {
    struct Case {
        const char* name;
        Registry registry;
        // In these three fields nullptr means the variable is not set, which differs from set but
        // empty.
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* file;  // the one language file besides English
        const char* code;  // the language loaded
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG. Encoding and modifier, such as .UTF-8
    // or @euro, do not matter. For Chinese the territory decides: TW and HK give "chat", CN gives
    // "chas".
    const Case cases[] = {
        {"no registry: LANG ko", Registry::Absent, nullptr, nullptr, "ko_KR.UTF-8", "kor", "kor"},
        {"no registry: LC_ALL before LANG", Registry::Absent, "ja_JP.UTF-8", nullptr, "ko_KR.UTF-8", "jpn", "jpn"},
        {"no registry: LC_MESSAGES before LANG", Registry::Absent, nullptr, "ru_RU.UTF-8", "de_DE", "rus", "rus"},
        {"no registry: an empty LC_ALL counts as unset", Registry::Absent, "", nullptr, "pl_PL", "pol", "pol"},
        {"no registry: zh_TW", Registry::Absent, nullptr, nullptr, "zh_TW.UTF-8", "chat", "chat"},
        {"no registry: zh_HK", Registry::Absent, nullptr, nullptr, "zh_HK", "chat", "chat"},
        {"no registry: zh_CN", Registry::Absent, nullptr, nullptr, "zh_CN.GB2312", "chas", "chas"},
        {"no registry: he", Registry::Absent, nullptr, nullptr, "he_IL.UTF-8", "heb", "heb"},
        {"no registry: pt_BR", Registry::Absent, nullptr, nullptr, "pt_BR.UTF-8", "prt", "prt"},
        {"no registry: es", Registry::Absent, nullptr, nullptr, "es_ES@euro", "spn", "spn"},
        {"no registry: tr", Registry::Absent, nullptr, nullptr, "tr_TR", "tuk", "tuk"},
        {"no registry: the locale's file is missing", Registry::Absent, nullptr, nullptr, "ko_KR.UTF-8", "jpn", "eng"},
        {"no registry: a language without a file", Registry::Absent, nullptr, nullptr, "de_DE.UTF-8", "kor", "eng"},
        {"no registry, no locale", Registry::Absent, nullptr, nullptr, nullptr, "kor", "eng"},
        {"registry: its index, not the locale", Registry::Korean, nullptr, nullptr, "ja_JP.UTF-8", "kor", "kor"},
        {"registry: its file missing, English, not the locale", Registry::Korean, nullptr, nullptr, "ja_JP.UTF-8",
         "jpn", "eng"},
        {"registry without the value: English, not the locale", Registry::WithoutValue, "ja_JP.UTF-8", nullptr, nullptr,
         "jpn", "eng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case: a Korean file left from the first one would spoil the case
        // where the locale's file is missing.
        const TempDir dir;
        const std::string exe = dir.path() + "/exe";
        const std::string registry = dir.path() + "/registry.reg";
        for (const std::string& code : {std::string("eng"), std::string(c.file)})
            dir.Write("exe/language/" + LanguageFileName(code),
                      "[CALCULATOR_DLG]\nCALCUL_COMMON_CAL_BUTTON=" + code + "\n");
        const std::string key =
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\r\n";
        if (c.registry == Registry::Korean) dir.Write("registry.reg", key + "\"Language_index\"=dword:00000001\r\n");
        if (c.registry == Registry::WithoutValue) dir.Write("registry.reg", key);

        // Has to exist before StartupLanguageIndex looks at the locale, and needs a name, since an
        // unnamed object would end with this statement.
        const ScopedLocale locale(c.lcAll, c.lcMessages, c.lang);
        CMultiLangIni reader;
        // The index is settled first and the file looked up after it. With the Korean index and
        // only a Japanese file the result is English, even under a Japanese locale.
        const LanguageChoice choice = SelectLanguageFile(reader, exe, StartupLanguageIndex(registry));
        EXPECT_EQ(choice.loaded, true);
        EXPECT_EQ(choice.languageCode, c.code);
        EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_CAL_BUTTON", false), c.code);
    }
}

TEST(LanguageTable, CodesOfTheCommandLine) {
    struct Case {
        const char* code;
        std::int32_t index;
    };
    // A code matches as a whole and without case, or as a decimal index from 0 to 10. Everything
    // else gives -1, including a beginning such as "ko", a longer word and a path that ends in a
    // code.
    const Case cases[] = {{"eng", 0}, {"kor", 1}, {"KOR", 1}, {"Chat", 7}, {"tuk", 10},  {"0", 0},      {"10", 10},
                          {"11", -1}, {"-1", -1}, {"", -1},   {"ko", -1},  {"korx", -1}, {"../kor", -1}};
    for (const Case& c : cases) EXPECT_EQ(LanguageIndexOfCode(c.code), c.index) << c.code;
}

// The language facts hold together: the locale each language's figures follow chooses that
// language again, written as a desktop or as a browser writes it, and only Hebrew is written
// right to left.
TEST(LanguageTable, EachLanguageIsChosenByTheLocaleOfItsFigures) {
    for (std::int32_t i = 0; i < kLanguageCount; ++i) {
        std::string tag = LanguageLocaleTag(i);
        SCOPED_TRACE(tag);
        EXPECT_EQ(LanguageIndexOfLocale(tag), i);
        // Turns the browser's form into the desktop's: a tag like ko-KR becomes ko_KR, and the
        // encoding is added below.
        std::replace(tag.begin(), tag.end(), '-', '_');
        EXPECT_EQ(LanguageIndexOfLocale(tag + ".UTF-8"), i);
        // One side has to be a std::string, or the comparison would be between two addresses and
        // not two texts.
        EXPECT_EQ(IsRightToLeftLanguage(LanguageCode(i)), std::string(LanguageCode(i)) == "heb");
    }
    // Locales that need not be any language's own tag: Portugal shares "prt" with Brazil, and a
    // script name decides between the Chinese files, with or without a territory.
    EXPECT_EQ(LanguageIndexOfLocale("pt_PT"), LanguageIndexOfCode("prt"));
    EXPECT_EQ(LanguageIndexOfLocale("zh-Hant"), LanguageIndexOfCode("chat"));
    EXPECT_EQ(LanguageIndexOfLocale("zh-Hans-CN"), LanguageIndexOfCode("chas"));
}
