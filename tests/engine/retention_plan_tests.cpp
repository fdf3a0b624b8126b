#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "bitrate_table.h"
#include "channel_config.h"
#include "recording_time.h"
#include "retention_plan.h"

namespace {

// Filled tables for every model and channel count, built once: the random setups share them.
const BitrateTable* TablesFor(int model, int channels, bool hd) {
    static std::map<std::pair<int, int>, std::pair<std::unique_ptr<BitrateTable>, std::unique_ptr<BitrateTable>>>
        tables;
    auto& entry = tables[{model, channels}];
    if (!entry.first) {
        entry.first = std::make_unique<BitrateTable>();
        entry.second = std::make_unique<BitrateTable>();
        FillBitrateTables(*entry.first, *entry.second, channels, model);
    }
    return hd ? entry.first.get() : entry.second.get();
}

struct Recorder {
    ChannelConfig config;
    RecordingSetup setup;

    Recorder(int model, int channels, int standard) : config(RebuiltChannelConfig(standard, model, channels)) {
        setup = {model,
                 channels,
                 standard == StandardPal,
                 &config,
                 TablesFor(model, channels, true),
                 TablesFor(model, channels, false)};
    }
    Recorder(const Recorder& other) : config(other.config), setup(other.setup) { setup.config = &config; }
    Recorder& operator=(const Recorder&) = delete;
};

RecordingTime Forward(const RecordingSetup& s, std::int64_t capacity, std::int64_t disks) {
    return ComputeRecordingTime(s, capacity * disks, disks);
}

std::string Shown(const RecordingTime& t) {
    if (!t.hasDuration) return std::string("empty (") + EmptyReasonText(t.reason) + ")";
    return std::to_string(t.days) + "d " + std::to_string(t.hours) + "h";
}

// Random setups as the window and the command line can make them, with now and then a channel
// that cannot be priced, nothing recording, an odd channel count (no reserve) or frame rates
// typed on the command line far beyond any menu.
class RandomSetups {
public:
    explicit RandomSetups(std::uint64_t seed) : rng_(seed) {}

    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Spread evenly over the orders of magnitude from 1 to hi.
    std::int64_t LogUniform(std::int64_t hi) {
        const double e = std::uniform_real_distribution<double>(0, std::log(static_cast<double>(hi) + 1))(rng_);
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::exp(e)), 1, hi);
    }

    Recorder Next() {
        static constexpr int kCounts[] = {4, 8, 16};
        const int model = Chance(0.01) ? -1 : static_cast<int>(Between(0, ModelTypeCount - 1));
        const int channels = Chance(0.03) ? static_cast<int>(Between(1, 16)) : kCounts[Between(0, 2)];
        Recorder s(model, channels, static_cast<int>(Between(0, 1)));
        static constexpr int kRates[] = {0, 2, 3, 4, 5, 6, 8, 10, 13, 15, 25, 30, 50, 60, 100, 120};
        static constexpr int kResolutions[] = {ResCif, Res2Cif, ResD1, Res960H, Res720P, Res1080P};
        const bool nothingRecords = Chance(0.01);
        const bool hugeRates = Chance(0.02);
        ChannelConfig& c = s.config;
        for (int i = 0; i < channels; ++i) {
            c.record[i] = nothingRecords ? 0 : (Chance(0.9) ? 1 : 0);
            c.quality[i] = static_cast<int>(Between(0, 4));
            if (Chance(0.02)) c.resolution[i] = kResolutions[Between(0, 5)];
            c.frameRate[i] = hugeRates ? static_cast<int>(Between(1, INT32_MAX)) : kRates[Between(0, 15)];
            c.recordHours[i] = static_cast<int>(Between(1, 24));
            c.bitrate[i] = static_cast<int>(Between(500, 8192));
        }
        return s;
    }

    RetentionTarget Target() {
        if (Chance(0.005)) return {0, 0};
        if (Chance(0.01)) return {Between(24856, 100000), Between(0, 23)};
        return {Chance(0.7) ? Between(0, 400) : LogUniform(24855), Between(0, 23)};
    }

    std::int64_t Capacity(const RecordingSetup& s) {
        const std::int64_t reserve = ReservePerDisk(s.modelType, s.channelCount);
        if (Chance(0.03)) return std::max<std::int64_t>(1, reserve + Between(-1, 1));
        if (Chance(0.5)) return kPlanDiskSizesTb[Between(0, kPlanDiskSizesTb.size() - 1)] * kGigabytesPerTerabyte;
        return LogUniform(kMaxPlanCapacity);
    }
    std::int64_t Disks() { return Chance(0.8) ? Between(1, 64) : LogUniform(kMaxPlanDisks); }

private:
    std::mt19937_64 rng_;
};

// What is wrong with a plan for the given capacity (byDisks) or disk count; empty when it is exact,
// or when its reason holds against the forward calculation.
std::string Fault(const RecordingSetup& s, const RetentionPlan& p, const RetentionTarget& target, bool byDisks,
                  std::int64_t given) {
    auto at = [&](std::int64_t x) { return byDisks ? Forward(s, given, x) : Forward(s, x, given); };
    const std::int64_t x = byDisks ? p.disks : p.capacity;
    if ((byDisks ? p.capacity : p.disks) != given) return "the given value is not kept";
    auto below = [&](const RecordingTime& t) { return t.hasDuration && !ReachesTarget(t, target); };
    switch (p.reason) {
        case PlanReason::None: {
            const RecordingTime t = at(x);
            if (!ReachesTarget(t, target)) return "the answer " + std::to_string(x) + " gives only " + Shown(t);
            if (Shown(t) != Shown(p.time)) return "the plan's time differs from the forward result";
            if (x > 1 && ReachesTarget(at(x - 1), target))
                return "one less, " + std::to_string(x - 1) + ", reaches it too";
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
            const RecordingTime t = at(byDisks ? kMaxPlanDisks : kMaxPlanCapacity);
            return !t.hasDuration && t.reason == expected ? "" : "the setup does record: " + Shown(t);
        }
        case PlanReason::WithinReserve:
            if (!byDisks || given > ReservePerDisk(s.modelType, s.channelCount)) return "the disk is above its reserve";
            return ReachesTarget(at(kMaxPlanDisks), target) ? "the most disks reach the target" : "";
        case PlanReason::TooLong:
            if (x != 0) return "a target beyond the longest time with an answer";
            return target.TotalHours() > kLongestRecordingHours ? "" : "a short target called too long";
        case PlanReason::JumpsBeyond: {
            if (target.TotalHours() > kLongestRecordingHours) return "a target beyond the longest time called a jump";
            const RecordingTime t = at(x);
            if (t.hasDuration || t.reason != EmptyReason::TooLong) return "the jump is not beyond: " + Shown(t);
            if (x > 1 && !below(at(x - 1))) return "one less is not below the target: " + Shown(at(x - 1));
            return {};
        }
        case PlanReason::TooManyDisks:
            return byDisks && below(at(kMaxPlanDisks)) ? "" : "the most disks are not below the target";
        case PlanReason::TooLargeDisk:
            return !byDisks && below(at(kMaxPlanCapacity)) ? "" : "the largest disk is not below the target";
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
            const std::string fault = Fault(s, p, target, byDisks, byDisks ? capacity : disks);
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

// The search rests on one assumption: the result only grows with disks and with capacity, and once
// beyond the longest time it stays there. Checked here over the reserve and the 2^31-second cut-off.
TEST(RetentionPlan, ForwardResultNeverShrinksAsDisksOrCapacityGrow) {
    // Hours shown, with "beyond the longest time" above every duration.
    auto rank = [](const RecordingTime& t) -> std::int64_t {
        if (t.hasDuration) return std::int64_t{t.days} * 24 + t.hours;
        return t.reason == EmptyReason::TooLong ? INT64_MAX : -1;
    };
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
            if (rank(a) > rank(b) && faults++ == 0)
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
        EXPECT_EQ(Fault(setup.setup, row, target, true, row.capacity), "");
    }
    // One row written out: 4 TB disks.
    EXPECT_EQ(rows[3].disks, 7);
    EXPECT_EQ(Shown(rows[3].time), "30d 4h");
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
        EXPECT_EQ(Fault(setup.setup, p, u.target, byDisks, byDisks ? u.capacity : u.disks), "");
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
