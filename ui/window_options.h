#pragma once
// The window's command line: durnell [--language CODE] [--help] [--version] [FILE].
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct WindowOptions {
    std::optional<std::int32_t> languageIndex;  // --language: this run's language
    std::vector<std::string> files;             // the setup file to open (durnell FILE)
    // Set when the run ends here: after --help or --version (0) or a refused option (2).
    std::optional<int> exitCode;
};

// Reads the arguments after the program name; help, version and refusals are written to out and
// err. Before Qt has taken out its own options (-platform, -style, ...) unknown arguments are let
// through (qtOptionsLeft); afterwards they are refused.
WindowOptions ParseWindowOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                                 bool qtOptionsLeft = false);
