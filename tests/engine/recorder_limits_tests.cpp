// The recorder's limits: bays, the largest disk, the incoming bandwidth.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bitrate_table.h"
#include "channel_figures.h"
#include "limit_cases.h"
#include "random_setups.h"
#include "recorder_limits.h"
#include "retention_plan.h"
#include "retention_ways.h"

namespace {

using namespace engine_test;

// Holds one table row's channels and the recording setup made from them. The config is declared
// first and filled in the initialiser list, so it is complete when the constructor body reads it
// to make the setup.
struct CaseSetup {
    ChannelConfig config;
    RecordingSetup setup;
    explicit CaseSetup(const LimitCase& c) : config(LimitCaseChannels(c)) {
        setup = MakeRecordingSetup(config, TablesFor(c.model, c.channels, true), TablesFor(c.model, c.channels, false));
    }
};

// Each row of the table is run through the time on the disks and through the array figures, and
// the row holds the exact texts expected from both.
TEST(RecorderLimits, CalculateKeepsTheBaysAndWarnsOfTheIncomingBandwidth) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const CaseSetup s(c);
        // The disk count comes before the capacity here, while ComputeArrayFigures below takes the
        // capacity first; mixing them up gives wrong figures.
        const RecorderDisks disks{c.disks, c.capacity, c.Array(), c.Limits()};
        const RecordingTime time = RecordingTimeOnDisks(s.setup, disks);
        EXPECT_EQ(FormatRecordingTime(time, English), c.result);
        const RecorderFigures figures = ComputeArrayFigures(s.setup, c.Array(), c.capacity, c.disks);
        // Too many disks for the bays is a reason for having no time, so its text comes from the
        // bay rule. In the other cases the text is the bandwidth warning, which can stand beside a
        // valid time.
        const std::string status = time.reason == EmptyReason::BeyondBays
                                       ? BayRuleText(CheckBays(c.Limits(), c.disks))
                                       : IncomingWarningText(CheckIncoming(figures, c.Limits()));
        EXPECT_EQ(status, c.reason);
        // The expected result is a C string, so this tests for non-empty text: a row that expects
        // a time must carry no empty reason, even when it also expects a warning.
        if (*c.result) {
            EXPECT_EQ(time.reason, EmptyReason::None);
        }
    }
}

// Each listed size's count is the fewest that reach the target within the bays, and one disk fewer
// (the next smaller count the array allows) does not; sizes beyond the largest disk are left out.
TEST(RecorderLimits, PlansKeepWithinTheBaysAndTheLargestDiskExactly) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const CaseSetup s(c);
        const RetentionTarget target{c.targetDays, 0};
        const std::vector<RetentionPlan> rows = PlanTable(s.setup, c.Array(), c.Limits(), target);
        ASSERT_EQ(static_cast<int>(rows.size()), c.listedSizes);
        const RetentionPlan* first = nullptr;
        for (const RetentionPlan& row : rows) {
            // Zero means the limit is not given. The limit is in TB and the row in GB, so 8 TB
            // allows up to 8000.
            if (c.Limits().maxDiskTB) {
                EXPECT_LE(row.capacity, c.Limits().maxDiskTB * 1000);
            }
            // A size without a plan stays listed and counts towards listedSizes, but has no disk
            // count to check.
            if (!row.Found()) continue;
            if (!first) first = &row;
            if (c.Limits().bays) {
                EXPECT_LE(row.disks, c.Limits().bays);
            }
            // The forward calculation checks the planner's answer instead of trusting the time
            // stored in the row.
            EXPECT_TRUE(ReachesTarget(AtArray(s.setup, c.Array(), row.capacity, row.disks), target));
            // Before steps along the counts the level allows, not by one: RAID 10 with a spare
            // goes from 9 disks to 7. It gives 0 below the smallest count, where there is nothing
            // fewer to try.
            const std::int64_t fewer = AllowedDiskCounts(c.Array()).Before(row.disks);
            if (fewer > 0) {
                EXPECT_FALSE(ReachesTarget(AtArray(s.setup, c.Array(), row.capacity, fewer), target));
            }
        }
        // A firstFitTB of zero marks a case where no listed size fits.
        if (c.firstFitTB) {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->capacity, c.firstFitTB * 1000);
            EXPECT_EQ(first->disks, c.firstFitDisks);
        } else {
            EXPECT_EQ(first, nullptr);
        }
        EXPECT_EQ(NoSizeFitsText(rows, c.Limits()), c.noSize);
    }
}

TEST(RecorderLimits, ASizeThatNeedsMoreDisksThanTheBaysSaysHowMany) {
    const LimitCase& c = kLimitCases[1];  // 8 bays, RAID 6 and a spare, 30 days
    const CaseSetup s(c);
    const std::vector<RetentionPlan> rows = PlanTable(s.setup, c.Array(), c.Limits(), {30, 0});
    EXPECT_EQ(rows[0].reason, PlanReason::BeyondBays);
    EXPECT_EQ(PlanReasonWords(rows[0], c.Limits()), "needs 33 disks; the recorder holds 8");
    // The channels of the case above are kept and only the array and limits change. The refusal
    // sets the 4 disks RAID 6 needs against 3 remaining bays, so it does not depend on how much is
    // recorded.
    const LimitCase& four = kLimitCases[0];
    const std::vector<RetentionPlan> none = PlanTable(s.setup, four.Array(), four.Limits(), {30, 0});
    EXPECT_EQ(none[5].reason, PlanReason::ArrayBeyondBays);
    EXPECT_EQ(PlanReasonWords(none[5], four.Limits()), "RAID 6 needs 4 disks and 3 bays remain");
}

// The ways never propose more disks than the bays or a larger disk than the largest.
TEST(RecorderLimits, WaysKeepWithinTheLimits) {
    const LimitCase& c = kLimitCases[3];  // 4 bays, 8 TB at most, 120 days: no size fits
    const CaseSetup s(c);
    const auto ways = WaysToTarget(s.setup, RecorderDisks{c.disks, c.capacity, c.Array(), c.Limits()}, {120, 0});
    // The ways are indexed by knob, so their order must follow the WayKnob values.
    const Way& disks = ways[static_cast<std::size_t>(WayKnob::Disks)];
    EXPECT_EQ(disks.outcome, WayOutcome::CannotReach);
    // A way that cannot reach the target carries the furthest value it may take: here all 4 bays,
    // and below 8000 GB for the 8 TB limit.
    EXPECT_EQ(disks.value, 4);
    EXPECT_EQ(WayText(disks), "even with 4 disks the disks hold 34 days 18 hours");
    const Way& capacity = ways[static_cast<std::size_t>(WayKnob::Capacity)];
    EXPECT_EQ(capacity.outcome, WayOutcome::CannotReach);
    EXPECT_EQ(capacity.value, 8000);
    // What would: fewer frames or hours.
    EXPECT_EQ(ways[static_cast<std::size_t>(WayKnob::FrameRate)].outcome, WayOutcome::Reaches);
    EXPECT_EQ(ways[static_cast<std::size_t>(WayKnob::Hours)].outcome, WayOutcome::Reaches);

    // A setup beyond its bays is refused as it stands: every way but the disks' says so.
    const auto over = WaysToTarget(s.setup, RecorderDisks{6, 8000, {}, c.Limits()}, {30, 0});
    EXPECT_EQ(over[static_cast<std::size_t>(WayKnob::Disks)].outcome, WayOutcome::Reaches);
    // The disk way may propose fewer disks than the 6 given, which is how it gets back within the
    // 4 bays.
    EXPECT_LE(over[static_cast<std::size_t>(WayKnob::Disks)].value, 4);
    EXPECT_EQ(WayText(over[static_cast<std::size_t>(WayKnob::Hours)]), "needs 6 disks; the recorder holds 4");
}

// Limits not given change no answer, over random setups and arrays.
TEST(RecorderLimits, UnsetLimitsChangeNothing) {
    RandomSetups random(32);
    for (int n = 0; n < 300; ++n) {
        const Recorder r = random.Next();
        const DiskArray array = random.Array();
        const RetentionTarget target = random.Target();
        const std::vector<RetentionPlan> plain = PlanTable(r.setup, array, target);
        const std::vector<RetentionPlan> limited = PlanTable(r.setup, array, RecorderLimits{}, target);
        // The loop below indexes both tables with one counter, so a difference in length has to
        // end the test here.
        ASSERT_EQ(plain.size(), limited.size());
        for (std::size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(plain[i].reason, limited[i].reason);
            EXPECT_EQ(plain[i].disks, limited[i].disks);
        }
        // Two declarators are evaluated left to right, which fixes the order of the random draws;
        // as arguments of one call their order would be unspecified.
        const std::int64_t capacity = random.Capacity(r.setup), disks = random.Disks();
        EXPECT_EQ(Shown(ComputeArrayRecordingTime(r.setup, array, capacity, disks)),
                  Shown(RecordingTimeOnDisks(r.setup, RecorderDisks{disks, capacity, array, {}})));
    }
}

}  // namespace
