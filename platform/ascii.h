#pragma once
#include <string>
#include <string_view>

// The program's one set of small text helpers. Letter case of names in files and on disk is
// compared the Windows way, for ASCII letters only, whatever the locale.

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// What Trim removes: blanks inside a line, or all white space of a typed or read value.
inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kWhiteSpace = " \t\r\n";

// The characters of chars removed at both ends.
inline std::string_view Trim(std::string_view s, std::string_view chars = kBlanks) {
    const std::size_t first = s.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(chars);
    return s.substr(first, last - first + 1);
}
