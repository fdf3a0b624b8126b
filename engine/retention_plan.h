#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disk_array.h"
#include "recording_time.h"

// Planning for a retention target: the disks a setup needs to record at least a number of days
// and hours. Every answer is found by searching with the forward calculation itself (with an array,
// ComputeArrayRecordingTime), never by turning its formula round, so an answer's forward result
// reaches the target and one disk (or one gigabyte) less does not. With an array "one disk less" is
// the next smaller count the level allows, and every count is data disks and spares together. A
// target the forward calculation cannot reach gives a reason instead.

struct RetentionTarget {
    std::int64_t days = 0;
    std::int64_t hours = 0;  // on top of the days; 24 or more simply counts as more days
    // days × 24 + hours, saturated; negative parts make the target invalid (-1).
    std::int64_t TotalHours() const;
};

// Disk counts and capacities are 32-bit numbers, as the window's fields read them.
inline constexpr std::int64_t kMaxPlanDisks = INT32_MAX;
inline constexpr std::int64_t kMaxPlanCapacity = INT32_MAX;

// Disk sizes sold today, in TB (kGigabytesPerTerabyte each).
inline constexpr std::array<int, 14> kPlanDiskSizesTb = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
// The target a plan starts from: a common retention rule.
inline constexpr int kPlanStartDays = 30;

enum class PlanReason {
    None,
    NoTarget,            // the target is not at least one hour
    OutOfRange,          // the given capacity or disk count is not a 32-bit number from 1 up
    UnknownModel,        // no model type is chosen
    NoRecording,         // no channel records any frame
    NoBitrate,           // a recording channel cannot be priced for this model
    WithinReserve,       // a disk of this size holds no more than its reserve
    TooLong,             // the target lies beyond the longest time a result can show
    JumpsBeyond,         // disks that reach the target record beyond the longest time a result can show
    TooManyDisks,        // more disks than a 32-bit count would be needed
    TooLargeDisk,        // a disk larger than a 32-bit capacity would be needed
    ArrayNotAllowed,     // the array's level does not allow the disks and spares (ArrayCheck says which rule)
    DisksWithinReserve,  // in this array, no number of disks of this size holds more than their reserve
    MirrorLimit,         // RAID 1 holds one disk however many mirror it: more disks never record longer
    BeyondBays,          // the fewest disks that reach the target are more than the recorder's bays
    ArrayBeyondBays,     // the array's level allows no disk count within the bays
    BeyondLargestDisk,   // a disk larger than the largest the recorder takes would be needed
};
const char* PlanReasonText(PlanReason reason);  // plain English, empty for None
const char* PlanReasonKey(PlanReason reason);   // the language key of the same text, nullptr for None

// Whether a forward result shows at least the target; an empty result reaches nothing.
bool ReachesTarget(const RecordingTime& time, const RetentionTarget& target);

struct RetentionPlan {
    PlanReason reason = PlanReason::None;
    std::int64_t capacity = 0;  // of one disk, in gigabytes
    std::int64_t disks = 0;
    // The forward result of capacity × disks. With JumpsBeyond, capacity and disks are
    // the first ones whose result is already beyond the longest time while one less falls short;
    // with MirrorLimit, disks is the fewest the level allows and time what they record.
    RecordingTime time;
    ArrayCheck arrayCheck;  // the rule an array breaks, with ArrayNotAllowed
    bool Found() const { return reason == PlanReason::None; }
};

// Why no disks at all can reach the target (an invalid target or a setup that records nothing
// priceable, or a target beyond the longest time); None when a plan may exist.
PlanReason PlanSetupReason(const RecordingSetup& setup, const RetentionTarget& target);

// The smallest number of disks of the capacity (1 to kMaxPlanCapacity GB) that reaches the target.
RetentionPlan PlanDiskCount(const RecordingSetup& setup, std::int64_t capacity, const RetentionTarget& target);
// The smallest capacity in whole gigabytes of each of the disks (1 to kMaxPlanDisks) that reaches it.
RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, std::int64_t disks, const RetentionTarget& target);
// PlanDiskCount for every size of kPlanDiskSizesTb, in that order.
std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const RetentionTarget& target);

// The same with the disks in an array: the fewest disks in total (data and spares) the level
// allows that reach the target; the smallest capacity for a disk count the level allows; the table.
// With DiskArray{} (no array, no spares) each is the plain function above, answer for answer.
RetentionPlan PlanDiskCount(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                            const RetentionTarget& target);
RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, const DiskArray& array, std::int64_t disks,
                               const RetentionTarget& target);
std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const DiskArray& array,
                                     const RetentionTarget& target);
// The same within the recorder's limits (recorder_limits.h); with none given, the functions above.
// - A count is still the fewest that reach the target; more than the bays is BeyondBays, and the
//   plan keeps that count ("needs 71 disks; the recorder holds 4"). An array whose level allows no
//   count within the bays is ArrayBeyondBays (its arrayCheck names the level and its minimum).
// - A capacity is searched up to the largest disk: beyond it, BeyondLargestDisk.
// - The table leaves out the sizes above the largest disk.
RetentionPlan PlanDiskCount(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                            std::int64_t capacity, const RetentionTarget& target);
RetentionPlan PlanDiskCapacity(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                               std::int64_t disks, const RetentionTarget& target);
std::vector<RetentionPlan> PlanTable(const RecordingSetup& setup, const DiskArray& array, const RecorderLimits& limits,
                                     const RetentionTarget& target);
// Whether any row of a table reaches the target within the limits.
bool AnyPlanFound(const std::vector<RetentionPlan>& rows);
// A plan's reason in words with its figures: the bays' and the array's reasons say their counts, the
// others as PlanReasonText / the text of PlanReasonKey. Plain English, or through a language's texts.
std::string PlanReasonWords(const RetentionPlan& plan, const RecorderLimits& limits);
std::string PlanReasonWords(const RetentionPlan& plan, const RecorderLimits& limits, const TextLookup& language);
// Why no row of a table is found within the limits ("No disk size the recorder takes reaches the
// target within its 4 drive bays."), when the limits are why; empty otherwise.
std::string NoSizeFitsText(const std::vector<RetentionPlan>& rows, const RecorderLimits& limits);
std::string NoSizeFitsText(const std::vector<RetentionPlan>& rows, const RecorderLimits& limits,
                           const TextLookup& language);

// Disk counts for a chart of recording time against disks up to last: every count when they are at
// most maxPoints, else maxPoints counts spread from 1 to last that keep mark - 1 and mark.
std::vector<std::int64_t> ChartDiskCounts(std::int64_t last, std::int64_t mark, int maxPoints);
// The last disk count a chart around a plan shows: a few beyond the plan, so one more disk shows.
std::int64_t ChartLastDisks(const RetentionPlan& plan);
// The same over the counts an array allows: every count is one the level allows, and "mark - 1" is
// the next smaller allowed count. With DiskArray{} they are the functions above.
std::vector<std::int64_t> ChartDiskCounts(const DiskArray& array, std::int64_t last, std::int64_t mark, int maxPoints);
std::int64_t ChartLastDisks(const RetentionPlan& plan, const DiskArray& array);
