#pragma once
#include <optional>
#include <string>

// Private-profile (INI) reading with the platform's conventions: section and key names without
// regard to letter case, the value after the first '=', blanks trimmed, one pair of surrounding
// quotation marks removed, at most 1023 characters. The file is read anew at every call.

// nullopt when the file, the section or the key is missing (or the path is not a readable file).
std::optional<std::string> ReadProfileString(const std::string& path, const std::string& section,
                                             const std::string& key);

// The value read as a decimal integer (leading blanks and one sign allowed, digits up to the first
// other character); defaultValue when the file, section or key is missing.
int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue);
