// The options of durnell-cli and the run they ask for.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli_core.h"
#include "language_select.h"
#include "language_table.h"
#include "paths.h"
#include "setup_file.h"
#include "version_info.h"
#include "version_strings.h"

namespace durnell_cli {

namespace {

constexpr const char* kProgram = "durnell-cli";
constexpr int kRefused = 2;
constexpr int kNotWritten = 3;

// A full disk or a closed pipe: said on standard error, with the system's reason when known.
int OutputFailed(std::ostream& err) {
    const int reason = errno;
    err << kProgram << ": the output could not be written" << (reason ? std::string(": ") + std::strerror(reason) : "")
        << "\n";
    return kNotWritten;
}

constexpr const char* kDescription =
    "Tells how many days and hours the disks of a video recorder record, as the calculator's window\n"
    "does. Every channel starts at the defaults of a new channel table (recording, quality VH, the\n"
    "model's resolution, 30 frames/s NTSC or 25 PAL, 24 hours a day, NVR bitrate 4096); the options\n"
    "below change every channel, --channel changes one.";

constexpr const char* kFooter =
    "Channel settings (for --channel N:key=value,...; N from 1):\n"
    "  record=on|off  quality=VL|L|M|H|VH|0-4  resolution=CIF|2CIF|D1|960H|720P|1080P (HD720P,\n"
    "  HD1080P and the codes 1,2,3,4,10,24 too)  frame-rate=FPS|off  hours=H  bitrate=KBPS\n"
    "  camera=MP/CODEC/SCENE (NVR: the bitrate estimated from the camera, as --camera)\n"
    "  e.g. --channel 3:quality=H,frame-rate=15 --channel 4:record=off\n"
    "Hours and bitrate are taken as typed into the table: 0 or more than 24 hours means 24; a\n"
    "bitrate of 0 or more than 8192 means 8192, less than 500 means 500 (it counts for NVR only).\n"
    "\n"
    "--camera MP,CODEC,SCENE estimates an NVR channel's bitrate from its camera: MP 1, 2, 3, 4, 5, 6,\n"
    "8 or 12 megapixels; CODEC h264, h265, h264+ or h265+ (smart codecs); SCENE quiet, normal or busy;\n"
    "e.g. --camera 4,h265,normal. An estimate above 8192 kbit/s is counted as 8192 and said on\n"
    "standard error. A measured bitrate beats any estimate: give it with --bitrate when known.\n"
    "\n"
    "Texts come from language/<code>_lang_calculator.ini beside the program.\n"
    "\n"
    "Output: the result as the window words it, in the language file's texts (an empty line when\n"
    "nothing can be computed). --json prints {\"text\", \"days\", \"hours\", \"reason\"} and the\n"
    "figures behind it (\"dailyGB\", \"mbps\", \"usableGB\", \"channels\"); without a language file it\n"
    "still computes, with \"text\": null. --csv prints GB/day and Mbit/s per channel and in total.\n"
    "--batch reads one JSON object a line, e.g.\n"
    "  {\"model\": \"NVR\", \"standard\": 0, \"channels\": 4, \"disks\": 2, \"capacity\": 4000,\n"
    "   \"channel\": [{\"record\": 1, \"quality\": 4, \"resolution\": 24, \"frameRate\": 30,\n"
    "   \"recordHours\": 24, \"bitrate\": 4096}]}\n"
    "(a channel's \"camera\": {\"mp\": 4, \"codec\": \"h265\", \"scene\": \"normal\"} in place of its bitrate)\n"
    "and writes one result or {\"error\": ...} a line; the options given apply to every line. With\n"
    "--json each result carries the figures of a single --json answer.\n"
    "\n"
    "Disk arrays: --array raid6 --spares 1 counts the disks (--disks, spares among them) as one\n"
    "array with a hot spare: the result, --json (\"array\": {\"level\", \"spares\", \"dataDisks\",\n"
    "\"arrayGB\", \"arrayTiB\"}) and the plans follow the level. Disks the level does not allow give\n"
    "an empty result whose reason names the rule.\n"
    "\n"
    "--setup FILE starts from a setup file (.durnell, as the window saves it); options given with\n"
    "it change that setup. --save-setup FILE writes the setup the options describe and still prints\n"
    "its result.\n"
    "\n"
    "Planning: with --target-days D (and --target-hours H) the disks are planned instead: with\n"
    "--capacity the smallest disk count, with only --disks the smallest capacity of each disk, with\n"
    "neither a table over 1 to 24 TB disks; each with the time they record. --json prints\n"
    "{\"targetDays\", \"targetHours\", \"plans\": [{\"capacity\", \"disks\", \"days\", \"hours\"}], \"reason\"};\n"
    "batch lines take \"targetDays\" and \"targetHours\" the same way. --ways (a batch line: \"ways\": true)\n"
    "adds every way to reach the target from the setup's own disks and capacity: the fewest disks,\n"
    "the smallest disk size, the highest frame rate, quality, hours a day or NVR bitrate that reach\n"
    "it, each with its recording time or why it cannot; --json adds \"ways\": [{\"change\", \"value\",\n"
    "\"days\", \"hours\", \"reason\"}].\n"
    "\n"
    "--compare A B prints the results of two setup files and every field that differs (the recorder's,\n"
    "then channel by channel); --json prints {\"a\", \"b\", \"differences\": [{\"channel\", \"field\",\n"
    "\"a\", \"b\"}]}.\n"
    "\n"
    "Exit status: 0 done (also for an empty result and for batch errors); 2 refused input, a setup\n"
    "file that cannot be read or written, or language file not found (without --json or --batch); 3 the\n"
    "output could not be written.";

// A setup file's message as the window words it, in English.
std::string SetupFileMessage(durnell_setup::SetupAction action, const std::string& path,
                             const durnell_setup::SetupError& error) {
    const std::size_t slash = path.rfind('/');
    return durnell_setup::SetupMessage(action, slash == std::string::npos ? path : path.substr(slash + 1), error,
                                       durnell_setup::EnglishSetupText);
}

// The model types as the help lists them, the first the default; a name with a space quoted.
std::string ModelsHelp() {
    std::string help;
    for (int m = 0; m < ModelTypeCount; ++m) {
        const std::string name = ModelTypeName(m);
        help += (m ? ", " : "") + (name.find(' ') == std::string::npos ? name : "\"" + name + "\"");
        if (m == Model960H) help += " (default)";
    }
    return help;
}

// The language codes as the help lists them, English the default.
std::string LanguagesHelp() {
    std::string help;
    for (int i = 0; i < kLanguageCount; ++i)
        help += (i ? ", " : "") + std::string(LanguageCode(i)) + (i ? "" : " (default)");
    return help;
}

// A setup file as the window opens it: for a model the installation offers. Nothing, and its
// message on err, when it cannot be opened.
std::optional<durnell_setup::SetupFile> OpenSetupFile(const std::string& path, std::span<const int> offeredModels,
                                                      std::ostream& err) {
    durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(path);
    if (!read.error) read.error = durnell_setup::CheckOfferedModel(read.setup.request, offeredModels);
    if (!read.error) return read.setup;
    err << kProgram << ": " << SetupFileMessage(durnell_setup::SetupAction::Open, path, read.error) << "\n";
    return std::nullopt;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{kDescription, kProgram};
    app.set_version_flag("--version", ProductAndVersion().value_or(DURNELL_PRODUCT_NAME));
    app.footer(kFooter);
    app.get_formatter()->column_width(34);

    Request request;
    ChannelSettings& all = request.allChannels;
    const std::string modelsHelp = ModelsHelp(), languagesHelp = LanguagesHelp();
    struct Setting {
        const char* flag;
        Field field;
        std::optional<int>* target;
        const char* type;
        const char* help;
        std::string value;
        CLI::Option* option = nullptr;
    };
    Setting settings[] = {
        {"--model", Field::Model, &request.modelType, "NAME|0-6", modelsHelp.c_str(), {}},
        {"--standard", Field::Standard, &request.videoStandard, "NTSC|PAL", "video standard (default NTSC)", {}},
        {"--channels", Field::Channels, &request.channelCount, "4|8|16", "channel count (default 4)", {}},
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
         "none|raid0|raid1|raid5|raid6|raid10",
         "the disks as one array (default none: plain disks)",
         {}},
        {"--spares", Field::Spares, &request.spares, "N", "hot spares among the disks (default 0)", {}},
        {"--target-days", Field::TargetDays, &request.targetDays, "D", "plan disks that record at least D days", {}},
        {"--target-hours", Field::TargetHours, &request.targetHours, "H", "and H hours more (see below)", {}},
        {"--record", Field::Record, &all.record, "on|off", "every channel records or not", {}},
        {"--quality", Field::Quality, &all.quality, "VL|L|M|H|VH", "quality of every channel", {}},
        {"--resolution", Field::Resolution, &all.resolution, "RES", "resolution of every channel", {}},
        {"--frame-rate", Field::FrameRate, &all.frameRate, "FPS|off", "frame rate of every channel", {}},
        {"--hours", Field::Hours, &all.recordHours, "H", "recording hours a day of every channel", {}},
        {"--bitrate", Field::Bitrate, &all.bitrate, "KBPS", "maximum bitrate of every channel (NVR)", {}},
    };
    for (Setting& s : settings) s.option = app.add_option(s.flag, s.value, s.help)->type_name(s.type);

    std::string cameraValue;
    CLI::Option* cameraOption =
        app.add_option("--camera", cameraValue, "estimate every channel's bitrate from its camera (NVR; see below)")
            ->type_name("MP,CODEC,SCENE");
    std::vector<std::string> channelOptions;
    app.add_option("--channel", channelOptions, "settings of one channel (repeatable; see below)")
        ->type_name("N:KEY=VALUE,...")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    std::string languageCode, langFile;
    CLI::Option* languageOption = app.add_option("--language", languageCode, languagesHelp)->type_name("CODE|0-10");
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
        app.add_flag("--ways", ways, "with a target: every way to reach it from the setup's own disks too");
    std::vector<std::string> comparePaths;
    CLI::Option* compareOption =
        app.add_option("--compare", comparePaths, "print the results of two setup files and every field that differs")
            ->type_name("A B")
            ->expected(2);
    bool json = false, batch = false, csv = false;
    CLI::Option* jsonFlag = app.add_flag("--json", json, "print the result as a JSON object");
    CLI::Option* batchFlag = app.add_flag("--batch", batch, "read JSON requests from standard input, one a line");
    app.add_flag("--csv", csv, "print the figures per channel and their total as CSV")->excludes(jsonFlag, batchFlag);

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::Success& e) {
        const int code = app.exit(e, out, err);
        return out.flush() ? code : OutputFailed(err);
    } catch (const CLI::ParseError& e) {
        err << kProgram << ": " << e.what() << "\nRun with --help for more information.\n";
        return kRefused;
    }

    // Every door offers the model types of the installation's OEM option, as the window's list does.
    const std::span<const int> offeredModels = OfferedModelTypes(ReadOemMode(ExecutableFolder()));
    std::string languagePath;
    durnell_setup::SetupFile setup;
    std::optional<PlanOutcome> plan;
    std::vector<CompareSide> compared;
    try {
        for (const Setting& s : settings)
            if (s.option->count() > 0) *s.target = ReadField(s.field, s.value);
        if (cameraOption->count()) {
            if (all.bitrate) throw InputError("--bitrate and --camera cannot be given together");
            all.camera = durnell_setup::CameraFromText(cameraValue, ',');
        }
        if (waysFlag->count()) request.ways = ways ? 1 : 0;
        if (compareOption->count()) {
            // Two files as they are: nothing else describes a setup or asks for another answer.
            for (const Setting& s : settings)
                if (s.option->count())
                    throw InputError(std::string("--compare and ") + s.flag + " cannot be given together");
            for (const CLI::Option* other : std::initializer_list<const CLI::Option*>{
                     setupOption, saveSetupOption, batchFlag, waysFlag, cameraOption})
                if (other->count())
                    throw InputError("--compare and " + other->get_name() + " cannot be given together");
            if (!channelOptions.empty()) throw InputError("--compare and --channel cannot be given together");
            if (csv) throw InputError("--compare and --csv cannot be given together");
            for (const std::string& path : comparePaths) {
                const std::optional<durnell_setup::SetupFile> file = OpenSetupFile(path, offeredModels, err);
                if (!file) return kRefused;
                compared.push_back({path, durnell_setup::ValuesOf(file->request)});
            }
        }
        if (languageOption->count() && langFileOption->count())
            throw InputError("--language and --lang-file cannot be given together");
        if (saveSetupOption->count() && batch) throw InputError("--save-setup and --batch cannot be given together");
        if (saveSetupOption->count() && HasTarget(request))
            throw InputError("--save-setup and a target cannot be given together: a plan is not a setup");
        if (csv && HasTarget(request)) throw InputError("--csv and a target cannot be given together");
        for (const std::string& option : channelOptions) request.channels.push_back(ParseChannelOption(option));
        if (setupOption->count()) {
            const std::optional<durnell_setup::SetupFile> file = OpenSetupFile(setupPath, offeredModels, err);
            if (!file) return kRefused;
            setup = *file;
            request = OptionsOverSetup(setup.request, request);
        }
        if (const durnell_setup::SetupError error = durnell_setup::CheckOfferedModel(request, offeredModels))
            throw InputError(durnell_setup::SetupProblemText(error, durnell_setup::EnglishSetupText));
        // A setup the options cannot make is refused before the language file is looked for.
        if (!batch) CheckWaysHaveTarget(request);
        if (compared.empty() && !batch && HasTarget(request))
            plan = Plan(request);
        else if (compared.empty() && !batch)
            (void)Resolve(request);
        languagePath = langFileOption->count() ? ResolvePath(langFile)
                                               : LanguagePathForCode(languageOption->count() ? languageCode : "eng");
        // A folder, a device or a pipe is never read as one (a device could block or never end).
        struct stat info {};
        if (stat(languagePath.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            throw InputError("not a language file: " + languagePath);
    } catch (const InputError& e) {
        err << kProgram << ": " << e.message() << "\n";
        return kRefused;
    }

    const Language language = OpenLanguage(languagePath);
    if (!language.found) {
        if (language.problem.empty())
            err << kProgram << ": language file not found: " << languagePath << "\n";
        else
            err << kProgram << ": language file cannot be read: " << languagePath << ": " << language.problem << "\n";
        if (!json && !csv && !batch) return kRefused;
    }

    bool written = true;
    if (!compared.empty()) {
        out << (json ? CompareJson(compared[0], compared[1], language) + "\n"
                     : CompareText(compared[0], compared[1], language));
        written = static_cast<bool>(out.flush());
    } else if (batch) {
        written = RunBatch(in, out, request, language, {.figures = json, .offeredModels = offeredModels});
    } else if (plan) {
        out << (json ? PlanJson(*plan) + "\n" : PlanText(*plan, language));
        written = static_cast<bool>(out.flush());
    } else {
        const Calculation calculation = Resolve(request);
        if (saveSetupOption->count()) {
            const std::string text = durnell_setup::SetupText(
                calculation.config, static_cast<int>(calculation.disks), static_cast<int>(calculation.capacity),
                setup.site, setup.notes, setup.customer, {calculation.array, calculation.cameras});
            if (const durnell_setup::SetupError error = durnell_setup::WriteSetupFile(saveSetupPath, text)) {
                err << kProgram << ": " << SetupFileMessage(durnell_setup::SetupAction::Save, saveSetupPath, error)
                    << "\n";
                return kRefused;
            }
        }
        // A camera beyond the recorder's limit is said beside the answer, which counts the limit.
        if (!json) err << CameraNotes(calculation, kProgram);
        if (csv || json) {
            const RecorderFigures figures = FiguresOf(calculation);
            out << (csv ? FiguresCsv(figures)
                        : ResultJsonWithFigures(Calculate(calculation, language), figures, calculation) + "\n");
        } else {
            out << *Calculate(calculation, language).text << "\n";
        }
        written = static_cast<bool>(out.flush());
    }
    return written ? 0 : OutputFailed(err);
}

}  // namespace durnell_cli
