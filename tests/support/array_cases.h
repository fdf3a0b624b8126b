#pragma once
// Disks in arrays, each case checked by hand, shared by the command-line, setup-file, window, report
// and page tests so that every door gives the same answer for the same disks.
// 960H NTSC 4 channels write 52.734375 GB a day and keep 18 GB a disk; TVI NTSC 16 channels write
// 912.33 GB a day and keep 68 GB a disk. Hours are truncated.
#include <cstdint>

#include "channel_config.h"

struct ArrayCase {
    const char* name;
    int model, channels;  // NTSC, every channel at the model's defaults
    std::int64_t disks, capacity;
    const char* level;  // as the command line and the files spell it
    std::int64_t spares;
    std::int64_t dataDisks;
    std::int64_t arrayGB, usableGB;  // -1 and 0 where the level does not allow the disks
    int days, hours;                 // -1 for an empty result
    const char* text;                // the result in the shipped English wording
    const char* reason;              // why it is empty, in the engine's English (the command line's)
    const char* status;              // the same as the English language file words it (the window's)
    bool Allowed() const { return arrayGB >= 0; }
};

inline constexpr ArrayCase kArrayCases[] = {
    // 500 - 18 = 482 GB over 52.734375 GB a day: 9.14 days.
    {"no array: today's answer", Model960H, 4, 1, 500, "none", 0, 1, 500, 482, 9, 3, "9 days 3 hours", "", ""},
    // 3 x 500 = 1500 GB less 4 x 18: 1428 GB, 27.08 days.
    {"RAID 5 of 4 x 500 GB", Model960H, 4, 4, 500, "raid5", 0, 4, 1500, 1428, 27, 1, "27 days 1 hour", "", ""},
    // The spare holds nothing: the same four data disks as above.
    {"RAID 5 of 5 x 500 GB with a spare", Model960H, 4, 5, 500, "raid5", 1, 4, 1500, 1428, 27, 1, "27 days 1 hour", "",
     ""},
    // Every data disk a mirror: 500 GB less 2 x 18 = 464 GB, 8.80 days.
    {"RAID 1 of 2 x 500 GB", Model960H, 4, 2, 500, "raid1", 0, 2, 500, 464, 8, 19, "8 days 19 hours", "", ""},
    // 4 / 2 x 500 = 1000 GB less 4 x 18 = 928 GB, 17.60 days.
    {"RAID 10 of 4 x 500 GB", Model960H, 4, 4, 500, "raid10", 0, 4, 1000, 928, 17, 14, "17 days 14 hours", "", ""},
    // 1000 GB less 2 x 18 = 964 GB, 18.28 days.
    {"RAID 0 of 2 x 500 GB", Model960H, 4, 2, 500, "raid0", 0, 2, 1000, 964, 18, 6, "18 days 6 hours", "", ""},
    // 5 x 8000 = 40000 GB less 7 x 68 = 39524 GB, 43.32 days (plain: 69 days 13 hours).
    {"8 x 8 TB in RAID 6 with one spare", ModelTvi, 16, 8, 8000, "raid6", 1, 7, 40000, 39524, 43, 7, "43 days 7 hours",
     "", ""},
    {"RAID 6 below its minimum", Model960H, 4, 3, 500, "raid6", 0, 3, -1, 0, -1, -1, "",
     "RAID 6 needs at least 4 data disks", "RAID 6 needs at least 4 data disks."},
    {"RAID 10 of an odd count", Model960H, 4, 5, 500, "raid10", 0, 5, -1, 0, -1, -1, "",
     "RAID 10 needs an even number of data disks", "RAID 10 needs an even number of data disks."},
    {"a spare without an array", Model960H, 4, 2, 500, "none", 1, 1, -1, 0, -1, -1, "", "spares need a redundant array",
     "Hot spares need a redundant array."},
    {"a spare beside RAID 0", Model960H, 4, 3, 500, "raid0", 1, 2, -1, 0, -1, -1, "", "spares need a redundant array",
     "Hot spares need a redundant array."},
};
