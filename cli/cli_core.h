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

#include "batch_answer.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "figures_csv.h"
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
// A batch line is answered as every door answers it.
using durnell_batch::AppendErrorJson;
using durnell_batch::AppendResultJson;
using durnell_batch::BatchOptions;
using durnell_batch::Calculate;
using durnell_batch::CheckRecorderTakes;
using durnell_batch::CheckWaysHaveTarget;
using durnell_batch::ErrorJson;
using durnell_batch::FiguresOf;
using durnell_batch::HandoverOf;
using durnell_batch::HasTarget;
using durnell_batch::IncomingOf;
using durnell_batch::Outcome;
using durnell_batch::Plan;
using durnell_batch::PlanJson;
using durnell_batch::PlanOutcome;
using durnell_batch::ResultJson;
using durnell_batch::ResultJsonWithFigures;
using durnell_batch::ResultWords;

// The options laid over a setup file's request: what they give replaces the file's; an option for
// every channel changes each of the file's channels, and a channel count drops the file's channels
// beyond it, as over any request (Request::Overlay).
Request OptionsOverSetup(const Request& setup, const Request& options);

// The language file whose day and hour texts word the result, read once when it is opened.
struct Language : ResultWords {
    std::string path;
    std::string problem;  // why a file that is there cannot be read (then it counts as missing)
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

// The check at handover as the second line of a result: the time the disks keep at the measured
// rate, worded by the language file, and the engine's sentence when it is more than 10 % off.
std::string MeasuredText(const HandoverCheck& check, const Language& language);

// "<program>: channel N: this camera needs about ... kbit/s; the recorder's limit is 8192" a line
// for each channel whose camera's estimate is above the limit; empty for none.
std::string CameraNotes(const Calculation& calculation, std::string_view program);

}  // namespace durnell_cli
