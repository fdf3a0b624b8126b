// A JSON request: a batch line or the body of a setup file. The one JSON reader of the program:
// simdjson's on-demand parser, walked once over the whole text in order, so a line that is not
// JSON is refused before any of its values counts, and the walk is linear in the text's length.
// Two walks: the quick one takes the usual request straight into a calculation, reading the
// line where it lies; whatever it does not take (a fault, a plan, an unusual spelling) is read
// again by the careful one, which decides which fault the message names.
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "json_document.h"
#include "key_table.h"
#include "request_keys.h"
#include "setup_file.h"
#include "setup_request.h"
#include "text_codec.h"

namespace durnell_setup {

namespace {

namespace od = simdjson::ondemand;
using Value = JsonValue;
using Member = JsonMember;

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

// The walk's verdict on the text.
enum class Verdict { Json, NotJson, TooDeep, TooLarge };

class Walk : public JsonDocument {
public:
    Verdict verdict = Verdict::Json;
    bool tooLarge = false;  // a number too large was met; the verdict when the text is JSON

    void Reset() {
        top.clear();
        channelMembers.clear();
        nestedMembers.clear();
        channelEntries.clear();
        root = Value{};
        verdict = Verdict::Json;
        tooLarge = false;
    }

    bool Fail(Verdict what) {
        verdict = what;
        return false;
    }

    // capture: 0 none, 1 the top, 2 channel list, 3 entry, 4 the value of an entry's member
    template <class V>
    bool Read(V& v, int depth, Value& out, int capture);

private:
    template <class V>
    bool Scalar(V& v, od::json_type type, Value& out);

    int entry_ = -1;
};

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, the form of a JSON number.
bool IsJsonNumber(std::string_view t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > start;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// A number: whole or not, as written; big integers and whole fractions read as doubles.
template <class V>
bool Walk::Scalar(V& v, od::json_type type, Value& out) {
    switch (type) {
        case od::json_type::null: {
            bool isNull = false;
            if (v.is_null().get(isNull) || !isNull) return Fail(Verdict::NotJson);
            out.kind = Value::Kind::Null;
            return true;
        }
        case od::json_type::boolean:
            out.kind = Value::Kind::Boolean;
            return !v.get_bool().get(out.boolean) || Fail(Verdict::NotJson);
        case od::json_type::string:
            out.kind = Value::Kind::String;
            return !v.get_string().get(out.text) || Fail(Verdict::NotJson);
        case od::json_type::number: {
            out.kind = Value::Kind::Number;
            std::string_view raw;
            if constexpr (std::is_same_v<V, od::document>) {
                if (v.raw_json_token().get(raw)) return Fail(Verdict::NotJson);
            } else {
                raw = v.raw_json_token();
            }
            raw = raw.substr(0, raw.find_last_not_of(" \t\r\n") + 1);
            out.text = raw;
            const bool fraction = raw.find_first_of(".eE") != std::string_view::npos;
            std::uint64_t u = 0;
            if (!fraction && !v.get_int64().get(out.integer)) {
                out.whole = out.fits = out.integerToken = true;
                return true;
            }
            if (!fraction && !v.get_uint64().get(u)) {
                out.whole = out.integerToken = true;
                out.integer = INT64_MAX;  // the largest: beyond every 32-bit field
                return true;
            }
            double d = 0;
            const simdjson::error_code e = v.get_double().get(d);
            if (e) {
                // A well-formed number the double cannot hold (1e400) is too large, anything else no JSON.
                if (e != simdjson::NUMBER_ERROR || !IsJsonNumber(raw) ||
                    !std::isinf(std::strtod(std::string(raw).c_str(), nullptr)))
                    return Fail(Verdict::NotJson);
                if constexpr (std::is_same_v<V, od::document>) return Fail(Verdict::TooLarge);
                // Too large only if the rest is JSON: the walk steps over it and goes on.
                tooLarge = true;
                return true;
            }
            out.whole = std::floor(d) == d;
            out.fits = out.whole && d >= -9223372036854775808.0 && d < 9223372036854775808.0;
            out.integer = out.fits ? static_cast<std::int64_t>(d) : (d < 0 ? INT64_MIN : INT64_MAX);
            return true;
        }
        default:
            return Fail(Verdict::NotJson);
    }
}

template <class V>
bool Walk::Read(V& v, int depth, Value& out, int capture) {
    od::json_type type;
    if (v.type().get(type)) return Fail(Verdict::NotJson);
    if (type == od::json_type::array) {
        out.kind = Value::Kind::Array;
        od::array array;
        if (v.get_array().get(array)) return Fail(Verdict::NotJson);
        if (capture == 2) {
            channelEntries.clear();
            channelMembers.clear();
            nestedMembers.clear();
        }
        for (auto element : array) {
            od::value item;
            if (element.get(item)) return Fail(Verdict::NotJson);
            if (depth + 1 > kMaxJsonDepth) return Fail(Verdict::TooDeep);
            Value inner;
            const bool keep = capture == 2 && channelEntries.size() <= ChannelConfig::kMaxChannels;
            entry_ = static_cast<int>(channelEntries.size());
            if (!Read(item, depth + 1, inner, keep ? 3 : 0)) return false;
            if (keep) channelEntries.push_back(inner);
            ++out.entries;
        }
        return true;
    }
    if (type == od::json_type::object) {
        out.kind = Value::Kind::Object;
        od::object object;
        if (v.get_object().get(object)) return Fail(Verdict::NotJson);
        const int entry = entry_;
        for (auto field : object) {
            std::string_view key;
            if (field.unescaped_key().get(key)) return Fail(Verdict::NotJson);
            if (depth + 1 > kMaxJsonDepth) return Fail(Verdict::TooDeep);
            // The owner of a nested member is the entry's member read now, pushed after its value.
            const int owner = static_cast<int>(channelMembers.size());
            Member member{key, {}, capture == 3 ? entry : capture == 4 ? owner : -1};
            od::value item = field.value();
            const int inner = capture == 1 && key == kChannelListKey ? 2 : capture == 3 ? 4 : 0;
            if (!Read(item, depth + 1, member.value, inner)) return false;
            if (capture == 1) top.push_back(member);
            if (capture == 3) channelMembers.push_back(member);
            if (capture == 4) nestedMembers.push_back(member);
        }
        return true;
    }
    return Scalar(v, type, out);
}

// The bytes of a JSON string's text up to its closing quote (raw: just after the opening one),
// for a text of at most 16 bytes without an escape; else npos. Reads 16 bytes, which the padding
// after the text allows. Found a word at a time: no loop that mispredicts on each length.
std::size_t PlainTextLength(const char* raw) {
    constexpr std::size_t kMost = 16;
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i <= kMost; ++i)
            if (raw[i] == '"' || raw[i] == '\\') return raw[i] == '"' ? i : std::string_view::npos;
        return std::string_view::npos;
    }
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    // The high bit of each byte that equals c, exact up to the first such byte.
    const auto bytesOf = [](std::uint64_t word, char c) {
        const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
        return (x - kOnes) & ~x & kHighs;
    };
    for (std::size_t at = 0; at < kMost; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, raw + at, sizeof word);
        const std::uint64_t quotes = bytesOf(word, '"'), escapes = bytesOf(word, '\\');
        if (quotes) {
            const std::uint64_t before = (quotes & (~quotes + 1)) - 1;  // the bytes before the first quote
            return escapes & before ? std::string_view::npos : at + std::countr_zero(quotes) / 8;
        }
        if (escapes) return std::string_view::npos;
    }
    return std::string_view::npos;
}

// A string's text as written, when it is plain (PlainTextLength).
bool PlainText(const char* raw, std::string_view& text) {
    const std::size_t n = PlainTextLength(raw);
    if (n == std::string_view::npos) return false;
    text = std::string_view(raw, n);
    return true;
}

// A whole number of one to seven digits as the token at p starts (16 bytes readable): n, and true
// when the digits end where a JSON number may end. Eight bytes at once, so the count of digits
// mispredicts no loop; anything else (a sign, a fraction, a leading zero, more digits, another
// byte order) is left to the parser: false.
[[gnu::always_inline]] inline bool ShortWholeNumber(const char* p, std::int64_t& n) {
    if constexpr (std::endian::native != std::endian::little) return false;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighNibbles = 0xF0F0F0F0F0F0F0F0ULL;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // A byte is a digit when it and it + 6 are both 0x3_; a carry out of a byte only follows a
    // byte that is no digit, so the bytes up to the first one that is none are told right.
    const std::uint64_t notDigits =
        ((word & kHighNibbles) ^ kOnes * 0x30) | (((word + kOnes * 6) & kHighNibbles) ^ kOnes * 0x30);
    const int digits = notDigits ? std::countr_zero(notDigits) / 8 : 8;
    // Where a number may end: white space, a comma or a closing bracket; a bit of the bytes below
    // 128 each, looked up without a branch.
    constexpr std::uint64_t kEnds[2] = {
        (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r') | (1ULL << ','),
        (1ULL << ('}' - 64)) | (1ULL << (']' - 64))};
    const unsigned char end = static_cast<unsigned char>(p[digits & 7]);
    const bool ends = (end < 128) & ((kEnds[end >> 6 & 1] >> (end & 63) & 1) != 0);
    if ((digits == 0) | (digits == 8) | !ends | ((p[0] == '0') & (digits > 1))) return false;
    // The digits moved to the top, then summed pairwise: 2, 4, 8 digits at a time.
    std::uint64_t v = (word << 8 * (8 - digits)) & kOnes * 0x0F;
    v = (v * 2561) >> 8 & 0x00FF00FF00FF00FFULL;
    v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFFULL;
    n = static_cast<std::int64_t>((v * 42949672960001ULL) >> 32);
    return true;
}

// The quick way for a request without a fault: its values go straight into the request in the
// order of the text. Whatever needs a message, or could come out otherwise in the order of the
// keys (two spellings of one channel field), is left to the careful way: false. Every value is
// read, by the parser or, a short whole number, by ShortWholeNumber, so a text the quick way
// takes is JSON through to its end.
[[gnu::always_inline]] inline bool QuickField(Field field, od::value v, int& out) {
    const char* token = v.raw_json_token().data();
    if (*token == '"') {  // a name; a text with escapes goes the careful way
        od::raw_json_string raw;
        std::string_view text;
        if (v.get_raw_json_string().get(raw) || !PlainText(raw.raw(), text)) return false;
        if (NamedValue(field, text, out, true)) return true;  // the line has room after it
        try {
            out = ReadField(field, text);
        } catch (const InputError&) {
            return false;
        }
        return true;
    }
    // The usual number: its token is read here and the parser steps over it unread.
    if (std::int64_t n = 0; ShortWholeNumber(token, n)) {
        if (!FieldAllows(field, n)) return false;
        out = static_cast<int>(n);  // hours and bitrates are clamped a column at a time (ClampColumns)
        return true;
    }
    od::json_type type;
    if (v.type().get(type)) return false;
    switch (type) {
        case od::json_type::number: {  // beyond 7 digits: hours and bitrate of any size are clamped
            std::int64_t n = 0;
            return !v.get_int64().get(n) && FieldValue(field, n, out);
        }
        case od::json_type::boolean: {
            bool on = false;
            if (field != Field::Record || v.get_bool().get(on)) return false;
            out = on ? 1 : 0;
            return true;
        }
        default:
            return false;
    }
}

// A field of the request itself: none of them is clamped.
bool QuickField(Field field, od::value v, std::optional<int>& out) {
    int value = 0;
    if (!QuickField(field, v, value)) return false;
    out = value;
    return true;
}

constexpr int kHoursColumn = ChannelFieldIndex(Field::Hours), kBitrateColumn = ChannelFieldIndex(Field::Bitrate);

// A line as the quick way reads it: its own fields, and its channel list as columns of values in
// the order of the channel fields, each with a bit for every channel whose value the line gives.
struct QuickLine {
    Request request;                                                         // its own fields only
    std::int32_t values[kChannelFieldCount][ChannelConfig::kMaxChannels]{};  // read only where given
    std::uint32_t given[kChannelFieldCount]{};
    int channelEntries = 0;

    void Reset() {
        for (const KeyRow<Request>& row : kRequestKeyRows) request.*row.slot = std::nullopt;
        std::fill(std::begin(given), std::end(given), 0u);
        channelEntries = 0;
    }
    bool Given(int column, int channel) const { return given[column] >> channel & 1; }
};

constexpr KeyTable<kQuickChannelKeyNames.keys.size()> kChannelKeyTable(kQuickChannelKeyNames.keys);
// The field and the column of each key of kChannelKeyTable, looked up at once.
struct QuickChannelKey {
    Field field;
    int column;
};
constexpr auto kQuickChannelKeys = [] {
    std::array<QuickChannelKey, kQuickChannelKeyNames.keys.size()> keys{};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Field field = kChannelKeyRows[kQuickChannelKeyNames.rows[k]].field;
        keys[k] = {field, ChannelFieldIndex(field)};
    }
    return keys;
}();
constexpr KeyTable<kQuickSetupKeys.keys.size()> kTopKeyTable(kQuickSetupKeys.keys);

// Keys in another letter case, or a field given twice in one entry (two spellings), are left to
// the careful way.
bool QuickRead(od::document& doc, QuickLine& r) {
    od::object top;
    if (doc.get_object().get(top)) return false;
    for (auto member : top) {
        od::raw_json_string raw;
        if (member.key().get(raw)) return false;
        const int key = kTopKeyTable.Find(raw.raw());
        if (key < 0) return false;
        if (kQuickSetupKeys.rows[key] < 0) {  // the channel list
            od::array list;
            if (member.value().get_array().get(list)) return false;
            r.channelEntries = 0;  // a later list replaces an earlier one
            std::fill(std::begin(r.given), std::end(r.given), 0u);
            for (auto entry : list) {
                od::object fields;
                if (r.channelEntries == ChannelConfig::kMaxChannels || entry.get_object().get(fields)) return false;
                const int i = r.channelEntries++;
                for (auto f : fields) {
                    if (f.key().get(raw)) return false;
                    const int name = kChannelKeyTable.Find(raw.raw());
                    if (name < 0) return false;
                    const QuickChannelKey& known = kQuickChannelKeys[name];
                    if (r.Given(known.column, i) || !QuickField(known.field, f.value(), r.values[known.column][i]))
                        return false;
                    r.given[known.column] |= 1u << i;
                }
            }
            continue;
        }
        const KeyRow<Request>& row = kRequestKeyRows[kQuickSetupKeys.rows[key]];
        if (!QuickField(row.field, member.value(), r.request.*row.slot)) return false;
    }
    // Nothing may follow the object: a place left to read is text after it.
    const char* at = nullptr;
    return doc.current_location().get(at) != simdjson::SUCCESS;
}

// Hours and bitrates as the table takes them typed, every channel of the columns at once (a value
// read from a name is clamped already, and clamping it again keeps it).
void ClampColumns(QuickLine& r) {
    for (std::int32_t& hours : r.values[kHoursColumn]) hours = ClampRecordHours(hours);
    for (std::int32_t& kbps : r.values[kBitrateColumn]) kbps = ClampBitrate(kbps);
}

// The quick reading of the text at data (length bytes, allocated readable from data on).
bool QuickParse(od::parser& parser, const char* data, std::size_t length, std::size_t allocated, QuickLine& r) {
    r.Reset();
    od::document doc;
    if (parser.iterate(data, length, allocated).get(doc) || !QuickRead(doc, r)) return false;
    ClampColumns(r);
    return true;
}

Request RequestOf(const QuickLine& line) {
    Request r = line.request;
    r.channels.reserve(static_cast<std::size_t>(line.channelEntries));
    for (int i = 0; i < line.channelEntries; ++i) {
        ChannelSettings settings;
        for (int k = 0; k < kChannelFieldCount; ++k)
            if (line.Given(k, i))
                settings.*RowOf(kChannelKeyRows, ChannelFieldAt(k), kWritten).slot = line.values[k][i];
        r.channels.emplace_back(i + 1, settings);
    }
    return r;
}

// The parser and a copy of the text with the padding the parser reads past its end, kept for
// the next line.
struct Reader {
    od::parser parser;
    std::string padded;
    QuickLine quick;
    Walk walk;                                   // its lists keep their room from line to line
    std::vector<std::uint32_t> topOrder, order;  // of the members of the request and of a channel
};

Reader& TheReader() {
    thread_local Reader reader;
    return reader;
}

// The careful walk over the text in reader.padded: true when it is JSON; else the verdict says
// why and errorAt where it stopped (the text's length when not known).
bool ReadCarefully(Reader& reader, std::size_t length, std::size_t& errorAt) {
    Walk& walk = reader.walk;
    walk.Reset();
    errorAt = length;
    od::document doc;
    bool read = false;
    if (reader.parser.iterate(reader.padded.data(), length, reader.padded.size()).get(doc)) {
        walk.verdict = Verdict::NotJson;
        // Bytes that are no UTF-8 stop the reader before it starts: the line is theirs.
        const std::string_view text(reader.padded.data(), length);
        for (std::size_t i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(text[i]) < 0x80) continue;
            bool complete = false;
            const std::size_t n = Utf8SequenceAt(text, i, complete);
            if (!complete) {
                errorAt = i;
                break;
            }
            i += n - 1;
        }
    } else {
        read = walk.Read(doc, 0, walk.root, 1);
        // Nothing may follow the value, not even a NUL: a place left to read is text after it.
        const char* at = nullptr;
        if (read && !doc.current_location().get(at)) read = walk.Fail(Verdict::NotJson);
        if (read && walk.tooLarge) read = walk.Fail(Verdict::TooLarge);
        if (!read && !doc.current_location().get(at))
            errorAt = std::min(length, static_cast<std::size_t>(at - reader.padded.data()));
    }
    // Up to where the walk stopped; a stop at the first token (a nest never closed) says nothing.
    const std::string_view text(reader.padded.data(), length);
    const std::size_t first = std::min(length, text.find_first_not_of(" \t\r\n"));
    if (!read && walk.verdict == Verdict::NotJson &&
        NestsTooDeep(text.substr(0, errorAt > first ? errorAt + 1 : length)))
        walk.verdict = Verdict::TooDeep;
    return read;
}

// A refused walk's verdict, as every reader of a document names it.
JsonEnvelope::Verdict VerdictOf(const Walk& walk) {
    switch (walk.verdict) {
        case Verdict::TooDeep:
            return JsonEnvelope::Verdict::TooDeep;
        case Verdict::TooLarge:
            return JsonEnvelope::Verdict::TooLarge;
        default:
            return JsonEnvelope::Verdict::NotJson;
    }
}

// The text copied into reader.padded with the room the parser reads past its end.
void Pad(Reader& reader, std::string_view text) {
    reader.padded.assign(text);
    reader.padded.append(kJsonPadding, ' ');
}

// The request of the text in reader.padded, read value by value in the order of the text, which
// decides which fault counts.
Request ReadRequestCarefully(Reader& reader, std::size_t length, JsonSource source) {
    std::size_t errorAt = 0;
    if (!ReadCarefully(reader, length, errorAt)) throw InputError(RefusedLineText(VerdictOf(reader.walk)));
    return RequestFromDocument(reader.walk, source, reader.topOrder, reader.order);
}

}  // namespace

Request RequestFromJson(std::string_view line, JsonSource source) {
    Reader& reader = TheReader();
    Pad(reader, line);
    if (QuickParse(reader.parser, reader.padded.data(), line.size(), reader.padded.size(), reader.quick))
        return RequestOf(reader.quick);
    return ReadRequestCarefully(reader, line.size(), source);
}

Request CarefulRequestFromJson(std::string_view line, JsonSource source) {
    Reader& reader = TheReader();
    Pad(reader, line);
    return ReadRequestCarefully(reader, line.size(), source);
}

namespace {

// A new table of each standard, model and channel count, built once: lines ask for few of them.
const ChannelConfig& Defaults(int standard, int model, int count) {
    thread_local std::optional<ChannelConfig> built[2][ModelTypeCount][kChannelCounts.size()];
    std::optional<ChannelConfig>& config = built[standard][model][ChannelCountIndex(count)];
    if (!config) config = RebuiltChannelConfig(standard, model, count);
    return *config;
}

}  // namespace

bool QuickCalculation(std::string_view line, const Request& base, Calculation& out, bool padded) {
    // Every line is a plan, or asks for one (the ways).
    if (base.targetDays || base.targetHours || base.ways.value_or(0) != 0) return false;
    if (base.arrayLevel || base.spares) return false;  // disks in an array go the careful way
    // So do the recorder's limits and a measurement at handover.
    if (base.bays || base.maxDiskTB || base.maxIncomingMbps || base.measuredGB || base.measuredHours) return false;
    Reader& reader = TheReader();
    QuickLine& r = reader.quick;
    const char* text = line.data();  // a padded line is read where it lies
    if (!padded) {
        Pad(reader, line);
        text = reader.padded.data();
    }
    if (!QuickParse(reader.parser, text, line.size(), line.size() + kJsonPadding, r)) return false;
    const Request& own = r.request;
    // Resolve over the base, as a request of the line laid over the base would be; a line has no
    // settings for every channel, so the base's stay.
    const auto either = [](const std::optional<int>& own, const std::optional<int>& base) { return own ? own : base; };
    // Checked as Resolve checks them, without a message: a value it refuses goes its way.
    const std::optional<int> capacity = either(own.capacity, base.capacity);
    int model = 0, standard = 0, count = 0, disks = 0, checkedCapacity = 0;
    if (!capacity || !FieldValue(Field::Capacity, *capacity, checkedCapacity) ||
        !FieldValue(Field::Model, either(own.modelType, base.modelType).value_or(Model960H), model) ||
        !FieldValue(Field::Standard, either(own.videoStandard, base.videoStandard).value_or(StandardNtsc), standard) ||
        !FieldValue(Field::Channels, either(own.channelCount, base.channelCount).value_or(4), count) ||
        !FieldValue(Field::Disks, either(own.disks, base.disks).value_or(1), disks))
        return false;
    out.capacity = checkedCapacity;
    out.disks = disks;
    if (r.channelEntries > count) return false;
    // The new table laid under the line's columns. The usual base has no channel settings: the
    // columns come straight from the table, not copied first and read again.
    const ChannelConfig& defaults = Defaults(standard, model, count);
    const ChannelSettings& all = base.allChannels;
    const bool forAll = all.Any();
    const ChannelConfig* under = &defaults;
    if (forAll || !base.channels.empty()) {
        out.config = defaults;
        out.cameras = {};
        MotionShares& motion = out.motion;
        motion = MotionShares{};
        for (int i = 0; i < count && forAll; ++i) all.ApplyTo(out.config, i, out.cameras, motion);
        for (const auto& [channel, settings] : base.channels) {
            if (!KeptUnder(channel, own.channelCount)) continue;  // the line's count drops it
            if (channel < 1 || channel > count) return false;
            settings.ApplyTo(out.config, channel - 1, out.cameras, motion);
        }
        // A camera's estimate depends on the line's standard and a typed bitrate of the line
        // drops it: the careful way resolves it. Shares on motion go that way too.
        if (AnyCamera(out.cameras) || !motion.Continuous()) {
            motion = MotionShares{};  // out serves the next line too: back to continuous
            return false;
        }
        under = &out.config;
    } else {
        static_assert(
            sizeof(ChannelConfig) == sizeof(ChannelConfig::Column) * kChannelFieldCount + 4 * sizeof(std::int32_t),
            "a field of the channel table the lines below do not copy");
        out.config.videoStandard = defaults.videoStandard;
        out.config.modelType = defaults.modelType;
        out.config.channelCount = defaults.channelCount;
        out.config.isNvr = defaults.isNvr;
        if (AnyCamera(out.cameras)) out.cameras = {};  // the usual line finds none: nothing to clear
    }
    // Every column at once, four channels a step, by its bits: no branch on which fields a
    // line happens to give.
    using Lanes = std::int32_t __attribute__((vector_size(16)));
    constexpr int kLanes = sizeof(Lanes) / sizeof(std::int32_t);
    for (int k = 0; k < kChannelFieldCount; ++k) {
        ChannelConfig::Column& column = out.config.*ColumnOf(ChannelFieldAt(k));
        const ChannelConfig::Column& from = under->*ColumnOf(ChannelFieldAt(k));
        for (int i = 0; i < ChannelConfig::kMaxChannels; i += kLanes) {
            Lanes own, value;
            std::memcpy(&own, &from[i], sizeof own);
            std::memcpy(&value, &r.values[k][i], sizeof value);
            const std::int32_t bits = static_cast<std::int32_t>(r.given[k] >> i);
            const Lanes given = (Lanes{bits, bits, bits, bits} & Lanes{1, 2, 4, 8}) != 0;  // -1 where given
            own = (value & given) | (own & ~given);
            std::memcpy(&column[i], &own, sizeof own);
        }
    }
    return true;
}

namespace {

long LineOfByte(std::string_view text, std::size_t byte) {
    long line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

}  // namespace

SetupRead ParseSetup(std::string_view text) {
    // A byte-order mark before the JSON (Notepad writes one) says only that the text is UTF-8.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Reader& reader = TheReader();
    Pad(reader, text);
    std::size_t errorAt = 0;
    const JsonEnvelope::Verdict verdict =
        ReadCarefully(reader, text.size(), errorAt) ? JsonEnvelope::Verdict::Json : VerdictOf(reader.walk);
    return SetupFromDocument(verdict, LineOfByte(text, errorAt), reader.walk);
}

}  // namespace durnell_setup
