// The window's command line: --language, --export-report, --help, --version, Qt's own options and
// what is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "window_options.h"

namespace {

// Runs each command line through ParseWindowOptions() and compares the options, the exit code and
// both output streams. The argument lists leave out the program's name.
TEST(WindowOptions, LanguageReportHelpVersionAndRefusals) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // No value means that the option was not given, which is different from index 0.
        std::optional<std::int32_t> language;
        std::optional<std::string> file;
        std::optional<std::string> report;
        // No value means that the window is to start. Help and version give 0, a refused command
        // line gives 2.
        std::optional<int> exitCode;
        std::string out;  // the start of what is written to standard output
        std::string err;  // the start of what is written to standard error
    };
    const auto none = std::nullopt;
    // A refused line yields none of its options: with two files no file is expected, and a report
    // without its setup leaves the report empty. The language may be a code in either case, so
    // "CHAS" gives 8, or the index itself, so "10" gives 10.
    const Case cases[] = {
        {"nothing", {}, none, none, none, none, "", ""},
        {"a language code", {"--language", "kor"}, 1, none, none, none, "", ""},
        {"a language code with =", {"--language=CHAS"}, 8, none, none, none, "", ""},
        {"a language index", {"--language", "10"}, 10, none, none, none, "", ""},
        {"an unknown code", {"--language", "xx"}, none, none, none, 2, "", "durnell: language code \"xx\""},
        {"no code", {"--language"}, none, none, none, 2, "", "durnell: "},
        {"help", {"--help"}, none, none, none, 0, "The recording-time calculator's window.", ""},
        {"help among Qt's options",
         {"-platform", "xcb", "-h"},
         none,
         none,
         none,
         0,
         "The recording-time calculator's window.",
         ""},
        {"version", {"--version"}, none, none, none, 0, "Durnell Calculator ", ""},
        {"Qt's options are Qt's",
         {"-style", "fusion", "--language", "jpn", "-reverse", "--platform=xcb"},
         2,
         none,
         none,
         none,
         "",
         ""},
        {"an unknown option", {"--bogus"}, none, none, none, 2, "", "durnell: "},
        {"an unknown option of one dash", {"-bogus"}, none, none, none, 2, "", "durnell: "},
        {"a setup file beside the language",
         {"--language", "pol", "plan.durnell"},
         3,
         "plan.durnell",
         none,
         none,
         "",
         ""},
        {"two files",
         {"a.durnell", "b.durnell"},
         none,
         none,
         none,
         2,
         "",
         "durnell: takes one setup file, but 2 were given"},
        {"a file that looks like an option, after --", {"--", "-x.durnell"}, none, "-x.durnell", none, none, "", ""},
        {"a report", {"--export-report", "q.pdf", "s.durnell"}, none, "s.durnell", "q.pdf", none, "", ""},
        {"a report in a language, the options in any order",
         {"s.durnell", "--export-report", "q.pdf", "--language", "heb"},
         4,
         "s.durnell",
         "q.pdf",
         none,
         "",
         ""},
        {"a report without its setup",
         {"--export-report", "q.pdf"},
         none,
         none,
         none,
         2,
         "",
         "durnell: --export-report needs the setup file"},
        {"a report with two setups",
         {"--export-report", "q.pdf", "a.durnell", "b.durnell"},
         none,
         none,
         none,
         2,
         "",
         "durnell: takes one setup file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New streams for each case, so that the output of one cannot satisfy the next.
        std::ostringstream out;
        std::ostringstream err;
        const WindowOptions options = ParseWindowOptions(c.args, out, err);
        EXPECT_EQ(options.languageIndex, c.language);
        EXPECT_EQ(options.setupFile, c.file);
        EXPECT_EQ(options.exportReport, c.report);
        EXPECT_EQ(options.exitCode, c.exitCode);
        // Just the start is compared, as long as the expected text: for "durnell: " the first nine
        // characters. The rest of a message can be reworded without touching the table.
        EXPECT_EQ(out.str().substr(0, c.out.size()), c.out);
        EXPECT_EQ(err.str().substr(0, c.err.size()), c.err);
        // An empty expectation matches the start of anything, so these two checks are what demands
        // silence on a stream. They also keep help off standard error and refusals off standard
        // output.
        EXPECT_EQ(out.str().empty(), c.out.empty());
        EXPECT_EQ(err.str().empty(), c.err.empty());
    }
}

// The help names every option and the setup file, and the manual page names every option the help does.
TEST(WindowOptions, TheHelpAndTheManualNameEveryOption) {
    std::ostringstream out, err;
    ParseWindowOptions({"--help"}, out, err);
    std::set<std::string> options;
    // The regex iterators point into this string, so it needs a name; a temporary from out.str()
    // would be gone while they are used.
    const std::string help = out.str();
    // A letter has to follow the two dashes, so a ruled line of dashes is not taken for an option.
    const std::regex option("--[a-z][a-z-]*");
    // A default-constructed iterator marks the end of the matches. The set keeps one entry for an
    // option that the help names several times.
    for (auto m = std::sregex_iterator(help.begin(), help.end(), option); m != std::sregex_iterator(); ++m)
        options.insert(m->str());
    // Without these fixed names a help text that listed nothing would leave the set empty, and the
    // loop over the manual would pass without a check.
    for (const char* name : {"--language", "--export-report", "--help", "--version"})
        EXPECT_EQ(options.count(name), 1u) << name << "\n" << help;
    EXPECT_NE(help.find("FILE"), std::string::npos) << help;
    // If the page cannot be opened its text stays empty, and the search below fails for each
    // option.
    std::ifstream page(DURNELL_SOURCE_DIR "/res/man/durnell.1");
    std::ostringstream text;
    text << page.rdbuf();
    // Manual pages write a literal dash as a backslash and a dash. Taking the backslash away turns
    // "\-\-help" into "--help", the form in which the options were collected.
    const std::string man = std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
    for (const std::string& o : options) EXPECT_NE(man.find(o), std::string::npos) << o;
}

}  // namespace
