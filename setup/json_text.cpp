/*
 * Appends strings and doubles to a caller's buffer as JSON text. A string is copied in runs of
 * plain bytes, and what stands between the runs is escaped, or replaced where it is broken UTF-8.
 * A number first loses its sign, then is reduced to its significant digits and a power of ten, and
 * that power picks a plain or an exponent layout. The digits come from std::to_chars where the
 * library has it for doubles, otherwise from a loop that tries growing precisions.
 */
#include "json_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "text_codec.h"

namespace durnell_setup {

namespace {

// The bytes a JSON string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    // DEL (0x7F) counts as plain too: JSON demands an escape only for the quote, the backslash and
    // bytes below 0x20.
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of plain ASCII goes in at once.
        std::size_t plain = i;
        while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) ++plain;
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            bool complete = false;
            const std::size_t n = Utf8SequenceAt(text, i, complete);
            if (complete)
                out.append(text, i, n);
            else
                out += "\xEF\xBF\xBD";
            // A length of 0 still moves on by one byte, or the loop would never end.
            i += n == 0 ? 1 : n;  // a broken sequence is replaced once; the byte that broke it starts anew
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
                    out.append(escaped, sizeof escaped);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void ShortestDigits(double value, std::string& digits, int& exponent) {
    // A double reads back from 17 digits at most; one that does from fewer is written with fewer.
    char text[40];
    for (int precision = 1; precision <= 17; ++precision) {
        // The format counts digits after the point, hence precision - 1. For 0.37 the first try,
        // "4e-01", reads back as another double; the second, "3.7e-01", matches and ends the loop.
        std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    const std::string_view written = text;  // "d.ddde+XX"
    const std::size_t e = written.find('e');
    digits.clear();
    for (const char c : written.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(text + e + 1);
}

namespace {

// The standard library's shortest digits where it has them (not in the page's toolchain).
void FastShortestDigits(double value, std::string& digits, int& exponent) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char text[40];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    // to_chars writes no closing null, so the length comes from ptr, and the exponent is copied
    // into a string before atoi reads it.
    const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = all.find('e');
    digits.clear();
    for (const char c : all.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    exponent = std::atoi(std::string(all.substr(e + 1)).c_str());
#else
    ShortestDigits(value, digits, exponent);
#endif
}

}  // namespace

void AppendJsonNumber(std::string& out, double value) {
    // signbit also catches negative zero, which a test for value < 0 would miss; it comes out as
    // "-0.0".
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) {
        out += "0.0";
        return;
    }
    std::string digits;
    int exponent = 0;
    FastShortestDigits(value, digits, exponent);
    // The digits stand for d.ddd x 10^exponent: n of them come before the point.
    const int k = static_cast<int>(digits.size()), n = exponent + 1;
    constexpr int kMostBeforePoint = 15, kLeastPower = -4;
    // 1500 has the digits "15" and exponent 3, so k = 2 and n = 4: two zeros fill the places up to
    // the point, giving "1500.0".
    if (k <= n && n <= kMostBeforePoint) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= kMostBeforePoint) {
        // 12.5 has the digits "125" and n = 2, so the point goes after the second digit.
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (kLeastPower < n && n <= 0) {
        out += "0.";
        // 0.0125 has n = -1 and gets one zero after the point. 0.0001 has n = -3 and is still
        // plain; 0.00001 has n = -4 and takes the exponent form.
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        // Also reached from the large side: 1e15 has n = 16 and becomes "1e+15".
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int power = n - 1;
        char text[16];
        std::snprintf(text, sizeof text, "e%c%02d", power < 0 ? '-' : '+', power < 0 ? -power : power);
        out += text;
    }
}

}  // namespace durnell_setup
