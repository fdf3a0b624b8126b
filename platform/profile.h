#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Private-profile (INI) reading with the platform's conventions: section and key names without
// regard to letter case, the value after the first '=', blanks trimmed, one pair of surrounding
// quotation marks (" or ') removed, at most 1023 characters.
//
// Further rules of this reader:
// - Files are read through ReadTextFile (file_read.h, text_file.h): at most 1 MiB, never
//   blocking; a file too large or unreadable counts as missing. A UTF-8 byte-order mark is
//   skipped, UTF-16LE and UTF-16BE files (with their mark) are read as UTF-8.
// - Lines end at LF, CR or CR LF.
// - Lines whose first non-blank character is ';' or '#' are comments; blank lines are ignored.
// - A section header is '[' name ']' (blanks around the name ignored); a line that starts with
//   '[' but has no ']' is an ordinary line (a key when it holds '=').
// - Lines without '=' are not keys. Key names are trimmed.
// - Trailing blanks of a value include Ctrl-Z (0x1A, the DOS end-of-file mark).
// - The first section of a name and the first key of a name in it win, later copies are unseen.
// - The cut at 1023 bytes does not split a character of a value in a UTF-8 file.
// - Values are the bytes as written; whether they are UTF-8 is decided for the whole file.

inline constexpr std::size_t kProfileValueMax = 1023;

// nullopt when the file, the section or the key is missing (or the path is not a readable file).
// The file is read anew at every call.
std::optional<std::string> ReadProfileString(const std::string& path, const std::string& section,
                                             const std::string& key);

// The value read as a decimal integer (leading blanks and one sign allowed, digits up to the first
// other character, no digits read 0, numbers beyond the int range saturate to INT_MAX/INT_MIN);
// defaultValue when the file, section or key is missing or the value is empty.
int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);

// The lookup of ReadProfileString over a text already read (no index is built: memory stays the
// size of the text). utf8 tells whether the text is UTF-8 as a whole.
std::optional<std::string> FindProfileValue(std::string_view text, bool utf8, std::string_view section,
                                            std::string_view key);
