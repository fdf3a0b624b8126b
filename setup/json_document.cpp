// A request from a parsed JSON text, whichever parser read it: the rules of every key and value.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "json_document.h"
#include "request_keys.h"

namespace durnell_setup {

namespace {

// The members [from, to) as a map of the JSON library held them: in key order, the last of equal
// keys kept. Indexes are sorted, not the members.
constexpr std::size_t kMostKeys = std::max(kChannelKeys.keys.size(), kSetupKeys.keys.size());

// Writes indexes into the whole members vector, not offsets from the start of the range, so
// callers can use them directly and ChannelFromJson can pass one on as a camera's owner. known may
// hold at most kMostKeys keys, because place has one slot for each. When all keys are known, the
// result follows the order of known; otherwise it follows the bytes of the keys.
void KeyOrder(const std::vector<JsonMember>& members, std::size_t from, std::size_t to,
              std::vector<std::uint32_t>& order, std::span<const std::string_view> known) {
    order.clear();
    // The usual object has only keys it knows: each takes its place, a later one of a key the
    // earlier's; no sorting.
    std::uint32_t place[kMostKeys];
    // UINT32_MAX marks a key the object does not have; such slots are skipped when order is
    // filled.
    std::fill(std::begin(place), std::end(place), UINT32_MAX);
    bool allKnown = true;
    for (std::size_t i = from; i < to && allKnown; ++i) {
        const auto k = std::find(known.begin(), known.end(), members[i].key);
        allKnown = k != known.end();
        // A repeated key overwrites its slot: for members a, b, a the slot of a ends as index 2,
        // so the last one counts.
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
        // Compared as unsigned char because string_view compares its bytes that way too. With
        // plain char, where it is signed, a first byte above 0x7F would sort differently here than
        // in the fallback below, and the order would contradict itself.
        if (!x.empty() && !y.empty() && x[0] != y[0])
            return static_cast<unsigned char>(x[0]) < static_cast<unsigned char>(y[0]);
        return x < y;
    };
    if (order.size() > 32) {
        std::stable_sort(order.begin(), order.end(), byKey);
    } else {  // the usual handful of keys: no buffer
        // Insertion sort that swaps only while the right key is strictly smaller, so equal keys
        // stay in the order of the text, as with stable_sort above. The step that drops duplicates
        // relies on this.
        for (auto k = order.begin(); k != order.end(); ++k)
            for (auto m = k; m != order.begin() && byKey(*m, *(m - 1)); --m) std::iter_swap(m, m - 1);
    }
    // Equal keys are neighbours now, and only the last of each run is kept. Keys a, b, a sort to
    // indexes 0, 2, 1 and leave 2, 1. Writing in place works because kept never passes k.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k + 1 == order.size() || members[order[k + 1]].key != members[order[k]].key) order[kept++] = order[k];
    order.resize(kept);
}

std::string KeyShown(std::string_view key) { return "\"" + Shown(key) + "\""; }

const char* TypeShown(const JsonValue& v) {
    switch (v.kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Boolean:
            return "a boolean";
        case JsonValue::Kind::Number:
            return "a fraction";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "";
}

// A number of the JSON, or a name, read for a field. A whole number written as a fraction
// (500.0, 5e2) counts as that number; whole numbers outside 32 bits are refused as typed, but
// where the field takes any size (hours, bitrate: clamped as typed into the table, 1e300 too).
int FieldFromJson(Field field, const JsonValue& v) {
    // Text goes to ReadField whatever the field is, so the checks below see only the other kinds
    // of value.
    if (v.kind == JsonValue::Kind::String) return ReadField(field, v.text);
    // For other fields a boolean falls through: an array level hands the words "a boolean" to
    // ReadField, and the rest are refused below as not being a whole number.
    if (v.kind == JsonValue::Kind::Boolean && (field == Field::Record || field == Field::Ways))
        return v.boolean ? 1 : 0;
    // An array's level is a name, as the command line takes it.
    if (field == Field::Array) return ReadField(field, v.kind == JsonValue::Kind::Number ? v.text : TypeShown(v));
    // A measured figure may have decimals: read from the number as written.
    if (IsDecimalField(field) && v.kind == JsonValue::Kind::Number) return ReadField(field, v.text);
    if (v.kind != JsonValue::Kind::Number || !v.whole) {
        // This only decides the wording of the message, that is, whether a name is offered as an
        // alternative.
        const bool named = field == Field::Model || field == Field::Standard || field == Field::Record ||
                           field == Field::Ways || field == Field::Quality || field == Field::Resolution;
        throw InputError(std::string(FieldName(field)) + " must be a whole number" + (named ? " or a name" : "") +
                         ", not " + TypeShown(v));
    }
    // For a field with a bounded size, 3000000000 stops here, before the conversion to int could
    // change it. The message shows the number as it was written.
    if (!FieldTakesAnySize(field) && (!v.fits || v.integer < INT32_MIN || v.integer > INT32_MAX))
        throw InputError(std::string(FieldName(field)) + " " + Shown(v.text) + " is out of range");
    // When the number does not fit, v.integer cannot stand for what was written, so its text goes
    // along; otherwise the text stays empty.
    return CheckField(field, v.integer, v.fits ? std::string() : Shown(v.text));
}

// A camera: {"mp": 4, "codec": "h265", "scene": "normal"}, every part given, the last of equal keys
// counting. nested holds the members of every camera of the channel list; owner is this one's.
CameraModel CameraFromJson(const JsonValue& v, const std::vector<JsonMember>& nested, int owner) {
    constexpr const char* kForm = R"({"mp": MP, "codec": CODEC, "scene": SCENE})";
    if (v.kind != JsonValue::Kind::Object)
        throw InputError(std::string("camera must be an object ") + kForm + ", not " + TypeShown(v));
    const JsonValue *mp = nullptr, *codec = nullptr, *scene = nullptr;
    // The list mixes the parts of all cameras, so each call scans it whole and picks its own by
    // owner, the index of the camera member in channelMembers. If a channel gives camera twice,
    // the two have different owners and their parts do not mix. The pointers kept here point into
    // the document.
    for (const JsonMember& m : nested) {
        if (m.entry != owner) continue;
        const JsonValue** part = m.key == kCameraMegapixelsKey ? &mp
                                 : m.key == kCameraCodecKey    ? &codec
                                 : m.key == kCameraSceneKey    ? &scene
                                                               : nullptr;
        if (!part)
            throw InputError("camera: unknown field " + KeyShown(m.key) + " (expected mp, codec, scene)",
                             std::string(kCameraKey) + ": " + Shown(m.key), InputError::Kind::UnknownKey);
        *part = &m.value;
    }
    // All three parts are checked for presence before any is read, so the dereferences below do
    // not meet a null pointer.
    for (const auto& [part, name] :
         {std::pair{mp, kCameraMegapixelsKey}, std::pair{codec, kCameraCodecKey}, std::pair{scene, kCameraSceneKey}})
        if (!part) throw InputError("camera has no \"" + std::string(name) + "\" (expected " + kForm + ")");
    CameraModel camera;
    if (mp->kind != JsonValue::Kind::Number || !mp->whole)
        throw InputError(std::string("camera megapixels must be a whole number, not ") + TypeShown(*mp));
    camera.megapixels = CameraMegapixels(mp->integer, mp->fits ? std::string() : Shown(mp->text));
    for (const auto& [part, name] : {std::pair{codec, kCameraCodecKey}, std::pair{scene, kCameraSceneKey}})
        if (part->kind != JsonValue::Kind::String)
            throw InputError("camera " + std::string(name) + " must be a name, not " + TypeShown(*part));
    camera.codec = CameraCodecNamed(codec->text);
    camera.scene = CameraSceneNamed(scene->text);
    return camera;
}

// next is a cursor shared by the calls for one document. channelMembers must hold the members
// grouped by channel in ascending order, and the calls must come in that order too. With entries
// 0, 0, 1, channel 0 takes the first two and leaves next at 2. An empty object takes none and
// keeps the default settings.
ChannelSettings ChannelFromJson(const JsonValue& entry, const JsonDocument& document, std::size_t& next,
                                std::size_t index, std::vector<std::uint32_t>& order) {
    const std::vector<JsonMember>& members = document.channelMembers;
    const auto where = [index] { return "channel " + std::to_string(index + 1); };
    if (entry.kind != JsonValue::Kind::Object) throw InputError(where() + " must be an object", where());
    std::size_t end = next;
    while (end < members.size() && members[end].entry == static_cast<int>(index)) ++end;
    KeyOrder(members, next, end, order, kChannelKeys.keys);
    next = end;
    ChannelSettings settings;
    for (const std::uint32_t k : order) {
        const JsonMember& m = members[k];
        const std::string_view key = m.key;
        const KeyRow<ChannelSettings>* row = ChannelKeyRow(key);
        if (!row)
            throw InputError(
                where() + ": unknown field " + KeyShown(key) + " (expected " + ChannelKeysText(kWritten) + ")",
                where() + ": " + Shown(key), InputError::Kind::UnknownKey);
        try {
            // A camera fills a struct of several parts, so it is handled apart from the fields
            // stored as one int through the row's slot.
            if (row->field == Field::Camera)
                settings.camera = CameraFromJson(m.value, document.nestedMembers, static_cast<int>(k));
            else
                settings.*row->slot = FieldFromJson(row->field, m.value);
        } catch (const InputError& e) {
            // Adds the channel to the message and the key. An error without a key gets the JSON
            // key; one from inside a camera may already carry a longer key, which is kept. The
            // kind is passed on so that an unknown camera part is still reported as UnknownKey.
            throw InputError(where() + ": " + e.message(),
                             where() + ": " + (e.key().empty() ? std::string(key) : e.key()), e.kind());
        }
    }
    return settings;
}

}  // namespace

const EnvelopeKey* EnvelopeKeyRow(std::string_view key) {
    for (const EnvelopeKey& e : kEnvelopeKeys)
        if (e.key == key) return &e;
    return nullptr;
}

// topOrder and order must be two different vectors: topOrder is being walked while each channel
// refills order. Passing them in lets a caller reuse their memory from one document to the next.
Request RequestFromDocument(const JsonDocument& document, JsonSource source, std::vector<std::uint32_t>& topOrder,
                            std::vector<std::uint32_t>& order) {
    if (document.root.kind != JsonValue::Kind::Object) throw InputError("a line must be a JSON object");

    KeyOrder(document.top, 0, document.top.size(), topOrder, kSetupKeys.keys);
    Request r;
    for (const std::uint32_t k : topOrder) {
        const JsonMember& m = document.top[k];
        const std::string_view key = m.key;
        const JsonValue& value = m.value;
        try {
            if (const KeyRow<Request>* row = RequestKeyRow(key, source)) {
                r.*row->slot = FieldFromJson(row->field, value);
            } else if (key == kChannelListKey) {
                if (value.kind != JsonValue::Kind::Array)
                    throw InputError(std::string(key) + " must be an array of channel objects");
                // Checked before any channel is read or memory reserved for the list.
                if (value.entries > ChannelConfig::kMaxChannels)
                    throw InputError(std::string(key) + " has " + std::to_string(value.entries) +
                                     " entries; a recorder has at most " + std::to_string(ChannelConfig::kMaxChannels));
                std::size_t next = 0;
                r.channels.reserve(document.channelEntries.size());
                // Channels are numbered from 1 by their position in the array, and next runs on
                // from one to the following.
                for (std::size_t i = 0; i < document.channelEntries.size(); ++i)
                    r.channels.emplace_back(static_cast<int>(i) + 1,
                                            ChannelFromJson(document.channelEntries[i], document, next, i, order));
            } else if (source != JsonSource::SetupFile || !EnvelopeKeyRow(key)) {  // those are its reader's
                throw InputError("unknown field " + KeyShown(key) + " (expected " + SetupKeysText() + ")", Shown(key),
                                 InputError::Kind::UnknownKey);
            }
        } catch (const InputError& e) {
            // Errors that already name a key, such as those of a channel, pass unchanged; the
            // others get the top-level key being read.
            if (!e.key().empty()) throw;
            throw InputError(e.message(), std::string(key));
        }
    }
    return r;
}

Request RequestFromDocument(const JsonDocument& document, JsonSource source) {
    std::vector<std::uint32_t> topOrder, order;
    return RequestFromDocument(document, source, topOrder, order);
}

// Scans the raw text without parsing it and stops at the first bracket that opens level
// kMaxJsonDepth + 2. It counts both bracket kinds together and does not check that they match, so
// false says nothing about the syntax.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets inside
            // strings are not counted. A backslash at the very end only moves i past the size,
            // which ends the loop.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth + 1) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

const char* RefusedLineText(JsonEnvelope::Verdict verdict) {
    switch (verdict) {
        case JsonEnvelope::Verdict::TooDeep:
            return "the line is nested too deeply";
        case JsonEnvelope::Verdict::TooLarge:
            return "the line holds a number too large to read";
        default:
            return "the line is not valid JSON";
    }
}

// Does not throw on a value of the wrong type: a root that is no object only leaves object false,
// and keys outside the envelope are passed over.
JsonEnvelope EnvelopeOf(const JsonDocument& document) {
    JsonEnvelope envelope;
    envelope.object = document.root.kind == JsonValue::Kind::Object;
    // The last of equal keys counts, as everywhere.
    for (const JsonMember& m : document.top) {
        const EnvelopeKey* known = EnvelopeKeyRow(m.key);
        if (!known) continue;
        // The entry is reset before it is filled, so a repeated key leaves nothing of the earlier
        // value: first "x", then 5 ends as Integer 5 without the text.
        JsonEnvelope::Entry* entry = &(envelope.*known->entry);
        *entry = {};
        const JsonValue& v = m.value;
        if (v.kind == JsonValue::Kind::String) {
            entry->kind = JsonEnvelope::Kind::String;
            entry->text = std::string(v.text);
        } else if (v.kind == JsonValue::Kind::Number && v.integerToken) {
            entry->kind = JsonEnvelope::Kind::Integer;
            entry->integer = v.integer;  // beyond 64 bits: INT64_MAX
        } else {
            // Records that the key was present but held neither a string nor an integer token,
            // which differs from an entry that was not touched.
            entry->kind = JsonEnvelope::Kind::Other;
        }
    }
    return envelope;
}

}  // namespace durnell_setup
