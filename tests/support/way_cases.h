#pragma once
// The ways to a target that every door shows (the command line, the plan dialog, the report, the
// page), for the same setups: each door is checked against these figures. The engine's own tests
// prove the ways exact; these check that a door shows what the engine answers.
#include <cstdint>

#include "channel_config.h"
#include "retention_ways.h"

struct WayFigures {
    WayOutcome outcome;
    std::int64_t value;  // 0 where the way has none
    int days, hours;     // -1 where the way has no time to show
};

struct WayCase {
    const char* name;
    int model, standard, channels;  // every channel at the model's defaults
    std::int64_t disks, capacity;
    int targetDays, targetHours;
    WayFigures ways[kWayKnobCount];  // in the order of WayKnob
};

inline constexpr WayCase kWayCases[] = {
    {"TVI NTSC 16ch 2x4000, 30 days: the README's example",
     ModelTvi,
     StandardNtsc,
     16,
     2,
     4000,
     30,
     0,
     {{WayOutcome::Reaches, 7, 30, 4},
      {WayOutcome::Reaches, 14000, 30, 12},
      {WayOutcome::Reaches, 5, 32, 1},
      {WayOutcome::CannotReach, QualityVeryLow, 11, 11},
      {WayOutcome::Reaches, 6, 34, 11},
      {WayOutcome::NotForModel, 0, -1, -1},
      {WayOutcome::NotOffered, 0, -1, -1}}},
    {"NVR NTSC 16ch 2x4000, 30 days: a bitrate limit",
     ModelNvr,
     StandardNtsc,
     16,
     2,
     4000,
     30,
     0,
     {{WayOutcome::Reaches, 6, 32, 1},
      {WayOutcome::Reaches, 12000, 32, 10},
      {WayOutcome::Reaches, 10, 32, 1},
      {WayOutcome::NotForModel, 0, -1, -1},
      {WayOutcome::Reaches, 8, 32, 1},
      {WayOutcome::Reaches, 1459, 30, 0},
      {WayOutcome::NotOffered, 0, -1, -1}}},
    {"HD-SDI PAL 8ch 1x2000, 14 days 12 hours",
     ModelHdSdi,
     StandardPal,
     8,
     1,
     2000,
     14,
     12,
     {{WayOutcome::Reaches, 6, 16, 0},
      {WayOutcome::Reaches, 12000, 16, 6},
      {WayOutcome::Reaches, 4, 16, 16},
      {WayOutcome::CannotReach, QualityVeryLow, 3, 13},
      {WayOutcome::Reaches, 4, 16, 0},
      {WayOutcome::NotForModel, 0, -1, -1},
      {WayOutcome::NotOffered, 0, -1, -1}}},
    {"960H NTSC 4ch 1x4000, 30 days: reached already",
     Model960H,
     StandardNtsc,
     4,
     1,
     4000,
     30,
     0,
     {{WayOutcome::AlreadyReached, 0, 75, 12},
      {WayOutcome::AlreadyReached, 0, 75, 12},
      {WayOutcome::AlreadyReached, 0, 75, 12},
      {WayOutcome::AlreadyReached, 0, 75, 12},
      {WayOutcome::AlreadyReached, 0, 75, 12},
      {WayOutcome::NotForModel, 0, -1, -1},
      {WayOutcome::NotOffered, 0, -1, -1}}},
};
