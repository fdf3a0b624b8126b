#include "multilang_ini.h"

#include <optional>
#include <utility>

#include "paths.h"
#include "profile.h"

namespace {

// Replaces every backslash followed by letter, left to right, without overlaps.
void ExpandEscape(std::string& text, char letter, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == letter) {
            out += replacement;
            ++i;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
}

}  // namespace

CMultiLangIni::~CMultiLangIni() = default;

bool CMultiLangIni::LoadLangFile(const std::string& path) {
    if (path.empty()) return false;
    path_ = path;
    return PathExists(path_);
}

std::string CMultiLangIni::GetLangText(const std::string& section, const std::string& key, bool expandEscapes) const {
    std::optional<std::string> value = ReadProfileString(path_, section, key);
    if (!value || value->empty()) return {};
    std::string text = std::move(*value);
    if (expandEscapes) {
        ExpandEscape(text, 'n', '\n');
        ExpandEscape(text, 'r', '\r');
        ExpandEscape(text, 't', '\t');
    }
    return text;
}
