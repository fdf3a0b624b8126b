#pragma once
// The one-page report: what a setup gives, in the window's language, for a customer. Drawn with
// QPainter on a PDF writer or a printer; the same page for both.
#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "channel_config.h"
#include "channel_figures.h"

class QPainter;
class QPagedPaintDevice;
class QPageSize;
class QRectF;

// A setup as the report needs it: the channel table with its settings, the disks, and the free
// texts of the setup file it came from (empty when no file is open).
struct ReportSetup {
    ChannelConfig config;  // videoStandard, modelType and channelCount included
    std::int64_t disks = 0;
    std::int64_t capacity = 0;  // of one disk, in gigabytes
    std::string site, notes;    // UTF-8
    std::string customer;       // UTF-8
};

// A language text for a key, as read from the language file (8-bit, escapes expanded or not).
using ReportTextLookup = std::function<std::string(const char* key, bool expandEscapes)>;

// Everything on the page, computed once.
struct ReportData {
    QString productName, version;
    QDate date;
    QString languageCode;  // of the window's language: picks the script's font and the direction
    ReportSetup setup;
    RecorderFigures figures;
    QString resultText;  // as the result field words it; empty when no duration can be computed
    ReportTextLookup text;
    // The retention plan's chart, drawn into the rectangle given; empty when no target was planned.
    std::function<void(QPainter&, const QRectF&)> planChart;
};

// The figures, the result and the product name and version for a setup, dated today.
ReportData MakeReportData(const ReportSetup& setup, const QString& languageCode, ReportTextLookup text);

// Letter for the United States and Canada, A4 everywhere else; by default for the system's locale.
QPageSize ReportPageSize(QLocale::Territory territory = QLocale::system().territory());
// The font family that has the glyphs of a language's script.
QString ReportFontFamily(const QString& languageCode);
bool IsRightToLeft(const QString& languageCode);
// A figure with two decimals in the digits and separators of the language's locale.
QString FormatFigure(const QString& languageCode, double value);

// Draws the page on a device whose page is already set up (a PDF writer or a printer).
void PaintReport(QPagedPaintDevice& device, const ReportData& data);

// Writes the report as a PDF file, all or nothing: through a temporary file in the same folder,
// renamed over path only when the page is complete. False with an English reason otherwise.
bool WriteReportPdf(const QString& path, const ReportData& data, QString* error = nullptr);
