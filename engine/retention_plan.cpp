#include "retention_plan.h"

#include <algorithm>
#include <cmath>

namespace {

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
    const double daily = static_cast<double>(probe.dailyTotal) * 0.0009765625 * 0.0009765625;
    return static_cast<double>(target.TotalHours()) / 24.0 * daily;
}

// The setup reason and the probe that found it (its daily total feeds the estimates).
PlanReason SetupReason(const RecordingSetup& setup, const RetentionTarget& target, RecordingTime& probe) {
    if (target.TotalHours() < 1) return PlanReason::NoTarget;
    probe = Forward(setup, 1, 1);
    if (!probe.hasDuration) {
        switch (probe.reason) {
            case EmptyReason::UnknownModel:
                return PlanReason::UnknownModel;
            case EmptyReason::NoRecording:
                return PlanReason::NoRecording;
            case EmptyReason::NoBitrate:
                return PlanReason::NoBitrate;
            default:
                break;
        }
    }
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
    if (!hit.time.hasDuration) plan.reason = PlanReason::JumpsBeyond;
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
    switch (reason) {
        case PlanReason::None:
            return "";
        case PlanReason::NoTarget:
            return "the target is not at least one hour";
        case PlanReason::OutOfRange:
            return "the capacity or disk count is not from 1 to 2147483647";
        case PlanReason::UnknownModel:
            return "no model type is chosen";
        case PlanReason::NoRecording:
            return "no channel records";
        case PlanReason::NoBitrate:
            return "a recording channel's quality and resolution have no bitrate for this model";
        case PlanReason::WithinReserve:
            return "a disk of this capacity holds no more than its reserve";
        case PlanReason::TooLong:
            return "the target lies beyond the longest recording time the calculation can show (about 68 years)";
        case PlanReason::JumpsBeyond:
            return "disks that reach the target record beyond the longest recording time the calculation can show "
                   "(about 68 years)";
        case PlanReason::TooManyDisks:
            return "more than 2147483647 disks would be needed";
        case PlanReason::TooLargeDisk:
            return "a disk larger than 2147483647 GB would be needed";
    }
    return "";
}

const char* PlanReasonKey(PlanReason reason) {
    switch (reason) {
        case PlanReason::None:
            return nullptr;
        case PlanReason::NoTarget:
            return "CALCUL_PLAN_REASON_NO_TARGET";
        case PlanReason::OutOfRange:
            return "CALCUL_PLAN_REASON_RANGE";
        case PlanReason::UnknownModel:
            return "CALCUL_PLAN_REASON_NO_MODEL";
        case PlanReason::NoRecording:
            return "CALCUL_PLAN_REASON_NO_RECORDING";
        case PlanReason::NoBitrate:
            return "CALCUL_PLAN_REASON_NO_BITRATE";
        case PlanReason::WithinReserve:
            return "CALCUL_PLAN_REASON_RESERVE";
        case PlanReason::TooLong:
            return "CALCUL_PLAN_REASON_TOO_LONG";
        case PlanReason::JumpsBeyond:
            return "CALCUL_PLAN_REASON_JUMPS_BEYOND";
        case PlanReason::TooManyDisks:
            return "CALCUL_PLAN_REASON_TOO_MANY_DISKS";
        case PlanReason::TooLargeDisk:
            return "CALCUL_PLAN_REASON_TOO_LARGE_DISK";
    }
    return nullptr;
}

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
