#pragma once
// "Compare with Setup…" from the window: a setup file read as Open reads it, shown beside the
// model's setup (CCompareDlg); using it opens it as Open does, after the question about unsaved
// changes. Nothing changes otherwise.
class QString;
class QWidget;
class SetupFileCommands;
namespace durnell_model {
class CalculatorModel;
}

class CompareCommand {
public:
    // model and files must outlive the command; window is where the dialog opens.
    CompareCommand(const durnell_model::CalculatorModel& model, SetupFileCommands& files, QWidget* window)
        : model_(model), files_(files), window_(window) {}

    // Asks for the file first.
    void Run();
    // False when the file cannot be read (after the warning) or is not used.
    bool CompareWithFile(const QString& path);

private:
    const durnell_model::CalculatorModel& model_;
    SetupFileCommands& files_;
    QWidget* window_;
};
