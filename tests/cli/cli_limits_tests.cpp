// The recorder's limits, recording on motion and the check at handover through the command line:
// options, --json, batch lines and plans, against the tables of hand-checked cases every door shares.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_run.h"
#include "limit_cases.h"
#include "motion_cases.h"
#include "temp_dir.h"

using namespace durnell_cli;
using Json = nlohmann::json;

namespace {

// --- the recorder's limits ---

std::string LimitArgs(const LimitCase& c) {
    // The disks and the capacity are left to DiskArgs, because the planning test reuses these
    // options with a target and lets the program find the disks itself.
    std::string args = std::string("--model ") + ModelTypeName(c.model) + " --standard " + std::to_string(c.standard) +
                       " --channels " + std::to_string(c.channels) + " --array " + ArrayLevelOf(c.level).name +
                       " --spares " + std::to_string(c.spares);
    // A zero in the table means that the case does not set the value, so its option is left out
    // altogether. Passing the zero on would not do the same: --bays 0, for one, is refused as
    // outside 1 to 64.
    if (c.bitrate) args += " --bitrate " + std::to_string(c.bitrate);
    if (c.bays) args += " --bays " + std::to_string(c.bays);
    if (c.maxDiskTB) args += " --max-disk-tb " + std::to_string(c.maxDiskTB);
    if (c.maxIncomingMbps) args += " --max-incoming-mbps " + std::to_string(c.maxIncomingMbps);
    return args;
}

// Starts with a space so that it can be appended straight after LimitArgs.
std::string DiskArgs(const LimitCase& c) {
    return " --disks " + std::to_string(c.disks) + " --capacity " + std::to_string(c.capacity);
}

// The same case as a batch line's keys, each channel's bitrate among them.
std::string LimitLine(const LimitCase& c, const std::string& more) {
    // A braced list whose elements are all pairs beginning with a string becomes a JSON object, so
    // these pairs are the line's keys and values.
    Json line = {{"model", ModelTypeName(c.model)},
                 {"standard", c.standard},
                 {"channels", c.channels},
                 {"array", ArrayLevelOf(c.level).name},
                 {"spares", c.spares}};
    // Where the options give one --bitrate, the line repeats an entry for each channel: 4 channels
    // at 1000 make an array of four objects, each with bitrate 1000. The Json around the vector
    // turns it into a JSON array.
    if (c.bitrate) line["channel"] = Json(std::vector<Json>(c.channels, Json{{"bitrate", c.bitrate}}));
    if (c.bays) line["bays"] = c.bays;
    if (c.maxDiskTB) line["maxDiskTB"] = c.maxDiskTB;
    if (c.maxIncomingMbps) line["maxIncomingMbps"] = c.maxIncomingMbps;
    // The caller's keys come as the text of an object: disks and capacity from the batch test,
    // targetDays from the planning test. update overwrites a key that is already set, and dump
    // without an indent keeps everything on one line, as a batch line must be.
    Json extra = Json::parse(more);
    line.update(extra);
    return line.dump() + "\n";
}

// The limits object holds the ones given and nothing else; incoming only when over.
void ExpectLimitAdditions(const Json& j, const LimitCase& c) {
    // Starting from an empty object and comparing the whole makes a limit too many fail as surely
    // as one too few.
    Json limits = Json::object();
    if (c.bays) limits["bays"] = c.bays;
    if (c.maxDiskTB) limits["maxDiskTB"] = c.maxDiskTB;
    if (c.maxIncomingMbps) limits["maxIncomingMbps"] = c.maxIncomingMbps;
    EXPECT_EQ(j["limits"], limits);
    // The callers turn to the next case when its result is empty, so a reason that gets this far
    // is the bandwidth warning and not a refusal.
    if (std::string(c.reason).empty()) {
        EXPECT_FALSE(j.contains("incoming"));
    } else {
        // Every case that warns must come to these same figures, 139.52 Mbps against 128. A new
        // warning case with another load or limit would need its own figures in the table.
        EXPECT_EQ(j["incoming"], Json::parse(R"({"mbps": 139.52, "limitMbps": 128, "over": true})"));
    }
}

// A case's reason plays two parts: beside an empty result it is the message of a refusal, and
// beside a result it is a warning that leaves the answer and the exit code as they are.
TEST(CliLimits, EveryCaseThroughTheOptions) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const std::string args = LimitArgs(c) + DiskArgs(c);
        if (std::string(c.result).empty()) {
            // Disks beyond the bays are bad input whatever the output.
            for (const char* output : {"", " --json", " --csv"})
                ExpectRefused(args + output, std::string("durnell-cli: ") + c.reason + "\n");
            continue;
        }
        // The result on standard output, the incoming warning beside it on standard error.
        const CliRun plain = Cli(args);
        EXPECT_EQ(plain.code, 0);
        EXPECT_EQ(plain.out, std::string(c.result) + "\n");
        EXPECT_EQ(plain.err, std::string(c.reason).empty() ? "" : "durnell-cli: " + std::string(c.reason) + "\n");
        // In JSON the warning moves into the answer's incoming object, so standard error must stay
        // empty even for a case that warns.
        const CliRun json = Cli(args + " --json");
        // Ends the test when the run failed, because the next steps parse its output as JSON.
        ASSERT_EQ(json.code, 0) << json.err;
        EXPECT_EQ(json.err, "");
        const Json answer = Json::parse(json.out);
        EXPECT_EQ(answer["text"], c.result);
        ExpectLimitAdditions(answer, c);
    }
}

// Each run gets a single line, so its whole output is one JSON document that can be parsed at
// once.
TEST(CliLimits, EveryCaseAsABatchLineWithItsKeys) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const std::string line = LimitLine(
            c, "{\"disks\": " + std::to_string(c.disks) + ", \"capacity\": " + std::to_string(c.capacity) + "}");
        for (const char* options : {"--batch", "--batch --json"}) {
            const CliRun run = Cli(options, line);
            // A refused line does not fail the run, so 0 is expected for the refused cases as
            // well.
            ASSERT_EQ(run.code, 0) << run.err;
            const Json answer = Json::parse(run.out);
            if (std::string(c.result).empty()) {
                // The error is the bare reason, without the program name that goes before it on
                // standard error. The extra parentheses keep the comma inside the braces from
                // splitting the macro's arguments.
                EXPECT_EQ(answer, (Json{{"error", c.reason}}));
                continue;
            }
            EXPECT_EQ(answer["text"], c.result);
            // A plain batch answer keeps the warning too: never silently over the bandwidth.
            ExpectLimitAdditions(answer, c);
        }
    }
}

// Without --disks or --capacity the program answers with a row for each disk size. The test walks
// those rows, takes the first one that has a disk count, and then asks for the same plan as a
// batch line and as text.
TEST(CliLimits, EveryCasePlansWithinTheLimits) {
    const std::regex needs(R"(needs (\d+) disks; the recorder holds (\d+))");
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const std::string args = LimitArgs(c) + " --target-days " + std::to_string(c.targetDays);
        const CliRun json = Cli(args + " --json");
        ASSERT_EQ(json.code, 0) << json.err;
        const Json plan = Json::parse(json.out);
        // Sizes above the largest disk are left out; the first that fits the bays is the case's.
        ASSERT_EQ(plan["plans"].size(), static_cast<std::size_t>(c.listedSizes));
        // Points into plan, which does not change afterwards, so the pointer is still good after
        // the walk. It stays null when no row has a disk count.
        const Json* first = nullptr;
        for (const Json& row : plan["plans"]) {
            if (!row["disks"].is_null()) {
                if (!first) first = &row;
                continue;
            }
            // A size beyond the bays says what it needs.
            const std::string reason = row["reason"];
            // The match keeps iterators into reason, which is why reason is a named string and not
            // a temporary. A row whose null count has some other reason does not match and is
            // passed over.
            std::smatch m;
            if (std::regex_match(reason, m, needs)) {
                EXPECT_GT(std::stoi(m[1]), c.bays);
                EXPECT_EQ(std::stoi(m[2]), c.bays);
            }
        }
        // A firstFitTB of 0 marks a case in which no size fits. The rows give gigabytes, so a 4 TB
        // disk is expected as 4000.
        if (c.firstFitTB) {
            ASSERT_NE(first, nullptr);
            EXPECT_EQ((*first)["capacity"], c.firstFitTB * 1000);
            EXPECT_EQ((*first)["disks"], c.firstFitDisks);
        } else {
            EXPECT_EQ(first, nullptr);
        }
        // An empty noSize stands for a null reason in the answer, and Json() is that null.
        EXPECT_EQ(plan["reason"], std::string(c.noSize).empty() ? Json() : Json(c.noSize));
        // A batch line with the same keys answers the same plan.
        const CliRun line = Cli("--batch", LimitLine(c, "{\"targetDays\": " + std::to_string(c.targetDays) + "}"));
        // Compared as text, so the order of keys and the form of numbers must agree too. It also
        // shows that a plan in a batch is JSON without --json.
        EXPECT_EQ(line.out, json.out);
        // The text says the same under its table.
        const CliRun text = Cli(args);
        ASSERT_EQ(text.code, 0) << text.err;
        if (!std::string(c.noSize).empty()) {
            EXPECT_NE(text.out.find(std::string(c.noSize) + "\n"), std::string::npos) << text.out;
        }
    }
}

// A size beyond the bays keeps its count in the words: 1 TB disks for 120 days need 34 of them.
TEST(CliLimits, APlanBeyondTheBaysSaysWhatItNeeds) {
    // With --capacity there is one size to plan, so the whole text output is a single sentence
    // instead of a table.
    const CliRun run = Cli("--model TVI --channels 16 --bays 4 --capacity 1000 --target-days 120");
    ASSERT_EQ(run.code, 0) << run.err;
    std::smatch m;
    // The anchors allow nothing before or after the sentence. The match refers into run.out, which
    // lives to the end of the test.
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex(R"(^needs (\d+) disks; the recorder holds 4\n$)"))) << run.out;
    // The count is the fewest that reach the target: one disk fewer does not, without the bays.
    const int needed = std::stoi(m[1]);
    // Without --bays the same plan gives the count as an ordinary row, and that count must be the
    // number in the sentence.
    const Json plan = Json::parse(Cli("--model TVI --channels 16 --capacity 1000 --target-days 120 --json").out);
    EXPECT_EQ(plan["plans"][0]["disks"], needed);
    const Json json =
        Json::parse(Cli("--model TVI --channels 16 --bays 4 --capacity 1000 --target-days 120 --json").out);
    // For one given capacity the list is empty and the reason stands beside it. In the table of
    // sizes a row that does not fit stays listed, with null disks and a reason of its own.
    EXPECT_EQ(json["plans"], Json::array());
    EXPECT_EQ(json["reason"], "needs " + std::to_string(needed) + " disks; the recorder holds 4");
}

// --- recording on motion ---

constexpr const char* kMixRecorder = "--model NVR --channels 16 --disks 3 --capacity 4000";

// The command line numbers channels from 1 and the tables count from 0, so entry 0 becomes
// --channel 1. The 16 must match the channel count in kMixRecorder.
std::string MixChannels() {
    std::string args;
    for (std::size_t i = 0; i < 16; ++i)
        args += " --channel " + std::to_string(i + 1) + ":hours=" + std::to_string(kMotionMixHours[i]) +
                ",motion=" + std::to_string(kMotionMixShares[i]);
    return args;
}

// The same recorder as kMixRecorder with MixChannels, written as a batch line, so a change to one
// needs the same change in the other. The text in more lands inside the object after the channel
// array and must therefore begin with a comma.
std::string MixLine(const std::string& more = "") {
    std::string channels;
    for (std::size_t i = 0; i < 16; ++i)
        channels += std::string(i ? ", " : "") + "{\"recordHours\": " + std::to_string(kMotionMixHours[i]) +
                    ", \"motion\": " + std::to_string(kMotionMixShares[i]) + "}";
    return "{\"model\": \"NVR\", \"channels\": 16, \"disks\": 3, \"capacity\": 4000, \"channel\": [" + channels + "]" +
           more + "}\n";
}

// Has no newline at its end: each test adds its own, and the handover test then adds a second
// line.
const std::string kMixResult =
    std::to_string(kMotionMixDays) + " days " + std::to_string(kMotionMixHoursLeft) + " hours";

TEST(CliMotion, TheMixOfSharesThroughTheOptionsAndABatchLine) {
    const CliRun plain = Cli(std::string(kMixRecorder) + MixChannels());
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.out, kMixResult + "\n");
    const Json json = Json::parse(Cli(std::string(kMixRecorder) + MixChannels() + " --json").out);
    EXPECT_EQ(json["dailyGB"], 275.906);
    // With no limit given the key is absent, not an empty object.
    EXPECT_FALSE(json.contains("limits"));
    const Json line = Json::parse(Cli("--batch --json", MixLine()).out);
    EXPECT_EQ(line, json);
}

// Runs whose answers must be byte for byte the same (with their standard input).
struct SameAnswer {
    const char* name;
    std::string a, b;
    // The defaults let a pair that needs no standard input be written with three values.
    std::string inA = {}, inB = {};
};

// The share scales the hours: 24 hours at 50 % are 24 * 50 / 100 = 12, and 12 hours at 25 % are 3.
// The pairs are chosen to come out whole, because hours such as 12.5 cannot be given.
TEST(CliMotion, SharesThatMakeWholeHoursAnswerAsThoseHours) {
    const std::string nvr = "--model NVR --channels 16 --disks 2 --capacity 4000";
    const std::string tvi = "--model TVI --channels 8";
    const SameAnswer cases[] = {
        {"24 h at 50 % is 12 h", nvr + " --motion 50", nvr + " --hours 12"},
        {"24 h at 50 % is 12 h in JSON", nvr + " --motion 50 --json", nvr + " --hours 12 --json"},
        {"12 h at 25 % is 3 h for one channel", nvr + " --channel 3:hours=12,motion=25", nvr + " --channel 3:hours=3"},
        {"a plan at 50 %", tvi + " --motion 50 --target-days 30 --json", tvi + " --hours 12 --target-days 30 --json"},
        {"a share on a switched-off channel changes nothing", nvr + " --channel 2:record=off,motion=30 --json",
         nvr + " --channel 2:record=off --json"},
        {"100 % is continuous, no byte changed", nvr + " --motion 100 --json", nvr + " --json"},
        {"a batch line at 50 %", "--batch", "--batch", R"({"capacity": 4000, "channel": [{"motion": 50}]})",
         R"({"capacity": 4000, "channel": [{"recordHours": 12}]})"},
    };
    for (const SameAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun a = Cli(c.a, c.inA + "\n");
        const CliRun b = Cli(c.b, c.inB + "\n");
        EXPECT_EQ(a.code, 0) << a.err;
        EXPECT_EQ(a.out, b.out);
        // Two empty outputs would be equal as well, so equality alone would prove nothing.
        EXPECT_NE(a.out, "");
    }
}

// The motion way is offered only where a channel records on motion; it keeps to the target.
TEST(CliMotion, TheWaysOfferTheMotionShareOnlyOnMotion) {
    const std::string setup = "--model TVI --channels 16 --disks 2 --capacity 4000 --target-days 30 --ways --json";
    // Gives the plan's motion way, or null when none is offered, and the check without --motion
    // expects that null.
    const auto motionWay = [](const Json& plan) {
        for (const Json& way : plan["ways"])
            if (way["change"] == "motion") return way;
        return Json();
    };
    EXPECT_EQ(motionWay(Json::parse(Cli(setup).out)), Json());
    // Recording all the time, this recorder needs seven 4000 GB disks for 30 days, so two of them
    // at 90 % are still far short and a lower share is worth offering.
    const Json way = motionWay(Json::parse(Cli(setup + " --motion 90").out));
    ASSERT_FALSE(way.is_null());
    ASSERT_TRUE(way["value"].is_number()) << way;
    // At that share the disks reach 30 days, and at one percent more they do not.
    const int share = way["value"];
    const Json at = Json::parse(
        Cli("--model TVI --channels 16 --disks 2 --capacity 4000 --json --motion " + std::to_string(share)).out);
    const Json above = Json::parse(
        Cli("--model TVI --channels 16 --disks 2 --capacity 4000 --json --motion " + std::to_string(share + 1)).out);
    EXPECT_GE(at["days"].get<int>(), 30);
    EXPECT_LT(above["days"].get<int>(), 30);
    EXPECT_EQ(way["days"], at["days"]);
}

// --- the check at handover ---

std::string Rate(double gbPerDay) {
    // Rounds to two decimals as the sentence does: 662.18 GB in 72 hours is 220.7267 a day and
    // reads 220.73.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", gbPerDay);
    return digits;
}

// typedGB and typedHours are text, passed on exactly as a user would type them. The rate is
// gigabytes over hours times 24: 2665.25 GB in 168 hours, which is 7 days, makes 380.75 GB a day.
TEST(CliHandover, EveryCaseThroughTheOptionsAndABatchLine) {
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        const std::string args = std::string(kMixRecorder) + MixChannels() + " --measured-gb " + c.typedGB +
                                 " --measured-hours " + c.typedHours;
        // A second line: the time at the measured rate, and the sentence when more than 10 % off.
        const CliRun plain = Cli(args);
        EXPECT_EQ(plain.code, 0) << plain.err;
        std::string second = "At the measured " + Rate(c.gbPerDay) + " GB a day the disks keep " +
                             std::to_string(c.days) + " days " + std::to_string(c.hoursLeft) + " hours.";
        // An empty status means that no sentence follows, so the line ends after the hours.
        if (*c.status) second += std::string(" ") + c.status;
        EXPECT_EQ(plain.out, kMixResult + "\n" + second + "\n");
        EXPECT_EQ(plain.err, "");

        const CliRun json = Cli(args + " --json");
        ASSERT_EQ(json.code, 0) << json.err;
        const Json measured = Json::parse(json.out)["measured"];
        // The tolerance is half a unit of the third decimal, the most that rounding to three
        // decimals can move a figure.
        EXPECT_NEAR(measured["gbPerDay"].get<double>(), c.gbPerDay, 0.0005);
        EXPECT_EQ(measured["days"], c.days);
        EXPECT_EQ(measured["hours"], c.hoursLeft);
        EXPECT_NEAR(measured["ratio"].get<double>(), c.gbPerDay / kMotionMixDailyGB, 0.0005);
        // The percentage has no sign: a ratio of 0.8 and one of 1.2 both give 20.
        EXPECT_EQ(std::lround(std::fabs(measured["ratio"].get<double>() - 1) * 100), c.percent);

        // The batch keys take the figures as numbers; the answer is the --json one.
        const std::string keys = std::string(", \"measuredGB\": ") + c.typedGB + ", \"measuredHours\": " + c.typedHours;
        EXPECT_EQ(Cli("--batch --json", MixLine(keys)).out, json.out);
        EXPECT_EQ(Json::parse(Cli("--batch", MixLine(keys)).out)["measured"], measured);
    }
}

// --- refused values ---

TEST(CliLimits, BadValuesAreRefused) {
    // Limits are tried just outside their range, such as 0 and 65 for 1 to 64 bays. A message may
    // stop early: the row for 65 leaves out the range that the row for 0 spells out. Text that
    // does not read as a plain number is quoted in the message, a number out of range is not.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"--capacity 500 --bays 0", "drive bays 0 is not valid (expected a whole number from 1 to 64)"},
        {"--capacity 500 --bays 65", "drive bays 65 is not valid"},
        {"--capacity 500 --bays four", "drive bays \"four\" is not valid"},
        {"--capacity 500 --max-disk-tb 101", "largest disk 101 is not valid (expected a whole number from 1 to 100)"},
        {"--model NVR --capacity 500 --max-incoming-mbps 100001", "incoming bandwidth 100001 is not valid"},
        {"--model TVI --capacity 500 --max-incoming-mbps 128",
         "the incoming bandwidth is an NVR's limit, not one of TVI"},
        {"--model TVI --target-days 30 --max-incoming-mbps 128", "the incoming bandwidth is an NVR's limit"},
        {"--capacity 500 --motion 0", "motion share 0 is not valid (expected a whole percentage from 1 to 100)"},
        {"--capacity 500 --motion 101", "motion share 101 is not valid"},
        {"--capacity 500 --channel 2:motion=0", "channel 2: motion share 0 is not valid"},
        {"--capacity 500 --measured-gb 10", "measured gigabytes given without measured hours"},
        {"--capacity 500 --measured-hours 10", "measured hours given without measured gigabytes"},
        {"--capacity 500 --measured-gb 0 --measured-hours 72",
         "Enter the gigabytes the recorder has written since recording started (more than 0)."},
        {"--capacity 500 --measured-gb 662.18 --measured-hours 0",
         "Enter the hours since recording started (more than 0)."},
        {"--capacity 500 --measured-gb -1 --measured-hours 72", "measured gigabytes \"-1\" is not valid"},
        {"--capacity 500 --measured-gb 1.2345 --measured-hours 72", "measured gigabytes \"1.2345\" is not valid"},
        {"--capacity 500 --measured-gb 10 --measured-hours 1e3", "measured hours \"1e3\" is not valid"},
        {"--capacity 500 --measured-gb 3000000 --measured-hours 72", "measured gigabytes 3000000 is not valid"},
        {"--compare a.durnell b.durnell --bays 4", "--compare and --bays cannot be given together"},
    };
    for (const auto& c : cases) ExpectRefused(c.args, c.message);
    // A batch line's bad values are its error; the run goes on.
    const CliRun batch = Cli("--batch",
                             "{\"capacity\": 500, \"bays\": 0}\n"
                             "{\"capacity\": 500, \"measuredGB\": 0, \"measuredHours\": 5}\n"
                             "{\"capacity\": 500, \"disks\": 5, \"bays\": 4}\n"
                             "{\"capacity\": 500, \"channel\": [{\"motion\": 101}]}\n"
                             "{\"capacity\": 500, \"bays\": 4}\n");
    EXPECT_EQ(batch.code, 0);
    std::istringstream answers(batch.out);
    std::vector<Json> lines;
    for (std::string line; std::getline(answers, line);) lines.push_back(Json::parse(line));
    // Must hold before the lines are indexed, and it shows that each request got an answer even
    // after an error.
    ASSERT_EQ(lines.size(), 5u);
    // The first four requests are the bad ones. The fifth is good and proves that the run went on
    // past them.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(lines[i].contains("error")) << lines[i];
    EXPECT_EQ(lines[2]["error"], "5 disks do not fit the recorder's 4 drive bays");
    EXPECT_EQ(lines[4]["limits"], Json::parse(R"({"bays": 4})"));
}

// --save-setup keeps the limits, the shares and the measurement: the file answers as the options.
TEST(CliLimits, ASavedSetupKeepsTheAdditions) {
    TempDir dir;
    const std::string path = dir.File("site.durnell");
    // The options end in --json, so the run that saves also prints the answer with which the
    // opened file is compared.
    const std::string args = std::string(kMixRecorder) + MixChannels() +
                             " --bays 4 --max-incoming-mbps 128 --measured-gb 2665.25 --measured-hours 168 --json";
    const CliRun saved = Cli(args + " --save-setup " + path);
    ASSERT_EQ(saved.code, 0) << saved.err;
    // Gives nothing but the file, so each figure in the answer has to come from what was saved.
    const CliRun opened = Cli("--json --setup " + path);
    ASSERT_EQ(opened.code, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
    // Equal outputs would not show a limit lost in both runs, so the limits are also held to fixed
    // values.
    EXPECT_EQ(Json::parse(opened.out)["limits"], Json::parse(R"({"bays": 4, "maxIncomingMbps": 128})"));
}

}  // namespace
