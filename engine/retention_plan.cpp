#include "retention_plan.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Every reason once: its plain-English text (or the forward result's reason whose text it shares)
// and its language key.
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
    {PlanReason::UnknownModel, EmptyReason::UnknownModel, nullptr, "CALCUL_PLAN_REASON_NO_MODEL"},
    {PlanReason::NoRecording, EmptyReason::NoRecording, nullptr, "CALCUL_PLAN_REASON_NO_RECORDING"},
    {PlanReason::NoBitrate, EmptyReason::NoBitrate, nullptr, "CALCUL_PLAN_REASON_NO_BITRATE"},
    {PlanReason::WithinReserve, EmptyReason::None, "a disk of this capacity holds no more than its reserve",
     "CALCUL_PLAN_REASON_RESERVE"},
    {PlanReason::TooLong, EmptyReason::None,
     "the target lies beyond the longest recording time the calculation can show (about 68 years)",
     "CALCUL_PLAN_REASON_TOO_LONG"},
    {PlanReason::TooManyDisks, EmptyReason::None, "more than 2147483647 disks would be needed",
     "CALCUL_PLAN_REASON_TOO_MANY_DISKS"},
    {PlanReason::TooLargeDisk, EmptyReason::None, "a disk larger than 2147483647 GB would be needed",
     "CALCUL_PLAN_REASON_TOO_LARGE_DISK"},
};

constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kPlanReasons); ++i)
        if (kPlanReasons[i].reason != static_cast<PlanReason>(i)) return false;
    return true;
}
static_assert(InEnumOrder(), "one entry per reason, in the order of the enum");

const PlanReasonEntry& PlanReasonOf(PlanReason reason) {
    const auto i = static_cast<std::size_t>(reason);
    return i < std::size(kPlanReasons) ? kPlanReasons[i] : kPlanReasons[0];
}

// The forward result of capacity × disks, as Calculate forms it.
RecordingTime Forward(const RecordingSetup& setup, std::int64_t capacity, std::int64_t disks) {
    return ComputeRecordingTime(setup, capacity * disks, disks);
}

// "At the target or beyond the longest time" only ever turns from false to true as the capacity
// left after the reserve grows: every step of the forward arithmetic is monotone in it (a division
// by the positive daily volume, products with positive constants, roundings to nearest, a
// truncation), and that capacity is (disk capacity - reserve per disk) × disks, growing in both.
// So the first count where it holds is found by searching; the tests check the monotony itself.
bool AtOrBeyond(const RecordingTime& time, const RetentionTarget& target) {
    return time.reason == EmptyReason::TooLong || ReachesTarget(time, target);
}

struct Hit {
    std::int64_t x = 0;  // 0: not even at hi
    RecordingTime time;
};

// The smallest x in 1..hi with AtOrBeyond, starting from an estimate: a few steps outward from it
// to bracket the answer, then halving.
template <class ForwardOf>
Hit FirstAtOrBeyond(ForwardOf forward, double estimate, std::int64_t hi, const RetentionTarget& target) {
    std::int64_t x = hi;
    if (estimate < static_cast<double>(hi)) x = estimate > 1 ? static_cast<std::int64_t>(estimate) : 1;  // NaN: hi
    Hit good;              // AtOrBeyond holds at good.x
    std::int64_t bad = 0;  // it does not at bad (0 stands below 1)
    const RecordingTime first = forward(x);
    if (AtOrBeyond(first, target)) {
        good = {x, first};
        for (std::int64_t step = 1; good.x > 1; step *= 2) {
            const std::int64_t c = good.x - 1 < step ? 1 : good.x - step;
            const RecordingTime t = forward(c);
            if (!AtOrBeyond(t, target)) {
                bad = c;
                break;
            }
            good = {c, t};
        }
    } else {
        bad = x;
        for (std::int64_t step = 1; bad < hi && good.x == 0; step *= 2) {
            const std::int64_t c = hi - bad < step ? hi : bad + step;
            const RecordingTime t = forward(c);
            if (AtOrBeyond(t, target))
                good = {c, t};
            else
                bad = c;
        }
        if (good.x == 0) return {};
    }
    while (good.x - bad > 1) {
        const std::int64_t mid = bad + (good.x - bad) / 2;
        const RecordingTime t = forward(mid);
        if (AtOrBeyond(t, target))
            good = {mid, t};
        else
            bad = mid;
    }
    return good;
}

// Gigabytes the target needs after the reserve, by the forward formula without its roundings:
// only a starting point for the search.
double NeededGigabytes(const RecordingTime& probe, const RetentionTarget& target) {
    return static_cast<double>(target.TotalHours()) / 24.0 * DailyVolume(probe.dailyTotal);
}

// The setup reason and the probe that found it (its daily total feeds the estimates).
PlanReason SetupReason(const RecordingSetup& setup, const RetentionTarget& target, RecordingTime& probe) {
    if (target.TotalHours() < 1) return PlanReason::NoTarget;
    probe = Forward(setup, 1, 1);
    // A result no disks can change: its plan reason is the one that shares its text.
    if (!probe.hasDuration)
        for (const PlanReasonEntry& e : kPlanReasons)
            if (e.empty == probe.reason && e.empty != EmptyReason::None) return e.reason;
    if (target.TotalHours() > kLongestRecordingHours) return PlanReason::TooLong;
    return PlanReason::None;
}

// A plan from a search hit: found, beyond the longest time, or beyond the 32-bit range.
RetentionPlan FromHit(RetentionPlan plan, const Hit& hit, std::int64_t RetentionPlan::*searched, PlanReason exhausted) {
    if (hit.x == 0) {
        plan.reason = exhausted;
        return plan;
    }
    plan.*searched = hit.x;
    plan.time = hit.time;
    if (!hit.time.hasDuration) plan.reason = PlanReason::TooLong;
    return plan;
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

const char* PlanReasonKey(PlanReason reason) { return PlanReasonOf(reason).key; }

bool ReachesTarget(const RecordingTime& time, const RetentionTarget& target) {
    return time.hasDuration && static_cast<std::int64_t>(time.days) * 24 + time.hours >= target.TotalHours();
}

PlanReason PlanSetupReason(const RecordingSetup& setup, const RetentionTarget& target) {
    RecordingTime probe;
    return SetupReason(setup, target, probe);
}

RetentionPlan PlanDiskCount(const RecordingSetup& setup, std::int64_t capacity, const RetentionTarget& target) {
    RetentionPlan plan;
    plan.capacity = capacity;
    RecordingTime probe;
    plan.reason = SetupReason(setup, target, probe);
    if (plan.reason != PlanReason::None) return plan;
    if (capacity < 1 || capacity > kMaxPlanCapacity) {
        plan.reason = PlanReason::OutOfRange;
        return plan;
    }
    // Every disk keeps its reserve: at or below it, any number of disks records nothing.
    const std::int64_t usable = capacity - ReservePerDisk(setup.modelType, setup.channelCount);
    if (usable <= 0) {
        plan.reason = PlanReason::WithinReserve;
        return plan;
    }
    const double estimate = std::ceil(NeededGigabytes(probe, target) / static_cast<double>(usable));
    const Hit hit =
        FirstAtOrBeyond([&](std::int64_t n) { return Forward(setup, capacity, n); }, estimate, kMaxPlanDisks, target);
    return FromHit(plan, hit, &RetentionPlan::disks, PlanReason::TooManyDisks);
}

RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, std::int64_t disks, const RetentionTarget& target) {
    RetentionPlan plan;
    plan.disks = disks;
    RecordingTime probe;
    plan.reason = SetupReason(setup, target, probe);
    if (plan.reason != PlanReason::None) return plan;
    if (disks < 1 || disks > kMaxPlanDisks) {
        plan.reason = PlanReason::OutOfRange;
        return plan;
    }
    const double estimate = std::ceil(NeededGigabytes(probe, target) / static_cast<double>(disks)) +
                            ReservePerDisk(setup.modelType, setup.channelCount);
    const Hit hit =
        FirstAtOrBeyond([&](std::int64_t c) { return Forward(setup, c, disks); }, estimate, kMaxPlanCapacity, target);
    return FromHit(plan, hit, &RetentionPlan::capacity, PlanReason::TooLargeDisk);
}

std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const RetentionTarget& target) {
    std::vector<RetentionPlan> rows;
    rows.reserve(kPlanDiskSizesTb.size());
    for (int tb : kPlanDiskSizesTb) rows.push_back(PlanDiskCount(setup, tb * kGigabytesPerTerabyte, target));
    return rows;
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
