// Planning for a retention target on the command line: which disks record at least D days H hours.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bitrate_table.h"
#include "cli_core.h"
#include "multilang_ini.h"
#include "retention_ways.h"
#include "text_codec.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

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

std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    return text + std::string(width > shown ? width - shown : 0, ' ');
}

// A way's value as files spell it: a quality by its name, the rest as numbers.
OrderedJson WayValueJson(const Way& way) {
    if (!WayApplies(way) && way.outcome != WayOutcome::CannotReach) return nullptr;
    if (way.knob == WayKnob::Quality)
        if (const char* name = QualityName(static_cast<int>(way.value))) return name;
    return way.value;
}

OrderedJson WaysJson(const std::array<Way, kWayKnobCount>& ways) {
    OrderedJson list = OrderedJson::array();
    for (const Way& way : ways) {
        const bool shown = way.time.Shown();
        const std::string reason = WayText(way);
        list.push_back(OrderedJson{{"change", WayKnobName(way.knob)},
                                   {"value", WayValueJson(way)},
                                   {"days", shown ? OrderedJson(way.time.days) : OrderedJson(nullptr)},
                                   {"hours", shown ? OrderedJson(way.time.hours) : OrderedJson(nullptr)},
                                   {"reason", reason.empty() ? OrderedJson(nullptr) : OrderedJson(reason)}});
    }
    return list;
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

bool HasTarget(const Request& r) { return r.targetDays.has_value() || r.targetHours.has_value(); }

void CheckWaysHaveTarget(const Request& r) {
    if (r.ways.value_or(0) != 0 && !HasTarget(r))
        throw InputError("the ways to a target need a target (target days or target hours)", "ways");
}

PlanOutcome Plan(const Request& r) {
    PlanOutcome outcome;
    outcome.targetDays = r.targetDays.value_or(0);
    outcome.targetHours = r.targetHours.value_or(0);
    const RetentionTarget target{outcome.targetDays, outcome.targetHours};
    if (target.TotalHours() < 1) throw InputError("the target must be at least one hour");

    // The capacity is the one field the planner may leave out; the rest resolves as for a result.
    Request withCapacity = r;
    if (!withCapacity.capacity) withCapacity.capacity = 1;
    const Calculation calc = Resolve(withCapacity);
    const ChannelConfig& c = calc.config;
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, c.channelCount, c.modelType);
    const RecordingSetup setup{c.modelType, c.channelCount, c.videoStandard == StandardPal, &c, &hd, &sd};

    // The ways start from the setup's own disks: one disk when none is given, and no capacity.
    if (r.ways.value_or(0) != 0)
        outcome.ways = WaysToTarget(setup, RecorderDisks{r.disks.value_or(1), r.capacity.value_or(0), {}}, target);
    outcome.reason = PlanSetupReason(setup, target);
    if (outcome.reason != PlanReason::None) return outcome;
    // A capacity keeps its disk size and plans the count, also when a count was given with it.
    if (r.capacity) {
        outcome.plans.push_back(PlanDiskCount(setup, *r.capacity, target));
    } else if (r.disks) {
        outcome.plans.push_back(PlanDiskCapacity(setup, *r.disks, target));
    } else {
        outcome.table = true;
        outcome.plans = PlanTable(setup, target);
    }
    // A single answer without a plan is the plan's reason; a table keeps a reason in each row.
    if (!outcome.table && !outcome.plans.front().Found()) {
        outcome.reason = outcome.plans.front().reason;
        outcome.plans.clear();
    }
    return outcome;
}

std::string PlanJson(const PlanOutcome& o) {
    OrderedJson j;
    j["targetDays"] = o.targetDays;
    j["targetHours"] = o.targetHours;
    OrderedJson plans = OrderedJson::array();
    for (const RetentionPlan& p : o.plans) {
        OrderedJson row;
        row["capacity"] = p.capacity;
        if (p.Found()) {
            row["disks"] = p.disks;
            row["days"] = p.time.days;
            row["hours"] = p.time.hours;
        } else {
            row["disks"] = nullptr;
            row["days"] = nullptr;
            row["hours"] = nullptr;
            row["reason"] = PlanReasonText(p.reason);
        }
        plans.push_back(std::move(row));
    }
    j["plans"] = std::move(plans);
    j["reason"] = o.reason == PlanReason::None ? OrderedJson(nullptr) : OrderedJson(PlanReasonText(o.reason));
    if (o.ways) j["ways"] = WaysJson(*o.ways);
    return j.dump();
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
    const LanguageWords text(language);
    const TextLookup lookup = text.Lookup();
    auto reasonText = [&](PlanReason reason) { return text(PlanReasonKey(reason), PlanReasonText(reason)); };
    const std::string ways = o.ways ? "\n" + WaysText(*o.ways, text) : std::string();
    if (o.reason != PlanReason::None) return reasonText(o.reason) + "\n" + ways;

    std::vector<std::vector<std::string>> rows;
    rows.push_back({text("CALCUL_PLAN_COLUMN_SIZE", "Disk Size"), text("CALCUL_PLAN_COLUMN_DISKS", "Disks Needed"),
                    text("CALCUL_PLAN_COLUMN_TIME", "Recording Time")});
    for (const RetentionPlan& p : o.plans) {
        std::string size = o.table ? FormatCount(text("CALCUL_PLAN_SIZE_TB", "%d TB"),
                                                 static_cast<int>(p.capacity / kGigabytesPerTerabyte))
                                   : std::to_string(p.capacity) + " " + text("CALCUL_COMMON_STATIC_HDDGB", "GB");
        if (!p.Found()) {
            rows.push_back({size, "-", reasonText(p.reason)});
            continue;
        }
        rows.push_back({size, std::to_string(p.disks), FormatRecordingTime(p.time, lookup)});
    }
    return TextColumns(rows) + ways;
}

}  // namespace durnell_cli
