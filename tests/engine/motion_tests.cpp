// Recording on motion, and the check at handover.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bitrate_table.h"
#include "channel_figures.h"
#include "handover_check.h"
#include "motion_cases.h"
#include "random_setups.h"
#include "retention_ways.h"

namespace {

using namespace engine_test;

// Hours × P / 100 a whole number: exactly a continuous channel of those hours, on every model.
TEST(Motion, AWholeNumberOfHoursIsAContinuousChannelOfThoseHours) {
    // Each row holds hours × share / 100 = continuous, such as 16 × 75 / 100 = 12, so no rounding
    // can separate the two setups.
    const struct {
        int hours, share, continuous;
    } pairs[] = {{24, 50, 12}, {24, 25, 6}, {20, 5, 1}, {16, 75, 12}, {10, 100, 10}};
    RandomSetups random(33);
    for (int n = 0; n < 200; ++n) {
        Recorder onMotion = random.Next();
        // Copied before any hours are set, so the pair differs only in hours and shares. The copy
        // constructor points the new setup at its own config, which keeps the two from changing
        // each other.
        Recorder continuous = onMotion;
        MotionShares shares;
        // The start shifts with n, so a channel meets a different pair each round: n = 7, i = 4
        // gives 11 % 5 = 1, which is 24 hours at 25 %.
        for (int i = 0; i < ChannelConfig::kMaxChannels; ++i) {
            const auto& p = pairs[(n + i) % std::size(pairs)];
            onMotion.config.recordHours[i] = p.hours;
            continuous.config.recordHours[i] = p.continuous;
            shares.percent[i] = p.share;
        }
        // The shares reach the calculation only through a setup built with them. continuous.setup
        // needs no rebuilding, because it reads its hours through the config pointer.
        const RecordingSetup s = MakeRecordingSetup(onMotion.config, onMotion.setup.hd, onMotion.setup.sd, &shares);
        const std::int64_t capacity = random.Capacity(s), disks = random.Disks();
        const RecordingTime a = ComputeRecordingTime(s, capacity * disks, disks);
        const RecordingTime b = ComputeRecordingTime(continuous.setup, capacity * disks, disks);
        EXPECT_EQ(Shown(a), Shown(b));
        // Days and hours are whole numbers and could hide a small difference, so the daily totals
        // must match too.
        EXPECT_EQ(a.dailyTotal, b.dailyTotal);
    }
}

TEST(Motion, AMixOfSharesOverSixteenChannels) {
    const ChannelConfig c = MotionMixChannels();
    const MotionShares shares = MotionMixShares();
    const RecordingSetup s =
        MakeRecordingSetup(c, TablesFor(ModelNvr, 16, true), TablesFor(ModelNvr, 16, false), &shares);
    const RecorderFigures f = ComputeFigures(s, kMotionMixCapacity * kMotionMixDisks, kMotionMixDisks);
    EXPECT_EQ(f.result.days, kMotionMixDays);
    EXPECT_EQ(f.result.hours, kMotionMixHoursLeft);
    EXPECT_EQ(f.dailyGB, kMotionMixDailyGB);
    // Each channel's figures are its share of its hours: channel 16 records 1 % of 8 hours.
    EXPECT_DOUBLE_EQ(f.channels[15].kbPerDay * 100, f.channels[12].kbPerDay * 5);
}

// A switched-off channel records nothing, on motion or not; all at 100 % is the original's setup.
TEST(Motion, OffChannelsAndContinuousSharesChangeNothing) {
    Recorder r(ModelTvi, 8, StandardNtsc);
    // r.setup points at this config, so the channel is off on both sides of the comparison below.
    r.config.record[2] = 0;
    MotionShares shares;
    shares.percent[2] = 30;
    const RecordingSetup onMotion = MakeRecordingSetup(r.config, r.setup.hd, r.setup.sd, &shares);
    EXPECT_EQ(Shown(Forward(onMotion, 2000, 2)), Shown(Forward(r.setup, 2000, 2)));
    const MotionShares continuous;
    EXPECT_TRUE(continuous.Continuous());
    // With every share at 100 % the setup carries no shares at all, which keeps it on the same
    // path as one built without them.
    EXPECT_EQ(MakeRecordingSetup(r.config, r.setup.hd, r.setup.sd, &continuous).motion, nullptr);
}

// The motion way: the mildest share that reaches the target, and one percent more does not; shown
// only where motion recording is in use.
TEST(Motion, TheWayOfTheMotionShareIsExact) {
    const ChannelConfig c = MotionMixChannels();
    const MotionShares shares = MotionMixShares();
    const RecordingSetup s =
        MakeRecordingSetup(c, TablesFor(ModelNvr, 16, true), TablesFor(ModelNvr, 16, false), &shares);
    const RecorderDisks disks{kMotionMixDisks, kMotionMixCapacity};
    for (int days : {45, 60, 90}) {
        SCOPED_TRACE(days);
        const RetentionTarget target{days, 0};
        const Way way = FindWay(WayKnob::Motion, s, disks, target);
        ASSERT_EQ(way.outcome, WayOutcome::Reaches);
        // Caps the shares at p and never raises one: with p = 20, a share of 50 becomes 20 and a
        // share of 1 stays 1.
        const auto at = [&](int p) {
            MotionShares lowered = shares;
            for (int i = 0; i < 16; ++i)
                lowered.percent[static_cast<std::size_t>(i)] =
                    std::min(lowered.percent[static_cast<std::size_t>(i)], p);
            // The setup is given the address of lowered, so the time is computed here, before the
            // lambda returns and lowered is gone.
            const RecordingSetup l = MakeRecordingSetup(c, s.hd, s.sd, &lowered);
            return Forward(l, kMotionMixCapacity, kMotionMixDisks);
        };
        EXPECT_TRUE(ReachesTarget(at(static_cast<int>(way.value)), target));
        // This can fail only while the found value is below the highest share; from there on a
        // higher cap changes nothing and both calls would give the same time.
        EXPECT_FALSE(ReachesTarget(at(static_cast<int>(way.value) + 1), target));
        EXPECT_EQ(Shown(way.time), Shown(at(static_cast<int>(way.value))));
        EXPECT_EQ(WayChangeText(way), "record on motion at most " + std::to_string(way.value) + " %");
    }
    // Continuous recording everywhere: no such way to show.
    const Recorder continuous(ModelNvr, 16, StandardNtsc);
    EXPECT_EQ(FindWay(WayKnob::Motion, continuous.setup, disks, {90, 0}).outcome, WayOutcome::NotOffered);
    EXPECT_FALSE(WayOffered(FindWay(WayKnob::Motion, continuous.setup, disks, {90, 0})));
}

// Builds the sixteen-channel motion mix afresh for each test. The setup is made last, in the
// constructor body, because it takes the address of shares that must already be filled.
class Handover : public ::testing::Test {
protected:
    Handover() : config(MotionMixChannels()) {
        for (int i = 0; i < 16; ++i)
            shares.percent[static_cast<std::size_t>(i)] = kMotionMixShares[static_cast<std::size_t>(i)];
        setup = MakeRecordingSetup(config, TablesFor(ModelNvr, 16, true), TablesFor(ModelNvr, 16, false), &shares);
    }
    ChannelConfig config;
    MotionShares shares;
    RecordingSetup setup;
    RecorderDisks disks{kMotionMixDisks, kMotionMixCapacity, {}, {}};
};

TEST_F(Handover, TheMeasuredRateOnTheSameDisks) {
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        const HandoverCheck check = CheckAtHandover(setup, disks, {c.gigabytes, c.hours});
        EXPECT_EQ(check.problem, HandoverProblem::None);
        EXPECT_DOUBLE_EQ(check.gbPerDay, c.gbPerDay);
        EXPECT_EQ(check.time.days, c.days);
        EXPECT_EQ(check.time.hours, c.hoursLeft);
        // The expected time comes from the configured setup, so it stays the same in every case,
        // whatever was measured.
        EXPECT_EQ(check.expected.days, kMotionMixDays);
        ASSERT_TRUE(check.hasRatio);
        // Measured over computed: a ratio above 1 means the recorder writes more per day than was
        // calculated.
        EXPECT_NEAR(check.ratio, c.gbPerDay / kMotionMixDailyGB, 1e-12);
        EXPECT_EQ(HandoverPercent(check), c.percent);
        EXPECT_EQ(HandoverSentence(check), c.sentence);
    }
}

TEST_F(Handover, NothingWrittenOrNoHoursSaySoWithoutDividing) {
    EXPECT_EQ(CheckAtHandover(setup, disks, {0, 24}).problem, HandoverProblem::NothingWritten);
    EXPECT_EQ(CheckAtHandover(setup, disks, {100, 0}).problem, HandoverProblem::NoHours);
    // With both figures at zero, the missing data is reported ahead of the missing hours.
    EXPECT_EQ(CheckAtHandover(setup, disks, {0, 0}).problem, HandoverProblem::NothingWritten);
    EXPECT_STRNE(HandoverProblemText(HandoverProblem::NoHours), "");
    EXPECT_EQ(HandoverSentence(CheckAtHandover(setup, disks, {0, 24})), "");
}

TEST_F(Handover, InAnArrayTheSameReserveAndCapacity) {
    // Six disks with one spare leave five for data, and by HeldGB RAID 6 then holds (5 - 2) × 4000
    // = 12000 GB.
    const RecorderDisks raid{6, 4000, {ArrayLevel::Raid6, 1}, {}};
    const double daily = DailyVolume(DailyTotal(setup));
    // Ten days' volume over 240 hours is exactly the computed daily rate, so any difference in
    // time could come only from how the array's capacity or reserve is counted.
    const HandoverCheck check = CheckAtHandover(setup, raid, {daily * 10, 240});
    EXPECT_EQ(Shown(check.time), Shown(RecordingTimeOnDisks(setup, raid)));
}

}  // namespace
