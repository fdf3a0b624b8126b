// Configurations of 16 channels per second through the engine, one model type per run,
// with the mutex-guarded tables in place.
#include <benchmark/benchmark.h>

#include "bitrate_table.h"
#include "channel_config.h"
#include "disk_array.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"

namespace {

void Configurations16(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 16, model);
    ChannelConfig c;
    c.channelCount = 16;
    for (int i = 0; i < 16; ++i) {
        c.record[i] = 1;
        c.quality[i] = i % 5;
        c.resolution[i] = model == ModelNvr ? Res1080P : DefaultResolution(model);
        c.frameRate[i] = 30;
        c.recordHours[i] = 24 - i;
        c.bitrate[i] = 4096;
    }
    RecordingSetup s{model, 16, false, &c, &hd, &sd};
    std::int64_t capacity = 4000;
    for (auto _ : state) {
        RecordingTime r = ComputeRecordingTime(s, capacity * 4, 4);
        benchmark::DoNotOptimize(r);
        capacity = capacity == 4000 ? 4001 : 4000;  // keep the call from being hoisted
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(ModelTypeName(model));
}
BENCHMARK(Configurations16)->DenseRange(0, 6);

// The plan dialog's table: every disk size sold today for a target, each searched with the forward
// calculation; the dialog recomputes it at every keystroke of the target.
void PlanTable16(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 16, model);
    ChannelConfig c = RebuiltChannelConfig(StandardNtsc, model, 16);
    RecordingSetup s{model, 16, false, &c, &hd, &sd};
    std::int64_t days = 30;
    for (auto _ : state) {
        std::vector<RetentionPlan> rows = PlanTable(s, {days, 0});
        benchmark::DoNotOptimize(rows);
        days = days == 30 ? 31 : 30;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(ModelTypeName(model));
}
BENCHMARK(PlanTable16)->DenseRange(0, 6);

// The same table with the disks in RAID 6 and one hot spare: every size searched over the counts the
// level allows.
void PlanTableRaid6Spare16(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 16, model);
    ChannelConfig c = RebuiltChannelConfig(StandardNtsc, model, 16);
    RecordingSetup s{model, 16, false, &c, &hd, &sd};
    const DiskArray array{ArrayLevel::Raid6, 1};
    std::int64_t days = 30;
    for (auto _ : state) {
        std::vector<RetentionPlan> rows = PlanTable(s, array, {days, 0});
        benchmark::DoNotOptimize(rows);
        days = days == 30 ? 31 : 30;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(ModelTypeName(model));
}
BENCHMARK(PlanTableRaid6Spare16)->DenseRange(0, 6);

// Every way to a 30-day target for 16 channels on 2 disks of 4 TB: what the plan dialog asks at each
// keystroke of the target.
void Ways16(benchmark::State& state) {
    const int model = static_cast<int>(state.range(0));
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, 16, model);
    ChannelConfig c = RebuiltChannelConfig(StandardNtsc, model, 16);
    RecordingSetup s{model, 16, false, &c, &hd, &sd};
    const RecorderDisks disks{2, 4000, {}};
    std::int64_t days = 30;
    for (auto _ : state) {
        std::array<Way, kWayKnobCount> ways = WaysToTarget(s, disks, {days, 0});
        benchmark::DoNotOptimize(ways);
        days = days == 30 ? 31 : 30;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(ModelTypeName(model));
}
BENCHMARK(Ways16)->DenseRange(0, 6);

}  // namespace

BENCHMARK_MAIN();
