/*
 * Turns the calculator's current model into a report or a CSV text and sends it to a file or a
 * printer. The two file commands ask for a path first, and an empty path ends them without a
 * message. Only then is a snapshot of the model taken, so the output reflects the model after the
 * dialog has closed. Printing follows the same order, with the print dialog's acceptance in place
 * of a path. Two process-wide functions can stand in for the dialogs, and every instance shares
 * them.
 */
#include "window_report_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

#include "app_text.h"
#include "bitrate_table.h"
#include "calculator_model.h"
#include "figures_csv.h"
#include "file_write.h"
#include "multilang_ini.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "report_snapshot.h"
#include "retention_chart.h"
#include "setup_file_commands.h"
#include "text_codec.h"

namespace {

// The static is built on first use and starts as an empty function, which ChooseFile reads as "use
// the real dialog". Returning a reference lets the setter replace it in place.
WindowReportCommands::FileChooserHook& FileChooser() {
    static WindowReportCommands::FileChooserHook chooser;
    return chooser;
}
WindowReportCommands::PrintDialogHook& PrintDialogStandIn() {
    static WindowReportCommands::PrintDialogHook dialog;
    return dialog;
}

QString Text(const char* key) { return ToQString(LangText(key)); }

// A free text as the name of a file: no folder separators or control characters, no dots or
// spaces at its ends; empty when nothing is left.
QString AsFileName(const QString& text) {
    // Separators are replaced before the ends are trimmed, so "North/South" becomes "North-South"
    // and " ..Site 1. " becomes "Site 1". A text of only dots and spaces comes out empty, which
    // makes SuggestedFileName fall back to its next choice.
    QString name;
    for (const QChar c : text)
        name += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
                    ? QLatin1Char('-')
                    : c;
    while (!name.isEmpty() && (name.front().isSpace() || name.front() == QLatin1Char('.'))) name.remove(0, 1);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.'))) name.chop(1);
    return name;
}

}  // namespace

QString WindowLanguageCode() { return QString::fromStdString(LanguageCodeOfPath(AppLangIni().path())); }

// Hands back the previous function, so a test can put it back when it is done.
WindowReportCommands::FileChooserHook WindowReportCommands::SetFileChooserForTesting(FileChooserHook chooser) {
    return std::exchange(FileChooser(), std::move(chooser));
}

WindowReportCommands::PrintDialogHook WindowReportCommands::SetPrintDialogForTesting(PrintDialogHook dialog) {
    return std::exchange(PrintDialogStandIn(), std::move(dialog));
}

// The window is also the QObject parent, so it deletes this object if it still exists when the
// window goes.
WindowReportCommands::WindowReportCommands(const durnell_model::CalculatorModel& model, const SetupFileCommands& files,
                                           QWidget* window)
    : QObject(window), model_(model), files_(files), window_(window) {}

ReportData WindowReportCommands::ReportOfSnapshot(const durnell_model::ReportSnapshot& snapshot,
                                                  const QString& languageCode, const ReportTextLookup& text) {
    return MakeReportData(snapshot, languageCode, text);
}

ReportData WindowReportCommands::CurrentReport() const {
    return ReportOfSnapshot(durnell_model::SnapshotForReport(model_), WindowLanguageCode(),
                            [](const char* key, bool expand) { return LangText(key, expand); });
}

QString WindowReportCommands::SuggestedFileName(const QString& suffix) const {
    QString name = AsFileName(ToQString(model_.freeTexts().site));
    // completeBaseName drops only the last extension: "north.v2.json" suggests "north.v2".
    if (name.isEmpty()) name = QFileInfo(files_.FileName()).completeBaseName();
    if (name.isEmpty()) name = QStringLiteral("report");
    return name + QLatin1Char('.') + suffix;
}

// Returns the chosen path, or an empty one when the dialog is cancelled; callers rely on that to
// stop.
QString WindowReportCommands::ChooseFile(const char* titleKey, const char* filterKey, const QString& suffix) const {
    // Beside the open setup, or in the home folder.
    const QString folder =
        files_.path().empty() ? QDir::homePath() : QFileInfo(QFile::decodeName(files_.path().c_str())).absolutePath();
    const QString suggested = QDir(folder).filePath(SuggestedFileName(suffix));
    QString path = FileChooser() ? FileChooser()(suggested)
                                 : QFileDialog::getSaveFileName(window_, Text(titleKey), suggested, Text(filterKey));
    // An empty path must stay empty here, or a cancel would turn into a file named ".pdf". The
    // comparison ignores case, so "plan.PDF" is kept as it is.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    return path;
}

void WindowReportCommands::Failed(const char* messageKey, const QString& path) const {
    ShowMessageBox(window_, Text(messageKey).arg(path).toStdString(), window_->windowTitle().toStdString(),
                   MessageIcon::Warning);
}

void WindowReportCommands::OnExport() {
    const QString path = ChooseFile("CALCUL_REPORT_EXPORT_TITLE", "CALCUL_REPORT_PDF_FILTER", QStringLiteral("pdf"));
    // The left side is tested first, so a cancel builds no report and shows no warning.
    if (!path.isEmpty() && !WriteReportPdf(path, CurrentReport())) Failed("CALCUL_REPORT_EXPORT_FAILED", path);
}

void WindowReportCommands::OnExportCsv() {
    const QString path = ChooseFile("CALCUL_REPORT_CSV_TITLE", "CALCUL_REPORT_CSV_FILTER", QStringLiteral("csv"));
    if (path.isEmpty()) return;
    // The figures of the setup as it is now, as durnell-cli --csv writes them.
    const durnell_model::ReportSnapshot snapshot = durnell_model::SnapshotForReport(model_);
    // Its result worded as the command line words it, calculated for this setup whether or not
    // Calculate was pressed since the last edit.
    const TextLookup words = [](const char* key) { return LangText(key); };
    // Figures, disks and time all come from the one snapshot, so the parts of the CSV agree with
    // each other.
    const std::string csv =
        durnell_model::FiguresCsv(snapshot.figures, RecorderDisks(snapshot.disks, snapshot.capacity, snapshot.array),
                                  ShownRecordingTime(snapshot.figures.result, words));
    if (!WriteFileAtomically(QFile::encodeName(path).toStdString(), csv).ok()) Failed("CALCUL_REPORT_CSV_FAILED", path);
}

void WindowReportCommands::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(Text("CALCUL_REPORT_TITLE"));
    bool accepted = false;
    if (PrintDialogStandIn()) {
        accepted = PrintDialogStandIn()(printer);
    } else {
        // The dialog works on this same printer, so the user's choices are in place when
        // PaintReport draws to it.
        QPrintDialog dialog(&printer, window_);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) PaintReport(printer, CurrentReport());
}
