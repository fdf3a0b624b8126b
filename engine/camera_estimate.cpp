/*
 * Prices a camera by looking up its picture size, codec factor and scene factor and multiplying
 * them in 64-bit integers, with one rounded division at the end. The range, the notes and the
 * per-channel update all build on that one estimate, so they agree on its figures. Nothing here
 * keeps state; only the per-channel update writes to its caller's data.
 */
#include "camera_estimate.h"

#include <algorithm>
#include <tuple>

#include "channel_config.h"
#include "enum_table.h"

namespace {

static_assert(enum_table::InOrder<&CameraCodecInfo::codec>(kCameraCodecs), "one row per codec, in order");
static_assert(enum_table::InOrder<&CameraSceneInfo::scene>(kCameraScenes), "one row per scene, in order");

// pixels × b × (64 / 1000) × (codec / 10) × (scene / 2) ÷ 1000, over one denominator.
constexpr std::int64_t kDenominator = std::int64_t{1000} * 10 * 2 * 1000;

// n ÷ d to the nearest whole number, halves up (n, d > 0).
constexpr std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d) { return (2 * n + d) / (2 * d); }

// 15900 as "15,900" (n from 0 up).
std::string Grouped(std::int64_t n) {
    // For 15900 the comma goes in at i = 2, where three digits remain; i > 0 keeps 900 from
    // becoming ",900".
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// The figure of the note: an estimate's own figure to the nearest hundred.
std::int64_t About(const CameraEstimate& e) { return RoundedQuotient(e.unclamped, 100) * 100; }

constexpr const char* kNoteText = "this camera needs about %1 kbit/s; the recorder's limit is %2";

}  // namespace

const CameraResolution* FindCameraResolution(int megapixels) {
    for (const CameraResolution& r : kCameraResolutions)
        if (r.megapixels == megapixels) return &r;
    return nullptr;
}

const CameraCodecInfo& CameraCodecOf(CameraCodec codec) { return enum_table::RowOf(kCameraCodecs, codec); }
const CameraSceneInfo& CameraSceneOf(CameraScene scene) { return enum_table::RowOf(kCameraScenes, scene); }

std::optional<CameraCodec> CameraCodecFromName(std::string_view name) {
    if (const CameraCodecInfo* info = enum_table::FindByName<&CameraCodecInfo::name>(kCameraCodecs, name))
        return info->codec;
    return std::nullopt;
}

std::optional<CameraScene> CameraSceneFromName(std::string_view name) {
    if (const CameraSceneInfo* info = enum_table::FindByName<&CameraSceneInfo::name>(kCameraScenes, name))
        return info->scene;
    return std::nullopt;
}

CameraEstimate EstimateCameraBitrate(const CameraModel& camera, int videoStandard) {
    CameraEstimate e;
    const CameraResolution* picture = FindCameraResolution(camera.megapixels);
    // An unknown megapixel count returns the defaults: not known, figures of zero and not over the
    // limit, so its note is empty.
    if (!picture) return e;
    e.known = true;
    // The first factor is 64-bit so that the whole product is: 12 MP at 30 frames/s passes 32 bits
    // once multiplied by 64. For 4 MP, H.264, normal, NTSC the quotient is 7077.888, rounded to
    // 7078.
    const std::int64_t numerator = std::int64_t{picture->width} * picture->height * BaseFrameRate(videoStandard) *
                                   kBitsPerPixelThousandths * CameraCodecOf(camera.codec).tenths *
                                   CameraSceneOf(camera.scene).halves;
    e.unclamped = RoundedQuotient(numerator, kDenominator);
    e.overLimit = e.unclamped > kMaxBitrate;
    // The limit is tested before the cast, so only a figure that fits an int is narrowed.
    // ClampBitrate still matters for small ones: 1 MP, h265+, quiet, NTSC gives 265 and becomes
    // 500.
    e.kbps = ClampBitrate(e.overLimit ? kMaxBitrate : static_cast<int>(e.unclamped));
    return e;
}

CameraRange CameraBitrateRange(int megapixels, CameraCodec codec, int videoStandard) {
    // For 4 MP H.264 at NTSC the unclamped figures are 3539 and 14156, so the busy end is cut to
    // 8192.
    return {EstimateCameraBitrate({megapixels, codec, CameraScene::Quiet}, videoStandard),
            EstimateCameraBitrate({megapixels, codec, CameraScene::Busy}, videoStandard)};
}

std::string CameraNoteText(const CameraEstimate& estimate) {
    if (!estimate.overLimit) return {};
    return FillArgs(kNoteText, {Grouped(About(estimate)), std::to_string(kMaxBitrate)});
}

std::string CameraNoteText(const CameraEstimate& estimate, const TextLookup& language) {
    if (!estimate.overLimit) return {};
    return FillArgs(language(CameraNoteKey()), {std::to_string(About(estimate)), std::to_string(kMaxBitrate)});
}

const char* CameraNoteKey() { return "CALCUL_CAMERA_OVER_LIMIT"; }

std::string CameraTipText(const CameraModel& camera, const TextLookup& language) {
    // The codec and scene labels are themselves looked up in the language before they fill the
    // tip.
    return FillArgs(language("CALCUL_CAMERA_CELL_TIP"),
                    {std::to_string(camera.megapixels), language(CameraCodecOf(camera.codec).labelKey),
                     language(CameraSceneOf(camera.scene).labelKey)});
}

static_assert(std::tuple_size_v<ChannelCameras> == ChannelConfig::kMaxChannels);

// Looks at all entries, even those past the channel count that ApplyCameraEstimates leaves out.
bool AnyCamera(const ChannelCameras& cameras) {
    for (const std::optional<CameraModel>& camera : cameras)
        if (camera) return true;
    return false;
}

void ApplyCameraEstimates(ChannelConfig& config, const ChannelCameras& cameras) {
    // Keeps the index inside the camera array whatever channel count the configuration holds.
    // Channels without a camera keep their bitrate; the others depend on the video standard, so a
    // change of standard needs another call.
    const int count = std::clamp(config.channelCount, 0, ChannelConfig::kMaxChannels);
    for (int i = 0; i < count; ++i)
        if (const std::optional<CameraModel>& camera = cameras[static_cast<std::size_t>(i)])
            config.bitrate[static_cast<std::size_t>(i)] = EstimateCameraBitrate(*camera, config.videoStandard).kbps;
}
