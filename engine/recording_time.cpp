#include "recording_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "daily_total_walk.h"

namespace {

using daily_total_walk::kGigabytesPerKilobyte;
using daily_total_walk::kSecondsPerHour;
using daily_total_walk::Single;
using daily_total_walk::Total;

// The duration is counted in signed 32-bit seconds: 2^31 and beyond (about 68 years) is none.
constexpr float kSecondsLimit = 2147483648.0f;
constexpr std::int32_t kSecondsPerDay = 86400;

daily_total_walk::NoVisit noVisit;

}  // namespace

float DailyTotalFromTable(const RecordingSetup& setup, const BitrateTable& table) {
    return daily_total_walk::FromTable(setup, table, noVisit).value;
}
float DailyTotalHdScaled(const RecordingSetup& setup) { return daily_total_walk::HdScaled(setup, noVisit).value; }
float DailyTotalNvr(const RecordingSetup& setup) { return daily_total_walk::Nvr(setup, noVisit).value; }
float DailyTotal(const RecordingSetup& setup) { return daily_total_walk::Choose(setup, noVisit).value; }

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
        case EmptyReason::UnderAnHour:
            return "the recording time is under one hour";
        case EmptyReason::TooLong:
            return "the recording time is beyond about 68 years";
    }
    return "";
}

const char* EmptyReasonKey(EmptyReason reason) {
    switch (reason) {
        case EmptyReason::None:
            return nullptr;
        case EmptyReason::UnknownModel:
            return "CALCUL_RESULT_REASON_NO_MODEL";
        case EmptyReason::NoRecording:
            return "CALCUL_RESULT_REASON_NO_RECORDING";
        case EmptyReason::NoBitrate:
            return "CALCUL_RESULT_REASON_NO_BITRATE";
        case EmptyReason::WithinReserve:
            return "CALCUL_RESULT_REASON_RESERVE";
        case EmptyReason::UnderAnHour:
            return "CALCUL_RESULT_REASON_UNDER_AN_HOUR";
        case EmptyReason::TooLong:
            return "CALCUL_RESULT_REASON_TOO_LONG";
    }
    return nullptr;
}

std::int64_t UsableCapacity(int modelType, int channelCount, std::int64_t totalCapacity, std::int64_t disks) {
    // 64 bits: a large disk count would overflow 32 and inflate the capacity. A reserve beyond
    // the capacity leaves 0, decided before anything is multiplied so no extreme count overflows.
    const std::int64_t perDisk = ReservePerDisk(modelType, channelCount);
    const std::int64_t diskCount = disks < 0 ? 0 : disks;
    if (totalCapacity > 0 && (perDisk == 0 || diskCount <= totalCapacity / perDisk))
        return totalCapacity - perDisk * diskCount;
    return 0;
}

float DailyVolume(float dailyTotal) { return Single(static_cast<double>(dailyTotal) * kGigabytesPerKilobyte); }

RecordingTime ComputeRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks) {
    return RecordingTimeFromTotal(setup, daily_total_walk::Choose(setup, noVisit), totalCapacity, disks);
}

RecordingTime ComputeRecordingTime(const RecordingSetup& setup, const FlatBitrateTable& hd, const FlatBitrateTable& sd,
                                   std::int64_t totalCapacity, std::int64_t disks) {
    return RecordingTimeFromTotal(setup, daily_total_walk::Choose(setup, hd, sd, noVisit), totalCapacity, disks);
}

RecordingTime RecordingTimeFromTotal(const RecordingSetup& setup, Total total, std::int64_t totalCapacity,
                                     std::int64_t disks) {
    RecordingTime r;
    r.dailyTotal = total.value;
    const std::int64_t capacity = UsableCapacity(setup.modelType, setup.channelCount, totalCapacity, disks);
    const float daily = DailyVolume(total.value);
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
    if (r.days == 0 && r.hours == 0) r.reason = capacity > 0 ? EmptyReason::UnderAnHour : EmptyReason::WithinReserve;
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

std::string FormatCount(std::string_view format, int n) { return CountFormat(format).Format(n); }

CountFormat::CountFormat(std::string_view format) {
    constexpr int kMaxField = 32;  // a translator's width cannot blow the text up
    std::string* out = &before_;
    std::size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (ch != '%') {
            *out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            *out += '%';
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
        if (!integer || !conversion_.empty()) {
            *out += '%';  // not ours to fill: shown as written
            ++i;
            continue;
        }
        if (width > kMaxField) width = kMaxField;
        if (precision > kMaxField) precision = kMaxField;
        // Our own format, built from the parsed parts only.
        isUnsigned_ = format[j] == 'u';
        plain_ = flags.empty() && width < 0 && !hasPrecision && !isUnsigned_;
        conversion_ = "%" + flags;
        if (width >= 0) conversion_ += std::to_string(width);
        if (hasPrecision) conversion_ += "." + std::to_string(precision);
        conversion_ += isUnsigned_ ? 'u' : 'd';
        out = &after_;
        i = j + 1;
    }
}

void CountFormat::AppendTo(std::string& out, int n) const {
    out += before_;
    if (conversion_.empty()) return;
    char buf[96];
    if (plain_) {
        out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    } else {
        if (isUnsigned_)
            std::snprintf(buf, sizeof buf, conversion_.c_str(), static_cast<unsigned>(n));
        else
            std::snprintf(buf, sizeof buf, conversion_.c_str(), n);
        out += buf;
    }
    out += after_;
}

std::string CountFormat::Format(int n) const {
    std::string out;
    out.reserve(before_.size() + after_.size() + 12);
    AppendTo(out, n);
    return out;
}
