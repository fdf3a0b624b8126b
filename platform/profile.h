#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Private-profile (INI) reading with the platform's conventions: section and key names without
// regard to letter case, the value after the first '=', blanks trimmed, one pair of surrounding
// quotation marks (" or ') removed, at most 1023 characters. The file is read anew at every call.
//
// Further rules of this reader:
// - Lines end at LF, CR or CR LF; a UTF-8 byte-order mark is skipped, a UTF-16LE file (with its
//   mark) is read as UTF-8.
// - Lines whose first non-blank character is ';' or '#' are comments; blank lines are ignored.
// - A section header is '[' name ']' (blanks around the name ignored); a '[' line without ']'
//   starts no section, and the lines after it belong to none until the next header.
// - Lines without '=' are not keys. Key names are trimmed.
// - The first section of a name and the first key of a name in it win, later copies are unseen.
// - The cut at 1023 bytes does not split a character of a value that is valid UTF-8.

inline constexpr std::size_t kProfileValueMax = 1023;

// nullopt when the file, the section or the key is missing (or the path is not a readable file).
std::optional<std::string> ReadProfileString(const std::string& path, const std::string& section,
                                             const std::string& key);

// The value read as a decimal integer (leading blanks and one sign allowed, digits up to the first
// other character, no digits read 0, numbers beyond the int range saturate to INT_MAX/INT_MIN);
// defaultValue when the file, section or key is missing or the value is empty.
int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);
