#include "report_snapshot.h"

#include <algorithm>

namespace durnell_model {

ReportSnapshot SnapshotForReport(const CalculatorModel& model) {
    ReportSnapshot s;
    s.config = model.channels();
    s.cameras = model.cameras();
    s.disks = std::max(0, model.DiskCount());
    s.capacity = std::max(0, model.Capacity());
    s.array = model.array();
    s.free = model.freeTexts();
    s.figures = model.Figures();
    if (!model.CurrentTime()) s.figures.result = {};  // the fields give no result to show
    s.plan = model.PlannedTarget();
    if (s.plan) s.ways = model.Ways(*s.plan);
    return s;
}

}  // namespace durnell_model
