#pragma once
// "Plan for Retention…" from the window: the plan dialog over the model, and what its buttons ask
// of the model. Apply puts the chosen size into the disk fields and calculates
// (CalculatorModel::ApplyPlan); Apply Change makes the chosen way (ApplyWay); Close keeps the plan
// for the report (KeepPlan). Each keeps the plan until the setup changes.
class QWidget;
namespace durnell_model {
class CalculatorModel;
}

class PlanCommand {
public:
    // model must outlive the command; window is where the dialog opens.
    PlanCommand(durnell_model::CalculatorModel& model, QWidget* window) : model_(model), window_(window) {}

    void Run();

private:
    durnell_model::CalculatorModel& model_;
    QWidget* window_;
};
