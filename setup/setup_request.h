#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "camera_estimate.h"
#include "channel_config.h"
#include "disk_array.h"
#include "field_names.h"
#include "handover_check.h"
#include "recorder_limits.h"

// What a setup is and how one is read: the values a user can give, each read by one function,
// a request whose absent fields keep the defaults, and the channel table it resolves to. Used by
// the command line, its batch lines and the setup files alike. No Qt.
namespace durnell_setup {

// A value outside the engine's domain, or input that cannot be read; the text says which.
// A value read from JSON also names its key ("capacity", "channel 3: frameRate"), and whether
// the key itself is one no request knows.
class InputError : public std::runtime_error {
public:
    enum class Kind { BadValue, UnknownKey };
    explicit InputError(const std::string& message, std::string key = {}, Kind kind = Kind::BadValue)
        : std::runtime_error(message), message_(message), key_(std::move(key)), kind_(kind) {}
    // Every byte of the text, a NUL included (what() ends at the first NUL).
    const std::string& message() const { return message_; }
    const std::string& key() const { return key_; }
    Kind kind() const { return kind_; }

private:
    std::string message_, key_;
    Kind kind_;
};

// The values a user can give, each read from text or checked as a number.
enum class Field {
    Model,        // "960H" ... "AHD_720P" without regard to case, or 0..6
    Standard,     // NTSC, PAL, 0, 1
    Channels,     // 4, 8, 16
    Disks,        // 1..2147483647
    Capacity,     // gigabytes of one disk, 1..2147483647
    Record,       // on/off, yes/no, true/false, 1/0
    Quality,      // VL, L, M, H, VH or 0..4
    Resolution,   // CIF, 2CIF, D1, 960H, 720P, 1080P, HD720P, HD1080P or the codes 1, 2, 3, 4, 10, 24
    FrameRate,    // 0 and up; "off" is 0
    Hours,        // read like a number typed into the table, then clamped like it
    Bitrate,      // the same, with the bitrate limits
    TargetDays,   // retention target: 0..2147483647 days
    TargetHours,  // and hours on top of them
    Array,        // the disk array's level: none, raid0, raid1, raid5, raid6, raid10 without regard to case
    Spares,       // hot spares among the disks: 0..2147483647
    Ways,         // with a target, every way to reach it too: true/false, on/off, yes/no, 1/0
    Camera,       // a camera, MP/CODEC/SCENE or {"mp", "codec", "scene"}: no number (CameraFromText, CameraFromJson)
    Bays,         // the recorder's drive bays: 1..64
    MaxDiskTB,    // the largest disk it takes, in TB: 1..100
    MaxIncomingMbps,  // an NVR's incoming bandwidth in Mbit/s: 1..100000
    Motion,           // a channel's share of its hours recorded on motion, in percent: 1..100
    MeasuredGB,       // at handover: the gigabytes written, up to three decimals, kept in thousandths
    MeasuredHours,    // and the hours since recording started, the same way
};
inline constexpr int kFieldCount = static_cast<int>(Field::MeasuredHours) + 1;
// The decimal fields keep thousandths: "2665.25" is 2665250.
inline constexpr int kDecimalScale = 1000;
constexpr bool IsDecimalField(Field field) { return field == Field::MeasuredGB || field == Field::MeasuredHours; }
const char* FieldName(Field field);

// Both throw InputError for a value outside the field's domain. A refused number is echoed as
// shown, when given (a number as written: 1e300), else in decimal.
int ReadField(Field field, std::string_view text);
int CheckField(Field field, std::int64_t number, std::string_view shown = {});
// The names of each field, in the order of Field (none for a field that takes numbers only).
std::array<Names, kFieldCount> BuildFieldNames();
inline const std::array<Names, kFieldCount>& FieldNames() {
    static const std::array<Names, kFieldCount> names = BuildFieldNames();  // built on first use
    return names;
}

// The value of the name the text is, exactly but for letter case (no white space around it);
// false where ReadField has to read it. padded: 16 bytes from text.data() may be read.
inline bool NamedValue(Field field, std::string_view text, int& value, bool padded = false) {
    return FieldNames()[static_cast<int>(field)].Exact(text, padded, value);
}

// The numbers each field takes, in the order of Field: from least to most and, where among is
// not 0, only those whose bit it sets (all below 64).
struct FieldRule {
    std::int64_t least, most;
    std::uint64_t among = 0;
};
inline constexpr std::int64_t kAnySize = INT64_MAX;  // most: a number of any size, read as saturated
constexpr std::uint64_t BitsOf(std::span<const int> values) {
    std::uint64_t bits = 0;
    for (const int v : values) bits |= std::uint64_t{1} << v;
    return bits;
}
constexpr std::uint64_t BitsOf(std::initializer_list<int> values) {
    return BitsOf(std::span(values.begin(), values.size()));
}
inline constexpr FieldRule kFieldRules[] = {
    {Model960H, ModelTypeCount - 1},
    {StandardNtsc, StandardPal},
    {kChannelCounts.front(), kChannelCounts.back(), BitsOf(kChannelCounts)},
    {1, INT32_MAX},
    {1, INT32_MAX},
    {0, 1},
    {QualityVeryLow, QualityVeryHigh},
    {ResCif, Res1080P, BitsOf({ResCif, Res2Cif, ResD1, Res960H, Res720P, Res1080P})},
    {0, INT32_MAX},
    {0, kAnySize},  // hours and bitrate: any count of digits, clamped as the table clamps it
    {0, kAnySize},
    {0, INT32_MAX},
    {0, INT32_MAX},
    {0, static_cast<std::int64_t>(kArrayLevels.size()) - 1},  // an ArrayLevel, read by its name only
    {0, INT32_MAX},
    {0, 1},
    {1, 0},  // a camera is no number
    {1, kMaxBays},
    {1, kMaxDiskTB},
    {1, kMaxIncomingMbps},
    {kMinMotionShare, kMaxMotionShare},
    {0, static_cast<std::int64_t>(kMaxMeasuredGigabytes) * kDecimalScale},
    {0, static_cast<std::int64_t>(kMaxMeasuredHours) * kDecimalScale},
};

static_assert(std::size(kFieldRules) == kFieldCount);
static_assert(kFieldRules[static_cast<int>(Field::MeasuredGB)].most <= INT32_MAX &&
                  kFieldRules[static_cast<int>(Field::MeasuredHours)].most <= INT32_MAX,
              "the thousandths of a measured figure fit a request's slot");

// Whether a field takes a number of any size (beyond 32 or 64 bits it counts as the largest).
inline bool FieldTakesAnySize(Field field) { return kFieldRules[static_cast<int>(field)].most == kAnySize; }

// Whether a field takes the number: one test without a branch on which part fails, as nearly
// every number passes.
inline bool FieldAllows(Field field, std::int64_t n) {
    const FieldRule& rule = kFieldRules[static_cast<int>(field)];
    return (n >= rule.least) & (n <= rule.most) & ((rule.among == 0) | ((rule.among >> (n & 63) & 1) != 0));
}

// The value a number gives a field, without a message: false where CheckField refuses it.
inline bool FieldValue(Field field, std::int64_t n, int& value) {
    if (!FieldAllows(field, n)) return false;
    const int clipped = n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
    value = field == Field::Hours     ? ClampRecordHours(clipped)
            : field == Field::Bitrate ? ClampBitrate(clipped)
                                      : clipped;
    return true;
}

// A whole number and nothing else (digits beyond 32 bits are still a number, only out of range);
// nullopt for any other text.
std::optional<std::int64_t> WholeNumber(std::string_view text);
// A decimal number with up to three decimals ("2665.25") in thousandths (2665250); nullopt for any
// other text (a sign, an exponent, a fourth decimal).
std::optional<std::int64_t> Thousandths(std::string_view text);
// A text as messages echo it (a value, a key, a number as written): cut short when hostile.
std::string Shown(std::string_view text);
// The same in quotes.
std::string Quoted(std::string_view text);

// Settings of one channel, or of every channel; an absent field keeps the value it had. Its keys
// and the column each fills are in request_keys.h.
// A camera gives the channel its estimate as the bitrate (NVR only): bitrate and camera are one
// source of the bitrate, so whichever a later setting gives replaces both (a typed bitrate drops
// the camera). Given together, as a setup file writes them, the camera decides.
// A motion share is kept beside the channel table, as the camera is (MotionShares).
struct ChannelSettings {
    std::optional<int> record, quality, resolution, frameRate, recordHours, bitrate;
    std::optional<CameraModel> camera;
    std::optional<int> motion;

    bool Any() const {
        return record || quality || resolution || frameRate || recordHours || bitrate || camera || motion;
    }
    void Overlay(const ChannelSettings& other);  // the fields other has replace ours
    // The camera is kept in cameras, the share in motion; the camera's estimate becomes the bitrate
    // when the request resolves.
    void ApplyTo(ChannelConfig& config, int index, ChannelCameras& cameras, MotionShares& motion) const;
    bool operator==(const ChannelSettings&) const = default;
};

// A camera as --camera gives it, "MP,CODEC,SCENE", or as --channel N:camera= does, "MP/CODEC/SCENE";
// throws InputError.
CameraModel CameraFromText(std::string_view text, char separator);
// The parts of a camera, each checked against the engine's table; throw InputError.
int CameraMegapixels(std::int64_t megapixels, std::string_view shown = {});
CameraCodec CameraCodecNamed(std::string_view name);
CameraScene CameraSceneNamed(std::string_view name);

// "3:quality=H,frame-rate=15,record=off" -> channel 3 (1-based) and its settings.
std::pair<int, ChannelSettings> ParseChannelOption(std::string_view text);

// What is asked for: every field optional until it is resolved, so a batch line can lay its own
// fields over those of the command line.
struct Request {
    std::optional<int> modelType, videoStandard, channelCount, disks, capacity;
    std::optional<int> targetDays, targetHours;           // either one asks for a plan instead of a result
    std::optional<int> arrayLevel, spares;                // the disk array (an ArrayLevel) and its hot spares
    std::optional<int> ways;                              // 1: with a target, every way to reach it too
    std::optional<int> bays, maxDiskTB, maxIncomingMbps;  // the recorder's limits (recorder_limits.h)
    std::optional<int> measuredGB, measuredHours;         // at handover, in thousandths (kDecimalScale)
    ChannelSettings allChannels;
    std::vector<std::pair<int, ChannelSettings>> channels;  // 1-based channel number, applied in order

    // The request other makes of ours: its fields replace ours, its channel settings come after
    // ours, and its channel count drops our channels beyond it (KeptUnder).
    void Overlay(const Request& other);
    bool operator==(const Request&) const = default;
};

// Whether a channel of a request survives a change that gives newCount: a new channel count drops
// the channels beyond it, as a smaller table in the window has no rows for them.
inline bool KeptUnder(int channel, const std::optional<int>& newCount) { return !newCount || channel <= *newCount; }

// A complete setup ready for the engine.
struct Calculation {
    ChannelConfig config;
    std::int64_t disks = 1;
    std::int64_t capacity = 0;               // of one disk, in gigabytes
    DiskArray array;                         // no array and no spares unless asked for: the original's plain disks
    ChannelCameras cameras{};                // the channels whose bitrate is a camera's estimate
    RecorderLimits limits;                   // none unless given
    MotionShares motion;                     // every channel continuous unless given
    std::optional<MeasuredWrites> measured;  // what the recorder measured at handover, when given

    Calculation() = default;
    // The original's setup, and the additions that came first; the rest as unset.
    Calculation(const ChannelConfig& channels, std::int64_t count, std::int64_t size, const DiskArray& level = {},
                const ChannelCameras& estimated = {})
        : config(channels), disks(count), capacity(size), array(level), cameras(estimated) {}
    RecorderDisks Disks() const { return {disks, capacity, array, limits}; }
};

// The array a request asks for; plain disks where it names none.
DiskArray ArrayOf(const Request& request);
// The recorder's limits a request gives; 0 for those it does not.
RecorderLimits LimitsOf(const Request& request);
// What a request says was measured at handover: both figures, or nothing.
std::optional<MeasuredWrites> MeasuredOf(const Request& request);
// A decimal field's thousandths as the number they stand for.
inline double FromThousandths(int thousandths) { return static_cast<double>(thousandths) / kDecimalScale; }

// Defaults as the window starts (NTSC, 960H, 4 channels) and one disk; the capacity must be
// given. Throws InputError for a missing capacity, a channel beyond the channel count, a camera
// or an incoming bandwidth for a model other than NVR, and one measured figure without the other.
Calculation Resolve(const Request& request);

// Where a JSON request comes from: a batch line holds only the request's keys; a setup file also
// carries "format", "version", "site", "customer" and "notes", which the setup file's reader checks
// itself.
enum class JsonSource { BatchLine, SetupFile };

// A JSON object as a request; throws InputError.
Request RequestFromJson(std::string_view text, JsonSource source = JsonSource::BatchLine);
// The same read the careful way alone, which shares no reading of keys, names or numbers with the
// quick way: what the tests and the fuzz target hold the quick way to.
Request CarefulRequestFromJson(std::string_view text, JsonSource source = JsonSource::BatchLine);

// A batch line laid over base and resolved, the quick way: true and the calculation when the line
// is a request without a fault and without a target (a plan). False for anything else (nothing
// thrown); RequestFromJson and Resolve then give the same calculation, or say what is wrong.
// padded: kJsonPadding bytes after the line may be read (their values do not matter), so the line
// is read where it lies, not copied.
inline constexpr std::size_t kJsonPadding = 64;
bool QuickCalculation(std::string_view line, const Request& base, Calculation& out, bool padded = false);

}  // namespace durnell_setup
