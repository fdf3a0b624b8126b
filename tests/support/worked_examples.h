#pragma once
// The worked examples of the recording-time arithmetic, shared by the engine, command-line and
// window tests so that all three check the same figures.
#include <cstdint>
#include <string>

#include "channel_config.h"

struct WorkedExample {
    const char* name;
    int model, standard, channels;
    int resolution;  // for every channel; 0 keeps the model's default
    int frameRate;   // for every channel; 0 keeps the base rate
    std::int64_t disks, capacity;
    int days, hours;
    const char* text;  // in the shipped English wording
};

inline constexpr WorkedExample kWorkedExamples[] = {
    {"960H NTSC 4ch 1x500", Model960H, StandardNtsc, 4, 0, 0, 1, 500, 9, 3, "9 days 3 hours"},
    {"HD-SDI NTSC 4ch 1080P 2x1000", ModelHdSdi, StandardNtsc, 4, 0, 0, 2, 1000, 7, 18, "7 days 18 hours"},
    {"HD-SDI NTSC 8ch 1080P at 30 fps 2x2000: factor 0.62", ModelHdSdi, StandardNtsc, 8, 0, 0, 2, 2000, 8, 14,
     "8 days 14 hours"},
    // A fraction of a second short of the next hour: the seconds are truncated, never rounded.
    {"HD-SDI NTSC 16ch 1x2843: seconds truncated", ModelHdSdi, StandardNtsc, 16, 0, 0, 1, 2843, 3, 0, "3 days "},
    {"NVR NTSC 16ch 4x3000", ModelNvr, StandardNtsc, 16, 0, 0, 4, 3000, 15, 22, "15 days 22 hours"},
    {"NVR PAL 4ch 1x1000", ModelNvr, StandardPal, 4, 0, 0, 1, 1000, 5, 8, "5 days 8 hours"},
    {"960H PAL 16ch 3x2000", Model960H, StandardPal, 16, 0, 0, 3, 2000, 27, 19, "27 days 19 hours"},
    {"AHD_720P PAL 8ch 1x1000", ModelAhd720P, StandardPal, 8, 0, 0, 1, 1000, 3, 19, "3 days 19 hours"},
    {"TVI NTSC 16ch 960H at 60 fps 2x4000: factor 0.62", ModelTvi, StandardNtsc, 16, Res960H, 60, 2, 4000, 11, 11,
     "11 days 11 hours"},
    // The share is for exactly 30 frames/s: above it the full table rate counts.
    {"HD-SDI NTSC 8ch 1080P at 60 fps 2x2000: no factor above 30", ModelHdSdi, StandardNtsc, 8, Res1080P, 60, 2, 2000,
     2, 16, "2 days 16 hours"},
};

// The text as every door shows it: a result of whole days without the space its day text ends with.
inline std::string ShownText(const WorkedExample& e) {
    std::string text = e.text;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The channel values of an example: the rebuild defaults with its overrides.
inline ChannelConfig WorkedExampleChannels(const WorkedExample& e) {
    ChannelConfig c = RebuiltChannelConfig(e.standard, e.model, e.channels);
    for (int i = 0; i < e.channels; ++i) {
        if (e.resolution) c.resolution[i] = e.resolution;
        if (e.frameRate) c.frameRate[i] = e.frameRate;
    }
    return c;
}
