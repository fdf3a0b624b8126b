#pragma once
// The recorder's limits (drive bays, the largest disk, the incoming bandwidth) for every door: the
// engine, the command line, batch lines, setup files, the window, the report and the page are each
// held to these cases. Every channel at the model's defaults unless a bitrate is given.
#include <cstdint>

#include "channel_config.h"
#include "disk_array.h"

struct LimitCase {
    const char* name;
    int model, standard, channels;
    int bitrate;  // NVR: every channel's; 0 keeps the default
    ArrayLevel level;
    int spares;
    int bays, maxDiskTB, maxIncomingMbps;  // 0: not given
    std::int64_t disks, capacity;          // what Calculate is given
    const char* result;                    // in English; "" when refused
    const char* reason;             // the rule or the warning beside it, in the engine's English (the command line's)
    const char* status;             // the same as the English language file words it (the window's); "" for none
    int targetDays;                 // the plan's target
    int firstFitTB, firstFitDisks;  // the smallest listed size that fits the bays, and its disks; 0: none
    int listedSizes;                // how many sizes the plan lists (those up to the largest disk)
    const char* noSize;             // the plan's sentence when no size fits; "" otherwise

    DiskArray Array() const { return {level, spares}; }
    RecorderLimits Limits() const { return {bays, maxDiskTB, maxIncomingMbps}; }
};

inline constexpr const char* kNoSizeIn4Bays =
    "No disk size the recorder takes reaches the target within its 4 drive bays.";
inline constexpr const char* kOver128 =
    "The channels send 139.52 Mbit/s, more than the recorder's incoming 128 Mbit/s.";

// One case a row, as the figures are read.
// clang-format off
inline constexpr LimitCase kLimitCases[] = {
    // RAID 6 needs 4 data disks; with a spare in 4 bays 3 remain. 5 disks are beyond the bays.
    {"4 bays, RAID 6 and one spare: refused", ModelTvi, StandardNtsc, 16, 0, ArrayLevel::Raid6, 1, 4, 0, 0, 5, 8000,
     "", "5 disks do not fit the recorder's 4 drive bays", "5 disks do not fit the recorder's 4 drive bays.",
     30, 0, 0, 14, kNoSizeIn4Bays},
    // 5 x 8000 = 40000 GB less 7 x 68; 30 days: 1 to 4 TB need more than the 8 bays.
    {"8 bays, RAID 6 and one spare", ModelTvi, StandardNtsc, 16, 0, ArrayLevel::Raid6, 1, 8, 0, 0, 8, 8000,
     "43 days 7 hours", "", "", 30, 6, 8, 14, ""},
    // 4 x 18 TB record 78 days 14 hours; 4 x 20 TB 87 days 9 hours (912.33 GB a day).
    {"4 bays and 20 TB at most: only 20 TB disks fit", ModelTvi, StandardNtsc, 16, 0, ArrayLevel::None, 0, 4, 20, 0,
     4, 20000, "87 days 9 hours", "", "", 80, 20, 4, 12, ""},
    {"4 bays and 8 TB at most: no size fits", ModelTvi, StandardNtsc, 16, 0, ArrayLevel::None, 0, 4, 8, 0, 4, 8000,
     "34 days 18 hours", "", "", 120, 0, 0, 6, kNoSizeIn4Bays},
    // 16 x 8192 kbit/s x 1.09 / 1024 = 139.52 Mbit/s.
    {"NVR 16 x 8192 kbit/s against 128 Mbit/s: over", ModelNvr, StandardNtsc, 16, 8192, ArrayLevel::None, 0, 0, 0,
     128, 4, 4000, "10 days 16 hours", kOver128, kOver128, 30, 1, 48, 14, ""},
    {"NVR 16 x 8192 kbit/s against 160 Mbit/s: within", ModelNvr, StandardNtsc, 16, 8192, ArrayLevel::None, 0, 0, 0,
     160, 4, 4000, "10 days 16 hours", "", "", 30, 1, 48, 14, ""},
};
// clang-format on

// The channel values of a case.
inline ChannelConfig LimitCaseChannels(const LimitCase& c) {
    ChannelConfig config = RebuiltChannelConfig(c.standard, c.model, c.channels);
    if (c.bitrate)
        for (int i = 0; i < c.channels; ++i) config.bitrate[static_cast<std::size_t>(i)] = c.bitrate;
    return config;
}
