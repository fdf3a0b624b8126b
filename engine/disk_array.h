#pragma once
// Disk arrays: a RAID level and hot spares over a recorder's N disks of C gigabytes each.
// What a caller may rely on:
// - M = N - S disks carry data; the S spares hold nothing and keep no reserve. The array holds what
//   its level's rule gives (ArrayCapacity); the recorder's reserve per disk is kept on each of the M
//   data disks, as it is on every plain disk.
// - CheckArray names the rule a combination breaks, with its figures; a combination the levels do
//   not allow has no result (EmptyReason::ArrayNotAllowed), never a guess.
// - ArrayLevel::None without spares is plain disks: ComputeArrayRecordingTime is then today's
//   ComputeRecordingTime(setup, C × N, N), bit for bit.
// - Sizes are whole gigabytes in 64 bits (1 GB = 10^9 bytes, as disks are sold); products saturate
//   instead of wrapping. TiB are for showing only: the calculation counts the gigabytes as typed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recording_time.h"

inline constexpr std::int64_t kGigabytesPerTerabyte = 1000;  // disks are sold in decimal units
inline constexpr double kBytesPerGigabyte = 1e9;
inline constexpr double kBytesPerTebibyte = 1099511627776.0;  // 2^40, as recorders show sizes

// Gigabytes as a recorder shows them: GB × 10^9 / 2^40 (a 4 TB disk shows 3.64 TiB).
double TebibytesFromGigabytes(std::int64_t gigabytes);

enum class ArrayLevel { None, Raid0, Raid1, Raid5, Raid6, Raid10 };

// A level's facts, one row per level in the order of ArrayLevel.
struct ArrayLevelInfo {
    ArrayLevel level;
    const char* name;           // as files and the command line spell it: "none", "raid0", ...
    const char* label;          // as the English texts name it: "no array", "RAID 0", ...
    const char* labelKey;       // the language key of the label
    std::int64_t minDataDisks;  // the fewest data disks the level allows (0: no minimum)
    std::int64_t dataStep;      // data disks come in steps of this many (2: mirrored pairs)
    bool redundant;             // outlives a failed disk, so a hot spare has an array to rebuild
};

inline constexpr std::array<ArrayLevelInfo, 6> kArrayLevels{{
    {ArrayLevel::None, "none", "no array", "CALCUL_ARRAY_LEVEL_NONE", 0, 1, false},
    {ArrayLevel::Raid0, "raid0", "RAID 0", "CALCUL_ARRAY_LEVEL_RAID0", 2, 1, false},
    {ArrayLevel::Raid1, "raid1", "RAID 1", "CALCUL_ARRAY_LEVEL_RAID1", 2, 1, true},
    {ArrayLevel::Raid5, "raid5", "RAID 5", "CALCUL_ARRAY_LEVEL_RAID5", 3, 1, true},
    {ArrayLevel::Raid6, "raid6", "RAID 6", "CALCUL_ARRAY_LEVEL_RAID6", 4, 1, true},
    {ArrayLevel::Raid10, "raid10", "RAID 10", "CALCUL_ARRAY_LEVEL_RAID10", 4, 2, true},
}};

// The row of a level; the row of None for a value outside the enum.
const ArrayLevelInfo& ArrayLevelOf(ArrayLevel level);
// The level a name spells, in any letter case; nullopt for an unknown name.
std::optional<ArrayLevel> ArrayLevelFromName(std::string_view name);

struct DiskArray {
    ArrayLevel level = ArrayLevel::None;
    std::int64_t spares = 0;  // hot spares among the disks
    bool IsPlain() const { return level == ArrayLevel::None && spares == 0; }
};

enum class ArrayRule {
    Allowed,
    NegativeSpares,        // fewer than 0 spares
    SparesNeedRedundancy,  // spares with no array or RAID 0: nothing to rebuild
    SparesBeyondDisks,     // more spares than there are disks
    TooFewDataDisks,       // fewer data disks than the level's minimum
    OddDataDisks,          // RAID 10 mirrors pairs: an even number of data disks
};

// Whether a level allows the disks with its spares, and if not which rule it breaks, with figures.
struct ArrayCheck {
    ArrayRule rule = ArrayRule::Allowed;
    ArrayLevel level = ArrayLevel::None;
    std::int64_t dataDisks = 0;  // N - S, and never below 0
    std::int64_t minimum = 0;    // the level's fewest data disks
    bool Allowed() const { return rule == ArrayRule::Allowed; }
};
ArrayCheck CheckArray(const DiskArray& array, std::int64_t disks);

// The disk counts (data disks and spares) a plan can give an array, smallest first: first, then
// every step. first is 0 when no count is allowed (spares the level cannot have). Plain disks: 1, 1.
struct AllowedDisks {
    std::int64_t first = 0;
    std::int64_t step = 1;
    // The next smaller allowed count ("one disk less"); 0 when disks is the first or below it.
    std::int64_t Before(std::int64_t disks) const { return disks - step >= first && first > 0 ? disks - step : 0; }
};
AllowedDisks AllowedDiskCounts(const DiskArray& array);

// The rule in plain English with its figures ("RAID 6 needs at least 4 data disks"); empty when
// allowed.
std::string ArrayRuleText(const ArrayCheck& check);
// The language key of the same text; nullptr when allowed. Its text takes %1, the level's label
// (the text of its labelKey), and %2, the fewest data disks.
const char* ArrayRuleKey(ArrayRule rule);
// The rule through a language's texts, its figures filled in.
std::string ArrayRuleText(const ArrayCheck& check, const TextLookup& language);

// The array in a language's words, for every door that names it beside a result:
// "RAID 6 · data disks: 7 · hot spares: 1" (CALCUL_ARRAY_SUMMARY: %1 the level, %2 data disks, %3 spares).
std::string ArraySummaryText(const DiskArray& array, std::int64_t dataDisks, const TextLookup& language);

// The array's capacity in gigabytes by its level: M × C (none, RAID 0), C (RAID 1: every data disk
// a mirror), (M - 1) × C (RAID 5), (M - 2) × C (RAID 6), M / 2 × C (RAID 10). Saturated; the caller
// checks the rules first.
std::int64_t ArrayCapacity(ArrayLevel level, std::int64_t dataDisks, std::int64_t capacity);

// What N disks of C gigabytes make in an array, for showing beside a result.
struct ArrayLayout {
    ArrayCheck check;
    std::int64_t arrayGB = 0;   // the array's capacity; 0 when the rules do not allow it
    std::int64_t usableGB = 0;  // after the reserve of each data disk; never below 0
};
ArrayLayout LayOutArray(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity, std::int64_t disks);

// The recorder's own limits, each 0 when not given (recorder_limits.h has the rules).
struct RecorderLimits {
    int bays = 0;             // drive bays
    int maxDiskTB = 0;        // the largest disk it takes, in TB
    int maxIncomingMbps = 0;  // NVR: the bandwidth it records, in Mbit/s
    bool Any() const { return bays != 0 || maxDiskTB != 0 || maxIncomingMbps != 0; }
    bool operator==(const RecorderLimits&) const = default;
};

// The disks of a setup: how many, the capacity of one, the array they make, and the recorder's
// limits they must keep.
struct RecorderDisks {
    std::int64_t disks = 1;
    std::int64_t capacity = 0;  // of one disk, in GB
    DiskArray array;
    RecorderLimits limits;

    RecorderDisks() = default;
    // Without limits unless given: the disks as the original calculator counts them.
    RecorderDisks(std::int64_t count, std::int64_t size, DiskArray level = {}, RecorderLimits recorder = {})
        : disks(count), capacity(size), array(level), limits(recorder) {}
};

// The recording time of a setup on its disks: the one function every door asks. Plain disks give
// ComputeRecordingTime(setup, C × N, N) bit for bit; an array its level's arithmetic; disks beyond
// the recorder's bays no result (EmptyReason::BeyondBays).
RecordingTime RecordingTimeOnDisks(const RecordingSetup& setup, const RecorderDisks& disks);
// The same priced from flat copies of the setup's tables, for a run that prices many setups.
RecordingTime RecordingTimeOnDisks(const RecordingSetup& setup, const FlatBitrateTable& hd, const FlatBitrateTable& sd,
                                   const RecorderDisks& disks);

// The recording time of N disks of C gigabytes in the array, by the arithmetic of
// ComputeRecordingTime over the array's capacity and its data disks' reserve. A combination the
// levels do not allow gives no duration and EmptyReason::ArrayNotAllowed.
RecordingTime ComputeArrayRecordingTime(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                        std::int64_t disks);
