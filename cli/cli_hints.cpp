// The option values of the command line, read from the tables that own them.
#include "cli_hints.h"

#include <algorithm>
#include <set>

#include "camera_estimate.h"
#include "channel_config.h"
#include "disk_array.h"
#include "language_facts.h"
#include "request_keys.h"
#include "setup_request.h"

namespace durnell_cli {

namespace {

using durnell_setup::Field;
using durnell_setup::FieldNames;
using durnell_setup::Name;

// The names of a field, in the order of its table; first: only the first name of each value.
Values NamesOf(Field field, bool first) {
    Values names;
    // insert().second is true only for a value not met before. With first set, a later name of the
    // same value (HD720P beside 720P) is skipped; with first false, the || lets it through as
    // well.
    std::set<int> seen;
    for (const Name& name : FieldNames()[static_cast<int>(field)].All())
        if (seen.insert(name.value).second || !first) names.emplace_back(name.text);
    return names;
}

template <class Range>
Values Numbers(const Range& numbers) {
    // Range may be a table or a std::set; the texts follow its iteration order, so a set comes out
    // ascending and without repeats.
    Values values;
    for (const auto n : numbers) values.push_back(std::to_string(n));
    return values;
}

}  // namespace

Values ModelNames() {
    Values names;
    for (int m = 0; m < ModelTypeCount; ++m) names.emplace_back(ModelTypeName(m));
    return names;
}

Values StandardNames() { return NamesOf(Field::Standard, false); }

Values ChannelCountNames() { return Numbers(kChannelCounts); }

Values ArrayLevelNames() {
    Values names;
    for (const ArrayLevelInfo& level : kArrayLevels) names.emplace_back(level.name);
    return names;
}

Values RecordNames() {
    // On and off, as the window's column says it; yes, no, true and false are taken as well.
    const Values names = NamesOf(Field::Record, true);
    // Keeps the first two names, which relies on the table listing the two switch words before
    // their synonyms. The min stops a shorter table from being read past its end.
    return {names.begin(), names.begin() + std::min<std::ptrdiff_t>(2, std::ssize(names))};
}

Values QualityNames() { return NamesOf(Field::Quality, false); }

Values ResolutionNames() { return NamesOf(Field::Resolution, true); }

Values ResolutionAliases() {
    // An alias is a name in the full list that is missing from the list of first names, so a new
    // second name in the table turns up here by itself.
    const Values first = ResolutionNames();
    Values aliases;
    for (const std::string& name : NamesOf(Field::Resolution, false))
        if (std::find(first.begin(), first.end(), name) == first.end()) aliases.push_back(name);
    return aliases;
}

Values ResolutionCodes() {
    // Two names of one resolution share a code; the set holds it once and puts the codes in
    // numeric order.
    std::set<int> codes;
    for (const Name& name : FieldNames()[static_cast<int>(Field::Resolution)].All()) codes.insert(name.value);
    return Numbers(codes);
}

Values FrameRateNames() {
    // The set merges the menus of both standards, so a rate offered by both is listed once. Zero
    // is skipped because the field's names already cover it.
    std::set<int> rates;
    for (const int standard : {StandardNtsc, StandardPal})
        for (const int rate : ChoosableFrameRates(standard))
            if (rate > 0) rates.insert(rate);
    Values names = NamesOf(Field::FrameRate, false);  // "off"
    for (const std::string& rate : Numbers(rates)) names.push_back(rate);
    return names;
}

Values CameraMegapixels() {
    Values values;
    for (const CameraResolution& r : kCameraResolutions) values.push_back(std::to_string(r.megapixels));
    return values;
}

Values CameraCodecNames() {
    Values names;
    for (const CameraCodecInfo& codec : kCameraCodecs) names.emplace_back(codec.name);
    return names;
}

Values CameraSceneNames() {
    Values names;
    for (const CameraSceneInfo& scene : kCameraScenes) names.emplace_back(scene.name);
    return names;
}

Values ChannelOptionKeys() {
    Values keys;
    // uses is a bit mask: a row shows when its kInOption bit is set, whatever other bits it
    // carries.
    for (const auto& row : durnell_setup::kChannelKeyRows)
        if (row.uses & durnell_setup::kInOption) keys.emplace_back(row.key);
    return keys;
}

Values LanguageCodes() {
    Values codes;
    for (const LanguageFacts& facts : kLanguageFacts) codes.emplace_back(facts.code);
    return codes;
}

std::string Joined(const Values& values, std::string_view separator) {
    // The separator goes in only once out holds text, so a list of one value comes back unchanged
    // and an empty list gives an empty string.
    std::string out;
    for (const std::string& v : values) out += (out.empty() ? "" : std::string(separator)) + v;
    return out;
}

std::string Listed(const Values& values, std::string_view last) {
    std::string out;
    // The first value gets nothing before it, the final one gets last, those between get a comma.
    // Three values give "a, b or c", two give "a or b", one stands alone.
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i == 0 ? "" : i + 1 == values.size() ? std::string(last) : std::string(", ")) + values[i];
    return out;
}

// Needs at least one value: size() is unsigned, so the subtraction has no room below zero.
std::string IndexRange(const Values& values) { return "0-" + std::to_string(values.size() - 1); }

}  // namespace durnell_cli
