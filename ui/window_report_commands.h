#pragma once
// The window's report commands: Export Report (a PDF file), Print, and Export CSV (the figures as
// durnell-cli --csv writes them). (durnell --export-report, without a window, is report_command.h.)
// What a caller may rely on:
// - Each report is of the model as it is when the command runs: a snapshot of it
//   (durnell_model::SnapshotForReport), so no page shows a result, plan or way of another setup.
// - The file dialogs suggest a name: the site's, else the open setup's, else "report".
// - A file that cannot be written is a warning naming it; nothing is left behind.
#include <QObject>
#include <QString>
#include <functional>

#include "report_document.h"

class QPrinter;
class QWidget;
class SetupFileCommands;
namespace durnell_model {
class CalculatorModel;
struct ReportSnapshot;
}  // namespace durnell_model

class WindowReportCommands : public QObject {
    Q_OBJECT
public:
    // model and files must outlive the commands; window is where their dialogs open.
    WindowReportCommands(const durnell_model::CalculatorModel& model, const SetupFileCommands& files, QWidget* window);

    // Tests answer the file dialog (given the path it would suggest; an empty answer cancels) and
    // the print dialog (false cancels; the printer may be pointed at a file). Empty functions
    // restore the real dialogs. Each answers the function it replaces.
    using FileChooserHook = std::function<QString(const QString& suggested)>;
    using PrintDialogHook = std::function<bool(QPrinter&)>;
    static FileChooserHook SetFileChooserForTesting(FileChooserHook chooser);
    static PrintDialogHook SetPrintDialogForTesting(PrintDialogHook dialog);

    // The report of a snapshot, in the language given: its setup, figures and result, the chart of
    // the plan kept for it and the ways to that plan's target from it.
    static ReportData ReportOfSnapshot(const durnell_model::ReportSnapshot& snapshot, const QString& languageCode,
                                       const ReportTextLookup& text);
    // The report of the model now, in the window's language.
    ReportData CurrentReport() const;
    // The name a file dialog suggests, with the suffix given ("pdf", "csv"): the site's, else the
    // open setup's, else "report".
    QString SuggestedFileName(const QString& suffix) const;

    void OnExport();
    void OnPrint();
    void OnExportCsv();

private:
    QString ChooseFile(const char* titleKey, const char* filterKey, const QString& suffix) const;
    void Failed(const char* messageKey, const QString& path) const;

    const durnell_model::CalculatorModel& model_;
    const SetupFileCommands& files_;
    QWidget* window_;
};

// The language code of the window's language file ("eng", "heb").
QString WindowLanguageCode();
