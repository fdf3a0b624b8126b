/*
 * Looks up one value in INI text in a single pass over its lines, stopping at the first match.
 * ReadProfileInt goes through ReadProfileString, which reads the file and hands its text to
 * FindProfileValue; FinishValue then trims, unquotes and shortens what follows the '='. A missing
 * key comes back as nullopt, distinct from a key with an empty value.
 */
#include "profile.h"

#include "ascii.h"
#include "dlg_int.h"
#include "text_file.h"

namespace {

// The DOS end-of-file mark ends a value like a blank.
constexpr std::string_view kValueTail = " \t\x1A";

std::string FinishValue(std::string_view raw, bool utf8) {
    std::string_view value = Trim(raw);
    value = value.substr(0, value.find_last_not_of(kValueTail) + 1);  // npos + 1 is 0
    // The size check keeps a lone quotation mark from serving as both ends. Blanks inside the
    // quotes survive, as trimming is already done.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() <= kProfileValueMax) return std::string(value);
    std::size_t cut = kProfileValueMax;
    // value[cut] is the first byte left out; if it continues a character, that character is
    // dropped whole. With a two-byte character at 1022 and 1023, cut goes from 1023 to 1022.
    if (utf8) {
        // Back up to the start of the character that would be split.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(value.substr(0, cut));
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view text, bool utf8, std::string_view section,
                                            std::string_view key) {
    if (key.empty()) return std::nullopt;
    section = Trim(section);
    key = Trim(key);
    bool inside = false;
    LineCursor lines(text);
    for (std::string_view line; lines.Next(line);) {
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        const std::size_t close = line.front() == '[' ? line.find(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Any later header ends the search, even one that repeats the section's name.
            if (inside) return std::nullopt;  // only the first section of the name counts
            inside = EqualsNoCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inside) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (EqualsNoCase(Trim(line.substr(0, eq)), key)) return FinishValue(line.substr(eq + 1), utf8);
    }
    return std::nullopt;
}

std::optional<std::string> ReadProfileString(const std::string& path, const std::string& section,
                                             const std::string& key) {
    if (key.empty()) return std::nullopt;
    const std::optional<TextFile> file = ReadTextFile(path);
    if (!file) return std::nullopt;
    return FindProfileValue(file->text, file->utf8, section, key);
}

int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue) {
    const std::optional<std::string> value = ReadProfileString(path, section, key);
    // An empty value takes the default here, since ReadLeadingInt would make it 0.
    if (!value || value->empty()) return defaultValue;
    return ReadLeadingInt(*value);
}
