/*
 * Works out how long recordings last on a range of disk counts, next to a retention target, and
 * draws the result as a bar chart. MakeRetentionChartData plans the disk count, words the texts
 * and computes one bar per count; PaintRetentionChart takes only that data and a rectangle, so
 * painting looks up no text and plans nothing. The painter's font sets the proportions: margins,
 * bands and type sizes follow from its line height on the device. Texts go through ChartWriter,
 * which draws them and can also log the boxes they were given and needed.
 */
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
    // The range must be above zero, since log10 of zero has no finite value; the painter keeps it
    // so. For a range of 33, raw is 6.6 and magnitude 1; 1, 2 and 5 all fall short, so the step is
    // 10.
    const double raw = range / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * magnitude >= raw) return m * magnitude;
    return 10 * magnitude;
}

// Six significant digits hide the rounding error that repeated addition leaves in a tick value,
// and 'g' drops trailing zeros: 0.30000000000000004 reads "0.3".
QString DaysShown(double days) { return QString::number(days, 'g', 6); }

}  // namespace

RetentionChartData MakeRetentionChartData(const RecordingSetup& setup, std::int64_t capacity,
                                          const RetentionTarget& target, const TextLookup& text) {
    return MakeRetentionChartData(setup, DiskArray{}, capacity, target, text);
}

RetentionChartData MakeRetentionChartData(const RecordingSetup& setup, const DiskArray& array, std::int64_t capacity,
                                          const RetentionTarget& target, const TextLookup& text) {
    RetentionChartData d;
    d.title = ToQString(FormatCount(text("CALCUL_PLAN_CHART_TITLE"), static_cast<int>(capacity)));
    if (!array.IsPlain()) d.title += QStringLiteral(" (") + ToQString(text(ArrayLevelOf(array.level).labelKey)) + ')';
    d.diskAxis = ToQString(text("CALCUL_PLAN_CHART_DISKS"));
    d.dayAxis = ToQString(text("CALCUL_PLAN_CHART_DAYS"));
    // A negative target counts as zero, and the painter draws no target line for zero.
    const std::int64_t total = std::max<std::int64_t>(target.TotalHours(), 0);
    RecordingTime shown;
    shown.hasDuration = true;
    // The days are capped before the cast so that a huge target cannot overflow an int. A target
    // of 100 hours becomes 4 days and 4 hours.
    shown.days = static_cast<int>(std::min<std::int64_t>(total / 24, INT32_MAX));
    shown.hours = static_cast<int>(total % 24);
    // Trimming drops the joining space when either part comes back empty.
    d.targetLabel =
        (ToQString(text("CALCUL_PLAN_CHART_TARGET")) + " " + ToQString(FormatRecordingTime(shown, text))).trimmed();
    d.targetHours = static_cast<double>(total);

    // A plan that is found gives the count to highlight; otherwise the reason becomes the message
    // laid over the chart. An array rule that was broken is worded from its own check, ahead of
    // the general text for the reason; a reason with no key leaves the message empty. The bars are
    // computed in either case.
    const RetentionPlan plan = PlanDiskCount(setup, array, capacity, target);
    if (plan.Found())
        d.planDisks = plan.disks;
    else if (plan.reason == PlanReason::ArrayNotAllowed && !plan.arrayCheck.Allowed())
        d.message = ToQString(ArrayRuleText(plan.arrayCheck, text));
    else if (const char* key = PlanReasonKey(plan.reason))
        d.message = ToQString(text(key));
    for (std::int64_t n : ChartDiskCounts(array, ChartLastDisks(plan, array), plan.disks, kMostBars)) {
        const RecordingTime t = RecordingTimeOnDisks(setup, RecorderDisks{n, capacity, array});
        RetentionChartBar bar;
        bar.disks = n;
        // A count without a duration gets a bar of zero height, unless the duration is too long to
        // state: the next line marks that one as beyond, so that it is not taken for an empty bar.
        bar.hours = t.hasDuration ? t.days * 24.0 + t.hours : 0;
        bar.beyond = !t.hasDuration && t.reason == EmptyReason::TooLong;
        d.bars.push_back(bar);
    }
    return d;
}

namespace {

// Draws the chart's texts and, when asked, keeps each with its box and the box it needed.
class ChartWriter {
public:
    ChartWriter(QPainter& painter, std::vector<ChartText>* texts) : p_(painter), texts_(texts) {}

    void Draw(const QRectF& box, int flags, const QString& text, bool elided = false) {
        // Both the drawing and the measuring use the painter's current font, so callers set it
        // before calling. The measured box may be larger than the one given, which is how a text
        // that does not fit shows up in the log.
        p_.drawText(box, flags, text);
        if (texts_) texts_->push_back({text, box, p_.boundingRect(box, flags, text), elided});
    }
    // On end in a tall, narrow box, reading upwards, its last letter at the box's top.
    void DrawOnEnd(const QRectF& box, const QString& text) {
        const QPointF centre = box.center();
        // The box with its sides swapped, centred on the origin, because the painter is moved and
        // turned about the centre. A box 10 wide and 30 tall becomes 30 by 10, from -15 to 15
        // along the text; the right-aligned end at 15 lands 15 above the centre, at the box's top.
        const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
        constexpr int kFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
        p_.save();
        p_.translate(centre);
        p_.rotate(-90);
        p_.drawText(turned, kFlags, text);
        // Measured before the restore but still in turned coordinates, so the result is mapped
        // back to the page below.
        const QRectF r = p_.boundingRect(turned, kFlags, text);
        p_.restore();
        // A quarter turn to the left: (u, v) lies at centre + (v, -u).
        if (texts_)
            texts_->push_back(
                {text, box, QRectF(centre.x() + r.top(), centre.y() - r.right(), r.height(), r.width()), false});
    }

private:
    QPainter& p_;
    std::vector<ChartText>* texts_;
};

// The font scaled by factor, in the unit it was given in.
QFont Scaled(const QFont& font, double factor) {
    QFont f = font;
    // A QFont reports a pixel size of -1 when it was set in points, so this tells which unit to
    // scale. Pixel sizes are rounded down to stay within the space asked for, but not below 1.
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * factor))));
    else
        f.setPointSizeF(font.pointSizeF() * factor);
    return f;
}

}  // namespace

void PaintRetentionChart(QPainter& p, const QRectF& rect, const RetentionChartData& d, std::vector<ChartText>* texts) {
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, Qt::white);
    ChartWriter writer(p, texts);
    const QFont base = p.font();
    // Measured on the device drawn on: a printer's dots are not the screen's.
    QPaintDevice* device = p.device();
    const QFontMetricsF fm(base, device);
    const double line = fm.height();
    const double pad = std::round(line * 0.6);

    QFont bold = base;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(Qt::black);
    const QRectF titleRect(rect.left() + pad, rect.top() + pad, rect.width() - 2 * pad, line);
    // Elided with the bold metrics, as the title is drawn in bold; comparing with the full title
    // tells the log whether it was cut.
    const QString title = QFontMetricsF(bold, device).elidedText(d.title, Qt::ElideRight, titleRect.width());
    writer.Draw(titleRect, Qt::AlignCenter | Qt::TextSingleLine, title, title != d.title);
    p.setFont(base);

    // The scale in days: from 0 to a little above the target and the tallest bar.
    double highest = d.targetHours;
    for (const RetentionChartBar& b : d.bars)
        if (!b.beyond) highest = std::max(highest, b.hours);
    // At least one hour, so that with no target and only empty bars the range stays positive for
    // TickStep and for the division by top.
    const double maxDays = std::max(highest / 24, 1.0 / 24);
    const double step = TickStep(maxDays * 1.1);
    // The top is a whole number of steps. With 30 days as the highest value the range is 33, the
    // step 10 and the top 40.
    const double top = std::ceil(maxDays * 1.1 / step) * step;
    double labelWidth = 0;
    // The half step of slack keeps rounding in v from losing the last tick. The loop that draws
    // the grid has to use the same bounds, or a label could be wider than measured here.
    for (double v = 0; v <= top + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(DaysShown(v)));

    const QRectF dayAxisRect(rect.left() + pad, titleRect.bottom() + pad / 2, rect.width() - 2 * pad, line);
    const double left = rect.left() + pad + labelWidth + pad / 2;
    const double plotWidth = rect.right() - pad - left;
    // Without bars the whole width is one slot, which avoids dividing by zero.
    const double slot = d.bars.empty() ? plotWidth : plotWidth / static_cast<double>(d.bars.size());

    // Every bar's disk count below it: across where the widest fits its bar's width, else on end
    // in type no taller than the bar is wide.
    double widestCount = 0, widestDays = 0;
    for (const RetentionChartBar& b : d.bars) {
        widestCount = std::max(widestCount, fm.horizontalAdvance(QString::number(b.disks)));
        widestDays = std::max(widestDays, fm.horizontalAdvance(QString::number(static_cast<long long>(b.hours / 24))));
    }
    const bool countsOnEnd = widestCount + pad / 2 > slot;
    // On end, the line height lies across the slot: with a slot of 10 and a line of 16 the factor
    // is 9 / 16, about 0.56. The type is never enlarged.
    const QFont countFont = countsOnEnd ? Scaled(base, std::min(1.0, slot * 0.9 / line)) : base;
    double countHeight = line;
    if (countsOnEnd) {
        // Measured in bold, as the plan's count is set.
        QFont countBold = countFont;
        countBold.setBold(true);
        const QFontMetricsF countMetrics(countBold, device);
        countHeight = 0;
        for (const RetentionChartBar& b : d.bars)
            countHeight = std::max(countHeight, countMetrics.horizontalAdvance(QString::number(b.disks)));
        countHeight = std::ceil(countHeight + 2);
    }
    // The whole days above every bar, or above none, so the numbers read as a row; a little smaller
    // where that makes them fit.
    const QFont daysFont = Scaled(base, std::clamp(slot * 0.95 / std::max(widestDays, 1.0), 0.75, 1.0));
    const QFontMetricsF daysMetrics(daysFont, device);
    double widestDaysShown = 0;
    // Measured again in the font chosen, since type does not shrink exactly in proportion.
    for (const RetentionChartBar& b : d.bars)
        widestDaysShown = std::max(
            widestDaysShown, daysMetrics.horizontalAdvance(QString::number(static_cast<long long>(b.hours / 24))));
    const bool showDays = widestDaysShown <= slot * 0.95;

    // Half a line of space, because the top tick's label is centred on the plot's upper edge and
    // would otherwise run into the caption.
    const double plotTop = dayAxisRect.bottom() + line / 2;
    // The height is what remains after the bands below: a gap of 2, the disk counts, the axis
    // caption and the margin. The boxes drawn under the plot must add up to the same amount.
    const QRectF plot(left, plotTop, plotWidth, rect.bottom() - pad - line - 2 - countHeight - plotTop);
    // Too small to plot: the background and title stay, and the early return needs its own restore
    // to match the save.
    if (plot.width() < 4 || plot.height() < 4) {
        p.restore();
        return;
    }
    p.setPen(Qt::black);
    writer.Draw(dayAxisRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, d.dayAxis);
    // Zero days lie on the plot's bottom edge and top days on its upper edge; with a top of 40, 30
    // days stand three quarters of the way up.
    auto yOf = [&](double days) { return plot.bottom() - days / top * plot.height(); };

    for (double v = 0; v <= top + step / 2; v += step) {
        const double y = std::round(yOf(v));
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QColor(70, 70, 70));
        writer.Draw(QRectF(rect.left() + pad, y - line / 2, labelWidth, line), Qt::AlignRight | Qt::AlignVCenter,
                    DaysShown(v));
    }

    const double daysLine = daysMetrics.height();
    for (std::size_t i = 0; i < d.bars.size(); ++i) {
        const RetentionChartBar& b = d.bars[i];
        const double slotLeft = plot.left() + static_cast<double>(i) * slot;
        const double width = std::max(1.0, std::round(slot * 0.68));
        const double x = std::round(slotLeft + (slot - width) / 2);
        // A bar beyond what can be stated has no usable hours, so it fills the plot to the top and
        // is hatched to set it apart.
        const double y = b.beyond ? plot.top() : std::round(yOf(b.hours / 24));
        const QRectF bar(x, y, width, plot.bottom() - y);
        const bool reaches = b.beyond || b.hours >= d.targetHours;
        // The plan's colour wins over the other two, so the planned bar stands out whether or not
        // it reaches the target.
        const QColor colour = Rgb(b.disks == d.planDisks ? kChartPlanRgb : reaches ? kChartReachRgb : kChartShortRgb);
        p.setPen(Qt::NoPen);
        p.setBrush(b.beyond ? QBrush(colour, Qt::BDiagPattern) : QBrush(colour));
        p.drawRect(bar);
        // The outline is drawn one unit short at the right and bottom, since a pen adds its own
        // width to a rectangle.
        if (b.beyond) {
            p.setPen(colour);
            p.setBrush(Qt::NoBrush);
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        }
        // No number where it would rise above the plot into the caption. Part days are dropped: 47
        // hours read as 1.
        if (showDays && !b.beyond && b.hours > 0 && y - daysLine >= plot.top()) {
            p.setFont(daysFont);
            p.setPen(QColor(40, 40, 40));
            writer.Draw(QRectF(slotLeft, y - daysLine, slot, daysLine), Qt::AlignCenter,
                        QString::number(static_cast<long long>(b.hours / 24)));
        }
        QFont countBold = countFont;
        countBold.setBold(b.disks == d.planDisks);
        p.setFont(countBold);
        p.setPen(Qt::black);
        const QString count = QString::number(b.disks);
        if (countsOnEnd)
            writer.DrawOnEnd(QRectF(slotLeft, plot.bottom() + 2, slot, countHeight), count);
        else
            writer.Draw(QRectF(slotLeft, plot.bottom() + 2, slot, line), Qt::AlignCenter, count);
        // The texts after the loop are measured with the base font's metrics, so that font has to
        // be back in place.
        p.setFont(base);
    }
    p.setPen(QColor(60, 60, 60));
    p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    p.setPen(Qt::black);
    const QRectF diskAxisRect(plot.left(), plot.bottom() + 2 + countHeight, plot.width(), line);
    const QString diskAxis = fm.elidedText(d.diskAxis, Qt::ElideRight, diskAxisRect.width());
    writer.Draw(diskAxisRect, Qt::AlignCenter | Qt::TextSingleLine, diskAxis, diskAxis != d.diskAxis);

    // The target across the bars; its key at the right of the scale's caption, clear of the bars.
    if (d.targetHours > 0) {
        const QPen pen(Rgb(kChartTargetRgb), 2, Qt::DashLine);
        p.setPen(pen);
        // The line always falls inside the plot, as the scale's highest value starts from the
        // target.
        const double y = std::round(yOf(d.targetHours / 24));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        const double sample = 2 * line;
        // What the caption, the dash sample and the gaps leave for the label. With a width of 300,
        // a caption of 80, a sample of 30 and a pad of 9 it is 181; even a label that fills it
        // leaves the sample starting 4.5 after the caption.
        const double room = std::max(0.0, dayAxisRect.width() - fm.horizontalAdvance(d.dayAxis) - sample - pad);
        const QString label = fm.elidedText(d.targetLabel, Qt::ElideRight, room);
        const double textWidth = fm.horizontalAdvance(label);
        const double keyY = std::round(dayAxisRect.center().y());
        p.drawLine(QPointF(dayAxisRect.right() - textWidth - pad / 2 - sample, keyY),
                   QPointF(dayAxisRect.right() - textWidth - pad / 2, keyY));
        p.setPen(Rgb(kChartTargetRgb));
        const QRectF keyRect(dayAxisRect.right() - room, dayAxisRect.top(), room, dayAxisRect.height());
        writer.Draw(keyRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label, label != d.targetLabel);
    }

    // Painted last, over the middle 80% of the plot's width and 40% of its height, on a white that
    // lets the bars show through faintly.
    if (!d.message.isEmpty()) {
        const QRectF box =
            plot.adjusted(plot.width() * 0.1, plot.height() * 0.3, -plot.width() * 0.1, -plot.height() * 0.3);
        p.setPen(QColor(160, 40, 40));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        writer.Draw(box.adjusted(pad, pad, -pad, -pad), Qt::AlignCenter | Qt::TextWordWrap, d.message);
    }
    p.restore();
}
