/*
 * Measures disks and channel bitrates against a recorder's limits and words the result. Each check
 * returns a small struct holding the verdict and the figures behind it, and the text functions
 * build their sentence from that struct alone, returning an empty string when there is nothing to
 * report. A limit of 0 or less switches its check off.
 */
#include "recorder_limits.h"

#include <cmath>

#include "retention_plan.h"

namespace {
constexpr const char* kBayText = "%1 disks do not fit the recorder's %2 drive bays";
constexpr const char* kBayKey = "CALCUL_LIMIT_BAYS_RULE";
constexpr const char* kIncomingText = "The channels send %1 Mbit/s, more than the recorder's incoming %2 Mbit/s.";
constexpr const char* kIncomingKey = "CALCUL_LIMIT_INCOMING_OVER";

// Hundredths as shown, whatever the C library's locale says of decimal points.
std::int64_t Hundredths(double x) { return std::llround(x * 100); }
// Works in whole hundredths: 139.52 becomes 13952, then 139 and 52. Cents below 10 need the extra
// zero, so 128.05 does not read 128.5. Expects x of 0 or more, as a negative remainder would bring
// its own sign.
std::string TwoDecimals(double x) {
    const std::int64_t h = Hundredths(x);
    const std::int64_t cents = h % 100;
    return std::to_string(h / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}
}  // namespace

BayCheck CheckBays(const RecorderLimits& limits, std::int64_t disks) {
    return {limits.bays <= 0 || disks <= limits.bays, disks, limits.bays};
}

std::string BayRuleText(const BayCheck& check) {
    if (check.fits) return {};
    return FillArgs(kBayText, {std::to_string(check.disks), std::to_string(check.bays)});
}

std::string BayRuleText(const BayCheck& check, const TextLookup& language) {
    if (check.fits) return {};
    return FillArgs(language(kBayKey), {std::to_string(check.disks), std::to_string(check.bays)});
}

const char* BayRuleKey() { return kBayKey; }

std::int64_t MostDisksInBays(const DiskArray& array, const RecorderLimits& limits) {
    const AllowedDisks allowed = AllowedDiskCounts(array);
    if (allowed.first == 0) return 0;
    const std::int64_t most = limits.bays > 0 ? limits.bays : kMaxPlanDisks;
    // Without this test the negative difference below could yield a count beyond the bays: first
    // 4, step 2 and 1 bay would give 2.
    if (most < allowed.first) return 0;
    // Rounds down to a whole step: first 4, step 2 and 7 bays give 4 + 3 / 2 * 2 = 6.
    return allowed.first + (most - allowed.first) / allowed.step * allowed.step;
}

std::int64_t LargestDiskGB(const RecorderLimits& limits) {
    return limits.maxDiskTB > 0 ? limits.maxDiskTB * kGigabytesPerTerabyte : 0;
}

IncomingCheck CheckIncoming(const RecorderFigures& figures, const RecorderLimits& limits) {
    IncomingCheck check;
    check.mbps = figures.mbps;
    check.limitMbps = limits.maxIncomingMbps;
    // As shown: a total that reads the same as the limit is not over it.
    check.over = limits.maxIncomingMbps > 0 && figures.priced &&
                 Hundredths(figures.mbps) > std::int64_t{limits.maxIncomingMbps} * 100;
    return check;
}

std::string IncomingWarningText(const IncomingCheck& check) {
    if (!check.over) return {};
    return FillArgs(kIncomingText, {TwoDecimals(check.mbps), std::to_string(check.limitMbps)});
}

std::string IncomingWarningText(const IncomingCheck& check, const TextLookup& language) {
    if (!check.over) return {};
    return FillArgs(language(kIncomingKey), {TwoDecimals(check.mbps), std::to_string(check.limitMbps)});
}

const char* IncomingKey() { return kIncomingKey; }
