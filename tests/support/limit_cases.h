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
    DiskArray array;
    RecorderLimits limits;
    std::int64_t disks, capacity;   // what Calculate is given
    const char* result;             // in English; "" when refused
    const char* status;             // the rule or the warning beside it, in English; "" for none
    int targetDays;                 // the plan's target
    int firstFitTB, firstFitDisks;  // the smallest listed size that fits the bays, and its disks; 0: none
    int listedSizes;                // how many sizes the plan lists (those up to the largest disk)
    const char* noSize;             // the plan's sentence when no size fits; "" otherwise
};

inline constexpr LimitCase kLimitCases[] = {
    {"4 bays, RAID 6 and one spare: refused",
     ModelTvi,
     StandardNtsc,
     16,
     0,
     {ArrayLevel::Raid6, 1},
     {4, 0, 0},
     5,
     8000,
     "",
     "5 disks do not fit the recorder's 4 drive bays",
     30,
     0,
     0,
     14,
     "No disk size the recorder takes reaches the target within its 4 drive bays."},
    {"8 bays, RAID 6 and one spare",
     ModelTvi,
     StandardNtsc,
     16,
     0,
     {ArrayLevel::Raid6, 1},
     {8, 0, 0},
     8,
     8000,
     "43 days 7 hours",
     "",
     30,
     6,
     8,
     14,
     ""},
    {"4 bays and 20 TB at most: only 20 TB disks fit",
     ModelTvi,
     StandardNtsc,
     16,
     0,
     {},
     {4, 20, 0},
     4,
     20000,
     "87 days 9 hours",
     "",
     80,
     20,
     4,
     12,
     ""},
    {"4 bays and 8 TB at most: no size fits",
     ModelTvi,
     StandardNtsc,
     16,
     0,
     {},
     {4, 8, 0},
     4,
     8000,
     "34 days 18 hours",
     "",
     120,
     0,
     0,
     6,
     "No disk size the recorder takes reaches the target within its 4 drive bays."},
    {"NVR 16 x 8192 kbit/s against 128 Mbit/s: over",
     ModelNvr,
     StandardNtsc,
     16,
     8192,
     {},
     {0, 0, 128},
     4,
     4000,
     "10 days 16 hours",
     "The channels send 139.52 Mbit/s, more than the recorder's incoming 128 Mbit/s.",
     30,
     1,
     48,
     14,
     ""},
    {"NVR 16 x 8192 kbit/s against 160 Mbit/s: within",
     ModelNvr,
     StandardNtsc,
     16,
     8192,
     {},
     {0, 0, 160},
     4,
     4000,
     "10 days 16 hours",
     "",
     30,
     1,
     48,
     14,
     ""},
};

// The channel values of a case.
inline ChannelConfig LimitCaseChannels(const LimitCase& c) {
    ChannelConfig config = RebuiltChannelConfig(c.standard, c.model, c.channels);
    if (c.bitrate)
        for (int i = 0; i < c.channels; ++i) config.bitrate[static_cast<std::size_t>(i)] = c.bitrate;
    return config;
}
