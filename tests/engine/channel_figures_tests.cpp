/*
 * Checks that the figures for single channels agree with the recording time worked out for the
 * whole recorder. The fixture builds a configuration, fills the bitrate tables, points a setup at
 * both and calls ComputeFigures, and the parameterised tests compare the result with DailyTotal
 * and ComputeRecordingTime. Further tests pin the units of one channel, the treatment of channels
 * that have no bitrate, and the figures with a disk array. A setup holds plain pointers, so its
 * configuration and tables have to outlive the calls made with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "bitrate_table.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "recording_time.h"

namespace {

struct FigureCase {
    const char* name;
    int model, channels, standard;
    std::function<void(ChannelConfig&)> change;  // on top of the rebuild defaults
    std::int64_t disks, capacity;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FigureCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

// Computes the figures once for each test. The setup points into the fixture's own members, which
// live until the test ends, and GoogleTest makes a new fixture for every test, so no change
// carries over.
class ChannelFiguresAddUp : public ::testing::TestWithParam<FigureCase> {
protected:
    void SetUp() override {
        const FigureCase& e = GetParam();
        config = RebuiltChannelConfig(e.standard, e.model, e.channels);
        if (e.change) e.change(config);
        FillBitrateTables(hd, sd, e.channels, e.model);
        setup = RecordingSetup{e.model, e.channels, e.standard == StandardPal, &config, &hd, &sd};
        // The total capacity goes in along with the disk count because the reserve is taken per
        // disk: 3 × 2000 GB gives 6000, less three reserves.
        figures = ComputeFigures(setup, e.capacity * e.disks, e.disks);
    }
    ChannelConfig config;
    BitrateTable hd, sd;
    RecordingSetup setup;
    RecorderFigures figures;
};

TEST_P(ChannelFiguresAddUp, TermsSumToTheDailyTotalOfTheResult) {
    const FigureCase& e = GetParam();
    // Summed the way the daily total is summed, the terms give it to the last bit.
    float sum = 0;
    double gb = 0, mbps = 0;
    for (int i = 0; i < figures.channelCount; ++i) {
        // The cast narrows the running sum to single precision after every channel; adding up in
        // double and narrowing once at the end could round to a neighbouring value and break the
        // exact comparison.
        sum = static_cast<float>(sum + figures.channels[i].kbPerDay);
        gb += figures.channels[i].gbPerDay;
        mbps += figures.channels[i].mbps;
    }
    EXPECT_EQ(sum, DailyTotal(setup));
    EXPECT_EQ(figures.dailyTotal, DailyTotal(setup));
    // The tolerance is relative, about 0.0009 GB on 912 GB a day, and shrinks to zero when every
    // channel is off, where both sides must be exactly 0.
    EXPECT_NEAR(gb, figures.dailyGB, 1e-6 * figures.dailyGB);
    EXPECT_NEAR(mbps, figures.mbps, 1e-6 * figures.mbps);
    EXPECT_EQ(figures.channelCount, e.channels);
    EXPECT_TRUE(figures.priced);
}

TEST_P(ChannelFiguresAddUp, ResultIsTheCalculatedOne) {
    const FigureCase& e = GetParam();
    const RecordingTime expected = ComputeRecordingTime(setup, e.capacity * e.disks, e.disks);
    EXPECT_EQ(figures.result.hasDuration, expected.hasDuration);
    EXPECT_EQ(figures.result.days, expected.days);
    EXPECT_EQ(figures.result.hours, expected.hours);
    EXPECT_EQ(figures.result.reason, expected.reason);
    EXPECT_EQ(figures.dailyGB, DailyVolume(expected.dailyTotal));
    EXPECT_EQ(figures.usableGB, e.capacity * e.disks - ReservePerDisk(e.model, e.channels) * e.disks);
}

TEST_P(ChannelFiguresAddUp, SwitchedOffChannelsShowZero) {
    for (int i = 0; i < figures.channelCount; ++i) {
        if (config.record[i] != 0) continue;
        EXPECT_EQ(figures.channels[i].kbPerDay, 0.0) << "channel " << i + 1;
        EXPECT_EQ(figures.channels[i].mbps, 0.0) << "channel " << i + 1;
    }
}

void Mixed(ChannelConfig& c) {
    c.record[1] = 0;
    c.quality[2] = QualityLow;
    c.recordHours[3] = 7;
}

INSTANTIATE_TEST_SUITE_P(
    Setups, ChannelFiguresAddUp,
    ::testing::Values(FigureCase{"960H NTSC 4ch defaults", Model960H, 4, StandardNtsc, nullptr, 1, 500},
                      FigureCase{"960H PAL 16ch mixed", Model960H, 16, StandardPal, Mixed, 3, 2000},
                      FigureCase{"HD-SDI 4ch from the kbit table", ModelHdSdi, 4, StandardNtsc, Mixed, 2, 1000},
                      FigureCase{"HD-SDI 8ch 1080P at 30 fps: factor 0.62", ModelHdSdi, 8, StandardNtsc, nullptr, 2,
                                 2000},
                      FigureCase{"TVI 16ch 960H at 60 fps: factor 0.62", ModelTvi, 16, StandardNtsc,
                                 [](ChannelConfig& c) {
                                     for (int i = 0; i < 16; ++i) {
                                         c.resolution[i] = Res960H;
                                         c.frameRate[i] = 60;
                                     }
                                     c.record[15] = 0;
                                 },
                                 2, 4000},
                      FigureCase{"NVR 16ch bitrates and hours vary", ModelNvr, 16, StandardNtsc,
                                 [](ChannelConfig& c) {
                                     for (int i = 0; i < 16; ++i) {
                                         // Bitrates run from 500 to 500 + 431 × 15 = 6965, within
                                         // the 500 to 8192 range, so no two channels have the same
                                         // bitrate.
                                         c.bitrate[i] = 500 + 431 * i;
                                         c.recordHours[i] = 1 + i;
                                         c.frameRate[i] = 1 + 2 * i;
                                     }
                                     c.record[0] = 0;
                                 },
                                 4, 3000},
                      FigureCase{"NVR PAL 4ch", ModelNvr, 4, StandardPal, nullptr, 1, 1000},
                      FigureCase{"AHD_720P PAL 8ch mixed", ModelAhd720P, 8, StandardPal, Mixed, 1, 1000},
                      FigureCase{"CVI 8ch every channel off", ModelCvi, 8, StandardNtsc,
                                 [](ChannelConfig& c) { c.record = {}; }, 1, 1000},
                      FigureCase{"TVI 4ch a 2CIF channel switched off: priced", ModelTvi, 4, StandardNtsc,
                                 [](ChannelConfig& c) {
                                     // 2CIF has no entry in the HD tables, but a channel that does
                                     // not record needs none, so the result still counts as
                                     // priced.
                                     c.resolution[2] = Res2Cif;
                                     c.record[2] = 0;
                                 },
                                 1, 1000}),
    [](const auto& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores here, and the names must still
        // differ after the replacement: "HD-SDI 4ch" becomes HD_SDI_4ch. isalnum needs the
        // unsigned value because its behaviour is undefined for a negative char.
        for (const char* p = info.param.name; *p; ++p)
            name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return name;
    });

TEST(ChannelFigures, FigureOfOneChannelInUnits) {
    // 960H NTSC default: 1280 kbit/s for 24 hours.
    ChannelConfig c = RebuiltChannelConfig(StandardNtsc, Model960H, 4);
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 4, Model960H);
    const RecorderFigures f = ComputeFigures({Model960H, 4, false, &c, &hd, &sd}, 500, 1);
    EXPECT_EQ(f.channels[0].kbPerDay, 1280.0 * 24 * 3600 / 8);
    EXPECT_EQ(f.channels[0].mbps, 1.25);
    EXPECT_EQ(f.mbps, 5.0);
    EXPECT_EQ(f.usableGB, 500 - 18);
    // Four channels take 55296000 KB or 52.73 GB a day, and 482 / 52.73 = 9.14 days, whose
    // fraction is 3.4 hours, cut to 3.
    EXPECT_EQ(f.result.days, 9);
    EXPECT_EQ(f.result.hours, 3);
}

// A channel without a bitrate for the model: the result stays empty as the calculation has it,
// but every other channel keeps the figures it has with the unpriced ones switched off.
TEST(ChannelFigures, UnpricedChannelsLeaveTheOthersTheirFigures) {
    const struct {
        const char* name;
        int model, channels;
        std::vector<int> unpriced;  // channel indices given 2CIF, which no HD table prices
    } cases[] = {
        {"TVI 4ch from the kbit table, channel 3", ModelTvi, 4, {2}},
        {"TVI 4ch, the first channel", ModelTvi, 4, {0}},
        {"HD-SDI 16ch scaled, channels 2 and 16", ModelHdSdi, 16, {1, 15}},
        {"AHD_720P 8ch, the last channel", ModelAhd720P, 8, {7}},
    };
    for (const auto& e : cases) {
        SCOPED_TRACE(e.name);
        ChannelConfig c = RebuiltChannelConfig(StandardNtsc, e.model, e.channels);
        // The remainder keeps the index in range: 0 with 4 channels, 4 with 8 or 16.
        c.recordHours[4 % e.channels] = 9;  // a priced channel of its own size
        BitrateTable hd, sd;
        FillBitrateTables(hd, sd, e.channels, e.model);
        // Copied after the hours are set, so the two configurations differ only in the unpriced
        // channels: 2CIF in one, switched off in the other.
        ChannelConfig withoutThem = c;
        for (int i : e.unpriced) {
            c.resolution[i] = Res2Cif;
            withoutThem.record[i] = 0;
        }
        const RecordingSetup setup{e.model, e.channels, false, &c, &hd, &sd};
        const RecorderFigures f = ComputeFigures(setup, 4000, 2);
        const RecorderFigures others = ComputeFigures({e.model, e.channels, false, &withoutThem, &hd, &sd}, 4000, 2);

        EXPECT_FALSE(f.priced);
        EXPECT_TRUE(others.priced);
        for (int i = 0; i < e.channels; ++i) {
            const bool unpriced = std::find(e.unpriced.begin(), e.unpriced.end(), i) != e.unpriced.end();
            EXPECT_EQ(f.channels[i].priced, !unpriced) << "channel " << i + 1;
            EXPECT_EQ(f.channels[i].kbPerDay, others.channels[i].kbPerDay) << "channel " << i + 1;
            EXPECT_EQ(f.channels[i].mbps, others.channels[i].mbps) << "channel " << i + 1;
            // Equal figures alone would also pass if both sides were zero, so priced channels must
            // be above it.
            if (!unpriced) {
                EXPECT_GT(f.channels[i].kbPerDay, 0.0) << "channel " << i + 1;
            }
        }
        // No total, and the result the calculation gives: empty, for want of a bitrate.
        EXPECT_EQ(f.dailyTotal, 0.0f);
        EXPECT_EQ(f.dailyTotal, DailyTotal(setup));
        EXPECT_EQ(f.result.hasDuration, false);
        EXPECT_EQ(f.result.reason, EmptyReason::NoBitrate);
        EXPECT_EQ(f.usableGB, others.usableGB);
    }
}

}  // namespace

namespace {

// With an array the figures are those of the array's capacity and data disks; plain disks are the
// figures as they always were.
TEST(ChannelFigures, WithAnArray) {
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 16, ModelTvi);
    const ChannelConfig config = RebuiltChannelConfig(StandardNtsc, ModelTvi, 16);
    const RecordingSetup setup{ModelTvi, 16, false, &config, &hd, &sd};
    const struct {
        const char* name;
        DiskArray array;
        std::int64_t disks;
        std::int64_t usableGB;
        const char* result;
    } cases[] = {
        {"plain", {}, 8, 8 * 8000 - 8 * 68, "69d 13h"},
        {"RAID 6 with a spare", {ArrayLevel::Raid6, 1}, 8, 5 * 8000 - 7 * 68, "43d 7h"},
        {"RAID 6 with too few disks", {ArrayLevel::Raid6, 1}, 4, 0, "refused"},
    };
    for (const auto& c : cases) {
        // Takes the capacity of one disk, where ComputeFigures takes that of all of them together.
        const RecorderFigures f = ComputeArrayFigures(setup, c.array, 8000, c.disks);
        const RecordingTime& t = f.result;
        EXPECT_EQ(f.usableGB, c.usableGB) << c.name;
        // Folds the result into one text, so a single comparison tells a duration, a refused array
        // and any other empty result apart.
        EXPECT_EQ(t.hasDuration ? std::to_string(t.days) + "d " + std::to_string(t.hours) + "h"
                                : std::string(t.reason == EmptyReason::ArrayNotAllowed ? "refused" : "empty"),
                  c.result)
            << c.name;
        // The daily total depends on the channels and not on the disks, so even a refused array
        // keeps the value one plain disk gives.
        EXPECT_EQ(f.dailyTotal, ComputeFigures(setup, 8000, 1).dailyTotal) << c.name;
    }
}

}  // namespace
