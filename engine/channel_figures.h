#pragma once
// The figures behind a result: what each channel writes per day and its average bitrate, and the
// recorder's totals. The per-channel figures are the terms of the daily total the result is
// computed from, so they add up to it; a channel that does not record shows zero. A recording
// channel whose quality and resolution have no bitrate for the model has no figures, and then the
// recorder has no total either (its result is empty), while every other channel keeps its own.
#include <array>
#include <cstdint>

#include "channel_config.h"
#include "disk_array.h"
#include "recording_time.h"

struct ChannelFigure {
    bool priced = true;   // false: records, but has no bitrate for the model (the figures are 0)
    double kbPerDay = 0;  // the channel's term of the daily total, kilobytes per day
    double gbPerDay = 0;  // the same in gigabytes (2^20 kilobytes), as the result counts them
    double mbps = 0;      // averaged over the whole day, in Mbit/s of 1024 kbit/s
};

struct RecorderFigures {
    int channelCount = 0;  // entries 0..channelCount-1 of channels are channels 1..channelCount
    std::array<ChannelFigure, ChannelConfig::kMaxChannels> channels{};
    bool priced = true;         // false when a channel is not: no total (the totals below are 0)
    float dailyTotal = 0;       // kilobytes per day, the single-precision sum of the terms
    double dailyGB = 0;         // the daily volume the duration is divided by
    double mbps = 0;            // the total bitrate, averaged over the day
    std::int64_t usableGB = 0;  // capacity after the disks' reserve
    RecordingTime result;       // the same as ComputeRecordingTime gives
};

// Why an unpriced channel has no figures, in plain English.
inline constexpr const char* kUnpricedChannelText = "no bitrate";

// Kilobytes per day to average Mbit/s: x 8 over the seconds of a day, then per 1024.
double MbpsFromKbPerDay(double kbPerDay);

RecorderFigures ComputeFigures(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks);
// The same for disks of a capacity in an array: the usable capacity is the array's less its data
// disks' reserve, and the result is ComputeArrayRecordingTime's (refused, with nothing usable, for a
// combination the level does not allow). With no array it is ComputeFigures(setup, C × N, N).
RecorderFigures ComputeArrayFigures(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                    std::int64_t disks);
