#pragma once
// The check at handover: what the recorder really writes, turned into the time its disks keep.
// Given the gigabytes the recorder has written and the hours since recording started (as its disk
// page shows them), the rate per day, the days and hours the same disks keep at that rate (the
// same array and reserve, by the forward arithmetic with the measured daily volume in place of
// the calculated one), and the ratio of the measured rate to the calculated.
// What a caller may rely on:
// - A measured rate equal to the calculated daily volume keeps exactly the calculated time.
// - Nothing written or no hours is a problem with words, never a division by zero.
// - Over 10 % above or below the calculation, a plain sentence says so and what to check.
#include <cstdint>
#include <string>

#include "channel_figures.h"
#include "disk_array.h"
#include "recording_time.h"

// What the recorder's disk page shows; whole gigabytes and hours are not required.
struct MeasuredWrites {
    double gigabytes = 0;  // written since recording started, GB as the calculation counts a day's volume
    double hours = 0;      // since recording started
    bool operator==(const MeasuredWrites&) const = default;
};

// The largest figures the fields and files take.
inline constexpr double kMaxMeasuredGigabytes = 2e6;  // 2 PB
inline constexpr double kMaxMeasuredHours = 1e6;

enum class HandoverProblem {
    None,
    NothingWritten,  // 0 GB: nothing to measure yet
    NoHours,         // 0 hours: no time to measure over
};

struct HandoverCheck {
    HandoverProblem problem = HandoverProblem::None;
    double gbPerDay = 0;     // the measured rate
    RecordingTime time;      // what the disks keep at it
    RecordingTime expected;  // what they keep by the calculation
    bool hasRatio = false;   // false when the calculation has no daily volume to compare with
    double ratio = 0;        // the measured GB a day over the calculated
};

// The share by which a ratio is "about as calculated": within 10 %, no sentence.
inline constexpr double kHandoverTolerance = 0.10;

HandoverCheck CheckAtHandover(const RecordingSetup& setup, const RecorderDisks& disks, const MeasuredWrites& measured);

// The problem in words ("Enter the gigabytes the recorder has written."); empty for None.
const char* HandoverProblemText(HandoverProblem problem);
const char* HandoverProblemKey(HandoverProblem problem);
// "the recorder writes 38 % more than calculated: check frame rates, bitrates and motion", or "…
// 20 % less than calculated: …"; empty within the tolerance or without a ratio. Plain English, or
// through a language's texts (%1 the percentage).
std::string HandoverSentence(const HandoverCheck& check);
std::string HandoverSentence(const HandoverCheck& check, const TextLookup& language);
// The percentage the sentence names: the distance of the ratio from 1, rounded to a whole percent.
int HandoverPercent(const HandoverCheck& check);
