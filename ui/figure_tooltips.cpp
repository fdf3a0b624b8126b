#include "figure_tooltips.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include "app_text.h"
#include "calculator_model.h"
#include "channel_table.h"
#include "disk_array.h"
#include "qt_text.h"
#include "report_document.h"
#include "window_report_commands.h"

namespace {

QString Text(const char* key) { return ToQString(LangText(key)); }
std::string Words(const char* key) { return LangText(key); }

// The array's lines of the result's tooltip: its level, data disks and spares, and its capacity in
// GB and TiB; none for plain disks.
QString ArrayLines(const QString& code, const DiskArray& array, std::int64_t capacity, int disks) {
    if (array.IsPlain()) return {};
    const ArrayCheck check = CheckArray(array, disks);
    QString lines = ToQString(ArraySummaryText(array, check.dataDisks, Words));
    if (check.Allowed()) {
        const std::int64_t arrayGB = ArrayCapacity(array.level, check.dataDisks, capacity);
        lines +=
            QLatin1Char('\n') + Text("CALCUL_ARRAY_TIP_CAPACITY")
                                    .arg(QString::number(arrayGB), FormatFigure(code, TebibytesFromGigabytes(arrayGB)));
    }
    return lines;
}

// Each line of a tooltip in the window's direction: a line that starts with a Latin name or a
// figure ("RAID 6 · …") would otherwise run left to right in Hebrew.
QString InWindowDirection(const QString& lines) {
    if (!QGuiApplication::isRightToLeft()) return lines;
    const QChar rlm(0x200F);
    return rlm + QString(lines).replace(QLatin1Char('\n'), QString(QLatin1Char('\n')) + rlm);
}

}  // namespace

FigureTooltips::FigureTooltips(const durnell_model::CalculatorModel& model, CChannelTable* table,
                               QLineEdit* resultField, QObject* parent)
    : QObject(parent), model_(model), table_(table), resultField_(resultField) {
    table_->installEventFilter(this);
    listener_ = model_.Subscribe([this](unsigned) { UpdateResultTip(); });
    UpdateResultTip();
}

FigureTooltips::~FigureTooltips() { model_.Unsubscribe(listener_); }

bool FigureTooltips::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_ || event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    ShowChannelTip(event);
    return true;
}

void FigureTooltips::ShowChannelTip(QEvent* event) {
    auto* help = static_cast<QHelpEvent*>(event);
    const CCellID cell = table_->CellFromPoint(CPoint{help->pos().x(), help->pos().y()});
    if (cell.row < 1 || cell.row > model_.Channels()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    const RecorderFigures figures = model_.Figures();
    const ChannelFigure& f = figures.channels[cell.row - 1];
    const QString code = WindowLanguageCode();
    const QString tip = f.priced ? Text("CALCUL_REPORT_TIP_CHANNEL")
                                       .arg(cell.row)
                                       .arg(FormatFigure(code, f.gbPerDay), FormatFigure(code, f.mbps))
                                 : Text("CALCUL_REPORT_TIP_NO_BITRATE").arg(cell.row);
    // A bitrate estimated from the camera says so, and from which.
    const std::optional<CameraModel>& camera = model_.cameras()[static_cast<std::size_t>(cell.row - 1)];
    const QString from = camera ? QLatin1Char('\n') + ToQString(CameraTipText(*camera, Words)) : QString();
    QToolTip::showText(help->globalPos(), tip + from, table_);
}

void FigureTooltips::UpdateResultTip() {
    // No figures beside "0", nor beside a result of other inputs.
    if (!model_.HasResult() || model_.ResultStale()) {
        resultField_->setToolTip({});
        return;
    }
    const RecorderFigures f = model_.Figures();
    const QString code = WindowLanguageCode();
    // What the array makes of the disks, and the capacity left as a recorder shows sizes.
    QString sizes = ArrayLines(code, model_.array(), model_.Capacity(), model_.DiskCount());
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
