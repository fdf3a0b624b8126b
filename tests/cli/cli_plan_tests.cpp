/*
 * Runs the command line with a target recording time and checks the disks or the capacity it
 * plans. Fixed cases hold the JSON and text answers to known figures, while the table of sizes is
 * held to the program's own calculation, by running each planned row again as an ordinary setup.
 * Most JSON checks go through one helper that adds --json and parses the output. Further tests
 * cover refused targets, a setup file as the source of the recorder, and batches in which planned
 * and calculated lines are mixed.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "cli_run.h"
#include "temp_dir.h"

using namespace durnell_cli;
using Json = nlohmann::json;

namespace {

// Uses EXPECT because an ASSERT cannot be used in a function that returns a value. After a failed
// run, output that is not JSON makes parse throw, which fails the test too.
Json PlanOf(const std::string& args) {
    const CliRun run = Cli(args + " --json");
    EXPECT_EQ(run.code, 0) << args << ": " << run.err;
    return Json::parse(run.out);
}

// The fixed figures in the cases below rest on the defaults named here, so a changed default
// changes the expected plans as well.
constexpr const char* kTvi16 = "--model TVI --channels 16";  // 1080P at 30 frames/s, very high, 24 hours

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct PlanCase {
    const char* name;
    std::string args;
    const char* json;
};

class CliPlan : public ::testing::TestWithParam<PlanCase> {};

// Both sides are compared as parsed values, so the order of keys does not matter, but a null
// reason must still be present as a key.
TEST_P(CliPlan, AnswersInJson) {
    const PlanCase& c = GetParam();
    EXPECT_EQ(PlanOf(c.args), Json::parse(c.json));
}

// The same recorder is planned from both sides. A given capacity yields a count, which overshoots:
// 7 disks keep 30 days and 4 hours. A given count yields a capacity, which can meet the target
// exactly: 2 disks of 13753 GB. With both given, the capacity stays and the 2 disks are ignored.
// The cases without a plan keep an empty list and a reason, and 24856 days is just past 68 years.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPlan,
    ::testing::Values(
        PlanCase{
            "capacity_gives_the_disk_count", std::string(kTvi16) + " --capacity 4000 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"},
        PlanCase{
            "capacity_and_disk_count_plan_the_count",
            std::string(kTvi16) + " --capacity 4000 --disks 2 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"},
        PlanCase{
            "disk_count_gives_the_capacity", std::string(kTvi16) + " --disks 2 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":13753,"disks":2,"days":30,"hours":0}],"reason":null})j"},
        PlanCase{
            "hours_on_top_of_days", std::string(kTvi16) + " --disks 2 --target-days 30 --target-hours 12",
            R"j({"targetDays":30,"targetHours":12,"plans":[{"capacity":13982,"disks":2,"days":30,"hours":12}],"reason":null})j"},
        PlanCase{
            "hours_alone", "--model 960H --capacity 500 --target-hours 36",
            R"j({"targetDays":0,"targetHours":36,"plans":[{"capacity":500,"disks":1,"days":9,"hours":3}],"reason":null})j"},
        PlanCase{"nothing_records", std::string(kTvi16) + " --record off --target-days 30",
                 R"j({"targetDays":30,"targetHours":0,"plans":[],"reason":"no channel records"})j"},
        PlanCase{
            "no_bitrate", "--model TVI --channel 2:resolution=2CIF --capacity 4000 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[],"reason":"a recording channel's quality and resolution have no bitrate for this model"})j"},
        PlanCase{
            "disk_within_its_reserve", std::string(kTvi16) + " --capacity 68 --target-days 1",
            R"j({"targetDays":1,"targetHours":0,"plans":[],"reason":"a disk of this capacity holds no more than its reserve"})j"},
        PlanCase{
            "beyond_68_years", std::string(kTvi16) + " --capacity 4000 --target-days 24856",
            R"j({"targetDays":24856,"targetHours":0,"plans":[],"reason":"the target lies beyond the longest recording time the calculation can show (about 68 years)"})j"},
        PlanCase{
            "more_disks_than_32_bits",
            "--model NVR --channels 16 --frame-rate 2000000000 --capacity 69 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[],"reason":"more than 2147483647 disks would be needed"})j"},
        PlanCase{
            "disk_larger_than_32_bits", "--model NVR --channels 16 --frame-rate 2000000000 --disks 1 --target-days 30",
            R"j({"targetDays":30,"targetHours":0,"plans":[],"reason":"a disk larger than 2147483647 GB would be needed"})j"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each row of the table, calculated by the same program, reaches the target; one disk less does not.
TEST(CliPlanTable, EveryRowCalculatesToTheTargetAndOneDiskLessFallsShort) {
    const Json plan = PlanOf(std::string(kTvi16) + " --target-days 30");
    EXPECT_EQ(plan["reason"], nullptr);
    const int sizes[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
    // Must hold before the rows are indexed, since the loop takes one row for each size listed
    // here.
    ASSERT_EQ(plan["plans"].size(), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const Json& row = plan["plans"][i];
        SCOPED_TRACE(row.dump());
        EXPECT_EQ(row["capacity"], sizes[i] * 1000);
        const int disks = row["disks"];
        // Only the disk count is added to this setup, so the two runs below differ in nothing
        // else.
        const std::string setup = std::string(kTvi16) + " --capacity " + std::to_string(sizes[i] * 1000);
        const Json result = Json::parse(Cli(setup + " --disks " + std::to_string(disks) + " --json").out);
        EXPECT_EQ(result["days"], row["days"]);
        EXPECT_EQ(result["hours"], row["hours"]);
        // The target has no hours, so comparing whole days is enough.
        EXPECT_GE(result["days"].get<int>(), 30);
        // One disk cannot be reduced further, so such a row has no smaller setup to try.
        if (disks > 1) {
            const Json less = Json::parse(Cli(setup + " --disks " + std::to_string(disks - 1) + " --json").out);
            EXPECT_LT(less["days"].get<int>(), 30);
        }
    }
}

TEST(CliPlanTable, RowsBeyondTheLongestTimeSayWhy) {
    // The smallest NVR recording: one large disk already records beyond 68 years.
    const Json plan = PlanOf("--model NVR --frame-rate 2 --hours 1 --bitrate 500 --target-days 30");
    EXPECT_EQ(plan["reason"], nullptr);
    // One 1 TB disk already lasts 15744 days. A 24 TB disk holds 24 times as much, well over
    // 370000 days, against the 24856 that are refused as a target.
    EXPECT_EQ(plan["plans"][0], Json::parse(R"j({"capacity":1000,"disks":1,"days":15744,"hours":16})j"));
    // Row 13 is the last of the 14 sizes. It stays in the table with nulls and a reason of its
    // own, while the plan's reason remains null.
    EXPECT_EQ(
        plan["plans"][13],
        Json::parse(
            R"j({"capacity":24000,"disks":null,"days":null,"hours":null,"reason":"disks that reach the target record beyond the longest recording time the calculation can show (about 68 years)"})j"));
}

// The sentences here are worded differently from the JSON reasons for the same outcomes, so a
// change of wording has to be made for each form. Columns are as wide as their widest cell plus
// two spaces: 4000 GB (3.64 TiB) has 18 characters, so the second column starts after 20.
TEST(CliPlanText, ColumnsWordedByTheLanguageFile) {
    const struct {
        const char* name;
        std::string args;
        const char* text;
    } cases[] = {
        {"one answer", std::string(kTvi16) + " --capacity 4000 --target-days 30",
         "Disk Size           Disks Needed  Recording Time\n"
         "4000 GB (3.64 TiB)  7             30 days 4 hours\n"},
        {"no plan", std::string(kTvi16) + " --record off --target-days 30", "No channel records.\n"},
        {"table row without a plan",
         "--model NVR --frame-rate 2 --hours 1 --bitrate 500 --target-days 30 --capacity 24000",
         "Beyond about 68 years with the disks that reach the target, longer than the calculation can show.\n"},
        // The target is short; it is one disk of this size that records beyond the longest time.
        {"one disk already beyond the longest time", "--model 960H --target-days 30 --capacity 2147483647",
         "Beyond about 68 years with the disks that reach the target, longer than the calculation can show.\n"},
        {"a target beyond the longest time", "--model 960H --target-days 24856 --capacity 500",
         "Beyond about 68 years, the longest time the calculation can show.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, c.text);
    }
    const CliRun table = Cli(std::string(kTvi16) + " --target-days 30");
    // The inner find ends the heading and the outer one ends the first row, so substr keeps
    // exactly two lines. The first column is 19 wide although the 1 TB cell has 15 characters,
    // because longer cells such as 12 TB (10.91 TiB) further down set the width.
    EXPECT_EQ(table.out.substr(0, table.out.find('\n', table.out.find('\n') + 1) + 1),
              "Disk Size          Disks Needed  Recording Time\n"
              "1 TB (0.91 TiB)    30            30 days 15 hours\n");
}

TEST(CliPlan, RefusedTargets) {
    // A target of no time at all is refused, with or without a capacity. The other rows show that
    // an invalid channel count is still caught when planning, and that a plan cannot be saved as a
    // setup.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--target-days 0", "at least one hour"},
        {"--target-days 0 --target-hours 0 --capacity 500", "at least one hour"},
        {"--target-days -1", "target days -1 is not valid"},
        {"--target-hours 1.5", "target hours \"1.5\" is not valid"},
        {"--target-days 30 --channels 5", "channel count 5"},
        {"--target-days 30 --capacity 500 --save-setup plan.durnell", "a plan is not a setup"},
    };
    for (const auto& c : cases) ExpectRefused(c.args, c.message);
}

// A setup file carries its disks and capacity: the capacity stays and the disk count is planned.
TEST(CliPlan, SetupFilePlansTheDiskCountForItsCapacity) {
    TempDir dir;
    // The 2 disks in the file must not limit the plan: the answer is the same 7 disks as for
    // --capacity 4000 on the command line.
    const std::string file = dir.Write("site.durnell", R"({"format": "durnell-setup", "version": 1, "model": "TVI",
        "channels": 16, "disks": 2, "capacity": 4000})");
    EXPECT_EQ(
        PlanOf("--setup " + file + " --target-days 30"),
        Json::parse(
            R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"));
}

// The model and the channels on the command line serve as the base for each line. The second line
// gives the 7 disks that the first one plans and must come to the same 30 days and 4 hours.
TEST(CliPlanBatch, LinesWithATargetArePlannedTheOthersCalculated) {
    const CliRun run = Cli("--batch --model TVI --channels 16",
                           "{\"capacity\": 4000, \"targetDays\": 30}\n"
                           "{\"capacity\": 4000, \"disks\": 7}\n"
                           "{\"disks\": 2, \"targetDays\": 30, \"targetHours\": 12}\n"
                           "{\"disks\": 2, \"capacity\": 4000, \"targetDays\": 30}\n"
                           "{\"capacity\": 4000, \"targetDays\": -3}\n");
    // The last line's error is an answer in its place, not a failure of the run.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(
        run.out,
        R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"
        "\n"
        R"j({"text":"30 days 4 hours","days":30,"hours":4,"reason":null})j"
        "\n"
        R"j({"targetDays":30,"targetHours":12,"plans":[{"capacity":13982,"disks":2,"days":30,"hours":12}],"reason":null})j"
        "\n"
        R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"
        "\n"
        R"j({"error":"target days -3 is not valid (expected a whole number from 0 to 2147483647)"})j"
        "\n");
    // A target on the command line plans every line.
    const CliRun planned = Cli("--batch --model TVI --channels 16 --target-days 30", "{\"capacity\": 4000}\n");
    EXPECT_EQ(
        planned.out,
        R"j({"targetDays":30,"targetHours":0,"plans":[{"capacity":4000,"disks":7,"days":30,"hours":4}],"reason":null})j"
        "\n");
}

}  // namespace
