#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace durnell_setup {

// Appends text as a JSON string: quotes, backslashes and control characters escaped, valid UTF-8
// as it is, and each broken UTF-8 sequence written once as U+FFFD, so the output is always JSON.
// The one JSON string writer of the program (answers, error messages and setup files).
void AppendJsonString(std::string& out, std::string_view text);

// Appends a finite number as the answers have always written one: its shortest digits that read
// back as the same double, "0.0" for zero, a point and a 0 after a whole number ("14.0"), plain up to
// 15 digits before the point and from 0.0001 up, else with an exponent ("1e-05", "1.5e+20").
void AppendJsonNumber(std::string& out, double value);
// Its shortest digits and the power of ten of their first ("0.0125": "125", -2), found the portable
// way; AppendJsonNumber takes the standard library's where it has one (a test holds the two together).
void ShortestDigits(double value, std::string& digits, int& exponent);

// A JSON text written value by value: a key, then its value; the commas come by themselves.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}
    JsonWriter& Key(std::string_view key) {
        Str(key);
        out_ += ':';
        fresh_ = true;
        return *this;
    }
    JsonWriter& Str(std::string_view text) {
        Separate();
        AppendJsonString(out_, text);
        return *this;
    }
    JsonWriter& Int(std::int64_t n) {
        Separate();
        out_ += std::to_string(n);
        return *this;
    }
    JsonWriter& Number(double value) {
        Separate();
        AppendJsonNumber(out_, value);
        return *this;
    }
    JsonWriter& Bool(bool b) {
        Separate();
        out_ += b ? "true" : "false";
        return *this;
    }
    JsonWriter& Null() {
        Separate();
        out_ += "null";
        return *this;
    }
    JsonWriter& Open(char bracket) {
        Separate();
        out_ += bracket;
        fresh_ = true;
        return *this;
    }
    JsonWriter& Close(char bracket) {
        out_ += bracket;
        fresh_ = false;
        return *this;
    }

private:
    void Separate() {
        if (!fresh_) out_ += ',';
        fresh_ = false;
    }
    std::string& out_;
    bool fresh_ = true;
};

}  // namespace durnell_setup
