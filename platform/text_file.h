#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text files may be UTF-8 with a byte-order mark, or UTF-16LE with its mark as Windows tools
// write them. The content of a regular file as 8-bit text: the UTF-8 mark dropped, UTF-16LE
// turned into UTF-8. nullopt when path is not a readable regular file (a folder, a device or a
// pipe is never read).
std::optional<std::string> ReadTextFile(const std::string& path);

// The lines of a text; lines end at LF, CR or CR LF (blank lines between are kept).
std::vector<std::string_view> SplitLines(std::string_view text);
