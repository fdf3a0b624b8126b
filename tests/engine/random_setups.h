#pragma once
// Recorders for the engine tests: filled tables shared by every setup, and random setups as the
// window and the command line can make them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "bitrate_table.h"
#include "channel_config.h"
#include "disk_array.h"
#include "recording_time.h"
#include "retention_plan.h"

namespace engine_test {

// The day and hour words as the shipped English file has them.
inline std::string English(const char* key) {
    static const std::map<std::string, std::string> texts = {
        {"CALCUL_COMMON_DATA_DAY", "%d day "},
        {"CALCUL_COMMON_DATA_DAYS", "%d days "},
        {"CALCUL_COMMON_DATA_HOUR", "%d hour"},
        {"CALCUL_COMMON_DATA_HOURS", "%d hours"},
    };
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

// Filled tables for every model and channel count, built once: the random setups share them.
inline const BitrateTable* TablesFor(int model, int channels, bool hd) {
    static std::map<std::pair<int, int>, std::pair<std::unique_ptr<BitrateTable>, std::unique_ptr<BitrateTable>>>
        tables;
    auto& entry = tables[{model, channels}];
    if (!entry.first) {
        entry.first = std::make_unique<BitrateTable>();
        entry.second = std::make_unique<BitrateTable>();
        FillBitrateTables(*entry.first, *entry.second, channels, model);
    }
    return hd ? entry.first.get() : entry.second.get();
}

struct Recorder {
    ChannelConfig config;
    RecordingSetup setup;

    Recorder(int model, int channels, int standard) : config(RebuiltChannelConfig(standard, model, channels)) {
        setup = {model,
                 channels,
                 standard == StandardPal,
                 &config,
                 TablesFor(model, channels, true),
                 TablesFor(model, channels, false)};
    }
    Recorder(const Recorder& other) : config(other.config), setup(other.setup) { setup.config = &config; }
    Recorder& operator=(const Recorder&) = delete;
};

inline RecordingTime Forward(const RecordingSetup& s, std::int64_t capacity, std::int64_t disks) {
    return ComputeRecordingTime(s, capacity * disks, disks);
}

inline std::string Shown(const RecordingTime& t) {
    if (!t.hasDuration) return std::string("empty (") + EmptyReasonText(t.reason) + ")";
    return std::to_string(t.days) + "d " + std::to_string(t.hours) + "h";
}

// The levels as the capacity table states them, written apart from the engine's own: what an array
// of M data disks and S spares allows, and what it holds.
inline bool Allows(ArrayLevel level, std::int64_t data, std::int64_t spares) {
    switch (level) {
        case ArrayLevel::None:
            return spares == 0;
        case ArrayLevel::Raid0:
            return spares == 0 && data >= 2;
        case ArrayLevel::Raid1:
            return spares >= 0 && data >= 2;
        case ArrayLevel::Raid5:
            return spares >= 0 && data >= 3;
        case ArrayLevel::Raid6:
            return spares >= 0 && data >= 4;
        case ArrayLevel::Raid10:
            return spares >= 0 && data >= 4 && data % 2 == 0;
    }
    return false;
}
inline std::int64_t HeldGB(ArrayLevel level, std::int64_t data, std::int64_t capacity) {
    switch (level) {
        case ArrayLevel::None:
        case ArrayLevel::Raid0:
            return data * capacity;
        case ArrayLevel::Raid1:
            return capacity;
        case ArrayLevel::Raid5:
            return (data - 1) * capacity;
        case ArrayLevel::Raid6:
            return (data - 2) * capacity;
        case ArrayLevel::Raid10:
            return data / 2 * capacity;
    }
    return 0;
}

// The forward result of disks × capacity in the array, by the capacity table and the plain
// calculation over the data disks; an array the table does not allow records nothing.
inline RecordingTime AtArray(const RecordingSetup& s, const DiskArray& a, std::int64_t capacity, std::int64_t disks) {
    if (a.IsPlain()) return Forward(s, capacity, disks);
    const std::int64_t data = disks - a.spares;
    if (!Allows(a.level, data, a.spares)) return {};
    return ComputeRecordingTime(s, HeldGB(a.level, data, capacity), data);
}

// The next smaller disk count the array allows, or 0.
inline std::int64_t OneLess(const DiskArray& a, std::int64_t disks) {
    for (std::int64_t n = disks - 1; n >= 1 && n >= disks - 2; --n)
        if (Allows(a.level, n - a.spares, a.spares)) return n;
    return 0;
}

// The largest disk count up to the 32-bit limit the array allows, or 0.
inline std::int64_t MostDisks(const DiskArray& a) {
    for (std::int64_t n = kMaxPlanDisks; n >= 1 && n >= kMaxPlanDisks - 2; --n)
        if (Allows(a.level, n - a.spares, a.spares)) return n;
    return 0;
}

// Hours shown, with "beyond the longest time" above every duration.
inline std::int64_t Rank(const RecordingTime& t) {
    if (t.hasDuration) return std::int64_t{t.days} * 24 + t.hours;
    return t.reason == EmptyReason::TooLong ? INT64_MAX : -1;
}

inline std::string Described(const RecordingSetup& s, const DiskArray& a, const RetentionTarget& target) {
    return "model " + std::to_string(s.modelType) + ", " + std::to_string(s.channelCount) + " channels, " +
           ArrayLevelOf(a.level).name + " with " + std::to_string(a.spares) + " spares, target " +
           std::to_string(target.days) + "d " + std::to_string(target.hours) + "h";
}

// Random setups as the window and the command line can make them, with now and then a channel
// that cannot be priced, nothing recording, an odd channel count (no reserve) or frame rates
// typed on the command line far beyond any menu.
class RandomSetups {
public:
    explicit RandomSetups(std::uint64_t seed) : rng_(seed) {}

    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Spread evenly over the orders of magnitude from 1 to hi.
    std::int64_t LogUniform(std::int64_t hi) {
        const double e = std::uniform_real_distribution<double>(0, std::log(static_cast<double>(hi) + 1))(rng_);
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::exp(e)), 1, hi);
    }

    Recorder Next() {
        static constexpr int kCounts[] = {4, 8, 16};
        const int model = Chance(0.01) ? -1 : static_cast<int>(Between(0, ModelTypeCount - 1));
        const int channels = Chance(0.03) ? static_cast<int>(Between(1, 16)) : kCounts[Between(0, 2)];
        Recorder s(model, channels, static_cast<int>(Between(0, 1)));
        static constexpr int kRates[] = {0, 2, 3, 4, 5, 6, 8, 10, 13, 15, 25, 30, 50, 60, 100, 120};
        static constexpr int kResolutions[] = {ResCif, Res2Cif, ResD1, Res960H, Res720P, Res1080P};
        const bool nothingRecords = Chance(0.01);
        const bool hugeRates = Chance(0.02);
        ChannelConfig& c = s.config;
        for (int i = 0; i < channels; ++i) {
            c.record[i] = nothingRecords ? 0 : (Chance(0.9) ? 1 : 0);
            c.quality[i] = static_cast<int>(Between(0, 4));
            if (Chance(0.02)) c.resolution[i] = kResolutions[Between(0, 5)];
            c.frameRate[i] = hugeRates ? static_cast<int>(Between(1, INT32_MAX)) : kRates[Between(0, 15)];
            c.recordHours[i] = static_cast<int>(Between(1, 24));
            c.bitrate[i] = static_cast<int>(Between(500, 8192));
        }
        return s;
    }

    RetentionTarget Target() {
        if (Chance(0.005)) return {0, 0};
        if (Chance(0.01)) return {Between(24856, 100000), Between(0, 23)};
        return {Chance(0.7) ? Between(0, 400) : LogUniform(24855), Between(0, 23)};
    }

    std::int64_t Capacity(const RecordingSetup& s) {
        const std::int64_t reserve = ReservePerDisk(s.modelType, s.channelCount);
        if (Chance(0.03)) return std::max<std::int64_t>(1, reserve + Between(-1, 1));
        if (Chance(0.5)) return kPlanDiskSizesTb[Between(0, kPlanDiskSizesTb.size() - 1)] * kGigabytesPerTerabyte;
        return LogUniform(kMaxPlanCapacity);
    }
    std::int64_t Disks() { return Chance(0.8) ? Between(1, 64) : LogUniform(kMaxPlanDisks); }
    // Every level, mostly with a spare or none, now and then with spares the level does not allow.
    DiskArray Array() {
        const auto level = static_cast<ArrayLevel>(Between(0, kArrayLevels.size() - 1));
        const bool redundant = ArrayLevelOf(level).redundant;
        return {level, Chance(0.05) ? Between(-1, 3) : (redundant && Chance(0.4) ? Between(1, 2) : 0)};
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace engine_test
