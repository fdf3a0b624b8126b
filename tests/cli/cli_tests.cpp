/*
 * Drives durnell-cli with options, setup files and batch lines and compares exit status, standard
 * output and standard error with expected text. RunWith splits nothing itself: it takes an
 * argument list, usually from Split, and calls RunCli on string streams in the test's own process,
 * while RunProgram sends a command line through the shell to the built program. Some tests go
 * below both and call Resolve, RunBatch or BatchLine directly, to see the channel table or to pass
 * a limit or a language. The language folder from Languages() is shared by the tests and also
 * holds the input file that RunProgram rewrites for each run. A refused option ends with status 2
 * and empty output, whereas an empty result or a bad batch line still ends with 0.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "batch_cases.h"
#include "cli_core.h"
#include "installation.h"
#include "legacy_language.h"
#include "setup_file.h"
#include "temp_dir.h"
#include "unpriced_setups.h"
#include "worked_examples.h"

using namespace durnell_cli;

namespace {

namespace fs = std::filesystem;

// A language folder of our own, so the tests do not depend on the shipped wording.
class LanguageFolder {
public:
    // The day texts are quoted to keep their trailing space, so that "%d days " and "%d hours"
    // join into "9 days 3 hours" without a separator added elsewhere. The English file has
    // singular and plural entries; the Korean one has only the DAYS and HOURS entries, which the
    // nine days and three hours of the first worked example need.
    LanguageFolder() : folder_(dir_.path()) {
        Write("eng_lang_calculator.ini",
              "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAY=\"%d day \"\nCALCUL_COMMON_DATA_DAYS=\"%d days \"\n"
              "CALCUL_COMMON_DATA_HOUR=%d hour\nCALCUL_COMMON_DATA_HOURS=%d hours\n");
        // Korean as an old Windows file has it: CP949 bytes for "일" and "시간".
        Write(
            "kor_lang_calculator.ini",
            "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%d\xC0\xCF \"\nCALCUL_COMMON_DATA_HOURS=%d\xBD\xC3\xB0\xA3\n");
    }
    std::string English() const { return folder_ + "/eng_lang_calculator.ini"; }
    std::string Korean() const { return folder_ + "/kor_lang_calculator.ini"; }
    const std::string& Folder() const { return folder_; }

private:
    void Write(const std::string& name, const std::string& text) { dir_.Write(name, text); }
    // Must stay declared before folder_: members are built in the order of their declaration, and
    // folder_ is initialised from dir_.path().
    TempDir dir_;
    std::string folder_;
};

const LanguageFolder& Languages() {
    // Built on the first call and kept until the process ends, so the paths handed out stay usable
    // in every test that asks for them.
    static const LanguageFolder folder;
    return folder;
}

// The code is the exit status, or -1 from RunProgram when the program could not be started or did
// not end by exiting. RunProgram also leaves err empty, since it throws standard error away; a
// test of messages needs RunWith or its own redirection.
struct Result {
    int code;
    std::string out, err;
};

// The cli library with our English file unless the case names a language itself.
Result RunWith(std::vector<std::string> args, const std::string& input = "") {
    // Only an argument that equals one of the two words counts. Adding the English file next to a
    // language the case has chosen would make the run fail, because --language and --lang-file
    // refuse each other. The list is taken by value, so the two extra arguments do not reach the
    // caller's copy.
    bool languageGiven = false;
    for (const std::string& a : args) languageGiven |= a == "--language" || a == "--lang-file";
    if (!languageGiven) {
        args.push_back("--lang-file");
        args.push_back(Languages().English());
    }
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

// The real program through the shell; exit status and standard output.
Result RunProgram(const std::string& arguments, const std::string& input = "") {
    const std::string inputFile = Languages().Folder() + "/input.txt";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the shell opens it for reading. With a named stream the program could
    // start on an empty or partly written file.
    std::ofstream(inputFile) << input;
    // The arguments go into the shell line as they are, so the shell splits them and would also
    // act on quotes, $ or ; among them. No language is added here, unlike in RunWith: the program
    // looks for its own file unless the arguments name one.
    const std::string command =
        std::string(DURNELL_BIN_DIR) + "/durnell-cli " + arguments + " <" + inputFile + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "", ""};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose gives a wait status, not the exit status: an exit with 2 has to be unpacked by
    // WEXITSTATUS. A program ended by a signal yields -1, which matches no status the tests
    // expect.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ""};
}

// A final newline adds no empty line, but empty lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b". Empty text gives no lines, so a missing answer shows up as a wrong count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Read in binary mode so that comparisons see the bytes as stored. A file that cannot be opened
// reads as an empty string, not as an error, so callers have to check for content they expect.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// White space is the only separator and quotes mean nothing here, so a value with a space in it
// cannot be passed this way; such a case hands RunWith its own list. Empty text gives an empty
// list, which the option tests use for a run on defaults.
std::vector<std::string> Split(const std::string& args) {
    std::vector<std::string> v;
    std::istringstream in(args);
    for (std::string a; in >> a;) v.push_back(a);
    return v;
}

// The options that describe a worked example.
std::string ExampleArgs(const WorkedExample& e) {
    // A standard other than StandardPal is written as NTSC. Resolution and frame rate are left out
    // when they are zero, so those examples also check the value the program takes by itself. The
    // text starts without a space, and callers append further options with a leading one.
    std::string args = std::string("--model ") + ModelTypeName(e.model) +
                       (e.standard == StandardPal ? " --standard PAL" : " --standard NTSC") + " --channels " +
                       std::to_string(e.channels) + " --disks " + std::to_string(e.disks) + " --capacity " +
                       std::to_string(e.capacity);
    if (e.resolution) args += std::string(" --resolution ") + ResolutionName(e.resolution);
    if (e.frameRate) args += " --frame-rate " + std::to_string(e.frameRate);
    return args;
}

// The result's own keys of a --json answer: the figures that follow them cut off.
std::string ResultKeys(const std::string& out) {
    // Cuts {"text":"","reason":null,"dailyGB":1.5,"channels":[]} down to {"text":"","reason":null}
    // with its newline. Output without that key, such as a batch answer, an error or nothing at
    // all, comes back whole, so the same call can be put around either kind. Only the first match
    // counts, so output with several answers that carry figures would lose the later ones.
    const std::size_t figures = out.find(",\"dailyGB\":");
    return figures == std::string::npos ? out : out.substr(0, figures) + "}\n";
}

TEST(CliWorkedExamples, TextAndJsonOfEveryExample) {
    for (const WorkedExample& e : kWorkedExamples) {
        SCOPED_TRACE(e.name);
        const Result plain = RunWith(Split(ExampleArgs(e)));
        EXPECT_EQ(plain.code, 0);
        EXPECT_EQ(plain.out, ShownText(e) + "\n");
        EXPECT_EQ(plain.err, "");
        // An ordered_json keeps the keys as they are listed here. The library's plain json sorts
        // them by name and would dump days before text, which could not equal the program's output
        // byte for byte.
        const nlohmann::ordered_json expected = {
            {"text", ShownText(e)}, {"days", e.days}, {"hours", e.hours}, {"reason", nullptr}};
        EXPECT_EQ(ResultKeys(RunWith(Split(ExampleArgs(e) + " --json")).out), expected.dump() + "\n");
    }
}

TEST(CliWorkedExamples, RealProgramWithTheShippedEnglishFile) {
    // Run without a language option, so the words come from the file the program finds for itself
    // and not from the test folder. A program that cannot find its language file when started this
    // way fails here even if the tests within the process pass.
    const Result run = RunProgram(ExampleArgs(kWorkedExamples[0]));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "9 days 3 hours\n");
}

TEST(CliWorkedExamples, RealProgramJsonRefusalAndBatch) {
    const Result tvi = RunProgram(
        "--model TVI --channels 16 --resolution 960H --frame-rate 60 --disks 2 --capacity 4000 --json --language ENG");
    EXPECT_EQ(tvi.code, 0);
    EXPECT_EQ(ResultKeys(tvi.out), "{\"text\":\"11 days 11 hours\",\"days\":11,\"hours\":11,\"reason\":null}\n");

    // RunProgram keeps no standard error, so the refusal can be seen only by its status and by the
    // absence of output; the messages themselves are checked through RunWith.
    const Result refused = RunProgram("--channels 5 --capacity 500");
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, "");

    // No input at all is a complete run with no answers and status 0, not a missing argument.
    const Result batch = RunProgram("--batch");
    EXPECT_EQ(batch.code, 0);
    EXPECT_EQ(batch.out, "");
    // Every line has its answer, a blank one too, so the answers pair with the lines.
    const Result lines =
        RunProgram("--batch --model NVR", "{\"capacity\": 1000, \"standard\": \"pal\"}\n\nnope\n \r\n");
    // Three of the four lines are answered with an error and the status is still 0: a bad line is
    // reported in its own answer and does not fail the run. The line of a space and a carriage
    // return counts as empty, so files with Windows line ends work.
    EXPECT_EQ(lines.code, 0);
    EXPECT_EQ(lines.out,
              "{\"text\":\"5 days 8 hours\",\"days\":5,\"hours\":8,\"reason\":null}\n"
              "{\"error\":\"the line is empty\"}\n"
              "{\"error\":\"the line is not valid JSON\"}\n"
              "{\"error\":\"the line is empty\"}\n");
}

TEST(CliOptions, SpellingsOfTheSameSetupGiveTheSameResult) {
    // Names may be written in either case or as their number, and the limits make some numbers
    // equal: 0 hours is 24, a bitrate of 0 is 8192 and one of 100 is 500. The row with an empty
    // second setup holds 960H as the model when none is given. The last row shows that two
    // --channel options for one channel add up, and that frame-rate and frameRate are the same
    // key.
    const struct {
        const char* canonical;
        const char* other;
    } cases[] = {
        {"--model AHD_720P --standard PAL", "--model ahd_720p --standard pal"},
        {"--model AHD_720P --standard PAL", "--model 6 --standard 1"},
        {"--model TVI --resolution 1080P --quality VH", "--model tvi --resolution HD1080P --quality 4"},
        {"--model TVI --resolution 720P --quality m", "--model TVI --resolution 10 --quality 2"},
        {"--model 960H --record off", "--model 960H --record 0"},
        {"--model NVR --frame-rate off", "--model NVR --frame-rate 0"},
        {"--model NVR --hours 24 --bitrate 8192", "--model NVR --hours 0 --bitrate 0"},
        {"--model NVR --bitrate 500", "--model NVR --bitrate 100"},
        {"--model NVR --hours 24", "--model NVR --hours 30"},
        {"--model 960H", ""},
        {"--quality H --channel 2:quality=VL",
         "--channel 1:quality=H --channel 2:quality=VL --channel 3:quality=3 "
         "--channel 4:QUALITY=h"},
        {"--channel 1:hours=12,frame-rate=15", "--channel 1:hours=12 --channel 1:frameRate=15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        // Compared under --json because it adds the daily amount and the figures of each channel.
        // The plain text is rounded to whole hours, so two slightly different setups could agree
        // in it.
        const Result a = RunWith(Split(std::string(c.canonical) + " --capacity 4000 --json"));
        const Result b = RunWith(Split(std::string(c.other) + " --capacity 4000 --json"));
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(b.code, 0);
        EXPECT_EQ(a.out, b.out);
    }
}

TEST(CliOptions, SettingsReachTheChannelTable) {
    // Disks and channel count are left unset on purpose: the checks below expect Resolve to fill
    // in 1 disk and 4 channels.
    Request r;
    r.modelType = ModelNvr;
    r.videoStandard = StandardPal;
    r.capacity = 1000;
    r.allChannels.quality = QualityHigh;
    // Channels are numbered from 1 in an option and from 0 in the table, so this one lands in
    // index 1. Its hours of 30 and bitrate of 100 are out of range and must arrive as 24 and 500.
    r.channels.push_back(ParseChannelOption("2:quality=VL,hours=30,bitrate=100,record=off"));
    r.channels.push_back(ParseChannelOption("4:frame-rate=13,resolution=d1"));
    const Calculation calc = Resolve(r);
    const ChannelConfig& c = calc.config;
    EXPECT_EQ(calc.disks, 1);
    EXPECT_EQ(c.channelCount, 4);
    EXPECT_EQ(c.isNvr, 1);
    EXPECT_EQ(c.quality[0], QualityHigh);
    EXPECT_EQ(c.quality[1], QualityVeryLow);
    EXPECT_EQ(c.recordHours[1], 24);
    EXPECT_EQ(c.bitrate[1], 500);
    // Channel 3 has no bitrate of its own and none is set for all channels, so it gets 4096.
    // Likewise channel 1 has no frame rate and gets the 25 of PAL, while channel 4 keeps its own
    // 13.
    EXPECT_EQ(c.bitrate[2], 4096);
    EXPECT_EQ(c.record[1], 0);
    EXPECT_EQ(c.frameRate[0], 25);
    EXPECT_EQ(c.frameRate[3], 13);
    EXPECT_EQ(c.resolution[3], ResD1);
    EXPECT_EQ(c.resolution[0], Res1080P);
}

TEST(CliOptions, HoursAndBitrateAreClampedLikeTypedNumbers) {
    // Zero or empty text means the upper end for both fields, 24 hours and 8192, and not the lower
    // one. Other numbers are moved to the nearer limit, so 499 becomes 500 and 9999 becomes 8192.
    // Leading zeros are dropped, reading stops at the first character that is no digit ("12abc" is
    // 12), and a number too long for an int must still come out as the upper limit instead of
    // wrapping round.
    const struct {
        Field field;
        const char* text;
        int value;
    } cases[] = {
        {Field::Hours, "0", 24},
        {Field::Hours, "30", 24},
        {Field::Hours, "07", 7},
        {Field::Hours, "1", 1},
        {Field::Hours, "", 24},
        {Field::Hours, "12abc", 12},
        {Field::Hours, "99999999999", 24},
        {Field::Bitrate, "100", 500},
        {Field::Bitrate, "9999", 8192},
        {Field::Bitrate, "0", 8192},
        {Field::Bitrate, "", 8192},
        {Field::Bitrate, "0500", 500},
        {Field::Bitrate, "499", 500},
        {Field::Bitrate, "8192", 8192},
        {Field::Bitrate, "2048", 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadField(c.field, c.text), c.value);
    }
    // A minus sign is the exception to clamping: it is refused, since moving -3 up to the nearest
    // limit would hide a mistake.
    EXPECT_THROW(ReadField(Field::Hours, "-3"), InputError);
    EXPECT_THROW(ReadField(Field::Bitrate, "-1"), InputError);
}

// Hours and bitrate of any size are clamped as a typed number is, whether a batch line (the quick
// and the careful way) or a setup file gives them as JSON numbers, or an option gives the same number
// in digits; a negative one is refused by every form.
TEST(CliOptions, HoursAndBitrateOfAnySizeAreClampedInEveryForm) {
    // The digits of 1e300 written out. The value fits a double but no integer type, so a
    // conversion made before the range check would go wrong on it.
    const std::string googol300 = "1" + std::string(300, '0');
    // The numbers sit at the edges of the number types: 2147483648 is one more than a 32-bit int
    // holds, 18446744073709551615 is the largest unsigned 64-bit value, and 99999999999999999999
    // exceeds that. 1.2e1 and 4e2 are whole numbers in spite of their spelling: the first is taken
    // as 12, the second is 400 and is raised to 500.
    const struct {
        std::string json, option;
        int value;  // -1: refused
    } cases[] = {
        {R"("recordHours": 2147483648)", "hours=2147483648", 24},
        {R"("recordHours": 99999999999999999999)", "hours=99999999999999999999", 24},
        {R"("recordHours": 1e300)", "hours=" + googol300, 24},
        {R"("recordHours": 1.2e1)", "hours=12", 12},
        {R"("recordHours": 25)", "hours=25", 24},
        {R"("recordHours": -1)", "hours=-1", -1},
        {R"("recordHours": -2147483649)", "hours=-2147483649", -1},
        {R"("recordHours": -1e300)", "hours=-" + googol300, -1},
        {R"("bitrate": 2147483648)", "bitrate=2147483648", 8192},
        {R"("bitrate": 18446744073709551615)", "bitrate=18446744073709551615", 8192},
        {R"("bitrate": 1e300)", "bitrate=" + googol300, 8192},
        {R"("bitrate": 4e2)", "bitrate=400", 500},
        {R"("bitrate": -3000000000)", "bitrate=-3000000000", -1},
    };
    // The field under test is told from the JSON text of the case, and the value is read at index
    // 0, since the line, the file and the option each set channel 1.
    const auto valueOf = [](const ChannelConfig& c, const std::string& json) {
        return json.find("bitrate") != std::string::npos ? c.bitrate[0] : c.recordHours[0];
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string line = R"({"model": "NVR", "capacity": 1000, "channel": [{)" + c.json + "}]}";
        const std::string file = R"({"format": "durnell-setup", "version": 1, "model": "NVR", "capacity": 1000, )"
                                 R"("channel": [{)" +
                                 c.json + "}]}";
        // Each way starts at -1 and keeps it when the input is refused, which is how the table
        // writes a refusal. No accepted value can be mistaken for it, because hours and bitrate
        // are positive after clamping.
        int careful = -1, fromFile = -1, fromOption = -1;
        try {
            careful = valueOf(Resolve(RequestFromJson(line)).config, c.json);
        } catch (const InputError&) {
        }
        // The setup reader reports a fault in its result instead of throwing, so this way needs a
        // check of error where the other two catch InputError.
        const durnell_setup::SetupRead read = durnell_setup::ParseSetup(file);
        if (!read.error) fromFile = valueOf(Resolve(read.setup.request).config, c.json);
        try {
            Request options;
            options.modelType = ModelNvr;
            options.capacity = 1000;
            options.channels.push_back(ParseChannelOption("1:" + c.option));
            fromOption = valueOf(Resolve(options).config, c.json);
        } catch (const InputError&) {
        }
        EXPECT_EQ(careful, c.value);
        EXPECT_EQ(fromFile, c.value);
        EXPECT_EQ(fromOption, c.value);
        Calculation quick;
        // The quick way may decline a line by returning false, and then the careful reader's
        // answer is the one that counts. If it does accept a line, it must give the same value;
        // accepting one that should be refused fails too, as no value it produces is -1.
        if (durnell_setup::QuickCalculation(line, {}, quick)) {
            EXPECT_EQ(valueOf(quick.config, c.json), c.value);
        }
    }
}

TEST(CliOptions, OutOfDomainValuesAreRefusedWithExitCode2) {
    // The rows about other options carry a valid capacity, since a missing one is refused as well
    // and would hide the fault under test. The messages are only parts of what is printed, which
    // leaves the rest of the sentence, such as a list of valid values, free to change. Channel 5
    // of 4 and channel 17 get different messages: the first number exists but is not in use, the
    // second can never be a channel.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--model XYZ --capacity 500", "model \"XYZ\" is not valid"},
        {"--model 7 --capacity 500", "model 7 is not valid"},
        {"--standard SECAM --capacity 500", "video standard"},
        {"--channels 5 --capacity 500", "channel count 5 is not valid"},
        {"--channels 32 --capacity 500", "channel count"},
        {"--capacity 0", "disk capacity 0 is not valid"},
        {"--capacity 1.5", "disk capacity \"1.5\""},
        {"--capacity 99999999999999999999", "disk capacity"},
        {"--capacity 500 --disks 0", "disk count 0"},
        {"--capacity 500 --disks -2", "disk count -2"},
        {"--capacity 500 --disks 2147483648", "disk count"},
        {"--model 960H", "no disk capacity given"},
        {"--capacity 500 --quality VVH", "quality \"VVH\""},
        {"--capacity 500 --quality 5", "quality 5"},
        {"--capacity 500 --resolution 1440P", "resolution \"1440P\""},
        {"--capacity 500 --resolution 5", "resolution 5"},
        {"--capacity 500 --frame-rate -1", "frame rate -1"},
        {"--capacity 500 --hours -3", "hours a day -3"},
        {"--capacity 500 --record maybe", "recording switch"},
        {"--capacity 500 --channel 5:quality=H", "channel 5 is beyond the 4 channels"},
        {"--capacity 500 --channels 16 --channel 17:quality=H", "not a channel number"},
        {"--capacity 500 --channel 0:quality=H", "not a channel number"},
        {"--capacity 500 --channel 3", "channel 3 has no settings"},
        {"--capacity 500 --channel 3:colour=red", "\"colour=red\" is not one of"},
        {"--capacity 500 --channel 3:quality=X", "channel 3: quality \"X\""},
        {"--capacity 500 --language ../eng", "language code \"../eng\" is not valid"},
        {"--capacity 500 --language 11", "language index 11"},
        {"--capacity 500 --language xyz", "language file not found: "},
        {"--capacity 500 --lang-file /nonexistent/eng.ini", "language file not found: /nonexistent/eng.ini"},
        {"--capacity 500 --bogus", "--bogus"},
        {"--capacity 500 --language eng --lang-file x.ini", "cannot be given together"},
        {"--capacity 500 extra", "extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result run = RunWith(Split(c.args));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(CliOptions, HostileValuesAreCutShortInMessages) {
    // The value is 100001 bytes long and ends in a byte that is not valid UTF-8. The message has
    // to stay under 400 bytes, so it may quote only a small part of the value. The arguments are
    // given as a list because no splitting is needed.
    const Result run = RunWith({"--capacity", "500", "--model", std::string(100000, 'x') + "\xff"});
    EXPECT_EQ(run.code, 2);
    EXPECT_LT(run.err.size(), 400u);
}

TEST(CliOptions, HelpAndVersion) {
    const Result help = RunWith({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--channel N:KEY=VALUE"), std::string::npos) << help.out;
    // Each option with its value's hint alone: no count of values, no list of what it excludes.
    EXPECT_NE(help.out.find("  --compare A B  "), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find(" x 2"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << help.out;
    for (const std::string& line : Lines(help.out)) EXPECT_LE(line.size(), 100u) << line;
    const Result version = RunWith({"--version"});
    EXPECT_EQ(version.code, 0);
    // The version as the window's title and the report have it.
    EXPECT_EQ(version.out, "Durnell Calculator 1.0.0.0 (100)\n");
}

// Every option of the help is in the manual page and the bash completion.
TEST(CliOptions, EveryOptionIsInTheManualAndTheCompletion) {
    const Result help = RunWith({"--help"});
    std::set<std::string> options;
    // The search starts after the two spaces of indentation, so ^ finds a long name that stands
    // first and the comma finds one behind a short name: "  -h,--help" gives --help. The short
    // name itself is not collected. Without the anchors, options mentioned in a description would
    // be taken as well.
    const std::regex option("(?:^|,)(--[a-z][a-z-]*)");
    for (const std::string& line : Lines(help.out))
        if (line.rfind("  -", 0) == 0)
            for (auto m = std::sregex_iterator(line.begin() + 2, line.end(), option); m != std::sregex_iterator(); ++m)
                options.insert((*m)[1].str());
    // A help text in another layout could yield no names at all, and the loop below would then
    // pass without checking anything.
    EXPECT_GT(options.size(), 20u) << help.out;
    // Manual pages write a hyphen as \-, so \-\-channel has to be turned back into --channel
    // before the names can be found.
    const std::string man =
        std::regex_replace(ReadAll(DURNELL_SOURCE_DIR "/res/man/durnell-cli.1"), std::regex(R"(\\-)"), "-");
    const std::string completion = ReadAll(DURNELL_SOURCE_DIR "/res/completion/durnell-cli");
    for (const std::string& o : options) {
        const std::regex whole(o + "(?![a-z-])");  // --channel is not --channels
        EXPECT_TRUE(std::regex_search(man, whole)) << o << " in the manual";
        EXPECT_TRUE(std::regex_search(completion, whole)) << o << " in the completion";
    }
}

TEST(CliJson, EmptyResultsCarryTheirReason) {
    // An empty result is a valid answer with status 0: text is an empty string, days and hours are
    // null, and the reason tells the causes apart. The two small capacities lie on either side of
    // one boundary: 10 is used up by the reserve, while 19 gets past it and still does not last an
    // hour. A frame rate of off counts as not recording, just as record=off does.
    const struct {
        const char* args;
        const char* json;
    } cases[] = {
        {"--model TVI --channel 1:resolution=2CIF --capacity 1000",
         R"({"text":"","days":null,"hours":null,"reason":"a recording channel's quality and resolution have no bitrate for this model"})"},
        {"--model 960H --record off --capacity 1000",
         R"({"text":"","days":null,"hours":null,"reason":"no channel records"})"},
        {"--model 960H --frame-rate off --capacity 1000",
         R"({"text":"","days":null,"hours":null,"reason":"no channel records"})"},
        {"--model 960H --capacity 10",
         R"({"text":"","days":null,"hours":null,"reason":"the capacity is within the disks' reserve"})"},
        {"--model 960H --capacity 19",
         R"({"text":"","days":null,"hours":null,"reason":"the recording time is under one hour"})"},
        {"--model NVR --frame-rate 2 --hours 1 --bitrate 500 --disks 5 --capacity 2147483647",
         R"({"text":"","days":null,"hours":null,"reason":"the recording time is beyond about 68 years"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result json = RunWith(Split(std::string(c.args) + " --json"));
        EXPECT_EQ(json.code, 0);
        EXPECT_EQ(ResultKeys(json.out), std::string(c.json) + "\n");
        EXPECT_EQ(json.err, "");
        // Without --json an empty result is an empty line, not an error, and its reason is said on
        // standard error (the JSON's own reason).
        const std::string reason = nlohmann::json::parse(c.json)["reason"];
        for (const char* output : {"", " --csv"}) {
            const Result other = RunWith(Split(c.args + std::string(output)));
            EXPECT_EQ(other.code, 0);
            EXPECT_EQ(other.err, "durnell-cli: no recording time: " + reason + "\n");
            // Only the plain form prints a bare empty line. With --csv the tables are still
            // written, and their content is checked in the tests of the figures.
            if (*output == '\0') {
                EXPECT_EQ(other.out, "\n");
            }
        }
    }
}

TEST(CliJson, WithoutALanguageFileTheNumbersStillCome) {
    // Under --json the words are only one part of the answer, so a missing language file sets text
    // to null, is reported on standard error and leaves the status at 0. Without --json the words
    // are the whole answer, and the same missing file is refused with status 2, as the table of
    // refused values has it.
    const Result run = RunWith(Split(ExampleArgs(kWorkedExamples[0]) + " --json --lang-file /nonexistent/eng.ini"));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(ResultKeys(run.out), "{\"text\":null,\"days\":9,\"hours\":3,\"reason\":null}\n");
    EXPECT_NE(run.err.find("language file not found: /nonexistent/eng.ini"), std::string::npos);
}

TEST(CliLanguage, AWindowsFileIsShownInItsOwnCodePage) {
    // RunWith sees the --lang-file in the list and does not add the English one. The file has the
    // bytes C0 CF for the day; the output must have EC 9D BC, the same character in UTF-8.
    const Result run = RunWith(Split(ExampleArgs(kWorkedExamples[0]) + " --lang-file " + Languages().Korean()));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "9\xEC\x9D\xBC 3\xEC\x8B\x9C\xEA\xB0\x84\n");  // "9일 3시간" in UTF-8
}

// Characters of a Windows file that happen to be valid UTF-8 pairs are still read in its code page.
TEST(CliLanguage, AWindowsFileIsDecodedAsAWhole) {
    TempDir dir;
    const struct {
        const char* name;
        std::string path;
        std::string expected;
    } cases[] = {
        {"Korean, code page 949", dir.Write("kor_lang_calculator.ini", kKoreanCp949File), kKoreanNineDaysThreeHours},
        {"Japanese half-width katakana, code page 932", dir.Write("jpn_lang_calculator.ini", kJapaneseCp932File),
         kJapaneseNineDaysThreeHours},
    };
    for (const auto& c : cases) {
        const Result run = RunWith(Split(ExampleArgs(kWorkedExamples[0]) + " --lang-file " + c.path));
        EXPECT_EQ(run.code, 0) << c.name;
        EXPECT_EQ(run.out, c.expected + "\n") << c.name;
        // The same file is also read by the real program and through the JSON writer. Parsing its
        // output fails the test if the text was passed on in the file's own bytes, because those
        // are not valid UTF-8 as a whole.
        const Result program = RunProgram(ExampleArgs(kWorkedExamples[0]) + " --json --lang-file " + c.path);
        EXPECT_EQ(nlohmann::json::parse(program.out)["text"], c.expected) << c.name;
    }
}

std::string SixteenChannels(const char* entry) {
    std::string list;
    // The comma goes in front of every entry but the first, since JSON allows none after the last.
    for (int i = 0; i < 16; ++i) list += std::string(i ? "," : "") + entry;
    return "[" + list + "]";
}

TEST(CliBatch, OneAnswerALineAndTheRunGoesOn) {
    // Brackets that match, so the text is well-formed JSON and can be refused only for its depth.
    // A reader that calls itself for each level could run out of stack on 100000 of them.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Values may come as names, numbers or strings of digits. A number is refused by what is wrong
    // with it: 1e400 is beyond a double, 3000000000 is beyond a 32-bit int, and 500.5 is not
    // whole. Fields are limited to those of a setup, so language is unknown here although it is an
    // option. The last row is an ordinary request, which must still be answered after the bad
    // ones.
    const struct {
        std::string line;
        std::string answer;  // the whole answer, or the start of an error
    } cases[] = {
        {R"({"model": 4, "standard": 0, "channels": 16, "disks": 2, "capacity": 4000, "channel": )" +
             SixteenChannels(R"({"record": 1, "quality": 4, "resolution": 4, "frameRate": 60, "recordHours": 24})") +
             "}",
         R"({"text":"11 days 11 hours","days":11,"hours":11,"reason":null})"},
        {R"({"model": "960h", "standard": "NTSC", "channels": "4", "capacity": "500"})",
         R"({"text":"9 days 3 hours","days":9,"hours":3,"reason":null})"},
        {"", R"({"error":"the line is empty"})"},
        {"  \t\r", R"({"error":"the line is empty"})"},
        {R"({"model": "TVI", "capacity": 1000, "channel": [{"resolution": "2CIF"}]})",
         R"({"text":"","days":null,"hours":null,"reason":"a recording channel's quality and resolution have no bitrate for this model"})"},
        {R"({"model": 3, "capacity": 1000, "channel": [{"bitrate": 100}, {"record": false}, {"recordHours": 0}]})",
         "{\"text\":"},
        {"not json", R"({"error":"the line is not valid JSON)"},
        {"[1, 2]", R"({"error":"a line must be a JSON object"})"},
        {R"({"model": "XYZ", "capacity": 500})", R"({"error":"model \"XYZ\" is not valid)"},
        {R"({"model": 7, "capacity": 500})", R"({"error":"model 7 is not valid)"},
        {R"({"capacity": 1e400})", R"({"error":"the line holds a number too large to read"})"},
        {R"({"capacity": 99999999999999999999})", R"({"error":"disk capacity 99999999999999999999 is out of range"})"},
        {R"({"capacity": 3000000000})", R"({"error":"disk capacity 3000000000 is out of range"})"},
        {R"({"capacity": -3000000000})", R"({"error":"disk capacity -3000000000 is out of range"})"},
        {R"({"capacity": 500.5})", R"({"error":"disk capacity must be a whole number, not a fraction"})"},
        {std::string(100000, '['), R"({"error":"the line is nested too deeply"})"},
        {R"({"capacity": [500]})", R"({"error":"disk capacity must be a whole number, not an array"})"},
        {R"({"capacity": 0})", R"({"error":"disk capacity 0 is not valid)"},
        {R"({"model": 0})", R"({"error":"no disk capacity given"})"},
        {R"({"capacity": 500, "channel": [{"frameRate": -1}]})", R"({"error":"channel 1: frame rate -1 is not valid)"},
        {R"({"capacity": 500, "channel": [{"quality": 5}]})", R"({"error":"channel 1: quality 5 is not valid)"},
        {R"({"capacity": 500, "channel": [{}, {}, {}, {}, {}]})", R"({"error":"channel 5 is beyond the 4 channels"})"},
        {R"({"capacity": 500, "channel": {"quality": 1}})", R"({"error":"channel must be an array)"},
        {R"({"capacity": 500, "channel": [3]})", R"({"error":"channel 1 must be an object"})"},
        {R"({"capacity": 500, "channel": [{"colour": 1}]})", R"({"error":"channel 1: unknown field \"colour\")"},
        {R"({"capacity": 500, "language": "kor"})", R"({"error":"unknown field \"language\")"},
        {deep, R"({"error":"the line is nested too deeply"})"},
        {std::string("{\"capacity\": 500\0}", 17), R"({"error":"the line is not valid JSON)"},
        {"{\"model\": \"\xff\xfe\", \"capacity\": 500}", R"({"error":"the line is not valid JSON)"},
        {R"({"capacity": 500, "disks": 2})", R"({"text":"18 days 6 hours","days":18,"hours":6,"reason":null})"},
    };
    std::string input;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        input += c.line + "\n";
        expected.push_back(c.answer);
    }
    // The cases go through one run as one input, so anything a bad line left behind would spoil
    // the answers after it.
    const Result run = RunWith({"--batch"}, input);
    EXPECT_EQ(run.code, 0);
    const std::vector<std::string> lines = Lines(run.out);
    // An ASSERT, because the loop pairs answers with cases by index: one answer too few or too
    // many would shift the pairs and could read past the end of expected.
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        // Compares only as many bytes as the case gives. A row that ends in } fixes the answer up
        // to its end, while the row "{\"text\":" accepts any result, and the longer error messages
        // may go on after the given start.
        EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]);
        // Every answer is a JSON object, also for hostile input.
        EXPECT_EQ(nlohmann::json::parse(lines[i], nullptr, false).type(), nlohmann::json::value_t::object);
    }
}

TEST(CliBatch, CommandLineSettingsApplyToEveryLine) {
    // The first line changes only the capacity and takes NVR, 16 channels and 4 disks from the
    // options. The second overrides channels, disks and standard, and still inherits the model. It
    // has no newline at its end, and is answered all the same.
    const Result run =
        RunWith(Split("--batch --model NVR --channels 16 --disks 4"),
                "{\"capacity\": 3000}\n{\"capacity\": 1000, \"channels\": 4, \"disks\": 1, \"standard\": 1}");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "{\"text\":\"15 days 22 hours\",\"days\":15,\"hours\":22,\"reason\":null}\n"
              "{\"text\":\"5 days 8 hours\",\"days\":5,\"hours\":8,\"reason\":null}\n");
    // A domain error among the options stops the run before any line is read.
    EXPECT_EQ(RunWith(Split("--batch --model XYZ"), "{\"capacity\": 3000}\n").code, 2);
}

// The cases every door answers alike, read from a stream as the program reads its input.
TEST(CliBatch, TheSharedCasesAsEveryDoorAnswersThem) {
    std::string input, expected;
    for (const BatchCase& c : kBatchCases) {
        input += std::string(c.line) + "\n";
        expected += std::string(c.answer) + "\n";
    }
    std::istringstream in(input);
    std::ostringstream out;
    RunBatch(in, out, Request{}, OpenLanguage(DURNELL_SOURCE_DIR "/res/language/eng_lang_calculator.ini"));
    EXPECT_EQ(out.str(), expected);
}

TEST(CliBatch, OverlongLinesAreAnsweredAndSkipped) {
    // The limit handed to RunBatch is 64 bytes. The first line has 5002, and what is left of it
    // must be skipped up to its newline so that the 17-byte line after it gets its normal answer.
    // The last line is too long and has no newline either, so the end of the input has to finish
    // the skipping.
    std::istringstream in(std::string(5000, ' ') + "{}\n{\"capacity\": 500}\n" + std::string(100, 'x'));
    std::ostringstream out;
    RunBatch(in, out, Request{}, OpenLanguage(Languages().English()), {}, 64);
    EXPECT_EQ(out.str(),
              "{\"error\":\"the line is longer than 64 bytes\"}\n"
              "{\"text\":\"9 days 3 hours\",\"days\":9,\"hours\":3,\"reason\":null}\n"
              "{\"error\":\"the line is longer than 64 bytes\"}\n");
}

// Lines are read where they lie in the input, among the lines after them: a line's answer is
// the answer it has alone, however the next line would complete it, and across the blocks the
// input is read in.
TEST(CliBatch, ALineIsReadUpToItsNewlineAndNoFurther) {
    const Language english = OpenLanguage(Languages().English());
    // A valid object with 70000 spaces inside, so that one line takes up a long stretch of the
    // input and the lines after it do not start near the beginning of a block.
    const std::string wide = "{\"capacity\": 500," + std::string(70000, ' ') + "\"disks\": 2}";
    // The early lines come in pairs that would be valid if joined: {"capacity": 50 followed by 0}
    // would read as a capacity of 500. A reader that went past the newline, since JSON treats it
    // as white space, would answer the first of a pair with a result in place of an error.
    const std::vector<std::string> lines = {"{\"capacity\": 500",
                                            "}",
                                            "{\"model\": \"NVR",
                                            "\", \"capacity\": 500}",
                                            "{\"model\"",
                                            ": 3, \"capacity\": 9}",
                                            "{\"capacity\": 500, \"channel\": [{\"record\": 1}",
                                            "]}",
                                            "{\"capacity\": 50",
                                            "0}",
                                            "{\"capacity\": tr",
                                            "ue}",
                                            wide,
                                            "{\"capacity\": 500, \"model\": \"tvi\"}",
                                            "{\"standard\": \"PAL\", \"capacity\": 1}"};
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    RunBatch(in, out, Request{}, english);
    const std::vector<std::string> answers = Lines(out.str());
    ASSERT_EQ(answers.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(answers[i], BatchLine(lines[i], Request{}, english)) << lines[i].substr(0, 60);
}

}  // namespace

namespace {

TEST(CliSetup, SavedSetupsComputeTheSameAndOptionsChangeThem) {
    TempDir dir;
    const std::string file = dir.path() + "/site-a.durnell";
    const std::string setup =
        "--model NVR --standard PAL --channels 8 --disks 2 --capacity 3000 --channel "
        "3:record=off --channel 5:bitrate=777,hours=7,frame-rate=13";
    // Saving does not replace the calculation: the same run prints its answer and writes the file.
    const Result saved = RunWith(Split(setup + " --json --save-setup " + file));
    EXPECT_EQ(saved.code, 0);
    EXPECT_EQ(saved.err, "");
    EXPECT_NE(saved.out.find("\"days\""), std::string::npos);
    EXPECT_NE(ReadAll(file).find("\"model\": \"NVR\""), std::string::npos);

    // What the file and the options give, and the same setup from options alone.
    const std::string nvr8 = "--model NVR --standard PAL --channels 8 --capacity 3000 ";
    // An option for all channels replaces that field in every channel of the file: --hours 12
    // removes the 7 hours of channel 5 but leaves its bitrate of 777 and frame rate of 13. An
    // option for one channel is applied after that. With another model the file's values stay, so
    // the equal setup has to name 1080P and 4096, which an NVR has when nothing is given.
    const struct {
        const char* name;
        std::string withFile;
        std::string same;
    } cases[] = {
        {"the file alone", "", setup},
        {"more disks", "--disks 4",
         nvr8 + "--disks 4 --channel 3:record=off --channel 5:bitrate=777,hours=7,frame-rate=13"},
        {"every channel's hours, over the file's", "--hours 12",
         nvr8 + "--disks 2 --hours 12 --channel 3:record=off --channel 5:bitrate=777,frame-rate=13"},
        {"one channel", "--channel 3:record=on", nvr8 + "--disks 2 --channel 5:bitrate=777,hours=7,frame-rate=13"},
        {"every channel, then one", "--frame-rate 5 --channel 2:frame-rate=8",
         nvr8 + "--disks 2 --frame-rate 5 --channel 2:frame-rate=8 --channel 3:record=off --channel "
                "5:bitrate=777,hours=7"},
        {"fewer channels drop the file's others", "--channels 4",
         "--model NVR --standard PAL --channels 4 --disks 2 --capacity 3000 --channel 3:record=off"},
        {"another model", "--model TVI",
         "--model TVI --standard PAL --channels 8 --disks 2 --capacity 3000 --resolution 1080P --bitrate 4096 "
         "--channel 3:record=off --channel 5:bitrate=777,hours=7,frame-rate=13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result fromFile = RunWith(Split("--json --setup " + file + " " + c.withFile));
        const Result fromOptions = RunWith(Split("--json " + c.same));
        EXPECT_EQ(fromFile.code, 0) << fromFile.err;
        EXPECT_EQ(fromOptions.code, 0) << fromOptions.err;
        EXPECT_EQ(fromFile.out, fromOptions.out);
    }
    // The file's site, customer and notes survive a save through the command line.
    const std::string noted = dir.Write("noted.durnell", R"({"format": "durnell-setup", "version": 1,
        "capacity": 500, "site": "Lager Nord", "customer": "Spedition M\u00fcller",
        "notes": "Kamera 3 \u00fcber dem Tor"})");
    // The same path is read and then written, so the setup has to be loaded completely before the
    // save replaces it. Only the number of disks is changed, and the three texts must come through
    // untouched.
    EXPECT_EQ(RunWith(Split("--setup " + noted + " --disks 2 --save-setup " + noted)).code, 0);
    const std::string text = ReadAll(noted);
    EXPECT_NE(text.find("\"site\": \"Lager Nord\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"customer\": \"Spedition M\xC3\xBCller\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"notes\": \"Kamera 3 \xC3\xBC"
                        "ber dem Tor\""),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"disks\": 2"), std::string::npos) << text;
}

TEST(CliSetup, BadFilesAndFailedSavesExitWithTheWindowsMessage) {
    TempDir dir;
    // The stray commas stand on the fourth line, after the brace, the format and the version, and
    // the message must name that line.
    const std::string broken = dir.Write("broken.durnell", "{\n\"format\": \"durnell-setup\",\n\"version\": 1\n,,}");
    const std::string newer = dir.Write("newer.durnell", R"({"format": "durnell-setup", "version": 3})");
    const std::string badChannel =
        dir.Write("bad.durnell", R"({"format": "durnell-setup", "version": 1, "channel": [{"quality": "XX"}]})");
    // The messages are compared whole, so nothing else may appear on standard error. They give the
    // file's name without its folder, even for a path that does not exist, and count channels from
    // 1. A save that fails makes the run fail with no answer printed, although the calculation
    // itself was possible.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--setup " + broken,
         "durnell-cli: The setup \"broken.durnell\" cannot be opened. The file is not valid JSON (line 4).\n"},
        {"--setup " + newer,
         "durnell-cli: The setup \"newer.durnell\" cannot be opened. The file was written by a newer version of the "
         "calculator (setup version 3); please update the calculator.\n"},
        {"--setup " + badChannel + " --capacity 500",
         "durnell-cli: The setup \"bad.durnell\" cannot be opened. The value of \"channel 1: quality\" is not "
         "valid.\n"},
        {"--setup " + dir.path() + "/none.durnell",
         "durnell-cli: The setup \"none.durnell\" cannot be opened. The file does not exist.\n"},
        {"--setup " + dir.path(), "durnell-cli: The setup \"" + fs::path(dir.path()).filename().string() +
                                      "\" cannot be opened. It is not a regular file.\n"},
        {"--capacity 500 --save-setup " + dir.path() + "/none/a.durnell",
         "durnell-cli: The setup \"a.durnell\" cannot be saved. The folder does not exist.\n"},
        {"--batch --save-setup " + dir.path() + "/a.durnell",
         "durnell-cli: --save-setup and --batch cannot be given together\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result run = RunWith(Split(c.args));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

TEST(CliSetup, BatchLinesOverASetupFile) {
    TempDir dir;
    const std::string file = dir.path() + "/nvr.durnell";
    // A capacity of 1 is there only because a run needs one; it gives an empty result, which does
    // not prevent the save. The batch line then replaces it with 3000. An ASSERT, since the run
    // below depends on the file.
    ASSERT_EQ(RunWith(Split("--model NVR --channels 16 --disks 4 --capacity 1 --save-setup " + file)).code, 0);
    const Result run = RunWith(Split("--batch --setup " + file), "{\"capacity\": 3000}\n");
    EXPECT_EQ(run.out, "{\"text\":\"15 days 22 hours\",\"days\":15,\"hours\":22,\"reason\":null}\n");
}

// A channel count drops the channels of the setup beyond it, whether an option or a batch line
// gives it; a line's own channel beyond its count is the line's fault.
TEST(CliSetup, AChannelCountDropsTheSetupsChannelsBeyondIt) {
    TempDir dir;
    const std::string file = dir.path() + "/eight.durnell";
    ASSERT_EQ(RunWith(Split("--model NVR --channels 8 --capacity 2000 --channel 2:bitrate=1000 "
                            "--channel 6:bitrate=600 --channel 8:record=off --save-setup " +
                            file))
                  .code,
              0);
    // The setup has 8 channels with settings of their own on 2, 6 and 8. A count of 4 drops the
    // last two of these, 8 changes nothing, and 16 adds channels without dropping any.
    for (const char* count : {"4", "8", "16"}) {
        SCOPED_TRACE(count);
        const Result option = RunWith(Split("--json --setup " + file + " --channels " + count));
        ASSERT_EQ(option.code, 0) << option.err;
        const Result line = RunWith(Split("--batch --setup " + file), "{\"channels\": " + std::string(count) + "}\n");
        // The option run was made with --json and carries figures, which a batch answer without
        // --json does not have, so they are cut off before comparing.
        EXPECT_EQ(line.out, ResultKeys(option.out));
        // A channel the command line sets is part of the setup a line changes: dropped the same way.
        const std::string seventh = " --channel 7:bitrate=500";
        const Result over =
            RunWith(Split("--batch --setup " + file + seventh), "{\"channels\": " + std::string(count) + "}\n");
        // With 4 channels the setting for channel 7 is dropped, so the answer must equal the one
        // without it. With 8 or 16 it counts, and the answer must equal that of the same setup
        // given by options.
        const bool kept = std::string(count) != "4";
        EXPECT_EQ(over.out,
                  kept ? ResultKeys(RunWith(Split("--json --setup " + file + seventh + " --channels " + count)).out)
                       : line.out);
    }
    EXPECT_EQ(RunWith(Split("--batch --setup " + file), R"({"channels": 4, "channel": [{}, {}, {}, {}, {}]})").out,
              "{\"error\":\"channel 5 is beyond the 4 channels\"}\n");
}

// An installation whose OEM option offers only NVR: every door of the command line refuses another
// model type with the window's words, and a request without one is for NVR, as the window starts.
TEST(CliSetup, EveryDoorHoldsTheInstallationsOemOption) {
    // The option belongs to an installation and not to the command line, so these cases start the
    // program of this one through the shell instead of calling RunCli in the test's process.
    const Installation nvrOnly("[COMMON]\nOEM=2\n");
    TempDir dir;
    const std::string tvi = dir.Write("tvi.durnell", R"({"format": "durnell-setup", "version": 1, "model": "TVI"})");
    const std::string bare = dir.Write("bare.durnell", R"({"format": "durnell-setup", "version": 1})");
    const std::string refused = "The model type \"TVI\" is not offered by this calculator.";
    const std::string refusedLine = R"({"error":"The model type \"TVI\" is not offered by this calculator."})"
                                    "\n";
    const std::string nvr = R"({"text":"5 days 8 hours","days":5,"hours":8,"reason":null})"
                            "\n";
    // A setup file for TVI is refused even when --model NVR is given with it: the file is checked
    // before options can change what it says. For --batch it matters where the model stands: among
    // the options it ends the run with status 2 before a line is answered, in a line it costs only
    // that line its answer.
    const struct {
        std::string args, input;
        int code;
        std::string out, err;
    } cases[] = {
        {"--model TVI --capacity 1000", "", 2, "", "durnell-cli: " + refused + "\n"},
        {"--capacity 1000 --json", "", 0, nvr, ""},
        {"--model NVR --capacity 1000 --json", "", 0, nvr, ""},
        {"--model TVI --capacity 1000 --save-setup " + dir.path() + "/saved.durnell", "", 2, "",
         "durnell-cli: " + refused + "\n"},
        {"--model TVI --target-days 30", "", 2, "", "durnell-cli: " + refused + "\n"},
        {"--setup " + tvi + " --capacity 1000", "", 2, "",
         "durnell-cli: The setup \"tvi.durnell\" cannot be opened. " + refused + "\n"},
        {"--setup " + tvi + " --model NVR --capacity 1000", "", 2, "",
         "durnell-cli: The setup \"tvi.durnell\" cannot be opened. " + refused + "\n"},
        {"--setup " + bare + " --capacity 1000 --json", "", 0, nvr, ""},
        {"--batch --model TVI", "{\"capacity\": 1000}\n", 2, "", "durnell-cli: " + refused + "\n"},
        {"--batch",
         "{\"capacity\": 1000}\n{\"model\": \"TVI\", \"capacity\": 1000}\n"
         "{\"model\": 4, \"capacity\": 1000, \"targetDays\": 30}\n",
         0, nvr + refusedLine + refusedLine, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string input = dir.Write("input.txt", c.input);
        // Standard error goes to a file of its own, so it can be compared apart from the output
        // that popen delivers.
        const std::string command =
            nvrOnly.Program("durnell-cli") + " " + c.args + " <" + input + " 2>" + dir.path() + "/err.txt";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        const int status = pclose(pipe);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
        EXPECT_EQ(ResultKeys(out), c.out);
        EXPECT_EQ(ReadAll(dir.path() + "/err.txt"), c.err);
    }
    // One of the refused runs asked for a save. The refusal has to come before the file is
    // written, or a setup this installation cannot open would be left behind.
    EXPECT_FALSE(fs::exists(dir.path() + "/saved.durnell"));
}

// "1,13.184,1.250," -> its four fields, the last one empty.
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    // getline reports no field after a final comma, so the empty one is added by hand: ",," gives
    // two from the loop and a third here. Quoted cells are not understood, so a comma inside a
    // text would split it.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The two tables of a CSV answer: the figures (a header, the channels, the total), and after an empty
// line the result and its disks (a header and one line).
struct CsvTables {
    std::vector<std::string> figures, result;
};
CsvTables TablesOf(const std::string& csv) {
    CsvTables tables;
    bool second = false;
    for (const std::string& line : Lines(csv)) {
        // Only the first empty line separates the tables. A further one is kept as a line of the
        // result and makes the size check of that table fail.
        if (line.empty() && !second) {
            second = true;
            continue;
        }
        (second ? tables.result : tables.figures).push_back(line);
    }
    return tables;
}

// A CSV cell against the JSON figure it stands for: a number, or empty for null.
void ExpectSameFigure(const std::string& cell, const nlohmann::json& figure) {
    // The cell is compared as an exact double, without a tolerance, so both forms have to print
    // the same decimals. An empty cell where the JSON has a number makes stod throw, which fails
    // the test as well.
    if (figure.is_null())
        EXPECT_EQ(cell, "");
    else
        EXPECT_EQ(std::stod(cell), figure.get<double>());
}

TEST(CliFigures, JsonAndCsvGiveTheSameFigures) {
    // Besides worked examples there is a setup with a channel switched off and one with its own
    // hours, whose figures differ between channels, and a TVI setup with a channel that has no
    // bitrate, whose figures are null.
    const std::string setups[] = {
        ExampleArgs(kWorkedExamples[0]),
        ExampleArgs(kWorkedExamples[3]),
        ExampleArgs(kWorkedExamples[7]),
        "--model NVR --channels 8 --channel 2:record=off --channel 3:bitrate=1000,hours=6 --capacity 2000",
        "--model TVI --channel 1:resolution=2CIF --capacity 1000",
    };
    for (const std::string& args : setups) {
        SCOPED_TRACE(args);
        const Result json = RunWith(Split(args + " --json"));
        const Result csv = RunWith(Split(args + " --csv"));
        ASSERT_EQ(json.code, 0);
        ASSERT_EQ(csv.code, 0);
        const nlohmann::json j = nlohmann::json::parse(json.out);
        const CsvTables tables = TablesOf(csv.out);
        const std::vector<std::string>& lines = tables.figures;
        // One line for each channel plus the header and the total, so 8 channels make 10 lines.
        // The loop below relies on it: channel i stands in line i + 1, behind the header.
        ASSERT_EQ(lines.size(), j["channels"].size() + 2);
        EXPECT_EQ(lines.front(), "channel,gbPerDay,mbps,reason");
        for (std::size_t i = 0; i < j["channels"].size(); ++i) {
            const auto& channel = j["channels"][i];
            const std::vector<std::string> row = CsvFields(lines[i + 1]);
            ASSERT_EQ(row.size(), 4u);
            EXPECT_EQ(channel["channel"].get<int>(), static_cast<int>(i) + 1);
            EXPECT_EQ(row[0], std::to_string(i + 1));
            ExpectSameFigure(row[1], channel["gbPerDay"]);
            ExpectSameFigure(row[2], channel["mbps"]);
            // The JSON leaves the key out for a channel that has a bitrate, while the CSV always
            // has the column; value() turns the missing key into the empty cell.
            EXPECT_EQ(row[3], channel.value("reason", ""));
        }
        const std::vector<std::string> total = CsvFields(lines.back());
        ASSERT_EQ(total.size(), 4u);
        EXPECT_EQ(total[0], "total");
        ExpectSameFigure(total[1], j["dailyGB"]);
        ExpectSameFigure(total[2], j["mbps"]);
        // The result and the disks it is on, as the JSON words them.
        ASSERT_EQ(tables.result.size(), 2u);
        EXPECT_EQ(tables.result[0], "text,days,hours,reason,disks,capacity,array,spares,dataDisks,arrayGB,usableGB");
        const std::vector<std::string> result = CsvFields(tables.result[1]);
        ASSERT_EQ(result.size(), 11u);
        EXPECT_EQ(result[0], j["text"].get<std::string>());
        ExpectSameFigure(result[1], j["days"]);
        ExpectSameFigure(result[2], j["hours"]);
        EXPECT_EQ(result[3], j["reason"].is_null() ? "" : j["reason"].get<std::string>());
        EXPECT_EQ(result[10], std::to_string(j["usableGB"].get<long long>()));
    }
}

// The CSV's second table names the recording time, the disks and the array: 8 x 8 TB in RAID 6
// with a spare, as the worked array case has them.
TEST(CliFigures, CsvCarriesTheRecordingTimeDisksAndArray) {
    // One of the 8 disks is the spare, which leaves the 7 in dataDisks. RAID 6 gives the space of
    // two disks to parity, so arrayGB is 5 x 8000 = 40000, and usableGB is what remains after the
    // reserve.
    const Result csv =
        RunWith(Split("--model TVI --channels 16 --disks 8 --capacity 8000 --array raid6 --spares 1 --csv"));
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(TablesOf(csv.out).result,
              (std::vector<std::string>{"text,days,hours,reason,disks,capacity,array,spares,dataDisks,arrayGB,usableGB",
                                        "43 days 7 hours,43,7,,8,8000,raid6,1,7,40000,39524"}));
    // An empty result names its reason there, and on standard error.
    const Result reserve = RunWith(Split("--capacity 10 --csv"));
    EXPECT_EQ(reserve.code, 0);
    EXPECT_EQ(TablesOf(reserve.out).result.back(), ",,,the capacity is within the disks' reserve,1,10,none,0,1,10,0");
    EXPECT_EQ(reserve.err, "durnell-cli: no recording time: the capacity is within the disks' reserve\n");
}

// A channel without a bitrate: the others keep the figures they have with it switched off, it has
// none and says why, the totals are empty with the result's reason; exit 0, as for any empty result.
TEST(CliFigures, UnpricedChannelsShowTheOthersFigures) {
    for (const UnpricedSetup& u : kUnpricedSetups) {
        SCOPED_TRACE(u.name);
        // The same setup with its unpriced channels switched off, which gives the figures the
        // other channels should keep. Entries of 0 in the list name no channel and are skipped.
        std::string withoutThem = u.CliArgs();
        for (int n : u.unpriced)
            if (n) withoutThem += " --channel " + std::to_string(n) + ":record=off";
        const Result json = RunWith(Split(u.CliArgs() + " --json"));
        const Result csv = RunWith(Split(u.CliArgs() + " --csv"));
        const Result priced = RunWith(Split(withoutThem + " --json"));
        ASSERT_EQ(json.code, 0);
        ASSERT_EQ(csv.code, 0);
        const nlohmann::json j = nlohmann::json::parse(json.out);
        const nlohmann::json p = nlohmann::json::parse(priced.out);
        const std::vector<std::string> lines = TablesOf(csv.out).figures;
        ASSERT_EQ(j["channels"].size(), static_cast<std::size_t>(u.channels));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(u.channels) + 2);

        EXPECT_EQ(j["text"], "");
        EXPECT_EQ(j["reason"], "a recording channel's quality and resolution have no bitrate for this model");
        EXPECT_TRUE(j["dailyGB"].is_null());
        EXPECT_TRUE(j["mbps"].is_null());
        // The usable space depends on the disks and not on what is recorded, so it is given even
        // though the totals are null.
        EXPECT_EQ(j["usableGB"], p["usableGB"]);
        EXPECT_EQ(lines.back(), "total,,,a recording channel's quality and resolution have no bitrate for this model");
        for (int n = 1; n <= u.channels; ++n) {
            SCOPED_TRACE("channel " + std::to_string(n));
            const nlohmann::json& c = j["channels"][static_cast<std::size_t>(n - 1)];
            if (u.Unpriced(n)) {
                EXPECT_EQ(c, (nlohmann::json{
                                 {"channel", n}, {"gbPerDay", nullptr}, {"mbps", nullptr}, {"reason", "no bitrate"}}));
                EXPECT_EQ(lines[static_cast<std::size_t>(n)], std::to_string(n) + ",,,no bitrate");
            } else {
                EXPECT_EQ(c, p["channels"][static_cast<std::size_t>(n - 1)]);
                EXPECT_EQ(c.contains("reason"), false);
                // A channel switched off by the setup has a bitrate, and its figures are 0 rather
                // than null, so it is left out of the check for a positive amount.
                if (n != u.off) {
                    EXPECT_GT(c["gbPerDay"].get<double>(), 0);
                }
            }
        }
    }
}

TEST(CliFigures, JsonFiguresFollowTheResultKeys) {
    const Result run =
        RunWith(Split("--model NVR --channels 4 --channel 2:record=off --disks 2 --capacity 1000 --json"));
    // Parsed as ordered_json because the order of the keys is what is tested; the plain type would
    // sort them and hide a change. The result keys have to come first, since a reader may cut the
    // answer at dailyGB as ResultKeys does.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"text", "days", "hours", "reason", "dailyGB", "mbps", "usableGB", "channels"}));
    // Each disk of 1000 loses 18 to the reserve, so two disks leave 1964.
    EXPECT_EQ(j["usableGB"].get<int>(), 2 * 1000 - 2 * 18);
    ASSERT_EQ(j["channels"].size(), 4u);
    EXPECT_EQ(j["channels"][1]["gbPerDay"].get<double>(), 0.0);  // switched off
    EXPECT_EQ(j["channels"][1]["mbps"].get<double>(), 0.0);
    // 4096 kbit/s with the factor 1.09, averaged over a day: 4096 x 1.09 / 1024 Mbit/s.
    EXPECT_EQ(j["channels"][0]["mbps"].get<double>(), 4.36);
    // Three of the four channels record, so the total is 3 x 4.36.
    EXPECT_EQ(j["mbps"].get<double>(), 13.08);
}

// Under --json a batch answer carries the figures of a single --json answer, whichever way its line
// is read (5e2 takes the careful one); errors and plans stay as they are.
TEST(CliFigures, BatchAnswersUnderJsonCarryTheSingleAnswersFigures) {
    const struct {
        const char* line;
        const char* options;
    } cases[] = {
        {R"({"model": "NVR", "channels": 8, "capacity": 2000, "channel": [{"bitrate": 1000}, {"record": "off"}]})",
         "--model NVR --channels 8 --capacity 2000 --channel 1:bitrate=1000 --channel 2:record=off"},
        {R"({"capacity": 5e2, "disks": 2})", "--capacity 500 --disks 2"},
        {R"({"model": "TVI", "capacity": 1000, "channel": [{"resolution": "2CIF"}]})",
         "--model TVI --capacity 1000 --channel 1:resolution=2CIF"},
        {R"({"capacity": 10})", "--capacity 10"},
    };
    std::string input, expected;
    for (const auto& c : cases) {
        input += std::string(c.line) + "\n";
        const Result single = RunWith(Split(std::string(c.options) + " --json"));
        ASSERT_EQ(single.code, 0) << single.err;
        // The single answer is taken over whole, figures and newline included, so the batch has to
        // match it byte for byte.
        expected += single.out;
    }
    const Language english = OpenLanguage(Languages().English());
    // A refused line and a request for a number of days are not results, so their answers must be
    // the ones BatchLine gives without --json.
    for (const char* unchanged : {R"({"capacity": "x"})", R"({"capacity": 500, "targetDays": 30})"}) {
        input += std::string(unchanged) + "\n";
        expected += BatchLine(unchanged, {}, english) + "\n";
    }
    const Result run = RunWith({"--batch", "--json"}, input);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, expected);
}

TEST(CliFigures, CsvRefusedWithJsonOrBatch) {
    // Each pair asks for two forms of output at once. Nothing may be printed, so a program reading
    // the output cannot take the wrong form for an answer.
    for (const char* args : {"--csv --json --capacity 500", "--csv --batch"}) {
        SCOPED_TRACE(args);
        const Result run = RunWith(Split(args));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace

// Requests of every kind, good and bad (bench/cli/batch_requests.h, seed 3), 500 with keys and
// names spelt nearly right (a letter more or less, another case, an escape, white space, a NUL),
// and numbers with every kind of end (a fraction, a leading zero, a byte after the digits, eight
// digits, the line's end), answered by the program before its batch reading was made fast, then changed only where
// an answer was meant to change (each such commit says which lines): the answers must stay the
// same, byte for byte.
TEST(CliBatch, AnswersOfTheCorpusStayTheSame) {
    // The corpus has its own language file next to the requests, so a change to the shipped
    // wording does not alter the recorded answers.
    const std::string folder = DURNELL_SOURCE_DIR "/tests/cli/corpus/";
    std::ifstream requests(folder + "batch_requests.jsonl", std::ios::binary);
    std::ostringstream out;
    RunBatch(requests, out, Request{}, OpenLanguage(folder + "eng_lang_calculator.ini"));
    std::ifstream answersFile(folder + "batch_answers.jsonl", std::ios::binary);
    std::ostringstream answers;
    answers << answersFile.rdbuf();
    const std::vector<std::string> expected = Lines(answers.str()), actual = Lines(out.str());
    // A corpus file that cannot be opened reads as empty, and two empty lists would agree; the
    // minimum count rules that out.
    ASSERT_GT(expected.size(), 1900u);
    // The loop stops at the shorter list and the counts are compared after it, so if an answer is
    // lost or added the test names the first line that differs instead of only the number of
    // lines.
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "answer " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

// A client that talks to the program through pipes, line by line: each answer must come while
// the program's input is still open.
TEST(CliBatch, AnAnswerComesAsSoonAsItsLineIsRead) {
    // In each pair index 0 is the end to read from and index 1 the end to write to. Two pipes are
    // needed, as a pipe carries data one way.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const std::string program = std::string(DURNELL_BIN_DIR) + "/durnell-cli";
    // Both strings are built before the fork, so the child has only to set up its descriptors and
    // start the program.
    const std::string langFile = Languages().English();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // After dup2 the child has its input and output as 0 and 1 and must give up the originals.
        // If it kept the write end of its own input, it would never see that input end and would
        // wait for ever.
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        execl(program.c_str(), program.c_str(), "--batch", "--lang-file", langFile.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit leaves without running the test program's exit
        // handlers or flushing its buffers a second time.
        _exit(127);
    }
    // The parent closes the ends it does not use. With the write end of the answers still open
    // here, read would not report the end of the output after the child had gone.
    close(toChild[0]);
    close(fromChild[1]);
    // One line of answer within five seconds, or what came until then.
    const auto answer = [&] {
        std::string text;
        char ch = 0;
        while (text.find('\n') == std::string::npos) {
            pollfd ready{fromChild[0], POLLIN, 0};
            // Reads a single byte at a time so that nothing after the newline is taken from the
            // next answer. poll is called before each byte, so its 5000 ms apply to each of them;
            // a program that holds its answer back ends the wait with what has come, and the
            // comparison fails instead of hanging.
            if (poll(&ready, 1, 5000) != 1 || read(fromChild[0], &ch, 1) != 1) break;
            text += ch;
        }
        return text;
    };
    const auto send = [&](const std::string& line) {
        // A short write counts as a failure. The lines sent are far smaller than a pipe's buffer,
        // so write does not have to wait for the program to read.
        return write(toChild[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
    };
    ASSERT_TRUE(send("{\"capacity\": 500}\n"));
    EXPECT_EQ(answer(), "{\"text\":\"9 days 3 hours\",\"days\":9,\"hours\":3,\"reason\":null}\n");
    ASSERT_TRUE(send("nope\n"));
    EXPECT_EQ(answer(), "{\"error\":\"the line is not valid JSON\"}\n");
    ASSERT_TRUE(send("{\"capacity\": 1000, \"disks\": 2}"));  // the last line needs no line end
    // Closing the pipe is what ends the last line, as it was sent without a newline; before that
    // the program cannot know that no more will follow.
    close(toChild[1]);
    EXPECT_EQ(answer(), "{\"text\":\"37 days 5 hours\",\"days\":37,\"hours\":5,\"reason\":null}\n");
    close(fromChild[0]);
    int status = 0;
    // Collects the child so that it does not remain as a zombie, and shows that the end of the
    // input leads to a normal exit with 0.
    waitpid(pid, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

// Our JSON strings are those of the JSON library with invalid UTF-8 replaced, byte for byte.
TEST(CliJson, StringsAreWrittenAsTheJsonLibraryWritesThem) {
    // The fixed texts cover what needs an escape and the ways UTF-8 can be wrong: a sequence cut
    // off, a character in more bytes than it needs, a surrogate, and F4 90 80 80, which is one
    // past the last code point. The NUL text is given with its length of 9, because otherwise it
    // would end at the NUL.
    std::vector<std::string> texts = {"",
                                      "plain",
                                      "quote \" backslash \\ slash /",
                                      std::string("nul \0 end", 9),
                                      "\b\f\n\r\t\x01\x1f\x7f",
                                      "été 日本 \xF0\x9F\x98\x80",
                                      "cut \xE6\x97",
                                      "\xC0\xAF overlong",
                                      "\xED\xA0\x80 surrogate",
                                      "\xF4\x90\x80\x80 beyond",
                                      "\xE0\x80\x80",
                                      "\xF0\x8F\xBF\xBF",
                                      "\xFF\xFE\x80"};
    // A fixed start value makes the bytes the same in every run, so a failure can be repeated.
    std::uint64_t state = 7;  // random bytes with many sequence starts and continuations
    for (int n = 0; n < 3000; ++n) {
        std::string t;
        for (int k = 0; k < n % 12; ++k) {
            // Unsigned arithmetic wraps round by definition, which this generator relies on. The
            // upper bits are used because the lowest ones of such a generator repeat after a short
            // period.
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            const unsigned r = static_cast<unsigned>(state >> 33);
            static const unsigned char kBytes[] = {'a',  '"',  0x00, 0x80, 0x9F, 0xA0, 0xBF, 0xC2, 0xDF,
                                                   0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xC0, 0xFF, 0x0A};
            // About two bytes in three come from the table, which makes sequences that are nearly
            // valid far more frequent than even chances would; the rest may have any value.
            t += static_cast<char>(r % 3 ? kBytes[r % sizeof kBytes] : r & 0xFF);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        std::string ours;
        AppendJsonString(ours, t);
        // The arguments ask for no line breaks, for characters outside ASCII to be left as they
        // are, and for invalid bytes to become the replacement character. The library's default
        // for invalid bytes is to throw, which would end the test at the first such text.
        EXPECT_EQ(ours, nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

TEST(CliLanguage, TheTextsAreReadOnceWhenTheLanguageIsOpened) {
    const TempDir dir;
    const std::string path = dir.Write("eng_lang_calculator.ini",
                                       "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%d days \"\n"
                                       "CALCUL_COMMON_DATA_HOURS=%d hours\n");
    const Language language = OpenLanguage(path);
    // Overwrites the file after the language was opened, with another word for days and no entry
    // for hours. The answer must still have the old words: a batch that read the file again for
    // its lines could change its wording in the middle of a run.
    dir.Write("eng_lang_calculator.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=\"%d jours \"\n");
    std::istringstream in("{\"capacity\": 500}\n");
    std::ostringstream out;
    EXPECT_TRUE(RunBatch(in, out, Request{}, language));
    EXPECT_EQ(out.str(), "{\"text\":\"9 days 3 hours\",\"days\":9,\"hours\":3,\"reason\":null}\n");
}
