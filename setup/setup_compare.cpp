/*
 * Finds the fields in which two setups differ. ValuesOf turns a request into resolved values,
 * ValueOf reads any one field of them as a CompareValue, and CompareSetups calls it for both sides
 * and keeps the pairs that are unequal. A value that does not apply or was not given is an absent
 * CompareValue, so the comparison needs no special cases for models or channel counts. Fields of
 * the whole setup come before kFirstChannelField in CompareField and channel fields run from there
 * to kLastChannelField; the loops rely on that order. Two further functions map a field to its
 * label key and to its JSON key.
 */
#include "setup_compare.h"

#include <algorithm>

#include "setup_file.h"

namespace durnell_setup {

namespace {

// The base of the other builders. A null name makes a value shown by its number; with a name the
// number is still kept beside it.
CompareValue Named(const char* name, long long number) {
    CompareValue v;
    v.present = true;
    v.named = name != nullptr;
    if (name) v.name = name;
    v.number = number;
    return v;
}

CompareValue Number(long long number) { return Named(nullptr, number); }

// Only a missing value is absent here: a given 0 stays a number, unlike in Limit.
CompareValue Given(const std::optional<int>& n) { return n ? Number(*n) : CompareValue{}; }

// A limit: absent when not given.
CompareValue Limit(int n) { return n > 0 ? Number(n) : CompareValue{}; }

// A measured figure as the file writes it ("2665.25").
CompareValue Measured(const std::optional<int>& thousandths) {
    // The number stays in thousandths, so 2665.25 is held as 2665250 and only the name has the
    // decimal point.
    return thousandths ? Named(ThousandthsText(*thousandths).c_str(), *thousandths) : CompareValue{};
}

// A free text: absent when empty.
CompareValue Written(const std::string& text) { return text.empty() ? CompareValue{} : Named(text.c_str(), 0); }

// A camera as its three names ("4/h265/normal"): equal names, the same camera.
CompareValue CameraValue(const CameraModel& camera) {
    const std::string name = std::to_string(camera.megapixels) + "/" + CameraCodecOf(camera.codec).name + "/" +
                             CameraSceneOf(camera.scene).name;
    // The number holds the megapixels alone, so two 4-megapixel cameras with different codecs or
    // scenes are told apart by the name.
    return Named(name.c_str(), camera.megapixels);
}

}  // namespace

// The configuration, cameras, limits and motion shares come from the resolved calculation; disks,
// capacity, array and measured figures come from the request. The site, customer and notes are not
// filled here: they are texts of a setup file, and whoever wants them compared sets them
// afterwards.
SetupValues ValuesOf(const Request& request) {
    Request probe = request;
    if (!probe.capacity) probe.capacity = 1;  // resolved without one, as the window opens such a file
    const Calculation calculation = Resolve(probe);
    SetupValues values;
    values.config = calculation.config;
    values.cameras = calculation.cameras;
    // A missing disk count is taken as 1, so a setup that leaves it out equals one that says 1.
    values.disks = request.disks.value_or(1);
    // Taken from the request, not the probe: a capacity left out stays absent and differs from a
    // given 1.
    values.capacity = request.capacity;
    values.array = ArrayOf(request);
    values.limits = calculation.limits;
    values.motion = calculation.motion;
    values.measuredGB = request.measuredGB;
    values.measuredHours = request.measuredHours;
    return values;
}

// Gives the key of a label text, not the text itself. The switch has no default, so a compiler
// that checks enum switches can point out a new field without a case; a value outside the enum
// gives an empty string.
const char* CompareFieldLabelKey(CompareField field) {
    switch (field) {
        case CompareField::Model:
            return "CALCUL_COMMON_STATIC_MODELNO";
        case CompareField::Standard:
            return "CALCUL_COMMON_STATIC_VIDEOMODE";
        case CompareField::Channels:
            return "CALCUL_REPORT_CHANNELS";
        case CompareField::Disks:
            return "CALCUL_ACCESS_DISKS";
        case CompareField::Capacity:
            return "CALCUL_ACCESS_CAPACITY";
        case CompareField::Array:
            return "CALCUL_ARRAY_LABEL";
        case CompareField::Spares:
            return "CALCUL_ARRAY_SPARES";
        case CompareField::Bays:
            return "CALCUL_LIMIT_BAYS";
        case CompareField::MaxDiskTB:
            return "CALCUL_LIMIT_MAX_DISK";
        case CompareField::MaxIncomingMbps:
            return "CALCUL_LIMIT_INCOMING";
        case CompareField::MeasuredGB:
            return "CALCUL_MEASURED_GB";
        case CompareField::MeasuredHours:
            return "CALCUL_MEASURED_HOURS";
        case CompareField::Motion:
            return "CALCUL_WAYS_KNOB_MOTION";
        case CompareField::Site:
            return "CALCUL_REPORT_SITE";
        case CompareField::Customer:
            return "CALCUL_REPORT_CUSTOMER";
        case CompareField::Notes:
            return "CALCUL_REPORT_NOTES";
        case CompareField::Record:
            return "CALCUL_ACCESS_COLUMN1";
        case CompareField::Quality:
            return "CALCUL_ACCESS_COLUMN2";
        case CompareField::Bitrate:
            return "CALCUL_ACCESS_COLUMN3";
        case CompareField::Resolution:
            return "CALCUL_ACCESS_COLUMN4";
        case CompareField::FrameRate:
            return "CALCUL_ACCESS_COLUMN5";
        case CompareField::Hours:
            return "CALCUL_ACCESS_COLUMN6";
        case CompareField::Camera:
            return "CALCUL_COMPARE_CAMERA";
    }
    return "";
}

// The spellings match those that files are written with in request_keys.h, such as "frameRate" and
// "recordHours" rather than the option's "frame-rate" and "hours". They are literals of their own,
// so a key respelled there has to be changed here too.
const char* CompareFieldKey(CompareField field) {
    switch (field) {
        case CompareField::Model:
            return "model";
        case CompareField::Standard:
            return "standard";
        case CompareField::Channels:
            return "channels";
        case CompareField::Disks:
            return "disks";
        case CompareField::Capacity:
            return "capacity";
        case CompareField::Array:
            return "array";
        case CompareField::Spares:
            return "spares";
        case CompareField::Bays:
            return "bays";
        case CompareField::MaxDiskTB:
            return "maxDiskTB";
        case CompareField::MaxIncomingMbps:
            return "maxIncomingMbps";
        case CompareField::MeasuredGB:
            return "measuredGB";
        case CompareField::MeasuredHours:
            return "measuredHours";
        case CompareField::Motion:
            return "motion";
        case CompareField::Site:
            return "site";
        case CompareField::Customer:
            return "customer";
        case CompareField::Notes:
            return "notes";
        case CompareField::Record:
            return "record";
        case CompareField::Quality:
            return "quality";
        case CompareField::Resolution:
            return "resolution";
        case CompareField::FrameRate:
            return "frameRate";
        case CompareField::Hours:
            return "recordHours";
        case CompareField::Bitrate:
            return "bitrate";
        case CompareField::Camera:
            return "camera";
    }
    return "";
}

// An absent value gives an empty text; otherwise the name goes before the number.
std::string CompareValue::Shown() const {
    if (!present) return {};
    return named ? name : std::to_string(number);
}

// Channels count from 1. The first switch answers the fields of the whole setup and ignores the
// channel; the others fall through to the channel check and the second switch.
CompareValue ValueOf(const SetupValues& s, int channel, CompareField field) {
    const ChannelConfig& c = s.config;
    // An NVR channel is described by its bitrate and camera, other models by quality and
    // resolution. The pair that does not apply is absent, so values left in those columns cause no
    // difference between two setups of the same kind.
    const bool nvr = c.modelType == ModelNvr;
    switch (field) {
        case CompareField::Model:
            return Named(ModelTypeName(c.modelType), c.modelType);
        case CompareField::Standard:
            return Named(c.videoStandard == StandardPal ? "PAL" : "NTSC", c.videoStandard);
        case CompareField::Channels:
            return Number(c.channelCount);
        case CompareField::Disks:
            return Given(s.disks);
        case CompareField::Capacity:
            return Given(s.capacity);
        case CompareField::Array:
            return Named(ArrayLevelOf(s.array.level).name, static_cast<long long>(s.array.level));
        case CompareField::Spares:
            // Always present: 0 spares is a value like any other, while a limit of 0 below means
            // none.
            return Number(s.array.spares);
        case CompareField::Bays:
            return Limit(s.limits.bays);
        case CompareField::MaxDiskTB:
            return Limit(s.limits.maxDiskTB);
        case CompareField::MaxIncomingMbps:
            return Limit(s.limits.maxIncomingMbps);
        case CompareField::MeasuredGB:
            return Measured(s.measuredGB);
        case CompareField::MeasuredHours:
            return Measured(s.measuredHours);
        case CompareField::Site:
            return Written(s.site);
        case CompareField::Customer:
            return Written(s.customer);
        case CompareField::Notes:
            return Written(s.notes);
        default:
            break;
    }
    // Channel 0 gives -1 and is absent like a channel past the count. The bound by kMaxChannels
    // keeps the index inside the columns even if the count is larger.
    const int i = channel - 1;
    if (i < 0 || i >= std::min(c.channelCount, ChannelConfig::kMaxChannels)) return {};
    switch (field) {
        case CompareField::Record:
            return Named(c.record[i] ? "on" : "off", c.record[i]);
        case CompareField::Quality:
            return nvr ? CompareValue{} : Named(QualityName(c.quality[i]), c.quality[i]);
        case CompareField::Resolution:
            return nvr ? CompareValue{} : Named(ResolutionName(c.resolution[i]), c.resolution[i]);
        case CompareField::FrameRate:
            // A rate of 0 reads "off"; for other rates the null name leaves the number to be
            // shown.
            return Named(c.frameRate[i] == 0 ? "off" : nullptr, c.frameRate[i]);
        case CompareField::Hours:
            return Number(c.recordHours[i]);
        case CompareField::Motion:
            return Number(s.motion.percent[static_cast<std::size_t>(i)]);
        case CompareField::Bitrate:
            return nvr ? Number(c.bitrate[i]) : CompareValue{};
        case CompareField::Camera: {
            const std::optional<CameraModel>& camera = s.cameras[static_cast<std::size_t>(i)];
            return nvr && camera ? CameraValue(*camera) : CompareValue{};
        }
        default:
            return {};
    }
}

// The differences come in a fixed order: the whole setup's fields first, then channel by channel,
// each in the order of CompareField. Setups without a difference give an empty list.
std::vector<SetupDifference> CompareSetups(const SetupValues& a, const SetupValues& b) {
    std::vector<SetupDifference> differences;
    const auto compare = [&](int channel, CompareField field) {
        CompareValue va = ValueOf(a, channel, field), vb = ValueOf(b, channel, field);
        // The values are moved into the list only after the comparison has read them; a is the
        // first value of the pair, b the second.
        if (!(va == vb)) differences.push_back({channel, field, std::move(va), std::move(vb)});
    };
    // Channel 0 stands for the setup as a whole in the result.
    for (int f = 0; f < static_cast<int>(kFirstChannelField); ++f) compare(0, static_cast<CompareField>(f));
    // The larger count decides: with 4 and 8 channels, channels 5 to 8 are compared against absent
    // values instead of being skipped. The clamp keeps the loop within 0 and kMaxChannels whatever
    // the counts hold.
    const int channels =
        std::clamp(std::max(a.config.channelCount, b.config.channelCount), 0, ChannelConfig::kMaxChannels);
    for (int channel = 1; channel <= channels; ++channel)
        for (int f = static_cast<int>(kFirstChannelField); f <= static_cast<int>(kLastChannelField); ++f)
            compare(channel, static_cast<CompareField>(f));
    return differences;
}

}  // namespace durnell_setup
