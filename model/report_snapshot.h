#pragma once
// What a report of the calculator shows, taken from the model at one moment: the setup, its figures
// and result, and the plan kept for it with its ways, all computed for that setup. The desktop's
// report and the page's report are drawn from it, so neither can print a result, plan or way of
// another setup. No Qt.
#include <array>
#include <cstdint>
#include <optional>

#include "calculator_model.h"

namespace durnell_model {

struct ReportSnapshot {
    ChannelConfig config;  // videoStandard, modelType and channelCount included
    ChannelCameras cameras{};
    std::int64_t disks = 0;     // as Calculate reads the field; 0 for none
    std::int64_t capacity = 0;  // of one disk, in GB; 0 for none
    DiskArray array;
    RecorderLimits limits;
    MotionShares motion;
    FreeTexts free;
    // The figures of this setup, and in them its result: none (hasDuration false, reason None)
    // while Calculate's checks would refuse the fields.
    RecorderFigures figures;
    // The plan kept for this setup, with the ways to its target from this setup.
    std::optional<RetentionTarget> plan;
    std::array<Way, kWayKnobCount> ways{};
    // Over the recorder's incoming bandwidth: the check, with its figures (over false otherwise).
    IncomingCheck incoming;
    // What was measured at handover, and its check against this setup.
    std::optional<MeasuredEntry> measured;
    std::optional<HandoverCheck> handover;
};

ReportSnapshot SnapshotForReport(const CalculatorModel& model);

}  // namespace durnell_model
