// A plan for a retention target as the command line's tables: which disks record at least D days H hours,
// and the ways to reach the target. The plan itself is every door's (batch_answer.h).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bitrate_table.h"
#include "cli_core.h"
#include "multilang_ini.h"
#include "retention_ways.h"
#include "text_codec.h"

namespace durnell_cli {

namespace {

// Columns line up by what a terminal shows: East Asian wide characters take two cells.
std::size_t DisplayWidth(const std::string& utf8) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

// Gigabytes as a recorder shows them, beside the size as sold: "3.64".
std::string Tebibytes(std::int64_t gigabytes) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", TebibytesFromGigabytes(gigabytes));
    return digits;
}

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

}  // namespace

// Rows of cells as columns: each column but the last as wide as its widest cell and two spaces.
std::string TextColumns(const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c + 1 < row.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1, 0);
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? Padded(row[c], widths[c] + 2) : row[c];
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

LanguageWords::LanguageWords(const Language& language) : found_(language.found) {
    if (found_) reader_.LoadLangFile(language.path);
}

std::string LanguageWords::operator()(const char* key, std::string_view english) const {
    const std::string t = Raw(key);
    return t.empty() ? std::string(english) : t;
}

std::string LanguageWords::Raw(const char* key) const {
    return found_ ? ToDisplayUtf8(reader_.GetLangText(kLangSection, key, false)) : std::string();
}

TextLookup LanguageWords::Lookup() const {
    return [this](const char* key) { return Raw(key); };
}

namespace {

// The ways as a table: the setting, the change, and what it records or why it cannot.
std::string WaysText(const std::array<Way, kWayKnobCount>& ways, const LanguageWords& text) {
    const TextLookup lookup = text.Lookup();
    // A language file without the ways' texts words them all in English.
    const bool worded = text.found() && !text.Raw(WayChangeKey(WayKnob::Disks)).empty();
    std::vector<std::vector<std::string>> rows;
    rows.push_back({text("CALCUL_WAYS_COLUMN_KNOB", "Setting"), text("CALCUL_WAYS_COLUMN_CHANGE", "Change"),
                    text("CALCUL_PLAN_COLUMN_TIME", "Recording Time")});
    for (const Way& way : ways) {
        if (!WayOffered(way)) continue;
        const std::string knob = text(WayKnobLabelKey(way.knob), WayKnobLabel(way.knob));
        if (way.outcome != WayOutcome::Reaches) {
            rows.push_back({knob, "-", worded ? WayText(way, lookup) : WayText(way)});
            continue;
        }
        const std::string change = worded ? WayChangeText(way, lookup) : WayChangeText(way);
        rows.push_back({knob, change, FormatRecordingTime(way.time, lookup)});
    }
    return TextColumns(rows);
}

}  // namespace

std::string PlanText(const PlanOutcome& o, const Language& language) {
    CMultiLangIni reader;
    if (language.found) reader.LoadLangFile(language.path);
    // A language file written before planning existed has no plan texts: English stands in.
    auto text = [&](const char* key, const char* english) {
        const std::string t = language.found ? reader.GetLangText(kLangSection, key, false) : std::string();
        return t.empty() ? std::string(english) : ToDisplayUtf8(t);
    };
    // An array's rule in the language's words; in English where the file lacks one of them.
    auto own = [&](const char* key) {
        return language.found ? reader.GetLangText(kLangSection, key, false) : std::string();
    };
    auto reasonText = [&](PlanReason reason, const ArrayCheck& check = {}) {
        if (reason != PlanReason::ArrayNotAllowed || check.Allowed())
            return text(PlanReasonKey(reason), PlanReasonText(reason));
        if (own(ArrayRuleKey(check.rule)).empty() || own(ArrayLevelOf(check.level).labelKey).empty())
            return ArrayRuleText(check);
        return ToDisplayUtf8(ArrayRuleText(check, own));
    };
    // The recorder's limits say their figures ("needs 71 disks; the recorder holds 4").
    const LanguageWords words(language);
    const TextLookup lookup = words.Lookup();
    const bool limitsWorded = !words.Raw("CALCUL_LIMIT_PLAN_NEEDS").empty();
    auto planReason = [&](const RetentionPlan& p) {
        if (p.reason != PlanReason::BeyondBays && p.reason != PlanReason::ArrayBeyondBays &&
            p.reason != PlanReason::BeyondLargestDisk)
            return reasonText(p.reason, p.arrayCheck);
        return limitsWorded ? PlanReasonWords(p, o.limits, lookup) : PlanReasonWords(p, o.limits);
    };
    const std::string ways = o.ways ? "\n" + WaysText(*o.ways, words) : std::string();
    if (o.reason != PlanReason::None) {
        RetentionPlan whole;
        whole.reason = o.reason;
        whole.arrayCheck = o.arrayCheck;
        whole.disks = o.neededDisks;
        return planReason(whole) + "\n" + ways;
    }

    std::string out;
    // The array the disks make, above the table: "RAID 6, 1 hot spares" in the language's words.
    if (!o.array.IsPlain())
        out += FillArgs(text("CALCUL_ARRAY_PLAN_LINE", "Disk array: %1, hot spares: %2"),
                        {text(ArrayLevelOf(o.array.level).labelKey, ArrayLevelOf(o.array.level).label),
                         std::to_string(o.array.spares)}) +
               "\n";
    std::vector<std::array<std::string, 3>> rows;
    rows.push_back({text("CALCUL_PLAN_COLUMN_SIZE", "Disk Size"), text("CALCUL_PLAN_COLUMN_DISKS", "Disks Needed"),
                    text("CALCUL_PLAN_COLUMN_TIME", "Recording Time")});
    for (const RetentionPlan& p : o.plans) {
        std::string size = o.table ? FormatCount(text("CALCUL_PLAN_SIZE_TB", "%d TB"),
                                                 static_cast<int>(p.capacity / kGigabytesPerTerabyte))
                                   : std::to_string(p.capacity) + " " + text("CALCUL_COMMON_STATIC_HDDGB", "GB");
        size += " (" + FillArgs(text("CALCUL_ARRAY_TIB", "%1 TiB"), {Tebibytes(p.capacity)}) + ")";
        if (!p.Found()) {
            rows.push_back({size, "-", planReason(p)});
            continue;
        }
        const std::string time = ToDisplayUtf8(
            FormatRecordingTime(p.time, [&](const char* key) { return reader.GetLangText(kLangSection, key, false); }));
        rows.push_back({size, std::to_string(p.disks), time});
    }
    std::size_t widths[2] = {0, 0};
    for (const auto& row : rows)
        for (int c = 0; c < 2; ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    for (const auto& row : rows) {
        std::string line = Padded(row[0], widths[0] + 2) + Padded(row[1], widths[1] + 2) + row[2];
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    // No size the recorder takes fits its bays: said under the table.
    if (o.table) {
        const std::string none =
            limitsWorded ? NoSizeFitsText(o.plans, o.limits, lookup) : NoSizeFitsText(o.plans, o.limits);
        if (!none.empty()) out += none + "\n";
    }
    return out + ways;
}

}  // namespace durnell_cli
