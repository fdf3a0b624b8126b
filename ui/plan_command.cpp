#include "plan_command.h"

#include "calculator_model.h"
#include "retention_plan_dlg.h"

void PlanCommand::Run() {
    // Built only when asked for: the window's start pays nothing for it.
    CRetentionPlanDlg dialog(model_, window_);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const RetentionTarget target = dialog.Target();
    if (accepted && dialog.appliedWay())
        model_.ApplyWay(target, dialog.appliedWay()->knob);
    else if (accepted && dialog.appliedPlan())
        model_.ApplyPlan(target, dialog.appliedPlan()->capacity, dialog.appliedPlan()->disks);
    else
        model_.KeepPlan(target);
}
