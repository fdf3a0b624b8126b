#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "ascii.h"
#include "key_table.h"
#include "setup_compare.h"
#include "setup_request.h"

using namespace durnell_setup;

namespace {

// The key a refused value came from, as the setup file's messages name it.
TEST(SetupRequest, RefusedValuesNameTheirKey) {
    const struct {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"model": "XYZ"})", "model"},
        {R"({"capacity": 1.5})", "capacity"},
        {R"({"channels": 5})", "channels"},
        {R"({"colour": 1})", "colour"},
        {R"({"channel": 3})", "channel"},
        {R"({"channel": [{}, {"frameRate": -1}]})", "channel 2: frameRate"},
        {R"({"channel": [{}, {}, 7]})", "channel 3"},
        {R"({"channel": [{"Colour": 1}]})", "channel 1: Colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            (void)RequestFromJson(c.json, JsonSource::SetupFile);
            ADD_FAILURE() << "not refused";
        } catch (const InputError& e) {
            EXPECT_EQ(e.key(), c.key);
        }
    }
}

TEST(SetupRequest, TheSetupFileKeysAreKnownOnlyToSetupFiles) {
    const char* json = R"({"format": "durnell-setup", "version": 1, "site": "A", "notes": "B", "capacity": 500})";
    EXPECT_EQ(RequestFromJson(json, JsonSource::SetupFile).capacity, 500);
    EXPECT_THROW(RequestFromJson(json), InputError);
}

// A retention target asks a batch line for a plan; a setup describes a recorder, not a target.
TEST(SetupRequest, TargetKeysAreKnownOnlyToBatchLines) {
    const char* json = R"({"capacity": 500, "targetDays": 30, "targetHours": 12})";
    const Request r = RequestFromJson(json);
    EXPECT_EQ(r.targetDays, 30);
    EXPECT_EQ(r.targetHours, 12);
    EXPECT_THROW(RequestFromJson(json, JsonSource::SetupFile), InputError);
}

// Keys are found in the text as written, whatever follows them; a key that only begins or ends
// like a known one, differs in case or is written with an escape is not found.
TEST(KeyTable, FindsEachKeyAndNothingLikeIt) {
    constexpr KeyTable<6> table(
        std::array<std::string_view, 6>{"model", "channel", "channels", "record", "recordHours", "cif"});
    const auto find = [&](std::string text) {
        text += std::string(16, '\0');  // the room the table reads
        return table.Find(text.data());
    };
    const char* const after[] = {"\": 1}", "\":\"x\"", "\"", "\"\0\0\0\0\0\0\0\0\0\0\0\0"};
    const char* const keys[] = {"model", "channel", "channels", "record", "recordHours", "cif"};
    for (int k = 0; k < 6; ++k)
        for (const char* rest : after) EXPECT_EQ(find(std::string(keys[k]) + rest), k) << keys[k];
    for (const char* other : {"mode\"", "models\"", "Model\"", "channe\"", "channelss\"", "recordH\"", "recordhours\"",
                              "mod\\u0065l\"", "\"", "ci\"", "cif\\\"\"", "model"})
        EXPECT_EQ(find(other), -1) << other;
}

// The rule a number meets is the engine's: a resolution code is one the engine names.
TEST(SetupRequest, NumbersMeetTheEnginesRules) {
    for (int n = -5; n <= 100; ++n) {
        int value = 0;
        EXPECT_EQ(FieldValue(Field::Resolution, n, value), ResolutionName(n) != nullptr) << n;
    }
    const struct {
        Field field;
        std::int64_t number;
        int value;  // -1: refused
    } cases[] = {
        {Field::Hours, 0, 24},
        {Field::Hours, 1, 1},
        {Field::Hours, 25, 24},
        {Field::Hours, INT64_MAX, 24},
        {Field::Hours, -1, -1},
        {Field::Bitrate, 0, 8192},
        {Field::Bitrate, 1, 500},
        {Field::Bitrate, 8192, 8192},
        {Field::Bitrate, 8193, 8192},
        {Field::Bitrate, 499, 500},
        {Field::Channels, 8, 8},
        {Field::Channels, 12, -1},
        {Field::Channels, 64, -1},
        {Field::Model, 6, 6},
        {Field::Model, 7, -1},
        {Field::Capacity, 0, -1},
        {Field::Capacity, INT32_MAX, INT32_MAX},
        {Field::Capacity, INT32_MAX + std::int64_t{1}, -1},
    };
    for (const auto& c : cases) {
        int value = -1;
        const bool allowed = FieldValue(c.field, c.number, value);
        EXPECT_EQ(allowed ? value : -1, c.value) << FieldName(c.field) << " " << c.number;
    }
}

// A name is the name it is in any letter case, read where it lies or copied; a text with white
// space around it is left to ReadField, which trims it.
TEST(SetupRequest, NamesAreFoundExactlyButForCase) {
    const struct {
        Field field;
        std::string text;
        std::optional<int> value;
    } cases[] = {
        {Field::Model, "hd-sdi univ", ModelHdSdiUniv},
        {Field::Model, "AHD_720P", ModelAhd720P},
        {Field::Model,
         "AHD\x7f"
         "720P",
         std::nullopt},  // the byte a careless fold would make of '_'
        {Field::Resolution, "hd1080p", Res1080P},
        {Field::Resolution, "1080P", Res1080P},
        {Field::Resolution, "1080", std::nullopt},
        {Field::Quality, "vh", QualityVeryHigh},
        {Field::Quality, "V", std::nullopt},
        {Field::Record, "FALSE", 0},
        {Field::Standard, std::string("pal\0", 4), std::nullopt},
        {Field::Standard, " pal", std::nullopt},
        {Field::Standard, "", std::nullopt},
        {Field::Capacity, "off", std::nullopt},
        {Field::FrameRate, "OFF", 0},
        {Field::Model, std::string(17, 'n'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto named = [&](std::string_view text, bool padded) {
            int value = 0;
            return NamedValue(c.field, text, value, padded) ? std::optional<int>(value) : std::nullopt;
        };
        EXPECT_EQ(named(c.text, false), c.value);
        const std::string padded = c.text + std::string(16, 'x');
        EXPECT_EQ(named(std::string_view(padded.data(), c.text.size()), true), c.value);
        if (c.value) {
            EXPECT_EQ(ReadField(c.field, " " + c.text + "\t"), *c.value);
        }
    }
}

// A name is found whole, every byte of it: a name with any one byte changed, at any place, is no
// name (unless it spells another one), the quick way and the careful way alike.
TEST(SetupRequest, ANameWithAnyByteChangedIsNotFound) {
    const Field named[] = {Field::Model,   Field::Standard,   Field::Record,
                           Field::Quality, Field::Resolution, Field::FrameRate};
    int changed = 0;
    for (const Field field : named)
        for (const Name& name : FieldNames()[static_cast<int>(field)].All())
            for (std::size_t at = 0; at < name.text.size(); ++at)
                for (const char by : {'X', 'x', '0', '_', ' ', '\x80'}) {
                    std::string text(name.text);
                    if (AsciiLower(text[at]) == AsciiLower(by)) continue;
                    text[at] = by;
                    // The name the text spells, and the one it spells without white space around
                    // (as ReadField reads it).
                    std::optional<int> other, trimmed;
                    for (const Name& n : FieldNames()[static_cast<int>(field)].All()) {
                        if (EqualsNoCase(text, n.text)) other = n.value;
                        if (EqualsNoCase(Trim(text, kWhiteSpace), n.text)) trimmed = n.value;
                    }
                    SCOPED_TRACE(FieldName(field) + (": " + text));
                    int value = -1;
                    const std::string padded = text + std::string(16, 'x');
                    EXPECT_EQ(NamedValue(field, text, value) ? std::optional<int>(value) : std::nullopt, other);
                    EXPECT_EQ(NamedValue(field, std::string_view(padded.data(), text.size()), value, true)
                                  ? std::optional<int>(value)
                                  : std::nullopt,
                              other);
                    std::optional<int> read;
                    try {
                        read = ReadField(field, text);
                    } catch (const InputError&) {
                    }
                    if (!WholeNumber(text)) {
                        EXPECT_EQ(read, trimmed);
                    }
                    ++changed;
                }
    EXPECT_GT(changed, 300);
}

}  // namespace

// Two setups compared as the window shows them: the fields the model has, recorder first.
TEST(SetupCompare, DifferencesAsTheWindowShowsThem) {
    using namespace durnell_setup;
    const auto values = [](const char* json) { return ValuesOf(RequestFromJson(json)); };
    const auto listed = [](const SetupValues& a, const SetupValues& b) {
        std::string out;
        for (const SetupDifference& d : CompareSetups(a, b))
            out += std::to_string(d.channel) + " " + CompareFieldKey(d.field) + " " +
                   (d.a.present ? d.a.Shown() : "-") + " " + (d.b.present ? d.b.Shown() : "-") + "; ";
        return out;
    };
    const struct {
        const char* name;
        const char* a;
        const char* b;
        const char* differences;
    } cases[] = {
        {"the same", R"({"model": "TVI", "capacity": 1000})", R"({"model": "TVI", "capacity": 1000})", ""},
        {"no disks means one disk, no capacity none", R"({"model": "TVI"})",
         R"({"model": "TVI", "disks": 1, "capacity": 1000})", "0 capacity - 1000; "},
        // Only the standard differs in the file; each channel's frame rate is the standard's base.
        {"another video standard", R"({"model": "NVR", "standard": 0, "channels": 4})",
         R"({"model": "NVR", "standard": 1, "channels": 4})",
         "0 standard NTSC PAL; 1 frameRate 30 25; 2 frameRate 30 25; 3 frameRate 30 25; 4 frameRate 30 25; "},
        {"NVR has no quality or resolution to compare", R"({"model": "NVR", "channel": [{"quality": "L"}]})",
         R"({"model": "NVR", "channel": [{"bitrate": 1000}]})", "1 bitrate 4096 1000; "},
        {"another model: what only one has is absent in the other", R"({"model": "NVR", "channels": 4})",
         R"({"model": "TVI", "channels": 4, "channel": [{}, {}, {}, {"frameRate": "off"}]})",
         "0 model NVR TVI; 1 quality - VH; 1 resolution - 1080P; 1 bitrate 4096 -; 2 quality - VH; "
         "2 resolution - 1080P; 2 bitrate 4096 -; 3 quality - VH; 3 resolution - 1080P; 3 bitrate 4096 -; "
         "4 quality - VH; 4 resolution - 1080P; 4 frameRate 30 off; 4 bitrate 4096 -; "},
        {"the recorder's limits and a measurement are the recorder's; a limit not given is absent",
         R"({"model": "NVR", "capacity": 1000, "bays": 4, "maxIncomingMbps": 128})",
         R"({"model": "NVR", "capacity": 1000, "bays": 8, "maxDiskTB": 20, "measuredGB": 2665.25,
             "measuredHours": 168})",
         "0 bays 4 8; 0 maxDiskTB - 20; 0 maxIncomingMbps 128 -; 0 measuredGB - 2665.25; 0 measuredHours - 168; "},
        {"a motion share is a channel's; continuous is 100",
         R"({"model": "TVI", "channel": [{"motion": 30}, {}, {"motion": 50}]})",
         R"({"model": "TVI", "channel": [{}, {}, {"motion": 50}, {"motion": 1}]})",
         "1 motion 30 100; 4 motion 100 1; "},
    };
    for (const auto& c : cases) EXPECT_EQ(listed(values(c.a), values(c.b)), c.differences) << c.name;
}
