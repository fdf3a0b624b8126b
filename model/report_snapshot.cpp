/*
 * Copies the setup out of the model and adds the figures, result, checks and plan that belong to
 * it, in an order where later fields read earlier ones.
 */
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
    s.limits = model.limits();
    s.motion = model.motion();
    s.free = model.freeTexts();
    // Must come before the result is replaced below; filled in later, it would overwrite that
    // result.
    s.figures = model.Figures();
    if (!model.CurrentTime())
        s.figures.result = {};  // the fields give no result to show
    else
        s.figures.result = *model.CurrentTime();  // the bays refuse what the array allows
    s.incoming = CheckIncoming(s.figures, s.limits);
    s.measured = model.measured();
    s.handover = model.Handover();
    s.plan = model.PlannedTarget();
    if (s.plan) s.ways = model.Ways(*s.plan);
    return s;
}

}  // namespace durnell_model
