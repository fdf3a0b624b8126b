// The window's command-line options.
#include "window_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string_view>

#include "language_facts.h"
#include "language_table.h"
#include "version_info.h"
#include "version_strings.h"

namespace {

constexpr const char* kProgram = "durnell";
// The exit code for a refused command line, the same 2 that the help text names for a report that
// could not be written.
constexpr int kRefused = 2;

constexpr const char* kDescription =
    "The recording-time calculator's window. Without options the language comes from the registry\n"
    "file (/etc/durnell/registry.reg, or the file named by DURNELL_REGISTRY); without that file,\n"
    "from the desktop's locale (LC_ALL, LC_MESSAGES, LANG); English when the language file is\n"
    "missing.";

constexpr const char* kFooter =
    "Qt's own options (-style, -platform, -display, ...) are taken by Qt.\n"
    "durnell --export-report OUT.pdf SETUP.durnell writes the report of a setup file as a PDF, without\n"
    "a window and without a display, and ends: 0 when it is written, 2 with a message otherwise (never\n"
    "over the setup file itself).";

// The language codes and their indexes, from the languages' own table: "eng, kor, ..., tuk or 0-10".
std::string LanguageChoices() {
    // Built from the table for both the help and the refusal message, so a language added there
    // shows up in both. The last index is the count less one.
    std::string codes;
    for (int i = 0; i < kLanguageCount; ++i) codes += std::string(i == 0 ? "" : ", ") + kLanguageFacts[i].code;
    return codes + " or 0-" + std::to_string(kLanguageCount - 1);
}

// Qt's options, as its application objects and the X11 platform take them: those followed by a
// value, and those that stand alone. Each may start with one dash or two.
constexpr std::string_view kQtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                                "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                                "display",         "geometry",           "name",          "visual",
                                                "style",           "stylesheet"};
// An option must be in the right table: a flag listed among the value options would swallow the
// argument after it, and a value option listed here would leave its value behind to be taken for a
// setup file.
constexpr std::string_view kQtFlags[] = {"reverse", "widgetcount", "sync", "nograb", "dograb", "qmljsdebugger"};

// "-style" -> "style"; "--style=fusion" -> "style" with the value in the same word.
std::string_view QtOptionName(std::string_view arg, bool& hasValue) {
    // A plain word, an empty string or a lone "-" gives an empty name, which matches neither
    // table, so the caller keeps the argument. hasValue is not written in that case. The returned
    // view points into the caller's string.
    if (arg.size() < 2 || arg[0] != '-') return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    const std::size_t equals = arg.find('=');
    hasValue = equals != std::string_view::npos;
    return arg.substr(0, equals);
}

// The arguments without Qt's options (and their values); "--" and everything after it are the window's.
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args) {
    std::vector<std::string> own;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            // The "--" is copied along, because ParseWindowOptions needs it to find where the
            // files begin.
            own.insert(own.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        bool hasValue = false;
        const std::string_view name = QtOptionName(args[i], hasValue);
        if (std::ranges::find(kQtFlags, name) != std::end(kQtFlags)) continue;
        if (std::ranges::find(kQtValueOptions, name) != std::end(kQtValueOptions)) {
            // For "-style fusion a.durnell" this steps over "fusion" and leaves only "a.durnell";
            // "-style=fusion" has its value in the same word, so nothing more is skipped. As the
            // last argument, the option just ends the loop.
            if (!hasValue) ++i;  // the value follows
            continue;
        }
        own.push_back(args[i]);
    }
    return own;
}

// Writes the message and returns options with only the exit code set, so anything parsed before
// the refusal is dropped.
WindowOptions Refuse(std::ostream& err, const std::string& message) {
    err << kProgram << ": " << message << "\nRun with --help for more information.\n";
    WindowOptions options;
    options.exitCode = kRefused;
    return options;
}

}  // namespace

// Works in a fixed order: Qt's options out, the part after "--" set aside, the rest through CLI11,
// then all file arguments gathered and checked together. Help, version and refusals return early
// with an exit code; the final return leaves the code at its default.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    WindowOptions options;
    CLI::App app{kDescription, kProgram};
    app.footer(kFooter);
    app.set_version_flag("--version", ProductAndVersion().value_or(DURNELL_PRODUCT_NAME));
    std::string language;
    app.add_option("--language", language, "language of this run: " + LanguageChoices())->option_text("CODE");
    std::string report;
    app.add_option("--export-report", report, "write the report of FILE to the PDF file OUT and end, without a window")
        ->option_text("OUT.pdf");
    std::string file;
    app.add_option("FILE", file, "a setup file (.durnell) to open");
    // What is left is refused below, with words of its own for a second file.
    app.allow_extras();

    // Everything after "--" is a file; CLI11 takes the rest, last to first.
    std::vector<std::string> own = WithoutQtOptions(args);
    const auto dashes = std::ranges::find(own, std::string("--"));
    // Copied before the erase below, which invalidates the iterator. Without "--" both ends are
    // own.end(), so the list is empty and the erase does nothing.
    std::vector<std::string> files(dashes == own.end() ? own.end() : dashes + 1, own.end());
    own.erase(dashes, own.end());
    std::vector<std::string> reversed(own.rbegin(), own.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        options.exitCode = 0;
        return options;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << "\n";
        options.exitCode = 0;
        return options;
    } catch (const CLI::ParseError& e) {
        return Refuse(err, e.what());
    }
    const std::vector<std::string> rest = app.remaining();
    // Unknown options are refused before files are counted, so a mistyped option is not reported
    // as a second file. A lone "-" counts as a file, and names after "--" are not in this list, so
    // they may start with a dash.
    for (const std::string& arg : rest)
        if (arg.size() > 1 && arg[0] == '-') return Refuse(err, "the option " + arg + " is not known");
    files.insert(files.begin(), rest.begin(), rest.end());
    // Put in front last, which gives the order of the command line: "a.durnell b.durnell --
    // c.durnell" yields a, b, c and is refused with a count of 3.
    if (app.count("FILE") > 0) files.insert(files.begin(), file);
    if (files.size() > 1)
        return Refuse(err, "takes one setup file, but " + std::to_string(files.size()) + " were given");
    if (!files.empty()) options.setupFile = files.front();
    if (app.count("--export-report") > 0) {
        // Checked only after the files are gathered, so a setup file given after "--" satisfies it
        // as well.
        if (!options.setupFile)
            return Refuse(err, "--export-report needs the setup file to report: durnell --export-report OUT.pdf FILE");
        options.exportReport = report;
    }
    if (app.count("--language") > 0) {
        const std::int32_t index = LanguageIndexOfCode(language);
        // A negative index means the code is not a known language. Without --language the field is
        // left untouched.
        if (index < 0) return Refuse(err, "language code \"" + language + "\" is not one of " + LanguageChoices());
        options.languageIndex = index;
    }
    return options;
}
