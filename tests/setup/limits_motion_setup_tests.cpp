// The recorder's limits, motion shares and the measurement at handover in setup files and requests.
#include <gtest/gtest.h>

#include <string>

#include "limit_cases.h"
#include "motion_cases.h"
#include "setup_file.h"
#include "setup_request.h"

namespace {

using namespace durnell_setup;

// members is appended behind the capacity, so it has to begin with a comma or be empty.
std::string File(const std::string& members) {
    return R"({"format": "durnell-setup", "version": 2, "model": "NVR", "capacity": 4000)" + members + "}";
}

// Each addition is written only when given, makes the file version 2, and reads back as written.
TEST(SetupAdditionsOfLimitsAndMotion, WrittenReadBackAndVersioned) {
    // Without additions the version stays 1 and the text equals that of a call that does not pass
    // them, so older setups are written unchanged.
    SetupAdditions additions;
    const ChannelConfig table = MotionMixChannels();
    EXPECT_EQ(SetupFileVersion(additions), 1);
    EXPECT_EQ(SetupText(table, 3, 4000, {}, {}, {}, additions), SetupText(table, 3, 4000));

    additions.limits = {8, 20, 160};
    additions.motion = MotionMixShares();
    // The measured figures are held in thousandths: 2665250 is written as 2665.25 and 168000 hours
    // as 168.
    additions.measuredGB = 2665250;
    additions.measuredHours = 168000;
    const std::string text = SetupText(table, 3, 4000, {}, {}, {}, additions);
    EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
    // The search covers three whole lines at once, which fixes the order and the indentation of
    // the keys as well as their values.
    EXPECT_NE(text.find("\"bays\": 8,\n  \"maxDiskTB\": 20,\n  \"maxIncomingMbps\": 160,\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\"measuredGB\": 2665.25,\n  \"measuredHours\": 168,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"bitrate\": 4096, \"motion\": 90}"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"motion\": 100"), std::string::npos);  // continuous is not written

    const SetupRead read = ParseSetup(text);
    ASSERT_FALSE(read.error) << read.error.detail;
    Calculation resolved;
    ASSERT_FALSE(CheckSetupForTable(read.setup, std::vector<int>{ModelNvr}, resolved));
    EXPECT_EQ(resolved.limits, additions.limits);
    EXPECT_EQ(resolved.motion, additions.motion);
    ASSERT_TRUE(resolved.measured.has_value());
    // 2665.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(resolved.measured->gigabytes, 2665.25);
    EXPECT_EQ(resolved.measured->hours, 168);
    // Each addition alone raises the version.
    for (int which = 0; which < 3; ++which) {
        SetupAdditions one;
        if (which == 0) one.limits.bays = 4;
        if (which == 1) one.motion.percent[0] = 50;
        // The two measured figures are set together because one without the other is refused on
        // reading.
        if (which == 2) one.measuredGB = one.measuredHours = 1000;
        EXPECT_EQ(SetupFileVersion(one), 2) << which;
    }
}

TEST(SetupAdditionsOfLimitsAndMotion, ThousandthsAsTypedAndAsWritten) {
    // The text becomes a whole number of thousandths, so no rounding creeps in: "0.005" is 5 and
    // "10.100" is 10100. Writing drops trailing zeros, which turns 10100 into "10.1". Blanks
    // around the number are passed over.
    const struct {
        const char* typed;
        std::int64_t thousandths;
        const char* written;
    } cases[] = {{"2665.25", 2665250, "2665.25"}, {"72", 72000, "72"},       {"0.005", 5, "0.005"},
                 {" 662.18 ", 662180, "662.18"},  {"10.100", 10100, "10.1"}, {"0", 0, "0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Thousandths(c.typed), c.thousandths) << c.typed;
        EXPECT_EQ(ThousandthsText(c.thousandths), c.written) << c.typed;
    }
    // Digits are needed on both sides of a point and at most three after it; signs, exponents and
    // decimal commas are refused, as is an empty text.
    for (const char* bad : {"", "-1", "1.", ".5", "1.2345", "1e3", "1,5", "12a", "+3"})
        EXPECT_FALSE(Thousandths(bad).has_value()) << bad;
}

// Bad values are refused with the key that holds them, in files and in batch lines alike.
TEST(SetupAdditionsOfLimitsAndMotion, BadValuesNameTheirKey) {
    // Many values lie one step outside the range, such as 65 bays, 101 percent, or 2000000.001 GB.
    // The 128 Mbps are refused for the TVI model instead. File has already written "model": "NVR",
    // so that case rests on the later "model" key counting.
    const struct {
        const char* members;
        const char* key;
    } cases[] = {
        {R"(, "bays": 0)", "bays"},
        {R"(, "bays": 65)", "bays"},
        {R"(, "maxDiskTB": 101)", "maxDiskTB"},
        {R"(, "maxIncomingMbps": 100001)", "maxIncomingMbps"},
        {R"(, "maxIncomingMbps": 128, "model": "TVI")", "maxIncomingMbps"},
        {R"(, "measuredGB": -5, "measuredHours": 24)", "measuredGB"},
        {R"(, "measuredGB": 1.2345, "measuredHours": 24)", "measuredGB"},
        {R"(, "measuredGB": 2000000.001, "measuredHours": 24)", "measuredGB"},
        {R"(, "channel": [{"motion": 0}])", "channel 1: motion"},
        {R"(, "channel": [{"motion": 101}])", "channel 1: motion"},
        {R"(, "channel": [{"motion": "half"}])", "channel 1: motion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        const SetupRead read = ParseSetup(File(c.members));
        EXPECT_EQ(read.error.problem, SetupProblem::BadValue) << read.error.detail;
        EXPECT_EQ(read.error.key, c.key);
        // The same members go into a batch line, where a bad value throws InputError instead of
        // coming back as an error value.
        EXPECT_THROW((void)Resolve(RequestFromJson(std::string("{\"capacity\": 4000") + c.members + "}")), InputError);
    }
    // One measured figure without the other measures nothing: refused.
    EXPECT_THROW((void)Resolve(RequestFromJson(R"({"capacity": 4000, "measuredGB": 100})")), InputError);
    // Given as strings or numbers alike.
    const Calculation a =
        Resolve(RequestFromJson(R"({"model": "NVR", "capacity": 9, "measuredGB": "662.18", "measuredHours": 72})"));
    const Calculation b =
        Resolve(RequestFromJson(R"({"model": "NVR", "capacity": 9, "measuredGB": 662.18, "measuredHours": "72"})"));
    // One line has the gigabytes as a string and the other the hours, so equality shows that the
    // form makes no difference.
    EXPECT_EQ(a.measured, b.measured);
}

TEST(SetupAdditionsOfLimitsAndMotion, ChannelOptionsAndOverlays) {
    const auto [channel, settings] = ParseChannelOption("3:motion=30,hours=12");
    // The option counts channels from 1 and is returned with that number, not with an index.
    EXPECT_EQ(channel, 3);
    EXPECT_EQ(settings.motion, 30);
    Request base;
    base.capacity = 1000;
    base.allChannels.motion = 50;
    const Calculation c = Resolve(base);
    // Without a channel count of its own the request resolves to four channels, and the setting
    // for all channels reaches those four. Index 4 keeps 100, the value for continuous recording.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.motion.percent[static_cast<std::size_t>(i)], 50);
    EXPECT_EQ(c.motion.percent[4], 100);  // beyond the channel count
}

}  // namespace
