#include "report_document.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "bitrate_table.h"
#include "file_write.h"
#include "language_table.h"
#include "qt_text.h"
#include "recorder_limits.h"
#include "recording_time.h"
#include "retention_chart.h"
#include "table_rules.h"
#include "version_info.h"

namespace {

// Beside a bitrate estimated from the camera; the note under the table starts with it.
constexpr char kEstimateMark = '*';

constexpr double kMarginMm = 15;
constexpr int kPdfDpi = 300;
const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kShade(0xF0, 0xF0, 0xE8);

// The language file's code to the locale whose digits and separators the figures use.
QLocale LocaleOf(const QString& code) {
    const std::int32_t index = LanguageIndexOfCode(code.toStdString());
    QLocale locale = index < 0 ? QLocale(QLocale::English) : QLocale(QString::fromLatin1(LanguageLocaleTag(index)));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // numbers as the channel table shows them
    return locale;
}

enum class Align { Start, Centre, End };
enum class Wrap { None, Words, Anywhere };  // Anywhere: a word longer than the line is broken too

struct Style {
    Align align = Align::Start;
    QColor colour = kInk;
    Wrap wrap = Wrap::None;
    bool cut = false;  // a free text: cut with "…" where it does not fit, never set smaller
    bool top = false;  // a line at the top of its box, on the line of the label beside it; else centred
};

constexpr double kSmallestShare = 0.65;  // a fixed text is set no smaller than this share of its size
constexpr double kSmallestType = 5.5;    // nor below this many points
constexpr double kChartLeast = 230;      // a chart lower than this goes on a page of its own
constexpr double kChartMost = 420;       // and on its own page it takes no more than this
const QChar kEllipsis(0x2026);

// One page in points (1/72 inch) from the top-left of the printable area, mirrored for a
// right-to-left language: x runs from the reading start. Every text is drawn through Write, which
// fits it into its box and keeps it in the log.
class Page {
public:
    Page(QPagedPaintDevice& device, QPainter& painter, const QSizeF& size, bool rtl, const QString& family,
         ReportTextLog* log)
        : device_(device),
          p_(painter),
          u_(device.logicalDpiX() / 72.0),
          size_(size),
          rtl_(rtl),
          family_(family),
          log_(log) {}

    double width() const { return size_.width(); }
    double height() const { return size_.height(); }
    int number() const { return number_; }
    void NextPage() {
        device_.newPage();
        ++number_;
    }

    QFont Font(double points, bool bold = false) const {
        QFont f(family_);
        f.setPointSizeF(points);
        f.setBold(bold);
        // No ligatures in left-to-right scripts, so the PDF's text stays plain letters; right-to-left
        // text needs the shaper for its mirrored brackets.
        if (!rtl_) f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }
    QRectF Box(double x, double y, double w, double h) const {
        const double left = rtl_ ? width() - x - w : x;
        return {left * u_, y * u_, w * u_, h * u_};
    }
    QTextOption Option(Align align, Wrap wrap, bool top = false) const {
        // Left and right are mirrored by the text direction: right-to-left text starts at the right.
        Qt::Alignment h = Qt::AlignHCenter;
        if (align == Align::Start) h = Qt::AlignLeft;
        if (align == Align::End) h = Qt::AlignRight;
        QTextOption option(h | (wrap != Wrap::None || top ? Qt::AlignTop : Qt::AlignVCenter));
        option.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(wrap == Wrap::None    ? QTextOption::NoWrap
                           : wrap == Wrap::Words ? QTextOption::WordWrap
                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere);
        return option;
    }

    // On a right-to-left page a value without right-to-left letters ("8 × 8000 GB", "40 TB (36.38 TiB)")
    // keeps its own left-to-right order instead of having its numbers moved around its units.
    QString Isolated(const QString& value) const {
        if (!rtl_) return value;
        for (QChar c : value)
            if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return value;
        constexpr char16_t kLeftToRightIsolate = 0x2066, kPopIsolate = 0x2069;
        return QChar(kLeftToRightIsolate) + value + QChar(kPopIsolate);
    }

    // The height, in points, a text takes in a column w points wide.
    double Height(double w, const QString& text, const QFont& font, Wrap wrap = Wrap::Words) const {
        p_.setFont(font);
        return p_.boundingRect(QRectF(0, 0, w * u_, 1e6), text, Option(Align::Start, wrap)).height() / u_;
    }
    // The height, in points, of a line of the font, and at least the least given: the CJK faces
    // take more room between lines than the Latin one.
    double Line(const QFont& font, double least = 0) const {
        return std::max(least, QFontMetricsF(font, p_.device()).height() / u_);
    }
    // The width, in points, of a text's longest line.
    double TextWidth(const QString& text, const QFont& font) const {
        p_.setFont(font);
        return p_.boundingRect(QRectF(0, 0, 1e6, 1e6), text, Option(Align::Start, Wrap::None)).width() / u_;
    }
    // The width, in points, of a text's longest word: the narrowest column it wraps into.
    double WidestWord(const QString& text, const QFont& font) const {
        double widest = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, TextWidth(word, font));
        return widest;
    }

    // Draws the text into the box: a fixed text set smaller until it fits, a free text cut short.
    void Write(double x, double y, double w, double h, const QString& text, QFont font, const Style& style = {}) {
        const QRectF box = Box(x, y, w, h);
        const QTextOption option = Option(style.align, style.wrap, style.top);
        const double asked = font.pointSizeF();
        QString drawn = text;
        if (style.cut) {
            drawn = CutToFit(text, font, box, option);
        } else {
            const double size = font.pointSizeF();
            const double smallest = std::max(kSmallestType, size * kSmallestShare);
            for (double s = size - 0.25; !Fits(box, drawn, font, option) && s >= smallest; s -= 0.25)
                font.setPointSizeF(s);
        }
        p_.setFont(font);
        p_.setPen(style.colour);
        p_.drawText(box, drawn, option);
        if (log_)
            log_->push_back({number_, text, drawn, Points(box), Points(p_.boundingRect(box, drawn, option)), asked,
                             font.pointSizeF(), style.cut, style.colour});
    }
    // Texts the chart drew, in the painter's units, into the log.
    void Keep(const std::vector<ChartText>& texts, double points) {
        if (!log_) return;
        for (const ChartText& t : texts)
            log_->push_back({number_, t.text, t.text, Points(t.box), Points(t.needed), points, points, t.elided,
                             QColor(Qt::black)});
    }

    void Rule(double y, double x = 0, double w = -1) {
        p_.setPen(QPen(kRule, 0.6 * u_));
        const QRectF r = Box(x, y, w < 0 ? width() : w, 0);
        p_.drawLine(r.topLeft(), r.topRight());
    }
    void Fill(double x, double y, double w, double h, const QColor& colour) { p_.fillRect(Box(x, y, w, h), colour); }
    QPainter& painter() { return p_; }

private:
    QRectF Points(const QRectF& r) const { return {r.x() / u_, r.y() / u_, r.width() / u_, r.height() / u_}; }

    bool Fits(const QRectF& box, const QString& text, const QFont& font, const QTextOption& option) const {
        p_.setFont(font);
        const QRectF r = p_.boundingRect(box, text, option);
        const double e = 0.25 * u_;
        return r.left() >= box.left() - e && r.right() <= box.right() + e && r.top() >= box.top() - e &&
               r.bottom() <= box.bottom() + e;
    }

    // The lines of a free text that fit the box; the last one cut short with "…" when more follows.
    QString CutToFit(const QString& text, const QFont& font, const QRectF& box, const QTextOption& option) const {
        if (Fits(box, text, font, option)) return text;
        QTextLayout layout(text, font, p_.device());
        layout.setTextOption(option);
        layout.beginLayout();
        double used = 0;
        int lastStart = -1;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(box.width());
            if (used + line.height() > box.height()) break;
            used += line.height();
            lastStart = line.textStart();
        }
        layout.endLayout();
        if (lastStart < 0) return {};
        QString rest = text.mid(lastStart);
        const qsizetype lineEnd = rest.indexOf(QChar::LineSeparator);
        if (lineEnd >= 0) rest.truncate(lineEnd);
        const QFontMetricsF metrics(font, p_.device());
        QString cut = text.left(lastStart) + metrics.elidedText(rest + kEllipsis, Qt::ElideRight, box.width());
        // Where the shorter last line wraps otherwise, a letter less at a time.
        while (!Fits(box, cut, font, option) && cut.size() > 1) cut = cut.left(cut.size() - 2) + kEllipsis;
        return cut;
    }

    QPagedPaintDevice& device_;
    QPainter& p_;
    double u_;
    QSizeF size_;
    bool rtl_;
    QString family_;
    ReportTextLog* log_;
    int number_ = 1;
};

// The most of a free text the page lays out: far more than its few lines hold in any script. Qt's
// line layout takes time that grows with the square of a run without a blank, so a text of a
// megabyte is cut here, with the mark, before any layout sees it.
constexpr qsizetype kFreeTextMost = 4096;

// A text of the setup file as the page shows it: its line ends as line breaks, and no longer than
// a page could show.
QString FreeText(const std::string& text) {
    // A UTF-8 character is 4 bytes at most: these bytes hold more characters than are kept.
    constexpr std::size_t kBytes = 4 * kFreeTextMost + 4;
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(text.size(), kBytes)));
    s.remove(QLatin1Char('\r'));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    if (text.size() <= kBytes && s.size() <= kFreeTextMost) return s;
    s.truncate(kFreeTextMost);
    if (s.back().isHighSurrogate()) s.chop(1);
    return s + kEllipsis;
}

class ReportPainter {
public:
    ReportPainter(Page& page, const ReportData& data)
        : page_(page), data_(data), locale_(LocaleOf(data.languageCode)) {}

    void Paint() {
        double y = Heading();
        y = SiteAndNotes(y);
        y = Recorder(y);
        y = ChannelTable(y);
        y = EstimateNote(y);
        y = Totals(y);
        y = Result(y);
        double bottom = Footer();
        // What was measured at handover stands whole: under the result, or on the next page.
        if (data_.snapshot.measured) {
            if (bottom - y < MeasuredHeight()) {
                page_.NextPage();
                y = ChartPageHeading();
                bottom = Footer();
            }
            y = Measured(y);
        }
        if (!data_.planChart && data_.ways.empty()) return;
        // A chart squeezed under a long table reads badly: it takes a page of its own then, and the
        // ways go with it.
        const double chart = data_.planChart ? kChartLeast : 0;
        if (bottom - y < chart + WaysHeight()) {
            page_.NextPage();
            y = ChartPageHeading();
            bottom = Footer();
            if (data_.planChart) bottom = std::min(bottom, y + WaysHeight() + kChartMost);
        }
        y = Ways(y);
        if (data_.planChart) PlanChart(y, bottom);
    }

private:
    QString T(const char* key, bool expand = false) const {
        QString s = ToQString(data_.text(key, expand));
        s.remove(QLatin1Char('\r'));
        return s;
    }
    QString Number(double value, int decimals) const { return locale_.toString(value, 'f', decimals); }
    QString Whole(std::int64_t value) const { return locale_.toString(static_cast<qlonglong>(value)); }
    // A language text with %1, %2 ... filled in.
    QString Fill(const char* key, const QStringList& args) const {
        QString s = T(key);
        for (const QString& a : args) s = s.arg(a);
        return s;
    }
    QString ProductLine() const { return (data_.productName + QLatin1Char(' ') + data_.version).trimmed(); }

    double Heading() {
        const double w = page_.width();
        const QString date = data_.date.toString(Qt::ISODate);
        const double dateWidth = page_.TextWidth(date, page_.Font(10)) + 4;
        const double product = page_.Line(page_.Font(16, true), 22), title = page_.Line(page_.Font(13), 18);
        page_.Write(0, 0, w - dateWidth - 8, product, ProductLine(), page_.Font(16, true));
        page_.Write(w - dateWidth, 0, dateWidth, product, date, page_.Font(10), {Align::End, kGrey});
        page_.Write(0, product + 2, w, title, T("CALCUL_REPORT_TITLE"), page_.Font(13));
        page_.Rule(product + title + 6);
        return product + title + 14;
    }

    // A label and its value side by side; the label wraps onto more lines where it is long. A free
    // value wraps and is cut short at the lines given; any other stays on one line. The y below both.
    double LabelValue(double x, double y, double labelWidth, double valueWidth, const QString& label,
                      const QString& value, int freeLines = 0) {
        const QFont labelFont = page_.Font(10, true), valueFont = page_.Font(10);
        const double line = page_.Line(valueFont, 14);
        const double labelHeight = std::max(line, page_.Height(labelWidth - 8, label, labelFont));
        double valueHeight = line;
        // A line of another script's fallback face may be taller: a little room for that.
        if (freeLines > 0)
            valueHeight =
                std::clamp(page_.Height(valueWidth, value, valueFont, Wrap::Anywhere), line, freeLines * line * 1.3);
        page_.Write(x, y, labelWidth - 8, labelHeight, label, labelFont, {Align::Start, kInk, Wrap::Words});
        // The value's first line on the label's first line, whatever their heights.
        page_.Write(x + labelWidth, y, valueWidth, valueHeight, page_.Isolated(value), valueFont,
                    {Align::Start, kInk, freeLines > 0 ? Wrap::Anywhere : Wrap::None, freeLines > 0, true});
        return y + std::max(labelHeight, valueHeight) + 3;
    }

    // The width of a label column: the widest of its labels, within bounds.
    double LabelWidth(const std::vector<const char*>& keys, double least, double most) const {
        double widest = 0;
        for (const char* key : keys) widest = std::max(widest, page_.TextWidth(T(key), page_.Font(10, true)) + 12);
        return std::clamp(widest, least, most);
    }

    double SiteAndNotes(double y) {
        const durnell_model::FreeTexts& s = data_.snapshot.free;
        if (s.site.empty() && s.customer.empty() && s.notes.empty()) return y;
        const double label =
            LabelWidth({"CALCUL_REPORT_SITE", "CALCUL_REPORT_CUSTOMER", "CALCUL_REPORT_NOTES"}, 110, page_.width() / 3);
        const double value = page_.width() - label;
        // Free texts of any length on a page of fixed size: a few lines each, then cut. The customer's
        // line is one of the notes' five, so a full page of channels still fits.
        const int customerLines = s.customer.empty() ? 0 : 1;
        // The recorder's limits and the incoming warning take a line each of the notes' five too.
        const int addedLines =
            (data_.snapshot.limits == RecorderLimits{} ? 0 : 1) + (data_.snapshot.incoming.over ? 1 : 0);
        if (!s.site.empty()) y = LabelValue(0, y, label, value, T("CALCUL_REPORT_SITE"), FreeText(s.site), 2);
        if (customerLines > 0)
            y = LabelValue(0, y, label, value, T("CALCUL_REPORT_CUSTOMER"), FreeText(s.customer), customerLines);
        if (!s.notes.empty())
            y = LabelValue(0, y, label, value, T("CALCUL_REPORT_NOTES"), FreeText(s.notes),
                           5 - customerLines - addedLines);
        return y + 6;
    }

    double Recorder(double y) {
        const ChannelConfig& c = data_.snapshot.config;
        const double heading = page_.Line(page_.Font(11, true), 16);
        page_.Write(0, y, page_.width(), heading, T("CALCUL_COMMON_GROUP_SETUP"), page_.Font(11, true));
        y += heading + 2;
        const double half = page_.width() / 2;
        // The array's lines under the first column share its labels' width, so every value of the
        // recorder starts at one place.
        std::vector<const char*> firstLabels = {"CALCUL_COMMON_STATIC_MODELNO", "CALCUL_REPORT_CHANNELS"};
        if (!data_.snapshot.array.IsPlain())
            firstLabels.insert(firstLabels.end(), {"CALCUL_ARRAY_LABEL", "CALCUL_ARRAY_CAPACITY"});
        const std::vector<std::pair<const char*, QString>> limits = LimitLines();
        for (const auto& [key, value] : limits) firstLabels.push_back(key);
        const double first = LabelWidth(firstLabels, 110, half * 0.6);
        std::vector<const char*> secondLabels = {"CALCUL_COMMON_STATIC_VIDEOMODE", "CALCUL_REPORT_DISKS"};
        for (const auto& [key, value] : limits) secondLabels.push_back(key);
        const double second = LabelWidth(secondLabels, 110, half * 0.6);
        const char* model = ModelTypeName(c.modelType);
        const QString standard =
            T(c.videoStandard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC");
        double below = LabelValue(0, y, first, half - first, T("CALCUL_COMMON_STATIC_MODELNO"),
                                  model ? QString::fromLatin1(model) : QString());
        y = std::max(below, LabelValue(half, y, second, half - second, T("CALCUL_COMMON_STATIC_VIDEOMODE"), standard));
        below = LabelValue(0, y, first, half - first, T("CALCUL_REPORT_CHANNELS"), Whole(c.channelCount));
        y = std::max(below, LabelValue(half, y, second, half - second, T("CALCUL_REPORT_DISKS"),
                                       Fill("CALCUL_REPORT_DISKS_VALUE",
                                            {Whole(data_.snapshot.disks), Whole(data_.snapshot.capacity)})));
        y = Array(y, first);
        // The limits set, two a row as the recorder's other values.
        for (std::size_t i = 0; i < limits.size(); i += 2) {
            double below = LabelValue(0, y, first, half - first, T(limits[i].first), limits[i].second);
            if (i + 1 < limits.size())
                below = std::max(
                    below, LabelValue(half, y, second, half - second, T(limits[i + 1].first), limits[i + 1].second));
            y = below;
        }
        return y + 8;
    }

    // The recorder's limits that are set, each as a label and its value.
    std::vector<std::pair<const char*, QString>> LimitLines() const {
        const RecorderLimits& l = data_.snapshot.limits;
        std::vector<std::pair<const char*, QString>> lines;
        if (l.bays > 0) lines.emplace_back("CALCUL_LIMIT_REPORT_BAYS", Whole(l.bays));
        if (l.maxDiskTB > 0)
            lines.emplace_back("CALCUL_LIMIT_REPORT_MAX_DISK", Fill("CALCUL_LIMIT_TB_VALUE", {Whole(l.maxDiskTB)}));
        if (l.maxIncomingMbps > 0)
            lines.emplace_back("CALCUL_LIMIT_REPORT_INCOMING",
                               Fill("CALCUL_REPORT_MBPS_VALUE", {Whole(l.maxIncomingMbps)}));
        return lines;
    }

    // The disks' array under them: level, data disks and spares, and what it holds as sold and as a
    // recorder shows it. Nothing for plain disks.
    double Array(double y, double label) {
        const durnell_model::ReportSnapshot& s = data_.snapshot;
        if (s.array.IsPlain()) return y;
        const ArrayCheck check = CheckArray(s.array, s.disks);
        const TextLookup text = [this](const char* key) { return data_.text(key, false); };
        y = LabelValue(0, y, label, page_.width() - label, T("CALCUL_ARRAY_LABEL"),
                       ToQString(ArraySummaryText(s.array, check.dataDisks, text)));
        if (!check.Allowed()) return y;
        const std::int64_t arrayGB = ArrayCapacity(s.array.level, check.dataDisks, s.capacity);
        const double terabytes = static_cast<double>(arrayGB) / kGigabytesPerTerabyte;
        return LabelValue(0, y, label, page_.width() - label, T("CALCUL_ARRAY_CAPACITY"),
                          Fill("CALCUL_ARRAY_TB_TIB",
                               {locale_.toString(terabytes, 'g', 12), Number(TebibytesFromGigabytes(arrayGB), 2)}));
    }

    // The channel's cell in a column of the window's table, as the table words it.
    QString Cell(int channel, int col) const {
        const TextLookup text = [this](const char* key) { return data_.text(key, false); };
        return ToQString(ChannelCellText(data_.snapshot.config, channel, col, text));
    }

    // A column of the channel table: its title, one cell a channel (the figures' also the total),
    // and its place.
    struct Column {
        QString header;
        QStringList cells;
        double least = 0, wish = 0, x = 0, w = 0;
    };

    // The window's columns, those the model shows, then the two figures.
    std::vector<Column> TableColumns() const {
        const ChannelConfig& c = data_.snapshot.config;
        const RecorderFigures& f = data_.snapshot.figures;
        std::vector<Column> columns;
        for (int col = 0; col < ChannelColumnCount; ++col) {
            if (LayoutWidths(c.modelType == ModelNvr)[static_cast<std::size_t>(col)] == 0) continue;
            Column column{T(("CALCUL_LIST_HEADER_ROW" + std::to_string(col + 1)).c_str(), true), {}};
            for (int ch = 0; ch < f.channelCount; ++ch) {
                QString cell = Cell(ch, col);
                if (col == ColumnChannel && c.record[ch] == 0)
                    cell += QStringLiteral(" \u00B7 ") + T("CALCUL_PUBLIC_OFF");
                if (col == ColumnBitrate && data_.snapshot.cameras[static_cast<std::size_t>(ch)])
                    cell += QLatin1Char(kEstimateMark);
                // On motion the hours say so beside them, as the window's cell does: "24 · 30 %".
                const int share = data_.snapshot.motion.percent[static_cast<std::size_t>(ch)];
                if (col == ColumnHours && share < kMaxMotionShare)
                    cell = Fill("CALCUL_MOTION_CELL", {cell, Whole(share)});
                column.cells << cell;
            }
            columns.push_back(column);
        }
        Column gb{T("CALCUL_REPORT_GB_PER_DAY", true), {}}, mbps{T("CALCUL_REPORT_MBPS", true), {}};
        for (int ch = 0; ch < f.channelCount; ++ch) {
            const bool priced = f.channels[ch].priced;
            gb.cells << (priced ? Number(f.channels[ch].gbPerDay, 2) : QString());
            mbps.cells << (priced ? Number(f.channels[ch].mbps, 2) : QString());
        }
        const QString dash(QChar(0x2014));
        gb.cells << (f.priced ? Number(f.dailyGB, 2) : dash);
        mbps.cells << (f.priced ? Number(f.mbps, 2) : dash);
        columns.push_back(gb);
        columns.push_back(mbps);
        return columns;
    }

    // Each column as wide as its widest cell and the longest word of its title, and as much wider
    // as the page allows, up to its title on one line. An unpriced channel's note spans both figures.
    void LayColumns(std::vector<Column>& columns, const QFont& headerFont, const QFont& cellFont, double pad,
                    const QString& noBitrate) const {
        const std::size_t figures = columns.size() - 2;
        for (Column& col : columns) {
            double cells = 0;
            for (const QString& cell : col.cells) cells = std::max(cells, page_.TextWidth(cell, cellFont));
            col.least = std::max(cells, page_.WidestWord(col.header, headerFont)) + pad;
            col.wish = std::max(cells, page_.TextWidth(col.header, headerFont)) + pad;
        }
        if (!data_.snapshot.figures.priced) {
            const double note = page_.TextWidth(noBitrate, cellFont) + pad;
            const double both = columns[figures].least + columns[figures + 1].least;
            if (note > both)
                for (std::size_t i : {figures, figures + 1}) {
                    columns[i].least += (note - both) / 2;
                    columns[i].wish = std::max(columns[i].wish, columns[i].least);
                }
        }
        double least = 0, wish = 0;
        for (const Column& col : columns) {
            least += col.least;
            wish += col.wish;
        }
        const double width = page_.width();
        double at = 0;
        for (Column& col : columns) {
            if (wish <= width)
                col.w = col.wish + (width - wish) / static_cast<double>(columns.size());
            else if (least <= width)
                col.w = col.least + (width - least) * (col.wish - col.least) / (wish - least);
            else
                col.w = col.least * width / least;
            col.x = at;
            at += col.w;
        }
    }

    double ChannelTable(double y) {
        const ChannelConfig& c = data_.snapshot.config;
        const RecorderFigures& f = data_.snapshot.figures;
        const QFont headerFont = page_.Font(8.5, true), cellFont = page_.Font(9), totalFont = page_.Font(9, true);
        constexpr double pad = 6;
        const double row = page_.Line(cellFont, 15), width = page_.width();
        const QString noBitrate = T("CALCUL_REPORT_NO_BITRATE");
        std::vector<Column> columns = TableColumns();
        LayColumns(columns, headerFont, cellFont, pad, noBitrate);
        const std::size_t figures = columns.size() - 2;

        double header = 28;
        for (const Column& col : columns)
            header = std::max(header, page_.Height(col.w - pad, col.header, headerFont) + 8);
        page_.Fill(0, y, width, header, kShade);
        for (const Column& col : columns)
            page_.Write(col.x + pad / 2, y, col.w - pad, header, col.header, headerFont,
                        {Align::Centre, kInk, Wrap::Words});
        y += header;
        page_.Rule(y);
        for (int ch = 0; ch < f.channelCount; ++ch) {
            // A switched-off channel in grey, as the window shows it.
            const QColor ink = c.record[ch] != 0 ? kInk : kGrey;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const Column& col = columns[i];
                if (i >= figures && !f.channels[ch].priced) continue;
                page_.Write(col.x + pad / 2, y, col.w - pad, row, col.cells[ch], cellFont, {Align::Centre, ink});
            }
            if (!f.channels[ch].priced) {
                const Column& first = columns[figures];
                page_.Write(first.x + pad / 2, y, first.w + columns[figures + 1].w - pad, row, noBitrate, cellFont,
                            {Align::Centre, kInk});
            }
            y += row;
            page_.Rule(y);
        }
        // The total row under the two figure columns.
        page_.Write(0, y, columns[figures].x - pad / 2, row, T("CALCUL_REPORT_TOTAL"), totalFont, {Align::End});
        for (std::size_t i : {figures, figures + 1})
            page_.Write(columns[i].x + pad / 2, y, columns[i].w - pad, row, columns[i].cells.back(), totalFont,
                        {Align::Centre});
        return y + row + 10;
    }

    // What the mark beside an estimated bitrate means, under the table; nothing without one.
    double EstimateNote(double y) {
        if (!AnyCamera(data_.snapshot.cameras)) return y;
        const QFont font = page_.Font(7.5);
        const QString note = T("CALCUL_CAMERA_REPORT_MARK");
        const double height = std::max(10.0, page_.Height(page_.width(), note, font));
        page_.Write(0, y - 6, page_.width(), height, note, font, {Align::Start, kGrey, Wrap::Words});
        return y - 6 + height + 8;
    }

    double Totals(double y) {
        const RecorderFigures& f = data_.snapshot.figures;
        // The label column takes the widest label of the language, so none runs into its value.
        const double label =
            LabelWidth({"CALCUL_REPORT_DAILY_TOTAL", "CALCUL_REPORT_TOTAL_BITRATE", "CALCUL_REPORT_USABLE"}, 230,
                       page_.width() * 0.7);
        const double value = page_.width() - label;
        const QString dash(QChar(0x2014));
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_DAILY_TOTAL"),
                       f.priced ? Fill("CALCUL_REPORT_GB_VALUE", {Number(f.dailyGB, 2)}) : dash);
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_TOTAL_BITRATE"),
                       f.priced ? Fill("CALCUL_REPORT_MBPS_VALUE", {Number(f.mbps, 2)}) : dash);
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_USABLE"),
                       Fill("CALCUL_ARRAY_GB_TIB", {Whole(f.usableGB), Number(TebibytesFromGigabytes(f.usableGB), 2)}));
        return y + 8;
    }

    // Why no recording time can be computed, in the language's words.
    QString EmptyReason() const {
        const RecorderFigures& f = data_.snapshot.figures;
        if (!f.priced) return Fill("CALCUL_REPORT_UNPRICED", {UnpricedChannels(data_.languageCode, f)});
        if (f.result.reason == EmptyReason::BeyondBays) {
            const TextLookup text = [this](const char* key) { return data_.text(key, false); };
            return ToQString(BayRuleText(CheckBays(data_.snapshot.limits, data_.snapshot.disks), text));
        }
        if (f.result.reason == EmptyReason::ArrayNotAllowed) {
            const TextLookup text = [this](const char* key) { return data_.text(key, false); };
            return ToQString(ArrayRuleText(CheckArray(data_.snapshot.array, data_.snapshot.disks), text));
        }
        const char* key = EmptyReasonKey(f.result.reason);
        return key ? T(key) : QString();
    }

    double Result(double y) {
        const double w = page_.width(), inner = w - 20;
        const QString result = data_.resultText.trimmed();
        const QFont noneFont = page_.Font(12), reasonFont = page_.Font(10);
        const QString none = T("CALCUL_REPORT_NO_RESULT");
        const QString reason = result.isEmpty() ? EmptyReason() : QString();
        const QFont labelFont = page_.Font(11, true), resultFont = page_.Font(26, true);
        const double label = page_.Line(labelFont, 16), resultLine = page_.Line(resultFont, 34);
        const double noneHeight = std::max(page_.Line(noneFont), page_.Height(inner, none, noneFont));
        const double reasonHeight = reason.isEmpty() ? 0 : page_.Height(inner, reason, reasonFont) + 4;
        // Over the recorder's incoming bandwidth the result stands, with the warning under it.
        const QString warning = result.isEmpty() ? QString() : IncomingWarning();
        const double warningHeight = warning.isEmpty() ? 0 : page_.Height(inner, warning, reasonFont) + 4;
        const double height =
            label + 8 + (result.isEmpty() ? noneHeight + 6 + reasonHeight : resultLine + warningHeight);
        page_.Fill(0, y, w, height, kShade);
        page_.Write(10, y + 4, inner, label, T("CALCUL_COMMON_STATIC_DAYHOUR"), labelFont);
        const double top = y + 4 + label;
        if (!result.isEmpty()) {
            page_.Write(10, top, inner, resultLine, result, resultFont, {Align::Centre});
            if (!warning.isEmpty())
                page_.Write(10, top + resultLine, inner, warningHeight - 4, warning, reasonFont,
                            {Align::Centre, kInk, Wrap::Words});
        } else {
            page_.Write(10, top + 2, inner, noneHeight, none, noneFont, {Align::Centre, kInk, Wrap::Words});
            if (!reason.isEmpty())
                page_.Write(10, top + 6 + noneHeight, inner, reasonHeight - 4, reason, reasonFont,
                            {Align::Centre, kInk, Wrap::Words});
        }
        return y + height + 10;
    }

    QString IncomingWarning() const {
        if (!data_.snapshot.incoming.over) return {};
        const TextLookup text = [this](const char* key) { return data_.text(key, false); };
        return ToQString(IncomingWarningText(data_.snapshot.incoming, text));
    }

    // What the recorder measured at handover, dated as the report is: the figures, the time the disks
    // keep at that rate beside the calculated time, their ratio and what it means.
    double Measured(double y) {
        const durnell_model::ReportSnapshot& s = data_.snapshot;
        const double heading = page_.Line(page_.Font(11, true), 16);
        page_.Write(0, y, page_.width(), heading, T("CALCUL_MEASURED_REPORT"), page_.Font(11, true));
        y += heading + 2;
        const double label = MeasuredLabelWidth(), value = page_.width() - label;
        y = LabelValue(0, y, label, value, T("CALCUL_MEASURED_DATE"),
                       locale_.toString(data_.date, QLocale::ShortFormat));
        const auto figure = [this](int thousandths) { return locale_.toString(thousandths / 1000.0, 'g', 12); };
        y = LabelValue(0, y, label, value, T("CALCUL_MEASURED_GB"),
                       Fill("CALCUL_MEASURED_WRITTEN", {figure(s.measured->gigabytes), figure(s.measured->hours)}));
        const QFont font = page_.Font(10);
        for (const QString& line : MeasuredLines()) {
            const double height = MeasuredLineHeight(line);
            page_.Write(0, y, page_.width(), height, line, font, {Align::Start, kInk, Wrap::Words});
            y += height + 2;
        }
        return y + 8;
    }

    // The check's words: the time the disks keep at each rate, the ratio and what it means.
    QStringList MeasuredLines() const {
        const durnell_model::ReportSnapshot& s = data_.snapshot;
        const TextLookup text = [this](const char* key) { return data_.text(key, false); };
        const std::vector<std::string> lines =
            s.handover ? durnell_model::HandoverWords(*s.handover, s.figures.dailyGB, text)
                       : std::vector<std::string>{data_.text("CALCUL_MEASURED_NO_RESULT", false)};
        QStringList out;
        for (const std::string& line : lines) out << ToQString(line);
        return out;
    }
    double MeasuredLabelWidth() const {
        return LabelWidth({"CALCUL_MEASURED_DATE", "CALCUL_MEASURED_GB"}, 110, page_.width() / 3);
    }
    double MeasuredLineHeight(const QString& line) const {
        const QFont font = page_.Font(10);
        return std::max(page_.Line(font, 14), page_.Height(page_.width(), line, font));
    }
    // The height Measured takes, as it lays itself out.
    double MeasuredHeight() const {
        const QFont labelFont = page_.Font(10, true);
        const double line = page_.Line(page_.Font(10), 14), label = MeasuredLabelWidth();
        double height = page_.Line(page_.Font(11, true), 16) + 2 + 8;
        for (const char* key : {"CALCUL_MEASURED_DATE", "CALCUL_MEASURED_GB"})
            height += std::max(line, page_.Height(label - 8, T(key), labelFont)) + 3;
        for (const QString& l : MeasuredLines()) height += MeasuredLineHeight(l) + 2;
        return height;
    }

    // The top of a page that holds only the chart: the product and the report's title, small.
    double ChartPageHeading() {
        const double line = page_.Line(page_.Font(10), 16);
        page_.Write(0, 0, page_.width(), line, ProductLine() + QStringLiteral(" \u00B7 ") + T("CALCUL_REPORT_TITLE"),
                    page_.Font(10), {Align::Start, kGrey});
        page_.Rule(line + 4);
        return line + 12;
    }

    void PlanChart(double y, double bottom) {
        const double heading = page_.Line(page_.Font(11, true), 16);
        page_.Write(0, y, page_.width(), heading, T("CALCUL_REPORT_PLAN"), page_.Font(11, true));
        constexpr double kChartType = 8;
        QPainter& p = page_.painter();
        p.save();
        p.setFont(page_.Font(kChartType));
        std::vector<ChartText> texts;
        data_.planChart(p, page_.Box(0, y + heading + 2, page_.width(), bottom - y - heading - 2), &texts);
        p.restore();
        page_.Keep(texts, kChartType);
    }

    // The ways' columns: the setting and the change as wide as their widest text (within bounds),
    // what a way records or why it cannot in the rest, its words wrapped.
    struct WayColumns {
        double knob = 0, change = 0, outcome = 0;
    };
    WayColumns WayWidths() const {
        const QFont bold = page_.Font(9, true), font = page_.Font(9);
        const double w = page_.width();
        double knob = page_.TextWidth(T("CALCUL_WAYS_COLUMN_KNOB"), bold);
        double change = page_.TextWidth(T("CALCUL_WAYS_COLUMN_CHANGE"), bold);
        for (const ReportData::Way& way : data_.ways) {
            knob = std::max(knob, page_.TextWidth(way.knob, bold));
            change = std::max(change, page_.TextWidth(way.change, font));
        }
        WayColumns c;
        c.knob = std::clamp(knob + 12, 50.0, w * 0.25);
        c.change = std::clamp(change + 12, 60.0, w * 0.4);
        c.outcome = w - c.knob - c.change;
        return c;
    }
    double WayRowHeight(const WayColumns& c, const ReportData::Way& way) const {
        const QFont bold = page_.Font(9, true), font = page_.Font(9);
        return std::max({page_.Line(font, 13), page_.Height(c.knob - 8, way.knob, bold),
                         page_.Height(c.change - 8, way.change, font), page_.Height(c.outcome, way.outcome, font)});
    }
    // The height of the ways' heading and table; 0 without ways.
    double WaysHeight() const {
        if (data_.ways.empty()) return 0;
        const WayColumns c = WayWidths();
        double h = page_.Line(page_.Font(11, true), 16) + 2 +
                   WayRowHeight(c, {T("CALCUL_WAYS_COLUMN_KNOB"), T("CALCUL_WAYS_COLUMN_CHANGE"),
                                    T("CALCUL_PLAN_COLUMN_TIME")}) +
                   4;
        for (const ReportData::Way& way : data_.ways) h += WayRowHeight(c, way) + 2;
        return h + 10;
    }
    double Ways(double y) {
        if (data_.ways.empty()) return y;
        const double top = y;
        const WayColumns c = WayWidths();
        const QFont heading = page_.Font(11, true), bold = page_.Font(9, true), font = page_.Font(9);
        const double headingHeight = page_.Line(heading, 16);
        page_.Write(0, y, page_.width(), headingHeight, T("CALCUL_WAYS_TITLE"), heading);
        y += headingHeight + 2;
        const auto row = [&](const ReportData::Way& way, const QFont& first, const QFont& rest) {
            const double h = WayRowHeight(c, way);
            page_.Write(0, y, c.knob - 8, h, way.knob, first, {Align::Start, kInk, Wrap::Words});
            page_.Write(c.knob, y, c.change - 8, h, way.change, rest, {Align::Start, kInk, Wrap::Words});
            page_.Write(c.knob + c.change, y, c.outcome, h, way.outcome, rest, {Align::Start, kInk, Wrap::Words});
            return h;
        };
        y += row({T("CALCUL_WAYS_COLUMN_KNOB"), T("CALCUL_WAYS_COLUMN_CHANGE"), T("CALCUL_PLAN_COLUMN_TIME")}, bold,
                 bold);
        page_.Rule(y + 1);
        y += 4;
        for (const ReportData::Way& way : data_.ways) y += row(way, bold, font) + 2;
        return top + WaysHeight();
    }

    // The footnote at the foot of the current page; the top of the room above it.
    double Footer() {
        const QFont font = page_.Font(7.5);
        const QString note = T("CALCUL_REPORT_FOOTNOTE");
        const double height = std::max(10.0, page_.Height(page_.width(), note, font));
        const double top = page_.height() - height;
        page_.Rule(top - 2);
        page_.Write(0, top, page_.width(), height, note, font, {Align::Start, kGrey, Wrap::Words});
        return top - 8;
    }

    Page& page_;
    const ReportData& data_;
    QLocale locale_;
};

}  // namespace

QString PaperLocaleName() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return QString::fromLocal8Bit(value);
    return {};
}

QPageSize ReportPageSize(const QString& localeName) {
    // The territories whose locales print on Letter, as the C library's paper tables have them.
    static const char* const kLetter[] = {"US", "CA", "MX", "GT", "SV", "NI", "CR",
                                          "PA", "PR", "CO", "VE", "CL", "BO", "PH"};
    // language[_TERRITORY][.codeset][@modifier]
    const QString territory =
        localeName.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('_'), 1, 1);
    for (const char* letter : kLetter)
        if (territory == QLatin1String(letter)) return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
}

QPageLayout ReportPageLayout(const QPageSize& paper) {
    return {paper, QPageLayout::Portrait, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
            QPageLayout::Millimeter};
}

QString ReportFontFamily(const QString& code) {
    return QString::fromLatin1(FactsOfCode(code.toStdString()).fontFamily);
}

bool IsRightToLeft(const QString& code) { return IsRightToLeftLanguage(code.toStdString()); }

QString FormatFigure(const QString& code, double value) { return LocaleOf(code).toString(value, 'f', 2); }

QString UnpricedChannels(const QString& code, const RecorderFigures& figures) {
    const QLocale locale = LocaleOf(code);
    QStringList channels;
    for (int i = 0; i < figures.channelCount; ++i)
        if (!figures.channels[i].priced) channels << locale.toString(i + 1);
    return locale.createSeparatedList(channels);
}

std::vector<ReportData::Way> ReportWays(const std::array<Way, kWayKnobCount>& ways, const ReportTextLookup& text) {
    const TextLookup words = [&text](const char* key) { return text(key, false); };
    std::vector<ReportData::Way> rows;
    for (const Way& way : ways) {
        if (!WayOffered(way)) continue;
        const bool reaches = way.outcome == WayOutcome::Reaches;
        rows.push_back(
            {ToQString(words(WayKnobLabelKey(way.knob))),
             WayApplies(way) ? ToQString(WayChangeText(way, words)) : QStringLiteral("\u2013"),
             reaches ? ToQString(FormatRecordingTime(way.time, words)).trimmed() : ToQString(WayText(way, words))});
    }
    return rows;
}

ReportData MakeReportData(const durnell_model::ReportSnapshot& snapshot, const QString& languageCode,
                          ReportTextLookup text) {
    ReportData d;
    // The product and its version as the window's title and the About box have them.
    d.productName = ToQString(VersionInfoField("ProductName").value_or(std::string()));
    d.version = ToQString(VersionText().value_or(std::string()));
    d.date = QDate::currentDate();
    d.languageCode = languageCode;
    d.snapshot = snapshot;
    const TextLookup words = [&text](const char* key) { return text(key, false); };
    d.resultText = ToQString(FormatRecordingTime(snapshot.figures.result, words));
    if (snapshot.plan) {
        // The chart of the snapshot's own setup: the disks of its capacity, in its array.
        if (snapshot.capacity > 0) {
            const ChannelConfig& c = snapshot.config;
            BitrateTable hd, sd;
            FillBitrateTables(hd, sd, c.channelCount, c.modelType);
            const RetentionChartData chart =
                MakeRetentionChartData(MakeRecordingSetup(c, &hd, &sd, &snapshot.motion), snapshot.array,
                                       snapshot.capacity, *snapshot.plan, words);
            d.planChart = [chart](QPainter& painter, const QRectF& area, std::vector<ChartText>* texts) {
                PaintRetentionChart(painter, area, chart, texts);
            };
        }
        d.ways = ReportWays(snapshot.ways, text);
    }
    d.text = std::move(text);
    return d;
}

void PaintReport(QPagedPaintDevice& device, const ReportData& data, ReportTextLog* log) {
    QPainter painter(&device);
    // The page turns right to left itself; the direction of the window's dialogs is not the page's.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    Page page(device, painter, area.size(), IsRightToLeft(data.languageCode), ReportFontFamily(data.languageCode), log);
    ReportPainter(page, data).Paint();
}

bool WriteReportPdf(const QString& path, const ReportData& data, QString* error) {
    // The page is made in memory, then written as setup files are: only onto a regular file or
    // a new name, whole or not at all.
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(ReportPageLayout());
        pdf.setTitle(ToQString(data.text("CALCUL_REPORT_TITLE", false)));
        pdf.setCreator((data.productName + QLatin1Char(' ') + data.version).trimmed());
        PaintReport(pdf, data);
    }  // the writer finishes the document here
    const FileWrite written = WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                                  std::string_view(document.constData(), document.size()));
    if (!written.ok() && error) *error = QString::fromStdString(written.reason);
    return written.ok();
}
