#pragma once
// Random batch requests for durnell-cli --batch, the same for the same seed on every machine
// (our own generator and arithmetic: no library distribution decides a value).
#include <cstdint>
#include <string>

namespace batch_requests {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {  // SplitMix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(static_cast<int>(N))];
    }

private:
    std::uint64_t state_;
};

// A request for 16 channels: every model and standard, names and codes, some of the channels
// set, each with a random part of its fields (qualities, resolutions, frame rates, hours, bitrates).
inline std::string GoodRequest(Random& r) {
    static const char* const kModels[] = {"0",       "1",       "2",        "3",           "4",
                                          "5",       "6",       "\"960H\"", "\"HD-SDI\"",  "\"HD-SDI UNIV\"",
                                          "\"NVR\"", "\"tvi\"", "\"CVI\"",  "\"AHD_720P\""};
    static const char* const kStandards[] = {"0", "1", "\"NTSC\"", "\"pal\""};
    static const char* const kQualities[] = {"0", "1", "2", "3", "4", "\"VL\"", "\"M\"", "\"vh\""};
    static const char* const kResolutions[] = {"1",  "2",       "3",      "4",        "10",
                                               "24", "\"CIF\"", "\"D1\"", "\"720P\"", "\"HD1080P\""};
    static const char* const kRecords[] = {"1", "1", "1", "0", "true", "false", "\"on\""};
    static const char* const kCapacities[] = {"250", "500", "1000", "2000", "3000", "4000", "6000", "8000", "12000"};
    std::string s = "{\"model\":";
    s += r.Pick(kModels);
    s += ",\"standard\":";
    s += r.Pick(kStandards);
    s += ",\"channels\":16,\"disks\":" + std::to_string(1 + r.Below(8)) + ",\"capacity\":" + r.Pick(kCapacities);
    const int entries = r.Below(17);
    if (entries > 0 || r.Chance(50)) {
        s += ",\"channel\":[";
        for (int i = 0; i < entries; ++i) {
            if (i) s += ',';
            s += '{';
            bool first = true;
            auto field = [&](const char* key, const std::string& value) {
                if (!r.Chance(50)) return;
                s += first ? "\"" : ",\"";
                s += key;
                s += "\":" + value;
                first = false;
            };
            field("record", r.Pick(kRecords));
            field("quality", r.Pick(kQualities));
            field("resolution", r.Pick(kResolutions));
            field("frameRate", std::to_string(r.Chance(80) ? 1 + r.Below(30) : r.Below(121)));
            field("recordHours", std::to_string(r.Below(27)));
            field("bitrate", std::to_string(r.Chance(80) ? 500 + r.Below(7693) : r.Below(10000)));
            s += '}';
        }
        s += ']';
    }
    return s + "}";
}

// A line a careless or hostile client sends: broken syntax, wrong types, numbers out of range or
// written as fractions, unknown and repeated keys, bytes that are not UTF-8, deep nesting.
inline std::string BadRequest(Random& r) {
    std::string s = GoodRequest(r);
    static const char* const kValues[] = {"\"x\"",
                                          "null",
                                          "[]",
                                          "{}",
                                          "-1",
                                          "0",
                                          "2147483648",
                                          "99999999999999999999",
                                          "1e400",
                                          "500.5",
                                          "500.0",
                                          "5e2",
                                          "\"500.0\"",
                                          "-3000000000",
                                          "true",
                                          "\"\"",
                                          "\" 7 \"",
                                          "\"\\u0000\"",
                                          "\"a\\u0000b\"",
                                          "\"\xff\xfe\"",
                                          "\"\xc3\xa9t\xc3\xa9\"",
                                          "1.0e1",
                                          "1E2"};
    static const char* const kTopKeys[] = {"model",    "standard", "channels", "disks",
                                           "capacity", "channel",  "Model",    "colour"};
    static const char* const kChannelKeys[] = {"record",      "quality", "resolution", "frameRate", "frame-rate",
                                               "recordHours", "hours",   "bitrate",    "Quality",   "colour"};
    switch (r.Below(14)) {
        case 0:  // cut short
            return s.substr(0, static_cast<std::size_t>(r.Below(static_cast<int>(s.size()))));
        case 1: {  // one byte changed
            const char byte = static_cast<char>(r.Below(256));
            s[static_cast<std::size_t>(r.Below(static_cast<int>(s.size())))] = byte == '\n' ? '\x01' : byte;
            return s;
        }
        case 2:  // a field of another type or range, first or last
            return r.Chance(50) ? "{\"" + std::string(r.Pick(kTopKeys)) + "\":" + r.Pick(kValues) + "," + s.substr(1)
                                : s.substr(0, s.size() - 1) + ",\"" + r.Pick(kTopKeys) + "\":" + r.Pick(kValues) + "}";
        case 3:  // a channel field of another type or range
            return "{\"capacity\":1000,\"channel\":[{},{\"" + std::string(r.Pick(kChannelKeys)) +
                   "\":" + r.Pick(kValues) + "}]}";
        case 4:  // repeated keys
            return s.substr(0, s.size() - 1) + ",\"capacity\":" + r.Pick(kValues) +
                   ",\"capacity\":" + std::to_string(r.Below(3000)) + "}";
        case 5: {  // nesting
            const int depth = 10 + r.Below(12);
            return "{\"capacity\":500,\"channel\":" + std::string(static_cast<std::size_t>(depth), '[') +
                   std::string(static_cast<std::size_t>(depth), ']') + "}";
        }
        case 6:  // text after the object
            return s + (r.Chance(50) ? std::string("\0garbage", 8) : std::string(" {}"));
        case 7:  // not an object
            return r.Chance(50) ? "[" + s + "]" : "\"" + std::to_string(r.Below(100)) + "\"";
        case 8:  // blank lines are skipped
            return r.Chance(50) ? "" : " \t\r";
        case 9: {  // too many channel entries, or one that is not an object
            std::string list = "[";
            const int n = 15 + r.Below(4);
            for (int i = 0; i < n; ++i) list += i ? ",{}" : "{}";
            return r.Chance(50) ? "{\"capacity\":500,\"channel\":" + list + "]}"
                                : "{\"capacity\":500,\"channels\":16,\"channel\":[{},3]}";
        }
        case 10:  // a capacity too small for the disks' reserve, or an hour or less
            return "{\"model\":" + std::to_string(r.Below(7)) + ",\"disks\":" + std::to_string(1 + r.Below(3)) +
                   ",\"capacity\":" + std::to_string(1 + r.Below(90)) + "}";
        case 11:  // a channel beyond the channel count
            return "{\"capacity\":500,\"channels\":4,\"channel\":[{},{},{},{},{\"quality\":1}]}";
        case 12:  // keys with escapes and odd spellings
            return "{\"capa\\u0063ity\":700,\"st\\u0061ndard\":\"P\\u0041L\",\"channel\":[{\"QUALITY\":\"vl\"," +
                   std::string("\"recordhours\":\"12abc\"}]}");
        default:  // blanks inside and around
            return "  { \"capacity\" : 900 , \"model\" : \"NVR\" , \"channel\" : [ { \"bitrate\" : 100 } ] }  ";
    }
}

}  // namespace batch_requests
