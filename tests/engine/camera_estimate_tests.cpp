/*
 * Holds the camera bitrate estimate to figures worked out independently of it. An estimate carries
 * the need rounded to whole kbit/s and the same figure held to the 500 to 8192 range, with a flag
 * for a need above the limit, and the note text is made from that estimate afterwards. Hand-worked
 * rows fix single values, a loop over the resolution, codec and scene tables compares the rest
 * with the formula, and the last tests cover the quiet-to-busy range, the note and the name
 * lookups. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "camera_estimate.h"
#include "channel_config.h"

namespace {

// Worked out by hand: width × height × b × 0.064 × codec × scene ÷ 1000, to the nearest kbit/s.
TEST(CameraEstimate, EveryRowCodecSceneAndStandard) {
    using enum CameraCodec;
    using enum CameraScene;
    // The exact product stands in each name, unclamped is that product rounded, and kbps is the
    // rounded figure after the clamp: 12079.596 becomes 12080 and then 8192.
    const struct {
        const char* name;
        int megapixels;
        CameraCodec codec;
        CameraScene scene;
        int standard;
        std::int64_t unclamped;
        int kbps;
    } cases[] = {
        // Every row, H.264 at a normal scene, NTSC (b = 30): pixels × 1.92 ÷ 1000.
        {"1 MP: 1769.472", 1, H264, Normal, StandardNtsc, 1769, 1769},
        {"2 MP: 3981.312 (about 4 Mbit/s)", 2, H264, Normal, StandardNtsc, 3981, 3981},
        {"3 MP: 6039.798", 3, H264, Normal, StandardNtsc, 6040, 6040},
        {"4 MP: 7077.888 (about 7 Mbit/s)", 4, H264, Normal, StandardNtsc, 7078, 7078},
        {"5 MP: 9674.588, over the limit", 5, H264, Normal, StandardNtsc, 9675, 8192},
        {"6 MP: 12079.596", 6, H264, Normal, StandardNtsc, 12080, 8192},
        {"8 MP: 15925.248 (about 16 Mbit/s)", 8, H264, Normal, StandardNtsc, 15925, 8192},
        {"12 MP: 23040", 12, H264, Normal, StandardNtsc, 23040, 8192},
        // PAL (b = 25): pixels × 1.6 ÷ 1000.
        {"1 MP PAL: 1474.56", 1, H264, Normal, StandardPal, 1475, 1475},
        {"2 MP PAL: 3317.76", 2, H264, Normal, StandardPal, 3318, 3318},
        {"3 MP PAL: 5033.165", 3, H264, Normal, StandardPal, 5033, 5033},
        {"4 MP PAL: 5898.24", 4, H264, Normal, StandardPal, 5898, 5898},
        {"5 MP PAL: 8062.157, just within", 5, H264, Normal, StandardPal, 8062, 8062},
        {"6 MP PAL: 10066.330", 6, H264, Normal, StandardPal, 10066, 8192},
        {"8 MP PAL: 13271.04", 8, H264, Normal, StandardPal, 13271, 8192},
        {"12 MP PAL: 19200", 12, H264, Normal, StandardPal, 19200, 8192},
        // Every codec, 4 MP at a normal scene, NTSC.
        {"H.265 × 0.6: 4246.733", 4, H265, Normal, StandardNtsc, 4247, 4247},
        {"H.264+ × 0.5: 3538.944", 4, H264Smart, Normal, StandardNtsc, 3539, 3539},
        {"H.265+ × 0.3: 2123.366", 4, H265Smart, Normal, StandardNtsc, 2123, 2123},
        // Every scene, 4 MP H.265, NTSC.
        {"quiet × 0.5: 2123.366", 4, H265, Quiet, StandardNtsc, 2123, 2123},
        {"busy × 2: 8493.466, over the limit", 4, H265, Busy, StandardNtsc, 8493, 8192},
        // The clamp at the bottom: raised to 500 as a typed bitrate is, and no note.
        {"1 MP PAL H.265+ quiet: 221.184", 1, H265Smart, Quiet, StandardPal, 221, 500},
    };
    for (const auto& c : cases) {
        const CameraEstimate e = EstimateCameraBitrate({c.megapixels, c.codec, c.scene}, c.standard);
        EXPECT_EQ(e.known, true) << c.name;
        EXPECT_EQ(e.unclamped, c.unclamped) << c.name;
        EXPECT_EQ(e.kbps, c.kbps) << c.name;
        // The flag has to come from the unclamped figure, because kbps stops at 8192: 5 MP in PAL
        // needs 8062 and stays unflagged, in NTSC it needs 9675 and is flagged. Being raised to
        // 500 sets no flag.
        EXPECT_EQ(e.overLimit, c.unclamped > 8192) << c.name;
    }
}

// Every combination against the formula in floating point: no figure of the table lies near enough
// to a half for the two to part.
TEST(CameraEstimate, EveryCombinationFollowsTheFormula) {
    int combinations = 0;
    for (const CameraResolution& r : kCameraResolutions)
        for (const CameraCodecInfo& codec : kCameraCodecs)
            for (const CameraSceneInfo& scene : kCameraScenes)
                for (int standard : {StandardNtsc, StandardPal}) {
                    // Codec factors are kept in tenths and scene factors in halves, so H.265 at a
                    // busy scene is 6 / 10 × 4 / 2 = 1.2.
                    const double factor = codec.tenths / 10.0 * (scene.halves / 2.0);
                    const double kbps =
                        static_cast<double>(r.width) * r.height * BaseFrameRate(standard) * 0.064 * factor / 1000;
                    const CameraEstimate e = EstimateCameraBitrate({r.megapixels, codec.codec, scene.scene}, standard);
                    // Adding a half and taking the floor rounds to the nearest whole: 6039.798 +
                    // 0.5 gives 6040.
                    EXPECT_EQ(e.unclamped, static_cast<std::int64_t>(std::floor(kbps + 0.5)))
                        << r.megapixels << " MP " << codec.name << " " << scene.name << " " << standard;
                    ++combinations;
                }
    // The product of the table sizes, 192, catches a row added or lost, which the loops alone
    // would follow without a word.
    EXPECT_EQ(combinations, 8 * 4 * 3 * 2);
}

TEST(CameraEstimate, RangeAndNote) {
    const CameraRange range = CameraBitrateRange(2, CameraCodec::H265, StandardNtsc);
    EXPECT_EQ(range.quiet.kbps, 1194);  // 3981.312 × 0.6 × 0.5 = 1194.394
    EXPECT_EQ(range.busy.kbps, 4778);   // 3981.312 × 0.6 × 2 = 4777.574

    const CameraEstimate eight = EstimateCameraBitrate({8, CameraCodec::H264, CameraScene::Normal}, StandardNtsc);
    // The note rounds the need to hundreds: 15925 reads as 15,900, and 46080 below as 46,100.
    EXPECT_EQ(CameraNoteText(eight), "this camera needs about 15,900 kbit/s; the recorder's limit is 8192");
    const CameraEstimate twelve = EstimateCameraBitrate({12, CameraCodec::H264, CameraScene::Busy}, StandardNtsc);
    EXPECT_EQ(CameraNoteText(twelve), "this camera needs about 46,100 kbit/s; the recorder's limit is 8192");
    const std::map<std::string, std::string> polish = {
        {CameraNoteKey(), "Kamera potrzebuje ok. %1 kbit/s (limit %2)."}};
    // The lookup throws for a key other than CameraNoteKey(), so the test fails if the note asks
    // for another text. In a looked-up text %1 takes the need and %2 the limit, without a
    // thousands separator.
    EXPECT_EQ(CameraNoteText(eight, [&](const char* key) { return polish.at(key); }),
              "Kamera potrzebuje ok. 15900 kbit/s (limit 8192).");
    const CameraEstimate within = EstimateCameraBitrate({4, CameraCodec::H264, CameraScene::Normal}, StandardNtsc);
    EXPECT_EQ(CameraNoteText(within), "");
}

TEST(CameraEstimate, NamesAndUnknownCameras) {
    for (const CameraCodecInfo& c : kCameraCodecs) EXPECT_EQ(CameraCodecFromName(c.name), c.codec) << c.name;
    for (const CameraSceneInfo& s : kCameraScenes) EXPECT_EQ(CameraSceneFromName(s.name), s.scene) << s.name;
    EXPECT_EQ(CameraCodecFromName("H265+"), CameraCodec::H265Smart);
    EXPECT_EQ(CameraSceneFromName("Busy"), CameraScene::Busy);
    for (const char* unknown : {"", "h.264", "h266", "h264 ", "mjpeg"})
        EXPECT_EQ(CameraCodecFromName(unknown), std::nullopt) << unknown;
    EXPECT_EQ(CameraSceneFromName("calm"), std::nullopt);
    // Sizes between rows, such as 7 and 10, are refused rather than moved to the nearest row, and
    // the estimate reports that through known.
    for (int megapixels : {0, 7, 10, 13, -2}) {
        EXPECT_EQ(FindCameraResolution(megapixels), nullptr) << megapixels;
        EXPECT_EQ(EstimateCameraBitrate({megapixels}, StandardNtsc).known, false) << megapixels;
    }
}

}  // namespace
