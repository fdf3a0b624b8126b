// Disks in arrays through the command line: options, --json, batch lines, plans and setup files,
// against the one table of hand-checked cases every door shares.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "array_cases.h"
#include "cli_core.h"
#include "cli_run.h"
#include "temp_dir.h"

using namespace durnell_cli;
using Json = nlohmann::json;

namespace {

std::string SetupArgs(const ArrayCase& c) {
    return std::string("--model ") + ModelTypeName(c.model) + " --channels " + std::to_string(c.channels) +
           " --disks " + std::to_string(c.disks) + " --capacity " + std::to_string(c.capacity);
}

std::string ArrayArgs(const ArrayCase& c) {
    return SetupArgs(c) + " --array " + c.level + " --spares " + std::to_string(c.spares);
}

// The answer a case expects, with its array object, as --json writes them.
void ExpectAnswer(const Json& j, const ArrayCase& c) {
    EXPECT_EQ(j["text"], c.text);
    if (c.days >= 0) {
        EXPECT_EQ(j["days"], c.days);
        EXPECT_EQ(j["hours"], c.hours);
        EXPECT_EQ(j["reason"], nullptr);
    } else {
        EXPECT_EQ(j["days"], nullptr);
        EXPECT_EQ(j["reason"], c.reason);
    }
    EXPECT_EQ(j["usableGB"], c.usableGB);
    // Plain disks answer as they always did: without an array object.
    if (std::string(c.level) == "none" && c.spares == 0) {
        EXPECT_FALSE(j.contains("array"));
        return;
    }
    const Json& array = j["array"];
    EXPECT_EQ(array["level"], c.level);
    EXPECT_EQ(array["spares"], c.spares);
    EXPECT_EQ(array["dataDisks"], c.dataDisks);
    if (c.Allowed()) {
        EXPECT_EQ(array["arrayGB"], c.arrayGB);
        EXPECT_NEAR(array["arrayTiB"].get<double>(), c.arrayGB * 1e9 / 1099511627776.0, 0.0005);
    } else {
        EXPECT_EQ(array["arrayGB"], nullptr);
        EXPECT_EQ(array["arrayTiB"], nullptr);
    }
}

TEST(CliArray, EveryCaseThroughTheOptions) {
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        if (!c.Allowed()) {
            // Disks the level does not allow are bad input, whatever the output: the rule on
            // standard error, nothing on standard output (a batch line answers with the reason).
            for (const char* output : {"", " --json", " --csv"}) ExpectRefused(ArrayArgs(c) + output, c.reason);
            continue;
        }
        const CliRun json = Cli(ArrayArgs(c) + " --json");
        ASSERT_EQ(json.code, 0) << json.err;
        ExpectAnswer(Json::parse(json.out), c);
        const CliRun plain = Cli(ArrayArgs(c));
        EXPECT_EQ(plain.code, 0);
        EXPECT_EQ(plain.out, std::string(c.text) + "\n");
        EXPECT_EQ(plain.err, "");
    }
}

// The rule an array breaks is said, whatever its figures: the disks too few for the level, more
// spares than disks; a batch line answers with it, and never counts fewer than no data disks.
TEST(CliArray, DisksTheLevelRefusesAreBadInput) {
    const struct {
        const char* args;
        const char* rule;
    } cases[] = {
        {"--model NVR --capacity 8000 --disks 3 --array raid6", "RAID 6 needs at least 4 data disks"},
        {"--capacity 500 --disks 2 --array raid5 --spares 3", "there are more hot spares than disks"},
        {"--capacity 500 --disks 8 --array raid6 --spares 2147483647", "there are more hot spares than disks"},
    };
    for (const auto& c : cases) {
        ExpectRefused(c.args, std::string("durnell-cli: ") + c.rule + "\n");
        const CliRun line = Cli(std::string(c.args) + " --batch --json", "{}\n");
        ASSERT_EQ(line.code, 0);
        const Json answer = Json::parse(line.out);
        EXPECT_EQ(answer["reason"], c.rule);
        EXPECT_EQ(answer["array"]["dataDisks"], std::string(c.args).find("spares") == std::string::npos ? 3 : 0);
    }
}

TEST(CliArray, EveryCaseThroughBatchLinesUnderTheOptions) {
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        // The array from the command line applies to every line, as every option does.
        const CliRun run = Cli(
            std::string("--batch --json --array ") + c.level + " --spares " + std::to_string(c.spares),
            "{\"model\": \"" + std::string(ModelTypeName(c.model)) + "\", \"channels\": " + std::to_string(c.channels) +
                ", \"disks\": " + std::to_string(c.disks) + ", \"capacity\": " + std::to_string(c.capacity) + "}\n");
        ASSERT_EQ(run.code, 0) << run.err;
        ExpectAnswer(Json::parse(run.out), c);
    }
}

std::string LineOf(const ArrayCase& c) {
    return "{\"model\": \"" + std::string(ModelTypeName(c.model)) + "\", \"channels\": " + std::to_string(c.channels) +
           ", \"disks\": " + std::to_string(c.disks) + ", \"capacity\": " + std::to_string(c.capacity) +
           ", \"array\": \"" + c.level + "\", \"spares\": " + std::to_string(c.spares) + "}";
}

TEST(CliArray, EveryCaseAsABatchLineWithItsKeys) {
    std::string lines;
    for (const ArrayCase& c : kArrayCases) lines += LineOf(c) + "\n";
    const CliRun run = Cli("--batch --json", lines);
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream answers(run.out);
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        std::string answer;
        ASSERT_TRUE(std::getline(answers, answer));
        ExpectAnswer(Json::parse(answer), c);
    }
    // Bad values of the keys are the line's error; the run goes on.
    const CliRun bad = Cli("--batch",
                           "{\"capacity\": 500, \"array\": \"raid7\"}\n{\"capacity\": 500, \"array\": 5}\n"
                           "{\"capacity\": 500, \"spares\": -1}\n{\"capacity\": 500, \"array\": \"RAID1\", "
                           "\"disks\": 2}\n");
    EXPECT_EQ(bad.out,
              "{\"error\":\"disk array \\\"raid7\\\" is not valid (expected none, raid0, raid1, raid5, raid6 or "
              "raid10)\"}\n"
              "{\"error\":\"disk array \\\"5\\\" is not valid (expected none, raid0, raid1, raid5, raid6 or "
              "raid10)\"}\n"
              "{\"error\":\"hot spares -1 is not valid (expected a whole number from 0 to 2147483647)\"}\n"
              "{\"text\":\"8 days 19 hours\",\"days\":8,\"hours\":19,\"reason\":null}\n");
}

TEST(CliArray, SetupFilesKeepTheArrayAsVersion2) {
    TempDir dir;
    for (const ArrayCase& c : kArrayCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(std::to_string(&c - kArrayCases) + ".durnell");
        const CliRun saved = Cli(ArrayArgs(c) + " --save-setup " + path);
        if (!c.Allowed()) {
            EXPECT_EQ(saved.code, 2);  // refused before anything is written
            EXPECT_FALSE(std::ifstream(path).is_open());
            continue;
        }
        ASSERT_EQ(saved.code, 0) << saved.err;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool plain = std::string(c.level) == "none" && c.spares == 0;
        // Plain disks write today's file; an array one an older program refuses.
        EXPECT_NE(text.find(plain ? "\"version\": 1," : "\"version\": 2,"), std::string::npos) << text;
        EXPECT_EQ(text.find("\"array\"") == std::string::npos, plain) << text;
        const CliRun opened = Cli("--setup " + path + " --json");
        ASSERT_EQ(opened.code, 0) << opened.err;
        ExpectAnswer(Json::parse(opened.out), c);
        // Options change the file's array as they change its other values.
        const CliRun none = Cli("--setup " + path + " --array none --spares 0");
        EXPECT_EQ(none.out, Cli(SetupArgs(c)).out);
    }
}

TEST(CliArray, NoArrayAndNoSparesIsTodaysAnswerByteForByte) {
    for (const ArrayCase& c : kArrayCases) {
        if (std::string(c.level) != "none" || c.spares != 0) continue;
        SCOPED_TRACE(c.name);
        for (const char* extra : {"", " --json"}) {
            const CliRun with = Cli(ArrayArgs(c) + extra);
            const CliRun without = Cli(SetupArgs(c) + extra);
            EXPECT_EQ(with.out, without.out);
            EXPECT_EQ(without.out.find("\"array\""), std::string::npos);
        }
    }
}

TEST(CliArray, BadValuesExitWith2AndAMessage) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--capacity 500 --array raid7",
         "disk array \"raid7\" is not valid (expected none, raid0, raid1, raid5, "
         "raid6 or raid10)"},
        {"--capacity 500 --array 5", "disk array \"5\" is not valid"},
        {"--capacity 500 --spares -1", "hot spares -1 is not valid"},
        {"--capacity 500 --spares two", "hot spares \"two\" is not valid"},
        {"--capacity 500 --spares 2147483648", "hot spares"},
    };
    for (const auto& c : cases) ExpectRefused(c.args, c.message);
    // Letter case does not matter, as for the other names.
    EXPECT_EQ(Cli("--capacity 500 --disks 4 --array RAID5").out, "27 days 1 hour\n");
}

TEST(CliArray, PlansCountDataDisksAndSpares) {
    // TVI 16 channels, 30 days on 8 TB disks in RAID 6 with a spare: 6 data disks (4 x 8000 GB less
    // 6 x 68) record 34 days, so 7 disks in all; 5 data disks (24000 GB) fall short.
    const CliRun json =
        Cli("--model TVI --channels 16 --capacity 8000 --array raid6 --spares 1 --target-days 30 --json");
    ASSERT_EQ(json.code, 0) << json.err;
    const Json plan = Json::parse(json.out);
    EXPECT_EQ(plan["array"], Json::parse(R"({"level":"raid6","spares":1})"));
    const Json& row = plan["plans"][0];
    EXPECT_EQ(row["disks"], 7);
    EXPECT_EQ(row["dataDisks"], 6);
    EXPECT_EQ(row["arrayGB"], 32000);
    EXPECT_EQ(row["arrayTiB"], 29.104);  // the array's, not one disk's 7.276
    EXPECT_EQ(row["days"], 34);
    // One disk less is the next count the level allows: it falls short.
    const CliRun fewer = Cli("--model TVI --channels 16 --capacity 8000 --disks 6 --array raid6 --spares 1 --json");
    EXPECT_LT(Json::parse(fewer.out)["days"].get<int>(), 30);

    const CliRun text = Cli("--model TVI --channels 16 --capacity 8000 --array raid6 --spares 1 --target-days 30");
    EXPECT_EQ(text.out,
              "Disk array: RAID 6, hot spares: 1\n"
              "Disk Size           Disks Needed  Recording Time\n"
              "8000 GB (7.28 TiB)  7             34 days 15 hours\n");

    // A rule the array breaks whatever the count is said as the rule.
    const CliRun refused = Cli("--capacity 500 --array raid0 --spares 1 --target-days 30 --json");
    EXPECT_EQ(Json::parse(refused.out)["reason"], "spares need a redundant array");
    const CliRun refusedText = Cli("--capacity 500 --array raid0 --spares 1 --target-days 30");
    EXPECT_EQ(refusedText.out, "Hot spares need a redundant array.\n");
    // A table follows the level in every row: RAID 10 only ever plans an even count.
    const Json table = Json::parse(Cli("--model TVI --channels 16 --array raid10 --target-days 30 --json").out);
    for (const Json& p : table["plans"])
        if (!p["disks"].is_null()) {
            EXPECT_EQ(p["disks"].get<int>() % 2, 0) << p;
        }
}

}  // namespace
