/*
 * Runs the command line in process and checks how a camera, given as megapixels, codec and scene,
 * becomes a channel's bitrate. A shared table of cases goes through --camera, --channel and batch
 * lines, and each form must give the table's result. Other tests hold the wording of refusals, the
 * trip through a saved setup file, and the agreement of two ways of reading a batch line.
 * RunCamera drives the command-line tests with fresh streams for each run, so nothing carries over
 * between runs except the setup file that one test writes and reopens.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "camera_cases.h"
#include "cli_core.h"
#include "quick_careful.h"
#include "setup_file.h"
#include "temp_dir.h"

using namespace durnell_cli;

namespace {

struct CameraRun {
    int code;
    std::string out, err;
};

// Takes the arguments by value because it adds to them. The shipped English language file goes
// last on every run, so the expected English texts do not hang on which language would otherwise
// be picked.
CameraRun RunCamera(std::vector<std::string> args, const std::string& input = "") {
    args.push_back("--lang-file");
    args.push_back(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Gives no --channels, so the callers rely on the default count, which the tests below take to be
// four.
std::vector<std::string> CaseArgs(const CameraCase& c) {
    return {"--model",    "NVR",
            "--standard", c.standard == StandardPal ? "PAL" : "NTSC",
            "--capacity", std::to_string(kCameraCaseCapacity)};
}

// getline drops each newline, and a newline at the end of the text adds no empty last entry:
// "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The separator depends on the option: a comma for --camera, a slash inside --channel, where a
// comma ends the value. For 4 MP, h265 and normal that is 4,h265,normal or 4/h265/normal.
std::string CameraForm(const CameraCase& c, char separator) {
    const std::string s(1, separator);
    return std::to_string(c.megapixels) + s + c.codec + s + c.scene;
}

// --camera, every --channel N:camera= and a batch line: the case's result and bitrate.
TEST(CliCamera, EveryFormGivesTheCasesAnswer) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> every = CaseArgs(c);
        every.insert(every.end(), {"--camera", CameraForm(c, ',')});
        const CameraRun all = RunCamera(every);
        EXPECT_EQ(all.code, 0);
        EXPECT_EQ(all.out, std::string(c.result) + "\n");
        // The note for each channel over the limit, on standard error.
        std::string notes;
        // An empty note in the table means the camera is within the limit, and standard error must
        // then be empty too. Otherwise the same line is expected four times, for channels 1 to 4
        // in order.
        if (*c.note)
            for (int n = 1; n <= 4; ++n) notes += "durnell-cli: channel " + std::to_string(n) + ": " + c.note + "\n";
        EXPECT_EQ(all.err, notes);

        std::vector<std::string> each = CaseArgs(c);
        // Naming the four channels one by one must come to the same answer as one --camera for all
        // of them.
        for (int n = 1; n <= 4; ++n)
            each.insert(each.end(), {"--channel", std::to_string(n) + ":camera=" + CameraForm(c, '/')});
        each.push_back("--json");
        const CameraRun json = RunCamera(each);
        // Stops the test here on a failed run, since parsing output that is not JSON would throw
        // and hide the real error.
        ASSERT_EQ(json.code, 0);
        const nlohmann::json answer = nlohmann::json::parse(json.out);
        EXPECT_EQ(answer["text"], c.result);
        for (const auto& channel : answer["channels"]) {
            EXPECT_EQ(channel["camera"]["mp"], c.megapixels);
            EXPECT_EQ(channel["camera"]["kbps"], c.kbps);
            // A missing note reads as an empty string, so cases with and without a note share this
            // one comparison.
            EXPECT_EQ(channel["camera"].value("note", ""), c.note);
        }
        EXPECT_EQ(json.err, "");  // --json carries the note itself

        const std::string camera = R"({"mp": )" + std::to_string(c.megapixels) + R"(, "codec": ")" + c.codec +
                                   R"(", "scene": ")" + c.scene + R"("})";
        // Batch channels have no numbers: the place in the list is the channel, so four equal
        // entries cover channels 1 to 4.
        const std::string line = R"({"channel": [{"camera": )" + camera + "}, {\"camera\": " + camera +
                                 "}, {\"camera\": " + camera + "}, {\"camera\": " + camera + "}]}\n";
        std::vector<std::string> batch = CaseArgs(c);
        batch.push_back("--batch");
        const CameraRun lines = RunCamera(batch, line + line);
        EXPECT_EQ(lines.code, 0);
        // Batch answers are JSON even without --json, one object to a line, so the text is taken
        // from the parsed first line.
        const std::string one = nlohmann::json::parse(Lines(lines.out).front()).at("text");
        EXPECT_EQ(one, c.result);
    }
}

// The rows cover a model that takes no camera, a bad value in each of the three parts, the wrong
// separator for each option, and a camera beside a typed bitrate. The second row names no model,
// so its message shows the default, 960H. In the row with commas under --channel the value is cut
// at the first comma, which is why the message quotes only "4".
TEST(CliCamera, RefusedWithExitCode2) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--model", "TVI", "--capacity", "500", "--camera", "4,h265,normal"},
         "channel 1: a camera's bitrate is estimated for the NVR model only, not for TVI"},
        {{"--capacity", "500", "--channel", "2:camera=4/h265/normal"},
         "channel 2: a camera's bitrate is estimated for the NVR model only, not for 960H"},
        {{"--model", "NVR", "--capacity", "500", "--camera", "7,h265,normal"},
         "camera megapixels 7 is not valid (expected 1, 2, 3, 4, 5, 6, 8 or 12)"},
        {{"--model", "NVR", "--capacity", "500", "--camera", "4,mjpeg,normal"},
         "camera codec \"mjpeg\" is not valid (expected h264, h265, h264+ or h265+)"},
        {{"--model", "NVR", "--capacity", "500", "--camera", "4,h265,night"},
         "camera scene \"night\" is not valid (expected quiet, normal or busy)"},
        {{"--model", "NVR", "--capacity", "500", "--camera", "4/h265/normal"},
         "camera \"4/h265/normal\" is not valid (expected MP,CODEC,SCENE, e.g. 4,h265,normal)"},
        {{"--model", "NVR", "--capacity", "500", "--channel", "1:camera=4,h265,normal"},
         "channel 1: camera \"4\" is not valid (expected MP/CODEC/SCENE, e.g. 4/h265/normal)"},
        {{"--model", "NVR", "--capacity", "500", "--camera", "4,h265,normal", "--bitrate", "3000"},
         "--bitrate and --camera cannot be given together"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const CameraRun run = RunCamera(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so a second message or a changed word fails the
        // row.
        EXPECT_EQ(run.err, std::string("durnell-cli: ") + c.message + "\n");
    }
    // A batch line for another model is an error line; the run goes on.
    const CameraRun batch = RunCamera(
        {"--capacity", "500", "--batch"},
        "{\"model\": \"TVI\", \"channel\": [{\"camera\": {\"mp\": 2, \"codec\": \"h264\", \"scene\": \"normal\"}}]}\n"
        "{\"model\": \"NVR\"}\n");
    EXPECT_EQ(batch.code, 0);
    EXPECT_EQ(Lines(batch.out).at(0),
              R"({"error":"channel 1: a camera's bitrate is estimated for the NVR model only, not for TVI"})");
    // This line gives no capacity of its own: the 500 from the command line still applies after
    // the failed line before it.
    EXPECT_EQ(Lines(batch.out).at(1).find("error"), std::string::npos);
}

// --save-setup keeps the camera (version 2); --setup reads it back, and a typed bitrate drops it.
TEST(CliCamera, ASavedSetupKeepsTheCamera) {
    TempDir dir;
    const std::string file = dir.path() + "/cameras.durnell";
    ASSERT_EQ(
        RunCamera({"--model", "NVR", "--capacity", "1000", "--channel", "2:camera=4/h265/normal", "--save-setup", file})
            .code,
        0);
    // Reads the file with the setup library first, so a fault in saving shows apart from one in
    // the command line's own reading.
    const durnell_setup::SetupRead read = durnell_setup::ReadSetupFile(file);
    ASSERT_FALSE(read.error);
    const durnell_setup::Calculation calc = durnell_setup::Resolve(read.setup.request);
    // Channel 2 is index 1. The estimate stands in the bitrate while the camera stays beside it; a
    // file that kept only the number would pass this check and fail the next.
    EXPECT_EQ(calc.config.bitrate[1], 4247);
    EXPECT_TRUE(calc.cameras[1].has_value());

    const CameraRun json = RunCamera({"--setup", file, "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.out)["channels"][1]["camera"]["kbps"], 4247);
    const CameraRun typed = RunCamera({"--setup", file, "--channel", "2:bitrate=3000", "--json"});
    EXPECT_FALSE(nlohmann::json::parse(typed.out)["channels"][1].contains("camera"));
    // PAL over the file's NTSC: the camera's estimate follows the standard.
    const CameraRun pal = RunCamera({"--setup", file, "--standard", "PAL", "--json"});
    // 4247 x 25 / 30 is about 3539, the ratio of the PAL and NTSC frame rates. A bitrate frozen
    // when the file was saved would still read 4247 here.
    EXPECT_EQ(nlohmann::json::parse(pal.out)["channels"][1]["camera"]["kbps"], 3539);
}

// Lines with a camera go the careful way, over any base: both ways answer alike, the quick way
// leaving no camera of one line to the next.
TEST(CliCamera, CameraLinesReadAlikeQuickAndCareful) {
    const Language english = OpenLanguage(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    const std::string camera = R"({"mp": 4, "codec": "h265", "scene": "normal"})";
    // Lines with a camera stand beside lines without one, so a camera left over would show. The
    // others hold a bitrate and a camera in one channel, a model that refuses cameras, a camera
    // without its scene, and the key in another letter case.
    const std::vector<std::string> lines = {
        R"({"model": "NVR", "capacity": 1000, "channel": [{}, {"camera": )" + camera + "}]}",
        R"({"model": "NVR", "standard": "PAL", "capacity": 1000, "channel": [{"bitrate": 2000, "camera": )" + camera +
            "}]}",
        R"({"model": "NVR", "capacity": 1000, "channel": [{"bitrate": 2000}]})",
        R"({"model": "NVR", "capacity": 1000})",
        R"({"model": "TVI", "capacity": 1000, "channel": [{"camera": )" + camera + "}]}",
        R"({"model": "NVR", "capacity": 1000, "channel": [{"camera": {"mp": 4, "codec": "h265"}}]})",
        R"({"model": "NVR", "channels": 4, "capacity": 1000, "channel": [{"Camera": )" + camera + "}]}",
    };
    // A base is the request a line is laid over, as options are in batch mode. The first stays as
    // constructed; the others set a camera for all channels, a camera for channel 3 alone, and a
    // plain bitrate.
    std::vector<std::pair<const char*, Request>> bases(4);
    bases[0].first = "no base";
    bases[1].first = "--camera";
    bases[1].second.allChannels.camera = CameraModel{8, CameraCodec::H264, CameraScene::Busy};
    bases[2].first = "--channel 3:camera=";
    bases[2].second.channels.push_back(durnell_setup::ParseChannelOption("3:camera=2/h264+/quiet"));
    bases[3].first = "--bitrate";
    bases[3].second.allChannels.bitrate = 1000;
    for (const std::string& line : lines)
        for (const auto& [name, base] : bases) {
            SCOPED_TRACE(line + " over " + name);
            // Differ returns an empty string when both ways agree. Seven lines over four bases
            // make 28 comparisons, and a refused line must be refused alike.
            EXPECT_EQ(quick_careful::Differ(line, base, english), "");
        }
}

}  // namespace
