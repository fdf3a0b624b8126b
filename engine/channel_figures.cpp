/*
 * Walks the recording channels once and derives both the per-channel figures and the recorder's
 * totals from that walk. KeepTerms stores each term as it is added, and ComputeFigures then
 * converts the terms and hands the finished total on to the recording time. ComputeArrayFigures
 * checks the array first and runs the same calculation over its capacity and data disks.
 */
#include "channel_figures.h"

#include "daily_total_walk.h"

namespace {
using namespace daily_total_walk;

// Keeps each channel's term as the walk adds it, and goes on past a channel without a bitrate.
struct KeepTerms {
    RecorderFigures& figures;
    void operator()(int channel, double add) const { figures.channels[channel].kbPerDay = add; }
    // Having this member is what makes Sum go on past an unpriced channel instead of returning at
    // once.
    void Unpriced(int channel) const { figures.channels[channel].priced = false; }
};
}  // namespace

// For example, 11059200 kB a day is 88473600 kbit, over 86400 s 1024 kbit/s, so 1 Mbit/s.
double MbpsFromKbPerDay(double kbPerDay) { return kbPerDay / kBytesPerBit / kSecondsPerDay / kKbitPerMbit; }

RecorderFigures ComputeFigures(const RecordingSetup& setup, std::int64_t totalCapacity, std::int64_t disks) {
    RecorderFigures f;
    f.channelCount = daily_total_walk::Channels(setup);
    KeepTerms keep{f};
    const daily_total_walk::Total total = daily_total_walk::Choose(setup, keep);
    // A channel that cannot be priced makes the total 0; the others keep their own terms.
    f.priced = !total.lookupFailed;
    // Skipped and unpriced channels still hold 0 here and stay 0.
    for (ChannelFigure& c : f.channels) {
        c.gbPerDay = c.kbPerDay * kGigabytesPerKilobyte;
        c.mbps = MbpsFromKbPerDay(c.kbPerDay);
    }
    f.dailyTotal = total.value;
    f.dailyGB = DailyVolume(total.value);
    f.mbps = MbpsFromKbPerDay(total.value);
    f.usableGB = UsableCapacity(setup.modelType, setup.channelCount, totalCapacity, disks);
    f.result = RecordingTimeFromTotal(setup, total, totalCapacity, disks);
    return f;
}

RecorderFigures ComputeArrayFigures(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                    std::int64_t disks) {
    const ArrayLayout layout = LayOutArray(setup, array, capacity, disks);
    if (!layout.check.Allowed()) {
        // What the channels write does not depend on the disks, so those figures stay; only the
        // usable capacity and the result are replaced by the refusal.
        RecorderFigures f = ComputeFigures(setup, 0, 0);
        f.usableGB = 0;
        f.result = ComputeArrayRecordingTime(setup, array, capacity, disks);
        return f;
    }
    return ComputeFigures(setup, layout.arrayGB, layout.check.dataDisks);
}
