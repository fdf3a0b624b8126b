#include "retention_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qt_text.h"

namespace {

constexpr int kMostBars = 40;  // beyond this the bars are spread over the range

QColor Rgb(unsigned rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// A step of 1, 2 or 5 times a power of ten that cuts the range into at most about five parts.
double TickStep(double range) {
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw) return m * magnitude;
    return 10 * magnitude;
}

QString DaysShown(double days) { return QString::number(days, 'g', 6); }

}  // namespace

RetentionChartData MakeRetentionChartData(const RecordingSetup& setup, std::int64_t capacity,
                                          const RetentionTarget& target, const TextLookup& text) {
    RetentionChartData d;
    d.title = ToQString(FormatCount(text("CALCUL_PLAN_CHART_TITLE"), static_cast<int>(capacity)));
    d.diskAxis = ToQString(text("CALCUL_PLAN_CHART_DISKS"));
    d.dayAxis = ToQString(text("CALCUL_PLAN_CHART_DAYS"));
    const std::int64_t total = std::max<std::int64_t>(target.TotalHours(), 0);
    RecordingTime shown;
    shown.hasDuration = true;
    shown.days = static_cast<int>(std::min<std::int64_t>(total / 24, INT32_MAX));
    shown.hours = static_cast<int>(total % 24);
    d.targetLabel =
        (ToQString(text("CALCUL_PLAN_CHART_TARGET")) + " " + ToQString(FormatRecordingTime(shown, text))).trimmed();
    d.targetHours = static_cast<double>(total);

    const RetentionPlan plan = PlanDiskCount(setup, capacity, target);
    if (plan.Found())
        d.planDisks = plan.disks;
    else if (const char* key = PlanReasonKey(plan.reason))
        d.message = ToQString(text(key));
    for (std::int64_t n : ChartDiskCounts(ChartLastDisks(plan), plan.disks, kMostBars)) {
        const RecordingTime t = ComputeRecordingTime(setup, capacity * n, n);
        RetentionChartBar bar;
        bar.disks = n;
        bar.hours = t.hasDuration ? t.days * 24.0 + t.hours : 0;
        bar.beyond = !t.hasDuration && t.reason == EmptyReason::TooLong;
        d.bars.push_back(bar);
    }
    return d;
}

void PaintRetentionChart(QPainter& p, const QRectF& rect, const RetentionChartData& d) {
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, Qt::white);
    const QFont base = p.font();
    const QFontMetricsF fm(base);
    const double line = fm.height();
    const double pad = std::round(line * 0.6);

    QFont bold = base;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QRectF titleRect(rect.left() + pad, rect.top() + pad, rect.width() - 2 * pad, line);
    p.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetricsF(bold).elidedText(d.title, Qt::ElideRight, titleRect.width()));
    p.setFont(base);

    // The scale in days: from 0 to a little above the target and the tallest bar.
    double highest = d.targetHours;
    for (const RetentionChartBar& b : d.bars)
        if (!b.beyond) highest = std::max(highest, b.hours);
    const double maxDays = std::max(highest / 24, 1.0 / 24);
    const double step = TickStep(maxDays * 1.1);
    const double top = std::ceil(maxDays * 1.1 / step) * step;
    double labelWidth = 0;
    for (double v = 0; v <= top + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(DaysShown(v)));

    const QRectF dayAxisRect(rect.left() + pad, titleRect.bottom() + pad / 2, rect.width() - 2 * pad, line);
    const double left = rect.left() + pad + labelWidth + pad / 2;
    const QRectF plot(left, dayAxisRect.bottom() + line / 2, rect.right() - pad - left,
                      rect.bottom() - pad - 2 * line - pad / 2 - (dayAxisRect.bottom() + line / 2));
    if (plot.width() < 4 || plot.height() < 4) {
        p.restore();
        return;
    }
    p.setPen(Qt::black);
    p.drawText(dayAxisRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d.dayAxis);
    auto yOf = [&](double days) { return plot.bottom() - days / top * plot.height(); };

    for (double v = 0; v <= top + step / 2; v += step) {
        const double y = std::round(yOf(v));
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QColor(70, 70, 70));
        p.drawText(QRectF(rect.left() + pad, y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                   DaysShown(v));
    }

    // Bars, with the whole days above each where they fit, and the disk counts below.
    const double slot = d.bars.empty() ? plot.width() : plot.width() / static_cast<double>(d.bars.size());
    // Every bar's days or none, so the numbers read as a row; counts thinned out where they would
    // touch, the plan's always shown with room around it.
    double widestCount = 0, widestDays = 0;
    std::ptrdiff_t planIndex = -1;
    for (std::size_t i = 0; i < d.bars.size(); ++i) {
        widestCount = std::max(widestCount, fm.horizontalAdvance(QString::number(d.bars[i].disks)));
        widestDays =
            std::max(widestDays, fm.horizontalAdvance(QString::number(static_cast<long long>(d.bars[i].hours / 24))));
        if (d.bars[i].disks == d.planDisks) planIndex = static_cast<std::ptrdiff_t>(i);
    }
    const bool showDays = widestDays <= slot * 0.95;
    const int every = std::max(1, static_cast<int>(std::ceil((widestCount + pad) / slot)));
    for (std::size_t i = 0; i < d.bars.size(); ++i) {
        const RetentionChartBar& b = d.bars[i];
        const double slotLeft = plot.left() + static_cast<double>(i) * slot;
        const double width = std::max(1.0, std::round(slot * 0.68));
        const double x = std::round(slotLeft + (slot - width) / 2);
        const double y = b.beyond ? plot.top() : std::round(yOf(b.hours / 24));
        const QRectF bar(x, y, width, plot.bottom() - y);
        const bool reaches = b.beyond || b.hours >= d.targetHours;
        const QColor colour = Rgb(b.disks == d.planDisks ? kChartPlanRgb : reaches ? kChartReachRgb : kChartShortRgb);
        p.setPen(Qt::NoPen);
        p.setBrush(b.beyond ? QBrush(colour, Qt::BDiagPattern) : QBrush(colour));
        p.drawRect(bar);
        if (b.beyond) {
            p.setPen(colour);
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        }
        const QString days = QString::number(static_cast<long long>(b.hours / 24));
        if (showDays && !b.beyond && b.hours > 0 && y - line >= plot.top()) {
            p.setPen(QColor(40, 40, 40));
            p.drawText(QRectF(slotLeft, y - line, slot, line), Qt::AlignCenter, days);
        }
        const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(i);
        const bool clearOfPlan = planIndex < 0 || std::abs(index - planIndex) >= every;
        if (index == planIndex || (i % every == 0 && clearOfPlan)) {
            QFont countFont = base;
            countFont.setBold(b.disks == d.planDisks);
            p.setFont(countFont);
            p.setPen(Qt::black);
            p.drawText(QRectF(slotLeft - slot, plot.bottom() + 2, 3 * slot, line), Qt::AlignCenter,
                       QString::number(b.disks));
            p.setFont(base);
        }
    }
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    p.setPen(Qt::black);
    p.drawText(QRectF(plot.left(), plot.bottom() + 2 + line, plot.width(), line), Qt::AlignCenter | Qt::TextSingleLine,
               d.diskAxis);

    // The target across the bars; its key at the right of the scale's caption, clear of the bars.
    if (d.targetHours > 0) {
        const QPen pen(Rgb(kChartTargetRgb), 2, Qt::DashLine);
        p.setPen(pen);
        const double y = std::round(yOf(d.targetHours / 24));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const double sample = 2 * line;
        const double room = std::max(0.0, dayAxisRect.width() - fm.horizontalAdvance(d.dayAxis) - sample - pad);
        const QString label = fm.elidedText(d.targetLabel, Qt::ElideRight, room);
        const double textWidth = fm.horizontalAdvance(label);
        const double keyY = std::round(dayAxisRect.center().y());
        p.drawLine(QPointF(dayAxisRect.right() - textWidth - pad / 2 - sample, keyY),
                   QPointF(dayAxisRect.right() - textWidth - pad / 2, keyY));
        p.setPen(Rgb(kChartTargetRgb));
        p.drawText(dayAxisRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }

    if (!d.message.isEmpty()) {
        const QRectF box =
            plot.adjusted(plot.width() * 0.1, plot.height() * 0.3, -plot.width() * 0.1, -plot.height() * 0.3);
        p.setPen(QColor(160, 40, 40));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        p.drawText(box.adjusted(pad, pad, -pad, -pad), Qt::AlignCenter | Qt::TextWordWrap, d.message);
    }
    p.restore();
}
