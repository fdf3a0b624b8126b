#pragma once
// The recorder's own limits (RecorderLimits, disk_array.h): its drive bays, the largest disk it
// takes and, for an NVR, the incoming bandwidth it can record.
// What a caller may rely on:
// - A limit of 0 is not given. With none given every answer is the one without limits, bit for bit.
// - Disks beyond the bays give no result (RecordingTimeOnDisks: EmptyReason::BeyondBays); CheckBays
//   has the figures for the words.
// - The incoming bandwidth never refuses a result: over it, CheckIncoming says so beside the result.
// - Plans and ways keep within the bays and the largest disk (retention_plan.h, retention_ways.h).
#include <cstdint>
#include <string>

#include "channel_figures.h"
#include "disk_array.h"
#include "recording_time.h"

// What the recorders take, and what the fields and files accept.
inline constexpr int kMaxBays = 64;
inline constexpr int kMaxDiskTB = 100;
inline constexpr int kMaxIncomingMbps = 100000;

// Whether the disks fit the bays, with the figures of the words.
struct BayCheck {
    bool fits = true;
    std::int64_t disks = 0;
    int bays = 0;  // 0: not given
};
BayCheck CheckBays(const RecorderLimits& limits, std::int64_t disks);
// "5 disks do not fit the recorder's 4 drive bays"; empty when they fit. Plain English, or through a
// language's texts (BayRuleKey: %1 the disks, %2 the bays).
std::string BayRuleText(const BayCheck& check);
std::string BayRuleText(const BayCheck& check, const TextLookup& language);
const char* BayRuleKey();

// The largest disk count (data disks and spares) the array allows within the bays: every count
// when no bays are given (kMaxPlanDisks stands for "any"); 0 when the array allows none of them.
std::int64_t MostDisksInBays(const DiskArray& array, const RecorderLimits& limits);

// The largest disk the recorder takes, in GB; 0 when not given.
std::int64_t LargestDiskGB(const RecorderLimits& limits);

// The channels' total bitrate (the average over the day of the recording channels, as the report's
// total gives it) against the recorder's incoming bandwidth.
struct IncomingCheck {
    double mbps = 0;
    int limitMbps = 0;  // 0: not given
    bool over = false;
};
IncomingCheck CheckIncoming(const RecorderFigures& figures, const RecorderLimits& limits);
// "The channels send 139.52 Mbit/s, more than the recorder's incoming 128 Mbit/s."; empty when not
// over. The figure with two decimals. Plain English, or through a language's texts (IncomingKey: %1
// the channels' total, %2 the limit).
std::string IncomingWarningText(const IncomingCheck& check);
std::string IncomingWarningText(const IncomingCheck& check, const TextLookup& language);
const char* IncomingKey();
