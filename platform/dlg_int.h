#pragma once
#include <cstdint>
#include <string_view>

// The number in a dialog's edit field, read the way GetDlgItemInt reads it (signed): blanks
// (space, tab, CR, LF, VT, FF) may surround the number, one '+' or '-' may lead it, and every
// other character must be a decimal digit. A text that is not such a number, or a number outside
// the signed 32-bit range, reads 0; translated (when given) tells whether the text was a number.
std::int32_t ParseDlgItemInt(std::string_view text, bool* translated = nullptr);

// The leading decimal integer of a text, like C's atoi but without its undefined overflow:
// leading blanks and one sign allowed, reading stops at the first non-digit, no digits give 0,
// and numbers beyond the int range saturate to INT_MAX or INT_MIN.
int ReadLeadingInt(std::string_view text);
