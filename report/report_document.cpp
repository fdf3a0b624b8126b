#include "report_document.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextOption>
#include <algorithm>

#include "bitrate_table.h"
#include "qt_text.h"
#include "recording_time.h"
#include "version_strings.h"

namespace {

constexpr double kMarginMm = 15;
constexpr int kPdfDpi = 300;
const QColor kInk(0x20, 0x20, 0x20);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kRule(0xB0, 0xB0, 0xB0);
const QColor kShade(0xF0, 0xF0, 0xE8);

// The language file's code to the locale whose digits and separators the figures use.
QLocale LocaleOf(const QString& code) {
    static const struct {
        const char* code;
        const char* locale;
    } kLocales[] = {{"eng", "en_GB"},  {"kor", "ko_KR"}, {"jpn", "ja_JP"}, {"pol", "pl_PL"},
                    {"heb", "he_IL"},  {"prt", "pt_BR"}, {"spn", "es_ES"}, {"chat", "zh_TW"},
                    {"chas", "zh_CN"}, {"rus", "ru_RU"}, {"tuk", "tr_TR"}};
    QLocale locale(QLocale::English);
    for (const auto& l : kLocales)
        if (code == QLatin1String(l.code)) locale = QLocale(QString::fromLatin1(l.locale));
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // numbers as the channel table shows them
    return locale;
}

enum class Align { Start, Centre, End };

// One page in points (1/72 inch) from the top-left of the printable area, mirrored for a
// right-to-left language: x runs from the reading start.
class Page {
public:
    Page(QPainter& painter, double pointsToDevice, double width, bool rtl, const QString& family)
        : p_(painter), u_(pointsToDevice), width_(width), rtl_(rtl), family_(family) {}

    double width() const { return width_; }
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
        const double left = rtl_ ? width_ - x - w : x;
        return {left * u_, y * u_, w * u_, h * u_};
    }
    QTextOption Option(Align align, bool wrap) const {
        // Left and right are mirrored by the text direction: right-to-left text starts at the right.
        Qt::Alignment h = Qt::AlignHCenter;
        if (align == Align::Start) h = Qt::AlignLeft;
        if (align == Align::End) h = Qt::AlignRight;
        QTextOption option(h | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
        option.setTextDirection(rtl_ ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        return option;
    }
    void Write(double x, double y, double w, double h, const QString& text, const QFont& font,
               Align align = Align::Start, const QColor& colour = kInk, bool wrap = false) {
        p_.setFont(font);
        p_.setPen(colour);
        p_.drawText(Box(x, y, w, h), text, Option(align, wrap));
    }
    // The height, in points, a wrapped text takes in a column w points wide.
    double WrappedHeight(double w, const QString& text, const QFont& font) const {
        p_.setFont(font);
        const QRectF r = p_.boundingRect(QRectF(0, 0, w * u_, 1e6), text, Option(Align::Start, true));
        return r.height() / u_;
    }
    // The width, in points, a text takes on one line.
    double TextWidth(const QString& text, const QFont& font) const {
        p_.setFont(font);
        return p_.boundingRect(QRectF(0, 0, 1e6, 1e6), text, Option(Align::Start, false)).width() / u_;
    }
    void Rule(double y, double x = 0, double w = -1) {
        p_.setPen(QPen(kRule, 0.6 * u_));
        const QRectF r = Box(x, y, w < 0 ? width_ : w, 0);
        p_.drawLine(r.topLeft(), r.topRight());
    }
    void Fill(double x, double y, double w, double h, const QColor& colour) { p_.fillRect(Box(x, y, w, h), colour); }
    QPainter& painter() { return p_; }
    double unit() const { return u_; }

private:
    QPainter& p_;
    double u_;
    double width_;
    bool rtl_;
    QString family_;
};

class ReportPainter {
public:
    ReportPainter(Page& page, const ReportData& data)
        : page_(page), data_(data), locale_(LocaleOf(data.languageCode)) {}

    void Paint(double height) {
        double y = Heading();
        y = SiteAndNotes(y);
        y = Recorder(y);
        y = ChannelTable(y);
        y = Totals(y);
        y = Result(y);
        const double footer = height - 14;
        if (data_.planChart) PlanChart(y, footer - 8);
        Footer(footer);
    }

private:
    QString T(const char* key, bool expand = false) const { return ToQString(data_.text(key, expand)); }
    QString Number(double value, int decimals) const { return locale_.toString(value, 'f', decimals); }
    QString Whole(std::int64_t value) const { return locale_.toString(static_cast<qlonglong>(value)); }
    // A language text with %1, %2 ... filled in.
    QString Fill(const char* key, const QStringList& args) const {
        QString s = T(key);
        for (const QString& a : args) s = s.arg(a);
        return s;
    }

    double Heading() {
        const double w = page_.width();
        page_.Write(0, 0, w * 0.7, 22, data_.productName + QLatin1Char(' ') + data_.version, page_.Font(16, true));
        page_.Write(w * 0.7, 0, w * 0.3, 22, data_.date.toString(Qt::ISODate), page_.Font(10), Align::End, kGrey);
        page_.Write(0, 24, w, 18, T("CALCUL_REPORT_TITLE"), page_.Font(13));
        page_.Rule(46);
        return 54;
    }

    double LabelValue(double x, double y, double labelWidth, double valueWidth, const QString& label,
                      const QString& value, bool wrap = false) {
        const QFont valueFont = page_.Font(10);
        const double h = wrap ? std::max(14.0, page_.WrappedHeight(valueWidth, value, valueFont)) : 14;
        page_.Write(x, y, labelWidth, 14, label, page_.Font(10, true), Align::Start, kInk, wrap);
        page_.Write(x + labelWidth, y, valueWidth, h, value, valueFont, Align::Start, kInk, wrap);
        return y + h + 3;
    }

    double SiteAndNotes(double y) {
        const ReportSetup& s = data_.setup;
        if (s.site.empty() && s.customer.empty() && s.notes.empty()) return y;
        constexpr double label = 110;
        const double value = page_.width() - label;
        if (!s.site.empty())
            y = LabelValue(0, y, label, value, T("CALCUL_REPORT_SITE"), QString::fromStdString(s.site));
        if (!s.customer.empty())
            y = LabelValue(0, y, label, value, T("CALCUL_REPORT_CUSTOMER"), QString::fromStdString(s.customer));
        if (!s.notes.empty()) {
            // Long notes are cut at a few lines: the page has a fixed size.
            QString notes = QString::fromStdString(s.notes);
            while (page_.WrappedHeight(value, notes, page_.Font(10)) > 70 && notes.size() > 1)
                notes = notes.left(notes.size() * 9 / 10).trimmed() + QChar(0x2026);
            y = LabelValue(0, y, label, value, T("CALCUL_REPORT_NOTES"), notes, true);
        }
        return y + 6;
    }

    double Recorder(double y) {
        const ChannelConfig& c = data_.setup.config;
        page_.Write(0, y, page_.width(), 16, T("CALCUL_COMMON_GROUP_SETUP"), page_.Font(11, true));
        y += 18;
        const double half = page_.width() / 2;
        constexpr double label = 110;
        const char* model = ModelTypeName(c.modelType);
        const QString standard =
            T(c.videoStandard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC");
        LabelValue(0, y, label, half - label, T("CALCUL_COMMON_STATIC_MODELNO"),
                   model ? QString::fromLatin1(model) : QString());
        y = LabelValue(half, y, label, half - label, T("CALCUL_COMMON_STATIC_VIDEOMODE"), standard);
        LabelValue(0, y, label, half - label, T("CALCUL_REPORT_CHANNELS"), Whole(c.channelCount));
        y = LabelValue(half, y, label, half - label, T("CALCUL_REPORT_DISKS"),
                       Fill("CALCUL_REPORT_DISKS_VALUE", {Whole(data_.setup.disks), Whole(data_.setup.capacity)}));
        return y + 8;
    }

    double ChannelTable(double y) {
        const ChannelConfig& c = data_.setup.config;
        const bool nvr = c.modelType == ModelNvr;
        struct Column {
            QString header;
            double weight;
        };
        std::vector<Column> columns = {{T("CALCUL_LIST_HEADER_ROW1", true), 1.1},
                                       {T("CALCUL_LIST_HEADER_ROW2", true), 1.2}};
        if (nvr) columns.push_back({T("CALCUL_LIST_HEADER_ROW3", true), 1.0});
        columns.push_back({T("CALCUL_LIST_HEADER_ROW4", true), 1.0});
        columns.push_back({T("CALCUL_LIST_HEADER_ROW5", true), 1.0});
        columns.push_back({T("CALCUL_LIST_HEADER_ROW6", true), 1.1});
        columns.push_back({T("CALCUL_REPORT_GB_PER_DAY", true), 1.0});
        columns.push_back({T("CALCUL_REPORT_MBPS", true), 1.0});
        double weights = 0;
        for (const Column& col : columns) weights += col.weight;
        std::vector<double> x, w;
        double at = 0;
        for (const Column& col : columns) {
            x.push_back(at);
            w.push_back(page_.width() * col.weight / weights);
            at += w.back();
        }

        constexpr double header = 28, row = 15;
        page_.Fill(0, y, page_.width(), header, kShade);
        for (std::size_t i = 0; i < columns.size(); ++i)
            page_.Write(x[i] + 2, y, w[i] - 4, header, columns[i].header, page_.Font(8.5, true), Align::Centre);
        y += header;
        page_.Rule(y);
        const QFont cell = page_.Font(9);
        for (int ch = 0; ch < data_.figures.channelCount; ++ch) {
            const bool on = c.record[ch] != 0;
            const QColor ink = on ? kInk : kGrey;
            QStringList values;
            values << (on ? Whole(ch + 1) : Whole(ch + 1) + QStringLiteral(" \u00B7 ") + T("CALCUL_PUBLIC_OFF"));
            const char* quality = QualityKey(c.quality[ch]);
            values << (quality ? T(quality) : QString());
            if (nvr) values << Whole(c.bitrate[ch]);
            const char* resolution = ResolutionName(c.resolution[ch]);
            values << (resolution ? QString::fromLatin1(resolution) : QString());
            values << Whole(c.frameRate[ch]) << Whole(c.recordHours[ch]);
            values << Number(data_.figures.channels[ch].gbPerDay, 2) << Number(data_.figures.channels[ch].mbps, 2);
            for (int i = 0; i < values.size(); ++i)
                page_.Write(x[i] + 2, y, w[i] - 4, row, values[i], cell, Align::Centre, ink);
            y += row;
            page_.Rule(y);
        }
        // The total row under the two figure columns.
        const std::size_t gb = columns.size() - 2;
        page_.Write(0, y, x[gb] - 4, row, T("CALCUL_REPORT_TOTAL"), page_.Font(9, true), Align::End);
        page_.Write(x[gb] + 2, y, w[gb] - 4, row, Number(data_.figures.dailyGB, 2), page_.Font(9, true), Align::Centre);
        page_.Write(x[gb + 1] + 2, y, w[gb + 1] - 4, row, Number(data_.figures.mbps, 2), page_.Font(9, true),
                    Align::Centre);
        return y + row + 10;
    }

    double Totals(double y) {
        const RecorderFigures& f = data_.figures;
        // The label column takes the widest label of the language, so none runs into its value.
        const QFont labelFont = page_.Font(10, true);
        double label = 230;
        for (const char* key : {"CALCUL_REPORT_DAILY_TOTAL", "CALCUL_REPORT_TOTAL_BITRATE", "CALCUL_REPORT_USABLE"})
            label = std::max(label, page_.TextWidth(T(key), labelFont) + 12);
        const double value = page_.width() - label;
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_DAILY_TOTAL"),
                       Fill("CALCUL_REPORT_GB_VALUE", {Number(f.dailyGB, 2)}));
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_TOTAL_BITRATE"),
                       Fill("CALCUL_REPORT_MBPS_VALUE", {Number(f.mbps, 2)}));
        y = LabelValue(0, y, label, value, T("CALCUL_REPORT_USABLE"),
                       Fill("CALCUL_REPORT_GB_VALUE", {Whole(f.usableGB)}));
        return y + 8;
    }

    double Result(double y) {
        constexpr double height = 58;
        page_.Fill(0, y, page_.width(), height, kShade);
        page_.Write(10, y + 4, page_.width() - 20, 16, T("CALCUL_COMMON_STATIC_DAYHOUR"), page_.Font(11, true));
        const bool none = data_.resultText.trimmed().isEmpty();
        page_.Write(10, y + 20, page_.width() - 20, 34,
                    none ? T("CALCUL_REPORT_NO_RESULT") : data_.resultText.trimmed(), page_.Font(none ? 12 : 26, !none),
                    Align::Centre);
        return y + height + 10;
    }

    void PlanChart(double y, double bottom) {
        if (bottom - y < 80) return;  // no room left on the page for a readable chart
        page_.Write(0, y, page_.width(), 16, T("CALCUL_REPORT_PLAN"), page_.Font(11, true));
        QPainter& p = page_.painter();
        p.save();
        data_.planChart(p, page_.Box(0, y + 18, page_.width(), bottom - y - 18));
        p.restore();
    }

    void Footer(double y) {
        page_.Rule(y - 2);
        page_.Write(0, y, page_.width(), 12, T("CALCUL_REPORT_FOOTNOTE"), page_.Font(7.5), Align::Start, kGrey);
    }

    Page& page_;
    const ReportData& data_;
    QLocale locale_;
};

}  // namespace

QPageSize ReportPageSize(QLocale::Territory t) {
    return QPageSize(t == QLocale::UnitedStates || t == QLocale::Canada ? QPageSize::Letter : QPageSize::A4);
}

QString ReportFontFamily(const QString& code) {
    if (code == QLatin1String("kor")) return QStringLiteral("Noto Sans CJK KR");
    if (code == QLatin1String("jpn")) return QStringLiteral("Noto Sans CJK JP");
    if (code == QLatin1String("chas")) return QStringLiteral("Noto Sans CJK SC");
    if (code == QLatin1String("chat")) return QStringLiteral("Noto Sans CJK TC");
    return QStringLiteral("DejaVu Sans");  // Latin, Cyrillic, Hebrew and Turkish in one face
}

bool IsRightToLeft(const QString& code) { return code == QLatin1String("heb"); }

QString FormatFigure(const QString& code, double value) { return LocaleOf(code).toString(value, 'f', 2); }

ReportData MakeReportData(const ReportSetup& setup, const QString& languageCode, ReportTextLookup text) {
    ReportData d;
    d.productName = QStringLiteral(DURNELL_PRODUCT_NAME);
    d.version = QStringLiteral(DURNELL_VERSION);
    d.date = QDate::currentDate();
    d.languageCode = languageCode;
    d.setup = setup;
    const ChannelConfig& c = setup.config;
    BitrateTable hd, sd;
    FillBitrateTables(hd, sd, c.channelCount, c.modelType);
    const RecordingSetup rs{c.modelType, c.channelCount, c.videoStandard == StandardPal, &c, &hd, &sd};
    d.figures = ComputeFigures(rs, setup.capacity * setup.disks, setup.disks);
    d.resultText =
        ToQString(FormatRecordingTime(d.figures.result, [&text](const char* key) { return text(key, false); }));
    d.text = std::move(text);
    return d;
}

void PaintReport(QPagedPaintDevice& device, const ReportData& data) {
    QPainter painter(&device);
    // The page turns right to left itself; the direction of the window's dialogs is not the page's.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    Page page(painter, device.logicalDpiX() / 72.0, area.width(), IsRightToLeft(data.languageCode),
              ReportFontFamily(data.languageCode));
    ReportPainter(page, data).Paint(area.height());
}

bool WriteReportPdf(const QString& path, const ReportData& data, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(QPageLayout(ReportPageSize(), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        pdf.setTitle(ToQString(data.text("CALCUL_REPORT_TITLE", false)));
        pdf.setCreator(data.productName + QLatin1Char(' ') + data.version);
        PaintReport(pdf, data);
    }  // the writer finishes the document here
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}
