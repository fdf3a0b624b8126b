#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "channel_config.h"
#include "disk_array.h"
#include "random_setups.h"
#include "recording_time.h"
#include "retention_plan.h"

namespace {

using namespace engine_test;

// What is wrong with a plan for the given capacity (byDisks) or disk count; empty when it is exact,
// or when its reason holds against the forward calculation.
std::string Fault(const RecordingSetup& s, const DiskArray& array, const RetentionPlan& p,
                  const RetentionTarget& target, bool byDisks, std::int64_t given) {
    auto at = [&](std::int64_t x) { return byDisks ? AtArray(s, array, given, x) : AtArray(s, array, x, given); };
    const std::int64_t x = byDisks ? p.disks : p.capacity;
    if ((byDisks ? p.capacity : p.disks) != given) return "the given value is not kept";
    auto below = [&](const RecordingTime& t) { return t.hasDuration && !ReachesTarget(t, target); };
    // One disk less is the next smaller count the level allows; one gigabyte less is x - 1.
    const std::int64_t less = byDisks ? OneLess(array, x) : x - 1;
    const bool allowed = byDisks || Allows(array.level, given - array.spares, array.spares);
    switch (p.reason) {
        case PlanReason::None: {
            const RecordingTime t = at(x);
            if (byDisks && !Allows(array.level, x - array.spares, array.spares))
                return "the level does not allow " + std::to_string(x) + " disks";
            if (!ReachesTarget(t, target)) return "the answer " + std::to_string(x) + " gives only " + Shown(t);
            if (Shown(t) != Shown(p.time)) return "the plan's time differs from the forward result";
            if (less >= 1 && ReachesTarget(at(less), target))
                return "one less, " + std::to_string(less) + ", reaches it too";
            return {};
        }
        case PlanReason::NoTarget:
            return target.TotalHours() < 1 ? "" : "a valid target called none";
        case PlanReason::OutOfRange:
            return "a value in range called out of range";
        case PlanReason::UnknownModel:
        case PlanReason::NoRecording:
        case PlanReason::NoBitrate: {
            const EmptyReason expected = p.reason == PlanReason::UnknownModel  ? EmptyReason::UnknownModel
                                         : p.reason == PlanReason::NoRecording ? EmptyReason::NoRecording
                                                                               : EmptyReason::NoBitrate;
            const RecordingTime t = Forward(s, byDisks ? given : kMaxPlanCapacity, byDisks ? kMaxPlanDisks : given);
            return !t.hasDuration && t.reason == expected ? "" : "the setup does record: " + Shown(t);
        }
        case PlanReason::WithinReserve:
            if (!byDisks || !array.IsPlain() || given > ReservePerDisk(s.modelType, s.channelCount))
                return "the disk is above its reserve";
            return ReachesTarget(at(kMaxPlanDisks), target) ? "the most disks reach the target" : "";
        case PlanReason::TooLong:
            if (x != 0) return "a target beyond the longest time with an answer";
            return target.TotalHours() > kLongestRecordingHours ? "" : "a short target called too long";
        case PlanReason::JumpsBeyond: {
            if (target.TotalHours() > kLongestRecordingHours) return "a target beyond the longest time called a jump";
            const RecordingTime t = at(x);
            if (t.hasDuration || t.reason != EmptyReason::TooLong) return "the jump is not beyond: " + Shown(t);
            if (less >= 1 && !below(at(less))) return "one less is not below the target: " + Shown(at(less));
            return {};
        }
        case PlanReason::TooManyDisks:
            return byDisks && below(at(MostDisks(array))) ? "" : "the most disks are not below the target";
        case PlanReason::TooLargeDisk:
            return !byDisks && below(at(kMaxPlanCapacity)) ? "" : "the largest disk is not below the target";
        case PlanReason::ArrayNotAllowed:
            if (p.arrayCheck.Allowed()) return "refused without the rule it breaks";
            if (byDisks) return Allows(array.level, 4, array.spares) ? "some disk count is allowed" : "";
            return allowed ? "the disk count is allowed" : "";
        case PlanReason::DisksWithinReserve:
        case PlanReason::MirrorLimit: {
            // More disks never record longer: neither the first allowed count nor any after it reaches.
            if (!byDisks || array.IsPlain()) return "an array reason without an array";
            for (std::int64_t n = array.spares + 1; n <= array.spares + 6; ++n)
                if (Allows(array.level, n - array.spares, array.spares) && ReachesTarget(at(n), target))
                    return std::to_string(n) + " disks reach the target: " + Shown(at(n));
            if (ReachesTarget(at(MostDisks(array)), target)) return "the most disks reach the target";
            if (p.reason == PlanReason::MirrorLimit && array.level != ArrayLevel::Raid1) return "not RAID 1";
            return {};
        }
        case PlanReason::BeyondBays:
        case PlanReason::ArrayBeyondBays:
        case PlanReason::BeyondLargestDisk:
            return "a reason of the recorder's limits without limits";
    }
    return "unknown reason";
}

// The property the planner promises, over many random setups and targets: every answer reaches the
// target and one disk or gigabyte less does not; every "no plan" is true of the forward calculation.
TEST(RetentionPlan, AnswersAreExactAgainstTheForwardCalculation) {
    constexpr int kSetups = 100000;
    RandomSetups random(20261215);
    std::map<PlanReason, int> seen;
    int faults = 0;
    std::string first;
    for (int i = 0; i < kSetups; ++i) {
        const Recorder setup = random.Next();
        const RecordingSetup& s = setup.setup;
        const RetentionTarget target = random.Target();
        const std::int64_t capacity = random.Capacity(s), disks = random.Disks();
        for (bool byDisks : {true, false}) {
            const RetentionPlan p = byDisks ? PlanDiskCount(s, capacity, target) : PlanDiskCapacity(s, disks, target);
            ++seen[p.reason];
            const std::string fault = Fault(s, DiskArray{}, p, target, byDisks, byDisks ? capacity : disks);
            if (!fault.empty() && faults++ == 0)
                first = "setup " + std::to_string(i) + ", model " + std::to_string(s.modelType) + ", " +
                        std::to_string(s.channelCount) + " channels, target " + std::to_string(target.days) + "d " +
                        std::to_string(target.hours) + "h, " + (byDisks ? "capacity " : "disks ") +
                        std::to_string(byDisks ? capacity : disks) + ": " + PlanReasonText(p.reason) + ": " + fault;
        }
    }
    EXPECT_EQ(faults, 0) << first;
    // The random setups reach every outcome the planner has, so each is checked above.
    for (PlanReason r : {PlanReason::None, PlanReason::NoTarget, PlanReason::UnknownModel, PlanReason::NoRecording,
                         PlanReason::NoBitrate, PlanReason::WithinReserve, PlanReason::TooLong, PlanReason::JumpsBeyond,
                         PlanReason::TooManyDisks, PlanReason::TooLargeDisk})
        EXPECT_GT(seen[r], 0) << PlanReasonText(r);
}

// The same promise with the disks in an array: every answer is a count the level allows, reaches the
// target, and the next smaller allowed count (or one gigabyte less) does not; every "no plan" holds.
TEST(RetentionPlan, WithAnArrayAnswersAreExactAgainstTheForwardCalculation) {
    RandomSetups random(20260424);
    std::map<PlanReason, int> seen;
    int faults = 0;
    std::string first;
    for (int i = 0; i < 60000; ++i) {
        const Recorder setup = random.Next();
        const RecordingSetup& s = setup.setup;
        const RetentionTarget target = random.Target();
        const DiskArray array = random.Array();
        const std::int64_t capacity = random.Capacity(s), disks = random.Disks();
        for (bool byDisks : {true, false}) {
            const RetentionPlan p =
                byDisks ? PlanDiskCount(s, array, capacity, target) : PlanDiskCapacity(s, array, disks, target);
            ++seen[p.reason];
            const std::string fault = Fault(s, array, p, target, byDisks, byDisks ? capacity : disks);
            if (!fault.empty() && faults++ == 0)
                first = "setup " + std::to_string(i) + ", " + Described(s, array, target) + ", " +
                        (byDisks ? "capacity " : "disks ") + std::to_string(byDisks ? capacity : disks) + ": " +
                        PlanReasonText(p.reason) + ": " + fault;
        }
    }
    EXPECT_EQ(faults, 0) << first;
    for (PlanReason r : {PlanReason::None, PlanReason::TooLong, PlanReason::JumpsBeyond, PlanReason::TooManyDisks,
                         PlanReason::TooLargeDisk, PlanReason::ArrayNotAllowed, PlanReason::DisksWithinReserve,
                         PlanReason::MirrorLimit})
        EXPECT_GT(seen[r], 0) << PlanReasonText(r);
}

// The array search rests on the same assumption, along the counts a level allows: more disks never
// record less (RAID 1: never more), and a larger disk never records less for any allowed count.
TEST(RetentionPlan, WithAnArrayTheResultMovesOneWayAlongCountsAndCapacity) {
    RandomSetups random(11);
    int faults = 0;
    std::string first;
    for (int i = 0; i < 20000; ++i) {
        const Recorder setup = random.Next();
        const RecordingSetup& s = setup.setup;
        DiskArray array = random.Array();
        array.spares = std::max<std::int64_t>(0, array.spares);
        if (array.level == ArrayLevel::None || array.level == ArrayLevel::Raid0) array.spares = 0;
        const std::int64_t step = array.level == ArrayLevel::Raid10 ? 2 : 1;
        const std::int64_t n1 = array.spares + 4 + random.Between(0, 30) * step;
        const std::int64_t n2 = std::min(n1 + step * (random.Chance(0.5) ? 1 : random.LogUniform(1000000)),
                                         kMaxPlanDisks - (kMaxPlanDisks - n1) % step);
        const std::int64_t c1 = random.Capacity(s);
        const std::int64_t c2 = std::min(kMaxPlanCapacity, c1 + (random.Chance(0.5) ? 1 : random.LogUniform(100000)));
        const bool mirror = array.level == ArrayLevel::Raid1;
        const std::int64_t fewer = Rank(AtArray(s, array, c1, n1)), more = Rank(AtArray(s, array, c1, n2));
        if ((mirror ? more > fewer : more < fewer) && faults++ == 0)
            first = Described(s, array, {}) + ": " + std::to_string(n1) + " and " + std::to_string(n2) + " disks";
        if (Rank(AtArray(s, array, c2, n1)) < fewer && faults++ == 0)
            first = Described(s, array, {}) + ": " + std::to_string(c1) + " and " + std::to_string(c2) + " GB";
    }
    EXPECT_EQ(faults, 0) << first;
}

// The search rests on one assumption: the result only grows with disks and with capacity, and once
// beyond the longest time it stays there. Checked here over the reserve and the 2^31-second cut-off.
TEST(RetentionPlan, ForwardResultNeverShrinksAsDisksOrCapacityGrow) {
    RandomSetups random(7);
    int faults = 0;
    std::string first;
    for (int i = 0; i < 20000; ++i) {
        const Recorder setup = random.Next();
        const RecordingSetup& s = setup.setup;
        const std::int64_t reserve = ReservePerDisk(s.modelType, s.channelCount);
        // Pairs straddling the reserve, small steps, and far jumps up to the cut-off and beyond.
        const std::int64_t c1 =
            random.Chance(0.3) ? std::max<std::int64_t>(1, reserve + random.Between(-1, 1)) : random.Capacity(s);
        const std::int64_t c2 =
            std::min(kMaxPlanCapacity, c1 + (random.Chance(0.5) ? 1 : random.LogUniform(kMaxPlanCapacity)));
        const std::int64_t n1 = random.Disks();
        const std::int64_t n2 =
            std::min(kMaxPlanDisks, n1 + (random.Chance(0.5) ? 1 : random.LogUniform(kMaxPlanDisks)));
        const struct {
            std::int64_t capacityA, disksA, capacityB, disksB;
        } pairs[] = {{c1, n1, c1, n2}, {c1, n1, c2, n1}};
        for (const auto& p : pairs) {
            const RecordingTime a = Forward(s, p.capacityA, p.disksA), b = Forward(s, p.capacityB, p.disksB);
            if (Rank(a) > Rank(b) && faults++ == 0)
                first = std::to_string(p.capacityA) + " GB x " + std::to_string(p.disksA) + " gives " + Shown(a) +
                        " but " + std::to_string(p.capacityB) + " GB x " + std::to_string(p.disksB) + " gives " +
                        Shown(b);
        }
    }
    EXPECT_EQ(faults, 0) << first;
}

// A 16-channel TVI recorder at its defaults (1080P, 30 frames/s, very high, 24 hours) and 30 days.
TEST(RetentionPlan, TableForSixteenChannelTviAndThirtyDays) {
    const Recorder setup(ModelTvi, 16, StandardNtsc);
    const RetentionTarget target{30, 0};
    const std::vector<RetentionPlan> rows = PlanTable(setup.setup, target);
    ASSERT_EQ(rows.size(), kPlanDiskSizesTb.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RetentionPlan& row = rows[i];
        SCOPED_TRACE(std::to_string(kPlanDiskSizesTb[i]) + " TB");
        EXPECT_EQ(row.reason, PlanReason::None);
        EXPECT_EQ(row.capacity, kPlanDiskSizesTb[i] * kGigabytesPerTerabyte);
        EXPECT_EQ(Fault(setup.setup, DiskArray{}, row, target, true, row.capacity), "");
    }
    // One row written out: 4 TB disks.
    EXPECT_EQ(rows[3].disks, 7);
    EXPECT_EQ(Shown(rows[3].time), "30d 4h");
}

// The same recorder with its disks in RAID 6 and one hot spare: every row a count the level allows.
TEST(RetentionPlan, TableWithRaid6AndASpare) {
    const Recorder setup(ModelTvi, 16, StandardNtsc);
    const DiskArray array{ArrayLevel::Raid6, 1};
    const RetentionTarget target{30, 0};
    const std::vector<RetentionPlan> rows = PlanTable(setup.setup, array, target);
    ASSERT_EQ(rows.size(), kPlanDiskSizesTb.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::to_string(kPlanDiskSizesTb[i]) + " TB");
        EXPECT_EQ(rows[i].reason, PlanReason::None);
        EXPECT_GE(rows[i].disks, 5);
        EXPECT_EQ(Fault(setup.setup, array, rows[i], target, true, rows[i].capacity), "");
    }
    // 8 TB: 6 data disks hold 4 × 8000 GB less 6 × 68 (34 days 15 hours); 5 hold 3 × 8000 less 5 × 68
    // (25 days 22 hours). With the spare, 7 disks.
    EXPECT_EQ(rows[5].disks, 7);
    EXPECT_EQ(Shown(rows[5].time), "34d 15h");
}

struct Unreachable {
    const char* name;
    int model, channels;
    void (*change)(ChannelConfig&);
    RetentionTarget target;
    std::int64_t capacity;  // given: plan the disk count; 0: plan the capacity of `disks`
    std::int64_t disks;
    PlanReason reason;
    std::int64_t jump;  // JumpsBeyond: the first disk count or capacity beyond the longest time
};

void Nothing(ChannelConfig&) {}
void AllOff(ChannelConfig& c) { c.record.fill(0); }
void OneAt2Cif(ChannelConfig& c) { c.resolution[1] = Res2Cif; }
// The smallest NVR recording: 2 frames/s, one hour a day, 500 kbit/s.
void Trickle(ChannelConfig& c) {
    c.frameRate.fill(2);
    c.recordHours.fill(1);
    c.bitrate.fill(500);
}
// Frame rates only the command line can type.
void Flood(ChannelConfig& c) { c.frameRate.fill(2000000000); }

class UnreachableTarget : public ::testing::TestWithParam<Unreachable> {};

TEST_P(UnreachableTarget, GivesNoPlanAndTheReason) {
    const Unreachable& u = GetParam();
    Recorder setup(u.model, u.channels, StandardNtsc);
    u.change(setup.config);
    const bool byDisks = u.capacity != 0;
    const RetentionPlan p =
        byDisks ? PlanDiskCount(setup.setup, u.capacity, u.target) : PlanDiskCapacity(setup.setup, u.disks, u.target);
    EXPECT_EQ(PlanReasonText(p.reason), std::string(PlanReasonText(u.reason)));
    EXPECT_EQ(byDisks ? p.disks : p.capacity, u.jump);
    if (u.reason != PlanReason::OutOfRange) {
        EXPECT_EQ(Fault(setup.setup, DiskArray{}, p, u.target, byDisks, byDisks ? u.capacity : u.disks), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    RetentionPlan, UnreachableTarget,
    ::testing::Values(
        Unreachable{"target_of_no_hours", ModelTvi, 4, Nothing, {0, 0}, 4000, 0, PlanReason::NoTarget, 0},
        Unreachable{"negative_target", ModelTvi, 4, Nothing, {-1, 30}, 4000, 0, PlanReason::NoTarget, 0},
        Unreachable{"no_model_chosen", -1, 4, Nothing, {30, 0}, 4000, 0, PlanReason::UnknownModel, 0},
        Unreachable{"nothing_records", ModelNvr, 8, AllOff, {30, 0}, 4000, 0, PlanReason::NoRecording, 0},
        Unreachable{"2CIF_on_TVI_cannot_be_priced", ModelTvi, 4, OneAt2Cif, {30, 0}, 0, 2, PlanReason::NoBitrate, 0},
        Unreachable{"disk_equal_to_its_reserve", ModelTvi, 16, Nothing, {30, 0}, 68, 0, PlanReason::WithinReserve, 0},
        Unreachable{"disk_below_its_reserve", Model960H, 4, Nothing, {1, 0}, 10, 0, PlanReason::WithinReserve, 0},
        Unreachable{"target_beyond_68_years", ModelNvr, 16, Nothing, {24856, 0}, 4000, 0, PlanReason::TooLong, 0},
        Unreachable{"one_24TB_disk_already_beyond_68_years",
                    ModelNvr,
                    4,
                    Trickle,
                    {30, 0},
                    24000,
                    0,
                    PlanReason::JumpsBeyond,
                    1},
        Unreachable{
            "one_more_GB_jumps_beyond_68_years", ModelNvr, 4, Trickle, {24855, 3}, 0, 1, PlanReason::JumpsBeyond, 1569},
        Unreachable{"more_disks_than_32_bits", ModelNvr, 16, Flood, {30, 0}, 69, 0, PlanReason::TooManyDisks, 0},
        Unreachable{"disk_larger_than_32_bits", ModelNvr, 16, Flood, {30, 0}, 0, 1, PlanReason::TooLargeDisk, 0},
        Unreachable{"no_disks_given", ModelTvi, 4, Nothing, {30, 0}, 0, 0, PlanReason::OutOfRange, 0},
        Unreachable{"capacity_beyond_32_bits",
                    ModelTvi,
                    4,
                    Nothing,
                    {30, 0},
                    std::int64_t{1} << 31,
                    0,
                    PlanReason::OutOfRange,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RetentionPlan, ChartCountsKeepThePlanAndOneLess) {
    const struct {
        const char* name;
        std::int64_t last, mark;
        int maxPoints;
        std::vector<std::int64_t> counts;
    } cases[] = {
        {"few: every count", 5, 3, 10, {1, 2, 3, 4, 5}},
        {"many: spread, plan and one less kept", 100, 50, 5, {1, 26, 49, 50, 51, 75, 100}},
        {"nothing to show", 0, 0, 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartDiskCounts(c.last, c.mark, c.maxPoints), c.counts) << c.name;

    RetentionPlan found;
    found.disks = 3;
    EXPECT_EQ(ChartLastDisks(found), 5);
    found.disks = 40;
    EXPECT_EQ(ChartLastDisks(found), 50);
    RetentionPlan jump;
    jump.reason = PlanReason::JumpsBeyond;
    jump.disks = 1;
    EXPECT_EQ(ChartLastDisks(jump), 2);
}

}  // namespace

// With an array the chart shows only counts the level allows, and "one less" is the next allowed one.
TEST(RetentionPlan, ChartCountsFollowTheLevel) {
    const DiskArray raid10{ArrayLevel::Raid10, 1};  // 5, 7, 9, ... disks
    const DiskArray raid6{ArrayLevel::Raid6, 1};    // 5, 6, 7, ...
    const struct {
        const char* name;
        DiskArray array;
        std::int64_t last, mark;
        int maxPoints;
        std::vector<std::int64_t> counts;
    } cases[] = {
        {"RAID 10 with a spare: pairs", raid10, 15, 9, 10, {5, 7, 9, 11, 13, 15}},
        {"RAID 6 with a spare: spread, plan and one less kept", raid6, 100, 50, 5, {5, 29, 49, 50, 53, 76, 100}},
        {"fewer disks than the level's first", raid6, 4, 4, 10, {}},
        {"no array: the plain chart", DiskArray{}, 100, 50, 5, {1, 26, 49, 50, 51, 75, 100}},
        {"spares without redundancy: nothing", DiskArray{ArrayLevel::Raid0, 1}, 10, 5, 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChartDiskCounts(c.array, c.last, c.mark, c.maxPoints), c.counts) << c.name;

    RetentionPlan found;
    found.disks = 9;
    EXPECT_EQ(ChartLastDisks(found, raid10), 13);  // two pairs beyond the plan at least
    RetentionPlan none;
    EXPECT_EQ(ChartLastDisks(none, raid10), 19);  // eight allowed counts without a plan
    EXPECT_EQ(ChartLastDisks(none, DiskArray{}), ChartLastDisks(none));

    // One disk less, as the chart and the planner count it.
    const struct {
        DiskArray array;
        std::int64_t disks, before;
    } less[] = {{raid10, 9, 7}, {raid10, 5, 0}, {raid6, 6, 5}, {DiskArray{}, 5, 4}, {DiskArray{}, 1, 0}};
    for (const auto& c : less) EXPECT_EQ(AllowedDiskCounts(c.array).Before(c.disks), c.before) << c.disks;
}

// Targets an array cannot reach, and why; each checked against the forward calculation too.
TEST(RetentionPlan, UnreachableWithAnArray) {
    const struct {
        const char* name;
        DiskArray array;
        RetentionTarget target;
        std::int64_t capacity;  // given: plan the disk count; 0: plan the capacity of `disks`
        std::int64_t disks;
        PlanReason reason;
        ArrayRule rule;
        std::int64_t disksShown;  // the disk count the plan names
    } cases[] = {
        {"spares with RAID 0",
         {ArrayLevel::Raid0, 1},
         {30, 0},
         4000,
         0,
         PlanReason::ArrayNotAllowed,
         ArrayRule::SparesNeedRedundancy,
         0},
        {"spares without an array",
         {ArrayLevel::None, 2},
         {30, 0},
         4000,
         0,
         PlanReason::ArrayNotAllowed,
         ArrayRule::SparesNeedRedundancy,
         0},
        {"negative spares",
         {ArrayLevel::Raid5, -1},
         {30, 0},
         4000,
         0,
         PlanReason::ArrayNotAllowed,
         ArrayRule::NegativeSpares,
         0},
        {"capacity for an odd RAID 10",
         {ArrayLevel::Raid10, 0},
         {30, 0},
         0,
         5,
         PlanReason::ArrayNotAllowed,
         ArrayRule::OddDataDisks,
         5},
        {"capacity for too few RAID 6 disks",
         {ArrayLevel::Raid6, 1},
         {30, 0},
         0,
         4,
         PlanReason::ArrayNotAllowed,
         ArrayRule::TooFewDataDisks,
         4},
        // 16 channels keep 68 GB a disk: a mirrored pair of 136 GB disks keeps all it holds.
        {"mirrored pair within its reserve",
         {ArrayLevel::Raid1, 0},
         {1, 0},
         136,
         0,
         PlanReason::DisksWithinReserve,
         ArrayRule::Allowed,
         0},
        {"RAID 10 pairs within their reserve",
         {ArrayLevel::Raid10, 1},
         {1, 0},
         136,
         0,
         PlanReason::DisksWithinReserve,
         ArrayRule::Allowed,
         0},
        {"RAID 5 disks within their reserve",
         {ArrayLevel::Raid5, 0},
         {1, 0},
         68,
         0,
         PlanReason::DisksWithinReserve,
         ArrayRule::Allowed,
         0},
        // One 4 TB disk records 4 days and a few hours: mirrors never add to it.
        {"RAID 1 cannot grow",
         {ArrayLevel::Raid1, 1},
         {30, 0},
         4000,
         0,
         PlanReason::MirrorLimit,
         ArrayRule::Allowed,
         3},
    };
    const Recorder setup(ModelTvi, 16, StandardNtsc);
    for (const auto& c : cases) {
        const bool byDisks = c.capacity != 0;
        const RetentionPlan p = byDisks ? PlanDiskCount(setup.setup, c.array, c.capacity, c.target)
                                        : PlanDiskCapacity(setup.setup, c.array, c.disks, c.target);
        EXPECT_EQ(PlanReasonText(p.reason), std::string(PlanReasonText(c.reason))) << c.name;
        EXPECT_EQ(p.arrayCheck.rule, c.rule) << c.name;
        EXPECT_EQ(p.disks, c.disksShown) << c.name;
        EXPECT_EQ(Fault(setup.setup, c.array, p, c.target, byDisks, byDisks ? c.capacity : c.disks), "") << c.name;
    }
}
