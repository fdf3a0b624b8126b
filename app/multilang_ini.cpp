/*
 * Looks up interface texts in a language file, falling back on an English file for the keys of
 * newer features. LoadLangFile sets both paths; GetLangText passes each cache to LangTextFrom as a
 * finder, and LangTextFrom applies the fallback and then the escapes, without knowing where the
 * values come from.
 */
#include "multilang_ini.h"

#include <optional>
#include <string_view>
#include <utility>

#include "ascii.h"
#include "paths.h"

namespace {

// Replaces every backslash followed by letter, left to right, without overlaps.
void ExpandEscape(std::string& text, char letter, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled backslash is no escape of its own: in backslash, backslash, n the first is
        // copied and the second joins the n to become a line feed. A backslash at the end is
        // copied.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == letter) {
            out += replacement;
            ++i;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
}

// Keys of the features added to the original program: language files written for it lack them.
bool IsNewFeatureKey(std::string_view key) {
    for (std::string_view prefix : {"CALCUL_SETUP_", "CALCUL_PLAN_", "CALCUL_REPORT_", "CALCUL_ACCESS_", "CALCUL_MENU_",
                                    "CALCUL_RESULT_", "CALCUL_WEB_", "CALCUL_WAYS_", "CALCUL_COMPARE_", "CALCUL_ARRAY_",
                                    "CALCUL_CAMERA_", "CALCUL_LIMIT_", "CALCUL_MOTION_", "CALCUL_MEASURED_"})
        if (key.size() >= prefix.size() && EqualsNoCase(key.substr(0, prefix.size()), prefix)) return true;
    return false;
}

std::string EnglishBeside(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    // A bare file name means the current folder; "/x.ini" leaves an empty folder, which still
    // gives "/eng_lang_calculator.ini".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    return ResolvePath(folder + "/eng_lang_calculator.ini");
}

}  // namespace

CMultiLangIni::~CMultiLangIni() = default;

bool CMultiLangIni::LoadLangFile(const std::string& path) {
    if (path.empty()) return false;
    path_ = path;
    // This overwrites a path given to SetEnglishFile, so that call has to come after this one.
    englishPath_ = EnglishBeside(path);
    return PathExists(path_);
}

std::string CMultiLangIni::GetLangText(const std::string& section, const std::string& key, bool expandEscapes) const {
    // Two caches, as each holds one file: sharing one would read both files again at alternate
    // lookups.
    return LangTextFrom([&](const std::string& k) { return file_.Find(path_, section, k); },
                        [&](const std::string& k) { return english_.Find(englishPath_, section, k); }, key,
                        expandEscapes);
}

std::string LangTextFrom(const LangValueFinder& own, const LangValueFinder& english, const std::string& key,
                         bool expandEscapes) {
    std::optional<std::string> value = own(key);
    if ((!value || value->empty()) && IsNewFeatureKey(Trim(key))) value = english(key);
    if (!value || value->empty()) return {};
    std::string text = std::move(*value);
    if (expandEscapes) {
        ExpandEscape(text, 'n', '\n');
        ExpandEscape(text, 'r', '\r');
        ExpandEscape(text, 't', '\t');
    }
    return text;
}
