/*
 * Compares what a recorder has really written with what its setup predicts. CheckAtHandover turns
 * gigabytes and hours into a daily rate, puts that rate through the same arithmetic as the
 * calculated one, and stores both times and their ratio in a HandoverCheck. The text functions
 * only read that struct, so they need neither setup nor disks. Bad input ends the check early with
 * a problem set and the other fields at their defaults.
 */
#include "handover_check.h"

#include <cmath>

#include "daily_total_walk.h"

namespace {

struct ProblemWords {
    const char* text;
    const char* key;
};
// None and any value outside the enum get an empty text but a null key, so test the key before
// looking it up.
ProblemWords WordsOf(HandoverProblem problem) {
    switch (problem) {
        case HandoverProblem::NothingWritten:
            return {"Enter the gigabytes the recorder has written since recording started (more than 0).",
                    "CALCUL_MEASURED_NO_GB"};
        case HandoverProblem::NoHours:
            return {"Enter the hours since recording started (more than 0).", "CALCUL_MEASURED_NO_HOURS"};
        case HandoverProblem::None:
            break;
    }
    return {"", nullptr};
}

// FillArgs replaces only a percent sign followed by a digit from 1 to 9, so the second one, before
// a space, stays as the printed sign.
constexpr ProblemWords kMore = {"the recorder writes %1 % more than calculated: check frame rates, bitrates and motion",
                                "CALCUL_MEASURED_MORE"};
constexpr ProblemWords kLess = {"the recorder writes %1 % less than calculated: check frame rates, bitrates and motion",
                                "CALCUL_MEASURED_LESS"};

const ProblemWords* SentenceOf(const HandoverCheck& check) {
    if (check.problem != HandoverProblem::None || !check.hasRatio) return nullptr;
    if (check.ratio > 1 + kHandoverTolerance) return &kMore;
    if (check.ratio < 1 - kHandoverTolerance) return &kLess;
    return nullptr;
}

}  // namespace

HandoverCheck CheckAtHandover(const RecordingSetup& setup, const RecorderDisks& disks, const MeasuredWrites& measured) {
    HandoverCheck check;
    // The negated comparison also rejects NaN, which a test for <= 0 would let through.
    if (!(measured.gigabytes > 0)) {
        check.problem = HandoverProblem::NothingWritten;
        return check;
    }
    if (!(measured.hours > 0)) {
        check.problem = HandoverProblem::NoHours;
        return check;
    }
    // For example, 500 GB in 12 hours is 1000 GB a day.
    check.gbPerDay = measured.gigabytes / measured.hours * 24;
    check.expected = RecordingTimeOnDisks(setup, disks);
    const RecordingTime refused = check.expected;
    // The disks as the calculation counts them: their array's capacity and its data disks' reserve.
    const ArrayLayout layout = LayOutArray(setup, disks.array, disks.capacity, disks.disks);
    // These two refusals depend on the disks, not on the rate, so they hold for the measured rate
    // too. Other reasons, such as no channel recording, come from the calculated rate and must not
    // stop the measured one.
    if (refused.reason == EmptyReason::ArrayNotAllowed || refused.reason == EmptyReason::BeyondBays) {
        check.time = refused;
    } else {
        // The measured rate as a daily total in kilobytes, in the precision the arithmetic keeps.
        daily_total_walk::Total total;
        // DailyVolume multiplies by the same factor later, which brings the figure back to
        // gigabytes a day.
        total.value = daily_total_walk::Single(check.gbPerDay / daily_total_walk::kGigabytesPerKilobyte);
        check.time = RecordingTimeFromTotal(setup, total, layout.arrayGB, layout.check.dataDisks);
    }
    // The calculated daily volume, whatever the disks: a refused array still has channels to compare.
    const double calculated = DailyVolume(DailyTotal(setup));
    check.hasRatio = calculated > 0 && std::isfinite(calculated);
    if (check.hasRatio) check.ratio = check.gbPerDay / calculated;
    return check;
}

const char* HandoverProblemText(HandoverProblem problem) { return WordsOf(problem).text; }
const char* HandoverProblemKey(HandoverProblem problem) { return WordsOf(problem).key; }

// The sign is dropped because the sentence says more or less: 1.38 gives 38 and 0.8 gives 20.
// Without a ratio the default 0 would give 100, so check hasRatio first.
int HandoverPercent(const HandoverCheck& check) {
    return static_cast<int>(std::lround(std::fabs(check.ratio - 1) * 100));
}

std::string HandoverSentence(const HandoverCheck& check) {
    const ProblemWords* w = SentenceOf(check);
    return w ? FillArgs(w->text, {std::to_string(HandoverPercent(check))}) : std::string();
}

std::string HandoverSentence(const HandoverCheck& check, const TextLookup& language) {
    const ProblemWords* w = SentenceOf(check);
    return w ? FillArgs(language(w->key), {std::to_string(HandoverPercent(check))}) : std::string();
}
