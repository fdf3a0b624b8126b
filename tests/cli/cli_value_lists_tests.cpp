// The values the completion file and the manual pages list, held to the tables that own them (the
// ones the command line's help is made from): a model, level, codec or language added to its table
// and not to the documents fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_hints.h"
#include "cli_run.h"

using namespace durnell_cli;

namespace {

// A file that cannot be opened gives an empty text, not an error: the lists read from it then come
// out empty and differ from the tables.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line end after the last line adds no item, but an empty line between two others is kept as an
// empty one.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Only the ends are cut, so " tuk." becomes "tuk" while a dot inside a value, as in "2.5", stays.
std::string Trimmed(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '.' || c == ';'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    while (!s.empty() && blank(s.front())) s.erase(0, 1);
    return s;
}

// A list as a document words it ("eng (default), kor, ... or tuk", "4 | 8 | 16"), its items.
Values Items(std::string text) {
    // The mark has to go before the split, or it would stay on its item: "eng (default), kor" must
    // give "eng", not "eng (default)".
    text = std::regex_replace(text, std::regex(R"( \(default\))"), "");
    // "4 | 8 | 16" becomes the lines "4 ", " 8 " and " 16"; the loop below trims them and drops
    // empty ones. The order of the document is kept.
    text = std::regex_replace(text, std::regex(R"(,? or |,|\|)"), "\n");
    Values items;
    for (const std::string& item : LinesOf(text))
        if (!Trimmed(item).empty()) items.push_back(Trimmed(item));
    return items;
}

// A line of roff as it reads: no font changes, no quotes, "\-" a dash.
std::string Roff(std::string line) {
    // Traced for one line: `.BR \-\-standard " NTSC" | PAL` loses its macro, then gets plain
    // dashes, then loses its quotes, and ends as "--standard NTSC | PAL".
    line = std::regex_replace(line, std::regex(R"(^\.[A-Z]+ )"), "");
    line = std::regex_replace(line, std::regex(R"(\\f[RIBP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex("\""), "");
    // Taking the quotes out can leave two blanks side by side. One blank is what the cuts in
    // ManualLists look for.
    return std::regex_replace(line, std::regex(" +"), " ");
}

std::string NoBlanks(const std::string& text) { return std::regex_replace(text, std::regex(" "), ""); }

// One comparison: `where` names the list in a failure, `found` is what the document says and
// `expected` what the table says. The two are compared in order, so a list with the right words in
// another order fails too.
struct ValueList {
    std::string where;
    Values found, expected;
};

// Every list of words the completion offers (compgen -W $'a\nb'), under the option it completes;
// the list of options at the end under "options".
std::vector<ValueList> CompletionLists() {
    const std::string file = ReadAll(DURNELL_SOURCE_DIR "/res/completion/durnell-cli");
    std::vector<std::pair<std::string, Values>> lists;
    // Carried from line to line, since a list may stand some lines below the case label it belongs
    // to.
    std::string option = "options";
    // Where a label names several options ("--a | --b)"), only the first is captured, and the
    // lists below are filed under that one.
    const std::regex label(R"(^\s*(--[a-z-]+)(?: \| --[a-z-]+)*\))"), words(R"(-W \$'([^']*)')");
    for (const std::string& line : LinesOf(file)) {
        std::smatch m;
        if (std::regex_search(line, m, label)) option = m[1];
        // The end of a case ends its last label; without this the list of options would be filed
        // under the last option completed.
        if (line.find("esac") != std::string::npos) option = "options";
        for (auto w = std::sregex_iterator(line.begin(), line.end(), words); w != std::sregex_iterator(); ++w) {
            std::string list = (*w)[1];
            // The script spells a line end as a backslash and an n, which LinesOf would not split.
            list = std::regex_replace(list, std::regex(R"(\\n)"), "\n");
            lists.emplace_back(option, LinesOf(list));
        }
    }
    // Takes the nth list of an option, counted from 0 in file order. The count goes down only on a
    // list of that option: for nth 1 the first match makes it 0 and the second is returned. A list
    // that is not there comes back empty.
    const auto found = [&](const std::string& where, std::size_t nth = 0) {
        for (const auto& [o, values] : lists)
            if (o == where && nth-- == 0) return values;
        return Values{};
    };
    Values keys;
    // The completion offers a key with its "=", while the manual, checked in ManualLists, names it
    // bare.
    for (const std::string& key : ChannelOptionKeys()) keys.push_back(key + "=");
    return {
        {"--model", found("--model"), ModelNames()},
        {"--standard", found("--standard"), StandardNames()},
        {"--channels", found("--channels"), ChannelCountNames()},
        {"--array", found("--array"), ArrayLevelNames()},
        {"--record", found("--record"), RecordNames()},
        {"--quality", found("--quality"), QualityNames()},
        {"--resolution", found("--resolution"), ResolutionNames()},
        {"--frame-rate", found("--frame-rate"), FrameRateNames()},
        {"--language", found("--language"), LanguageCodes()},
        {"--camera megapixels", found("--camera", 0), CameraMegapixels()},
        {"--camera scenes", found("--camera", 1), CameraSceneNames()},
        {"--camera codecs", found("--camera", 2), CameraCodecNames()},
        {"--channel keys", found("--channel"), keys},
    };
}

// The line of a manual that starts with the roff text given, and the one after it.
std::string LineOf(const std::vector<std::string>& lines, const std::string& start, int after = 0) {
    // The first line that fits wins, so the start given must be long enough to tell its line from
    // earlier ones. It is matched against the raw roff, dashes still written as "\-". No match
    // gives an empty line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0 && i + after < lines.size()) return lines[i + after];
    return {};
}

// The words of a line between a text and the next that ends them.
std::string Between(const std::string& line, const std::string& from, const std::string& to) {
    const std::size_t start = line.find(from);
    if (start == std::string::npos) return {};
    const std::size_t begin = start + from.size();
    // If the end text is missing, find gives npos and the rest of the line is returned. An empty
    // `from` matches at once, so the cut starts at the first character.
    return line.substr(begin, line.find(to, begin) - begin);
}

std::vector<ValueList> ManualLists() {
    const std::vector<std::string> cli = LinesOf(ReadAll(DURNELL_SOURCE_DIR "/res/man/durnell-cli.1"));
    const std::vector<std::string> window = LinesOf(ReadAll(DURNELL_SOURCE_DIR "/res/man/durnell.1"));
    // An option's line with its values after the name: ".BR \-\-standard " NTSC" | PAL".
    const auto hint = [&](const char* option) {
        // The blank after the name keeps an option from matching a longer one that starts the same
        // way.
        const std::string line = Roff(LineOf(cli, std::string(".BR ") + option + " "));
        // Cuts the name off at the first blank. For a line not found, npos + 1 is 0, so the empty
        // line passes through and gives no items.
        return Items(line.substr(line.find(' ') + 1));
    };
    // The option's description is the line after its heading; the other names and the codes are
    // both cut from this one line.
    const std::string resolution = Roff(LineOf(cli, R"(.BR \-\-resolution)", 1));
    const std::string camera = Roff(LineOf(cli, R"(megapixels )"));
    return {
        {"durnell-cli.1 --model", Items(Between(Roff(LineOf(cli, R"(.BI \-\-model)", 1)), "", ";")), ModelNames()},
        {"durnell-cli.1 --model's hint",
         {NoBlanks(Roff(LineOf(cli, R"(.BI \-\-model)")))},
         {"--modelNAME|" + IndexRange(ModelNames())}},
        {"durnell-cli.1 --language's hint",
         {NoBlanks(Roff(LineOf(cli, R"(.BI \-\-language)")))},
         {"--languageCODE|" + IndexRange(LanguageCodes())}},
        {"durnell-cli.1 --standard", hint(R"(\-\-standard)"), StandardNames()},
        {"durnell-cli.1 --channels", hint(R"(\-\-channels)"), ChannelCountNames()},
        {"durnell-cli.1 --array", hint(R"(\-\-array)"), ArrayLevelNames()},
        {"durnell-cli.1 --record", hint(R"(\-\-record)"), RecordNames()},
        {"durnell-cli.1 --quality", hint(R"(\-\-quality)"), QualityNames()},
        {"durnell-cli.1 --resolution", hint(R"(\-\-resolution)"), ResolutionNames()},
        {"durnell-cli.1 --resolution's other names", Items(Between(resolution, "(", " and the codes")),
         ResolutionAliases()},
        {"durnell-cli.1 --resolution's codes", Items(Between(resolution, "the codes ", " too")), ResolutionCodes()},
        {"durnell-cli.1 --camera megapixels", Items(Between(camera, "megapixels ", ";")), CameraMegapixels()},
        {"durnell-cli.1 --camera codecs", Items(Roff(LineOf(cli, ".BR h264 "))), CameraCodecNames()},
        {"durnell-cli.1 --camera scenes", Items(Roff(LineOf(cli, ".BR quiet "))), CameraSceneNames()},
        {"durnell-cli.1 --channel keys", Items(Roff(LineOf(cli, ".BR record \", \""))), ChannelOptionKeys()},
        {"durnell-cli.1 --language", Items(Roff(LineOf(cli, R"(.BI \-\-language)", 1))), LanguageCodes()},
        {"durnell.1 --language", Items(Between(Roff(LineOf(window, R"(.BI \-\-language)", 1)), ": ", ", or its")),
         LanguageCodes()},
        {"durnell.1 --language's index",
         {Between(Roff(LineOf(window, R"(.BI \-\-language)", 2)), "index ", ";")},
         {IndexRange(LanguageCodes())}},
    };
}

TEST(CliDocuments, TheCompletionOffersTheValuesOfTheTables) {
    for (const ValueList& l : CompletionLists()) {
        // Two empty lists would be equal, so an empty table has to fail on its own.
        EXPECT_FALSE(l.expected.empty()) << l.where;
        EXPECT_EQ(l.found, l.expected) << l.where;
    }
}

TEST(CliDocuments, TheCompletionOffersTheOptionsOfTheHelp) {
    const CliRun help = Cli("--help");
    Values options;
    // An option counts only at the start of a help line, after exactly two blanks and perhaps
    // "-h,". One mentioned within a description is left out.
    const std::regex option(R"(^  (?:-h,)?(--[a-z][a-z-]*))");
    for (const std::string& line : LinesOf(help.out)) {
        std::smatch m;
        if (std::regex_search(line, m, option)) options.push_back(m[1]);
    }
    Values offered;
    const std::string file = ReadAll(DURNELL_SOURCE_DIR "/res/completion/durnell-cli");
    // The list of options is known by its first word, --model. The match points into `file`, which
    // therefore has to outlive it.
    const std::smatch last = [&] {
        std::smatch m;
        std::regex_search(file, m, std::regex(R"(-W \$'(--model[^']*)')"));
        return m;
    }();
    ASSERT_FALSE(last.empty());
    for (const std::string& o : LinesOf(std::regex_replace(last[1].str(), std::regex(R"(\\n)"), "\n")))
        offered.push_back(o);
    // The help and the completion may order the options differently, so both are sorted; a missing
    // or doubled option still shows.
    std::sort(options.begin(), options.end());
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, options);
}

TEST(CliDocuments, TheManualsListTheValuesOfTheTables) {
    for (const ValueList& l : ManualLists()) {
        EXPECT_FALSE(l.expected.empty()) << l.where;
        EXPECT_EQ(l.found, l.expected) << l.where;
    }
}

// The help's own lists come from the same tables.
TEST(CliDocuments, TheHelpListsTheValuesOfTheTables) {
    // The help may break and indent a list over several lines. With each run of white space made
    // one blank, a list can be searched for as one string.
    const std::string help = std::regex_replace(Cli("--help").out, std::regex("\\s+"), " ");
    for (const std::string& shown :
         {"--array " + Joined(ArrayLevelNames()), "--quality " + Joined(QualityNames()),
          "--language CODE|" + IndexRange(LanguageCodes()), "CODEC " + Listed(CameraCodecNames()),
          "SCENE " + Listed(CameraSceneNames()), "MP " + Listed(CameraMegapixels()),
          Joined(ResolutionAliases(), ", ") + " and the codes " + Joined(ResolutionCodes(), ",")})
        EXPECT_NE(help.find(shown), std::string::npos) << shown << " in\n" << help;
}

}  // namespace
