#pragma once
// The answer to one batch line, for every door that answers one: the command line's --batch and
// the offline page's durnell.answer. A door reads the line its own way (the programs with their
// JSON reader, the page from what the browser's JSON.parse made of it) and hands its reader over;
// everything after the reading is here: the line laid over the door's options, the plan of a target
// with its ways, the result with its figures, and every refusal in the answer's words.
// What a caller may rely on:
// - One line, one answer: a JSON object on one line without its line end. A blank line, a line
//   that is no request and a request that cannot be computed get {"error": ...}; nothing throws.
// - A line gets the same bytes from either of a door's readers: the quick one takes only lines the
//   careful one reads the same (the quick_careful tests hold it to that).
// - The result's text is the shown one (ShownRecordingTime), in the words given; "text" is null
//   without words.
// - Nothing here reads a file or a stream, and nothing needs Qt or a particular JSON reader.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "channel_figures.h"
#include "handover_check.h"
#include "recorder_limits.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"
#include "setup_request.h"

namespace durnell_batch {

using durnell_setup::Calculation;
using durnell_setup::InputError;
using durnell_setup::JsonSource;
using durnell_setup::Request;

// The day and hour texts that word a result, parsed once.
struct ResultWords {
    // Text in a language's code page made UTF-8 (the command line's iconv; the page has none).
    using ToUtf8 = std::string (*)(std::string_view text);
    bool found = false;                  // false: no words, and the answer's "text" is null
    std::string day, days, hour, hours;  // CALCUL_COMMON_DATA_DAY ... _HOURS as read
    CountFormat dayFormat, daysFormat, hourFormat, hoursFormat;
    // Null when all four are UTF-8, so a result worded by them is too and is shown as it is; else
    // what makes it UTF-8.
    ToUtf8 toUtf8 = nullptr;
    std::string Text(const char* key) const;
};
// The words of a language lookup whose texts are UTF-8 (the page's files): found, each text as given.
ResultWords WordsOf(const TextLookup& text);
// The same from the four texts as read (the command line's file), and what makes them UTF-8 when
// they are not.
void SetWords(ResultWords& words, std::string day, std::string days, std::string hour, std::string hours,
              ResultWords::ToUtf8 toUtf8);

struct Outcome {
    RecordingTime time;
    std::optional<std::string> text;  // UTF-8; absent without words
    std::string arrayRule;            // the rule an array or the bays break, when they refuse the disks
};
// Channels on motion count their share of the hours; the recorder's limits are kept.
Outcome Calculate(const Calculation& calculation, const ResultWords& words);
// The same into the caller's text, which keeps its room from call to call; false for no text.
bool Calculate(const Calculation& calculation, const ResultWords& words, RecordingTime& time, std::string& text);

// {"text": ..., "days": ..., "hours": ..., "reason": ...} on one line; the Append forms add it
// to out without a line end.
std::string ResultJson(const Outcome& outcome);
std::string ErrorJson(std::string_view message);
void AppendResultJson(std::string& out, const Outcome& outcome);
// reason: said instead of the empty result's own reason, when given (the rule an array breaks).
void AppendResultJson(std::string& out, const RecordingTime& time, std::optional<std::string_view> text,
                      std::string_view reason = {});
void AppendErrorJson(std::string& out, std::string_view message);

// What a setup is refused for beyond its fields, before any answer: disks beyond the recorder's
// bays (the rule), a measurement with nothing written or no hours (what to enter). Throws InputError.
void CheckRecorderTakes(const Calculation& calculation);
// The channels' total against the recorder's incoming bandwidth (not over when none is given).
IncomingCheck IncomingOf(const Calculation& calculation);
// The check at handover of a calculation with a measurement (Calculation::measured).
HandoverCheck HandoverOf(const Calculation& calculation);
// What the recorder's limits and a measurement add to a result's object (the object and its
// closing brace in out): "limits": {"bays", "maxDiskTB", "maxIncomingMbps"} with the ones given,
// "incoming": {"mbps", "limitMbps", "over": true} over the incoming bandwidth, and "measured":
// {"gbPerDay", "days", "hours", "ratio"}. Nothing at all for a setup without them.
void AppendRecorderAdditions(std::string& out, const Calculation& calculation);

// A figure as every answer shows it: rounded to the thousandth, so the JSON and the CSV agree.
double RoundedFigure(double figure);
// The figures behind a result (a batch line's only with BatchOptions::figures).
RecorderFigures FiguresOf(const Calculation& calculation);
// ResultJson's object followed by "dailyGB", "mbps", "usableGB" and "channels". A channel without a
// bitrate has null figures and a "reason"; the totals beside it are null. Disks in an array add
// "array": {"level", "spares", "dataDisks", "arrayGB", "arrayTiB"} after "usableGB" (the array's
// capacity less its data disks' reserve); plain disks add nothing. A channel whose bitrate is a
// camera's estimate also has "camera": {"mp", "codec", "scene", "kbps"}, with "neededKbps" and "note"
// when the estimate is above the recorder's limit. The recorder's additions close it
// (AppendRecorderAdditions).
std::string ResultJsonWithFigures(const Outcome& outcome, const RecorderFigures& figures,
                                  const Calculation& calculation);

// Planning for a retention target (a request with targetDays or targetHours). With a capacity: the
// smallest disk count (a disk count given too is set aside); with only a disk count: the smallest
// capacity per disk; with neither: the table over the disk sizes sold today.
struct PlanOutcome {
    int targetDays = 0, targetHours = 0;
    bool table = false;
    PlanReason reason = PlanReason::None;  // why there is no plan at all
    ArrayCheck arrayCheck;                 // the rule an array breaks, with ArrayNotAllowed
    std::vector<RetentionPlan> plans;      // empty when reason is set
    DiskArray array;                       // the disks planned are in this array
    RecorderLimits limits;                 // and within these limits
    std::int64_t neededDisks = 0;          // with BeyondBays: the disks the target needs
    // Asked for (Request::ways): every way to reach the target from the setup's own disks.
    std::optional<std::array<Way, kWayKnobCount>> ways;
};
bool HasTarget(const Request& request);
// Throws InputError for a request that cannot be planned (a target of no hour, a bad setup) and
// for ways asked without a target.
PlanOutcome Plan(const Request& request);
void CheckWaysHaveTarget(const Request& request);
// {"targetDays": D, "targetHours": H, "plans": [{"capacity", "disks", "days", "hours"}...], "reason": ...};
// with an array also "array": {"level", "spares"} and, in each plan, "dataDisks", "arrayGB", "arrayTiB";
// with limits "limits" as a result has it, and a table no size of fits the bays has that as its reason.
// When asked, "ways": [{"change", "value", "days", "hours", "reason"}...] follows.
std::string PlanJson(const PlanOutcome& outcome);

// How the lines of a batch are answered beyond their request.
struct BatchOptions {
    bool figures = false;  // the figures of a single --json answer (--batch --json)
    // The model types the door offers (the OEM option): a line for another one is refused with the
    // window's words. Unset: every model type.
    std::optional<std::span<const int>> offeredModels;
    // False: the reader's quick way is never tried, as the tests and the fuzz target compare it
    // with the careful way alone.
    bool quickReader = true;
};

// A door's reader of a line. careful: the line's request, or InputError for a line that is none.
// quick (may be null): the usual line over the base straight into its calculation, or false for
// anything else, which the careful reader then reads. padded: kJsonPadding bytes after the line
// may be read.
struct LineReader {
    Request (*careful)(std::string_view line, JsonSource source);
    bool (*quick)(std::string_view line, const Request& base, Calculation& out, bool padded) = nullptr;
};

// The answer to a blank line: every line gets one, so the answers pair with the lines.
inline constexpr const char* kBlankLineText = "the line is empty";

// One batch line over the door's request (base): the result, the plan or the error object.
void AppendBatchAnswer(std::string& out, std::string_view line, const Request& base, const ResultWords& words,
                       const LineReader& reader, bool padded = false, const BatchOptions& options = {});

}  // namespace durnell_batch
