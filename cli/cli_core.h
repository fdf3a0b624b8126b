#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel_config.h"
#include "channel_figures.h"
#include "json_text.h"
#include "multilang_ini.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"
#include "setup_compare.h"
#include "setup_request.h"

// The command-line calculator: a setup described by options or by a JSON line, turned into the
// same channel table the window would hold and priced by the engine.
namespace durnell_cli {

// What a setup is and how a request is read live in setup/; the command line uses them as its own.
using durnell_setup::AppendJsonString;
using durnell_setup::Calculation;
using durnell_setup::ChannelSettings;
using durnell_setup::CheckField;
using durnell_setup::Field;
using durnell_setup::FieldName;
using durnell_setup::InputError;
using durnell_setup::ParseChannelOption;
using durnell_setup::ReadField;
using durnell_setup::Request;
using durnell_setup::RequestFromJson;
using durnell_setup::Resolve;

// The options laid over a setup file's request: what they give replaces the file's; an option for
// every channel changes each of the file's channels, and a channel count drops the file's channels
// beyond it, as over any request (Request::Overlay).
Request OptionsOverSetup(const Request& setup, const Request& options);

// The language file whose day and hour texts word the result, read once when it is opened.
struct Language {
    std::string path;
    bool found = false;                  // the file is there and can be read
    std::string problem;                 // why a file that is there cannot be read (then it counts as missing)
    std::string day, days, hour, hours;  // CALCUL_COMMON_DATA_DAY ... _HOURS as read
    std::string Text(const char* key) const;
    // The same texts parsed once; utf8: all four are UTF-8, so a result worded by them is too
    // and is shown as it is.
    CountFormat dayFormat, daysFormat, hourFormat, hoursFormat;
    bool utf8 = false;
};
// The file a language code ("eng", "KOR", or a language index 0..10) names beside the executable.
std::string LanguagePathForCode(std::string_view code);
// Reads the file's texts and sets the code page they are decoded with.
Language OpenLanguage(const std::string& path);

// A language file's texts for the command line's tables, the English file's standing in for keys
// it lacks (as the reader does), and the caller's English where even that has none.
class LanguageWords {
public:
    explicit LanguageWords(const Language& language);
    std::string operator()(const char* key, std::string_view english) const;
    std::string Raw(const char* key) const;  // empty when missing
    TextLookup Lookup() const;               // Raw, for the engine's texts; lives as long as this
    bool found() const { return found_; }

private:
    bool found_;
    CMultiLangIni reader_;
};

// Rows of cells in columns as a terminal shows them (East Asian wide characters take two cells):
// each column but the last as wide as its widest cell and two spaces; one line a row.
std::string TextColumns(const std::vector<std::vector<std::string>>& rows);

struct Outcome {
    RecordingTime time;
    std::optional<std::string> text;  // UTF-8; absent without a language file
    std::string arrayRule;            // the rule an array breaks, when it refuses the disks
};
Outcome Calculate(const Calculation& calculation, const Language& language);
// The same into the caller's text, which keeps its room from call to call; false for no text.
bool Calculate(const Calculation& calculation, const Language& language, RecordingTime& time, std::string& text);

// {"text": ..., "days": ..., "hours": ..., "reason": ...} on one line; the Append forms add it
// to out without a line end.
std::string ResultJson(const Outcome& outcome);
std::string ErrorJson(std::string_view message);
void AppendResultJson(std::string& out, const Outcome& outcome);
// reason: said instead of the empty result's own reason, when given (the rule an array breaks).
void AppendResultJson(std::string& out, const RecordingTime& time, std::optional<std::string_view> text,
                      std::string_view reason = {});
void AppendErrorJson(std::string& out, std::string_view message);

// How the lines of a batch are answered beyond their request.
struct BatchOptions {
    bool figures = false;  // the figures of a single --json answer (--batch --json)
    // The model types the installation offers (the OEM option): a line for another one is refused
    // with the window's words. Unset: every model type.
    std::optional<std::span<const int>> offeredModels;
    // False: every line read the careful way alone, as the tests and the fuzz target compare the
    // quick way with it.
    bool quickReader = true;
};

// One line of batch input over the command line's request: the JSON result or the error object.
std::string BatchLine(std::string_view line, const Request& base, const Language& language,
                      const BatchOptions& options = {});
// padded: kJsonPadding bytes after the line may be read.
void AppendBatchLine(std::string& out, std::string_view line, const Request& base, const Language& language,
                     bool padded = false, const BatchOptions& options = {});

// Lines longer than maxLength bytes are consumed whole and answered with an error object. The
// answers are written in blocks, and all of them before the program waits for more input.
// False when out failed to take them (the run stops there).
inline constexpr std::size_t kMaxBatchLine = 1 << 20;
bool RunBatch(std::istream& in, std::ostream& out, const Request& base, const Language& language,
              const BatchOptions& options = {}, std::size_t maxLength = kMaxBatchLine);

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
    // Asked for (Request::ways): every way to reach the target from the setup's own disks.
    std::optional<std::array<Way, kWayKnobCount>> ways;
};
bool HasTarget(const Request& request);
// Throws InputError for a request that cannot be planned (a target of no hour, a bad setup) and
// for ways asked without a target.
PlanOutcome Plan(const Request& request);
void CheckWaysHaveTarget(const Request& request);
// {"targetDays": D, "targetHours": H, "plans": [{"capacity", "disks", "days", "hours"}...], "reason": ...};
// with an array also "array": {"level", "spares"} and, in each plan, "dataDisks", "arrayGB", "arrayTiB".
// When asked, "ways": [{"change", "value", "days", "hours", "reason"}...] follows.
std::string PlanJson(const PlanOutcome& outcome);
// Disk size, disks needed and recording time in columns, worded by the language file; the ways
// (setting, change, recording time or why not) in a second table.
std::string PlanText(const PlanOutcome& outcome, const Language& language);

// Two setup files side by side (--compare): each one's result, and every field that differs.
struct CompareSide {
    std::string path;
    durnell_setup::SetupValues values;
};
// The JSON object {"a": {"file", result...}, "b": {...}, "differences": [{"channel", "field", "a", "b"}]}.
std::string CompareJson(const CompareSide& a, const CompareSide& b, const Language& language);
// The results and the differences in columns, the results worded by the language file.
std::string CompareText(const CompareSide& a, const CompareSide& b, const Language& language);

// The whole program (args without the program name): options, then one result or a batch.
// Returns the exit code: 0, 2 for refused input, 3 when the output could not be written.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The figures behind a result (a batch line's only with --json: plain batch answers stay as they are).
RecorderFigures FiguresOf(const Calculation& calculation);
// ResultJson's object followed by "dailyGB", "mbps", "usableGB" and "channels". A channel without a
// bitrate has null figures and a "reason"; the totals beside it are null. Disks in an array add
// "array": {"level", "spares", "dataDisks", "arrayGB", "arrayTiB"} after "usableGB" (the array's
// capacity less its data disks' reserve); plain disks add nothing. A channel whose bitrate is a
// camera's estimate also has "camera": {"mp", "codec", "scene", "kbps"}, with "neededKbps" and "note"
// when the estimate is above the recorder's limit.
std::string ResultJsonWithFigures(const Outcome& outcome, const RecorderFigures& figures,
                                  const Calculation& calculation);
// "<program>: channel N: this camera needs about ... kbit/s; the recorder's limit is 8192" a line
// for each channel whose camera's estimate is above the limit; empty for none.
std::string CameraNotes(const Calculation& calculation, std::string_view program);

}  // namespace durnell_cli
