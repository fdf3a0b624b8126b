#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include "bitrate_table.h"
#include "channel_config.h"

// Recording on motion: the share of its hours each channel records, in whole percent (entry k is
// channel k+1). 100 is continuous recording, the original's; a channel records hours × P / 100.
inline constexpr int kMinMotionShare = 1;
inline constexpr int kMaxMotionShare = 100;
struct MotionShares {
    std::array<std::int32_t, ChannelConfig::kMaxChannels> percent;
    MotionShares() { percent.fill(kMaxMotionShare); }
    // Every channel records all its hours.
    bool Continuous() const;
    bool operator==(const MotionShares&) const = default;
};

// What the calculation reads: the panel's copy of the settings, the channels and the tables.
struct RecordingSetup {
    int modelType = 0;
    int channelCount = 4;
    bool pal = false;
    const ChannelConfig* config = nullptr;
    const BitrateTable* hd = &HdBitrates;
    const BitrateTable* sd = &SdBitrates;
    const MotionShares* motion = nullptr;  // none: every channel records all its hours
};

// What the calculation reads of a channel table: its settings and channels, priced by the tables
// given (the global ones unless told otherwise). The configuration must outlive the result.
RecordingSetup MakeRecordingSetup(const ChannelConfig& config, const BitrateTable* hd = &HdBitrates,
                                  const BitrateTable* sd = &SdBitrates, const MotionShares* motion = nullptr);

// Durations are whole seconds in a signed 32-bit count: 2^31 and beyond (about 68 years) show none.
inline constexpr std::int64_t kDurationSecondsLimit = std::int64_t{1} << 31;
inline constexpr std::int32_t kSecondsPerHour = 3600;
inline constexpr std::int32_t kSecondsPerDay = 24 * kSecondsPerHour;
// The longest time a result can show: 2^31 - 1 seconds in whole hours (24855 days 3 hours).
inline constexpr std::int64_t kLongestRecordingHours = (kDurationSecondsLimit - 1) / kSecondsPerHour;

// Daily totals in kilobytes per day, single precision exactly where the arithmetic rounds.
float DailyTotalFromTable(const RecordingSetup& setup, const BitrateTable& table);
float DailyTotalHdScaled(const RecordingSetup& setup);
float DailyTotalNvr(const RecordingSetup& setup);
float DailyTotal(const RecordingSetup& setup);  // chosen by model type and channel count

// Gigabytes kept back per disk; 0 for a channel count other than 4, 8 or 16.
int ReservePerDisk(int modelType, int channelCount);
// Gigabytes left for recording once every disk's reserve is kept back; never below 0.
std::int64_t UsableCapacity(int modelType, int channelCount, std::int64_t totalCapacity, std::int64_t disks);
// The daily total in gigabytes, rounded as the duration divides by it.
float DailyVolume(float dailyTotal);

enum class EmptyReason {
    None,
    UnknownModel,     // no model type chosen
    NoRecording,      // no channel records any frame
    NoBitrate,        // a recording channel's quality and resolution have no bitrate for this model
    WithinReserve,    // the capacity does not exceed the disks' reserve
    UnderAnHour,      // what is left beyond the reserve records for less than an hour
    TooLong,          // 2^31 seconds or more
    ArrayNotAllowed,  // the disk array's level does not allow these disks and spares (disk_array.h)
    BeyondBays,       // more disks than the recorder has drive bays (recorder_limits.h)
};
const char* EmptyReasonText(EmptyReason reason);  // plain English, empty for None
// The language key of the same reason in the user's words, for every door that shows it (the
// window's status line, the report, the page, the plan where it says the same); nullptr for None.
const char* EmptyReasonKey(EmptyReason reason);

struct RecordingTime {
    bool hasDuration = false;  // false when no duration could be computed
    int days = 0;
    int hours = 0;
    float dailyTotal = 0;
    EmptyReason reason = EmptyReason::None;  // why the text is empty, when it is

    // Days or hours to show: false whenever the text is empty for a reason (a capacity within the
    // reserve, under an hour), though the arithmetic ran through.
    bool Shown() const { return hasDuration && reason == EmptyReason::None; }
};

RecordingTime ComputeRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks);
// The same from flat copies of the setup's tables, for a run that prices many setups.
RecordingTime ComputeRecordingTime(const RecordingSetup& setup, const FlatBitrateTable& hd, const FlatBitrateTable& sd,
                                   std::int64_t totalCapacity, std::int64_t disks);

// A language text for a key; the result texts are looked up only when needed.
using TextLookup = std::function<std::string(const char* key)>;

// Day part immediately followed by hour part, worded by the language texts.
std::string FormatRecordingTime(const RecordingTime& time, const TextLookup& text);
std::string FormatRecordingTime(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks,
                                const TextLookup& text);
// The result as every door shows it and answers it: FormatRecordingTime without the white space it
// ends with. A day text ends with a space so that the hour part reads after it; with no hour part
// the space would trail ("85 days ").
std::string ShownRecordingTime(const RecordingTime& time, const TextLookup& text);
void TrimResultEnd(std::string& text);

// Fills the first integer conversion (%d, %i, %u with flags, width, precision) of a translator's
// text with n and turns "%%" into "%"; everything else, other conversions included, stays as written.
std::string FormatCount(std::string_view format, int n);

// A text with numbered figures: each %1 ... %9 becomes the figure of that number, a number without a
// figure stays as written; nothing else changes, and a figure is never read as part of the text.
std::string FillArgs(std::string_view text, std::initializer_list<std::string_view> figures);

// FormatCount with the text parsed once, for many counts: the text around the conversion never
// depends on the count.
class CountFormat {
public:
    CountFormat() = default;
    explicit CountFormat(std::string_view format);
    void AppendTo(std::string& out, int n) const;
    std::string Format(int n) const;

private:
    std::string before_, after_;  // "%%" already made "%"
    std::string conversion_;      // our own printf format; empty when the text has none to fill
    bool plain_ = false;          // a bare %d or %i: written without printf
    bool isUnsigned_ = false;
};
