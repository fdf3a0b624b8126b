// A JSON request: a batch line or the body of a setup file. The one JSON reader of the program:
// simdjson's on-demand parser, walked once over the whole text in order, so a line that is not
// JSON is refused before any of its values counts, and the walk is linear in the text's length.
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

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
    std::int64_t integer = 0;   //
    std::string_view text;      // a string's text, or a number as written
    std::uint32_t entries = 0;  // of an array
};

struct Member {
    std::string_view key;
    Value value;
    int entry = -1;  // the channel entry a member belongs to, -1 at the top
};

// The walk's verdict on the text.
enum class Verdict { Json, NotJson, TooDeep, TooLarge };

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

    template <class V>
    bool Read(V& v, int depth, Value& out, int capture);  // capture: 0 none, 1 the top, 2 channel list, 3 entry

private:
    template <class V>
    bool Scalar(V& v, od::json_type type, Value& out);

    int entry_ = -1;
};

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
                out.whole = out.fits = true;
                return true;
            }
            if (!fraction && !v.get_uint64().get(u)) {
                out.whole = true;
                out.integer = INT64_MAX;  // beyond every field's range
                return true;
            }
            double d = 0;
            const simdjson::error_code e = v.get_double().get(d);
            // A well-formed number the double cannot hold (1e400) is too large, anything else no JSON.
            if (e)
                return Fail(e == simdjson::NUMBER_ERROR && std::isinf(std::strtod(std::string(raw).c_str(), nullptr))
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

// The members of an object as a map of the JSON library would hold them: sorted by key, the
// last of equal keys kept.
void SortLastWins(std::vector<Member>& members, std::size_t from, std::size_t to) {
    const auto begin = members.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = members.begin() + static_cast<std::ptrdiff_t>(to);
    const auto byKey = [](const Member& a, const Member& b) { return a.key < b.key; };
    if (to - from > 32) {
        std::stable_sort(begin, end, byKey);
    } else {  // the usual handful of keys: in place, no buffer
        for (auto i = begin; i != end; ++i)
            for (auto j = i; j != begin && byKey(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
    }
    std::size_t out = from;
    for (std::size_t i = from; i < to; ++i) {
        if (i + 1 < to && members[i + 1].key == members[i].key) continue;
        members[out++] = members[i];
    }
    members.erase(members.begin() + static_cast<std::ptrdiff_t>(out), end);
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

ChannelSettings ChannelFromJson(const Value& entry, std::vector<Member>& members, std::size_t& next,
                                std::size_t index) {
    const auto where = [index] { return "channel " + std::to_string(index + 1); };
    if (entry.kind != Value::Kind::Object) throw InputError(where() + " must be an object", where());
    std::size_t end = next;
    while (end < members.size() && members[end].entry == static_cast<int>(index)) ++end;
    SortLastWins(members, next, end);
    ChannelSettings settings;
    for (; next < members.size() && members[next].entry == static_cast<int>(index); ++next) {
        const Member& m = members[next];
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
    od::parser parser;
    std::string padded;
    Walk walk;  // its lists keep their room from line to line
};

}  // namespace

Request RequestFromJson(std::string_view line, JsonSource source) {
    thread_local Reader reader;
    reader.padded.assign(line);
    reader.padded.append(simdjson::SIMDJSON_PADDING, ' ');
    Walk& walk = reader.walk;
    walk.Reset();
    od::document doc;
    bool read = false;
    if (reader.parser.iterate(reader.padded.data(), line.size(), reader.padded.size()).get(doc)) {
        walk.verdict = Verdict::NotJson;
    } else {
        read = walk.Read(doc, 0, walk.root, 1);
        // Nothing may follow the value, not even a NUL: a place left to read is text after it.
        const char* at = nullptr;
        if (read && !doc.current_location().get(at)) read = walk.Fail(Verdict::NotJson);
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

    SortLastWins(walk.top, 0, walk.top.size());
    Request r;
    for (const Member& m : walk.top) {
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
            else if (key == "channel") {
                if (value.kind != Value::Kind::Array) throw InputError("channel must be an array of channel objects");
                if (value.entries > ChannelConfig::kMaxChannels)
                    throw InputError("channel has " + std::to_string(value.entries) +
                                     " entries; a recorder has at most 16");
                std::size_t next = 0;
                for (std::size_t i = 0; i < walk.channelEntries.size(); ++i)
                    r.channels.emplace_back(static_cast<int>(i) + 1,
                                            ChannelFromJson(walk.channelEntries[i], walk.channelMembers, next, i));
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

}  // namespace durnell_setup
