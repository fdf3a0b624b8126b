// --ways beside a plan, and --compare of two setup files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "temp_dir.h"
#include "way_cases.h"

using namespace durnell_cli;
using Json = nlohmann::json;

namespace {

// The exit code and both output streams of one run.
struct CliRun {
    int code;
    std::string out, err;
};

// Runs the command line within the test process, with string streams in place of the terminal;
// `input` is what --batch reads. The language file is named on each run, so the words expected
// below are those of a known file. It goes after the given arguments, which matters for a case
// that leaves an option's value out.
CliRun Cli(const std::vector<std::string>& args, const std::string& language = "eng", const std::string& input = "") {
    std::vector<std::string> v = args;
    v.push_back("--lang-file");
    v.push_back(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + language + "_lang_calculator.ini");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(v, in, out, err);
    return {code, out.str(), err.str()};
}

// The setup and target of a shared case as options. Any standard but StandardPal is passed as
// NTSC. The caller adds --ways and, if wanted, --json.
std::vector<std::string> ArgsOf(const WayCase& c) {
    return {"--model",        ModelTypeName(c.model),       "--standard",    c.standard == StandardPal ? "PAL" : "NTSC",
            "--channels",     std::to_string(c.channels),   "--disks",       std::to_string(c.disks),
            "--capacity",     std::to_string(c.capacity),   "--target-days", std::to_string(c.targetDays),
            "--target-hours", std::to_string(c.targetHours)};
}

// A way as the JSON answer gives it, from the shared figures.
Json Expected(WayKnob knob, const WayFigures& f) {
    // A way that cannot reach the target still has a value to show; for the other outcomes the
    // answer must say null.
    const bool valued = f.outcome == WayOutcome::Reaches || f.outcome == WayOutcome::CannotReach;
    Json value = nullptr;
    // Quality is held as a number in the shared figures but answered by its name, so it is turned
    // into the name here. The other knobs are answered as numbers.
    if (valued) value = knob == WayKnob::Quality ? Json(QualityName(static_cast<int>(f.value))) : Json(f.value);
    // Days or hours below 0 stand for no figure and must be answered as null, not as a negative
    // number.
    return Json{{"change", WayKnobName(knob)},
                {"value", value},
                {"days", f.days < 0 ? Json(nullptr) : Json(f.days)},
                {"hours", f.hours < 0 ? Json(nullptr) : Json(f.hours)}};
}

TEST(CliWays, JsonGivesEveryWayOfTheSharedCases) {
    for (const WayCase& c : kWayCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = ArgsOf(c);
        args.insert(args.end(), {"--ways", "--json"});
        const CliRun run = Cli(args);
        ASSERT_EQ(run.code, 0) << run.err;
        const Json answer = Json::parse(run.out);
        // The ways a door shows: the motion share's only for a setup that records on motion.
        std::size_t offered = 0;
        // Ways not offered are missing from the answer altogether, not listed as null, so the
        // answer's length has to equal this count.
        for (const WayFigures& f : c.ways) offered += f.outcome != WayOutcome::NotOffered ? 1 : 0;
        ASSERT_EQ(answer["ways"].size(), offered);
        // The same index is used for the answer, the case's figures and the knob. This holds only
        // while the figures stand in the order of WayKnob and a way not offered comes after the
        // offered ones.
        for (std::size_t k = 0; k < offered; ++k) {
            Json way = answer["ways"][k];
            // Only a way that reaches has no reason.
            EXPECT_EQ(way["reason"].is_null(), c.ways[k].outcome == WayOutcome::Reaches) << way.dump();
            // The shared figures hold no wording, so the reason is only checked for being there
            // and then taken out before the rest is compared whole.
            way.erase("reason");
            EXPECT_EQ(way, Expected(static_cast<WayKnob>(k), c.ways[k]));
        }
    }
}

TEST(CliWays, TextTablesInTheLanguagesWords) {
    const WayCase& tvi = kWayCases[0];
    std::vector<std::string> args = ArgsOf(tvi);
    args.push_back("--ways");
    // The whole output is compared, so column widths count as well. The case asks for 30 days from
    // 16 TVI channels on two disks of 4000 GB. Each way with a change gives at least that: 7 disks
    // give 30 days 4 hours. A way that falls short has "-" for its change and its reason in the
    // last column.
    EXPECT_EQ(Cli(args).out,
              "Disk Size           Disks Needed  Recording Time\n"
              "4000 GB (3.64 TiB)  7             30 days 4 hours\n"
              "\n"
              "Setting      Change                        Recording Time\n"
              "Disks        Use 7 disks                   30 days 4 hours\n"
              "Disk size    Use disks of 14 TB            30 days 12 hours\n"
              "Frame rate   Record at most 5 frames/s     32 days 1 hour\n"
              "Quality      -                             Even at quality Very Low the disks hold 11 days 11 hours.\n"
              "Hours a day  Record at most 6 hours a day  34 days 11 hours\n"
              "Bitrate      -                             Only NVR channels have a bitrate.\n");
    // Korean: wide characters count two columns, the knobs and changes in the file's words.
    const std::string korean = Cli(args, "kor").out;
    // The first cell is four wide characters and a blank, nine columns, and seven blanks bring the
    // next cell to column 16. Padding by characters instead of columns would give another number
    // of blanks.
    EXPECT_NE(korean.find("디스크 수       디스크 7개 사용       30일 4시간\n"), std::string::npos) << korean;
    // Without a plan the ways still say why each falls short.
    const CliRun none =
        Cli({"--model", "TVI", "--record", "off", "--capacity", "4000", "--target-days", "30", "--ways"});
    // With no channel recording, the reason stands alone on the first line where the plan's table
    // would be.
    EXPECT_EQ(none.out.substr(0, none.out.find('\n') + 1), "No channel records.\n");
    // No way has a change here, so that column is only as wide as its heading: six letters and a
    // gap of two, which is the "-" and seven blanks.
    EXPECT_NE(none.out.find("Frame rate   -       No channel records.\n"), std::string::npos) << none.out;
}

TEST(CliWays, WaysWithoutATargetAreRefused) {
    const CliRun run = Cli({"--model", "TVI", "--capacity", "4000", "--ways"});
    // A target is missing although model and capacity are given; --ways alone does not imply one.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("need a target"), std::string::npos) << run.err;
    // The ways start from the setup's own disks and capacity: without a capacity that is what is said.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--target-days", "30", "--ways"},
                                                 {"--target-days", "30", "--disks", "4", "--ways", "--json"}}) {
        // The refusal is the same with and without a disk count, and with --json too it goes to
        // the error stream and leaves the output empty.
        const CliRun none = Cli(args);
        EXPECT_EQ(none.code, 2);
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(none.err,
                  "durnell-cli: the ways to a target start from the setup's own disks and their capacity, and no "
                  "capacity is given\n");
    }
    // A setup without a disk count has one disk, as Calculate counts it: its ways are those of one disk.
    const auto ways = [](const std::vector<std::string>& disks) {
        // Everything but the disk count is fixed, so a difference between two calls can come only
        // from the disks.
        std::vector<std::string> args = {"--model",       "TVI", "--capacity", "4000",
                                         "--target-days", "30",  "--ways",     "--json"};
        args.insert(args.end(), disks.begin(), disks.end());
        return Json::parse(Cli(args).out)["ways"];
    };
    EXPECT_EQ(ways({}), ways({"--disks", "1"}));
    // Shows that the disk count does change the ways; without this, the equality above would also
    // hold if the count were ignored.
    EXPECT_NE(ways({}), ways({"--disks", "2"}));
    // Without --ways the plan's answer is as it always was: no "ways" key.
    const CliRun plain = Cli({"--model", "TVI", "--capacity", "4000", "--target-days", "30", "--json"});
    EXPECT_FALSE(Json::parse(plain.out).contains("ways"));
}

// Wraps members in a version 1 setup. The body is given without braces and without a comma at its
// end. Tests that need version 2 write the whole text themselves.
std::string SetupFile(const std::string& body) { return R"({"format": "durnell-setup", "version": 1, )" + body + "}"; }

TEST(CliCompare, ResultsAndEveryDifferenceRecorderFirstThenByChannel) {
    TempDir dir;
    // The channel list may be shorter than the channel count: this file has four channels and
    // describes two, the first with an empty entry. What is not given takes its default, which is
    // why channel 2 is later compared with a frame rate of 30.
    const std::string a = dir.Write("a.durnell", SetupFile(R"("model": "TVI", "channels": 4, "disks": 2,
        "capacity": 4000, "channel": [{}, {"quality": "M"}])"));
    const std::string b = dir.Write("b.durnell", SetupFile(R"("model": "TVI", "channels": 8, "disks": 3,
        "capacity": 4000, "channel": [{}, {"quality": "L", "frameRate": 15}, {"record": "off"}])"));
    const CliRun json = Cli({"--compare", a, b, "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const Json answer = Json::parse(json.out);
    EXPECT_EQ(answer["a"]["file"], "a.durnell");
    EXPECT_EQ(answer["b"]["file"], "b.durnell");
    // The result of --setup for the same file is the measure, so the two commands cannot drift
    // apart unnoticed.
    const Json aAlone = Json::parse(Cli({"--setup", a, "--json"}).out);
    for (const char* key : {"text", "days", "hours", "reason"}) EXPECT_EQ(answer["a"][key], aAlone[key]) << key;
    // Each difference becomes one string: the channel number if it has one, the field, then both
    // values. dump() keeps the quotes of a string, so a null differs from the word "null".
    std::vector<std::string> fields;
    for (const Json& d : answer["differences"])
        fields.push_back((d["channel"].is_null() ? std::string() : std::to_string(d["channel"].get<int>()) + " ") +
                         d["field"].get<std::string>() + " " + d["a"].dump() + " " + d["b"].dump());
    // Channels 5 to 8 are only in b: each of their fields (motion share included) is absent (null) in a.
    ASSERT_EQ(fields.size(), 2u + 3u + 4u * 6u);
    // Two recorder fields, two fields of channel 2, one of channel 3 and six for each of the
    // channels 5 to 8 make the 29 entries. Channels 1 and 4 are the same in both files and give
    // none.
    EXPECT_EQ(fields[0], "channels 4 8");
    EXPECT_EQ(fields[1], "disks 2 3");
    EXPECT_EQ(fields[2], "2 quality \"M\" \"L\"");
    EXPECT_EQ(fields[3], "2 frameRate 30 15");
    EXPECT_EQ(fields[4], "3 record \"on\" \"off\"");
    EXPECT_EQ(fields[5], "5 record null \"on\"");

    const CliRun text = Cli({"--compare", a, b});
    EXPECT_EQ(aAlone["text"], "32 days 19 hours");
    // The fields in the language file's words, the values as the files spell them.
    EXPECT_EQ(text.out.substr(0, text.out.find("Channel 3")),
              "                                   a.durnell         b.durnell\n"
              "Recording Time                     32 days 19 hours  31 days 8 hours\n"
              "Channels                           4                 8\n"
              "Number of disks                    2                 3\n"
              "Channel 2 Quality                  M                 L\n"
              "Channel 2 Frame Rate               30                15\n");
    // A field that one side lacks, null in the JSON answer, is a "-" in the table.
    EXPECT_NE(text.out.find("Channel 5 Recording                -                 on\n"), std::string::npos)
        << text.out;
    const CliRun korean = Cli({"--compare", a, b}, "kor");
    EXPECT_NE(korean.out.find("채널 2 화질"), std::string::npos) << korean.out;
    // The key of the field must not show through where the language file has a word for it.
    EXPECT_EQ(korean.out.find("quality"), std::string::npos) << korean.out;
}

// A file's name goes to the terminal as text: a control character in it (an escape sequence, a
// line end) or a mark that turns the text's direction is shown escaped, so it can neither drive the
// terminal nor break the table.
TEST(CliCompare, FileNamesAreShownWithTheirControlCharactersEscaped) {
    TempDir dir;
    const std::string body = SetupFile(R"("model": "TVI", "capacity": 1000)");
    // The name as written to disk and as the table must show it. Two of the names are split into
    // two literals because a hex escape takes in every hex digit that follows: the "e" of "evil"
    // and the "c" of "csi" would become part of the byte before. The byte \xff is not valid UTF-8
    // and is shown as a byte, while the é of the last name is an ordinary letter and stays as it
    // is.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"\x1b[31mred.durnell", "\\x1b[31mred.durnell"},
        {"two\nlines.durnell", "two\\x0alines.durnell"},
        {"tab\there.durnell", "tab\\x09here.durnell"},
        {"\xe2\x80\xae"
         "evil.durnell",
         "\\u202eevil.durnell"},
        {"\xc2\x9b"
         "csi.durnell",
         "\\u009bcsi.durnell"},
        {"broken\xff.durnell", "broken\\xff.durnell"},
        {"caf\xc3\xa9.durnell", "caf\xc3\xa9.durnell"},
    };
    const std::string plain = dir.Write("plain.durnell", body);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const CliRun run = Cli({"--compare", dir.Write(c.name, body), plain});
        ASSERT_EQ(run.code, 0) << run.err;
        // A line end left raw in a name would cut this header short, and the comparison below
        // would fail.
        const std::string header = run.out.substr(0, run.out.find('\n'));
        // The column of field names has no heading, so the line starts with blanks and the first
        // file's name is the first thing after them. Only as many characters as the expected name
        // has are compared.
        EXPECT_EQ(header.substr(header.find_first_not_of(' '), std::string(c.shown).size()), c.shown) << run.out;
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
        // The table keeps its three lines: the names, the results and that they are the same.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
    }
}

// The disk array is part of a setup: compared as a recorder field, and each side's result is the
// one --setup gives for its file.
TEST(CliCompare, TheDiskArrayIsComparedAndCounted) {
    TempDir dir;
    const std::string plain = dir.Write("plain.durnell", SetupFile(R"("model": "TVI", "channels": 8, "disks": 8,
        "capacity": 8000)"));
    // Written out in full because SetupFile gives version 1, while this setup with its array and
    // spares is version 2.
    const std::string raid = dir.Write("raid.durnell", R"({"format": "durnell-setup", "version": 2, "model": "TVI",
        "channels": 8, "disks": 8, "capacity": 8000, "array": "raid6", "spares": 1})");
    const Json answer = Json::parse(Cli({"--compare", plain, raid, "--json"}).out);
    std::vector<std::string> fields;
    for (const Json& d : answer["differences"])
        fields.push_back(d["field"].get<std::string>() + " " + d["a"].dump() + " " + d["b"].dump());
    // The first file names no array and no spares, yet they are compared as "none" and 0, not as
    // null. Model, channels, disks and capacity are equal and must not be listed.
    EXPECT_EQ(fields, (std::vector<std::string>{"array \"none\" \"raid6\"", "spares 0 1"}));
    for (const auto& [side, path] : {std::pair{"a", plain}, std::pair{"b", raid}}) {
        const Json alone = Json::parse(Cli({"--setup", path, "--json"}).out);
        for (const char* key : {"text", "days", "hours"}) EXPECT_EQ(answer[side][key], alone[key]) << side << key;
    }
    // The loop above would also pass if both commands ignored the array; different results show
    // that it is counted.
    EXPECT_NE(answer["a"]["text"], answer["b"]["text"]);

    // Each side is calculated as it opens alone: with its motion shares and its recorder's limits.
    const std::string motion = dir.Write("motion.durnell", R"({"format": "durnell-setup", "version": 2,
        "model": "TVI", "channels": 8, "disks": 8, "capacity": 8000, "bays": 8, "channel": [{"motion": 30}]})");
    const Json shares = Json::parse(Cli({"--compare", plain, motion, "--json"}).out);
    const Json alone = Json::parse(Cli({"--setup", motion, "--json"}).out);
    for (const char* key : {"text", "days", "hours"}) EXPECT_EQ(shares["b"][key], alone[key]) << key;
    // As with the array, this shows that the motion share changes the result and is not dropped by
    // both commands alike.
    EXPECT_NE(shares["a"]["days"], shares["b"]["days"]);
}

TEST(CliCompare, SameSetupsAndSetupsWithoutCapacity) {
    TempDir dir;
    const std::string a = dir.Write("a.durnell", SetupFile(R"("model": "NVR", "channels": 4)"));
    // Comparing a file with itself is allowed and is no error, even when no recording time can be
    // calculated: the reason takes the place of the time.
    const CliRun same = Cli({"--compare", a, a});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out,
              "                a.durnell                   a.durnell\n"
              "Recording Time  No disk capacity is given.  No disk capacity is given.\n"
              "The two setups are the same.\n");
    const Json json = Json::parse(Cli({"--compare", a, a, "--json"}).out);
    EXPECT_EQ(json["a"]["days"], nullptr);
    EXPECT_EQ(json["a"]["reason"], "no disk capacity given");
    // Equal setups give an empty list, not null, so a reader of the JSON can go through it without
    // a special case.
    EXPECT_EQ(json["differences"], Json::array());
}

TEST(CliCompare, ABadFileOrAnotherOptionIsRefused) {
    TempDir dir;
    const std::string good = dir.Write("good.durnell", SetupFile(R"("model": "TVI", "capacity": 1000)"));
    // Version 7 is above the versions 1 and 2 that the other tests open, so the file must be
    // refused for its version before its missing members matter.
    const std::string bad = dir.Write("bad.durnell", "{\"format\": \"durnell-setup\", \"version\": 7}");
    // Each message is a part to be found in the error text; the files are named there without
    // their directory. In the last case Cli puts --lang-file right after the only file, so an
    // option stands where the second file should be.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--compare", good, bad}, "The setup \"bad.durnell\" cannot be opened. The file was written by a newer"},
        {{"--compare", dir.path() + "/none.durnell", good}, "\"none.durnell\" cannot be opened. The file does not"},
        {{"--compare", good, good, "--disks", "2"}, "--compare and --disks cannot be given together"},
        {{"--compare", good, good, "--setup", good}, "--compare and --setup cannot be given together"},
        {{"--compare", good}, "--compare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, 2);
        // A refused comparison prints nothing to the output, not even the result of the file that
        // could be read.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// A batch line asks with "ways": the same answer as --ways --json for the same setup.
TEST(CliWaysBatch, LinesAskForTheWaysAsTheOptionDoes) {
    const WayCase& tvi = kWayCases[0];
    std::vector<std::string> args = ArgsOf(tvi);
    args.insert(args.end(), {"--ways", "--json"});
    const std::string single = Cli(args).out;
    // Four requests, one to a line: the setup of the shared case, one without a target, one with a
    // bad value and one that turns the ways off. Each is answered by one line in the same order. A
    // bad line gets an error object in its place, and neither stops the lines after it nor changes
    // the exit code.
    const CliRun batch = Cli({"--batch"}, "eng",
                             R"({"model": "TVI", "channels": 16, "disks": 2, "capacity": 4000, "targetDays": 30,)"
                             R"( "ways": true})"
                             "\n"
                             R"({"model": "TVI", "capacity": 4000, "ways": true})"
                             "\n"
                             R"({"model": "TVI", "capacity": 4000, "targetDays": 30, "ways": 2})"
                             "\n"
                             R"({"model": "TVI", "capacity": 4000, "targetDays": 30, "ways": false})"
                             "\n");
    ASSERT_EQ(batch.code, 0);
    std::istringstream lines(batch.out);
    std::string line;
    std::getline(lines, line);
    // getline takes the line end off, so it is put back to compare with the whole output of the
    // single run.
    EXPECT_EQ(line + "\n", single);
    std::getline(lines, line);
    EXPECT_EQ(line, R"j({"error":"the ways to a target need a target (target days or target hours)"})j");
    std::getline(lines, line);
    // The message repeats the value given; a number other than 1 or 0 is refused rather than taken
    // as true.
    EXPECT_EQ(line, R"j({"error":"ways 2 is not valid (expected true, false, 1 or 0)"})j");
    std::getline(lines, line);
    // "ways": false gives the plain plan, as if the key were not there.
    EXPECT_FALSE(Json::parse(line).contains("ways"));
    // A setup file holds no ways: the key is unknown there.
    TempDir dir;
    const std::string file = dir.Write("w.durnell", SetupFile(R"("model": "TVI", "ways": true)"));
    const CliRun refused = Cli({"--setup", file, "--capacity", "100"});
    // The same key that a batch line accepts makes a setup file fail as a whole, instead of being
    // skipped.
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("unknown key \"ways\""), std::string::npos) << refused.err;
}

}  // namespace
