/*
 * Checks that a camera, given as megapixels, codec and scene, sets the bitrate of its channel.
 * Cameras enter as JSON or as option text, are gathered in a Request, and Resolve turns that into
 * a Calculation holding both the bitrates and the cameras. The tests follow this path for the
 * shared kCameraCases, then cover precedence against a typed bitrate, the wording of refusals, the
 * round trip through a setup file, and QuickCalculation, which has to decline input with a camera.
 */
#include <gtest/gtest.h>

#include <string>

#include "camera_cases.h"
#include "setup_file.h"
#include "setup_request.h"

using namespace durnell_setup;

namespace {

// Whatever is not PAL is named NTSC, so a case has to use one of these two standards.
const char* StandardName(int standard) { return standard == StandardPal ? "PAL" : "NTSC"; }

// The codec and scene go into the JSON unescaped, so a case may hold plain names but no quotes or
// backslashes.
std::string CameraJson(const CameraCase& c) {
    return R"({"mp": )" + std::to_string(c.megapixels) + R"(, "codec": ")" + c.codec + R"(", "scene": ")" + c.scene +
           R"("})";
}

// Both lookups are dereferenced unchecked, so a case must use a codec and a scene that the program
// knows.
CameraModel CameraOf(const CameraCase& c) {
    return {c.megapixels, *CameraCodecFromName(c.codec), *CameraSceneFromName(c.scene)};
}

// Reading and resolving share one try, so it makes no difference which of them refuses. Another
// kind of exception passes through and fails the test, and "not refused" matches none of the
// expected messages.
std::string RefusalOf(const std::string& json) {
    try {
        (void)Resolve(RequestFromJson(json));
    } catch (const InputError& e) {
        return e.message();
    }
    return "not refused";
}

// The same camera through a batch line, --camera and --channel N:camera=: the same bitrate.
TEST(CameraSetup, EveryFormGivesTheCasesBitrate) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        // The position in the list is the channel: the empty first entry leaves channel 1 at its
        // defaults, and the camera belongs to channel 2, index 1 in the results.
        const std::string line = R"({"model": "NVR", "standard": ")" + std::string(StandardName(c.standard)) +
                                 R"(", "capacity": 1000, "channel": [{}, {"camera": )" + CameraJson(c) + "}]}";
        const Calculation fromLine = Resolve(RequestFromJson(line));
        EXPECT_EQ(fromLine.config.bitrate[1], c.kbps);
        EXPECT_EQ(fromLine.config.bitrate[0], 4096);  // a channel without a camera keeps its bitrate
        EXPECT_EQ(fromLine.cameras[1], CameraOf(c));
        EXPECT_FALSE(fromLine.cameras[0].has_value());

        Request options;
        options.modelType = ModelNvr;
        options.videoStandard = c.standard;
        options.capacity = 1000;
        const std::string form = std::to_string(c.megapixels) + "," + c.codec + "," + c.scene;
        // A camera for all channels has to reach the four channels checked below, not just the
        // first.
        options.allChannels.camera = CameraFromText(form, ',');
        const Calculation every = Resolve(options);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(every.config.bitrate[i], c.kbps);

        // Clearing allChannels leaves the option for channel 2 as the one source of a camera, so
        // the earlier setting cannot make the check pass.
        options.allChannels = {};
        std::string channel = "2:camera=" + form;
        // A comma separates the settings within a channel option, so the camera's own parts are
        // joined by slashes there: "2:camera=4,h265,normal" becomes "2:camera=4/h265/normal". The
        // replacement starts after "2:".
        std::replace(channel.begin() + 2, channel.end(), ',', '/');
        options.channels.push_back(ParseChannelOption(channel));
        EXPECT_EQ(Resolve(options).config.bitrate[1], c.kbps);
        EXPECT_EQ(Resolve(options).cameras[1], CameraOf(c));
    }
}

// A bitrate and a camera are one source: the later replaces the other; in one JSON entry (a file
// writes both) the camera decides.
TEST(CameraSetup, ATypedBitrateDropsTheCameraAndTheLaterCounts) {
    // 4247 is the bitrate of the 4 megapixel h265 camera in a normal scene, so seeing it means the
    // camera decided; 2000 and 3000 are typed values. The last case lays a quality over channel 1,
    // which says nothing about the bitrate and so must leave the camera in place.
    const struct {
        const char* name;
        std::vector<const char*> channelOptions;
        const char* line;  // laid over them as a batch line is
        int kbps;
        bool camera;
    } cases[] = {
        {"camera then bitrate", {"1:camera=4/h265/normal", "1:bitrate=3000"}, "{}", 3000, false},
        {"bitrate then camera", {"1:bitrate=3000", "1:camera=4/h265/normal"}, "{}", 4247, true},
        {"in one option, the later", {"1:camera=4/h265/normal,bitrate=3000"}, "{}", 3000, false},
        {"in one option, the camera later", {"1:bitrate=3000,camera=4/h265/normal"}, "{}", 4247, true},
        {"a line's bitrate over an option's camera",
         {"1:camera=4/h265/normal"},
         R"({"channel": [{"bitrate": 2000}]})",
         2000,
         false},
        {"a line's camera over an option's bitrate",
         {"1:bitrate=2000"},
         R"({"channel": [{"camera": {"mp": 4, "codec": "h265", "scene": "normal"}}]})",
         4247,
         true},
        {"one entry with both: the camera decides",
         {},
         R"({"channel": [{"bitrate": 2000, "camera": {"mp": 4, "codec": "h265", "scene": "normal"}}]})",
         4247,
         true},
        {"the other channels' settings stay",
         {"1:camera=4/h265/normal"},
         R"({"channel": [{"quality": "L"}]})",
         4247,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request request;
        request.modelType = ModelNvr;
        request.capacity = 1000;
        // The order counts: options are appended as typed, and the line is laid over them
        // afterwards, so a later source can replace an earlier one.
        for (const char* option : c.channelOptions) request.channels.push_back(ParseChannelOption(option));
        request.Overlay(RequestFromJson(c.line));
        const Calculation calc = Resolve(request);
        EXPECT_EQ(calc.config.bitrate[0], c.kbps);
        // The bitrate alone would not show a camera left behind by a typed value, so its presence
        // is checked too.
        EXPECT_EQ(calc.cameras[0].has_value(), c.camera);
    }
}

TEST(CameraSetup, RefusalsSayWhatIsWrongAndWhere) {
    // The prefix opens the second channel's entry, which is why the messages begin with "channel
    // 2:". Each case that uses it supplies the camera's value and the closing brackets.
    const std::string nvr = R"({"model": "NVR", "capacity": 1000, "channel": [{}, {"camera": )";
    const struct {
        std::string json;
        const char* message;
    } cases[] = {
        {R"({"model": "TVI", "capacity": 1000, "channel": [{}, {"camera": {"mp": 4, "codec": "h265", "scene": "busy"}}]})",
         "channel 2: a camera's bitrate is estimated for the NVR model only, not for TVI"},
        {nvr + R"({"mp": 7, "codec": "h265", "scene": "busy"}}]})",
         "channel 2: camera megapixels 7 is not valid (expected 1, 2, 3, 4, 5, 6, 8 or 12)"},
        {nvr + R"({"mp": 1e30, "codec": "h265", "scene": "busy"}}]})",
         "channel 2: camera megapixels 1e30 is not valid (expected 1, 2, 3, 4, 5, 6, 8 or 12)"},
        {nvr + R"({"mp": "4", "codec": "h265", "scene": "busy"}}]})",
         "channel 2: camera megapixels must be a whole number, not a string"},
        {nvr + R"({"mp": 4, "codec": "h266", "scene": "busy"}}]})",
         "channel 2: camera codec \"h266\" is not valid (expected h264, h265, h264+ or h265+)"},
        {nvr + R"({"mp": 4, "codec": "h265", "scene": "calm"}}]})",
         "channel 2: camera scene \"calm\" is not valid (expected quiet, normal or busy)"},
        {nvr + R"({"mp": 4, "codec": 265, "scene": "busy"}}]})",
         "channel 2: camera codec must be a name, not a fraction"},
        {nvr + R"({"mp": 4, "scene": "busy"}}]})",
         "channel 2: camera has no \"codec\" (expected {\"mp\": MP, \"codec\": CODEC, \"scene\": SCENE})"},
        {nvr + R"({"mp": 4, "codec": "h265", "scene": "busy", "fps": 30}}]})",
         "channel 2: camera: unknown field \"fps\" (expected mp, codec, scene)"},
        {nvr + R"("4,h265,busy"}]})",
         "channel 2: camera must be an object {\"mp\": MP, \"codec\": CODEC, \"scene\": SCENE}, not a string"},
    };
    // The messages are compared whole, so the wording, the quoted value and the list of expected
    // values are all fixed here. A number is quoted as it was typed: 1e30 stays 1e30.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(RefusalOf(c.json), c.message);
    }
    // CameraFromText knows no channel, so these messages lack the "channel 2:" prefix. Digits too
    // large for a 32-bit int, such as 99999999999, are still quoted in full, while a word such as
    // "four" appears in quotes.
    for (const auto& [text, message] : {
             std::pair{"4,h265", "camera \"4,h265\" is not valid (expected MP,CODEC,SCENE, e.g. 4,h265,normal)"},
             std::pair{"4,h265,normal,x",
                       "camera \"4,h265,normal,x\" is not valid (expected MP,CODEC,SCENE, e.g. 4,h265,normal)"},
             std::pair{"four,h265,normal",
                       "camera megapixels \"four\" is not valid (expected 1, 2, 3, 4, 5, 6, 8 or 12)"},
             std::pair{"99999999999,h265,normal",
                       "camera megapixels 99999999999 is not valid (expected 1, 2, 3, 4, 5, 6, 8 or 12)"},
         }) {
        SCOPED_TRACE(text);
        try {
            (void)CameraFromText(text, ',');
            // Reached when nothing was thrown; without it an accepted text would pass unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const InputError& e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}

// A file with a camera is version 2, so a program that knows only version 1 refuses it as newer;
// it reads back with the same cameras and bitrates. Without one it stays version 1.
TEST(CameraSetup, AFileKeepsItsCamerasAsVersion2) {
    for (const CameraCase& c : kCameraCases) {
        SCOPED_TRACE(c.name);
        Request request;
        request.modelType = ModelNvr;
        request.videoStandard = c.standard;
        request.capacity = kCameraCaseCapacity;
        // ParseChannelOption gives the channel and its settings; the settings alone are taken and
        // paired with channel 3 again.
        request.channels.push_back(
            {3, ParseChannelOption("3:camera=" + std::to_string(c.megapixels) + "/" + c.codec + "/" + c.scene).second});
        const Calculation calc = Resolve(request);
        const std::string text = SetupText(calc.config, 1, kCameraCaseCapacity, {}, {}, {}, {{}, calc.cameras});
        EXPECT_NE(text.find("\"version\": 2,"), std::string::npos);
        // The camera follows the bitrate as the last member, so the entry ends with two braces,
        // the camera's and the channel's. The names come from CameraCodecOf and CameraSceneOf, the
        // writer's spelling rather than the case's.
        const std::string entry = ", \"bitrate\": " + std::to_string(c.kbps) + ", \"camera\": " + R"({"mp": )" +
                                  std::to_string(c.megapixels) + R"(, "codec": ")" +
                                  CameraCodecOf(CameraOf(c).codec).name + R"(", "scene": ")" +
                                  CameraSceneOf(CameraOf(c).scene).name + "\"}}";
        EXPECT_NE(text.find(entry), std::string::npos) << text;
        const SetupRead read = ParseSetup(text);
        ASSERT_FALSE(read.error) << read.error.detail;
        ChannelConfig values;
        ChannelCameras cameras;
        // The check fills values and cameras from what was read, and both must equal the
        // calculation the file was written from.
        ASSERT_FALSE(CheckSetupForTable(read.setup, std::vector<int>{ModelNvr}, values, &cameras));
        EXPECT_EQ(cameras, calc.cameras);
        EXPECT_EQ(values.bitrate, calc.config.bitrate);
        EXPECT_EQ(SetupFileVersion({{}, cameras}), 2);
    }
    EXPECT_EQ(SetupFileVersion({}), 1);
    EXPECT_NE(SetupText(RebuiltChannelConfig(StandardNtsc, ModelNvr, 4), 1, 500).find("\"version\": 1,"),
              std::string::npos);
    // A hand-written version 1 file with a camera reads as well; a version 3 one is newer.
    const std::string body =
        R"(, "model": "NVR", "channel": [{"camera": {"mp": 2, "codec": "h264", "scene": "normal"}}]})";
    EXPECT_FALSE(ParseSetup(R"({"format": "durnell-setup", "version": 1)" + body).error);
    EXPECT_EQ(ParseSetup(R"({"format": "durnell-setup", "version": 3)" + body).error.problem,
              SetupProblem::NewerVersion);
    // A camera for another model names the key.
    const SetupRead tvi = ParseSetup(
        R"({"format": "durnell-setup", "version": 2, "model": "TVI", "channel": [{"camera": {"mp": 2, "codec": "h264", "scene": "normal"}}]})");
    EXPECT_EQ(tvi.error.problem, SetupProblem::BadValue);
    // The key counts channels from 1, although the camera is the first entry of the list.
    EXPECT_EQ(tvi.error.key, "channel 1: camera");
}

// Lines with a camera go the careful way, and the quick way leaves no camera behind for the next.
TEST(CameraSetup, TheQuickWayLeavesCamerasToTheCarefulOne) {
    Calculation out;
    const std::string camera =
        R"({"model": "NVR", "capacity": 500, "channel": [{"camera": {"mp": 4, "codec": "h265", "scene": "normal"}}]})";
    // False means the quick way declined the line. It must do so for a camera in the line itself
    // and, below, for one that comes from the base request while the line has none.
    EXPECT_FALSE(QuickCalculation(camera, {}, out));
    Request base;
    base.allChannels.camera = CameraModel{4, CameraCodec::H265, CameraScene::Normal};
    EXPECT_FALSE(QuickCalculation(R"({"model": "NVR", "capacity": 500})", base, out));
    // out is reused from line to line. A camera planted here must be gone after a quick
    // calculation, or it would be reported for a line that never named one.
    out.cameras[0] = CameraModel{};
    ASSERT_TRUE(QuickCalculation(R"({"model": "NVR", "capacity": 500})", {}, out));
    EXPECT_FALSE(AnyCamera(out.cameras));
}

}  // namespace
