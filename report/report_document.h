#pragma once
// The report: what a setup gives, in the window's language, for a customer, on one page (and the
// plan's chart on a second where the first has no room for it). Drawn with QPainter on a PDF
// writer or a printer; the same pages for both.
#include <QColor>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "camera_estimate.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "disk_array.h"
#include "report_snapshot.h"
#include "retention_ways.h"

class QPainter;
class QPagedPaintDevice;

// A language text for a key, as read from the language file (8-bit, escapes expanded or not).
using ReportTextLookup = std::function<std::string(const char* key, bool expandEscapes)>;

struct ChartText;

// Everything on the page, computed once.
struct ReportData {
    QString productName, version;
    QDate date;
    QString languageCode;  // of the window's language: picks the script's font and the direction
    // The setup with its figures, result, plan and ways, all computed for it: nothing on the page
    // comes from anywhere else.
    durnell_model::ReportSnapshot snapshot;
    QString resultText;  // as the result field words it; empty when no duration can be computed
    ReportTextLookup text;
    // The retention plan's chart, drawn into the rectangle given (keeping its texts in the list when
    // one is given); empty when no target was planned or the setup has no disk capacity.
    std::function<void(QPainter&, const QRectF&, std::vector<ChartText>*)> planChart;
    // The ways to reach the planned target, worded: the setting, the change (empty for none) and what
    // it records or why it cannot; empty when none were planned. A short table beside the chart.
    struct Way {
        QString knob, change, outcome;
    };
    std::vector<Way> ways;
};

// A text the report put on a page, with the box it had and the box it needed, in points from the
// top-left corner of the page's printable area: what a test measures to find clipped text.
struct ReportText {
    int page = 1;
    QString wanted;         // the text as given
    QString drawn;          // as drawn: a free text (or a chart's title) may be cut short with "…"
    QRectF box, needed;     // needed lies within box when the text fits
    double asked = 0;       // the type size the layout asked for
    double points = 0;      // the size drawn: a fixed text is set smaller where it would not fit
    bool cuttable = false;  // a free text of the setup file, or a chart text that is elided
    QColor colour;
};
using ReportTextLog = std::vector<ReportText>;

// The ways to a target as the report lists them: the setting, the change ("–" for none), and what
// it records or why it cannot, in the words of the language; a way the setup does not offer is left out.
std::vector<ReportData::Way> ReportWays(const std::array<Way, kWayKnobCount>& ways, const ReportTextLookup& text);

// The report of a snapshot of the model (SnapshotForReport), worded by the language given, with the
// product name and version, dated today: the result worded from the snapshot's figures, the plan's
// chart computed for the snapshot's setup and its ways worded from the snapshot's ways.
ReportData MakeReportData(const durnell_model::ReportSnapshot& snapshot, const QString& languageCode,
                          ReportTextLookup text);

// The locale that decides the paper, as the C library's LC_PAPER goes: LC_ALL, then LC_PAPER, then
// LANG, the first that is set and not empty ("en_US.UTF-8"); empty when none is.
QString PaperLocaleName();
// Letter where the locale's territory uses it (the United States, Canada, Mexico, most of Central
// America, Chile, Colombia, Venezuela, Bolivia, Puerto Rico, the Philippines), A4 everywhere else.
QPageSize ReportPageSize(const QString& localeName = PaperLocaleName());
// The page the report is laid out on, for a PDF writer or a printer: the paper, portrait, margins.
QPageLayout ReportPageLayout(const QPageSize& paper = ReportPageSize());
// The font family that has the glyphs of a language's script.
QString ReportFontFamily(const QString& languageCode);
bool IsRightToLeft(const QString& languageCode);
// A figure with two decimals in the digits and separators of the language's locale.
QString FormatFigure(const QString& languageCode, double value);

// The channels without a bitrate, as a list in the language's words ("2, 5 and 7").
QString UnpricedChannels(const QString& languageCode, const RecorderFigures& figures);

// Draws the report on a device whose page is already set up (a PDF writer or a printer): one page,
// and a second for the plan's chart when the first has no room for it. Every text fits its box; a
// free text that does not is cut with "…". With a log, every text drawn is kept in it.
void PaintReport(QPagedPaintDevice& device, const ReportData& data, ReportTextLog* log = nullptr);

// Writes the report as a PDF file by the program's one file writer (file_write.h), as setup files
// are: only onto a regular file (through its links) or a new name, all or nothing. False with an
// English reason otherwise.
bool WriteReportPdf(const QString& path, const ReportData& data, QString* error = nullptr);
