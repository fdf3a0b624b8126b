#pragma once
// The programs of the build installed in a folder of their own, beside a language folder with the
// shipped English file and an Option.ini of the test's choosing, as a package puts them: each
// program reads its language and its OEM option beside itself. Header only: DURNELL_BIN_DIR and
// DURNELL_SOURCE_DIR are the test program's.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "temp_dir.h"

class Installation {
public:
    explicit Installation(std::string_view option) {
        namespace fs = std::filesystem;
        for (const char* program : {"durnell-cli", "durnell"}) {
            const fs::path built = fs::path(DURNELL_BIN_DIR) / program;
            if (!fs::exists(built)) continue;  // a build without the window
            std::error_code linked;
            fs::create_hard_link(built, Program(program), linked);  // a program finds its folder by its own path
            if (linked) fs::copy_file(built, Program(program));
        }
        dir_.Write("language/eng_lang_calculator.ini",
                   Contents(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini"));
        SetOption(option);
    }

    std::string Program(const char* name) const { return dir_.path() + "/" + name; }
    void SetOption(std::string_view option) const { dir_.Write("language/Option.ini", option); }
    const std::string& folder() const { return dir_.path(); }

private:
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir dir_;
};
