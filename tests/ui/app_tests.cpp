/*
 * Runs the start-up in temporary folders and checks which language file it settles on, and what it
 * does when there is none. Ship fills the language folder, Registry writes a registry file and
 * names it in DURNELL_REGISTRY, and Chosen then runs InitInstance with a callback in place of the
 * dialog. The environment and AppLangIni belong to the whole process, so TearDown puts both back
 * for later tests. The last test starts the built program itself through a shell.
 */
#include <sys/wait.h>

#include <cstdlib>

#include "dialog_fixture.h"
#include "qt_durnell_app.h"
#include "test_hooks.h"

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = tempDir_.path();
        fs::create_directories(folder_ / "language");
        // An unset variable is remembered as an empty text, and TearDown unsets it again in that
        // case instead of setting it to "".
        saved_ = std::getenv("DURNELL_REGISTRY") ? std::getenv("DURNELL_REGISTRY") : "";
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("DURNELL_REGISTRY");
        else
            setenv("DURNELL_REGISTRY", saved_.c_str(), 1);
        // Chosen and SelectLanguage leave their own language loaded in the shared table, so
        // English is loaded again here.
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    }
    // copy_file throws when the source is missing or the target exists, so a test can ship a
    // language only once under the same name.
    void Ship(const char* code, const char* asName = nullptr) {
        fs::copy_file(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini",
                      folder_ / "language" / (asName ? asName : (std::string(code) + "_lang_calculator.ini")));
    }
    // Writes the index as a hexadecimal dword: 11 becomes b, and -1 becomes ffffffff through the
    // cast to unsigned. A second call replaces the file, so one test can go through several
    // indexes.
    void Registry(int index) {
        const fs::path reg = folder_ / "registry.reg";
        std::ofstream(reg) << "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n"
                           << "\"Language_index\"=dword:" << std::hex << static_cast<unsigned>(index) << "\n";
        setenv("DURNELL_REGISTRY", reg.c_str(), 1);
    }
    // Which file the start-up chose, by its name; empty when it chose none.
    std::string Chosen(bool* ran = nullptr) {
        // Qt keeps a reference to argc and uses argv for as long as the application lives, so
        // these locals must be declared before app.
        int argc = 1;
        char name[] = "durnell";
        char* argv[] = {name, nullptr};
        CDurnellApp app(argc, argv);
        app.SetExecutableFolder(folder_.string());
        bool dialogRan = false;
        // InitInstance is expected to answer false whether the dialog ran or not. The flag set by
        // the callback tells the two apart, and the exit code must agree: 0 after a dialog, -1
        // without one.
        EXPECT_FALSE(app.InitInstance([&] { dialogRan = true; }));
        if (ran) *ran = dialogRan;
        if (!dialogRan) {
            EXPECT_EQ(app.exitCode(), -1);
            return {};
        }
        EXPECT_EQ(app.exitCode(), 0);
        return fs::path(AppLangIni().path()).filename().string();
    }
    TempDir tempDir_;
    fs::path folder_;
    std::string saved_;
};

// Qt's own dialogs (files, printing, the buttons of a question) speak the chosen language, and a
// right-to-left language turns the dialogs round.
TEST_F(AppTest, QtsOwnTextsAndTheDirectionFollowTheLanguage) {
    Ship("eng");
    Ship("kor");
    Ship("heb");
    const struct {
        int index;
        const char* cancel;  // Qt's word for a Cancel button
        Qt::LayoutDirection direction;
    } cases[] = {{1, "\xEC\xB7\xA8\xEC\x86\x8C", Qt::LeftToRight},                  // 취소
                 {4, "\xD7\x91\xD7\x99\xD7\x98\xD7\x95\xD7\x9C", Qt::RightToLeft},  // ביטול
                 {0, "Cancel", Qt::LeftToRight}};
    // English comes last on purpose of the check: after Hebrew, "Cancel" and left to right also
    // show that nothing of the previous language lingers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Registry(c.index);
        int argc = 1;
        char name[] = "durnell";
        char* argv[] = {name, nullptr};
        CDurnellApp app(argc, argv);
        app.SetExecutableFolder(folder_.string());
        ASSERT_TRUE(app.SelectLanguage());
        // translate returns its source text when no translator knows it, which is why English
        // expects the plain "Cancel".
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), c.cancel);
        EXPECT_EQ(QGuiApplication::layoutDirection(), c.direction);
    }
    // The direction belongs to the whole process and would otherwise carry over into later window
    // tests.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(AppTest, RegistryChoosesTheLanguageWithEnglishFallback) {
    Ship("eng");
    Ship("kor");
    unsetenv("DURNELL_REGISTRY");
    // The variable names a file that does not exist, which stands for a machine without a registry
    // file.
    setenv("DURNELL_REGISTRY", (folder_ / "missing.reg").c_str(), 1);
    {
        // Without a registry file the desktop's language decides: English for C, Korean for ko.
        const ScopedLocale plain(nullptr, nullptr, "C");
        EXPECT_EQ(Chosen(), "eng_lang_calculator.ini");
        const ScopedLocale korean(nullptr, nullptr, "ko_KR.UTF-8");
        EXPECT_EQ(Chosen(), "kor_lang_calculator.ini");
    }
    const ScopedLocale japanese(nullptr, nullptr, "ja_JP.UTF-8");  // a registry file outweighs it
    Registry(1);
    EXPECT_EQ(Chosen(), "kor_lang_calculator.ini");
    // From here on the index leads to no shipped file. The answer must be English each time, and
    // not the Korean chosen just before.
    Registry(11);
    EXPECT_EQ(Chosen(), "eng_lang_calculator.ini");
    Registry(-1);
    EXPECT_EQ(Chosen(), "eng_lang_calculator.ini");
    Registry(2);  // Japanese is not shipped here
    EXPECT_EQ(Chosen(), "eng_lang_calculator.ini");
}

TEST_F(AppTest, NamesAreFoundWithoutRegardToCase) {
    Ship("eng");
    // The folder is renamed first, so the file has to be addressed through the folder's new name.
    fs::rename(folder_ / "language", folder_ / "LANGUAGE");
    fs::rename(folder_ / "LANGUAGE" / "eng_lang_calculator.ini", folder_ / "LANGUAGE" / "ENG_Lang_Calculator.INI");
    Registry(0);
    bool ran = false;
    EXPECT_EQ(Chosen(&ran), "ENG_Lang_Calculator.INI");
    EXPECT_TRUE(ran);
}

TEST_F(AppTest, NoLanguageFileMeansNoWindowAndMinusOne) {
    Registry(0);
    // Starts as true, so that a false afterwards can only come from Chosen.
    bool ran = true;
    EXPECT_EQ(Chosen(&ran), "");
    EXPECT_FALSE(ran);
}

// The assignments stand before the program in the shell command and so hold for that program only.
// Quotes keep a path with blanks in one piece. A program that did not exit normally, for instance
// one ended by a signal, gives -1, which no exit status can equal.
int RunProgram(const std::string& program, const std::string& environment) {
    const std::string command = environment + " QT_QPA_PLATFORM=offscreen DURNELL_QUIT_AFTER_FIRST_PAINT=1 '" +
                                program + "' </dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(AppTest, RealProgramStartsInKoreanAndEndsWith255WithoutLanguageFiles) {
    const std::string real = std::string(DURNELL_BIN_DIR) + "/durnell";
    EXPECT_EQ(
        RunProgram(real, "DURNELL_REGISTRY='" + std::string(DURNELL_SOURCE_DIR) + "/res/registry/language-kor.reg'"),
        0);
    EXPECT_EQ(RunProgram(real, "DURNELL_REGISTRY=/nonexistent"), 0);
    // The copy gets a folder with no language folder beside it. The program's -1 arrives as 255,
    // because only the low eight bits of an exit status reach the parent.
    const fs::path lonely = folder_ / "durnell";
    fs::copy_file(real, lonely);
    fs::remove_all(folder_ / "language");
    EXPECT_EQ(RunProgram(lonely.string(), "DURNELL_REGISTRY=/nonexistent"), 255);
}

}  // namespace
