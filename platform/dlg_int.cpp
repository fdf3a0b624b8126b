/*
 * Reads whole numbers out of typed text without consulting the locale. Both readers skip blanks
 * and then call ReadSignedDigits, which moves pos past what it read. They part at the end:
 * ParseDlgItemInt refuses trailing text and values out of range, while ReadLeadingInt ignores the
 * rest and saturates.
 */
#include "dlg_int.h"

#include <climits>
#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [sign]digits from pos. The magnitude stops growing past INT_MAX + 1, which is enough
// to tell every out-of-range value. Returns the number of digits read.
std::size_t ReadSignedDigits(std::string_view text, std::size_t& pos, bool& negative, long long& magnitude) {
    negative = false;
    magnitude = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::size_t digits = 0;
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++digits) {
        // Digits past the cap are still counted and stepped over, only no longer added, so pos
        // ends behind the number. The magnitude stays below kCap * 10 + 10, far inside long long.
        if (magnitude <= kCap) magnitude = magnitude * 10 + (text[pos] - '0');
    }
    return digits;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos;
}

}  // namespace

std::int32_t ParseDlgItemInt(std::string_view text, bool* translated) {
    if (translated) *translated = false;
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    long long magnitude = 0;
    // A count of 0 digits, not a magnitude of 0, means there is no number: "-" fails here and "0"
    // passes.
    if (ReadSignedDigits(text, pos, negative, magnitude) == 0) return 0;
    if (SkipBlanks(text, pos) != text.size()) return 0;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return 0;
    if (translated) *translated = true;
    return static_cast<std::int32_t>(value);
}

int ReadLeadingInt(std::string_view text) {
    std::size_t pos = SkipBlanks(text, 0);
    bool negative = false;
    long long magnitude = 0;
    if (ReadSignedDigits(text, pos, negative, magnitude) == 0) return 0;
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
