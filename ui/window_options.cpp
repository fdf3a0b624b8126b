// The window's command-line options.
#include "window_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "language_table.h"
#include "version_info.h"
#include "version_strings.h"

namespace {

constexpr const char* kProgram = "durnell";
constexpr int kRefused = 2;

constexpr const char* kDescription =
    "The recording-time calculator's window. Without options the language comes from the registry\n"
    "file (/etc/durnell/registry.reg, or the file named by DURNELL_REGISTRY); without that file,\n"
    "from the desktop's locale (LC_ALL, LC_MESSAGES, LANG); English when the language file is\n"
    "missing.";

constexpr const char* kFooter =
    "durnell --export-report OUT.pdf SETUP.durnell writes the report of a setup file as a PDF, without\n"
    "a window and without a display, and ends: 0 when it is written, 2 with a message otherwise.";

}  // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                 bool qtOptionsLeft) {
    WindowOptions options;
    CLI::App app{kDescription, kProgram};
    app.allow_extras(qtOptionsLeft);
    app.set_version_flag("--version", ProductAndVersion().value_or(DURNELL_PRODUCT_NAME));
    app.footer(kFooter);
    std::string language;
    app.add_option("--language", language,
                   "language of this run: eng, kor, jpn, pol, heb, prt, spn, chat, chas, rus, tuk or 0-10")
        ->option_text("CODE");
    app.add_option("FILE", options.files, "a setup file (.durnell) to open");

    // CLI11 takes the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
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
        err << kProgram << ": " << e.what() << "\nRun with --help for more information.\n";
        options.exitCode = kRefused;
        return options;
    }
    if (app.count("--language") > 0) {
        const std::int32_t index = LanguageIndexOfCode(language);
        if (index < 0) {
            err << kProgram << ": language code \"" << language
                << "\" is not one of eng, kor, jpn, pol, heb, prt, spn, chat, chas, rus, tuk or 0-10\n";
            options.exitCode = kRefused;
            return options;
        }
        options.languageIndex = index;
    }
    return options;
}
