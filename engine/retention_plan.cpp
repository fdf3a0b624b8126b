#include "retention_plan.h"

// Soundness of the search. "At the target or beyond the longest time" only ever turns from false to
// true as the capacity left after the reserve grows: every step of the forward arithmetic is
// monotone in it (a division by the positive daily volume, products with positive constants,
// roundings to nearest, a truncation), and the result depends on the disks only through it.
// - Plain disks leave (capacity - reserve per disk) × disks, growing in both.
// - An array leaves its capacity less the reserve of its M data disks. For a given count it grows
//   with the disk capacity (every level holds at least one disk's worth). Along the counts the level
//   allows it changes by the same amount at every step: C - r per data disk (no array, RAID 0, 5, 6),
//   C - 2r per mirrored pair (RAID 10), -r per disk (RAID 1, whose capacity stays one disk). Where
//   that step is positive the first allowed count is found by searching as for plain disks; where it
//   is not, more disks never record longer, so the first allowed count is the only one to try.
// The tests check the monotony itself, with and without arrays.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "enum_table.h"
#include "recorder_limits.h"
#include "target_search.h"

namespace {

// Every reason once: its plain-English text and its language key, or the forward result's reason
// whose text and key it shares.
struct PlanReasonEntry {
    PlanReason reason;
    EmptyReason empty;  // None: the text is the entry's own
    const char* text;
    const char* key;
};

constexpr PlanReasonEntry kPlanReasons[] = {
    {PlanReason::None, EmptyReason::None, "", nullptr},
    {PlanReason::NoTarget, EmptyReason::None, "the target is not at least one hour", "CALCUL_PLAN_REASON_NO_TARGET"},
    {PlanReason::OutOfRange, EmptyReason::None, "the capacity or disk count is not from 1 to 2147483647",
     "CALCUL_PLAN_REASON_RANGE"},
    {PlanReason::UnknownModel, EmptyReason::UnknownModel, nullptr, nullptr},
    {PlanReason::NoRecording, EmptyReason::NoRecording, nullptr, nullptr},
    {PlanReason::NoBitrate, EmptyReason::NoBitrate, nullptr, nullptr},
    {PlanReason::WithinReserve, EmptyReason::None, "a disk of this capacity holds no more than its reserve",
     "CALCUL_PLAN_REASON_RESERVE"},
    {PlanReason::TooLong, EmptyReason::None,
     "the target lies beyond the longest recording time the calculation can show (about 68 years)",
     "CALCUL_PLAN_REASON_TOO_LONG"},
    {PlanReason::JumpsBeyond, EmptyReason::None,
     "disks that reach the target record beyond the longest recording time the calculation can show "
     "(about 68 years)",
     "CALCUL_PLAN_REASON_JUMPS_BEYOND"},
    {PlanReason::TooManyDisks, EmptyReason::None, "more than 2147483647 disks would be needed",
     "CALCUL_PLAN_REASON_TOO_MANY_DISKS"},
    {PlanReason::TooLargeDisk, EmptyReason::None, "a disk larger than 2147483647 GB would be needed",
     "CALCUL_PLAN_REASON_TOO_LARGE_DISK"},
    {PlanReason::ArrayNotAllowed, EmptyReason::ArrayNotAllowed, nullptr, nullptr},
    {PlanReason::DisksWithinReserve, EmptyReason::None,
     "in this array no number of disks of this capacity holds more than their reserve", "CALCUL_ARRAY_PLAN_RESERVE"},
    {PlanReason::MirrorLimit, EmptyReason::None,
     "RAID 1 holds one disk however many disks mirror it: more disks never record longer", "CALCUL_ARRAY_PLAN_MIRROR"},
    {PlanReason::BeyondBays, EmptyReason::None, "more disks than the recorder's drive bays would be needed",
     "CALCUL_LIMIT_PLAN_BAYS"},
    {PlanReason::ArrayBeyondBays, EmptyReason::None, "the disk array needs more disks than the recorder's drive bays",
     "CALCUL_LIMIT_PLAN_ARRAY_BAYS"},
    {PlanReason::BeyondLargestDisk, EmptyReason::None,
     "a disk larger than the largest the recorder takes would be needed", "CALCUL_LIMIT_PLAN_LARGEST"},
};

// The same reasons with their figures: %1 ... as PlanReasonWords fills them.
struct FiguredWords {
    PlanReason reason;
    const char* text;
    const char* key;
};
constexpr FiguredWords kFigured[] = {
    {PlanReason::BeyondBays, "needs %1 disks; the recorder holds %2", "CALCUL_LIMIT_PLAN_NEEDS"},
    {PlanReason::ArrayBeyondBays, "%1 needs %2 disks and %3 bays remain", "CALCUL_LIMIT_PLAN_ARRAY_NEEDS"},
    {PlanReason::BeyondLargestDisk, "needs disks larger than the recorder's largest, %1 TB",
     "CALCUL_LIMIT_PLAN_LARGEST_NEEDS"},
};
constexpr FiguredWords kNoSizeFits = {PlanReason::None,
                                      "No disk size the recorder takes reaches the target within its %1 drive bays.",
                                      "CALCUL_LIMIT_PLAN_NONE"};

static_assert(enum_table::InOrder<&PlanReasonEntry::reason>(kPlanReasons), "one entry per reason, in order");

const PlanReasonEntry& PlanReasonOf(PlanReason reason) { return enum_table::RowOf(kPlanReasons, reason); }

using target_search::FirstAtOrBeyond;
using target_search::Hit;

// Gigabytes the target needs after the reserve, by the forward formula without its roundings:
// only a starting point for the search.
double NeededGigabytes(const RecordingTime& probe, const RetentionTarget& target) {
    return static_cast<double>(target.TotalHours()) / 24.0 * DailyVolume(probe.dailyTotal);
}

// The setup reason and the probe that found it (its daily total feeds the estimates).
PlanReason SetupReason(const RecordingSetup& setup, const RetentionTarget& target, RecordingTime& probe) {
    if (target.TotalHours() < 1) return PlanReason::NoTarget;
    probe = ComputeRecordingTime(setup, 1, 1);
    // A result no disks can change: its plan reason is the one that shares its text.
    if (!probe.hasDuration)
        for (const PlanReasonEntry& e : kPlanReasons)
            if (e.empty == probe.reason && e.empty != EmptyReason::None) return e.reason;
    if (target.TotalHours() > kLongestRecordingHours) return PlanReason::TooLong;
    return PlanReason::None;
}

// A plan from a search hit: found, beyond the longest time, or beyond the 32-bit range.
RetentionPlan FromHit(RetentionPlan plan, const Hit& hit, std::int64_t RetentionPlan::*searched, std::int64_t value,
                      PlanReason exhausted) {
    if (hit.x == 0) {
        plan.reason = exhausted;
        return plan;
    }
    plan.*searched = value;
    plan.time = hit.time;
    if (!hit.time.hasDuration) plan.reason = PlanReason::JumpsBeyond;
    return plan;
}

// The allowed disk counts as a range 1..size of steps: step k is first + (k - 1) × step disks.
struct CountSteps {
    AllowedDisks allowed;
    std::int64_t size = 0;  // steps up to kMaxPlanDisks
    std::int64_t Disks(std::int64_t k) const { return allowed.first + (k - 1) * allowed.step; }
    std::int64_t Step(std::int64_t disks) const { return (disks - allowed.first) / allowed.step + 1; }
};
CountSteps StepsOf(const DiskArray& array) {
    CountSteps s{AllowedDiskCounts(array)};
    if (s.allowed.first >= 1 && s.allowed.first <= kMaxPlanDisks)
        s.size = (kMaxPlanDisks - s.allowed.first) / s.allowed.step + 1;
    return s;
}

}  // namespace

std::int64_t RetentionTarget::TotalHours() const {
    if (days < 0 || hours < 0) return -1;
    constexpr std::int64_t kCap = INT64_MAX / 2;  // far beyond any time a result can show
    if (days > kCap / 24 || hours > kCap) return kCap;
    return std::min(days * 24 + hours, kCap);
}

const char* PlanReasonText(PlanReason reason) {
    const PlanReasonEntry& e = PlanReasonOf(reason);
    return e.empty != EmptyReason::None ? EmptyReasonText(e.empty) : e.text;
}

const char* PlanReasonKey(PlanReason reason) {
    const PlanReasonEntry& e = PlanReasonOf(reason);
    return e.empty != EmptyReason::None ? EmptyReasonKey(e.empty) : e.key;
}

bool ReachesTarget(const RecordingTime& time, const RetentionTarget& target) {
    return time.hasDuration && static_cast<std::int64_t>(time.days) * 24 + time.hours >= target.TotalHours();
}

PlanReason PlanSetupReason(const RecordingSetup& setup, const RetentionTarget& target) {
    RecordingTime probe;
    return SetupReason(setup, target, probe);
}

RetentionPlan PlanDiskCount(const RecordingSetup& setup, std::int64_t capacity, const RetentionTarget& target) {
    return PlanDiskCount(setup, DiskArray{}, capacity, target);
}

RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, std::int64_t disks, const RetentionTarget& target) {
    return PlanDiskCapacity(setup, DiskArray{}, disks, target);
}

std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const RetentionTarget& target) {
    return PlanTable(setup, DiskArray{}, target);
}

RetentionPlan PlanDiskCount(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                            const RetentionTarget& target) {
    RetentionPlan plan;
    plan.capacity = capacity;
    RecordingTime probe;
    plan.reason = SetupReason(setup, target, probe);
    if (plan.reason != PlanReason::None) return plan;
    if (capacity < 1 || capacity > kMaxPlanCapacity) {
        plan.reason = PlanReason::OutOfRange;
        return plan;
    }
    const CountSteps steps = StepsOf(array);
    if (steps.allowed.first == 0) {
        plan.reason = PlanReason::ArrayNotAllowed;
        plan.arrayCheck = CheckArray(array, 0);
        return plan;
    }
    if (steps.size == 0) {
        plan.reason = PlanReason::TooManyDisks;  // the spares alone are more than a 32-bit count
        return plan;
    }
    // The capacity left after the reserve at the first allowed count, and what each step adds to it.
    const std::int64_t reserve = ReservePerDisk(setup.modelType, setup.channelCount);
    auto left = [&](std::int64_t disks) {
        const std::int64_t data = disks - array.spares;
        return ArrayCapacity(array.level, data, capacity) - reserve * data;
    };
    const std::int64_t atFirst = left(steps.Disks(1));
    const std::int64_t perStep = left(steps.Disks(2)) - atFirst;
    auto forward = [&](std::int64_t k) { return ComputeArrayRecordingTime(setup, array, capacity, steps.Disks(k)); };
    if (perStep <= 0) {
        // More disks never record longer: the first allowed count is the answer or there is none.
        if (atFirst <= 0) {
            plan.reason = array.IsPlain() ? PlanReason::WithinReserve : PlanReason::DisksWithinReserve;
            return plan;
        }
        const Hit first{1, forward(1)};
        if (!target_search::AtOrBeyond(first.time, target)) {
            plan.reason = PlanReason::MirrorLimit;
            plan.disks = steps.Disks(1);
            plan.time = first.time;
            return plan;
        }
        return FromHit(plan, first, &RetentionPlan::disks, steps.Disks(1), PlanReason::TooManyDisks);
    }
    const double estimate =
        std::ceil((NeededGigabytes(probe, target) - static_cast<double>(atFirst)) / static_cast<double>(perStep)) + 1;
    const Hit hit = FirstAtOrBeyond(forward, estimate, steps.size, target);
    return FromHit(plan, hit, &RetentionPlan::disks, steps.Disks(hit.x), PlanReason::TooManyDisks);
}

RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, const DiskArray& array, std::int64_t disks,
                               const RetentionTarget& target) {
    RetentionPlan plan;
    plan.disks = disks;
    RecordingTime probe;
    plan.reason = SetupReason(setup, target, probe);
    if (plan.reason != PlanReason::None) return plan;
    if (disks < 1 || disks > kMaxPlanDisks) {
        plan.reason = PlanReason::OutOfRange;
        return plan;
    }
    plan.arrayCheck = CheckArray(array, disks);
    if (!plan.arrayCheck.Allowed()) {
        plan.reason = PlanReason::ArrayNotAllowed;
        return plan;
    }
    // The array holds `share` disks' worth and keeps the reserve of its data disks.
    const std::int64_t data = plan.arrayCheck.dataDisks;
    const auto share = static_cast<double>(ArrayCapacity(array.level, data, 1));
    const double estimate = std::ceil(NeededGigabytes(probe, target) / share) +
                            static_cast<double>(ReservePerDisk(setup.modelType, setup.channelCount) * data) / share;
    const Hit hit = FirstAtOrBeyond([&](std::int64_t c) { return ComputeArrayRecordingTime(setup, array, c, disks); },
                                    estimate, kMaxPlanCapacity, target);
    return FromHit(plan, hit, &RetentionPlan::capacity, hit.x, PlanReason::TooLargeDisk);
}

std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const DiskArray& array,
                                     const RetentionTarget& target) {
    std::vector<RetentionPlan> rows;
    rows.reserve(kPlanDiskSizesTb.size());
    for (int tb : kPlanDiskSizesTb) rows.push_back(PlanDiskCount(setup, array, tb * kGigabytesPerTerabyte, target));
    return rows;
}

// --- within the recorder's limits ---

RetentionPlan PlanDiskCount(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                            std::int64_t capacity, const RetentionTarget& target) {
    RetentionPlan plan = PlanDiskCount(setup, array, capacity, target);
    if (limits.bays <= 0 || plan.reason == PlanReason::ArrayNotAllowed) return plan;
    const bool counted =
        plan.Found() || plan.reason == PlanReason::JumpsBeyond || plan.reason == PlanReason::MirrorLimit;
    if (!counted) return plan;
    // The fewest disks that reach, however many: more than the bays, and the recorder cannot.
    if (MostDisksInBays(array, limits) == 0) {
        plan.reason = PlanReason::ArrayBeyondBays;
        plan.arrayCheck = CheckArray(array, limits.bays);
        return plan;
    }
    if (plan.reason != PlanReason::MirrorLimit && plan.disks > limits.bays) plan.reason = PlanReason::BeyondBays;
    return plan;
}

RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                               std::int64_t disks, const RetentionTarget& target) {
    if (limits.bays > 0 && disks > limits.bays && disks <= kMaxPlanDisks) {
        RetentionPlan refused;
        refused.disks = disks;
        refused.reason = PlanSetupReason(setup, target);
        if (refused.reason == PlanReason::None) refused.reason = PlanReason::BeyondBays;
        return refused;
    }
    RetentionPlan plan = PlanDiskCapacity(setup, array, disks, target);
    const std::int64_t largest = LargestDiskGB(limits);
    if (largest > 0 && (plan.reason == PlanReason::TooLargeDisk || (plan.Found() && plan.capacity > largest)))
        plan.reason = PlanReason::BeyondLargestDisk;
    return plan;
}

std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                                     const RetentionTarget& target) {
    std::vector<RetentionPlan> rows;
    rows.reserve(kPlanDiskSizesTb.size());
    for (int tb : kPlanDiskSizesTb)
        if (limits.maxDiskTB <= 0 || tb <= limits.maxDiskTB)
            rows.push_back(PlanDiskCount(setup, array, limits, tb * kGigabytesPerTerabyte, target));
    return rows;
}

bool AnyPlanFound(const std::vector<RetentionPlan>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const RetentionPlan& p) { return p.Found(); });
}

namespace {

const FiguredWords* FiguredOf(PlanReason reason) {
    for (const FiguredWords& w : kFigured)
        if (w.reason == reason) return &w;
    return nullptr;
}

std::string ReasonWords(const RetentionPlan& plan, const RecorderLimits& limits, const TextLookup* language) {
    if (plan.reason == PlanReason::ArrayNotAllowed && !plan.arrayCheck.Allowed())
        return language ? ArrayRuleText(plan.arrayCheck, *language) : ArrayRuleText(plan.arrayCheck);
    const FiguredWords* figured = FiguredOf(plan.reason);
    if (!figured) {
        if (!language) return PlanReasonText(plan.reason);
        const char* key = PlanReasonKey(plan.reason);
        return key ? (*language)(key) : std::string();
    }
    const std::string text = language ? (*language)(figured->key) : figured->text;
    switch (plan.reason) {
        case PlanReason::BeyondBays:
            return FillArgs(text, {std::to_string(plan.disks), std::to_string(limits.bays)});
        case PlanReason::ArrayBeyondBays: {
            const ArrayLevelInfo& level = ArrayLevelOf(plan.arrayCheck.level);
            const std::string label = language ? (*language)(level.labelKey) : level.label;
            // The bays left once the spares have theirs.
            const std::int64_t remain = std::max<std::int64_t>(0, plan.arrayCheck.dataDisks);
            return FillArgs(text, {label, std::to_string(plan.arrayCheck.minimum), std::to_string(remain)});
        }
        default:
            return FillArgs(text, {std::to_string(limits.maxDiskTB)});
    }
}

}  // namespace

std::string PlanReasonWords(const RetentionPlan& plan, const RecorderLimits& limits) {
    return ReasonWords(plan, limits, nullptr);
}

std::string PlanReasonWords(const RetentionPlan& plan, const RecorderLimits& limits, const TextLookup& language) {
    return ReasonWords(plan, limits, &language);
}

std::string NoSizeFitsText(const std::vector<RetentionPlan>& rows, const RecorderLimits& limits) {
    if (limits.bays <= 0 || AnyPlanFound(rows)) return {};
    return FillArgs(kNoSizeFits.text, {std::to_string(limits.bays)});
}

std::string NoSizeFitsText(const std::vector<RetentionPlan>& rows, const RecorderLimits& limits,
                           const TextLookup& language) {
    if (limits.bays <= 0 || AnyPlanFound(rows)) return {};
    return FillArgs(language(kNoSizeFits.key), {std::to_string(limits.bays)});
}

std::vector<std::int64_t> ChartDiskCounts(std::int64_t last, std::int64_t mark, int maxPoints) {
    std::vector<std::int64_t> counts;
    if (last < 1) return counts;
    if (maxPoints < 2) maxPoints = 2;
    if (last <= maxPoints) {
        for (std::int64_t n = 1; n <= last; ++n) counts.push_back(n);
        return counts;
    }
    for (int i = 0; i < maxPoints; ++i)
        counts.push_back(1 +
                         static_cast<std::int64_t>(std::llround(static_cast<double>(last - 1) * i / (maxPoints - 1))));
    for (std::int64_t n : {mark - 1, mark})
        if (n >= 1 && n <= last) counts.push_back(n);
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

std::int64_t ChartLastDisks(const RetentionPlan& plan) {
    constexpr std::int64_t kWithoutPlan = 8;
    const std::int64_t d = plan.disks;
    if (d < 1) return kWithoutPlan;
    if (!plan.Found()) return std::min(d + 1, kMaxPlanDisks);  // the count that goes beyond, and one more
    return std::min(std::max({std::int64_t{4}, d + 2, d + d / 4}), kMaxPlanDisks);
}

// The array's counts are steps 1, 2, ... of the plain chart: the same choice, made over the steps.
std::vector<std::int64_t> ChartDiskCounts(const DiskArray& array, std::int64_t last, std::int64_t mark, int maxPoints) {
    const CountSteps steps = StepsOf(array);
    std::vector<std::int64_t> counts;
    if (steps.size == 0 || last < steps.allowed.first) return counts;
    const std::int64_t markStep = mark < steps.allowed.first ? 0 : steps.Step(mark);
    counts = ChartDiskCounts(std::min(steps.Step(last), steps.size), markStep, maxPoints);
    for (std::int64_t& n : counts) n = steps.Disks(n);
    return counts;
}

std::int64_t ChartLastDisks(const RetentionPlan& plan, const DiskArray& array) {
    const CountSteps steps = StepsOf(array);
    if (steps.size == 0) return 0;
    RetentionPlan inSteps = plan;
    inSteps.disks = plan.disks < steps.allowed.first ? 0 : steps.Step(plan.disks);
    return steps.Disks(std::min(ChartLastDisks(inSteps), steps.size));
}
