/*
 * Works out how many days and hours a recorder's disks last, and puts the answer into words. A
 * walk over the channels gives a daily total in kilobytes; RecordingTimeFromTotal takes the
 * reserve off the capacity, divides by the daily volume and splits the seconds into days and
 * hours, or records why there is no time. The formatting functions then fill translated texts with
 * those counts. Intermediate results are rounded to float step by step, so merging or reordering
 * steps can shift a result across an hour boundary.
 */
#include "recording_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "daily_total_walk.h"
#include "enum_table.h"

namespace {

using daily_total_walk::kGigabytesPerKilobyte;
using daily_total_walk::Single;
using daily_total_walk::Total;

constexpr float kSecondsLimit = static_cast<float>(kDurationSecondsLimit);  // exactly 2^31

daily_total_walk::NoVisit noVisit;

}  // namespace

float DailyTotalFromTable(const RecordingSetup& setup, const BitrateTable& table) {
    return daily_total_walk::FromTable(setup, table, noVisit).value;
}
float DailyTotalHdScaled(const RecordingSetup& setup) { return daily_total_walk::HdScaled(setup, noVisit).value; }
float DailyTotalNvr(const RecordingSetup& setup) { return daily_total_walk::Nvr(setup, noVisit).value; }
float DailyTotal(const RecordingSetup& setup) { return daily_total_walk::Choose(setup, noVisit).value; }

// The model matters only at 16 channels, where two models reserve 45 per disk instead of 68. Any
// channel count other than 4, 8 or 16 reserves nothing.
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

namespace {

// Every reason once: its plain-English text (the command line's) and its language key (the
// window, its report and the page show the same words).
struct EmptyReasonEntry {
    EmptyReason reason;
    const char* text;
    const char* key;
};

constexpr EmptyReasonEntry kEmptyReasons[] = {
    {EmptyReason::None, "", nullptr},
    {EmptyReason::UnknownModel, "no model type is chosen", "CALCUL_PLAN_REASON_NO_MODEL"},
    {EmptyReason::NoRecording, "no channel records", "CALCUL_PLAN_REASON_NO_RECORDING"},
    {EmptyReason::NoBitrate, "a recording channel's quality and resolution have no bitrate for this model",
     "CALCUL_PLAN_REASON_NO_BITRATE"},
    {EmptyReason::WithinReserve, "the capacity is within the disks' reserve", "CALCUL_REPORT_WITHIN_RESERVE"},
    {EmptyReason::UnderAnHour, "the recording time is under one hour", "CALCUL_REPORT_UNDER_AN_HOUR"},
    {EmptyReason::TooLong, "the recording time is beyond about 68 years", "CALCUL_PLAN_REASON_TOO_LONG"},
    {EmptyReason::ArrayNotAllowed, "the disk array does not allow these disks and spares",
     "CALCUL_ARRAY_PLAN_NOT_ALLOWED"},
    {EmptyReason::BeyondBays, "the recorder has fewer drive bays than disks", "CALCUL_LIMIT_REASON_BAYS"},
};

// This checks only the rows that exist. A reason added to the enum without a row would still
// compile, and RowOf would then give it the first row: empty text and a null key.
static_assert(enum_table::InOrder<&EmptyReasonEntry::reason>(kEmptyReasons), "one entry per reason, in order");

}  // namespace

const char* EmptyReasonText(EmptyReason reason) { return enum_table::RowOf(kEmptyReasons, reason).text; }

const char* EmptyReasonKey(EmptyReason reason) { return enum_table::RowOf(kEmptyReasons, reason).key; }

std::int64_t UsableCapacity(int modelType, int channelCount, std::int64_t totalCapacity, std::int64_t disks) {
    // 64 bits: a large disk count would overflow 32 and inflate the capacity. A reserve beyond
    // the capacity leaves 0, decided before anything is multiplied so no extreme count overflows.
    const std::int64_t perDisk = ReservePerDisk(modelType, channelCount);
    // A negative count would otherwise turn the reserve into extra capacity.
    const std::int64_t diskCount = disks < 0 ? 0 : disks;
    // Testing perDisk for 0 first keeps the division valid. With 8 channels and 2 disks the
    // reserve is 70: a capacity of 4000 leaves 3930, and one of 69 fails the test because 69 / 35
    // is 1.
    if (totalCapacity > 0 && (perDisk == 0 || diskCount <= totalCapacity / perDisk))
        return totalCapacity - perDisk * diskCount;
    return 0;
}

float DailyVolume(float dailyTotal) { return Single(static_cast<double>(dailyTotal) * kGigabytesPerKilobyte); }

// The setup keeps pointers to the configuration, tables and shares, so the caller must keep them
// alive as long as the setup is used. A null motion is accepted and reads as continuous recording.
RecordingSetup MakeRecordingSetup(const ChannelConfig& config, const BitrateTable* hd, const BitrateTable* sd,
                                  const MotionShares* motion) {
    // Continuous recording is the original's arithmetic: no shares to read.
    return {config.modelType,
            config.channelCount,
            config.videoStandard == StandardPal,
            &config,
            hd,
            sd,
            motion && !motion->Continuous() ? motion : nullptr};
}

bool MotionShares::Continuous() const {
    for (const std::int32_t p : percent)
        if (p != kMaxMotionShare) return false;
    return true;
}

RecordingTime ComputeRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks) {
    return RecordingTimeFromTotal(setup, daily_total_walk::Choose(setup, noVisit), totalCapacity, disks);
}

// Differs from the overload above only in taking the bitrates from flat tables; both end in
// RecordingTimeFromTotal, so equal totals give equal times.
RecordingTime ComputeRecordingTime(const RecordingSetup& setup, const FlatBitrateTable& hd, const FlatBitrateTable& sd,
                                   std::int64_t totalCapacity, std::int64_t disks) {
    return RecordingTimeFromTotal(setup, daily_total_walk::Choose(setup, hd, sd, noVisit), totalCapacity, disks);
}

// For example, 3930 GB usable at 1000 GB a day is 3.93 days, 94.32 hours or about 339552 seconds,
// which splits into 3 days and 22 hours. Partial hours are dropped, not rounded.
RecordingTime RecordingTimeFromTotal(const RecordingSetup& setup, Total total, std::int64_t totalCapacity,
                                     std::int64_t disks) {
    RecordingTime r;
    r.dailyTotal = total.value;
    const std::int64_t capacity = UsableCapacity(setup.modelType, setup.channelCount, totalCapacity, disks);
    const float daily = DailyVolume(total.value);
    // Catches zero, negative, NaN and infinite volumes before the division.
    if (!(daily > 0) || !std::isfinite(daily)) {
        // The model is tested first, so that an unknown one is named as the cause rather than its
        // missing bitrates or channels.
        if (setup.modelType < 0 || setup.modelType >= ModelTypeCount)
            r.reason = EmptyReason::UnknownModel;
        else
            r.reason = total.lookupFailed ? EmptyReason::NoBitrate : EmptyReason::NoRecording;
        return r;
    }
    const float daysF = Single(static_cast<double>(capacity) / daily);
    const float hoursF = Single(static_cast<double>(daysF) * 24);
    const float secondsF = Single(static_cast<double>(hoursF) * kSecondsPerHour);
    // The largest float below 2^31 is 2147483520, so whatever passes fits the 32-bit cast below;
    // casting a larger value would be undefined.
    if (!(secondsF < kSecondsLimit)) {  // also catches NaN
        r.reason = EmptyReason::TooLong;
        return r;
    }
    const std::int32_t seconds = static_cast<std::int32_t>(secondsF);
    r.hasDuration = true;
    r.days = seconds / kSecondsPerDay;
    r.hours = (seconds % kSecondsPerDay) / kSecondsPerHour;
    // A reason can accompany a valid duration: 50 GB at 2400 GB a day lasts half an hour, so
    // hasDuration is true with 0 days, 0 hours and UnderAnHour.
    if (r.days == 0 && r.hours == 0) r.reason = capacity > 0 ? EmptyReason::UnderAnHour : EmptyReason::WithinReserve;
    return r;
}

// A part that is 0 is left out, so 0 days and 0 hours give an empty string. No separator is added
// between the parts: any spacing comes from the translated texts, and ShownRecordingTime trims
// what is left at the end.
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

std::string ShownRecordingTime(const RecordingTime& time, const TextLookup& text) {
    std::string shown = FormatRecordingTime(time, text);
    TrimResultEnd(shown);
    return shown;
}

void TrimResultEnd(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

std::string FormatCount(std::string_view format, int n) { return CountFormat(format).Format(n); }

// Scans the text once and never rescans inserted figures, so a percent sign inside a figure is
// harmless. A marker has one digit, so %10 is figure 1 followed by 0, and a marker beyond the list
// stays as written.
std::string FillArgs(std::string_view text, std::initializer_list<std::string_view> figures) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const bool numbered = text[i] == '%' && next >= '1' && next <= '9';
        if (numbered && static_cast<std::size_t>(next - '1') < figures.size()) {
            out += figures.begin()[next - '1'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits a printf-style text into the part before its first integer conversion, the conversion
// itself and the part after: "%d days" gives an empty start, "%d" and " days". AppendTo can then
// fill in many numbers without parsing again.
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
        // Leaves -1 when there are no digits. Digits stop counting once the value passes
        // kMaxField, so a long run cannot overflow: 999 stops at 99 and is capped to 32 below.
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
            // A dot without digits means precision 0, as in printf.
            if (precision < 0) precision = 0;
        }
        while (j < format.size() && (format[j] == 'h' || format[j] == 'l')) ++j;
        const bool integer = j < format.size() && (format[j] == 'd' || format[j] == 'i' || format[j] == 'u');
        // AppendTo has one number to give, so other types and any second conversion stay literal.
        // Only the percent sign is consumed here; the characters after it are copied by the next
        // rounds.
        if (!integer || !conversion_.empty()) {
            *out += '%';  // not ours to fill: shown as written
            ++i;
            continue;
        }
        if (width > kMaxField) width = kMaxField;
        if (precision > kMaxField) precision = kMaxField;
        // Our own format, built from the parsed parts only.
        isUnsigned_ = format[j] == 'u';
        // Marks a bare signed conversion, which AppendTo can print without snprintf.
        plain_ = flags.empty() && width < 0 && !hasPrecision && !isUnsigned_;
        conversion_ = "%" + flags;
        if (width >= 0) conversion_ += std::to_string(width);
        if (hasPrecision) conversion_ += "." + std::to_string(precision);
        conversion_ += isUnsigned_ ? 'u' : 'd';
        // From here on literal text belongs after the number.
        out = &after_;
        i = j + 1;
    }
}

void CountFormat::AppendTo(std::string& out, int n) const {
    out += before_;
    // Without a conversion the whole text is in before_, and n is not shown.
    if (conversion_.empty()) return;
    // Width and precision are capped at 32, so the longest output fits with room to spare.
    char buf[96];
    if (plain_) {
        // to_chars writes no terminating zero, so the end pointer it returns marks the length.
        out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    } else {
        // The argument type must match the conversion; -1 prints as 4294967295 here.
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
    // An int takes at most 11 characters, as in -2147483648; a wider field just makes the string
    // grow.
    out.reserve(before_.size() + after_.size() + 12);
    AppendTo(out, n);
    return out;
}
