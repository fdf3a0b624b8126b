// The options of durnell-cli and the run they ask for.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_core.h"
#include "cli_hints.h"
#include "disk_array.h"
#include "figures_csv.h"
#include "handover_check.h"
#include "language_select.h"
#include "language_table.h"
#include "paths.h"
#include "recorder_limits.h"
#include "request_keys.h"
#include "retention_plan.h"
#include "setup_file.h"
#include "version_info.h"
#include "version_strings.h"

namespace durnell_cli {

namespace {

constexpr const char* kProgram = "durnell-cli";
// The two failing exit codes, which the footer explains to users. Refused input gets 2 from parse
// errors, InputError, setup files and a language file that a text answer needs; 3 comes from
// OutputFailed alone.
constexpr int kRefused = 2;
constexpr int kNotWritten = 3;

// A full disk or a closed pipe: said on standard error, with the system's reason when known.
int OutputFailed(std::ostream& err) {
    // Read before anything goes to err, since writing there may change errno. Zero means the
    // system gave no reason, and the message then ends without one.
    const int reason = errno;
    err << kProgram << ": the output could not be written" << (reason ? std::string(": ") + std::strerror(reason) : "")
        << "\n";
    return kNotWritten;
}

// A paragraph broken into lines of at most width characters at blanks, each line indented.
std::string Wrapped(const std::string& paragraph, std::size_t width = 98, const std::string& indent = "") {
    // Greedy filling: a word joins the line while line, blank and word fit the width. At width 98,
    // a line of 90 takes a word of 7 (90 + 1 + 7 = 98), while a word of 8 starts the next line.
    std::string out, line = indent;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = paragraph.find(' ', at);
        if (end == std::string::npos) end = paragraph.size();
        const std::string word = paragraph.substr(at, end - at);
        // The first test asks whether the line holds a word yet. Without it, a word wider than the
        // width would push out a line of bare indent; with it, the long word gets a line to itself
        // and is never cut.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
        // Steps over the blank. After the last word this lands beyond the end, which ends the
        // loop.
        at = end + 1;
    }
    // The last line carries no newline, so callers add their own, as Footer does between its
    // paragraphs.
    return out + line;
}

std::string Description() {
    // A default NVR setup built just to read its first channel's bitrate, so that the help states
    // the figure a new channel really gets.
    const ChannelConfig nvr = RebuiltChannelConfig(StandardNtsc, ModelNvr, kChannelCounts.front());
    return Wrapped(
        "Tells how many days and hours the disks of a video recorder record, as the calculator's window "
        "does. Every channel starts at the defaults of a new channel table (recording, quality " +
        QualityNames().back() + ", the model's resolution, " + std::to_string(BaseFrameRate(StandardNtsc)) +
        " frames/s NTSC or " + std::to_string(BaseFrameRate(StandardPal)) + " PAL, " + std::to_string(kMaxRecordHours) +
        " hours a day, NVR bitrate " + std::to_string(nvr.bitrate[0]) +
        "); the options below change every channel, --channel changes one.");
}

// The whole numbers a field takes: "1-64".
std::string Range(Field field) {
    // The rule is found by the field's enum number, so kFieldRules has to keep the order of Field.
    const durnell_setup::FieldRule& rule = durnell_setup::kFieldRules[static_cast<int>(field)];
    return std::to_string(rule.least) + "-" + std::to_string(rule.most);
}

// What --channel N:key=value takes for a field of the channel table.
std::string ChannelValueHint(durnell_setup::Field field) {
    using durnell_setup::Field;
    // The hints come from the same lists as the help of the options, so both change together. The
    // default branch words the camera's value: another field allowed in --channel would get that
    // text too until it has a case here.
    switch (field) {
        case Field::Record:
            return Joined(RecordNames());
        case Field::Quality:
            return Joined(QualityNames()) + "|" + IndexRange(QualityNames());
        case Field::Resolution:
            return Joined(ResolutionNames()) + " (" + Joined(ResolutionAliases(), ", ") + " and the codes " +
                   Joined(ResolutionCodes(), ",") + " too)";
        case Field::FrameRate:
            return "FPS|off";
        case Field::Hours:
            return "H";
        case Field::Bitrate:
            return "KBPS";
        case Field::Motion:
            return "P (% of its hours on motion, " + Range(Field::Motion) + ")";
        default:
            return "MP/CODEC/SCENE (NVR: the bitrate estimated from the camera, as --camera)";
    }
}

std::string Footer() {
    // Each entry starts with a blank, which separates the keys and gives Wrapped its places to
    // break. The leading one is cut later by substr(1), which needs at least one key in the list.
    std::string keys;
    for (const auto& row : durnell_setup::kChannelKeyRows)
        if (row.uses & durnell_setup::kInOption) keys += " " + std::string(row.key) + "=" + ChannelValueHint(row.field);
    const std::string limit = std::to_string(kMaxBitrate);
    // The first and last sizes are quoted as the span of the table, which holds as long as
    // kPlanDiskSizesTb stays in ascending order.
    const std::string sizes =
        std::to_string(kPlanDiskSizesTb.front()) + " to " + std::to_string(kPlanDiskSizesTb.back());
    // Limits, names and ranges are put in from the tables, while option names and JSON keys are
    // literal text to be kept in step by hand. The --camera example picks the fourth megapixel
    // row, the second codec and the second scene, so those tables need that many rows.
    return Wrapped("Channel settings (for --channel N:key=value,...; N from 1):") + "\n" +
           Wrapped(keys.substr(1), 98, "  ") + "\n  e.g. --channel 3:quality=H,frame-rate=15 --channel 4:record=off\n" +
           Wrapped("Hours and bitrate are taken as typed into the table: 0 or more than " +
                   std::to_string(kMaxRecordHours) + " hours means " + std::to_string(kMaxRecordHours) +
                   "; a bitrate of 0 or more than " + limit + " means " + limit + ", less than " +
                   std::to_string(kMinBitrate) + " means " + std::to_string(kMinBitrate) +
                   " (it counts for NVR only).") +
           "\n\n" +
           Wrapped("--camera MP,CODEC,SCENE estimates an NVR channel's bitrate from its camera: MP " +
                   Listed(CameraMegapixels()) + " megapixels; CODEC " + Listed(CameraCodecNames()) +
                   " (+: smart codecs); SCENE " + Listed(CameraSceneNames()) + "; e.g. --camera " +
                   CameraMegapixels()[3] + "," + CameraCodecNames()[1] + "," + CameraSceneNames()[1] +
                   ". An estimate above " + limit + " kbit/s is counted as " + limit +
                   " and said on standard error. A measured bitrate beats any estimate: give it with --bitrate "
                   "when known.") +
           "\n\n"
           "Texts come from language/<code>_lang_calculator.ini beside the program.\n"
           "\n" +
           Wrapped(
               "Output: the result as the window words it, in the language file's texts; when nothing can be "
               "computed, an empty line and the reason on standard error. --json prints {\"text\", \"days\", "
               "\"hours\", \"reason\"} and the figures behind it (\"dailyGB\", \"mbps\", \"usableGB\", "
               "\"channels\"); without a language file it still computes, with \"text\": null. --csv (not with "
               "--json or --batch) prints GB/day and Mbit/s per channel and in total, then the recording time "
               "and the disks.") +
           "\n"
           "--batch reads one JSON object a line, e.g.\n"
           "  {\"model\": \"NVR\", \"standard\": 0, \"channels\": 4, \"disks\": 2, \"capacity\": 4000,\n"
           "   \"channel\": [{\"record\": 1, \"quality\": 4, \"resolution\": 24, \"frameRate\": 30,\n"
           "   \"recordHours\": 24, \"bitrate\": 4096}]}\n" +
           Wrapped(
               "(a channel's \"camera\": {\"mp\": 4, \"codec\": \"h265\", \"scene\": \"normal\"} in place of its "
               "bitrate) and writes one result or {\"error\": ...} a line; the options given apply to every "
               "line. With --json each result carries the figures of a single --json answer.") +
           "\n\n" +
           Wrapped(
               "Disk arrays: --array raid6 --spares 1 counts the disks (--disks, spares among them) as one array "
               "with a hot spare: the result, --json (\"array\": {\"level\", \"spares\", \"dataDisks\", "
               "\"arrayGB\", \"arrayTiB\"}) and the plans follow the level. Disks the level does not allow are "
               "refused with the rule they break.") +
           "\n\n" +
           Wrapped("The recorder's limits: --bays N, --max-disk-tb TB and, for " +
                   std::string(ModelTypeName(ModelNvr)) +
                   ", --max-incoming-mbps MBPS (batch lines: \"bays\", \"maxDiskTB\", \"maxIncomingMbps\"). Disks "
                   "beyond the bays are refused with the rule they break (a batch line answers {\"error\": ...}). Over "
                   "the incoming bandwidth the result stands and the warning goes to standard error; --json adds "
                   "\"limits\" (the ones given) and \"incoming\": {\"mbps\", \"limitMbps\", \"over\": true}. "
                   "Plans leave out the disk sizes above the largest disk and say what a size beyond the bays needs; "
                   "the ways keep within both.") +
           "\n\n" +
           Wrapped(
               "Recording on motion: --motion P (one channel: --channel N:motion=P; a batch line's channel: "
               "\"motion\") counts P % of a channel's hours, so 24 hours at 50 % record as 12. The result, the "
               "figures, the plans and the ways follow; the ways add the motion share when a channel records on "
               "motion.") +
           "\n\n" +
           Wrapped(
               "The check at handover: --measured-gb X --measured-hours H (both, up to three decimals, as the "
               "recorder's disk page shows them; batch lines: \"measuredGB\", \"measuredHours\") print a "
               "second line: the time the same disks keep at the measured rate and, when it is more than " +
               std::to_string(std::lround(kHandoverTolerance * 100)) +
               " % off the calculation, what to check. --json adds \"measured\": {\"gbPerDay\", \"days\", "
               "\"hours\", \"ratio\"} (the measured GB a day over the calculated).") +
           "\n\n" +
           Wrapped(
               "--setup FILE starts from a setup file (.durnell, as the window saves it); options given with it "
               "change that setup (another model type than NVR drops its cameras, as the window does). "
               "--save-setup FILE writes the setup the options describe and still prints its result; a setup "
               "that could not be opened again (larger than 1 MiB) is not written.") +
           "\n\n" +
           Wrapped(
               "Planning: with --target-days D (and --target-hours H) the disks are planned instead: with "
               "--capacity the smallest disk count, with only --disks the smallest capacity of each disk, with "
               "neither a table over " +
               sizes +
               " TB disks; each with the time they record. --json prints "
               "{\"targetDays\", \"targetHours\", \"plans\": [{\"capacity\", \"disks\", \"days\", \"hours\"}], "
               "\"reason\"}; batch lines take \"targetDays\" and \"targetHours\" the same way. --ways (a batch "
               "line: \"ways\": true) adds every way to reach the target from the setup's own disks and "
               "capacity (so it needs --capacity): the fewest disks, the smallest disk size, the highest frame "
               "rate, quality, hours a day, NVR bitrate or motion share that reach it, each with its recording time or "
               "why it "
               "cannot; --json adds \"ways\": [{\"change\", \"value\", \"days\", \"hours\", \"reason\"}].") +
           "\n\n" +
           Wrapped(
               "--compare A B prints the results of two setup files and every field that differs (the "
               "recorder's, then channel by channel), in the language file's words; --json prints {\"a\", "
               "\"b\", \"differences\": [{\"channel\", \"field\", \"a\", \"b\"}]}.") +
           "\n\n" +
           Wrapped(
               "Exit status: 0 done (also for an empty result and for batch errors); 2 refused input (disks an "
               "array does not allow or beyond the bays, nothing measured at handover, too), a setup file that cannot "
               "be read or written, or language file not "
               "found (without --json or --batch); 3 the output could not be written.");
}

// A setup file's message as the window words it, in English.
std::string SetupFileMessage(durnell_setup::SetupAction action, const std::string& path,
                             const durnell_setup::SetupError& error) {
    // Only the last part of the path goes into the message: "/a/b/x.durnell" is named as
    // "x.durnell", and a path without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    return durnell_setup::SetupMessage(action, slash == std::string::npos ? path : path.substr(slash + 1), error,
                                       durnell_setup::EnglishSetupText);
}

// The model types as the help lists them, the first the default; a name with a space quoted.
std::string ModelsHelp() {
    // A name with a blank is shown in quotes because a shell would otherwise split it into two
    // arguments. The default mark goes on the first name, so the list must not be empty.
    Values shown;
    for (const std::string& name : ModelNames())
        shown.push_back(name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
    shown.front() += " (default)";
    return Joined(shown, ", ");
}

// The language codes as the help lists them, English the default.
std::string LanguagesHelp() {
    // The mark goes on the first code in the table, while RunCli falls back to the literal "eng".
    // The two agree only while English keeps the first row.
    Values codes = LanguageCodes();
    codes.front() += " (default)";
    return Joined(codes, ", ");
}

// The help's options: each with its value's hint only. What an option cannot be given with is said
// in its words, not in a list CLI11 would add.
class HelpFormatter : public CLI::Formatter {
public:
    // An option's own text wins if it has one. A flag takes no value, so its type size is 0 and
    // nothing follows its name. Otherwise the type name set with type_name is shown after a blank.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (!option->get_option_text().empty()) return " " + option->get_option_text();
        if (option->get_type_size() == 0 || option->get_type_name().empty()) return {};
        return " " + option->get_type_name();
    }
};

// A file's name without its folder.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops the cameras of a request's channels (their bitrates stay); whether it had any.
bool DropCameras(Request& request) {
    // exchange clears the camera and hands back the old one, so a single step both drops it and
    // tells whether it was there. The |= below has no short circuit, so the loop goes on clearing
    // channels after the first hit.
    bool dropped = std::exchange(request.allChannels.camera, std::nullopt).has_value();
    for (auto& [channel, settings] : request.channels)
        dropped |= std::exchange(settings.camera, std::nullopt).has_value();
    return dropped;
}

// Disks the array's level does not allow are no setup to answer for: refused with the rule.
void CheckArrayAllows(const Calculation& calculation) {
    // Returns quietly when the array's rule holds; otherwise the rule's text becomes an InputError
    // tied to the "array" field, which RunCli turns into exit status 2.
    const ArrayCheck check = CheckArray(calculation.array, calculation.disks);
    if (!check.Allowed()) throw InputError(ArrayRuleText(check), "array");
}

// A setup file as the window opens it: for a model the installation offers. Nothing, and its
// message on err, when it cannot be opened.
std::optional<durnell_setup::SetupFile> OpenSetupFile(const std::string& path, std::span<const int> offeredModels,
                                                      std::ostream& err) {
    // The model is checked only after a good read, as a failed one leaves no request worth
    // checking. Either failure ends in the same error slot, so both are worded the same way and
    // the caller just tests for an empty result.
    durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(path);
    if (!read.error) read.error = durnell_setup::CheckOfferedModel(read.setup.request, offeredModels);
    if (!read.error) return read.setup;
    err << kProgram << ": " << SetupFileMessage(durnell_setup::SetupAction::Open, path, read.error) << "\n";
    return std::nullopt;
}

}  // namespace

// Runs in three steps. CLI11 first collects the options as text; then one try block turns them
// into a request, lays them over a setup file and refuses what cannot be answered; last, exactly
// one of comparison, batch, plan or single result is written. Answers go to out, notes and
// refusals to err, so out can be piped. A refusal in the first two steps leaves out untouched.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{Description(), kProgram};
    // When the version cannot be told, --version still prints the product's name.
    app.set_version_flag("--version", ProductAndVersion().value_or(DURNELL_PRODUCT_NAME));
    app.footer(Footer());
    const auto formatter = std::make_shared<HelpFormatter>();
    formatter->column_width(34);
    app.formatter(formatter);

    Request request;
    // An alias into request, so the options for every channel and those for the recorder fill the
    // same object.
    ChannelSettings& all = request.allChannels;
    // Each hint from the table that owns the values.
    struct Setting {
        // One row for each option that sets a single field. CLI11 writes the raw text into value;
        // ReadField later turns it into a number and stores it through target. The target is an
        // optional, so an option that was not given stays distinct from one given as 0.
        const char* flag;
        Field field;
        std::optional<int>* target;
        std::string type;
        std::string help;
        // CLI11 keeps a reference to this string, so the rows must stay where they are until
        // parsing is done. A plain array guarantees that; a vector that grows would not.
        std::string value;
        CLI::Option* option = nullptr;
    };
    // The targets point into request, and --compare walks this same table to find options it
    // cannot go with. A field added here is therefore parsed, converted, shown in the help and
    // checked against --compare without further code.
    Setting settings[] = {
        {"--model", Field::Model, &request.modelType, "NAME|" + IndexRange(ModelNames()), ModelsHelp(), {}},
        {"--standard",
         Field::Standard,
         &request.videoStandard,
         Joined(StandardNames()),
         "video standard (default " + StandardNames().front() + ")",
         {}},
        {"--channels",
         Field::Channels,
         &request.channelCount,
         Joined(ChannelCountNames()),
         "channel count (default " + ChannelCountNames().front() + ")",
         {}},
        {"--disks", Field::Disks, &request.disks, "N", "number of disks (default 1)", {}},
        {"--capacity",
         Field::Capacity,
         &request.capacity,
         "GB",
         "capacity of one disk in gigabytes (required, but for a plan)",
         {}},
        {"--array",
         Field::Array,
         &request.arrayLevel,
         Joined(ArrayLevelNames()),
         "the disks as one array (default " + ArrayLevelNames().front() + ": plain disks)",
         {}},
        {"--spares", Field::Spares, &request.spares, "N", "hot spares among the disks (default 0)", {}},
        {"--target-days", Field::TargetDays, &request.targetDays, "D", "plan disks that record at least D days", {}},
        {"--target-hours", Field::TargetHours, &request.targetHours, "H", "and H hours more (see below)", {}},
        {"--record", Field::Record, &all.record, Joined(RecordNames()), "every channel records or not", {}},
        {"--quality", Field::Quality, &all.quality, Joined(QualityNames()), "quality of every channel", {}},
        {"--resolution", Field::Resolution, &all.resolution, "RES", "resolution of every channel (see below)", {}},
        {"--frame-rate", Field::FrameRate, &all.frameRate, "FPS|off", "frame rate of every channel", {}},
        {"--hours", Field::Hours, &all.recordHours, "H", "recording hours a day of every channel", {}},
        {"--bitrate", Field::Bitrate, &all.bitrate, "KBPS", "maximum bitrate of every channel (NVR)", {}},
        {"--motion",
         Field::Motion,
         &all.motion,
         "P",
         "share in % of its hours every channel records (" + Range(Field::Motion) + ")",
         {}},
        {"--bays", Field::Bays, &request.bays, "N", "the recorder's drive bays (" + Range(Field::Bays) + ")", {}},
        {"--max-disk-tb",
         Field::MaxDiskTB,
         &request.maxDiskTB,
         "TB",
         "the largest disk it takes (" + Range(Field::MaxDiskTB) + ")",
         {}},
        {"--max-incoming-mbps",
         Field::MaxIncomingMbps,
         &request.maxIncomingMbps,
         "MBPS",
         "an NVR's incoming bandwidth in Mbit/s (" + Range(Field::MaxIncomingMbps) + ")",
         {}},
        {"--measured-gb",
         Field::MeasuredGB,
         &request.measuredGB,
         "GB",
         "at handover: the gigabytes the recorder has written",
         {}},
        {"--measured-hours", Field::MeasuredHours, &request.measuredHours, "H", "and the hours since it started", {}},
    };
    // Taken by reference: a copy would leave CLI11 writing into a string that is gone after the
    // loop step.
    for (Setting& s : settings) s.option = app.add_option(s.flag, s.value, s.help)->type_name(s.type);

    std::string cameraValue;
    CLI::Option* cameraOption =
        app.add_option("--camera", cameraValue, "estimate every channel's bitrate from its camera (NVR; see below)")
            ->type_name("MP,CODEC,SCENE");
    std::vector<std::string> channelOptions;
    // expected(1) lets one --channel take a single value, so it does not swallow the arguments
    // after it, and TakeAll gathers the values of repeated ones. "--channel 3:quality=H --channel
    // 4:record=off" gives two entries in that order.
    app.add_option("--channel", channelOptions, "settings of one channel (repeatable; see below)")
        ->type_name("N:KEY=VALUE,...")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::string languageCode, langFile;
    CLI::Option* languageOption =
        app.add_option("--language", languageCode, LanguagesHelp())->type_name("CODE|" + IndexRange(LanguageCodes()));
    CLI::Option* langFileOption =
        app.add_option("--lang-file", langFile, "a language file of its own")->type_name("PATH");
    std::string setupPath, saveSetupPath;
    CLI::Option* setupOption =
        app.add_option("--setup", setupPath, "start from a setup file; the options change it")->type_name("FILE");
    CLI::Option* saveSetupOption = app.add_option("--save-setup", saveSetupPath,
                                                  "write the setup the options describe (the result is still "
                                                  "printed)")
                                       ->type_name("FILE");
    bool ways = false;
    CLI::Option* waysFlag =
        app.add_flag("--ways", ways, "with a target: every way to reach it from the setup's disks too");
    std::vector<std::string> comparePaths;
    // Exactly two paths or a parse error, so the later use of compared[0] and compared[1] needs no
    // count check.
    CLI::Option* compareOption =
        app.add_option("--compare", comparePaths, "print the results of two setup files and every field that differs")
            ->type_name("A B")
            ->expected(2);
    bool json = false, batch = false, csv = false;
    CLI::Option* jsonFlag = app.add_flag("--json", json, "print the result as a JSON object");
    CLI::Option* batchFlag = app.add_flag("--batch", batch, "read JSON requests from standard input, one a line");
    // CLI11 itself refuses --csv beside --json or --batch while parsing. --json and --batch may go
    // together: json then asks for the figures in each batch answer.
    app.add_flag("--csv", csv, "print the figures, the recording time and the disks as CSV")
        ->excludes(jsonFlag, batchFlag);

    try {
        // This overload of parse takes its arguments from the back of the vector, so they are
        // handed over in reverse order.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::Success& e) {
        // --help and --version arrive here as exceptions derived from Success. Success is itself a
        // ParseError, so this handler has to come before the next one. The flush makes help sent
        // to a full disk or closed pipe end with status 3 instead of 0.
        const int code = app.exit(e, out, err);
        return out.flush() ? code : OutputFailed(err);
    } catch (const CLI::ParseError& e) {
        // Printed here and not by app.exit, so that a parse error has the program's own prefix and
        // the same status 2 as other refused input.
        err << kProgram << ": " << e.what() << "\nRun with --help for more information.\n";
        return kRefused;
    }

    // Every door offers the model types of the installation's OEM option, as the window's list does.
    const std::span<const int> offeredModels = OfferedModelTypes(ReadOemMode(ExecutableFolder()));
    // Declared before the try because the answering part after it reads them. An engaged plan or a
    // filled compared also tells that part which answer was asked for.
    std::string languagePath;
    durnell_setup::SetupFile setup;
    std::optional<PlanOutcome> plan;
    std::vector<CompareSide> compared;
    try {
        // Conversion waits until parsing is over, so a bad value is reported as an InputError by
        // the handler below. Options that were not given leave their targets empty.
        for (const Setting& s : settings)
            if (s.option->count() > 0) *s.target = ReadField(s.field, s.value);
        if (cameraOption->count()) {
            // Has to follow the loop above, which is what fills all.bitrate. It concerns the two
            // options for every channel; a bitrate inside --channel is not looked at here.
            if (all.bitrate) throw InputError("--bitrate and --camera cannot be given together");
            all.camera = durnell_setup::CameraFromText(cameraValue, ',');
        }
        // Set only when the flag was given, so its absence leaves request.ways empty. The value is
        // kept because a flag may also be written as --ways=false, which stores 0.
        if (waysFlag->count()) request.ways = ways ? 1 : 0;
        if (compareOption->count()) {
            // Two files as they are: nothing else describes a setup or asks for another answer.
            for (const Setting& s : settings)
                if (s.option->count())
                    throw InputError(std::string("--compare and ") + s.flag + " cannot be given together");
            // --json, --language and --lang-file are left out of this list on purpose: they choose
            // the form and the words of a comparison, not its content.
            for (const CLI::Option* other : std::initializer_list<const CLI::Option*>{
                     setupOption, saveSetupOption, batchFlag, waysFlag, cameraOption})
                if (other->count())
                    throw InputError("--compare and " + other->get_name() + " cannot be given together");
            if (!channelOptions.empty()) throw InputError("--compare and --channel cannot be given together");
            if (csv) throw InputError("--compare and --csv cannot be given together");
            // A file that cannot be opened ends the run at once, its message already on err from
            // OpenSetupFile. Nothing has been printed by then, so no half comparison appears.
            for (const std::string& path : comparePaths) {
                const std::optional<durnell_setup::SetupFile> file = OpenSetupFile(path, offeredModels, err);
                if (!file) return kRefused;
                compared.push_back({path, durnell_setup::ValuesOf(file->request)});
            }
        }
        if (languageOption->count() && langFileOption->count())
            throw InputError("--language and --lang-file cannot be given together");
        // A batch holds many requests, and a setup file describes one.
        if (saveSetupOption->count() && batch) throw InputError("--save-setup and --batch cannot be given together");
        // request still holds just the command line's options at this point, so this test and the
        // one for --csv look at a target given as an option.
        if (saveSetupOption->count() && HasTarget(request))
            throw InputError("--save-setup and a target cannot be given together: a plan is not a setup");
        if (csv && HasTarget(request)) throw InputError("--csv and a target cannot be given together");
        // Appended in the order typed, before a setup file is merged in, so channel settings count
        // as options that change the file's setup.
        for (const std::string& option : channelOptions) request.channels.push_back(ParseChannelOption(option));
        // The file is the base and the options go over it. The whole SetupFile is kept, not only
        // its request, because --save-setup later writes its site, notes and customer again.
        if (setupOption->count()) {
            const std::optional<durnell_setup::SetupFile> file = OpenSetupFile(setupPath, offeredModels, err);
            if (!file) return kRefused;
            setup = *file;
            // Another model type drops the file's cameras, as the window's model list does.
            if (request.modelType && *request.modelType != ModelNvr && DropCameras(setup.request))
                err << kProgram << ": the cameras of " << FileName(setupPath) << " are dropped: only "
                    << ModelTypeName(ModelNvr) << " channels take a camera\n";
            // Must come after DropCameras: until now the file's request and the options are apart,
            // so only the file's cameras are dropped. A file with NVR cameras opened with another
            // --model loses them here and keeps their bitrates.
            request = OptionsOverSetup(setup.request, request);
        }
        // The model of a file was checked when it was opened, but --model may have replaced it or
        // there may be no file. Checking the merged request covers these cases and the base of a
        // batch too.
        if (const durnell_setup::SetupError error = durnell_setup::CheckOfferedModel(request, offeredModels))
            throw InputError(durnell_setup::SetupProblemText(error, durnell_setup::EnglishSetupText));
        // A setup the options cannot make is refused before the language file is looked for.
        if (!batch) CheckWaysHaveTarget(request);
        // Planned inside the try, so that an InputError ends as a message and status 2. Batch is
        // left out since each line decides for itself whether it has a target.
        if (compared.empty() && !batch && HasTarget(request))
            plan = Plan(request);
        else if (compared.empty() && !batch) {
            // A trial run whose result is dropped: it brings out any InputError while the handler
            // below can catch it. The same request is resolved again for the answer, outside the
            // try, so it must not change in between.
            const Calculation calculation = Resolve(request);
            CheckRecorderTakes(calculation);
            CheckArrayAllows(calculation);
        }
        // --lang-file wins over the language code; with neither option the code is "eng". The two
        // cannot both be present, as that was refused above.
        languagePath = langFileOption->count() ? ResolvePath(langFile)
                                               : LanguagePathForCode(languageOption->count() ? languageCode : "eng");
        // A folder, a device or a pipe is never read as one (a device could block or never end).
        struct stat info {};
        // Refuses only what exists and is not a regular file. When stat fails, as for a missing
        // path, the run goes on and OpenLanguage reports it. stat follows links, so a link to a
        // regular file is accepted.
        if (stat(languagePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            throw InputError("not a language file: " + languagePath);
    } catch (const InputError& e) {
        // The one place where an InputError from the block above becomes a message and status 2.
        err << kProgram << ": " << e.message() << "\n";
        return kRefused;
    }

    const Language language = OpenLanguage(languagePath);
    // An empty problem means the file was not found; otherwise it holds the reason the file could
    // not be read. The message is given in each mode, even where the run then goes on.
    if (!language.found) {
        if (language.problem.empty())
            err << kProgram << ": language file not found: " << languagePath << "\n";
        else
            err << kProgram << ": language file cannot be read: " << languagePath << ": " << language.problem << "\n";
        // The plain text answers need the file's words, so they stop here, comparisons and plans
        // included. JSON, CSV and batch go on with their figures, and the exit status may still be
        // 0.
        if (!json && !csv && !batch) return kRefused;
    }

    bool written = true;
    // The order matters little for the first three, as options that would ask for two of them were
    // refused or skipped above; the last branch takes a single calculation.
    if (!compared.empty()) {
        out << (json ? CompareJson(compared[0], compared[1], language) + "\n"
                     : CompareText(compared[0], compared[1], language));
        // Flushed before the state is read, since a full disk or closed pipe may show only when
        // the buffered text is really written.
        written = static_cast<bool>(out.flush());
    } else if (batch) {
        // The options serve as the base request of each line, and the offered models go along so
        // that lines can be held to the same list. Errors within lines are answers, so only a
        // failed write makes this false.
        written = RunBatch(in, out, request, language, {.figures = json, .offeredModels = offeredModels});
    } else if (plan) {
        out << (json ? PlanJson(*plan) + "\n" : PlanText(*plan, language));
        written = static_cast<bool>(out.flush());
    } else {
        const Calculation calculation = Resolve(request);
        if (saveSetupOption->count()) {
            // Holds what SetupText does not take as arguments of its own. The array, cameras,
            // limits and motion come from the resolved calculation, while the two measured figures
            // come from the request as they were given.
            durnell_setup::SetupAdditions additions{calculation.array, calculation.cameras};
            additions.limits = calculation.limits;
            additions.motion = calculation.motion;
            additions.measuredGB = request.measuredGB;
            additions.measuredHours = request.measuredHours;
            // site, notes and customer come from the file of --setup; without one, setup is still
            // as it was first made. The casts narrow the disk count and capacity to the ints that
            // SetupText takes.
            const std::string text = durnell_setup::SetupText(calculation.config, static_cast<int>(calculation.disks),
                                                              static_cast<int>(calculation.capacity), setup.site,
                                                              setup.notes, setup.customer, additions);
            // Saved before the result is worked out and printed, so a failed save ends with status
            // 2 and no answer on out.
            if (const durnell_setup::SetupError error = durnell_setup::SaveSetupFile(saveSetupPath, text)) {
                err << kProgram << ": " << SetupFileMessage(durnell_setup::SetupAction::Save, saveSetupPath, error)
                    << "\n";
                return kRefused;
            }
        }
        const Outcome outcome = Calculate(calculation, language);
        // A camera beyond the recorder's limit is said beside the answer, which counts the limit; so
        // is why there is no answer, which the JSON says itself.
        if (!json) {
            // Sent to err so that out carries just the result line or the CSV.
            err << CameraNotes(calculation, kProgram);
            if (!outcome.time.Shown() && outcome.time.reason != EmptyReason::None)
                err << kProgram << ": no recording time: " << EmptyReasonText(outcome.time.reason) << "\n";
            // A limit of 0 or less counts as none given and skips the check. An empty warning text
            // means there is nothing to say.
            if (calculation.limits.maxIncomingMbps > 0)
                if (const std::string warning = IncomingWarningText(IncomingOf(calculation)); !warning.empty())
                    err << kProgram << ": " << warning << "\n";
        }
        if (csv) {
            // Without a language file the result may have no text; CSV still goes out, with an
            // empty string in its place.
            out << durnell_model::FiguresCsv(FiguresOf(calculation),
                                             {calculation.disks, calculation.capacity, calculation.array},
                                             outcome.text.value_or(std::string()));
        } else if (json) {
            out << ResultJsonWithFigures(outcome, FiguresOf(calculation), calculation) + "\n";
        } else {
            // Read without a test because a run that is neither JSON nor CSV has already returned
            // when the language file was not found. Letting such a run go on would need a check
            // here.
            out << *outcome.text << "\n";
            // The second line appears only when the calculation carries a measurement. HandoverOf
            // works on the same calculation as the first line, so both speak of the same disks.
            if (calculation.measured) out << MeasuredText(HandoverOf(calculation), language) << "\n";
        }
        written = static_cast<bool>(out.flush());
    }
    // written sums up the last write or flush of whichever branch ran. An empty result or errors
    // in batch lines leave it true and give 0; only lost output gives 3.
    return written ? 0 : OutputFailed(err);
}

}  // namespace durnell_cli
