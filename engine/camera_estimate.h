#pragma once
// The bitrate of an IP camera estimated from its megapixels, codec and scene, for an NVR channel.
// An NVR channel's bitrate is the stream's bitrate at the standard's base frame rate b (30 NTSC,
// 25 PAL), which the calculation scales by the channel's frame rate over b. The estimate is
//     kbit/s = pixels × b × 0.064 × codec × scene ÷ 1000,
// rounded to the nearest whole kbit/s (halves up), then clamped to 500..8192 as a typed bitrate is.
// What a caller may rely on:
// - The arithmetic is in whole numbers: no estimate depends on a floating-point rounding.
// - `kbps` is what the channel gets, exactly as if typed; `unclamped` is the formula's own figure, and
//   `overLimit` says the recorder's limit cut it, for the note ("this camera needs about 15,900
//   kbit/s; the recorder's limit is 8192").
// - It is an estimate: a measured bitrate always beats it.
// - Codec and scene names are spelled as files and the command line spell them ("h264", "h265",
//   "h264+", "h265+"; "quiet", "normal", "busy"); lookups ignore letter case and give nullopt for an
//   unknown name, as FindCameraResolution gives nullptr for an unknown megapixel count.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recording_time.h"

// The picture of a camera of so many megapixels.
struct CameraResolution {
    int megapixels;
    int width;
    int height;
};
inline constexpr std::array<CameraResolution, 8> kCameraResolutions{{
    {1, 1280, 720},
    {2, 1920, 1080},
    {3, 2048, 1536},
    {4, 2560, 1440},
    {5, 2592, 1944},
    {6, 3072, 2048},
    {8, 3840, 2160},
    {12, 4000, 3000},
}};
const CameraResolution* FindCameraResolution(int megapixels);

// Bits per pixel and frame of H.264 at a normal scene, in thousandths: 0.064 (2 MP about 4, 4 MP
// about 7, 8 MP about 16 Mbit/s at 30 frames/s, as sizing tools publish).
inline constexpr int kBitsPerPixelThousandths = 64;

enum class CameraCodec { H264, H265, H264Smart, H265Smart };
struct CameraCodecInfo {
    CameraCodec codec;
    const char* name;
    int tenths;  // the codec's factor in tenths of H.264's bitrate
    const char* labelKey;
};
// H.265 saves about 50 % in laboratory tests and 15-20 % in surveillance tests: 0.6 between them.
// Smart codecs save 50 % or more on quiet scenes.
inline constexpr std::array<CameraCodecInfo, 4> kCameraCodecs{{
    {CameraCodec::H264, "h264", 10, "CALCUL_CAMERA_CODEC_H264"},
    {CameraCodec::H265, "h265", 6, "CALCUL_CAMERA_CODEC_H265"},
    {CameraCodec::H264Smart, "h264+", 5, "CALCUL_CAMERA_CODEC_H264_SMART"},
    {CameraCodec::H265Smart, "h265+", 3, "CALCUL_CAMERA_CODEC_H265_SMART"},
}};

enum class CameraScene { Quiet, Normal, Busy };
struct CameraSceneInfo {
    CameraScene scene;
    const char* name;
    int halves;  // the scene's factor in halves of a normal scene's bitrate
    const char* labelKey;
};
// A busy scene needs three to four times a simple one: twice a normal one, four times a quiet one.
inline constexpr std::array<CameraSceneInfo, 3> kCameraScenes{{
    {CameraScene::Quiet, "quiet", 1, "CALCUL_CAMERA_SCENE_QUIET"},
    {CameraScene::Normal, "normal", 2, "CALCUL_CAMERA_SCENE_NORMAL"},
    {CameraScene::Busy, "busy", 4, "CALCUL_CAMERA_SCENE_BUSY"},
}};

const CameraCodecInfo& CameraCodecOf(CameraCodec codec);
const CameraSceneInfo& CameraSceneOf(CameraScene scene);
std::optional<CameraCodec> CameraCodecFromName(std::string_view name);
std::optional<CameraScene> CameraSceneFromName(std::string_view name);

struct CameraModel {
    int megapixels = 2;
    CameraCodec codec = CameraCodec::H264;
    CameraScene scene = CameraScene::Normal;
    friend bool operator==(const CameraModel&, const CameraModel&) = default;
};

struct CameraEstimate {
    bool known = false;          // false for a megapixel count the table does not have
    int kbps = 0;                // what the channel gets: the figure clamped as a typed bitrate
    std::int64_t unclamped = 0;  // the formula's figure
    bool overLimit = false;      // the figure is above the recorder's kMaxBitrate
};
CameraEstimate EstimateCameraBitrate(const CameraModel& camera, int videoStandard);

// The same camera from a quiet to a busy scene.
struct CameraRange {
    CameraEstimate quiet;
    CameraEstimate busy;
};
CameraRange CameraBitrateRange(int megapixels, CameraCodec codec, int videoStandard);

// The note for an estimate over the limit, the figure rounded to hundreds as an estimate deserves:
// "this camera needs about 15,900 kbit/s; the recorder's limit is 8192"; empty when within it.
std::string CameraNoteText(const CameraEstimate& estimate);
// The same through a language's texts (CameraNoteKey: %1 the figure, %2 the limit, both in digits).
std::string CameraNoteText(const CameraEstimate& estimate, const TextLookup& language);
const char* CameraNoteKey();
// Where a channel's bitrate came from, through a language's texts: "Estimated from the camera: 4 MP,
// H.265, Normal".
std::string CameraTipText(const CameraModel& camera, const TextLookup& language);

// The camera behind each channel's bitrate, beside the channel table (entry k is channel k+1);
// none where the bitrate was typed. A channel with a camera has the camera's estimate as its
// bitrate, for the table's video standard.
using ChannelCameras = std::array<std::optional<CameraModel>, 16>;
bool AnyCamera(const ChannelCameras& cameras);
// Sets the bitrate of every channel with a camera (up to the channel count) to its estimate.
struct ChannelConfig;
void ApplyCameraEstimates(ChannelConfig& config, const ChannelCameras& cameras);
