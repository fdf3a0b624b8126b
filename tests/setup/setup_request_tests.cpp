#include <gtest/gtest.h>

#include <string>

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

}  // namespace
