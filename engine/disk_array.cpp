#include "disk_array.h"

#include <algorithm>
#include <cstddef>

#include "enum_table.h"

namespace {

static_assert(enum_table::InOrder<&ArrayLevelInfo::level>(kArrayLevels), "one row per level, in order");

// a × b, held at the 64-bit limits instead of wrapping.
std::int64_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
}

struct RuleWords {
    ArrayRule rule;
    const char* text;  // plain English: %1 the level's label, %2 the fewest data disks
    const char* key;
};

constexpr RuleWords kRules[] = {
    {ArrayRule::Allowed, "", nullptr},
    {ArrayRule::NegativeSpares, "the number of hot spares cannot be negative", "CALCUL_ARRAY_REASON_NEGATIVE_SPARES"},
    {ArrayRule::SparesNeedRedundancy, "spares need a redundant array", "CALCUL_ARRAY_REASON_SPARES"},
    {ArrayRule::SparesBeyondDisks, "there are more hot spares than disks", "CALCUL_ARRAY_REASON_SPARES_BEYOND"},
    {ArrayRule::TooFewDataDisks, "%1 needs at least %2 data disks", "CALCUL_ARRAY_REASON_TOO_FEW"},
    {ArrayRule::OddDataDisks, "%1 needs an even number of data disks", "CALCUL_ARRAY_REASON_ODD"},
};

static_assert(enum_table::InOrder<&RuleWords::rule>(kRules), "one row per rule, in order");

const RuleWords& WordsOf(ArrayRule rule) { return enum_table::RowOf(kRules, rule); }

// The rules on the spares alone, whatever the disk count.
ArrayRule SparesRule(const DiskArray& array) {
    if (array.spares < 0) return ArrayRule::NegativeSpares;
    if (array.spares > 0 && !ArrayLevelOf(array.level).redundant) return ArrayRule::SparesNeedRedundancy;
    return ArrayRule::Allowed;
}

}  // namespace

double TebibytesFromGigabytes(std::int64_t gigabytes) {
    // Dividing by a power of two is exact: the one rounding is that of the bytes.
    return static_cast<double>(gigabytes) * kBytesPerGigabyte / kBytesPerTebibyte;
}

const ArrayLevelInfo& ArrayLevelOf(ArrayLevel level) { return enum_table::RowOf(kArrayLevels, level); }

std::optional<ArrayLevel> ArrayLevelFromName(std::string_view name) {
    if (const ArrayLevelInfo* info = enum_table::FindByName<&ArrayLevelInfo::name>(kArrayLevels, name))
        return info->level;
    return std::nullopt;
}

ArrayCheck CheckArray(const DiskArray& array, std::int64_t disks) {
    const ArrayLevelInfo& info = ArrayLevelOf(array.level);
    ArrayCheck check;
    check.level = info.level;
    check.minimum = info.minDataDisks;
    // Plain disks count as Calculate is given them. In an array no count of data disks is below
    // none: spares beyond the disks leave none, and the rule says so.
    check.dataDisks = disks;
    if (!array.IsPlain()) {
        if (array.spares > 0) check.dataDisks = array.spares < disks ? disks - array.spares : 0;
        check.dataDisks = std::max<std::int64_t>(check.dataDisks, 0);
    }
    check.rule = SparesRule(array);
    if (check.rule == ArrayRule::Allowed && array.spares > std::max<std::int64_t>(disks, 0))
        check.rule = ArrayRule::SparesBeyondDisks;
    // Plain disks take whatever count Calculate is given, as they always did.
    if (check.rule != ArrayRule::Allowed || info.level == ArrayLevel::None) return check;
    if (check.dataDisks < info.minDataDisks)
        check.rule = ArrayRule::TooFewDataDisks;
    else if (check.dataDisks % info.dataStep != 0)
        check.rule = ArrayRule::OddDataDisks;
    return check;
}

AllowedDisks AllowedDiskCounts(const DiskArray& array) {
    const ArrayLevelInfo& info = ArrayLevelOf(array.level);
    if (SparesRule(array) != ArrayRule::Allowed) return {0, 1};
    const std::int64_t fewestData = info.minDataDisks > 1 ? info.minDataDisks : 1;  // a plan has a disk
    return {array.spares > INT64_MAX / 2 ? INT64_MAX / 2 : array.spares + fewestData, info.dataStep};
}

std::string ArrayRuleText(const ArrayCheck& check) {
    return FillArgs(WordsOf(check.rule).text, {ArrayLevelOf(check.level).label, std::to_string(check.minimum)});
}

const char* ArrayRuleKey(ArrayRule rule) { return WordsOf(rule).key; }

std::string ArrayRuleText(const ArrayCheck& check, const TextLookup& language) {
    const char* key = ArrayRuleKey(check.rule);
    if (!key) return {};
    return FillArgs(language(key), {language(ArrayLevelOf(check.level).labelKey), std::to_string(check.minimum)});
}

std::string ArraySummaryText(const DiskArray& array, std::int64_t dataDisks, const TextLookup& language) {
    return FillArgs(language("CALCUL_ARRAY_SUMMARY"), {language(ArrayLevelOf(array.level).labelKey),
                                                       std::to_string(dataDisks), std::to_string(array.spares)});
}

std::int64_t ArrayCapacity(ArrayLevel level, std::int64_t dataDisks, std::int64_t capacity) {
    switch (level) {
        case ArrayLevel::None:
        case ArrayLevel::Raid0:
            return Times(dataDisks, capacity);
        case ArrayLevel::Raid1:
            return capacity;
        case ArrayLevel::Raid5:
            return Times(dataDisks - 1, capacity);
        case ArrayLevel::Raid6:
            return Times(dataDisks - 2, capacity);
        case ArrayLevel::Raid10:
            return Times(dataDisks / 2, capacity);
    }
    return 0;
}

ArrayLayout LayOutArray(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                        std::int64_t disks) {
    ArrayLayout layout;
    layout.check = CheckArray(array, disks);
    if (!layout.check.Allowed()) return layout;
    layout.arrayGB = ArrayCapacity(array.level, layout.check.dataDisks, capacity);
    layout.usableGB = UsableCapacity(setup.modelType, setup.channelCount, layout.arrayGB, layout.check.dataDisks);
    return layout;
}

RecordingTime ComputeArrayRecordingTime(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                        std::int64_t disks) {
    const ArrayCheck check = CheckArray(array, disks);
    if (!check.Allowed()) {
        RecordingTime refused;
        refused.reason = EmptyReason::ArrayNotAllowed;
        return refused;
    }
    // The data disks keep their reserve as plain disks do: the calculation over the array's capacity
    // and the data disk count is the one Calculate runs over C × N and N.
    return ComputeRecordingTime(setup, ArrayCapacity(array.level, check.dataDisks, capacity), check.dataDisks);
}

namespace {
RecordingTime BeyondBays() {
    RecordingTime refused;
    refused.reason = EmptyReason::BeyondBays;
    return refused;
}
}  // namespace

RecordingTime RecordingTimeOnDisks(const RecordingSetup& setup, const RecorderDisks& disks) {
    if (disks.limits.bays > 0 && disks.disks > disks.limits.bays) return BeyondBays();
    return ComputeArrayRecordingTime(setup, disks.array, disks.capacity, disks.disks);
}

RecordingTime RecordingTimeOnDisks(const RecordingSetup& setup, const FlatBitrateTable& hd, const FlatBitrateTable& sd,
                                   const RecorderDisks& disks) {
    // Plain disks take the flat tables' quick lookup; an array or limits are rare enough to take
    // the tables.
    if (!disks.array.IsPlain() || disks.limits.bays > 0) return RecordingTimeOnDisks(setup, disks);
    return ComputeRecordingTime(setup, hd, sd, Times(disks.capacity, disks.disks), disks.disks);
}
