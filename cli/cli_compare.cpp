// Two setup files side by side: each one's result, then every field that differs.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_core.h"
#include "text_codec.h"

namespace durnell_cli {

namespace {

using OrderedJson = nlohmann::ordered_json;
using durnell_setup::CompareField;
using durnell_setup::CompareFieldKey;
using durnell_setup::CompareValue;
using durnell_setup::SetupDifference;

// A file's name without its folder.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A text for the terminal: control characters (which could move the cursor, recolour the screen or
// break the table's line), the marks that turn the direction of what follows, and bytes that are no
// UTF-8 shown escaped ("\x1b", "\u202e"); everything else as it is.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escaped = [](const char* prefix, char32_t value, int digits) {
        std::string out = prefix;
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
        return out;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += byte < 0x20 || byte == 0x7F ? escaped("\\x", byte, 2) : std::string(1, text[i]);
            ++i;
            continue;
        }
        bool complete = false;
        const std::size_t n = Utf8SequenceAt(text, i, complete);
        if (!complete || n == 0) {
            out += escaped("\\x", byte, 2);
            ++i;
            continue;
        }
        char32_t cp = byte & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool control = cp < 0xA0 || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
                             (cp >= 0x2066 && cp <= 0x2069);
        out += control ? escaped("\\u", cp, 4) : std::string(text.substr(i, n));
        i += n;
    }
    return out;
}

// The result of a side; a setup without a capacity has none, as the window opens it without one.
struct SideResult {
    Outcome outcome;
    bool capacity = false;
};
SideResult ResultOf(const CompareSide& side, const Language& language) {
    const durnell_setup::SetupValues& v = side.values;
    if (!v.capacity) return {};
    // The whole setup as the window calculates it: its limits and motion shares too.
    Calculation calculation{v.config, v.disks.value_or(1), *v.capacity, v.array, v.cameras};
    calculation.limits = v.limits;
    calculation.motion = v.motion;
    return {Calculate(calculation, language), true};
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

// "Number of disks", "Channel 3 Quality": in the language's words, the file's key where it has none.
std::string FieldLabel(const SetupDifference& d, const LanguageWords& text) {
    const std::string field = text(durnell_setup::CompareFieldLabelKey(d.field), CompareFieldKey(d.field));
    if (d.channel == 0) return field;
    return FormatCount(text("CALCUL_ACCESS_CHANNEL", "Channel %d"), d.channel) + " " + field;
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
    rows.push_back({"", Printable(FileName(a.path)), Printable(FileName(b.path))});
    rows.push_back({text("CALCUL_COMMON_STATIC_DAYHOUR", "Recording Time"), result(a), result(b)});
    const std::vector<SetupDifference> differences = CompareSetups(a.values, b.values);
    // An absent value (a channel one setup lacks) shows as a dash.
    const auto shown = [](const CompareValue& v) { return v.present ? v.Shown() : std::string("-"); };
    for (const SetupDifference& d : differences) rows.push_back({FieldLabel(d, text), shown(d.a), shown(d.b)});
    std::string out = TextColumns(rows);
    if (differences.empty()) out += text("CALCUL_COMPARE_SAME", "The two setups are the same.") + "\n";
    return out;
}

}  // namespace durnell_cli
