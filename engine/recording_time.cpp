#include "recording_time.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kBytesPerBit = 0.125;  // bitrates are kbit/s, the daily total kilobytes
constexpr double kSecondsPerHour = 3600;
constexpr double kKbitPerMbit = 1024;  // the Mbit/s table set counts in binary units
// Streams of the 8/16-channel HD and NVR recorders are counted 9 % above their nominal rate.
constexpr double kStreamOverhead = 1.09;
// 1080P at 30 and 960H at 60 frames/s are recorded at 62 % of the table rate on those recorders.
constexpr double kHighRateShare = 0.62;
constexpr double kGigabytesPerKilobyte = 1.0 / (1024.0 * 1024.0);  // 2^-20
// The duration is counted in signed 32-bit seconds: 2^31 and beyond (about 68 years) is none.
constexpr float kSecondsLimit = 2147483648.0f;
constexpr std::int32_t kSecondsPerDay = 86400;

inline float Single(double x) { return static_cast<float>(x); }
inline double BaseRate(const RecordingSetup& s) { return BaseFrameRate(s.pal ? StandardPal : StandardNtsc); }
inline int Channels(const RecordingSetup& s) {
    return s.channelCount < 0
               ? 0
               : (s.channelCount > ChannelConfig::kMaxChannels ? ChannelConfig::kMaxChannels : s.channelCount);
}

// Quality first, then resolution; a missing key anywhere fails the whole total.
bool LookUp(const BitrateTable& table, int quality, int resolution, float& v) {
    const InnerBitrateTable* inner = nullptr;
    if (!table.Find(quality, inner) || !inner) return false;
    return inner->Find(resolution, v);
}

struct Total {
    float value = 0;
    bool lookupFailed = false;
};

// Visits channels 1..channelCount in order, skipping those that do not record; the amount of a
// channel is added in single precision. An amount that cannot be priced makes the whole total 0.
template <class Amount>
Total Sum(const RecordingSetup& s, Amount amount) {
    const ChannelConfig& c = *s.config;
    const double b = BaseRate(s);
    Total t;
    for (int i = 0; i < Channels(s); ++i) {
        if (c.record[i] == 0) continue;
        double add = 0;
        if (!amount(c, i, b, add)) return {0, true};
        t.value = Single(t.value + add);
    }
    return t;
}

Total FromTable(const RecordingSetup& s, const BitrateTable& table) {
    return Sum(s, [&table](const ChannelConfig& c, int i, double b, double& add) {
        float v;
        if (!LookUp(table, c.quality[i], c.resolution[i], v)) return false;
        const float x = Single(c.frameRate[i] / b * v);
        add = static_cast<double>(x) * c.recordHours[i] * kSecondsPerHour * kBytesPerBit;
        return true;
    });
}

Total HdScaled(const RecordingSetup& s) {
    return Sum(s, [&s](const ChannelConfig& c, int i, double b, double& add) {
        float v;
        if (!LookUp(*s.hd, c.quality[i], c.resolution[i], v)) return false;
        float x = Single(c.frameRate[i] / b * v * kKbitPerMbit);
        // Compared as numbers, whatever the video standard.
        if (c.resolution[i] == Res1080P && c.frameRate[i] == 30) x = Single(x * kHighRateShare);
        if (c.resolution[i] == Res960H && c.frameRate[i] == 60) x = Single(x * kHighRateShare);
        add = static_cast<double>(c.recordHours[i]) * x * kSecondsPerHour * kBytesPerBit * kStreamOverhead;
        return true;
    });
}

Total Nvr(const RecordingSetup& s) {
    return Sum(s, [](const ChannelConfig& c, int i, double b, double& add) {
        const float x = Single(c.frameRate[i] / b * c.bitrate[i]);
        add = static_cast<double>(x) * c.recordHours[i] * kSecondsPerHour * kBytesPerBit * kStreamOverhead;
        return true;
    });
}

Total Choose(const RecordingSetup& s) {
    switch (s.modelType) {
        case Model960H:
            return FromTable(s, *s.sd);
        case ModelHdSdi:
        case ModelHdSdiUniv:
        case ModelTvi:
        case ModelCvi:
            return UsesKbpsHdTable(s.modelType, s.channelCount) ? FromTable(s, *s.hd) : HdScaled(s);
        case ModelNvr:
            return Nvr(s);
        case ModelAhd720P:
            return FromTable(s, *s.hd);
        default:
            return {};
    }
}

}  // namespace

float DailyTotalFromTable(const RecordingSetup& setup, const BitrateTable& table) {
    return FromTable(setup, table).value;
}
float DailyTotalHdScaled(const RecordingSetup& setup) { return HdScaled(setup).value; }
float DailyTotalNvr(const RecordingSetup& setup) { return Nvr(setup).value; }
float DailyTotal(const RecordingSetup& setup) { return Choose(setup).value; }

int ReservePerDisk(int modelType, int channelCount) {
    const bool smallSixteen = modelType == Model960H || modelType == ModelAhd720P;
    switch (channelCount) {
        case 4:
            return 18;
        case 8:
            return 35;
        case 16:
            return smallSixteen ? 45 : 68;
        default:
            return 0;
    }
}

const char* EmptyReasonText(EmptyReason reason) {
    switch (reason) {
        case EmptyReason::None:
            return "";
        case EmptyReason::UnknownModel:
            return "no model type is chosen";
        case EmptyReason::NoRecording:
            return "no channel records";
        case EmptyReason::NoBitrate:
            return "a recording channel's quality and resolution have no bitrate for this model";
        case EmptyReason::WithinReserve:
            return "the capacity is within the disks' reserve";
        case EmptyReason::TooLong:
            return "the recording time is beyond about 68 years";
    }
    return "";
}

RecordingTime ComputeRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks) {
    RecordingTime r;
    const Total total = Choose(setup);
    r.dailyTotal = total.value;

    // 64 bits: a large disk count would overflow 32 and inflate the capacity. A reserve beyond
    // the capacity leaves 0, decided before anything is multiplied so no extreme count overflows.
    const std::int64_t perDisk = ReservePerDisk(setup.modelType, setup.channelCount);
    const std::int64_t diskCount = disks < 0 ? 0 : disks;
    std::int64_t capacity = 0;
    if (totalCapacity > 0 && (perDisk == 0 || diskCount <= totalCapacity / perDisk))
        capacity = totalCapacity - perDisk * diskCount;

    const float daily = Single(static_cast<double>(total.value) * kGigabytesPerKilobyte);
    if (!(daily > 0) || !std::isfinite(daily)) {
        if (setup.modelType < 0 || setup.modelType >= ModelTypeCount)
            r.reason = EmptyReason::UnknownModel;
        else
            r.reason = total.lookupFailed ? EmptyReason::NoBitrate : EmptyReason::NoRecording;
        return r;
    }
    const float daysF = Single(static_cast<double>(capacity) / daily);
    const float hoursF = Single(static_cast<double>(daysF) * 24);
    const float secondsF = Single(static_cast<double>(hoursF) * kSecondsPerHour);
    if (!(secondsF < kSecondsLimit)) {  // also catches NaN
        r.reason = EmptyReason::TooLong;
        return r;
    }
    const std::int32_t seconds = static_cast<std::int32_t>(secondsF);
    r.hasDuration = true;
    r.days = seconds / kSecondsPerDay;
    r.hours = (seconds % kSecondsPerDay) / static_cast<std::int32_t>(kSecondsPerHour);
    if (r.days == 0 && r.hours == 0) r.reason = EmptyReason::WithinReserve;
    return r;
}

std::string FormatRecordingTime(const RecordingTime& time, const TextLookup& text) {
    if (!time.hasDuration) return {};
    std::string result;
    if (time.days >= 2)
        result += FormatCount(text("CALCUL_COMMON_DATA_DAYS"), time.days);
    else if (time.days == 1)
        result += FormatCount(text("CALCUL_COMMON_DATA_DAY"), time.days);
    if (time.hours >= 2)
        result += FormatCount(text("CALCUL_COMMON_DATA_HOURS"), time.hours);
    else if (time.hours == 1)
        result += FormatCount(text("CALCUL_COMMON_DATA_HOUR"), time.hours);
    return result;
}

std::string FormatRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks,
                                const TextLookup& text) {
    return FormatRecordingTime(ComputeRecordingTime(setup, totalCapacity, disks), text);
}

std::string FormatCount(std::string_view format, int n) {
    constexpr int kMaxField = 32;  // a translator's width cannot blow the text up
    std::string out;
    out.reserve(format.size() + 12);
    bool filled = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (ch != '%') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        // Parse one conversion: flags, width, precision, length, type.
        std::size_t j = i + 1;
        std::string flags;
        while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) {
            // '#' means nothing for integers; each flag once is all printf needs
            if (format[j] != '#' && flags.find(format[j]) == std::string::npos) flags += format[j];
            ++j;
        }
        auto readNumber = [&](long& value) {
            value = -1;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                value = (value < 0 ? 0 : value);
                if (value <= kMaxField) value = value * 10 + (format[j] - '0');
                ++j;
            }
        };
        long width, precision = -1;
        readNumber(width);
        bool hasPrecision = false;
        if (j < format.size() && format[j] == '.') {
            ++j;
            hasPrecision = true;
            readNumber(precision);
            if (precision < 0) precision = 0;
        }
        while (j < format.size() && (format[j] == 'h' || format[j] == 'l')) ++j;
        const bool integer = j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u');
        if (!integer || filled) {
            out += '%';  // not ours to fill: shown as written
            ++i;
            continue;
        }
        if (width > kMaxField) width = kMaxField;
        if (precision > kMaxField) precision = kMaxField;
        // Our own format, built from the parsed parts only.
        std::string conversion = "%" + flags;
        if (width >= 0) conversion += std::to_string(width);
        if (hasPrecision) conversion += "." + std::to_string(precision);
        conversion += format[j] == 'u' ? 'u' : 'd';
        char buf[96];
        if (format[j] == 'u')
            std::snprintf(buf, sizeof buf, conversion.c_str(), static_cast<unsigned>(n));
        else
            std::snprintf(buf, sizeof buf, conversion.c_str(), n);
        out += buf;
        filled = true;
        i = j + 1;
    }
    return out;
}
