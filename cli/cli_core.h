#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channel_config.h"
#include "recording_time.h"

// The command-line calculator: a setup described by options or by a JSON line, turned into the
// same channel table the window would hold and priced by the engine.
namespace durnell_cli {

// A value outside the engine's domain, or input that cannot be read; the text says which.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a user can give, each read from text or checked as a number.
enum class Field {
    Model,       // "960H" ... "AHD_720P" without regard to case, or 0..6
    Standard,    // NTSC, PAL, 0, 1
    Channels,    // 4, 8, 16
    Disks,       // 1..2147483647
    Capacity,    // gigabytes of one disk, 1..2147483647
    Record,      // on/off, yes/no, true/false, 1/0
    Quality,     // VL, L, M, H, VH or 0..4
    Resolution,  // CIF, 2CIF, D1, 960H, 720P, 1080P, HD720P, HD1080P or the codes 1, 2, 3, 4, 10, 24
    FrameRate,   // 0 and up; "off" is 0
    Hours,       // read like a number typed into the table, then clamped like it
    Bitrate,     // the same, with the bitrate limits
};
const char* FieldName(Field field);

// Both throw InputError for a value outside the field's domain.
int ReadField(Field field, std::string_view text);
int CheckField(Field field, std::int64_t number);

// Settings of one channel, or of every channel; an absent field keeps the value it had.
struct ChannelSettings {
    std::optional<int> record, quality, resolution, frameRate, recordHours, bitrate;

    // The slot of a setting by its key ("quality", "frame-rate" or "frameRate", "hours" or
    // "recordHours", ...; without regard to case), or null for an unknown key.
    std::optional<int>* Slot(std::string_view key, Field& field);
    void Overlay(const ChannelSettings& other);  // the fields other has replace ours
    void ApplyTo(ChannelConfig& config, int index) const;
};

// "3:quality=H,frame-rate=15,record=off" -> channel 3 (1-based) and its settings.
std::pair<int, ChannelSettings> ParseChannelOption(std::string_view text);

// What is asked for: every field optional until it is resolved, so a batch line can lay its own
// fields over those of the command line.
struct Request {
    std::optional<int> modelType, videoStandard, channelCount, disks, capacity;
    ChannelSettings allChannels;
    std::vector<std::pair<int, ChannelSettings>> channels;  // 1-based channel number, applied in order

    // Fields of other override ours; its channel settings come after ours.
    void Overlay(const Request& other);
};

// The channel values of a table rebuild for a standard, a model and a channel count.
ChannelConfig RebuildDefaults(int videoStandard, int modelType, int channelCount);

// A complete setup ready for the engine.
struct Calculation {
    ChannelConfig config;
    std::int64_t disks = 1;
    std::int64_t capacity = 0;  // of one disk, in gigabytes
};

// Defaults as the window starts (NTSC, 960H, 4 channels) and one disk; the capacity must be
// given. Throws InputError for a missing capacity or a channel beyond the channel count.
Calculation Resolve(const Request& request);

// The language file whose day and hour texts word the result.
struct Language {
    std::string path;
    bool found = false;
};
// The file a language code ("eng", "KOR", or a language index 0..10) names beside the executable.
std::string LanguagePathForCode(std::string_view code);
// Loads the file and sets the code page its texts are decoded with.
Language OpenLanguage(const std::string& path);

struct Outcome {
    RecordingTime time;
    std::optional<std::string> text;  // UTF-8; absent without a language file
};
Outcome Calculate(const Calculation& calculation, const Language& language);

// {"text": ..., "days": ..., "hours": ..., "reason": ...} on one line.
std::string ResultJson(const Outcome& outcome);
std::string ErrorJson(std::string_view message);

// A batch line's JSON object as a request; throws InputError.
Request RequestFromJson(std::string_view line);
// One line of batch input over the command line's request: the JSON result or the error object.
std::string BatchLine(std::string_view line, const Request& base, const Language& language);

// Lines longer than maxLength bytes are consumed whole and answered with an error object.
inline constexpr std::size_t kMaxBatchLine = 1 << 20;
void RunBatch(std::istream& in, std::ostream& out, const Request& base, const Language& language,
              std::size_t maxLength = kMaxBatchLine);

// The whole program (args without the program name): options, then one result or a batch.
// Returns the exit code: 0, or 2 for refused input.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace durnell_cli
