/*
 * Checks how a disk array changes the recording time. CheckArray takes the spares off the disk
 * count and picks the rule that applies, LayOutArray gives the array's capacity and what is left
 * after the reserves, and ComputeArrayRecordingTime gives days and hours or an empty result.
 * Hand-worked rows cover each step, and random setups compare disks without an array or spares
 * with the plain calculation. The conversion to tebibytes and the level names are tested apart
 * from the rest.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "channel_config.h"
#include "disk_array.h"
#include "random_setups.h"
#include "recording_time.h"

namespace {

using namespace engine_test;

// What a level allows, at and below its minimum, with spares, and RAID 10's pairs; 4000 GB disks.
TEST(DiskArray, CapacityRulesOfEveryLevel) {
    // Data disks are the disks less the spares, and that count is given even where the rule
    // refuses; the capacity is then 0. RAID 5 with 6 disks and 2 spares has 4 data disks, one
    // disk's worth going to parity, so 3 × 4000 = 12000 GB. Too many spares give 0 data disks
    // instead of a negative count, and negative spares are left out of the sum, so 4 disks stay 4
    // and do not become 5.
    const struct {
        const char* name;
        ArrayLevel level;
        std::int64_t disks, spares;
        ArrayRule rule;
        std::int64_t dataDisks, arrayGB;
        const char* text;
    } cases[] = {
        {"none: every disk counts", ArrayLevel::None, 3, 0, ArrayRule::Allowed, 3, 12000, ""},
        {"none: one disk", ArrayLevel::None, 1, 0, ArrayRule::Allowed, 1, 4000, ""},
        {"none with a spare", ArrayLevel::None, 3, 1, ArrayRule::SparesNeedRedundancy, 2, 0,
         "spares need a redundant array"},
        {"RAID 0 at its minimum", ArrayLevel::Raid0, 2, 0, ArrayRule::Allowed, 2, 8000, ""},
        {"RAID 0 below it", ArrayLevel::Raid0, 1, 0, ArrayRule::TooFewDataDisks, 1, 0,
         "RAID 0 needs at least 2 data disks"},
        {"RAID 0 with a spare", ArrayLevel::Raid0, 4, 1, ArrayRule::SparesNeedRedundancy, 3, 0,
         "spares need a redundant array"},
        {"RAID 1 at its minimum", ArrayLevel::Raid1, 2, 0, ArrayRule::Allowed, 2, 4000, ""},
        {"RAID 1: three mirrors hold one disk", ArrayLevel::Raid1, 3, 0, ArrayRule::Allowed, 3, 4000, ""},
        {"RAID 1 below it, the spare not counted", ArrayLevel::Raid1, 2, 1, ArrayRule::TooFewDataDisks, 1, 0,
         "RAID 1 needs at least 2 data disks"},
        {"RAID 5 at its minimum", ArrayLevel::Raid5, 3, 0, ArrayRule::Allowed, 3, 8000, ""},
        {"RAID 5 below it", ArrayLevel::Raid5, 2, 0, ArrayRule::TooFewDataDisks, 2, 0,
         "RAID 5 needs at least 3 data disks"},
        {"RAID 5 with two spares", ArrayLevel::Raid5, 6, 2, ArrayRule::Allowed, 4, 12000, ""},
        {"RAID 6 at its minimum", ArrayLevel::Raid6, 4, 0, ArrayRule::Allowed, 4, 8000, ""},
        {"RAID 6 below it", ArrayLevel::Raid6, 3, 0, ArrayRule::TooFewDataDisks, 3, 0,
         "RAID 6 needs at least 4 data disks"},
        {"RAID 6, 8 disks with one spare", ArrayLevel::Raid6, 8, 1, ArrayRule::Allowed, 7, 20000, ""},
        {"RAID 10 at its minimum", ArrayLevel::Raid10, 4, 0, ArrayRule::Allowed, 4, 8000, ""},
        {"RAID 10 below it", ArrayLevel::Raid10, 2, 0, ArrayRule::TooFewDataDisks, 2, 0,
         "RAID 10 needs at least 4 data disks"},
        {"RAID 10, odd", ArrayLevel::Raid10, 5, 0, ArrayRule::OddDataDisks, 5, 0,
         "RAID 10 needs an even number of data disks"},
        {"RAID 10, even with a spare", ArrayLevel::Raid10, 7, 1, ArrayRule::Allowed, 6, 12000, ""},
        {"RAID 10, odd after the spare", ArrayLevel::Raid10, 6, 1, ArrayRule::OddDataDisks, 5, 0,
         "RAID 10 needs an even number of data disks"},
        {"spares beyond the disks", ArrayLevel::Raid5, 2, 3, ArrayRule::SparesBeyondDisks, 0, 0,
         "there are more hot spares than disks"},
        {"as many spares as disks", ArrayLevel::Raid6, 3, 3, ArrayRule::TooFewDataDisks, 0, 0,
         "RAID 6 needs at least 4 data disks"},
        {"spares near the 32-bit limit", ArrayLevel::Raid6, 8, 2147483647, ArrayRule::SparesBeyondDisks, 0, 0,
         "there are more hot spares than disks"},
        {"spares at the 64-bit limit", ArrayLevel::Raid1, 2, INT64_MAX, ArrayRule::SparesBeyondDisks, 0, 0,
         "there are more hot spares than disks"},
        {"negative spares", ArrayLevel::Raid5, 4, -1, ArrayRule::NegativeSpares, 4, 0,
         "the number of hot spares cannot be negative"},
    };
    // One recorder serves every row, since arrayGB is the capacity before any reserve is taken
    // off.
    const Recorder tvi(ModelTvi, 4, StandardNtsc);
    for (const auto& c : cases) {
        const DiskArray array{c.level, c.spares};
        const ArrayCheck check = CheckArray(array, c.disks);
        EXPECT_EQ(check.rule, c.rule) << c.name;
        EXPECT_EQ(check.dataDisks, c.dataDisks) << c.name;
        EXPECT_EQ(ArrayRuleText(check), c.text) << c.name;
        // Every refusing rule in the table has a text key, and only Allowed gives null.
        EXPECT_EQ(ArrayRuleKey(check.rule) == nullptr, c.rule == ArrayRule::Allowed) << c.name;
        EXPECT_EQ(LayOutArray(tvi.setup, array, 4000, c.disks).arrayGB, c.arrayGB) << c.name;
        // A refusal reaches the recording time as an empty result with a reason of its own, not as
        // zero hours.
        if (c.rule != ArrayRule::Allowed) {
            EXPECT_EQ(Shown(ComputeArrayRecordingTime(tvi.setup, array, 4000, c.disks)),
                      "empty (the disk array does not allow these disks and spares)")
                << c.name;
        }
    }
}

// Results worked out by hand from the arithmetic (daily totals in single precision, kilobytes a day):
// the array's capacity, less the reserve of each data disk, over the daily volume.
TEST(DiskArray, ForwardResultsAgainstHandCheckedCases) {
    const struct {
        const char* name;
        int model, channels, standard;
        ArrayLevel level;
        std::int64_t disks, spares, capacity;
        std::int64_t usableGB;
        const char* time;
    } cases[] = {
        // 16 × 8192 kbit/s × 0.62 × 24 h × 3600 × 0.125 × 1.09 = 956647360 KB a day, 912.33 GB;
        // 5 × 8000 GB less 7 × 68 = 39524 GB: 43.32 days.
        {"TVI 16ch, 8 × 8 TB in RAID 6 with one spare", ModelTvi, 16, StandardNtsc, ArrayLevel::Raid6, 8, 1, 8000,
         39524, "43d 7h"},
        // 8 × 4096 × 24 × 3600 × 0.125 × 1.09 = 385744896 KB a day; 3 × 4000 less 4 × 35 = 11860 GB.
        {"NVR 8ch, 4 × 4 TB in RAID 5", ModelNvr, 8, StandardNtsc, ArrayLevel::Raid5, 4, 0, 4000, 11860, "32d 5h"},
        // 4 × 6144 × 24 × 3600 × 0.125 = 265420800 KB a day; one disk's 4000 GB less 2 × 18.
        {"TVI 4ch, 2 × 4 TB in RAID 1", ModelTvi, 4, StandardNtsc, ArrayLevel::Raid1, 2, 0, 4000, 3964, "15d 15h"},
        // A third mirror adds a reserve and no space.
        {"TVI 4ch, 3 × 4 TB in RAID 1", ModelTvi, 4, StandardNtsc, ArrayLevel::Raid1, 3, 0, 4000, 3946, "15d 14h"},
        // 4 × 1280 × 24 × 3600 × 0.125 = 55296000 KB a day; 2 × 2000 less 4 × 18 = 3928 GB.
        {"960H 4ch, 6 × 2 TB in RAID 10 with two spares", Model960H, 4, StandardNtsc, ArrayLevel::Raid10, 6, 2, 2000,
         3928, "74d 11h"},
        // 16 × 4096 × 24 × 3600 × 0.125 × 1.09 = 771489792 KB a day; 5 × 6000 less 5 × 68 = 29660 GB.
        {"NVR PAL 16ch, 5 × 6 TB in RAID 0", ModelNvr, 16, StandardPal, ArrayLevel::Raid0, 5, 0, 6000, 29660, "40d 7h"},
    };
    for (const auto& c : cases) {
        const Recorder r(c.model, c.channels, c.standard);
        const DiskArray array{c.level, c.spares};
        // Checked apart from the time, so a failure shows whether the layout or the division went
        // wrong.
        EXPECT_EQ(LayOutArray(r.setup, array, c.capacity, c.disks).usableGB, c.usableGB) << c.name;
        // Hours are cut, not rounded: 39524 GB at 912.33 GB a day is 43.322 days, and 0.322 × 24 =
        // 7.7 shows as 7h.
        EXPECT_EQ(Shown(ComputeArrayRecordingTime(r.setup, array, c.capacity, c.disks)), c.time) << c.name;
    }
}

// No array and no spares is the calculation as it always was, bit for bit, for any setup and disks,
// the extremes of the 64-bit products included.
TEST(DiskArray, PlainDisksGiveTodaysResultBitForBit) {
    RandomSetups random(24);
    // Differences are counted and only the first is described, so a general fault gives one
    // message and not up to 100,000.
    int faults = 0;
    std::string first;
    for (int i = 0; i < 100000; ++i) {
        const Recorder r = random.Next();
        // Zero and negative values are mixed in now and then, for capacity and disks separately;
        // two negatives, say -3 × -2, make a positive total with a negative disk count, and both
        // paths must agree there too.
        const std::int64_t capacity = random.Chance(0.01) ? random.Between(-5, 0) : random.Capacity(r.setup);
        const std::int64_t disks = random.Chance(0.01) ? random.Between(-5, 0) : random.Disks();
        const RecordingTime today = ComputeRecordingTime(r.setup, capacity * disks, disks);
        const RecordingTime plain = ComputeArrayRecordingTime(r.setup, DiskArray{}, capacity, disks);
        // The daily total is compared by its bits because == takes 0.0 and -0.0 as equal and a NaN
        // as different from itself.
        const bool same =
            today.hasDuration == plain.hasDuration && today.days == plain.days && today.hours == plain.hours &&
            today.reason == plain.reason &&
            std::bit_cast<std::uint32_t>(today.dailyTotal) == std::bit_cast<std::uint32_t>(plain.dailyTotal);
        // The count goes up only when the results differ, and its old value decides whether this
        // is the first fault, whose text is kept.
        if (!same && faults++ == 0)
            first = std::to_string(disks) + " × " + std::to_string(capacity) + " GB: " + Shown(today) + " against " +
                    Shown(plain);
        const ArrayLayout layout = LayOutArray(r.setup, DiskArray{}, capacity, disks);
        // The increment comes after &&, so matching capacities leave the count alone, and a text
        // from an earlier fault is not overwritten.
        if (layout.usableGB != UsableCapacity(r.setup.modelType, r.setup.channelCount, capacity * disks, disks) &&
            faults++ == 0)
            first = "the usable capacity differs for " + std::to_string(disks) + " × " + std::to_string(capacity);
    }
    EXPECT_EQ(faults, 0) << first;
}

TEST(DiskArray, TebibytesAsRecordersShowThem) {
    const struct {
        std::int64_t gigabytes;
        double tebibytes;
    } cases[] = {
        {1000, 0.9094947017729282},  // 1 TB = 0.909 TiB
        {4000, 3.637978807091713},   // "a 4 TB disk shows as 3.64 TiB"
        {0, 0},
        {1099511627776, 1e9},             // 2^40 GB
        {INT64_MAX, 8388608000000000.0},  // no overflow: 2^63 × 10^9 / 2^40
    };
    // A gigabyte is 10^9 bytes and a tebibyte 2^40, so 4000 GB is 4 × 10^12 / 2^40 = 3.638.
    // Multiplying first in 64-bit integers would not do, as INT64_MAX × 10^9 does not fit one.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TebibytesFromGigabytes(c.gigabytes), c.tebibytes) << c.gigabytes;
}

TEST(DiskArray, LevelsByName) {
    for (const ArrayLevelInfo& info : kArrayLevels) EXPECT_EQ(ArrayLevelFromName(info.name), info.level) << info.name;
    EXPECT_EQ(ArrayLevelFromName("RAID6"), ArrayLevel::Raid6);
    // An unknown name gives nullopt and not ArrayLevel::None, so a mistyped level is not taken for
    // plain disks. Spaces are not forgiven, inside or at the end.
    for (const char* unknown : {"", "raid", "raid 6", "raid60", "raid6 ", "raid4"})
        EXPECT_EQ(ArrayLevelFromName(unknown), std::nullopt) << unknown;
}

}  // namespace
