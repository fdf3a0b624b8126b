#include "setup_request.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "ascii.h"
#include "dlg_int.h"

namespace durnell_setup {

namespace {

// What a field takes, for the messages.
const char* Expected(Field field) {
    switch (field) {
        case Field::Model:
            return "960H, HD-SDI, HD-SDI UNIV, NVR, TVI, CVI, AHD_720P or 0 to 6";
        case Field::Standard:
            return "NTSC, PAL, 0 or 1";
        case Field::Channels:
            return "4, 8 or 16";
        case Field::Disks:
        case Field::Capacity:
            return "a whole number from 1 to 2147483647";
        case Field::Record:
            return "on, off, 1 or 0";
        case Field::Quality:
            return "VL, L, M, H, VH or 0 to 4";
        case Field::Resolution:
            return "CIF, 2CIF, D1, 960H, 720P, 1080P, HD720P, HD1080P or 1, 2, 3, 4, 10, 24";
        case Field::FrameRate:
            return "a whole number of frames per second from 0 up, or off";
        case Field::Hours:
            return "a whole number of hours from 1 to 24; 0 or more than 24 means 24";
        case Field::Bitrate:
            return "kbit/s from 500 to 8192; 0 or more than 8192 means 8192, less than 500 means 500";
        case Field::TargetDays:
        case Field::TargetHours:
            return "a whole number from 0 to 2147483647";
    }
    return "";
}

[[noreturn]] void Refuse(Field field, const std::string& shown) {
    throw InputError(std::string(FieldName(field)) + " " + shown + " is not valid (expected " + Expected(field) + ")");
}

}  // namespace

// Values are echoed in messages; a hostile one is cut short.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string q = "\"";
    q += text.substr(0, kShown);
    if (text.size() > kShown) q += "...";
    return q + "\"";
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    bool translated = false;
    const std::int32_t n = ParseDlgItemInt(text, &translated);
    if (translated) return n;
    // Digits beyond 32 bits are still a number, only out of range.
    const std::string_view t = Trim(text, kWhiteSpace);
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (std::size_t j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9') return std::nullopt;
    return t[0] == '-' ? INT64_MIN : INT64_MAX;
}

const char* FieldName(Field field) {
    switch (field) {
        case Field::Model:
            return "model";
        case Field::Standard:
            return "video standard";
        case Field::Channels:
            return "channel count";
        case Field::Disks:
            return "disk count";
        case Field::Capacity:
            return "disk capacity";
        case Field::Record:
            return "recording switch";
        case Field::Quality:
            return "quality";
        case Field::Resolution:
            return "resolution";
        case Field::FrameRate:
            return "frame rate";
        case Field::Hours:
            return "hours a day";
        case Field::Bitrate:
            return "bitrate";
        case Field::TargetDays:
            return "target days";
        case Field::TargetHours:
            return "target hours";
    }
    return "value";
}

int CheckField(Field field, std::int64_t n, std::string_view shown) {
    int value = 0;
    // Said only when refused.
    if (!FieldValue(field, n, value)) Refuse(field, shown.empty() ? std::to_string(n) : std::string(shown));
    return value;
}

std::array<Names, kFieldCount> BuildFieldNames() {
    std::array<Names, kFieldCount> names{};
    for (int m = 0; m < ModelTypeCount; ++m) names[static_cast<int>(Field::Model)].Add({ModelTypeName(m), m});
    names[static_cast<int>(Field::Standard)] = {{"NTSC", StandardNtsc}, {"PAL", StandardPal}};
    names[static_cast<int>(Field::Record)] = {{"on", 1}, {"off", 0}, {"yes", 1}, {"no", 0}, {"true", 1}, {"false", 0}};
    names[static_cast<int>(Field::Quality)] = {
        {"VL", QualityVeryLow}, {"L", QualityLow}, {"M", QualityMedium}, {"H", QualityHigh}, {"VH", QualityVeryHigh}};
    names[static_cast<int>(Field::Resolution)] = {{"CIF", ResCif},     {"2CIF", Res2Cif},    {"D1", ResD1},
                                                  {"960H", Res960H},   {"720P", Res720P},    {"1080P", Res1080P},
                                                  {"HD720P", Res720P}, {"HD1080P", Res1080P}};
    names[static_cast<int>(Field::FrameRate)] = {{"off", 0}};
    return names;
}

int ReadField(Field field, std::string_view text) {
    // Read as the table reads a typed number: its leading digits, none meaning 0.
    if (field == Field::Hours || field == Field::Bitrate) return CheckField(field, ReadLeadingInt(text));
    if (int named = 0; NamedValue(field, text, named)) return named;
    const std::string_view trimmed = Trim(text, kWhiteSpace);
    for (const Name& name : FieldNames()[static_cast<int>(field)].All())
        if (EqualsNoCase(trimmed, name.text)) return name.value;
    if (const std::optional<std::int64_t> n = WholeNumber(text)) {
        // Beyond 32 bits the number is named as typed, not as the 64-bit value it saturated to.
        if (*n < INT32_MIN || *n > INT32_MAX) {
            const std::string_view typed = Trim(text, kWhiteSpace);
            return CheckField(field, *n, std::string(typed.substr(0, 40)) + (typed.size() > 40 ? "..." : ""));
        }
        return CheckField(field, *n);
    }
    Refuse(field, Quoted(text));
}

std::optional<int>* ChannelSettings::Slot(std::string_view key, Field& field) {
    // By length first: at most two names to compare.
    const auto is = [&](std::string_view name, Field f) {
        field = f;
        return key == name || EqualsNoCase(key, name);
    };
    switch (key.size()) {
        case 5:
            if (is("hours", Field::Hours)) return &recordHours;
            break;
        case 6:
            if (is("record", Field::Record)) return &record;
            break;
        case 7:
            if (is("quality", Field::Quality)) return &quality;
            if (is("bitrate", Field::Bitrate)) return &bitrate;
            break;
        case 9:
            if (is("frameRate", Field::FrameRate)) return &frameRate;
            break;
        case 10:
            if (is("resolution", Field::Resolution)) return &resolution;
            if (is("frame-rate", Field::FrameRate)) return &frameRate;
            break;
        case 11:
            if (is("recordHours", Field::Hours)) return &recordHours;
            break;
        default:
            break;
    }
    return nullptr;
}

bool ChannelSettings::Any() const {
    return record || quality || resolution || frameRate || recordHours || bitrate || camera;
}

void ChannelSettings::Overlay(const ChannelSettings& o) {
    for (auto slot : {&ChannelSettings::record, &ChannelSettings::quality, &ChannelSettings::resolution,
                      &ChannelSettings::frameRate, &ChannelSettings::recordHours})
        if (o.*slot) this->*slot = o.*slot;
    if (o.bitrate || o.camera) {  // one source of the bitrate
        bitrate = o.bitrate;
        camera = o.camera;
    }
}

void ChannelSettings::ApplyTo(ChannelConfig& c, int i, ChannelCameras& cameras) const {
    if (record) c.record[i] = *record;
    if (quality) c.quality[i] = *quality;
    if (resolution) c.resolution[i] = *resolution;
    if (frameRate) c.frameRate[i] = *frameRate;
    if (recordHours) c.recordHours[i] = *recordHours;
    if (bitrate) c.bitrate[i] = *bitrate;
    if (bitrate || camera) cameras[static_cast<std::size_t>(i)] = camera;
}

namespace {

// "MP,CODEC,SCENE, e.g. 4,h265,normal" with the separator of the form.
std::string CameraForms(char separator) {
    const std::string s(1, separator);
    return "MP" + s + "CODEC" + s + "SCENE, e.g. 4" + s + "h265" + s + "normal";
}

}  // namespace

int CameraMegapixels(std::int64_t megapixels, std::string_view shown) {
    if (megapixels < INT32_MIN || megapixels > INT32_MAX || !FindCameraResolution(static_cast<int>(megapixels)))
        throw InputError("camera megapixels " + (shown.empty() ? std::to_string(megapixels) : std::string(shown)) +
                         " is not valid (expected " + CameraMegapixelList() + ")");
    return static_cast<int>(megapixels);
}

CameraCodec CameraCodecNamed(std::string_view name) {
    if (const std::optional<CameraCodec> codec = CameraCodecFromName(Trim(name, kWhiteSpace))) return *codec;
    throw InputError("camera codec " + Quoted(name) + " is not valid (expected " + CameraCodecList() + ")");
}

CameraScene CameraSceneNamed(std::string_view name) {
    if (const std::optional<CameraScene> scene = CameraSceneFromName(Trim(name, kWhiteSpace))) return *scene;
    throw InputError("camera scene " + Quoted(name) + " is not valid (expected " + CameraSceneList() + ")");
}

CameraModel CameraFromText(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    const std::size_t second = first == std::string_view::npos ? first : text.find(separator, first + 1);
    if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos) {
        throw InputError("camera " + Quoted(text) + " is not valid (expected " + CameraForms(separator) + ")");
    }
    const std::string_view mp = text.substr(0, first);
    const std::optional<std::int64_t> megapixels = WholeNumber(mp);
    if (!megapixels)
        throw InputError("camera megapixels " + Quoted(mp) + " is not valid (expected " + CameraMegapixelList() + ")");
    CameraModel camera;
    camera.megapixels = CameraMegapixels(*megapixels, std::string(Trim(mp, kWhiteSpace).substr(0, 40)));
    camera.codec = CameraCodecNamed(text.substr(first + 1, second - first - 1));
    camera.scene = CameraSceneNamed(text.substr(second + 1));
    return camera;
}

std::pair<int, ChannelSettings> ParseChannelOption(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view number = text.substr(0, colon);
    const std::optional<std::int64_t> channel = WholeNumber(number);
    if (!channel || *channel < 1 || *channel > ChannelConfig::kMaxChannels)
        throw InputError("channel " + Quoted(number) +
                         " is not a channel number from 1 to 16 (expected N:key=value,...)");
    if (colon == std::string_view::npos || Trim(text.substr(colon + 1), kWhiteSpace).empty())
        throw InputError("channel " + std::to_string(*channel) + " has no settings (expected N:key=value,...)");
    ChannelSettings settings;
    std::string_view rest = text.substr(colon + 1);
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        const std::size_t eq = pair.find('=');
        Field field;
        const std::string_view key = eq == std::string_view::npos ? pair : Trim(pair.substr(0, eq), kWhiteSpace);
        const bool camera = eq != std::string_view::npos && EqualsNoCase(key, kCameraKey);
        std::optional<int>* slot = eq == std::string_view::npos || camera ? nullptr : settings.Slot(key, field);
        if (!slot && !camera)
            throw InputError("channel " + std::to_string(*channel) + ": " + Quoted(pair) +
                             " is not one of record=, quality=, resolution=, frame-rate=, hours=, bitrate=, camera=");
        try {
            if (camera) {
                settings.camera = CameraFromText(pair.substr(eq + 1), '/');
                settings.bitrate.reset();  // the later of the two counts
            } else {
                *slot = ReadField(field, pair.substr(eq + 1));
                if (field == Field::Bitrate) settings.camera.reset();
            }
        } catch (const InputError& e) {
            throw InputError("channel " + std::to_string(*channel) + ": " + e.message());
        }
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    return {static_cast<int>(*channel), settings};
}

void Request::Overlay(const Request& o) {
    if (o.modelType) modelType = o.modelType;
    if (o.videoStandard) videoStandard = o.videoStandard;
    if (o.channelCount) channelCount = o.channelCount;
    if (o.disks) disks = o.disks;
    if (o.capacity) capacity = o.capacity;
    if (o.targetDays) targetDays = o.targetDays;
    if (o.targetHours) targetHours = o.targetHours;
    allChannels.Overlay(o.allChannels);
    std::erase_if(channels, [&](const auto& channel) { return !KeptUnder(channel.first, o.channelCount); });
    channels.insert(channels.end(), o.channels.begin(), o.channels.end());
}

ChannelConfig RebuildDefaults(int videoStandard, int modelType, int channelCount) {
    return RebuiltChannelConfig(videoStandard, modelType, channelCount);
}

Calculation Resolve(const Request& r) {
    const int model = CheckField(Field::Model, r.modelType.value_or(Model960H));
    const int standard = CheckField(Field::Standard, r.videoStandard.value_or(StandardNtsc));
    const int count = CheckField(Field::Channels, r.channelCount.value_or(4));
    if (!r.capacity) throw InputError("no disk capacity given");
    Calculation calc;
    calc.capacity = CheckField(Field::Capacity, *r.capacity);
    calc.disks = CheckField(Field::Disks, r.disks.value_or(1));
    calc.config = RebuildDefaults(standard, model, count);
    const ChannelSettings& all = r.allChannels;
    if (all.Any())
        for (int i = 0; i < count; ++i) all.ApplyTo(calc.config, i, calc.cameras);
    for (const auto& [channel, settings] : r.channels) {
        if (channel < 1 || channel > count)
            throw InputError("channel " + std::to_string(channel) + " is beyond the " + std::to_string(count) +
                             " channels");
        settings.ApplyTo(calc.config, channel - 1, calc.cameras);
    }
    if (AnyCamera(calc.cameras)) {
        if (model != ModelNvr) {
            const auto camera = std::find_if(calc.cameras.begin(), calc.cameras.end(),
                                             [](const std::optional<CameraModel>& c) { return c.has_value(); });
            const std::string channel = "channel " + std::to_string(camera - calc.cameras.begin() + 1);
            throw InputError(
                channel + ": a camera's bitrate is estimated for the NVR model only, not for " + ModelTypeName(model),
                channel + ": " + std::string(kCameraKey));
        }
        ApplyCameraEstimates(calc.config, calc.cameras);
    }
    return calc;
}

}  // namespace durnell_setup
