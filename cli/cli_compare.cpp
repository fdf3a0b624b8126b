// Two setup files side by side: each one's result, then every field that differs.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_core.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;
using durnell_setup::CompareFieldKey;
using durnell_setup::CompareValue;
using durnell_setup::SetupDifference;

// A file's name without its folder.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result of a side; a setup without a capacity has none, as the window opens it without one.
struct SideResult {
    Outcome outcome;
    bool capacity = false;
};
SideResult ResultOf(const CompareSide& side, const Language& language) {
    const durnell_setup::SetupValues& v = side.values;
    if (!v.capacity) return {};
    return {Calculate(Calculation{v.config, v.disks.value_or(1), *v.capacity, v.array}, language), true};
}

constexpr const char* kNoCapacity = "no disk capacity given";

std::string SideJson(const CompareSide& side, const Language& language) {
    const SideResult result = ResultOf(side, language);
    std::string out = "{\"file\":";
    AppendJsonString(out, FileName(side.path));
    out += ',';
    const std::string json =
        result.capacity
            ? ResultJson(result.outcome)
            : "{\"text\":\"\",\"days\":null,\"hours\":null,\"reason\":" + OrderedJson(kNoCapacity).dump() + "}";
    return out + json.substr(1);
}

OrderedJson ValueJson(const CompareValue& v) {
    if (!v.present) return nullptr;
    return v.named ? OrderedJson(v.name) : OrderedJson(v.number);
}

// "disks", "channel 3 quality"
std::string FieldLabel(const SetupDifference& d) {
    const std::string key = CompareFieldKey(d.field);
    return d.channel == 0 ? key : "channel " + std::to_string(d.channel) + " " + key;
}

}  // namespace

std::string CompareJson(const CompareSide& a, const CompareSide& b, const Language& language) {
    OrderedJson differences = OrderedJson::array();
    for (const SetupDifference& d : CompareSetups(a.values, b.values))
        differences.push_back(OrderedJson{{"channel", d.channel == 0 ? OrderedJson(nullptr) : OrderedJson(d.channel)},
                                          {"field", CompareFieldKey(d.field)},
                                          {"a", ValueJson(d.a)},
                                          {"b", ValueJson(d.b)}});
    return "{\"a\":" + SideJson(a, language) + ",\"b\":" + SideJson(b, language) +
           ",\"differences\":" + differences.dump() + "}";
}

std::string CompareText(const CompareSide& a, const CompareSide& b, const Language& language) {
    const LanguageWords text(language);
    // A result that cannot be computed says why, in the words of the window's status line.
    const auto result = [&](const CompareSide& side) {
        const SideResult r = ResultOf(side, language);
        if (!r.capacity) return text("CALCUL_COMPARE_NO_CAPACITY", kNoCapacity);
        if (r.outcome.text && !r.outcome.text->empty()) return *r.outcome.text;
        const EmptyReason reason = r.outcome.time.reason;
        return reason == EmptyReason::None ? std::string("-") : text(EmptyReasonKey(reason), EmptyReasonText(reason));
    };
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"", FileName(a.path), FileName(b.path)});
    rows.push_back({text("CALCUL_COMMON_STATIC_DAYHOUR", "Recording Time"), result(a), result(b)});
    const std::vector<SetupDifference> differences = CompareSetups(a.values, b.values);
    // An absent value (a channel one setup lacks) shows as a dash.
    const auto shown = [](const CompareValue& v) { return v.present ? v.Shown() : std::string("-"); };
    for (const SetupDifference& d : differences) rows.push_back({FieldLabel(d), shown(d.a), shown(d.b)});
    std::string out = TextColumns(rows);
    if (differences.empty()) out += text("CALCUL_COMPARE_SAME", "The two setups are the same.") + "\n";
    return out;
}

}  // namespace durnell_cli
