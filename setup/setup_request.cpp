/*
 * Turns what a user types into checked numbers, gathers them in a request of optional fields, and
 * resolves that request into a setup for the engine. Text enters through ReadField or
 * ParseChannelOption; numbers are tested against the rule table, and a refusal leaves as an
 * InputError whose wording is built from the same rules and names. Requests are layered with
 * Overlay, the later one winning. Resolve comes last: it fills in defaults, checks the values
 * again, applies the settings of all channels before those of single ones, and only then turns
 * cameras into bitrates.
 */
#include "setup_request.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ascii.h"
#include "dlg_int.h"
#include "request_keys.h"

namespace durnell_setup {

namespace {

// A list as messages word it: "a, b or c" (last: " or ").
std::string Listed(const std::vector<std::string>& items, const char* last = " or ") {
    // The separator goes in front of an item, and the first gets none: one item stands alone, an
    // empty list gives an empty text, and the last separator counts from two items on.
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
    return text;
}

// Commas throughout, without an "or": Expected puts the field's numbers behind the names and words
// the join itself.
std::string NamesOf(Field field) {
    std::vector<std::string> names;
    for (const Name& name : FieldNames()[static_cast<int>(field)].All()) names.emplace_back(name.text);
    return Listed(names, ", ");
}

// The numbers a field takes as the messages word them: "0 to 6", or each of them.
std::string NumbersOf(Field field, const char* last = " or ") {
    const FieldRule& rule = kFieldRules[static_cast<int>(field)];
    // Only three or more consecutive values are worded as a range; a switch comes out as "0 or 1".
    // A field with a bit set is listed value by value, because the numbers in its gaps are
    // refused.
    if (rule.among == 0 && rule.most > rule.least + 1)
        return std::to_string(rule.least) + " to " + std::to_string(rule.most);
    std::vector<std::string> numbers;
    // The shift is reached only with a bit set, whose values are all below 64. A rule whose most
    // is below its least, as the camera's, gives no pass and an empty list.
    for (std::int64_t n = rule.least; n <= rule.most; ++n)
        if (rule.among == 0 || (rule.among >> n & 1)) numbers.push_back(std::to_string(n));
    return Listed(numbers, last);
}

// What a field takes, for the messages: from the rules, the names and the engine's limits.
std::string Expected(Field field) {
    // The limits are taken from the engine's constants, so the messages follow when a limit
    // changes.
    const std::string hours = std::to_string(kMaxRecordHours), most = std::to_string(kMaxBitrate),
                      least = std::to_string(kMinBitrate);
    switch (field) {
        case Field::Model:
        case Field::Quality:
            return NamesOf(field) + " or " + NumbersOf(field);
        case Field::Standard:
            // The numbers bring the "or" along here: "NTSC, PAL, 0 or 1".
            return NamesOf(field) + ", " + NumbersOf(field);
        case Field::Channels:
            return NumbersOf(field);
        case Field::Disks:
        case Field::Capacity:
        case Field::TargetDays:
        case Field::TargetHours:
        case Field::Spares:
            return "a whole number from " + NumbersOf(field);
        case Field::Record:
            return "on, off, 1 or 0";
        case Field::Ways:
            return "true, false, 1 or 0";
        case Field::Resolution:
            // The other way round than for the standard: the "or" stands between names and codes,
            // so the codes are joined with commas alone.
            return NamesOf(field) + " or " + NumbersOf(field, ", ");
        case Field::FrameRate:
            return "a whole number of frames per second from " +
                   std::to_string(kFieldRules[static_cast<int>(field)].least) + " up, or off";
        case Field::Hours:
            return "a whole number of hours from 1 to " + hours + "; 0 or more than " + hours + " means " + hours;
        case Field::Bitrate:
            return "kbit/s from " + least + " to " + most + "; 0 or more than " + most + " means " + most +
                   ", less than " + least + " means " + least;
        case Field::Array: {
            std::vector<std::string> names;
            for (const ArrayLevelInfo& level : kArrayLevels) names.emplace_back(level.name);
            return Listed(names);
        }
        case Field::Camera:
            return "MP/CODEC/SCENE";
        case Field::Bays:
        case Field::MaxDiskTB:
        case Field::MaxIncomingMbps:
            return "a whole number from " + NumbersOf(field);
        case Field::Motion:
            return "a whole percentage from " + NumbersOf(field);
        case Field::MeasuredGB:
        case Field::MeasuredHours: {
            const FieldRule& rule = kFieldRules[static_cast<int>(field)];
            // The rule holds thousandths, so it is divided back to the unit the user types.
            return "a number from 0 to " + std::to_string(rule.most / kDecimalScale) + " with up to three decimals";
        }
    }
    // Reached only by a value outside the enumeration. A new field needs its own case above, or
    // its refusals name nothing that was expected.
    return "";
}

// Does not return, which is why ReadField can end in a call to it without a return value. The
// caller decides on quotes: text that could not be read comes in quotes, a number out of range
// without.
[[noreturn]] void Refuse(Field field, const std::string& shown) {
    throw InputError(std::string(FieldName(field)) + " " + shown + " is not valid (expected " + Expected(field) + ")");
}

}  // namespace

// Counts bytes: 40 are shown whole, 41 become the first 40 and "...".
std::string Shown(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return std::string(text.substr(0, kShown)) + (text.size() > kShown ? "..." : "");
}

std::string Quoted(std::string_view text) { return "\"" + Shown(text) + "\""; }

std::optional<std::int64_t> Thousandths(std::string_view text) {
    // Digits, a point and at most three decimals, as a recorder's disk page shows a size: read in
    // whole numbers, whatever the C library's locale says of decimal points.
    const std::string_view t = Trim(text, kWhiteSpace);
    // Without a point the position is npos, which makes the whole text the integer part and leaves
    // the decimals empty.
    const std::size_t point = t.find('.');
    const std::string_view whole = t.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    // Digits are needed on both sides of a point, so ".5" and "5." are refused. "1.2.3" passes
    // here with "2.3" as its decimals and fails at the second point in the loop below.
    if (whole.empty() || decimals.size() > 3 || (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    std::int64_t n = 0;
    for (const char ch : whole) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n > INT64_MAX / 100 ? INT64_MAX / 100 : n * 10 + (ch - '0');  // beyond every limit stays beyond
    }
    std::int64_t fraction = 0;
    // Always three rounds, with zeros for absent decimals, so the digits get their weight by
    // position: "25" runs 2, 25, 250, and "2665.25" gives 2665250.
    for (std::size_t i = 0; i < 3; ++i) {
        const char ch = i < decimals.size() ? decimals[i] : '0';
        if (ch < '0' || ch > '9') return std::nullopt;
        fraction = fraction * 10 + (ch - '0');
    }
    return n * kDecimalScale + fraction;
}

// A result outside 32 bits is a marker, not the number typed: any such text gives INT64_MAX, or
// INT64_MIN with a minus. Callers must check the range before they narrow it and echo the text
// instead of the value.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    bool translated = false;
    const std::int32_t n = ParseDlgItemInt(text, &translated);
    if (translated) return n;
    // Digits beyond 32 bits are still a number, only out of range.
    const std::string_view t = Trim(text, kWhiteSpace);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // Refuses an empty text and a sign alone, and so guarantees a first character for the return
    // below.
    if (i == t.size()) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return std::nullopt;
    return t[0] == '-' ? INT64_MIN : INT64_MAX;
}

// Wording for messages only, not the keys a user types; those come from the key tables.
const char* FieldName(Field field) {
    switch (field) {
        case Field::Model:
            return "model";
        case Field::Standard:
            return "video standard";
        case Field::Channels:
            return "channel count";
        case Field::Disks:
            return "disk count";
        case Field::Capacity:
            return "disk capacity";
        case Field::Record:
            return "recording switch";
        case Field::Quality:
            return "quality";
        case Field::Resolution:
            return "resolution";
        case Field::FrameRate:
            return "frame rate";
        case Field::Hours:
            return "hours a day";
        case Field::Bitrate:
            return "bitrate";
        case Field::TargetDays:
            return "target days";
        case Field::TargetHours:
            return "target hours";
        case Field::Array:
            return "disk array";
        case Field::Spares:
            return "hot spares";
        case Field::Ways:
            return "ways";
        case Field::Camera:
            return "camera";
        case Field::Bays:
            return "drive bays";
        case Field::MaxDiskTB:
            return "largest disk";
        case Field::MaxIncomingMbps:
            return "incoming bandwidth";
        case Field::Motion:
            return "motion share";
        case Field::MeasuredGB:
            return "measured gigabytes";
        case Field::MeasuredHours:
            return "measured hours";
    }
    return "value";
}

// The result can differ from the number given: hours and bitrates are clamped after they pass, so
// 0 hours comes back as the full day's limit. Other fields return the number itself.
int CheckField(Field field, std::int64_t n, std::string_view shown) {
    int value = 0;
    // Said only when refused.
    if (!FieldValue(field, n, value)) Refuse(field, shown.empty() ? std::to_string(n) : std::string(shown));
    return value;
}

std::array<Names, kFieldCount> BuildFieldNames() {
    std::array<Names, kFieldCount> names{};
    // A model's position is its value, so its names are generated from the engine's own list.
    for (int m = 0; m < ModelTypeCount; ++m) names[static_cast<int>(Field::Model)].Add({ModelTypeName(m), m});
    names[static_cast<int>(Field::Standard)] = {{"NTSC", StandardNtsc}, {"PAL", StandardPal}};
    names[static_cast<int>(Field::Record)] = {{"on", 1}, {"off", 0}, {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}};
    // A copy, so it has to follow the recording switch's names.
    names[static_cast<int>(Field::Ways)] = names[static_cast<int>(Field::Record)];
    names[static_cast<int>(Field::Quality)] = {
        {"VL", QualityVeryLow}, {"L", QualityLow}, {"M", QualityMedium}, {"H", QualityHigh}, {"VH", QualityVeryHigh}};
    // Two names may share a value, as "720P" and "HD720P" do. The order here is also the order in
    // which messages list them.
    names[static_cast<int>(Field::Resolution)] = {{"CIF", ResCif},     {"2CIF", Res2Cif},    {"D1", ResD1},
                                                  {"960H", Res960H},   {"720P", Res720P},    {"1080P", Res1080P},
                                                  {"HD720P", Res720P}, {"HD1080P", Res1080P}};
    names[static_cast<int>(Field::FrameRate)] = {{"off", 0}};
    return names;
}

// The order of the tests matters: fields with a reading of their own leave first, then names are
// tried before numbers, since a name such as "960H" begins with digits. A camera has neither names
// nor allowed numbers, so it is refused here; CameraFromText reads it.
int ReadField(Field field, std::string_view text) {
    // Read as the table reads a typed number: its leading digits, none meaning 0.
    if (field == Field::Hours || field == Field::Bitrate) return CheckField(field, ReadLeadingInt(text));
    if (IsDecimalField(field)) {
        const std::optional<std::int64_t> thousandths = Thousandths(text);
        if (!thousandths) Refuse(field, Quoted(text));
        // The typed text goes along because the checked number is in thousandths: a refusal has to
        // say 2665.25, not 2665250.
        return CheckField(field, *thousandths, Shown(Trim(text, kWhiteSpace)));
    }
    // A level has names only: a number says nothing of which one is meant.
    if (field == Field::Array) {
        if (const std::optional<ArrayLevel> level = ArrayLevelFromName(Trim(text, kWhiteSpace)))
            return static_cast<int>(*level);
        Refuse(field, Quoted(text));
    }
    // Compared one by one: the quick reader's NamedValue is held to this.
    const std::string_view trimmed = Trim(text, kWhiteSpace);
    for (const Name& name : FieldNames()[static_cast<int>(field)].All())
        if (EqualsNoCase(trimmed, name.text)) return name.value;
    if (const std::optional<std::int64_t> n = WholeNumber(text)) {
        // Beyond 32 bits the number is named as typed, not as the 64-bit value it saturated to.
        if (*n < INT32_MIN || *n > INT32_MAX) return CheckField(field, *n, Shown(Trim(text, kWhiteSpace)));
        return CheckField(field, *n);
    }
    Refuse(field, Quoted(text));
}

// Letter case does not count here, while RequestKeyRow wants the key exactly. The pointer leads
// into the table itself; nullptr means an unknown key.
const KeyRow<ChannelSettings>* ChannelKeyRow(std::string_view key) {
    for (const KeyRow<ChannelSettings>& row : kChannelKeyRows)
        if (EqualsNoCase(key, row.key)) return &row;
    return nullptr;
}

// A key that exists but not for this source counts as unknown: one that only setup files carry is
// not found for a batch line.
const KeyRow<Request>* RequestKeyRow(std::string_view key, JsonSource source) {
    const unsigned use = source == JsonSource::BatchLine ? kInLines : kInFiles;
    for (const KeyRow<Request>& row : kRequestKeyRows)
        if (key == row.key && (row.uses & use)) return &row;
    return nullptr;
}

std::string ChannelKeysText(unsigned use, std::string_view suffix) {
    std::vector<std::string> keys;
    for (const KeyRow<ChannelSettings>& row : kChannelKeyRows)
        if (row.uses & use) keys.push_back(std::string(row.key) + std::string(suffix));
    return Listed(keys, ", ");
}

std::string SetupKeysText() {
    std::vector<std::string> keys;
    // The comparison asks for every bit of kInSetups, where a plain test of the mask would accept
    // a row with just one of them.
    for (const KeyRow<Request>& row : kRequestKeyRows)
        if ((row.uses & kInSetups) == kInSetups && !(row.uses & kAddition)) keys.emplace_back(row.key);
    // The channel list is a vector and the rows point to optional numbers, so it cannot come from
    // the table and is added by hand.
    keys.emplace_back(kChannelListKey);
    return Listed(keys, ", ");
}

void ChannelSettings::Overlay(const ChannelSettings& o) {
    // The camera has no slot, as it is not a number, and the bitrate is left out although it has
    // one: copied here, it could not be cleared by a camera that comes without a bitrate.
    for (const KeyRow<ChannelSettings>& row : kChannelKeyRows)
        if (row.slot && row.field != Field::Bitrate && o.*row.slot) this->*row.slot = o.*row.slot;
    if (o.bitrate || o.camera) {  // one source of the bitrate: the later replaces both
        // Both are assigned even when one is empty, which is the point: over a bitrate of 2048, a
        // later camera leaves the bitrate empty and the camera set.
        bitrate = o.bitrate;
        camera = o.camera;
    }
}

// The index counts from 0 and is not checked here; the caller keeps it within the channel count.
// Absent fields leave the column's value alone, so repeated calls for one channel build on each
// other.
void ChannelSettings::ApplyTo(ChannelConfig& c, int i, ChannelCameras& cameras, MotionShares& shares) const {
    for (const KeyRow<ChannelSettings>& row : kChannelKeyRows)
        if ((row.uses & kWritten) && this->*row.slot) (c.*ColumnOf(row.field))[i] = *(this->*row.slot);
    // A typed bitrate stores an empty camera. If all channels have a camera and channel 3 then
    // gets 4096, cameras[2] is cleared, and the estimate made at the end of Resolve does not
    // overwrite the 4096.
    if (bitrate || camera) cameras[static_cast<std::size_t>(i)] = camera;
    if (motion) shares.percent[static_cast<std::size_t>(i)] = *motion;
}

namespace {

// The names or numbers of a camera's parts, for the messages: "1, 2, ... 8 or 12", "h264, ... or h265+".
template <class Rows, class Text>
std::string CameraList(const Rows& rows, Text text) {
    std::vector<std::string> items;
    for (const auto& row : rows) items.push_back(text(row));
    return Listed(items);
}
// These lists are built from the engine's tables, so a row added there appears in the messages
// too.
std::string CameraMegapixelList() {
    return CameraList(kCameraResolutions, [](const CameraResolution& r) { return std::to_string(r.megapixels); });
}
std::string CameraCodecList() {
    return CameraList(kCameraCodecs, [](const CameraCodecInfo& c) { return std::string(c.name); });
}
std::string CameraSceneList() {
    return CameraList(kCameraScenes, [](const CameraSceneInfo& c) { return std::string(c.name); });
}

// "MP,CODEC,SCENE, e.g. 4,h265,normal" with the separator of the form.
std::string CameraForms(char separator) {
    const std::string s(1, separator);
    return "MP" + s + "CODEC" + s + "SCENE, e.g. 4" + s + "h265" + s + "normal";
}

}  // namespace

int CameraMegapixels(std::int64_t megapixels, std::string_view shown) {
    // The range test has to come before the cast: 4294967300 cut to 32 bits would be 4 and could
    // pass as a real camera.
    if (megapixels < INT32_MIN || megapixels > INT32_MAX || !FindCameraResolution(static_cast<int>(megapixels)))
        throw InputError("camera megapixels " + (shown.empty() ? std::to_string(megapixels) : std::string(shown)) +
                         " is not valid (expected " + CameraMegapixelList() + ")");
    return static_cast<int>(megapixels);
}

// White space around the name is ignored for the match, but a refusal quotes the name as it was
// given. The scene is read the same way.
CameraCodec CameraCodecNamed(std::string_view name) {
    if (const std::optional<CameraCodec> codec = CameraCodecFromName(Trim(name, kWhiteSpace))) return *codec;
    throw InputError("camera codec " + Quoted(name) + " is not valid (expected " + CameraCodecList() + ")");
}

CameraScene CameraSceneNamed(std::string_view name) {
    if (const std::optional<CameraScene> scene = CameraSceneFromName(Trim(name, kWhiteSpace))) return *scene;
    throw InputError("camera scene " + Quoted(name) + " is not valid (expected " + CameraSceneList() + ")");
}

CameraModel CameraFromText(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    // Without a first separator the second stays npos; npos + 1 would wrap to 0 and search from
    // the start again.
    const std::size_t second = first == std::string_view::npos ? first : text.find(separator, first + 1);
    // Exactly two separators: a missing one and a third are refused alike.
    if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos)
        throw InputError("camera " + Quoted(text) + " is not valid (expected " + CameraForms(separator) + ")");
    const std::string_view mp = text.substr(0, first);
    const std::optional<std::int64_t> megapixels = WholeNumber(mp);
    // Text that is no number is quoted here; a number that no camera has is refused by
    // CameraMegapixels, without quotes.
    if (!megapixels)
        throw InputError("camera megapixels " + Quoted(mp) + " is not valid (expected " + CameraMegapixelList() + ")");
    CameraModel camera;
    camera.megapixels = CameraMegapixels(*megapixels, Shown(Trim(mp, kWhiteSpace)));
    // In "4/h265/normal" the separators are at 1 and 6, so the codec starts at 2 and is 6 - 1 - 1
    // = 4 long.
    camera.codec = CameraCodecNamed(text.substr(first + 1, second - first - 1));
    camera.scene = CameraSceneNamed(text.substr(second + 1));
    return camera;
}

std::pair<int, ChannelSettings> ParseChannelOption(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view number = text.substr(0, colon);
    const std::optional<std::int64_t> channel = WholeNumber(number);
    // Only the table's size is checked, as the request's channel count is not known yet; Resolve
    // refuses a channel beyond it.
    if (!channel || *channel < 1 || *channel > ChannelConfig::kMaxChannels)
        throw InputError("channel " + Quoted(number) + " is not a channel number from 1 to " +
                         std::to_string(ChannelConfig::kMaxChannels) + " (expected N:key=value,...)");
    if (colon == std::string_view::npos || Trim(text.substr(colon + 1), kWhiteSpace).empty())
        throw InputError("channel " + std::to_string(*channel) + " has no settings (expected N:key=value,...)");
    ChannelSettings settings;
    std::string_view rest = text.substr(colon + 1);
    // Each round takes one pair up to the next comma. A comma at the end leaves an empty pair,
    // which has no "=" and is refused like an unknown key. A key given twice keeps its later
    // value.
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t eq = pair.find('=');
        const KeyRow<ChannelSettings>* row =
            eq == std::string_view::npos ? nullptr : ChannelKeyRow(Trim(pair.substr(0, eq), kWhiteSpace));
        if (!row)
            throw InputError("channel " + std::to_string(*channel) + ": " + Quoted(pair) + " is not one of " +
                             ChannelKeysText(kInOption, "="));
        try {
            // A bitrate and a camera replace each other: the later of the two counts.
            if (row->field == Field::Camera) {
                // The parts of a camera are separated by slashes here because the comma already
                // ends a pair.
                settings.camera = CameraFromText(pair.substr(eq + 1), '/');
                settings.bitrate.reset();
            } else {
                // Every channel key but the camera must have a slot in its row, as this line uses
                // it without a test.
                settings.*row->slot = ReadField(row->field, pair.substr(eq + 1));
                if (row->field == Field::Bitrate) settings.camera.reset();
            }
        } catch (const InputError& e) {
            // Adds the channel number to a refusal from the value readers, which know only the
            // field. The key error above already names the channel and is thrown outside the try.
            throw InputError("channel " + std::to_string(*channel) + ": " + e.message());
        }
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return {static_cast<int>(*channel), settings};
}

void Request::Overlay(const Request& o) {
    // The slot is used untested, so every row of this table must have one.
    for (const KeyRow<Request>& row : kRequestKeyRows)
        if (o.*row.slot) this->*row.slot = o.*row.slot;
    // A later setting for all channels does not undo our single-channel ones, because Resolve
    // applies those afterwards.
    allChannels.Overlay(o.allChannels);
    // Has to run before the insert, so that only our channels are dropped. With a new count of 8,
    // our channel 12 disappears, while a channel 12 the other request gives itself stays and is
    // refused by Resolve.
    std::erase_if(channels, [&](const auto& channel) { return !KeptUnder(channel.first, o.channelCount); });
    channels.insert(channels.end(), o.channels.begin(), o.channels.end());
}

DiskArray ArrayOf(const Request& r) {
    DiskArray array;
    // Checked before the cast, so that no ArrayLevel outside the engine's table arises from a
    // number put into the request.
    array.level = static_cast<ArrayLevel>(CheckField(Field::Array, r.arrayLevel.value_or(0)));
    array.spares = CheckField(Field::Spares, r.spares.value_or(0));
    return array;
}

// The smallest value each limit accepts is 1, so the 0 of an absent limit cannot be mixed up with
// a given one.
RecorderLimits LimitsOf(const Request& r) {
    RecorderLimits limits;
    if (r.bays) limits.bays = CheckField(Field::Bays, *r.bays);
    if (r.maxDiskTB) limits.maxDiskTB = CheckField(Field::MaxDiskTB, *r.maxDiskTB);
    if (r.maxIncomingMbps) limits.maxIncomingMbps = CheckField(Field::MaxIncomingMbps, *r.maxIncomingMbps);
    return limits;
}

std::optional<MeasuredWrites> MeasuredOf(const Request& r) {
    if (!r.measuredGB && !r.measuredHours) return std::nullopt;
    // Either alone measures nothing: both come from the recorder's disk page.
    if (!r.measuredGB || !r.measuredHours)
        throw InputError(std::string(r.measuredGB ? FieldName(Field::MeasuredGB) : FieldName(Field::MeasuredHours)) +
                         " given without " +
                         (r.measuredGB ? FieldName(Field::MeasuredHours) : FieldName(Field::MeasuredGB)));
    // The check is done on thousandths, as the rule is scaled the same way; only then is 2665250
    // turned into 2665.25.
    return MeasuredWrites{FromThousandths(CheckField(Field::MeasuredGB, *r.measuredGB)),
                          FromThousandths(CheckField(Field::MeasuredHours, *r.measuredHours))};
}

// The values are checked again although the readers did so, since a request can also be filled
// directly. The order of the checks decides which fault is reported when there are several.
Calculation Resolve(const Request& r) {
    const int model = CheckField(Field::Model, r.modelType.value_or(Model960H));
    const int standard = CheckField(Field::Standard, r.videoStandard.value_or(StandardNtsc));
    const int count = CheckField(Field::Channels, r.channelCount.value_or(4));
    // The one value without a default.
    if (!r.capacity) throw InputError("no disk capacity given");
    Calculation calc;
    calc.capacity = CheckField(Field::Capacity, *r.capacity);
    calc.disks = CheckField(Field::Disks, r.disks.value_or(1));
    calc.array = ArrayOf(r);
    calc.limits = LimitsOf(r);
    if (calc.limits.maxIncomingMbps != 0 && model != ModelNvr)
        throw InputError(std::string("the incoming bandwidth is an NVR's limit, not one of ") + ModelTypeName(model) +
                             " (its channels are cables, not network streams)",
                         std::string(KeyOf(Field::MaxIncomingMbps)));
    calc.measured = MeasuredOf(r);
    // Builds the table with its defaults for this standard, model and count; the settings below
    // only overwrite parts of it, so it has to come first.
    calc.config = RebuiltChannelConfig(standard, model, count);
    if (r.allChannels.Any())
        for (int i = 0; i < count; ++i) r.allChannels.ApplyTo(calc.config, i, calc.cameras, calc.motion);
    // In the order given, so of two settings for the same channel the later one wins field by
    // field.
    for (const auto& [channel, settings] : r.channels) {
        if (channel < 1 || channel > count)
            throw InputError("channel " + std::to_string(channel) + " is beyond the " + std::to_string(count) +
                             " channels");
        // Channel numbers count from 1 and columns from 0.
        settings.ApplyTo(calc.config, channel - 1, calc.cameras, calc.motion);
    }
    // Looks at what is left after all settings: a camera replaced by a typed bitrate no longer
    // counts, even for a model that takes no cameras.
    if (AnyCamera(calc.cameras)) {
        if (model != ModelNvr) {
            const auto camera = std::find_if(calc.cameras.begin(), calc.cameras.end(),
                                             [](const std::optional<CameraModel>& c) { return c.has_value(); });
            // The first channel with a camera is named: an offset of 2 is channel 3, and a camera
            // given for all channels is reported at channel 1.
            const std::string channel = "channel " + std::to_string(camera - calc.cameras.begin() + 1);
            throw InputError(
                channel + ": a camera's bitrate is estimated for the NVR model only, not for " + ModelTypeName(model),
                channel + ": " + std::string(kCameraKey));
        }
        // Runs after every setting, so the estimate has the last word where a bitrate and a camera
        // were given together.
        ApplyCameraEstimates(calc.config, calc.cameras);
    }
    return calc;
}

}  // namespace durnell_setup
