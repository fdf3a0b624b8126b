#pragma once
// A JSON text as a request reads it: the members of the top-level object and of the channel
// list's entries, whoever parsed the text (simdjson in the programs, the browser's JSON.parse in
// the offline page). Turning it into a request, or into what a setup file holds besides one, needs
// no JSON library: both parsers hand the same values to the same rules.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup_request.h"

namespace durnell_setup {

// Our objects are three levels deep; anything far deeper is refused as soon as it is met.
inline constexpr int kMaxJsonDepth = 16;

// One value as the request needs it; nested values are read only to check them.
struct JsonValue {
    enum class Kind : unsigned char { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    bool whole = false;         // a number without a fraction
    bool fits = false;          // whole and within 64 bits (integer holds it)
    bool integerToken = false;  // written without fraction or exponent, within 64 bits unsigned
    std::int64_t integer = 0;   //
    std::string_view text;      // a string's text, or a number as written
    std::uint32_t entries = 0;  // of an array
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
    int entry = -1;  // the channel entry a member belongs to, -1 at the top
};

// The members of the top-level object in the order of the text; of the last top-level "channel"
// array, its entries (the first 17 kept, all counted) and their members; and the members of an
// object that is the value of such a member (a camera), whose entry is that member's index in
// channelMembers.
struct JsonDocument {
    std::vector<JsonMember> top, channelMembers, nestedMembers;
    std::vector<JsonValue> channelEntries;
    JsonValue root;
};

// The request of a document that is JSON: its keys in the order a map holds them, the last of
// equal keys counting, so the first fault in that order is the one named. Throws InputError.
// order and topOrder are room kept from call to call.
Request RequestFromDocument(const JsonDocument& document, JsonSource source, std::vector<std::uint32_t>& topOrder,
                            std::vector<std::uint32_t>& order);
Request RequestFromDocument(const JsonDocument& document, JsonSource source);

// What a setup file holds besides a request.
struct JsonEnvelope {
    enum class Verdict { Json, NotJson, TooDeep, TooLarge };  // TooLarge: JSON with a number beyond a double
    enum class Kind { Absent, String, Integer, Other };
    struct Entry {
        Kind kind = Kind::Absent;
        std::string text;       // a string's text
        long long integer = 0;  // an integer's value; beyond 64 bits the largest
    };
    Verdict verdict = Verdict::Json;
    bool object = false;  // the text is a JSON object
    Entry format, version, site, customer, notes;
};

// The document's top-level entries of kEnvelopeKeys (request_keys.h), the last of equal keys
// counting.
JsonEnvelope EnvelopeOf(const JsonDocument& document);
// More than kMaxJsonDepth + 1 brackets open at some point, strings left aside: for a text a reader
// refuses as a whole (an unclosed nest), whether it went too deep before anything else. Each reader
// asks it of the text up to where it stopped.
bool NestsTooDeep(std::string_view text);
// Why a batch line that a reader refused as a whole is no request (a verdict other than Json).
const char* RefusedLineText(JsonEnvelope::Verdict verdict);

}  // namespace durnell_setup
