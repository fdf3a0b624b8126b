// A JSON request: a batch line or the body of a setup file.
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "setup_request.h"

namespace durnell_setup {

namespace {

using Json = nlohmann::json;

// Our objects are three levels deep; anything far deeper is refused before it is built.
constexpr int kMaxDepth = 16;
struct TooDeep {};

std::string KeyShown(const std::string& key) {
    constexpr std::size_t kShown = 40;
    return "\"" + key.substr(0, kShown) + (key.size() > kShown ? "...\"" : "\"");
}

std::string TypeShown(const Json& v) {
    if (v.is_number_float()) return "a fraction";
    if (v.is_null()) return "null";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return std::string("a ") + v.type_name();
}

// A number of the JSON, or a name, read for a field; whole numbers outside 32 bits are refused.
int FieldFromJson(Field field, const Json& v) {
    if (v.is_string()) return ReadField(field, v.get_ref<const std::string&>());
    if (v.is_boolean() && field == Field::Record) return v.get<bool>() ? 1 : 0;
    bool whole = v.is_number_integer();
    std::int64_t n = 0;
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        n = u > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(u);
    } else if (v.is_number_integer()) {
        n = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
        // Only integers too large for 64 bits arrive as floats without a fraction.
        const double d = v.get<double>();
        whole = std::floor(d) == d;
        n = INT64_MAX;
    }
    if (!whole) {
        const bool named = field == Field::Model || field == Field::Standard || field == Field::Record ||
                           field == Field::Quality || field == Field::Resolution;
        throw InputError(std::string(FieldName(field)) + " must be a whole number" + (named ? " or a name" : "") +
                         ", not " + TypeShown(v));
    }
    if (n < INT32_MIN || n > INT32_MAX)
        throw InputError(std::string(FieldName(field)) + " " + v.dump() + " is out of range");
    return CheckField(field, n);
}

ChannelSettings ChannelFromJson(const Json& entry, std::size_t index) {
    const std::string where = "channel " + std::to_string(index + 1);
    if (!entry.is_object()) throw InputError(where + " must be an object", where);
    ChannelSettings settings;
    for (const auto& [key, value] : entry.items()) {
        Field field;
        std::optional<int>* slot = settings.Slot(key, field);
        if (!slot)
            throw InputError(where + ": unknown field " + KeyShown(key) +
                                 " (expected record, quality, resolution, frameRate, recordHours, bitrate)",
                             where + ": " + key);
        try {
            *slot = FieldFromJson(field, value);
        } catch (const InputError& e) {
            throw InputError(where + ": " + e.what(), where + ": " + key);
        }
    }
    return settings;
}

Json Parse(std::string_view line) {
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(line.begin(), line.end(), limitDepth);
    } catch (const TooDeep&) {
        throw InputError("the line is nested too deeply");
    } catch (const Json::parse_error& e) {
        throw InputError("the line is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::out_of_range&) {
        throw InputError("the line holds a number too large to read");
    } catch (const Json::exception&) {
        throw InputError("the line is not valid JSON");
    }
}

}  // namespace

Request RequestFromJson(std::string_view line, JsonSource source) {
    const Json j = Parse(line);
    if (!j.is_object()) throw InputError("a line must be a JSON object");
    Request r;
    for (const auto& [key, value] : j.items()) {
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
                if (!value.is_array()) throw InputError("channel must be an array of channel objects");
                if (value.size() > ChannelConfig::kMaxChannels)
                    throw InputError("channel has " + std::to_string(value.size()) +
                                     " entries; a recorder has at most 16");
                for (std::size_t i = 0; i < value.size(); ++i)
                    r.channels.emplace_back(static_cast<int>(i) + 1, ChannelFromJson(value[i], i));
            } else if (source == JsonSource::SetupFile &&
                       (key == "format" || key == "version" || key == "site" || key == "notes")) {
                // The setup file's own keys: its reader checks them.
            } else {
                throw InputError("unknown field " + KeyShown(key) +
                                 " (expected model, standard, channels, disks, capacity, channel)");
            }
        } catch (const InputError& e) {
            if (!e.key().empty()) throw;
            throw InputError(e.what(), key);
        }
    }
    return r;
}

}  // namespace durnell_setup
