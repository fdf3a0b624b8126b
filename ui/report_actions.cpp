// The window's report commands and the figure tooltips: the report of what the window holds, as
// a PDF file or on a printer, and the figures behind the result where people look for them.
#include <QFileDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolTip>

#include <utility>

#include "app_text.h"
#include "calculator_setup.h"
#include "channel_figures.h"
#include "channel_table.h"
#include "disk_array.h"
#include "dlg_int.h"
#include "durnell_dlg.h"
#include "multilang_ini.h"
#include "qt_message_box.h"
#include "qt_text.h"
#include "report_document.h"
#include "resource_ids.h"
#include "retention_chart.h"
#include "text_codec.h"

namespace {

std::function<QString()>& ReportFileChooser() {
    static std::function<QString()> chooser;
    return chooser;
}
std::function<bool(QPrinter&)>& PrintDialogStandIn() {
    static std::function<bool(QPrinter&)> dialog;
    return dialog;
}

QString WindowLanguageCode() { return QString::fromStdString(LanguageCodeOfPath(AppLangIni().path())); }

QString Text(const char* key) { return ToQString(LangText(key)); }

// The array's lines of the result's tooltip: its level, data disks and spares, and its capacity in
// GB and TiB; none for plain disks.
QString ArrayLines(const QString& code, const DiskArray& array, std::int64_t capacity, int disks) {
    if (array.IsPlain()) return {};
    const ArrayCheck check = CheckArray(array, disks);
    QString lines = ToQString(ArraySummaryText(array, check.dataDisks, [](const char* key) { return LangText(key); }));
    if (check.Allowed()) {
        const std::int64_t arrayGB = ArrayCapacity(array.level, check.dataDisks, capacity);
        lines +=
            QLatin1Char('\n') + Text("CALCUL_ARRAY_TIP_CAPACITY")
                                    .arg(QString::number(arrayGB), FormatFigure(code, TebibytesFromGigabytes(arrayGB)));
    }
    return lines;
}

}  // namespace

CDurnellDlg::ReportFileChooserHook CDurnellDlg::SetReportFileChooserForTesting(ReportFileChooserHook chooser) {
    return std::exchange(ReportFileChooser(), std::move(chooser));
}

CDurnellDlg::PrintDialogHook CDurnellDlg::SetPrintDialogForTesting(PrintDialogHook dialog) {
    return std::exchange(PrintDialogStandIn(), std::move(dialog));
}

bool CDurnellDlg::RunReportCommand(int command) {
    if (command == IDM_REPORT_EXPORT) {
        OnExportReport();
        return true;
    }
    if (command == IDM_REPORT_PRINT) {
        OnPrintReport();
        return true;
    }
    return false;
}

ReportData CDurnellDlg::CurrentReport() const {
    // The window's state as the report's snapshot, everything derived computed for it.
    durnell_model::ReportSnapshot s;
    s.config = panel_->grid()->channels();
    s.cameras = panel_->grid()->cameras();
    // The panel's copy of the settings is what the calculation reads.
    s.config.modelType = panel_->modelType();
    s.config.channelCount = panel_->channelCount();
    s.config.videoStandard = panel_->videoStandard() ? StandardPal : StandardNtsc;
    s.disks = std::max(0, ParseDlgItemInt(diskCountField_->text().toStdString()));
    s.capacity = std::max(0, ParseDlgItemInt(capacityField_->text().toStdString()));
    s.array = CurrentArray();
    s.free = {openSetup().site, openSetup().customer, openSetup().notes};
    s.figures = ComputeArrayFigures(panel_->CurrentSetup(), s.array, s.capacity, s.disks);
    s.plan = plannedTarget_;
    if (plannedWays_) s.ways = *plannedWays_;
    ReportData data =
        MakeReportData(s, WindowLanguageCode(), [](const char* key, bool expand) { return LangText(key, expand); });
    if (!plannedWays_) data.ways.clear();  // the plan dialog listed none
    return data;
}

void CDurnellDlg::OnExportReport() {
    QString path;
    if (ReportFileChooser())
        path = ReportFileChooser()();
    else
        path = QFileDialog::getSaveFileName(this, Text("CALCUL_REPORT_EXPORT_TITLE"), QString(),
                                            Text("CALCUL_REPORT_PDF_FILTER"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QLatin1String(".pdf");
    if (!WriteReportPdf(path, CurrentReport())) {
        const QString message = Text("CALCUL_REPORT_EXPORT_FAILED").arg(path);
        ShowMessageBox(this, message.toStdString(), windowTitle().toStdString(), MessageIcon::Warning);
    }
}

void CDurnellDlg::OnPrintReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout());
    printer.setDocName(Text("CALCUL_REPORT_TITLE"));
    bool accepted = false;
    if (PrintDialogStandIn()) {
        accepted = PrintDialogStandIn()(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) PaintReport(printer, CurrentReport());
}

bool CDurnellDlg::ShowChannelToolTip(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !panel_ || watched != panel_->grid()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const CCellID cell = panel_->grid()->CellFromPoint(CPoint{help->pos().x(), help->pos().y()});
    if (cell.row < 1 || cell.row > panel_->channelCount()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const ReportData report = CurrentReport();
    const ChannelFigure& f = report.snapshot.figures.channels[cell.row - 1];
    const QString code = WindowLanguageCode();
    const QString tip = f.priced ? Text("CALCUL_REPORT_TIP_CHANNEL")
                                       .arg(cell.row)
                                       .arg(FormatFigure(code, f.gbPerDay), FormatFigure(code, f.mbps))
                                 : Text("CALCUL_REPORT_TIP_NO_BITRATE").arg(cell.row);
    // A bitrate estimated from the camera says so, and from which.
    const std::optional<CameraModel>& camera = panel_->grid()->cameras()[static_cast<std::size_t>(cell.row - 1)];
    const QString from =
        camera ? QLatin1Char('\n') + ToQString(CameraTipText(*camera, [](const char* key) { return LangText(key); }))
               : QString();
    QToolTip::showText(help->globalPos(), tip + from, panel_->grid());
    return true;
}

namespace {

// Each line of a tooltip in the window's direction: a line that starts with a Latin name or a
// figure ("RAID 6 · …") would otherwise run left to right in Hebrew.
QString InWindowDirection(const QString& lines) {
    if (!QGuiApplication::isRightToLeft()) return lines;
    const QChar rlm(0x200F);
    return rlm + QString(lines).replace(QLatin1Char('\n'), QString(QLatin1Char('\n')) + rlm);
}

}  // namespace

void CDurnellDlg::SetResultToolTip(std::int64_t capacity, int disks, const DiskArray& array) {
    RecordingSetup setup;
    setup.modelType = panel_->modelType();
    setup.channelCount = panel_->channelCount();
    setup.pal = panel_->videoStandard();
    setup.config = &panel_->grid()->channels();
    const RecorderFigures f = ComputeArrayFigures(setup, array, capacity, disks);
    const QString code = WindowLanguageCode();
    // What the array makes of the disks, and the capacity left as a recorder shows sizes.
    QString sizes = ArrayLines(code, array, capacity, disks);
    if (!sizes.isEmpty()) sizes += QLatin1Char('\n');
    sizes += Text("CALCUL_ARRAY_TIP_USABLE").arg(FormatFigure(code, TebibytesFromGigabytes(f.usableGB)));
    if (f.priced) {
        resultField_->setToolTip(InWindowDirection(
            Text("CALCUL_REPORT_TIP_RESULT")
                .arg(FormatFigure(code, f.dailyGB), FormatFigure(code, f.mbps), QString::number(f.usableGB)) +
            QLatin1Char('\n') + sizes));
        return;
    }
    // No total to give: which channels lack a bitrate, and what the disks hold.
    resultField_->setToolTip(InWindowDirection(Text("CALCUL_REPORT_UNPRICED").arg(UnpricedChannels(code, f)) +
                                               QLatin1Char('\n') + Text("CALCUL_REPORT_TIP_USABLE").arg(f.usableGB) +
                                               QLatin1Char('\n') + sizes));
}
