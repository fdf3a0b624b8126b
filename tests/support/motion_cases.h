#pragma once
// Recording on motion and the check at handover, for every door: the engine, the command line, batch
// lines, setup files, the window, the report and the page are each held to these figures. The
// figures were worked out apart from the program (the single-precision arithmetic step by step).
#include <array>
#include <cstdint>

#include "channel_config.h"
#include "recording_time.h"

// An NVR (NTSC, 16 channels at 4096 kbit/s and 30 frames/s) with each channel's hours and share.
inline constexpr std::array<int, 16> kMotionMixHours = {24, 24, 24, 24, 12, 12, 12, 12, 24, 24, 24, 24, 8, 8, 8, 8};
inline constexpr std::array<int, 16> kMotionMixShares = {100, 90, 80, 75, 70, 60, 50, 50, 40, 33, 30, 25, 20, 10, 5, 1};
inline constexpr std::int64_t kMotionMixDisks = 3;
inline constexpr std::int64_t kMotionMixCapacity = 4000;
inline constexpr int kMotionMixDays = 42;
inline constexpr int kMotionMixHoursLeft = 18;
inline constexpr double kMotionMixDailyGB = 275.90625;

// What the recorder measured on the mix above, and what the disks keep at that rate.
struct HandoverCase {
    const char* name;
    const char* typedGB;  // as a person types the recorder's figures
    const char* typedHours;
    double gigabytes, hours;
    double gbPerDay;
    int days, hoursLeft;
    int percent;           // how far from the calculation
    const char* sentence;  // in the engine's English (the command line's); "" within 10 %
    const char* status;    // the same as the English language file words it (the window's)
};
// clang-format off
inline constexpr HandoverCase kHandoverCases[] = {
    {"as calculated", "6621.75", "576", 6621.75, 576, 275.90625, 42, 18, 0, "", ""},
    {"38 % above", "2665.25", "168", 2665.25, 168, 380.75, 30, 23, 38,
     "the recorder writes 38 % more than calculated: check frame rates, bitrates and motion",
     "The recorder writes 38 % more than calculated: check frame rates, bitrates and motion."},
    {"20 % below", "662.18", "72", 662.18, 72, 220.72666666666666, 53, 10, 20,
     "the recorder writes 20 % less than calculated: check frame rates, bitrates and motion",
     "The recorder writes 20 % less than calculated: check frame rates, bitrates and motion."},
};
// clang-format on

// The channel values of the mix.
inline ChannelConfig MotionMixChannels() {
    ChannelConfig c = RebuiltChannelConfig(StandardNtsc, ModelNvr, 16);
    for (int i = 0; i < 16; ++i)
        c.recordHours[static_cast<std::size_t>(i)] = kMotionMixHours[static_cast<std::size_t>(i)];
    return c;
}

// The shares of the mix.
inline MotionShares MotionMixShares() {
    MotionShares shares;
    for (std::size_t i = 0; i < kMotionMixShares.size(); ++i) shares.percent[i] = kMotionMixShares[i];
    return shares;
}
