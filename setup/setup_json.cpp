// A JSON request: a batch line or the body of a setup file. The one JSON reader of the program:
// simdjson's on-demand parser, walked once over the whole text in order, so a line that is not
// JSON is refused before any of its values counts, and the walk is linear in the text's length.
#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "setup_json.h"
#include "setup_request.h"

namespace durnell_setup {

namespace {

namespace od = simdjson::ondemand;

// Our objects are three levels deep; anything far deeper is refused as soon as it is met.
constexpr int kMaxDepth = 16;

// One value as the request needs it; nested values are read only to check them.
struct Value {
    enum class Kind : unsigned char { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    bool whole = false;         // a number without a fraction
    bool fits = false;          // whole and within 64 bits (integer holds it)
    bool integerToken = false;  // written without fraction or exponent, within 64 bits unsigned
    std::int64_t integer = 0;   //
    std::string_view text;      // a string's text, or a number as written
    std::uint32_t entries = 0;  // of an array
};

struct Member {
    std::string_view key;
    Value value;
    int entry = -1;  // the channel entry a member belongs to, -1 at the top
};

// The walk's verdict on the text. Slow: the fast walk hands the text to the careful one.
enum class Verdict { Json, NotJson, TooDeep, TooLarge, Slow };

class Walk {
public:
    std::vector<Member> top, channelMembers;  // channelMembers: of the last "channel" array
    std::vector<Value> channelEntries;        // its entries (at most 17 kept)
    Value root;
    Verdict verdict = Verdict::Json;

    void Reset() {
        top.clear();
        channelMembers.clear();
        channelEntries.clear();
        root = Value{};
        verdict = Verdict::Json;
    }

    bool Fail(Verdict what) {
        verdict = what;
        return false;
    }

    // capture: 0 none, 1 the top, 2 channel list, 3 entry
    template <class V>
    bool Read(V& v, int depth, Value& out, int capture);
    bool ReadDom(simdjson::dom::element e, int depth, Value& out, int capture);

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
                out.integer = INT64_MAX;  // beyond every field's range
                return true;
            }
            double d = 0;
            const simdjson::error_code e = v.get_double().get(d);
            // A well-formed number the double cannot hold (1e400) is too large, anything else no JSON.
            if (e)
                return Fail(e == simdjson::NUMBER_ERROR && IsJsonNumber(raw) &&
                                    std::isinf(std::strtod(std::string(raw).c_str(), nullptr))
                                ? Verdict::TooLarge
                                : Verdict::NotJson);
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
        }
        for (auto element : array) {
            od::value item;
            if (element.get(item)) return Fail(Verdict::NotJson);
            if (depth + 1 > kMaxDepth) return Fail(Verdict::TooDeep);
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
            if (depth + 1 > kMaxDepth) return Fail(Verdict::TooDeep);
            Member member{key, {}, capture == 3 ? entry : -1};
            od::value item = field.value();
            const int inner = capture == 1 && key == "channel" ? 2 : 0;
            if (!Read(item, depth + 1, member.value, inner)) return false;
            if (capture == 1) top.push_back(member);
            if (capture == 3) channelMembers.push_back(member);
        }
        return true;
    }
    return Scalar(v, type, out);
}

// The fast walk, over the tree of the DOM parser (vectorised for the machine it runs on): the
// usual line, whole numbers within 32 bits, names and switches. A number that a message may have
// to name as typed goes the careful way.
bool Walk::ReadDom(simdjson::dom::element e, int depth, Value& out, int capture) {
    namespace dom = simdjson::dom;
    switch (e.type()) {
        case dom::element_type::ARRAY: {
            out.kind = Value::Kind::Array;
            if (capture == 2) {
                channelEntries.clear();
                channelMembers.clear();
            }
            for (dom::element item : dom::array(e)) {
                if (depth + 1 > kMaxDepth) return Fail(Verdict::TooDeep);
                Value inner;
                const bool keep = capture == 2 && channelEntries.size() <= ChannelConfig::kMaxChannels;
                entry_ = static_cast<int>(channelEntries.size());
                if (!ReadDom(item, depth + 1, inner, keep ? 3 : 0)) return false;
                if (keep) channelEntries.push_back(inner);
                ++out.entries;
            }
            return true;
        }
        case dom::element_type::OBJECT: {
            out.kind = Value::Kind::Object;
            const int entry = entry_;
            for (dom::key_value_pair field : dom::object(e)) {
                if (depth + 1 > kMaxDepth) return Fail(Verdict::TooDeep);
                Member member{field.key, {}, capture == 3 ? entry : -1};
                const int inner = capture == 1 && field.key == "channel" ? 2 : 0;
                if (!ReadDom(field.value, depth + 1, member.value, inner)) return false;
                if (capture == 1) top.push_back(member);
                if (capture == 3) channelMembers.push_back(member);
            }
            return true;
        }
        case dom::element_type::INT64: {
            const std::int64_t n = e.get_int64().value_unsafe();
            if (n < INT32_MIN || n > INT32_MAX) return Fail(Verdict::Slow);
            out.kind = Value::Kind::Number;
            out.whole = out.fits = true;
            out.integer = n;
            return true;
        }
        case dom::element_type::STRING:
            out.kind = Value::Kind::String;
            out.text = e.get_string().value_unsafe();
            return true;
        case dom::element_type::BOOL:
            out.kind = Value::Kind::Boolean;
            out.boolean = e.get_bool().value_unsafe();
            return true;
        case dom::element_type::NULL_VALUE:
            out.kind = Value::Kind::Null;
            return true;
        default:  // fractions and numbers beyond 64 bits
            return Fail(Verdict::Slow);
    }
}

// The quick way for a request without a fault: its values go straight into the request in the
// order of the text. Whatever needs a message, or could come out otherwise in the order of the
// keys (two spellings of one channel field), is left to the careful way: false.
bool QuickField(Field field, simdjson::dom::element v, std::optional<int>& out) {
    namespace dom = simdjson::dom;
    try {
        switch (v.type()) {
            case dom::element_type::INT64: {
                const std::int64_t n = v.get_int64().value_unsafe();
                if (n < INT32_MIN || n > INT32_MAX) return false;
                out = CheckField(field, n);
                return true;
            }
            case dom::element_type::STRING:
                out = ReadField(field, v.get_string().value_unsafe());
                return true;
            case dom::element_type::BOOL:
                if (field != Field::Record) return false;
                out = v.get_bool().value_unsafe() ? 1 : 0;
                return true;
            default:
                return false;
        }
    } catch (const InputError&) {
        return false;
    }
}

// The keys lines write, found by a hash without collisions among them: one comparison where a
// chain of branches would mispredict on the random order of a batch's fields.
constexpr std::size_t KeyHash(std::string_view key, std::size_t bySize, std::size_t byLast) {
    return key.empty() ? 0
                       : key.size() * bySize + static_cast<unsigned char>(key.back()) * byLast +
                             static_cast<unsigned char>(key.front());
}

// A line as the quick way reads it: its own fields, and its channel list as columns of values
// with a mask each (-1 where the line gives the value), laid over the table in one pass.
struct QuickLine {
    std::optional<int> modelType, videoStandard, channelCount, disks, capacity;
    ChannelConfig values, given;
    int channelEntries = 0;

    void Reset() {  // the values are read only where given
        modelType = videoStandard = channelCount = disks = capacity = std::nullopt;
        given = {};
        channelEntries = 0;
    }
};

using Column = ChannelConfig::Column ChannelConfig::*;

struct ChannelKey {
    std::string_view name;
    Field field;
    Column column;
};
constexpr std::array<ChannelKey, 16> kChannelKeyTable = [] {
    const ChannelKey keys[] = {
        {"record", Field::Record, &ChannelConfig::record},
        {"quality", Field::Quality, &ChannelConfig::quality},
        {"resolution", Field::Resolution, &ChannelConfig::resolution},
        {"frameRate", Field::FrameRate, &ChannelConfig::frameRate},
        {"recordHours", Field::Hours, &ChannelConfig::recordHours},
        {"bitrate", Field::Bitrate, &ChannelConfig::bitrate},
        {"hours", Field::Hours, &ChannelConfig::recordHours},
        {"frame-rate", Field::FrameRate, &ChannelConfig::frameRate},
    };
    std::array<ChannelKey, 16> table{};
    for (const ChannelKey& k : keys) table[KeyHash(k.name, 3, 7) & 15] = k;
    return table;
}();

constexpr Column kChannelColumns[] = {&ChannelConfig::record,      &ChannelConfig::quality,
                                      &ChannelConfig::resolution,  &ChannelConfig::frameRate,
                                      &ChannelConfig::recordHours, &ChannelConfig::bitrate};
constexpr std::optional<int> ChannelSettings::*kChannelSettings[] = {
    &ChannelSettings::record,    &ChannelSettings::quality,     &ChannelSettings::resolution,
    &ChannelSettings::frameRate, &ChannelSettings::recordHours, &ChannelSettings::bitrate};

// Equal texts, those of 4 to 16 bytes compared as two overlapping words: no call, no loop.
bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const auto same = [&](auto word) {
        using Word = decltype(word);
        Word a0, a1, b0, b1;
        std::memcpy(&a0, a.data(), sizeof(Word));
        std::memcpy(&a1, a.data() + n - sizeof(Word), sizeof(Word));
        std::memcpy(&b0, b.data(), sizeof(Word));
        std::memcpy(&b1, b.data() + n - sizeof(Word), sizeof(Word));
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    };
    if (n >= 8 && n <= 16) return same(std::uint64_t{});
    if (n >= 4 && n < 8) return same(std::uint32_t{});
    return a == b;
}

struct TopKey {
    std::string_view name;
    Field field;
    std::optional<int> QuickLine::*slot;
};
constexpr std::array<TopKey, 8> kTopKeys = [] {
    const TopKey keys[] = {
        {"model", Field::Model, &QuickLine::modelType},
        {"standard", Field::Standard, &QuickLine::videoStandard},
        {"channels", Field::Channels, &QuickLine::channelCount},
        {"disks", Field::Disks, &QuickLine::disks},
        {"capacity", Field::Capacity, &QuickLine::capacity},
    };
    std::array<TopKey, 8> table{};
    for (const TopKey& k : keys) table[KeyHash(k.name, 2, 1) & 7] = k;
    return table;
}();

// Keys in another letter case, or a field given twice in one entry (two spellings), are left to
// the careful way.
bool QuickRead(simdjson::dom::element root, QuickLine& r) {
    namespace dom = simdjson::dom;
    dom::object top;
    if (root.get(top)) return false;
    for (const dom::key_value_pair member : top) {
        const std::string_view key = member.key;
        if (key == "channel") {
            dom::array list;
            if (member.value.get(list)) return false;
            r.channelEntries = 0;  // a later list replaces an earlier one
            r.given = {};
            for (const dom::element entry : list) {
                dom::object fields;
                if (r.channelEntries == ChannelConfig::kMaxChannels || entry.get(fields)) return false;
                const int i = r.channelEntries++;
                for (const dom::key_value_pair f : fields) {
                    const ChannelKey& known = kChannelKeyTable[KeyHash(f.key, 3, 7) & 15];
                    if (!known.column || !SameText(f.key, known.name) || (r.given.*known.column)[i]) return false;
                    std::optional<int> value;
                    if (!QuickField(known.field, f.value, value)) return false;
                    (r.values.*known.column)[i] = *value;
                    (r.given.*known.column)[i] = -1;
                }
            }
            continue;
        }
        const TopKey& known = kTopKeys[KeyHash(key, 2, 1) & 7];
        if (!known.slot || !SameText(key, known.name) || !QuickField(known.field, member.value, r.*known.slot))
            return false;
    }
    return true;
}

bool QuickRequest(simdjson::dom::element root, Request& r) {
    thread_local QuickLine line;
    line.Reset();
    if (!QuickRead(root, line)) return false;
    r.modelType = line.modelType;
    r.videoStandard = line.videoStandard;
    r.channelCount = line.channelCount;
    r.disks = line.disks;
    r.capacity = line.capacity;
    r.channels.reserve(static_cast<std::size_t>(line.channelEntries));
    for (int i = 0; i < line.channelEntries; ++i) {
        ChannelSettings settings;
        for (std::size_t k = 0; k < std::size(kChannelColumns); ++k)
            if ((line.given.*kChannelColumns[k])[i])
                settings.*kChannelSettings[k] = (line.values.*kChannelColumns[k])[i];
        r.channels.emplace_back(i + 1, settings);
    }
    return true;
}

// The members [from, to) as a map of the JSON library held them: in key order, the last of equal
// keys kept. Indexes are sorted, not the members.
// The keys a request and a channel entry know, in the order a sorted map holds them.
constexpr std::string_view kRequestKeys[] = {"capacity", "channel", "channels", "disks", "model", "standard"};
constexpr std::string_view kChannelKeys[] = {"bitrate", "frame-rate", "frameRate",   "hours",
                                             "quality", "record",     "recordHours", "resolution"};
constexpr std::size_t kMostKeys = 8;

void KeyOrder(const std::vector<Member>& members, std::size_t from, std::size_t to, std::vector<std::uint32_t>& order,
              std::span<const std::string_view> known) {
    order.clear();
    // The usual object has only keys it knows: each takes its place, a later one of a key the
    // earlier's; no sorting.
    std::uint32_t place[kMostKeys];
    std::fill(std::begin(place), std::end(place), UINT32_MAX);
    bool allKnown = true;
    for (std::size_t i = from; i < to && allKnown; ++i) {
        const auto k = std::find(known.begin(), known.end(), members[i].key);
        allKnown = k != known.end();
        if (allKnown) place[k - known.begin()] = static_cast<std::uint32_t>(i);
    }
    if (allKnown) {
        for (std::size_t k = 0; k < known.size(); ++k)
            if (place[k] != UINT32_MAX) order.push_back(place[k]);
        return;
    }
    for (std::size_t i = from; i < to; ++i) order.push_back(static_cast<std::uint32_t>(i));
    // Keys mostly differ in their first byte: decided there without a call.
    const auto byKey = [&](std::uint32_t a, std::uint32_t b) {
        const std::string_view x = members[a].key, y = members[b].key;
        if (!x.empty() && !y.empty() && x[0] != y[0])
            return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
        return x < y;
    };
    if (order.size() > 32) {
        std::stable_sort(order.begin(), order.end(), byKey);
    } else {  // the usual handful of keys: no buffer
        for (auto k = order.begin(); k != order.end(); ++k)
            for (auto m = k; m != order.begin() && byKey(*m, *(m - 1)); --m) std::iter_swap(m, m - 1);
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k + 1 == order.size() || members[order[k + 1]].key != members[order[k]].key) order[kept++] = order[k];
    order.resize(kept);
}

std::string KeyShown(std::string_view key) {
    constexpr std::size_t kShown = 40;
    return "\"" + std::string(key.substr(0, kShown)) + (key.size() > kShown ? "...\"" : "\"");
}

std::string NumberShown(std::string_view raw) {
    constexpr std::size_t kShown = 40;
    return std::string(raw.substr(0, kShown)) + (raw.size() > kShown ? "..." : "");
}

const char* TypeShown(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Boolean:
            return "a boolean";
        case Value::Kind::Number:
            return "a fraction";
        case Value::Kind::String:
            return "a string";
        case Value::Kind::Array:
            return "an array";
        case Value::Kind::Object:
            return "an object";
    }
    return "";
}

// A number of the JSON, or a name, read for a field. A whole number written as a fraction
// (500.0, 5e2) counts as that number; whole numbers outside 32 bits are refused as typed.
int FieldFromJson(Field field, const Value& v) {
    if (v.kind == Value::Kind::String) return ReadField(field, v.text);
    if (v.kind == Value::Kind::Boolean && field == Field::Record) return v.boolean ? 1 : 0;
    if (v.kind != Value::Kind::Number || !v.whole) {
        const bool named = field == Field::Model || field == Field::Standard || field == Field::Record ||
                           field == Field::Quality || field == Field::Resolution;
        throw InputError(std::string(FieldName(field)) + " must be a whole number" + (named ? " or a name" : "") +
                         ", not " + TypeShown(v));
    }
    if (!v.fits || v.integer < INT32_MIN || v.integer > INT32_MAX)
        throw InputError(std::string(FieldName(field)) + " " + NumberShown(v.text) + " is out of range");
    return CheckField(field, v.integer);
}

ChannelSettings ChannelFromJson(const Value& entry, const std::vector<Member>& members, std::size_t& next,
                                std::size_t index, std::vector<std::uint32_t>& order) {
    const auto where = [index] { return "channel " + std::to_string(index + 1); };
    if (entry.kind != Value::Kind::Object) throw InputError(where() + " must be an object", where());
    std::size_t end = next;
    while (end < members.size() && members[end].entry == static_cast<int>(index)) ++end;
    KeyOrder(members, next, end, order, kChannelKeys);
    next = end;
    ChannelSettings settings;
    for (const std::uint32_t k : order) {
        const Member& m = members[k];
        const std::string_view key = m.key;
        Field field;
        std::optional<int>* slot = settings.Slot(key, field);
        if (!slot)
            throw InputError(where() + ": unknown field " + KeyShown(key) +
                                 " (expected record, quality, resolution, frameRate, recordHours, bitrate)",
                             where() + ": " + std::string(key));
        try {
            *slot = FieldFromJson(field, m.value);
        } catch (const InputError& e) {
            throw InputError(where() + ": " + e.message(), where() + ": " + std::string(key));
        }
    }
    return settings;
}

// The parser and a copy of the text with the padding the parser reads past its end, kept for
// the next line.
struct Reader {
    simdjson::dom::parser dom;
    od::parser parser;
    std::string padded;
    Walk walk;                                   // its lists keep their room from line to line
    std::vector<std::uint32_t> topOrder, order;  // of the members of the request and of a channel
};

// More than kMaxDepth + 1 brackets open at some point, strings left aside: for a text the parser
// refuses as a whole (an unclosed nest), whether it went too deep before anything else.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth + 1) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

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
    } else {
        read = walk.Read(doc, 0, walk.root, 1);
        // Nothing may follow the value, not even a NUL: a place left to read is text after it.
        const char* at = nullptr;
        if (read && !doc.current_location().get(at)) read = walk.Fail(Verdict::NotJson);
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

}  // namespace

Request RequestFromJson(std::string_view line, JsonSource source) {
    Reader& reader = TheReader();
    reader.padded.assign(line);
    reader.padded.append(simdjson::SIMDJSON_PADDING, ' ');
    Walk& walk = reader.walk;
    walk.Reset();
    // The DOM parser reads the usual line; what it refuses or leaves to the careful walk is read
    // again on demand, value by value in the order of the text, which decides which fault counts.
    simdjson::dom::element root;
    const bool parsed = !reader.dom.parse(reader.padded.data(), line.size(), false).get(root);
    if (parsed) {
        Request quick;
        if (QuickRequest(root, quick)) return quick;
    }
    bool read = parsed && walk.ReadDom(root, 0, walk.root, 1);
    if (!read && walk.verdict != Verdict::TooDeep) {
        std::size_t errorAt = 0;
        read = ReadCarefully(reader, line.size(), errorAt);
    }
    if (!read) {
        switch (walk.verdict) {
            case Verdict::TooDeep:
                throw InputError("the line is nested too deeply");
            case Verdict::TooLarge:
                throw InputError("the line holds a number too large to read");
            default:
                throw InputError("the line is not valid JSON");
        }
    }
    if (walk.root.kind != Value::Kind::Object) throw InputError("a line must be a JSON object");

    std::vector<std::uint32_t>& topOrder = reader.topOrder;
    KeyOrder(walk.top, 0, walk.top.size(), topOrder, kRequestKeys);
    Request r;
    for (const std::uint32_t k : topOrder) {
        const Member& m = walk.top[k];
        const std::string_view key = m.key;
        const Value& value = m.value;
        try {
            if (key == "model")
                r.modelType = FieldFromJson(Field::Model, value);
            else if (key == "standard")
                r.videoStandard = FieldFromJson(Field::Standard, value);
            else if (key == "channels")
                r.channelCount = FieldFromJson(Field::Channels, value);
            else if (key == "disks")
                r.disks = FieldFromJson(Field::Disks, value);
            else if (key == "capacity")
                r.capacity = FieldFromJson(Field::Capacity, value);
            else if (source == JsonSource::BatchLine && key == "targetDays")  // a plan, not a setup
                r.targetDays = FieldFromJson(Field::TargetDays, value);
            else if (source == JsonSource::BatchLine && key == "targetHours")
                r.targetHours = FieldFromJson(Field::TargetHours, value);
            else if (key == "channel") {
                if (value.kind != Value::Kind::Array) throw InputError("channel must be an array of channel objects");
                if (value.entries > ChannelConfig::kMaxChannels)
                    throw InputError("channel has " + std::to_string(value.entries) +
                                     " entries; a recorder has at most 16");
                std::size_t next = 0;
                r.channels.reserve(walk.channelEntries.size());
                for (std::size_t i = 0; i < walk.channelEntries.size(); ++i)
                    r.channels.emplace_back(
                        static_cast<int>(i) + 1,
                        ChannelFromJson(walk.channelEntries[i], walk.channelMembers, next, i, reader.order));
            } else if (source == JsonSource::SetupFile &&
                       (key == "format" || key == "version" || key == "site" || key == "notes")) {
                // The setup file's own keys: its reader checks them.
            } else {
                throw InputError("unknown field " + KeyShown(key) +
                                 " (expected model, standard, channels, disks, capacity, channel)");
            }
        } catch (const InputError& e) {
            if (!e.key().empty()) throw;
            throw InputError(e.message(), std::string(key));
        }
    }
    return r;
}

bool QuickCalculation(std::string_view line, const Request& base, Calculation& out) {
    if (base.targetDays || base.targetHours) return false;  // every line is a plan
    Reader& reader = TheReader();
    reader.padded.assign(line);
    reader.padded.append(simdjson::SIMDJSON_PADDING, ' ');
    simdjson::dom::element root;
    thread_local QuickLine r;
    r.Reset();
    if (reader.dom.parse(reader.padded.data(), line.size(), false).get(root) || !QuickRead(root, r)) return false;
    // Resolve over the base, as a request of the line laid over the base would be; a line has no
    // settings for every channel, so the base's stay.
    const auto either = [](const std::optional<int>& own, const std::optional<int>& base) { return own ? own : base; };
    try {
        const int model = CheckField(Field::Model, either(r.modelType, base.modelType).value_or(Model960H));
        const int standard =
            CheckField(Field::Standard, either(r.videoStandard, base.videoStandard).value_or(StandardNtsc));
        const int count = CheckField(Field::Channels, either(r.channelCount, base.channelCount).value_or(4));
        const std::optional<int> capacity = either(r.capacity, base.capacity);
        if (!capacity) return false;
        out.capacity = CheckField(Field::Capacity, *capacity);
        out.disks = CheckField(Field::Disks, either(r.disks, base.disks).value_or(1));
        out.config = RebuildDefaults(standard, model, count);
        const ChannelSettings& all = base.allChannels;
        if (all.record || all.quality || all.resolution || all.frameRate || all.recordHours || all.bitrate)
            for (int i = 0; i < count; ++i) all.ApplyTo(out.config, i);
        for (const auto& [channel, settings] : base.channels) {
            if (channel < 1 || channel > count) return false;
            settings.ApplyTo(out.config, channel - 1);
        }
        if (r.channelEntries > count) return false;
        // Every column at once, by mask: no branch on which fields a line happens to give.
        for (const Column column : kChannelColumns)
            for (int i = 0; i < ChannelConfig::kMaxChannels; ++i)
                (out.config.*column)[i] =
                    ((r.values.*column)[i] & (r.given.*column)[i]) | ((out.config.*column)[i] & ~(r.given.*column)[i]);
    } catch (const InputError&) {
        return false;
    }
    return true;
}

JsonEnvelope ReadJsonEnvelope(std::string_view text) {
    Reader& reader = TheReader();
    reader.padded.assign(text);
    reader.padded.append(simdjson::SIMDJSON_PADDING, ' ');
    JsonEnvelope envelope;
    std::size_t errorAt = 0;
    if (!ReadCarefully(reader, text.size(), errorAt)) {
        const bool deep = reader.walk.verdict == Verdict::TooDeep;
        envelope.verdict = deep ? JsonEnvelope::Verdict::TooDeep : JsonEnvelope::Verdict::NotJson;
        envelope.errorAt = errorAt;
        return envelope;
    }
    const Walk& walk = reader.walk;
    envelope.object = walk.root.kind == Value::Kind::Object;
    // The last of equal keys counts, as everywhere.
    for (const Member& m : walk.top) {
        JsonEnvelope::Entry* entry = m.key == "format"    ? &envelope.format
                                     : m.key == "version" ? &envelope.version
                                     : m.key == "site"    ? &envelope.site
                                     : m.key == "notes"   ? &envelope.notes
                                                          : nullptr;
        if (!entry) continue;
        *entry = {};
        const Value& v = m.value;
        if (v.kind == Value::Kind::String) {
            entry->kind = JsonEnvelope::Kind::String;
            entry->text = std::string(v.text);
        } else if (v.kind == Value::Kind::Number && v.integerToken) {
            entry->kind = JsonEnvelope::Kind::Integer;
            entry->integer = v.integer;  // beyond 64 bits: INT64_MAX
        } else {
            entry->kind = JsonEnvelope::Kind::Other;
        }
    }
    return envelope;
}

}  // namespace durnell_setup
