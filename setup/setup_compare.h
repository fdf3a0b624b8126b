#pragma once
// Two setups side by side: every value that differs, the recorder's first, then channel by channel.
// What a caller may rely on:
// - Values are compared as the setup file writes them: names where it writes names ("TVI", "VH",
//   "off"), numbers elsewhere.
// - Only what the window shows for the model counts: quality and resolution not on NVR, the bitrate
//   and the camera only on NVR; a channel beyond one setup's count, disks, capacity, free texts or a
//   camera it lacks are absent there.
// - Neither setup is changed.
#include <string>
#include <vector>

#include "camera_estimate.h"
#include "channel_config.h"
#include "disk_array.h"
#include "setup_request.h"

namespace durnell_setup {

// A setup as the window holds it: its channel table, the disks and capacity where given, the disk
// array (plain disks unless one is set), the recorder's limits (0: not given), each channel's motion
// share, what was measured at handover (thousandths, where given), the camera behind a channel's
// bitrate, and the free texts.
struct SetupValues {
    ChannelConfig config;
    std::optional<int> disks, capacity;
    DiskArray array;
    RecorderLimits limits;
    MotionShares motion;
    std::optional<int> measuredGB, measuredHours;
    ChannelCameras cameras{};
    std::string site, customer, notes;  // UTF-8
};
// A setup file's request as the window opens it: a file without disks means one disk, one without
// a capacity has none. Throws InputError.
SetupValues ValuesOf(const Request& request);

enum class CompareField {
    Model,
    Standard,
    Channels,
    Disks,
    Capacity,
    Array,
    Spares,
    Bays,
    MaxDiskTB,
    MaxIncomingMbps,
    MeasuredGB,
    MeasuredHours,
    Site,
    Customer,
    Notes,
    Record,
    Quality,
    Resolution,
    FrameRate,
    Hours,
    Motion,
    Bitrate,
    Camera
};
inline constexpr CompareField kFirstChannelField = CompareField::Record;
inline constexpr CompareField kLastChannelField = CompareField::Camera;
// The key the setup file writes the field under: "model", ..., "recordHours", "bitrate", "camera".
const char* CompareFieldKey(CompareField field);
// The language key of a field's name, as the window's controls and columns name it.
const char* CompareFieldLabelKey(CompareField field);

// A field's value: a name or a number, or absent where the setup has none.
struct CompareValue {
    bool present = false;
    bool named = false;
    std::string name;
    long long number = 0;
    std::string Shown() const;  // the name or the number; empty when absent
    bool operator==(const CompareValue&) const = default;
};
// The value of a recorder field (channel 0) or of a channel's field (channel from 1).
CompareValue ValueOf(const SetupValues& setup, int channel, CompareField field);

struct SetupDifference {
    int channel = 0;  // from 1; 0 for a recorder field
    CompareField field = CompareField::Model;
    CompareValue a, b;
};
std::vector<SetupDifference> CompareSetups(const SetupValues& a, const SetupValues& b);

}  // namespace durnell_setup
