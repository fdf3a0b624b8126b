#include "profile.h"

#include <string_view>

#include "ascii.h"
#include "dlg_int.h"
#include "text_codec.h"
#include "text_file.h"

namespace {

std::string FinishValue(std::string_view raw) {
    std::string_view value = TrimBlanks(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() <= kProfileValueMax) return std::string(value);
    std::size_t cut = kProfileValueMax;
    if (IsValidUtf8(value)) {
        // Back up to the start of the character that would be split.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(value.substr(0, cut));
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inside = false;
    for (std::string_view line : SplitLines(text)) {
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (inside) return std::nullopt;  // only the first section of the name counts
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos && EqualsNoCase(TrimBlanks(line.substr(1, close - 1)), section))
                inside = true;
            continue;
        }
        if (!inside) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        if (EqualsNoCase(TrimBlanks(line.substr(0, eq)), key)) return FinishValue(line.substr(eq + 1));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadProfileString(const std::string& path, const std::string& section,
                                             const std::string& key) {
    if (key.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return std::nullopt;
    return FindValue(*text, TrimBlanks(section), TrimBlanks(key));
}

int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int defaultValue) {
    const std::optional<std::string> value = ReadProfileString(path, section, key);
    if (!value || value->empty()) return defaultValue;
    return ReadLeadingInt(*value);
}
