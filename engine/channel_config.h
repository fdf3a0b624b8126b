#pragma once
#include <array>
#include <cstdint>
#include <span>

// The values behind the channel table; entry k is channel k+1 (grid row k+1).
struct ChannelConfig {
    static constexpr int kMaxChannels = 16;
    using Column = std::array<std::int32_t, kMaxChannels>;

    Column record{};
    Column bitrate{};
    Column resolution{};
    Column frameRate{};
    Column recordHours{};
    Column quality{};

    std::int32_t videoStandard = 0;
    std::int32_t modelType = 0;
    std::int32_t channelCount = 4;
    std::int32_t isNvr = 0;
};

enum ModelType : std::int32_t {
    Model960H = 0,
    ModelHdSdi = 1,
    ModelHdSdiUniv = 2,
    ModelNvr = 3,
    ModelTvi = 4,
    ModelCvi = 5,
    ModelAhd720P = 6,
    ModelTypeCount = 7,
};

enum VideoStandard : std::int32_t { StandardNtsc = 0, StandardPal = 1 };

// The channel counts a recorder has, as the channel-count list offers them.
inline constexpr std::array<int, 3> kChannelCounts = {4, 8, 16};
// The place of a channel count in kChannelCounts (tables kept per count); -1 for any other count.
constexpr int ChannelCountIndex(int channelCount) {
    int index = -1;  // without a branch: batch lines ask it for every line
    for (std::size_t i = 0; i < kChannelCounts.size(); ++i)
        index = kChannelCounts[i] == channelCount ? static_cast<int>(i) : index;
    return index;
}

enum QualityCode : std::int32_t {
    QualityVeryLow = 0,
    QualityLow = 1,
    QualityMedium = 2,
    QualityHigh = 3,
    QualityVeryHigh = 4,
};

enum ResolutionCode : std::int32_t {
    ResCif = 1,
    Res2Cif = 2,
    ResD1 = 3,
    Res960H = 4,
    Res720P = 10,
    Res1080P = 24,
};

// Names as the model-type list shows them; nullptr outside 0..6.
const char* ModelTypeName(int modelType);
// Fixed resolution texts ("CIF", "2CIF", ...); nullptr for an unknown code.
const char* ResolutionName(int resolution);

constexpr int BaseFrameRate(int videoStandard) { return videoStandard == StandardPal ? 25 : 30; }

// The frame-rate menu of each video standard as the channel table shows it, top to bottom; 0 is
// "off". The rates up to the standard's base rate can be chosen; those above it are shown grayed
// and never chosen (the recorders cannot record them). The window's menu table agrees (checked at
// compile time by the engine tests).
inline constexpr std::array<int, 12> kNtscFrameRateMenu = {0, 2, 3, 4, 5, 6, 8, 10, 15, 30, 60, 120};
inline constexpr std::array<int, 11> kPalFrameRateMenu = {0, 2, 3, 4, 5, 6, 8, 13, 25, 50, 100};
constexpr std::span<const int> FrameRateMenu(int videoStandard) {
    if (videoStandard == StandardPal) return kPalFrameRateMenu;
    return kNtscFrameRateMenu;
}
// The rates a person can choose from the menu, "off" first, the base rate last.
constexpr std::span<const int> ChoosableFrameRates(int videoStandard) {
    const std::span<const int> menu = FrameRateMenu(videoStandard);
    std::size_t n = 0;
    while (n < menu.size() && menu[n] <= BaseFrameRate(videoStandard)) ++n;
    return menu.first(n);
}

// Column widths of the two layouts of the channel table.
const std::array<int, 6>& LayoutWidths(bool isNvr);

// The model's default resolution after a rebuild; 0 for NVR's "unchanged" and for unknown models.
int DefaultResolution(int modelType);

// Language keys of the quality texts, indexed by QualityCode.
const char* QualityKey(int quality);
// Short names of the qualities as files and the command line spell them ("VL" ... "VH"); nullptr
// outside 0..4.
const char* QualityName(int quality);

// The values a table rebuild gives channels 1..channelCount: recording, very high quality, the
// model's default resolution (NVR: 1080P, bitrate 4096), the base frame rate, 24 hours a day.
// A model type outside the list keeps the resolutions as they are. The table settings are the
// caller's to set.
void ApplyRebuildDefaults(ChannelConfig& config, int videoStandard, int modelType, int channelCount);
// A new configuration with those table settings and the rebuild's channel values.
ChannelConfig RebuiltChannelConfig(int videoStandard, int modelType, int channelCount);

// What the recorders take: 1 to 24 hours a day, 500 to 8192 kbit/s (NVR).
inline constexpr int kMaxRecordHours = 24;
inline constexpr int kMinBitrate = 500;
inline constexpr int kMaxBitrate = 8192;

// Typed values as the channel table stores them: hours 0 or above 24 become 24; a bitrate of 0
// or above 8192 becomes 8192 and one below 500 becomes 500. Values below 1 count as 0, so no
// negative value reaches the calculation.
// Inline and without branches: batch lines clamp a value in nearly every channel.
inline int ClampRecordHours(int hours) {
    return static_cast<unsigned>(hours) - 1u < unsigned{kMaxRecordHours} ? hours : kMaxRecordHours;
}
inline int ClampBitrate(int kbps) {
    return static_cast<unsigned>(kbps) - 1u < unsigned{kMaxBitrate} ? (kbps < kMinBitrate ? kMinBitrate : kbps)
                                                                    : kMaxBitrate;
}
