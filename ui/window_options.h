#pragma once
// The window's command line: durnell [--language CODE] [--export-report OUT.pdf] [--help]
// [--version] [FILE], beside Qt's own options (-style, -platform, ...). Read whole before anything
// needs a display, so a wrong option is refused the same way with a display or without one.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct WindowOptions {
    std::optional<std::int32_t> languageIndex;  // --language: this run's language
    std::optional<std::string> setupFile;       // the setup file to open (durnell FILE)
    std::optional<std::string> exportReport;    // --export-report: the PDF to write, without a window
    // Set when the run ends here: after --help or --version (0) or a refused option (2).
    std::optional<int> exitCode;
};

// Reads the arguments after the program name; help, version and refusals are written to out and
// err. Qt's own options are passed over: Qt takes them when the application starts.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
