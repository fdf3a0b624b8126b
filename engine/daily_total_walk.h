#pragma once
// The one walk over the recording channels behind every daily total. The result and the
// per-channel figures both go through it: a visitor sees each channel's term exactly as it is
// added, so the figures are the terms of the total and add up to it.
#include <cstdint>

#include "bitrate_table.h"
#include "channel_config.h"
#include "recording_time.h"

namespace daily_total_walk {

constexpr double kBytesPerBit = 0.125;  // bitrates are kbit/s, the daily total kilobytes
constexpr double kKbitPerMbit = 1024;   // the Mbit/s table set counts in binary units
// Streams of the 8/16-channel HD and NVR recorders are counted 9 % above their nominal rate.
constexpr double kStreamOverhead = 1.09;
// 1080P at 30 and 960H at 60 frames/s are recorded at 62 % of the table rate on those recorders.
constexpr double kHighRateShare = 0.62;
constexpr double kGigabytesPerKilobyte = 1.0 / (1024.0 * 1024.0);  // 2^-20

inline float Single(double x) { return static_cast<float>(x); }
inline double BaseRate(const RecordingSetup& s) { return BaseFrameRate(s.pal ? StandardPal : StandardNtsc); }
inline int Channels(const RecordingSetup& s) {
    return s.channelCount < 0
               ? 0
               : (s.channelCount > ChannelConfig::kMaxChannels ? ChannelConfig::kMaxChannels : s.channelCount);
}

// Quality first, then resolution; a missing key anywhere fails the whole total.
inline bool LookUp(const BitrateTable& table, int quality, int resolution, float& v) {
    const InnerBitrateTable* inner = nullptr;
    if (!table.Find(quality, inner) || !inner) return false;
    return inner->Find(resolution, v);
}
inline bool LookUp(const FlatBitrateTable& table, int quality, int resolution, float& v) {
    return table.Find(quality, resolution, v);
}

struct Total {
    float value = 0;
    bool lookupFailed = false;
};

// Sees nothing: the plain total.
struct NoVisit {
    void operator()(int, double) const {}
};

// A visitor with Unpriced(channel) wants every channel's term, also those after a channel that
// cannot be priced: the walk goes on past it and tells it which channel that was.
template <class Visit>
concept SeesUnpriced = requires(Visit& visit, int channel) {
    visit.Unpriced(channel);
};

// Visits channels 1..channelCount in order, skipping those that do not record; the amount of a
// channel is added in single precision. An amount that cannot be priced makes the whole total 0:
// the walk stops there, unless the visitor sees unpriced channels (the total is 0 all the same).
// The hours a channel records a day: its hours, or on motion hours × P / 100 (exactly its hours
// where that is a whole number, so such a share answers as a continuous channel of those hours).
inline double RecordedHours(const RecordingSetup& s, const ChannelConfig& c, int i) {
    if (!s.motion || s.motion->percent[i] == kMaxMotionShare) return c.recordHours[i];
    return static_cast<double>(c.recordHours[i]) * s.motion->percent[i] / kMaxMotionShare;
}

template <class Amount, class Visit>
Total Sum(const RecordingSetup& s, Amount amount, Visit& visit) {
    const ChannelConfig& c = *s.config;
    const double b = BaseRate(s);
    Total t;
    bool unpriced = false;
    for (int i = 0; i < Channels(s); ++i) {
        if (c.record[i] == 0) continue;
        double add = 0;
        if (!amount(c, i, b, RecordedHours(s, c, i), add)) {
            if constexpr (!SeesUnpriced<Visit>) {
                return {0, true};
            } else {
                visit.Unpriced(i);
                unpriced = true;
                continue;
            }
        }
        visit(i, add);
        t.value = Single(t.value + add);
    }
    return unpriced ? Total{0, true} : t;
}

// Table: a BitrateTable or its flat copy; both give the same values for the same keys.
template <class Table, class Visit>
Total FromTable(const RecordingSetup& s, const Table& table, Visit& visit) {
    return Sum(
        s,
        [&table](const ChannelConfig& c, int i, double b, double hours, double& add) {
            float v;
            if (!LookUp(table, c.quality[i], c.resolution[i], v)) return false;
            const float x = Single(c.frameRate[i] / b * v);
            add = static_cast<double>(x) * hours * kSecondsPerHour * kBytesPerBit;
            return true;
        },
        visit);
}

template <class Table, class Visit>
Total HdScaled(const RecordingSetup& s, const Table& hd, Visit& visit) {
    return Sum(
        s,
        [&hd](const ChannelConfig& c, int i, double b, double hours, double& add) {
            float v;
            if (!LookUp(hd, c.quality[i], c.resolution[i], v)) return false;
            float x = Single(c.frameRate[i] / b * v * kKbitPerMbit);
            // Compared as numbers, whatever the video standard.
            if (c.resolution[i] == Res1080P && c.frameRate[i] == 30) x = Single(x * kHighRateShare);
            if (c.resolution[i] == Res960H && c.frameRate[i] == 60) x = Single(x * kHighRateShare);
            add = hours * x * kSecondsPerHour * kBytesPerBit * kStreamOverhead;
            return true;
        },
        visit);
}

template <class Visit>
Total Nvr(const RecordingSetup& s, Visit& visit) {
    return Sum(
        s,
        [](const ChannelConfig& c, int i, double b, double hours, double& add) {
            const float x = Single(c.frameRate[i] / b * c.bitrate[i]);
            add = static_cast<double>(x) * hours * kSecondsPerHour * kBytesPerBit * kStreamOverhead;
            return true;
        },
        visit);
}

template <class Visit>
Total HdScaled(const RecordingSetup& s, Visit& visit) {
    return HdScaled(s, *s.hd, visit);
}

// The daily total by model type and channel count, from the given tables (those of the setup, or
// flat copies of them).
template <class Table, class Visit>
Total Choose(const RecordingSetup& s, const Table& hd, const Table& sd, Visit& visit) {
    switch (s.modelType) {
        case Model960H:
            return FromTable(s, sd, visit);
        case ModelHdSdi:
        case ModelHdSdiUniv:
        case ModelTvi:
        case ModelCvi:
            return UsesKbpsHdTable(s.modelType, s.channelCount) ? FromTable(s, hd, visit) : HdScaled(s, hd, visit);
        case ModelNvr:
            return Nvr(s, visit);
        case ModelAhd720P:
            return FromTable(s, hd, visit);
        default:
            return {};
    }
}

template <class Visit>
Total Choose(const RecordingSetup& s, Visit& visit) {
    return Choose(s, *s.hd, *s.sd, visit);
}

}  // namespace daily_total_walk

// The result from a total already walked; ComputeRecordingTime is this after Choose.
RecordingTime RecordingTimeFromTotal(const RecordingSetup& setup, daily_total_walk::Total total,
                                     std::int64_t totalCapacity, std::int64_t disks);
