#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one JSON reader of the program (setup_json.cpp): RequestFromJson (setup_request.h) reads a
// request from a batch line or a setup file; this reads what a setup file holds besides one.
namespace durnell_setup {

struct JsonEnvelope {
    enum class Verdict { Json, NotJson, TooDeep };
    enum class Kind { Absent, String, Integer, Other };
    struct Entry {
        Kind kind = Kind::Absent;
        std::string text;       // a string's text
        long long integer = 0;  // an integer's value; beyond 64 bits the largest
    };
    Verdict verdict = Verdict::Json;
    std::size_t errorAt = 0;  // of a text that is not JSON: the byte where reading stopped
    bool object = false;      // the text is a JSON object
    Entry format, version, site, customer, notes;
};

// The text's top-level "format", "version", "site", "customer" and "notes", the last of equal keys
// counting.
JsonEnvelope ReadJsonEnvelope(std::string_view text);

}  // namespace durnell_setup
