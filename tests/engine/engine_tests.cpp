/*
 * Tests the recording-time calculation and the parts it rests on: default channel values, clamps,
 * count texts, bitrate tables and the locked map. Tests of the calculation build a configuration,
 * fill tables for the channel count and model, point a RecordingSetup at them, and then compare
 * days, hours, reason, text or daily total. An empty text can have several causes, so the reason
 * is compared as well. Filling keeps the first value of a key, so the global tables have to be
 * released before they are filled for another setup.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bitrate_table.h"
#include "channel_config.h"
#include "random_setups.h"
#include "recording_time.h"
#include "worked_examples.h"

namespace {

using engine_test::English;

// Turns the argument order round: here the model comes first, while RebuiltChannelConfig wants the
// standard first. All three are plain ints, so the compiler would accept them in the wrong order.
ChannelConfig Rebuilt(int model, int channels, int standard) { return RebuiltChannelConfig(standard, model, channels); }

// A pair of tables filled on construction for one channel count and model, which keeps the tests
// off the global HdBitrates and SdBitrates. A RecordingSetup points into it, so it has to outlive
// every calculation made with that setup.
struct Tables {
    BitrateTable hd, sd;
    Tables(int channels, int model) { FillBitrateTables(hd, sd, channels, model); }
};

TEST(RecordingTime, WorkedExamplesGiveTheirDaysHoursAndText) {
    for (const WorkedExample& e : kWorkedExamples) {
        SCOPED_TRACE(e.name);
        const ChannelConfig c = WorkedExampleChannels(e);
        Tables t(e.channels, e.model);
        RecordingSetup s{e.model, e.channels, e.standard == StandardPal, &c, &t.hd, &t.sd};
        const RecordingTime r = ComputeRecordingTime(s, e.capacity * e.disks, e.disks);
        EXPECT_EQ(r.hasDuration, true);
        EXPECT_EQ(r.days, e.days);
        EXPECT_EQ(r.hours, e.hours);
        EXPECT_EQ(r.reason, EmptyReason::None);
        EXPECT_EQ(FormatRecordingTime(r, English), e.text);
    }
}

TEST(RecordingTime, SingularAndMissingParts) {
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 1, 1}, English), "1 day 1 hour");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 0, 5}, English), "5 hours");
    // The space after the days stays when no hours follow, and a part that is zero is left out
    // altogether.
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 3, 0}, English), "3 days ");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 0, 0}, English), "");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{false, 0, 0}, English), "");
}

TEST(RecordingTime, ResultTextsAreLookedUpOnlyWhenNeeded) {
    // Notes every key the formatter asks for. With 0 days and 1 hour the list must hold the hour
    // key alone; a lookup of the day text would make it longer.
    std::vector<std::string> asked;
    auto lookup = [&](const char* key) {
        asked.push_back(key);
        return std::string("%d ");
    };
    FormatRecordingTime(RecordingTime{true, 0, 1}, lookup);
    EXPECT_EQ(asked, std::vector<std::string>{"CALCUL_COMMON_DATA_HOUR"});
}

using ChannelChange = void (*)(ChannelConfig&);

// One setup that has to end in an empty result, with the reason expected for it. The capacity is
// that of one disk.
struct EmptyCase {
    const char* name;
    int model, channels, standard;
    std::int64_t disks, capacity;
    EmptyReason reason;
    ChannelChange change;  // what sets the case up on the rebuild defaults; null for none
};

class EmptyResult : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyResult, HasNoTextAndSaysWhy) {
    const EmptyCase& e = GetParam();
    ChannelConfig c = Rebuilt(e.model, e.channels, e.standard);
    if (e.change) e.change(c);
    Tables t(e.channels, e.model);
    RecordingSetup s{e.model, e.channels, e.standard == StandardPal, &c, &t.hd, &t.sd};
    RecordingTime r = ComputeRecordingTime(s, e.capacity * e.disks, e.disks);
    EXPECT_EQ(FormatRecordingTime(r, English), "");
    EXPECT_EQ(r.reason, e.reason);
}

void AllOff(ChannelConfig& c) { c.record.fill(0); }
void AllRatesOff(ChannelConfig& c) { c.frameRate.fill(0); }
// 2CIF is a key of the SD table but of no HD one, and 1080P the other way round, so this change
// and the next each ask for a value their model's table lacks.
void ThirdAt2Cif(ChannelConfig& c) { c.resolution[2] = Res2Cif; }
void FirstAt1080P(ChannelConfig& c) { c.resolution[0] = Res1080P; }
// Four channels at 500 kbit/s for one hour come to 4 × 500 × 3600 / 8 = 900,000 KB a day before
// any factor, so the 10^10 GB of its case last far beyond 2^31 seconds.
void SlowestNvr(ChannelConfig& c) {
    for (int i = 0; i < 4; ++i) {
        c.frameRate[i] = 2;
        c.recordHours[i] = 1;
        c.bitrate[i] = 500;
    }
}

// The capacity rows stand close to the edges. 2 × 45 GB equals the reserves and still counts as
// within them; 19 GB less 18 leaves 1 GB, about 27 minutes at 52.73 GB a day; two NVR disks of 69
// GB leave 2 GB, about 4 minutes at 735.75 GB a day. The names go to GoogleTest unchanged, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RecordingTime, EmptyResult,
    ::testing::Values(
        EmptyCase{"all_channels_off", ModelTvi, 4, StandardNtsc, 1, 1000, EmptyReason::NoRecording, AllOff},
        EmptyCase{"all_rates_off", ModelNvr, 8, StandardPal, 1, 1000, EmptyReason::NoRecording, AllRatesOff},
        EmptyCase{"capacity_10GB_within_reserve_18", ModelTvi, 4, StandardNtsc, 1, 10, EmptyReason::WithinReserve,
                  nullptr},
        EmptyCase{"capacity_equal_to_reserve", Model960H, 16, StandardNtsc, 2, 45, EmptyReason::WithinReserve, nullptr},
        EmptyCase{"one_GB_beyond_the_reserve_records_under_an_hour", Model960H, 4, StandardNtsc, 1, 19,
                  EmptyReason::UnderAnHour, nullptr},
        EmptyCase{"NVR_16ch_two_GB_beyond_the_reserves", ModelNvr, 16, StandardPal, 2, 69, EmptyReason::UnderAnHour,
                  nullptr},
        EmptyCase{"TVI_one_channel_at_2CIF", ModelTvi, 4, StandardNtsc, 1, 1000, EmptyReason::NoBitrate, ThirdAt2Cif},
        EmptyCase{"960H_at_1080P_has_no_key", Model960H, 4, StandardNtsc, 1, 1000, EmptyReason::NoBitrate,
                  FirstAt1080P},
        EmptyCase{"NVR_beyond_2_31_seconds", ModelNvr, 4, StandardNtsc, 5, 2000000000, EmptyReason::TooLong,
                  SlowestNvr},
        EmptyCase{"unknown_model", -1, 4, StandardNtsc, 1, 1000, EmptyReason::UnknownModel, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// NVR, NTSC, 16 channels at the defaults: 18,287,233 GB on one disk lands exactly on 2^31 seconds.
TEST(RecordingTime, TwoToTheThirtyFirstSecondsIsTheFirstEmptyResult) {
    const ChannelConfig c = Rebuilt(ModelNvr, 16, StandardNtsc);
    Tables t(16, ModelNvr);
    RecordingSetup s{ModelNvr, 16, false, &c, &t.hd, &t.sd};
    // One gigabyte less than the limit case. 2^31 seconds are 24855 days 3 hours and 14 minutes,
    // so this is the longest time that can be shown.
    const RecordingTime below = ComputeRecordingTime(s, 18287232, 1);
    EXPECT_EQ(below.reason, EmptyReason::None);
    EXPECT_EQ(FormatRecordingTime(below, English), "24855 days 3 hours");
    const RecordingTime at = ComputeRecordingTime(s, 18287233, 1);
    EXPECT_EQ(at.reason, EmptyReason::TooLong);
    EXPECT_EQ(FormatRecordingTime(at, English), "");
}

TEST(RecordingTime, ReserveIsSixtyFourBitForHugeDiskCounts) {
    // 68 GB x 2147483647 disks overflows 32 bits; the capacity must not be inflated by it.
    ChannelConfig c = Rebuilt(ModelTvi, 16, StandardNtsc);
    Tables t(16, ModelTvi);
    RecordingSetup s{ModelTvi, 16, false, &c, &t.hd, &t.sd};
    const std::int64_t disks = 2147483647;
    // The usable capacity is (60 - 68) × 2147483647, a negative number. In 32 bits the reserve of
    // 68 × 2147483647 would wrap to -68 and leave the whole capacity in place.
    RecordingTime r = ComputeRecordingTime(s, std::int64_t{60} * disks, disks);
    EXPECT_EQ(r.reason, EmptyReason::WithinReserve);
    EXPECT_EQ(FormatRecordingTime(r, English), "");
}

TEST(RecordingTime, LargeCapacityProductDoesNotWrap) {
    ChannelConfig c = Rebuilt(ModelNvr, 16, StandardNtsc);
    Tables t(16, ModelNvr);
    RecordingSetup s{ModelNvr, 16, false, &c, &t.hd, &t.sd};
    // 5 x 10^9 GB at 16 x 4096 kbit/s: about 4.3 million days, beyond 2^31 seconds.
    EXPECT_EQ(ComputeRecordingTime(s, std::int64_t{1000000000} * 5, 5).reason, EmptyReason::TooLong);
}

TEST(RecordingTime, ChannelWithRateZeroAddsNothing) {
    ChannelConfig c = Rebuilt(ModelTvi, 4, StandardNtsc);
    Tables t(4, ModelTvi);
    RecordingSetup s{ModelTvi, 4, false, &c, &t.hd, &t.sd};
    const float full = DailyTotal(s);
    c.frameRate[3] = 0;
    // Four equal channels share the total, so stopping one leaves three quarters of it.
    EXPECT_FLOAT_EQ(DailyTotal(s), full * 3 / 4);
}

TEST(RecordingTime, ReaderStopsAtChannelCount) {
    ChannelConfig c = Rebuilt(Model960H, 16, StandardNtsc);
    Tables t(4, Model960H);
    RecordingSetup s4{Model960H, 4, false, &c, &t.hd, &t.sd};
    const float four = DailyTotal(s4);
    c.quality[10] = 99;  // channel 11 is beyond the count and never looked up
    EXPECT_FLOAT_EQ(DailyTotal(s4), four);
}

TEST(RecordingTime, ReservesByModelAndChannels) {
    EXPECT_EQ(ReservePerDisk(Model960H, 16), 45);
    EXPECT_EQ(ReservePerDisk(ModelAhd720P, 16), 45);
    EXPECT_EQ(ReservePerDisk(ModelNvr, 16), 68);
    EXPECT_EQ(ReservePerDisk(ModelCvi, 8), 35);
    EXPECT_EQ(ReservePerDisk(ModelHdSdi, 4), 18);
    EXPECT_EQ(ReservePerDisk(ModelHdSdi, 5), 0);
}

TEST(ChannelValues, RebuildDefaultsByModel) {
    const struct {
        int model, standard, channels, resolution, frameRate, bitrate;
    } cases[] = {
        {Model960H, StandardNtsc, 16, ResCif, 30, 0},     {Model960H, StandardPal, 8, ResCif, 25, 0},
        {ModelHdSdi, StandardPal, 8, Res1080P, 25, 0},    {ModelHdSdiUniv, StandardNtsc, 16, Res1080P, 30, 0},
        {ModelNvr, StandardNtsc, 16, Res1080P, 30, 4096}, {ModelNvr, StandardPal, 8, Res1080P, 25, 4096},
        {ModelTvi, StandardNtsc, 16, Res1080P, 30, 0},    {ModelCvi, StandardPal, 16, Res1080P, 25, 0},
        {ModelAhd720P, StandardPal, 8, Res720P, 25, 0},   {ModelAhd720P, StandardNtsc, 4, Res720P, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ModelTypeName(c.model)) + " " + std::to_string(c.channels));
        ChannelConfig cfg = Rebuilt(c.model, c.channels, c.standard);
        EXPECT_EQ(cfg.isNvr, c.model == ModelNvr);
        for (int i = 0; i < c.channels; ++i) {
            EXPECT_EQ(cfg.record[i], 1);
            EXPECT_EQ(cfg.quality[i], QualityVeryHigh);
            EXPECT_EQ(cfg.resolution[i], c.resolution);
            EXPECT_EQ(cfg.frameRate[i], c.frameRate);
            EXPECT_EQ(cfg.recordHours[i], 24);
            EXPECT_EQ(cfg.bitrate[i], c.bitrate);
        }
        // With kMaxChannels channels there is no element behind the last one, and the index would
        // leave the array.
        if (c.channels < ChannelConfig::kMaxChannels) {
            EXPECT_EQ(cfg.record[c.channels], 0);  // beyond the count nothing changes
        }
    }
    ChannelConfig none = Rebuilt(-1, 4, StandardNtsc);
    EXPECT_EQ(none.resolution[0], 0);
}

TEST(ChannelValues, TypedValuesAreClamped) {
    const struct {
        int in, hours, bitrate;
    } cases[] = {{0, 24, 8192},    {-5, 24, 8192},   {1, 1, 500},           {7, 7, 500},
                 {24, 24, 500},    {25, 24, 500},    {499, 24, 500},        {500, 24, 500},
                 {8192, 24, 8192}, {8193, 24, 8192}, {2147483647, 24, 8192}};
    // One input goes to both clamps. Zero and negative numbers give the upper bound, 24 and 8192,
    // not the lower one, while 1 counts as typed: 1 hour, and 500 kbit/s.
    for (const auto& c : cases) {
        EXPECT_EQ(ClampRecordHours(c.in), c.hours) << c.in;
        EXPECT_EQ(ClampBitrate(c.in), c.bitrate) << c.in;
    }
}

TEST(FormatCount, FillsOnlyTheFirstIntegerConversion) {
    const struct {
        const char* format;
        int n;
        const char* expected;
    } cases[] = {
        {"%d days ", 9, "9 days "},
        {"%i hours", 3, "3 hours"},
        {"%u h", 7, "7 h"},
        {"%3d|", 5, "  5|"},
        {"%-3d|", 5, "5  |"},
        {"%03d", 5, "005"},
        {"%ld days", 2, "2 days"},
        {"100%% %d", 4, "100% 4"},
        {"%s %d", 4, "%s 4"},
        {"%n%d", 4, "%n4"},
        {"%d %d", 4, "4 %d"},
        {"no number", 4, "no number"},
        {"trailing %", 4, "trailing %"},
        {"%999999999d", 1, "                               1"},
        {"%.999999999d", 1, "00000000000000000000000000000001"},
        {"%x %d", 4, "%x 4"},
        {"", 4, ""},
    };
    // Conversions such as %s, %x and %n, and a second %d, are copied as plain text, since there is
    // no argument for them, while %% becomes a single sign. Huge widths and precisions are cut to
    // a few dozen characters.
    for (const auto& c : cases) EXPECT_EQ(FormatCount(c.format, c.n), c.expected) << c.format;
}

// A text parsed once fills every count as printf fills the same conversion.
TEST(FormatCount, ParsedOnceFillsEveryCount) {
    const char* const formats[] = {"%d days ", "%i h", "%u h", "%3d|", "%-3d|", "%03d", "%+d", "% d", "x%.2dy"};
    const int counts[] = {0, 1, 2, 9, 23, 100, 24855, -3};
    for (const char* format : formats) {
        const CountFormat parsed(format);
        for (const int n : counts) {
            char expected[64];
            // printf wants an unsigned argument for %u, so -3 is expected as 4294967293 where int
            // has 32 bits. Looking for the letter is enough, as "%u h" is the only format here
            // with a u in it.
            if (std::string_view(format).find('u') != std::string_view::npos)
                std::snprintf(expected, sizeof expected, format, static_cast<unsigned>(n));
            else
                std::snprintf(expected, sizeof expected, format, n);
            EXPECT_EQ(parsed.Format(n), expected) << format << " " << n;
        }
    }
}

// Every value of the three constant sets, as published for the recorders, row = quality 0..4.
TEST(BitrateTables, EveryQualityAndResolutionValue) {
    // Columns follow these keys and rows the quality. HD has no 2CIF column and SD no 1080P, so a
    // column number alone does not name a resolution.
    const int hdKeys[5] = {ResCif, ResD1, Res960H, Res720P, Res1080P};
    const int sdKeys[5] = {ResCif, Res2Cif, ResD1, Res960H, Res720P};
    const float hdKbps[5][5] = {{256, 460, 512, 2048, 4096},
                                {512, 921, 1024, 2304, 4608},
                                {768, 1382, 1536, 2560, 5120},
                                {1024, 1843, 2048, 2816, 5632},
                                {1280, 2304, 2560, 3072, 6144}};
    // These are in Mbit/s, for the sets with 8 and 16 channels: at the top quality 8.0 × 1024 is
    // the 8192 kbit/s of a 1080P channel, where the kbit/s table has 6144.
    const float hdMbps[5][5] = {{0.5f, 0.9f, 1.0f, 3.0f, 6.0f},
                                {0.75f, 1.35f, 1.5f, 3.25f, 6.5f},
                                {1.0f, 1.8f, 2.0f, 3.5f, 7.0f},
                                {1.25f, 2.25f, 2.5f, 3.75f, 7.5f},
                                {1.5f, 2.7f, 3.0f, 4.0f, 8.0f}};
    const float sdKbps[5][5] = {{256, 384, 461, 512, 0},
                                {512, 768, 922, 1024, 0},
                                {768, 1152, 1382, 1536, 0},
                                {1024, 1536, 1843, 2048, 0},
                                {1280, 1920, 2304, 2560, 0}};
    const struct {
        const char* name;
        int channels, model;
        bool hd;
        const int* keys;
        const float (*values)[5];
    } sets[] = {
        {"HD kbit/s, TVI 4ch", 4, ModelTvi, true, hdKeys, hdKbps},
        {"HD kbit/s, AHD_720P 16ch", 16, ModelAhd720P, true, hdKeys, hdKbps},
        {"HD Mbit/s, TVI 8ch", 8, ModelTvi, true, hdKeys, hdMbps},
        {"HD Mbit/s, HD-SDI 16ch", 16, ModelHdSdi, true, hdKeys, hdMbps},
        {"SD kbit/s, 960H 16ch", 16, Model960H, false, sdKeys, sdKbps},
    };
    for (const auto& set : sets) {
        Tables t(set.channels, set.model);
        const BitrateTable& table = set.hd ? t.hd : t.sd;
        for (int q = 0; q < 5; ++q)
            for (int r = 0; r < 5; ++r) {
                SCOPED_TRACE(std::string(set.name) + ", quality " + std::to_string(q) + ", resolution " +
                             std::to_string(set.keys[r]));
                const InnerBitrateTable* inner = nullptr;
                float v = -1;
                // The lookup takes two steps, quality to inner table and resolution to value.
                // ASSERT ends the test at a miss, before the null inner pointer is used, and the
                // starting -1 is a value none of the tables holds.
                ASSERT_EQ(table.Find(q, inner), true);
                ASSERT_EQ(inner->Find(set.keys[r], v), true);
                EXPECT_EQ(v, set.values[q][r]);
            }
    }
}

TEST(BitrateTables, SdHas720PAtZeroAndNo1080P) {
    Tables t(16, Model960H);
    for (int q = 0; q <= 4; ++q) {
        const InnerBitrateTable* inner = nullptr;
        ASSERT_TRUE(t.sd.Find(q, inner));
        float v = -1;
        // A key holding 0 is found, a missing key is not. 720P on SD is the first kind and 1080P
        // the second, so what Find returns has to be checked along with the value.
        EXPECT_TRUE(inner->Find(Res720P, v));
        EXPECT_EQ(v, 0.0f);
        EXPECT_FALSE(inner->Find(Res1080P, v));
    }
    const InnerBitrateTable* inner = nullptr;
    EXPECT_FALSE(t.hd.Find(5, inner));
    ASSERT_TRUE(t.hd.Find(0, inner));
    float v;
    EXPECT_FALSE(inner->Find(Res2Cif, v));
}

// Flat copies of the tables give the same totals as the tables, bit for bit, for every model and
// channel count: random channels, missing keys (2CIF on HD, 1080P on 960H) and unknown codes too.
TEST(BitrateTables, FlatCopiesGiveTheSameTotals) {
    // The order matters: rounds below 100 draw from the first seven entries, later ones from all
    // ten, which adds 7, 25 and -1.
    const int resolutions[] = {0, ResCif, Res2Cif, ResD1, Res960H, Res720P, Res1080P, 7, 25, -1};
    std::uint64_t state = 17;
    const auto next = [&state](int n) {
        // The state starts from a fixed number, so a failure comes back in the next run. Unsigned
        // arithmetic wraps by definition, and the shift takes the upper bits because the low bits
        // of such a generator repeat after few steps.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (int model = 0; model < ModelTypeCount; ++model) {
        for (const int channels : {4, 8, 16}) {
            Tables t(channels, model);
            const FlatBitrateTable hd(t.hd), sd(t.sd);
            for (int round = 0; round < 200; ++round) {
                ChannelConfig c = Rebuilt(model, channels, next(2));
                for (int i = 0; i < channels; ++i) {
                    c.record[i] = next(4) != 0;
                    c.quality[i] = next(7) - 1;  // -1 and 5 are no quality
                    c.resolution[i] = resolutions[next(round < 100 ? 7 : 10)];
                    c.frameRate[i] = next(3) == 0 ? 30 : next(61);
                    c.recordHours[i] = 1 + next(24);
                    // Spans the whole allowed range, 500 to 500 + 7692 = 8192.
                    c.bitrate[i] = 500 + next(7693);
                }
                const RecordingSetup s{model, channels, c.videoStandard == StandardPal, &c, &t.hd, &t.sd};
                const std::int64_t capacity = 1 + next(100000);
                const RecordingTime locked = ComputeRecordingTime(s, capacity, 2);
                const RecordingTime flat = ComputeRecordingTime(s, hd, sd, capacity, 2);
                SCOPED_TRACE(::testing::Message()
                             << "model " << model << ", " << channels << " channels, round " << round);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(flat.dailyTotal),
                          std::bit_cast<std::uint32_t>(locked.dailyTotal));
                EXPECT_EQ(flat.days, locked.days);
                EXPECT_EQ(flat.hours, locked.hours);
                EXPECT_EQ(flat.reason, locked.reason);
            }
        }
    }
}

TEST(BitrateTables, ReleaseEmptiesAndRefillWorks) {
    // These tables are global and filling keeps existing keys, so anything left in them has to go
    // first.
    ReleaseBitrateTables();
    FillBitrateTables(4, ModelTvi);
    const InnerBitrateTable* inner = nullptr;
    ASSERT_TRUE(HdBitrates.Find(3, inner));
    ReleaseBitrateTables();
    EXPECT_FALSE(HdBitrates.Find(3, inner));
    EXPECT_EQ(HdBitrates.Size(), 0u);
    EXPECT_EQ(SdBitrates.Size(), 0u);
    FillBitrateTables(8, ModelTvi);
    EXPECT_EQ(HdBitrates.Size(), 5u);
    ReleaseBitrateTables();
}

TEST(BitrateTables, FillingTwiceKeepsTheFirstValues) {
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 4, ModelTvi);
    // Eight channels would bring the Mbit/s values, 8.0 for the key read below, but 6144 stays.
    // Another channel count therefore needs a release or new tables first.
    FillBitrateTables(hd, sd, 8, ModelTvi);  // keys exist: old values stay, nothing dangles
    const InnerBitrateTable* inner = nullptr;
    float v = 0;
    ASSERT_TRUE(hd.Find(4, inner));
    ASSERT_TRUE(inner->Find(Res1080P, v));
    EXPECT_EQ(v, 6144.0f);
}

TEST(LockedMap, InsertKeepsExistingAndFindOnEmpty) {
    LockedMap<int, float> m;
    float v = 7;
    EXPECT_FALSE(m.Find(1, v));
    EXPECT_EQ(v, 7.0f);
    ASSERT_TRUE(m.CreateMutex());
    m.Insert(1, 2.5f);
    // A second insert under the same key is dropped and does not replace the value.
    m.Insert(1, 9.0f);
    ASSERT_TRUE(m.Find(1, v));
    EXPECT_EQ(v, 2.5f);
    EXPECT_FALSE(m.Find(2, v));
    m.Clear();
    EXPECT_FALSE(m.Find(1, v));
}

TEST(LockedMap, WorksWithoutMutex) {
    LockedMap<int, int> m;
    EXPECT_FALSE(m.HasMutex());
    m.Insert(3, 4);
    int v = 0;
    EXPECT_TRUE(m.Find(3, v));
    EXPECT_EQ(v, 4);
}

TEST(LockedMap, OperationsAreAtomicAcrossThreads) {
    LockedMap<int, int> m;
    // Has to come before the threads start, as without the mutex nothing would keep their inserts
    // apart.
    ASSERT_TRUE(m.CreateMutex());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&m, t] {
            // Keys of different threads never meet, since k stays below 10000: thread 1 uses 10000
            // to 11999. All 4 × 2000 inserts are thus new keys, and one lost to a race shows as a
            // size below 8000.
            for (int k = 0; k < 2000; ++k) m.Insert(t * 10000 + k, k);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(m.Size(), 8000u);
}

}  // namespace
