#pragma once
// A report's snapshot of a setup made as the window makes one: the setup's file opened in a
// CalculatorModel (which calculates when it has a capacity), and a plan kept when one is given.
// For the test programs that link the model.
#include <optional>
#include <stdexcept>
#include <string>

#include "calculator_model.h"
#include "channel_config.h"
#include "report_snapshot.h"
#include "setup_file.h"

// The values of a setup as a test writes them.
struct SetupSketch {
    ChannelConfig config;  // videoStandard, modelType and channelCount included
    ChannelCameras cameras{};
    int disks = 1;
    int capacity = 0;  // 0: none, as a window without one
    DiskArray array;
    durnell_model::FreeTexts free;
    RecorderLimits limits;
    MotionShares motion;
    const char* measuredGB = nullptr;  // at handover, as typed; none when null
    const char* measuredHours = nullptr;
};

// The sketch's file opened in the model, as the window opens a file.
inline void OpenSketch(durnell_model::CalculatorModel& model, const SetupSketch& s) {
    const std::string text =
        durnell_setup::SetupText(s.config, s.disks, s.capacity ? std::optional<int>(s.capacity) : std::nullopt,
                                 s.free.site, s.free.notes, s.free.customer, {s.array, s.cameras});
    const durnell_setup::SetupRead read = durnell_setup::ParseSetup(text);
    const durnell_setup::SetupError error = read.error ? read.error : model.Open(read.setup);
    if (error) throw std::logic_error("the sketch is no setup: " + error.detail);
    // What the window sets beside the file's values, as a person sets it there.
    if (!model.SetLimits(s.limits)) throw std::logic_error("the sketch's limits are refused");
    const ChannelConfig values = model.channels();
    const ChannelCameras cameras = model.cameras();
    model.ApplyChannelValues(values, cameras, &s.motion);
    if (s.measuredGB && !model.SetMeasured(s.measuredGB, s.measuredHours))
        throw std::logic_error("the sketch's measurement is refused");
    if (s.capacity) model.Calculate();
}

inline durnell_model::ReportSnapshot SnapshotOf(const SetupSketch& s,
                                                const std::optional<RetentionTarget>& plan = std::nullopt) {
    durnell_model::CalculatorModel model;
    OpenSketch(model, s);
    if (plan) model.KeepPlan(*plan);
    return durnell_model::SnapshotForReport(model);
}
