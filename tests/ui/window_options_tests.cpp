// The window's command line: --language, --help, --version and what is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "window_options.h"

namespace {

TEST(WindowOptions, LanguageHelpVersionAndRefusals) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool qtOptionsLeft;
        std::optional<std::int32_t> language;
        std::optional<int> exitCode;
        std::string out;  // the start of what is written to standard output
        std::string err;  // the start of what is written to standard error
    };
    const Case cases[] = {
        {"nothing", {}, false, std::nullopt, std::nullopt, "", ""},
        {"a language code", {"--language", "kor"}, false, 1, std::nullopt, "", ""},
        {"a language code with =", {"--language=CHAS"}, false, 8, std::nullopt, "", ""},
        {"a language index", {"--language", "10"}, false, 10, std::nullopt, "", ""},
        {"an unknown code", {"--language", "xx"}, false, std::nullopt, 2, "", "durnell: language code \"xx\""},
        {"no code", {"--language"}, false, std::nullopt, 2, "", "durnell: "},
        {"help", {"--help"}, false, std::nullopt, 0, "The recording-time calculator's window.", ""},
        {"help among Qt's options",
         {"-platform", "xcb", "-h"},
         true,
         std::nullopt,
         0,
         "The recording-time calculator's window.",
         ""},
        {"version", {"--version"}, false, std::nullopt, 0, "Durnell Calculator ", ""},
        {"Qt's options wait for Qt", {"-style", "fusion", "--language", "jpn"}, true, 2, std::nullopt, "", ""},
        {"an unknown option once Qt has taken its own", {"--bogus"}, false, std::nullopt, 2, "", "durnell: "},
        {"a setup file beside the language", {"--language", "pol", "plan.durnell"}, false, 3, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        std::ostringstream err;
        const WindowOptions options = ParseWindowOptions(c.args, out, err, c.qtOptionsLeft);
        EXPECT_EQ(options.languageIndex, c.language);
        EXPECT_EQ(options.exitCode, c.exitCode);
        EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err);
        EXPECT_EQ(out.str().empty(), c.out.empty());
        EXPECT_EQ(err.str().empty(), c.err.empty());
    }
}

// Every option the help names, --export-report among them, is in the manual page too.
TEST(WindowOptions, TheHelpAndTheManualNameEveryOption) {
    std::ostringstream out, err;
    ParseWindowOptions({"--help"}, out, err);
    std::set<std::string> options;
    const std::string help = out.str();
    const std::regex option("--[a-z][a-z-]*");
    for (auto m = std::sregex_iterator(help.begin(), help.end(), option); m != std::sregex_iterator(); ++m)
        options.insert(m->str());
    EXPECT_EQ(options.count("--export-report"), 1u) << help;
    std::ifstream page(DURNELL_SOURCE_DIR "/res/man/durnell.1");
    std::ostringstream text;
    text << page.rdbuf();
    const std::string man = std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
    for (const std::string& o : options) EXPECT_NE(man.find(o), std::string::npos) << o;
}

}  // namespace
