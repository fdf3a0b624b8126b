#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bitrate_table.h"
#include "channel_config.h"
#include "recording_time.h"

namespace {

ChannelConfig Rebuilt(int model, int channels, int standard) { return RebuiltChannelConfig(standard, model, channels); }

struct Tables {
    BitrateTable hd, sd;
    Tables(int channels, int model) { FillBitrateTables(hd, sd, channels, model); }
};

// English wording, as the shipped file has it.
std::string English(const char* key) {
    static const std::map<std::string, std::string> texts = {
        {"CALCUL_COMMON_DATA_DAY", "%d day "},
        {"CALCUL_COMMON_DATA_DAYS", "%d days "},
        {"CALCUL_COMMON_DATA_HOUR", "%d hour"},
        {"CALCUL_COMMON_DATA_HOURS", "%d hours"},
    };
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

struct Example {
    const char* name;
    int model, channels, standard;
    int frameRateOverride;   // 0 keeps the base rate
    int resolutionOverride;  // 0 keeps the default
    std::int64_t disks, capacity;
    int days, hours;
};

class WorkedExample : public ::testing::TestWithParam<Example> {};

TEST_P(WorkedExample, GivesDaysAndHours) {
    const Example& e = GetParam();
    ChannelConfig c = Rebuilt(e.model, e.channels, e.standard);
    for (int i = 0; i < e.channels; ++i) {
        if (e.frameRateOverride) c.frameRate[i] = e.frameRateOverride;
        if (e.resolutionOverride) c.resolution[i] = e.resolutionOverride;
    }
    Tables t(e.channels, e.model);
    RecordingSetup s{e.model, e.channels, e.standard == StandardPal, &c, &t.hd, &t.sd};
    RecordingTime r = ComputeRecordingTime(s, e.capacity * e.disks, e.disks);
    EXPECT_TRUE(r.hasDuration);
    EXPECT_EQ(r.days, e.days);
    EXPECT_EQ(r.hours, e.hours);
    EXPECT_EQ(r.reason, EmptyReason::None);
}

INSTANTIATE_TEST_SUITE_P(
    RecordingTime, WorkedExample,
    ::testing::Values(Example{"960H_NTSC_4ch_1x500", Model960H, 4, StandardNtsc, 0, 0, 1, 500, 9, 3},
                      Example{"HDSDI_NTSC_4ch_1080P_2x1000", ModelHdSdi, 4, StandardNtsc, 0, 0, 2, 1000, 7, 18},
                      Example{"HDSDI_NTSC_8ch_1080P_factor_062_2x2000", ModelHdSdi, 8, StandardNtsc, 0, 0, 2, 2000, 8,
                              14},
                      Example{"NVR_NTSC_16ch_4x3000", ModelNvr, 16, StandardNtsc, 0, 0, 4, 3000, 15, 22},
                      Example{"NVR_PAL_4ch_1x1000", ModelNvr, 4, StandardPal, 0, 0, 1, 1000, 5, 8},
                      Example{"960H_PAL_16ch_3x2000", Model960H, 16, StandardPal, 0, 0, 3, 2000, 27, 19},
                      Example{"AHD720P_PAL_8ch_1x1000", ModelAhd720P, 8, StandardPal, 0, 0, 1, 1000, 3, 19},
                      Example{"TVI_NTSC_16ch_960H_60fps_factor_062_2x4000", ModelTvi, 16, StandardNtsc, 60, Res960H, 2,
                              4000, 11, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingTime, WorkedExampleTextInEnglish) {
    ChannelConfig c = Rebuilt(Model960H, 4, StandardNtsc);
    Tables t(4, Model960H);
    RecordingSetup s{Model960H, 4, false, &c, &t.hd, &t.sd};
    EXPECT_EQ(FormatRecordingTime(s, 500, 1, English), "9 days 3 hours");
}

TEST(RecordingTime, SingularAndMissingParts) {
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 1, 1}, English), "1 day 1 hour");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 0, 5}, English), "5 hours");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 3, 0}, English), "3 days ");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{true, 0, 0}, English), "");
    EXPECT_EQ(FormatRecordingTime(RecordingTime{false, 0, 0}, English), "");
}

TEST(RecordingTime, ResultTextsAreLookedUpOnlyWhenNeeded) {
    std::vector<std::string> asked;
    auto lookup = [&](const char* key) {
        asked.push_back(key);
        return std::string("%d ");
    };
    FormatRecordingTime(RecordingTime{true, 0, 1}, lookup);
    EXPECT_EQ(asked, std::vector<std::string>{"CALCUL_COMMON_DATA_HOUR"});
}

struct EmptyCase {
    const char* name;
    int model, channels, standard;
    std::int64_t disks, capacity;
    EmptyReason reason;
};

class EmptyResult : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyResult, HasNoTextAndSaysWhy) {
    const EmptyCase& e = GetParam();
    ChannelConfig c = Rebuilt(e.model, e.channels, e.standard);
    std::string name = e.name;
    if (name == "all_channels_off") c.record.fill(0);
    if (name == "all_rates_off") c.frameRate.fill(0);
    if (name == "TVI_one_channel_at_2CIF") c.resolution[2] = Res2Cif;
    if (name == "960H_at_1080P_has_no_key") c.resolution[0] = Res1080P;
    if (name == "NVR_beyond_2_31_seconds") {
        for (int i = 0; i < 4; ++i) {
            c.frameRate[i] = 2;
            c.recordHours[i] = 1;
            c.bitrate[i] = 500;
        }
    }
    Tables t(e.channels, e.model);
    RecordingSetup s{e.model, e.channels, e.standard == StandardPal, &c, &t.hd, &t.sd};
    RecordingTime r = ComputeRecordingTime(s, e.capacity * e.disks, e.disks);
    EXPECT_EQ(FormatRecordingTime(r, English), "");
    EXPECT_EQ(r.reason, e.reason);
}

INSTANTIATE_TEST_SUITE_P(
    RecordingTime, EmptyResult,
    ::testing::Values(
        EmptyCase{"all_channels_off", ModelTvi, 4, StandardNtsc, 1, 1000, EmptyReason::NoRecording},
        EmptyCase{"all_rates_off", ModelNvr, 8, StandardPal, 1, 1000, EmptyReason::NoRecording},
        EmptyCase{"capacity_10GB_within_reserve_18", ModelTvi, 4, StandardNtsc, 1, 10, EmptyReason::WithinReserve},
        EmptyCase{"capacity_equal_to_reserve", Model960H, 16, StandardNtsc, 2, 45, EmptyReason::WithinReserve},
        EmptyCase{"TVI_one_channel_at_2CIF", ModelTvi, 4, StandardNtsc, 1, 1000, EmptyReason::NoBitrate},
        EmptyCase{"960H_at_1080P_has_no_key", Model960H, 4, StandardNtsc, 1, 1000, EmptyReason::NoBitrate},
        EmptyCase{"NVR_beyond_2_31_seconds", ModelNvr, 4, StandardNtsc, 5, 2000000000, EmptyReason::TooLong},
        EmptyCase{"unknown_model", -1, 4, StandardNtsc, 1, 1000, EmptyReason::UnknownModel}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingTime, ReserveIsSixtyFourBitForHugeDiskCounts) {
    // 68 GB x 2147483647 disks overflows 32 bits; the capacity must not be inflated by it.
    ChannelConfig c = Rebuilt(ModelTvi, 16, StandardNtsc);
    Tables t(16, ModelTvi);
    RecordingSetup s{ModelTvi, 16, false, &c, &t.hd, &t.sd};
    const std::int64_t disks = 2147483647;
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
        int model;
        int resolution;
        int bitrate;
    } cases[] = {
        {Model960H, ResCif, 0}, {ModelHdSdi, Res1080P, 0}, {ModelNvr, Res1080P, 4096}, {ModelAhd720P, Res720P, 0}};
    for (const auto& c : cases) {
        ChannelConfig cfg = Rebuilt(c.model, 8, StandardPal);
        EXPECT_EQ(cfg.isNvr, c.model == ModelNvr);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(cfg.record[i], 1);
            EXPECT_EQ(cfg.quality[i], QualityVeryHigh);
            EXPECT_EQ(cfg.resolution[i], c.resolution);
            EXPECT_EQ(cfg.frameRate[i], 25);
            EXPECT_EQ(cfg.recordHours[i], 24);
            EXPECT_EQ(cfg.bitrate[i], c.bitrate);
        }
        EXPECT_EQ(cfg.record[8], 0);  // beyond the count nothing changes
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
    for (const auto& c : cases) EXPECT_EQ(FormatCount(c.format, c.n), c.expected) << c.format;
}

TEST(BitrateTables, HdSetFollowsModelAndChannelCount) {
    auto hdValue = [](int channels, int model, int quality, int resolution) {
        Tables t(channels, model);
        const InnerBitrateTable* inner = nullptr;
        float v = -1;
        EXPECT_TRUE(t.hd.Find(quality, inner));
        EXPECT_TRUE(inner && inner->Find(resolution, v));
        return v;
    };
    EXPECT_EQ(hdValue(4, ModelTvi, 4, Res1080P), 6144.0f);
    EXPECT_EQ(hdValue(8, ModelTvi, 4, Res1080P), 8.0f);
    EXPECT_EQ(hdValue(16, ModelAhd720P, 4, Res720P), 3072.0f);
    EXPECT_EQ(hdValue(16, ModelHdSdi, 1, ResD1), 1.35f);
}

TEST(BitrateTables, SdHas720PAtZeroAndNo1080P) {
    Tables t(16, Model960H);
    for (int q = 0; q <= 4; ++q) {
        const InnerBitrateTable* inner = nullptr;
        ASSERT_TRUE(t.sd.Find(q, inner));
        float v = -1;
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

TEST(BitrateTables, ReleaseEmptiesAndRefillWorks) {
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
    ASSERT_TRUE(m.CreateMutex());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&m, t] {
            for (int k = 0; k < 2000; ++k) m.Insert(t * 10000 + k, k);
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(m.Size(), 8000u);
}

}  // namespace
