/*
 * Turns the codes of the channel table into texts and builds the channel values of a table
 * rebuild. The name and key lookups check the code first, so an unknown one gives nullptr instead
 * of a read outside a table. RebuiltChannelConfig sets the table settings itself and leaves the
 * channel rows to ApplyRebuildDefaults, which asks DefaultResolution for the model's resolution.
 */
#include "channel_config.h"

namespace {
// The model type is the index, so the order must follow ModelType; a type added without a name
// here would leave a nullptr at the end.
constexpr const char* kModelNames[ModelTypeCount] = {"960H", "HD-SDI", "HD-SDI UNIV", "NVR", "TVI", "CVI", "AHD_720P"};
// Indexed by QualityCode.
struct QualityWords {
    const char* name;
    const char* key;
};
constexpr QualityWords kQualities[5] = {{"VL", "CALCUL_COMMON_DATA_VL"},
                                        {"L", "CALCUL_COMMON_DATA_L"},
                                        {"M", "CALCUL_COMMON_DATA_M"},
                                        {"H", "CALCUL_COMMON_DATA_H"},
                                        {"VH", "CALCUL_COMMON_DATA_VH"}};
constexpr bool IsQuality(int quality) { return quality >= QualityVeryLow && quality <= QualityVeryHigh; }
}  // namespace

const char* ModelTypeName(int modelType) {
    return modelType >= 0 && modelType < ModelTypeCount ? kModelNames[modelType] : nullptr;
}

const char* ResolutionName(int resolution) {
    switch (resolution) {
        case ResCif:
            return "CIF";
        case Res2Cif:
            return "2CIF";
        case ResD1:
            return "D1";
        case Res960H:
            return "960H";
        case Res720P:
            return "720P";
        case Res1080P:
            return "1080P";
        default:
            return nullptr;
    }
}

const std::array<int, 6>& LayoutWidths(bool isNvr) {
    // Static, so the returned reference stays valid after the call.
    static constexpr std::array<int, 6> kNvr{100, 0, 125, 0, 125, 125};
    static constexpr std::array<int, 6> kOther{94, 94, 0, 97, 94, 94};
    return isNvr ? kNvr : kOther;
}

int DefaultResolution(int modelType) {
    switch (modelType) {
        case Model960H:
            return ResCif;
        case ModelHdSdi:
        case ModelHdSdiUniv:
        case ModelTvi:
        case ModelCvi:
            return Res1080P;
        case ModelAhd720P:
            return Res720P;
        default:
            return 0;
    }
}

const char* QualityKey(int quality) { return IsQuality(quality) ? kQualities[quality].key : nullptr; }
const char* QualityName(int quality) { return IsQuality(quality) ? kQualities[quality].name : nullptr; }

void ApplyRebuildDefaults(ChannelConfig& config, int videoStandard, int modelType, int channelCount) {
    // DefaultResolution gives 0 for NVR, which the loop below takes as "keep the old value", so
    // NVR gets its 1080P here.
    const int resolution = modelType == ModelNvr ? Res1080P : DefaultResolution(modelType);
    // A count of 20 fills 16 rows, and 0 or less fills none; rows past the count keep what they
    // had.
    for (int i = 0; i < channelCount && i < ChannelConfig::kMaxChannels; ++i) {
        config.record[i] = 1;
        config.quality[i] = QualityVeryHigh;
        if (modelType == ModelNvr) config.bitrate[i] = 4096;
        if (resolution) config.resolution[i] = resolution;
        config.frameRate[i] = BaseFrameRate(videoStandard);
        config.recordHours[i] = 24;
    }
}

ChannelConfig RebuiltChannelConfig(int videoStandard, int modelType, int channelCount) {
    // Rows past channelCount stay zero and so do not record.
    ChannelConfig c;
    c.videoStandard = videoStandard;
    c.modelType = modelType;
    c.channelCount = channelCount;
    c.isNvr = modelType == ModelNvr ? 1 : 0;
    ApplyRebuildDefaults(c, videoStandard, modelType, channelCount);
    return c;
}
