#pragma once
// Ways to reach a retention target: for a setup with its disks and a target, the mildest change of
// each knob the window has that reaches the target. What a caller may rely on:
// - One way per knob, in the order of WayKnob. Each answer is found with the forward calculation
//   itself (ComputeArrayRecordingTime over a copy of the channels with the change made), so its
//   result reaches the target and the next milder value (one disk less the level allows, the next
//   smaller size, one more frame-rate step, quality step, hour or kbit/s) does not.
// - A change lowers every recording channel that is above the value to the value, and nothing else.
// - The setup asked about is never changed.
// - A knob without an answer says why, with its figures: the value tried and what it records.
// - WayText and WayChangeText word a way in plain English, or in a language through its texts.
#include <array>
#include <cstdint>
#include <string>

#include "disk_array.h"
#include "recording_time.h"
#include "retention_plan.h"

enum class WayKnob { Disks, Capacity, FrameRate, Quality, Hours, Bitrate };
inline constexpr std::size_t kWayKnobCount = 6;

// As the command line and files spell the knob: "disks", "capacity", "frameRate", "quality",
// "hours", "bitrate".
const char* WayKnobName(WayKnob knob);
// The knob as a person reads it ("Frame rate"), and the language key of that text.
const char* WayKnobLabel(WayKnob knob);
const char* WayKnobLabelKey(WayKnob knob);

enum class WayOutcome {
    Reaches,         // value is the mildest change that reaches the target; time is its result
    BeyondLongest,   // value is the mildest change at or past the target, and it records beyond the
                     // longest time a result can show (about 68 years), so its time is empty
    AlreadyReached,  // the setup reaches the target as it is; time is its result
    NotForModel,     // the model has no such setting: quality on NVR, bitrate off NVR
    WithinReserve,   // the disks hold no more than their reserve: only more or larger disks help
    CannotReach,     // even the strongest value falls short: value is that value, time its result
    NoPlan,          // no value can: planReason says why (the setup's reason or the planner's)
};

struct Way {
    WayKnob knob = WayKnob::Disks;
    WayOutcome outcome = WayOutcome::NoPlan;
    // Disks in total, GB of one disk, frames/s (0: off), a QualityCode, hours a day, or kbit/s.
    std::int64_t value = 0;
    RecordingTime time;
    PlanReason planReason = PlanReason::None;  // with NoPlan
    ArrayCheck arrayCheck;                     // the rule an array breaks, with PlanReason::ArrayNotAllowed
};

// Whether Apply can make the way's change: it has a value that reaches (Reaches or BeyondLongest).
bool WayApplies(const Way& way);
// Makes a way's change, as the search asked the forward calculation about it: every recording
// channel (of the first channelCount) above the value lowered to it, or the disks' count or size.
// A way that does not apply changes nothing.
void ApplyWay(const Way& way, int channelCount, ChannelConfig& channels, RecorderDisks& disks);

std::array<Way, kWayKnobCount> WaysToTarget(const RecordingSetup& setup, const RecorderDisks& disks,
                                            const RetentionTarget& target);
Way FindWay(WayKnob knob, const RecordingSetup& setup, const RecorderDisks& disks, const RetentionTarget& target);

// Why a way has no answer, with its figures ("even at 2 frames/s the disks hold 12 days"); empty for
// Reaches. Plain English, or through a language's texts.
std::string WayText(const Way& way);
std::string WayText(const Way& way, const TextLookup& language);
// The language key of that text, nullptr for Reaches. Its text takes %1, the value as the knob
// shows it, and %2, the recording time in words; NoPlan gives the planner's key (or the array rule's,
// whose figures are its own).
const char* WayReasonKey(const Way& way);

// The change a way makes ("record at most 15 frames/s"), for Reaches and BeyondLongest; empty
// otherwise. Its key takes %1, the value as the knob shows it.
std::string WayChangeText(const Way& way);
std::string WayChangeText(const Way& way, const TextLookup& language);
const char* WayChangeKey(WayKnob knob);
