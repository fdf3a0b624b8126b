#pragma once
// durnell-cli run in the test's process on the shipped English file: its arguments split at
// white space, its standard input given.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"

struct CliRun {
    int code;
    std::string out, err;
};

inline CliRun Cli(const std::string& args, const std::string& input = "") {
    std::vector<std::string> v;
    std::istringstream words(args);
    for (std::string a; words >> a;) v.push_back(a);
    v.push_back("--lang-file");
    v.push_back(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = durnell_cli::RunCli(v, in, out, err);
    return {code, out.str(), err.str()};
}

// A run refused with exit status 2, nothing on standard output and the message on standard error.
inline void ExpectRefused(const std::string& args, const std::string& message) {
    SCOPED_TRACE(args);
    const CliRun run = Cli(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
}
