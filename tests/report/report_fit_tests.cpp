// The report's pages as painted, measured: every text fits its box and the page in every language,
// the cells say what the window's table says, and a switched-off channel is grey on the page.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_text.h"
#include "bitrate_table.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "motion_cases.h"
#include "multilang_ini.h"
#include "qt_temp_dir.h"
#include "qt_text.h"
#include "report_document.h"
#include "retention_chart.h"
#include "setup_snapshot.h"
#include "unpriced_setups.h"
#include "version_info.h"

namespace {

const char* const kLanguages[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};

// The window's language for as long as it lives; English again after.
class Language {
public:
    explicit Language(const std::string& code) { Load(code); }
    ~Language() { Load("eng"); }
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

private:
    static void Load(const std::string& code) {
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini");
    }
};

QString Text(const char* key) { return ToQString(LangText(key)); }

// A free text as long as a person may paste: words, a run with no blank to break at, line ends.
std::string LongText(const std::string& words, int repeats) {
    std::string text;
    for (int i = 0; i < repeats; ++i) text += words + (i % 40 == 39 ? "\n" : " ");
    return text + std::string(400, 'W');
}

struct PageCase {
    const char* name;
    std::function<SetupSketch()> setup;
    std::optional<RetentionTarget> plan;  // a target planned: the chart is printed
};

SetupSketch Channels16(int model, int standard) {
    SetupSketch s;
    s.config = RebuiltChannelConfig(standard, model, 16);
    s.disks = 4;
    s.capacity = 4000;
    return s;
}

const PageCase kPageCases[] = {
    {"TVI PAL 16 channels, a 10000-character site, a long customer, long notes, a plan",
     [] {
         SetupSketch s = Channels16(ModelTvi, StandardPal);
         s.config.record[0] = 0;
         s.config.frameRate[3] = 0;
         s.config.quality[6] = QualityVeryLow;
         s.config.recordHours[9] = 7;
         s.free.site = LongText("Lagerhalle Nord, Tor 3 — Ворота склада — 北側倉庫 — מחסן צפון", 10000 / 60);
         s.free.customer = LongText("Spedition Müller — Гаванская логистика — 港湾物流 — לוגיסטיקה", 50);
         s.free.notes = LongText("Camera above the gate, replaced in spring; the customer wants 30 days.", 60);
         return s;
     },
     RetentionTarget{30, 0}},
    {"NVR NTSC 16 channels, a plan",
     [] {
         SetupSketch s = Channels16(ModelNvr, StandardNtsc);
         s.config.record[1] = 0;
         s.config.frameRate[2] = 0;
         s.config.bitrate[5] = 500;
         s.free.site = "Harbour Gate 3";
         s.free.customer = "Harbour Logistics";
         return s;
     },
     RetentionTarget{90, 0}},
    {"NVR PAL 16 channels, bitrates estimated from cameras, a long note, a plan",
     [] {
         SetupSketch s = Channels16(ModelNvr, StandardPal);
         for (std::size_t i = 0; i < 16; i += 2) s.cameras[i] = CameraModel{8, CameraCodec::H264, CameraScene::Busy};
         ApplyCameraEstimates(s.config, s.cameras);
         s.free.notes = LongText("Cameras over the gate; bitrates to be measured on site.", 60);
         return s;
     },
     RetentionTarget{30, 0}},
    {"HD-SDI 16 channels, two without a bitrate",
     [] {
         SetupSketch s;
         s.config = kUnpricedSetups[1].Channels();
         s.disks = static_cast<int>(kUnpricedSetups[1].disks);
         s.capacity = static_cast<int>(kUnpricedSetups[1].capacity);
         s.free.notes = "Quote 2026-118";
         return s;
     },
     std::nullopt},
    {"960H 4 channels, none records",
     [] {
         SetupSketch s;
         s.config = RebuiltChannelConfig(StandardNtsc, Model960H, 4);
         s.config.record = {};
         s.disks = 1;
         s.capacity = 500;
         return s;
     },
     std::nullopt},
    {"NVR NTSC 16 channels over its incoming bandwidth, every limit, motion, measured at handover, long notes, a plan",
     [] {
         SetupSketch s = Channels16(ModelNvr, StandardNtsc);
         for (std::size_t i = 0; i < 16; ++i) {
             s.config.bitrate[i] = 8192;
             s.config.recordHours[i] = kMotionMixHours[i];
             s.motion.percent[i] = kMotionMixShares[i];
         }
         s.limits = {16, 20, 40};  // the mix sends about 52 Mbit/s
         s.measuredGB = "2665.25";
         s.measuredHours = "168";
         s.free.site = "Harbour Gate 3";
         s.free.customer = "Harbour Logistics";
         s.free.notes = LongText("Cameras over the gate record on motion; measured after a week.", 60);
         return s;
     },
     RetentionTarget{30, 0}},
};

struct Painted {
    ReportTextLog texts;
    QSizeF area;  // the printable area in points
    QByteArray pdf;
    int pages = 0;
};

// The report of the setup as the window makes it, with the plan kept for it when one is given.
ReportData DataFor(const SetupSketch& setup, const std::optional<RetentionTarget>& plan, const char* code) {
    return MakeReportData(SnapshotOf(setup, plan), QString::fromLatin1(code),
                          [](const char* key, bool expand) { return LangText(key, expand); });
}

Painted Paint(const ReportData& data, const QPageSize& paper) {
    Painted out;
    QBuffer buffer(&out.pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(ReportPageLayout(paper));
        out.area = writer.pageLayout().paintRect(QPageLayout::Point).size();
        PaintReport(writer, data, &out.texts);
    }
    for (const ReportText& t : out.texts) out.pages = std::max(out.pages, t.page);
    return out;
}

void Keep(const Painted& painted, const QString& name) {
    if (const char* keep = std::getenv("DURNELL_KEEP_REPORTS")) {
        QFile file(QString::fromLocal8Bit(keep) + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        if (file.open(QIODevice::WriteOnly)) file.write(painted.pdf);
    }
}

std::string Describe(const ReportText& t) {
    const auto rect = [](const QRectF& r) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f) %.1f x %.1f", r.x(), r.y(), r.width(), r.height());
        return std::string(buffer);
    };
    return "page " + std::to_string(t.page) + " \"" + t.drawn.left(60).toStdString() + "\" in " + rect(t.box) +
           " needs " + rect(t.needed) + " at " + std::to_string(t.points) + " pt";
}

constexpr double kTolerance = 0.5;  // points

bool Within(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kTolerance && inner.right() <= outer.right() + kTolerance &&
           inner.top() >= outer.top() - kTolerance && inner.bottom() <= outer.bottom() + kTolerance;
}

class ReportFits : public ::testing::TestWithParam<const char*> {};

// Each text inside its box, each box on the page, no two texts over each other; a fixed text whole
// and hardly smaller than asked, a free text cut only at its end.
TEST_P(ReportFits, EveryTextFitsItsBoxAndThePage) {
    const char* code = GetParam();
    const Language language(code);
    for (const PageCase& c : kPageCases) {
        for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
            SCOPED_TRACE(std::string(c.name) + (paper == QPageSize::A4 ? ", A4" : ", Letter"));
            const Painted page = Paint(DataFor(c.setup(), c.plan, code), QPageSize(paper));
            Keep(page, QStringLiteral("fit-%1-%2-%3")
                           .arg(QLatin1String(code))
                           .arg(&c - kPageCases)
                           .arg(paper == QPageSize::A4 ? QLatin1String("a4") : QLatin1String("letter")));
            ASSERT_FALSE(page.texts.empty());
            EXPECT_LE(page.pages, 2);
            const QRectF area(QPointF(0, 0), page.area);
            for (std::size_t i = 0; i < page.texts.size(); ++i) {
                const ReportText& t = page.texts[i];
                if (t.drawn.trimmed().isEmpty()) continue;
                EXPECT_TRUE(Within(t.needed, t.box)) << "clipped: " << Describe(t);
                EXPECT_TRUE(Within(t.box, area)) << "off the page: " << Describe(t);
                if (t.cuttable) {
                    const QString kept = t.drawn.endsWith(QChar(0x2026)) ? t.drawn.chopped(1) : t.drawn;
                    EXPECT_TRUE(t.wanted.startsWith(kept)) << "cut elsewhere than at its end: " << Describe(t);
                } else {
                    EXPECT_EQ(t.drawn, t.wanted) << "cut: " << Describe(t);
                    EXPECT_EQ(t.points, t.asked) << "set smaller: " << Describe(t);
                }
                for (std::size_t j = i + 1; j < page.texts.size(); ++j) {
                    const ReportText& u = page.texts[j];
                    if (u.page != t.page || u.drawn.trimmed().isEmpty()) continue;
                    const QRectF both = t.needed.intersected(u.needed);
                    EXPECT_FALSE(both.width() > kTolerance && both.height() > kTolerance)
                        << "over each other: " << Describe(t) << " and " << Describe(u);
                }
            }
        }
    }
}

// On a page full of channels, notes and a long site the chart has a page of its own, tall enough
// to read, with every bar's disk count under it.
TEST_P(ReportFits, ACrowdedPageSendsTheChartToAPageOfItsOwn) {
    const char* code = GetParam();
    const Language language(code);
    const PageCase& c = kPageCases[0];
    const ReportData data = DataFor(c.setup(), c.plan, code);
    const Painted page = Paint(data, QPageSize(QPageSize::Letter));
    EXPECT_EQ(page.pages, 2);
    double top = 1e9, bottom = 0;
    int counts = 0;
    bool titled = false;
    for (const ReportText& t : page.texts) {
        if (t.page != 2) continue;
        titled = titled || t.drawn == Text("CALCUL_REPORT_PLAN");
        top = std::min(top, t.needed.top());
        bottom = std::max(bottom, t.needed.bottom());
        bool number = false;
        t.drawn.toInt(&number);
        counts += number;
    }
    EXPECT_TRUE(titled);
    EXPECT_GE(bottom - top, 230);
    // The plan's disks and a few beyond: 1 to 9 disks of 4000 GB for 30 days here, each counted
    // once under its bar (the scale's day numbers are numbers too).
    EXPECT_GE(counts, 9);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportFits, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

// The texts in the row of a channel, found by its number in the first column.
std::vector<ReportText> RowOf(const ReportTextLog& texts, int channel, const QString& off) {
    const QString number = QString::number(channel);
    double top = -1;
    for (const ReportText& t : texts)
        if (t.drawn == number || t.drawn == number + QStringLiteral(" \u00B7 ") + off) top = t.box.top();
    std::vector<ReportText> row;
    for (const ReportText& t : texts)
        if (top >= 0 && std::abs(t.box.top() - top) < 0.01) row.push_back(t);
    return row;
}

bool Has(const std::vector<ReportText>& row, const QString& text) {
    for (const ReportText& t : row)
        if (t.drawn == text) return true;
    return false;
}

// The cells in the window's words: an off frame rate is the window's Off text, and an NVR report
// has neither quality nor resolution, which the window hides for NVR.
TEST(ReportCells, OffRatesAndNvrColumnsAsTheWindowHasThem) {
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        const Language language(code);
        const QString off = Text("CALCUL_PUBLIC_OFF");
        const Painted nvr = Paint(DataFor(kPageCases[1].setup(), std::nullopt, code), QPageSize(QPageSize::A4));
        const std::vector<ReportText> third = RowOf(nvr.texts, 3, off);
        ASSERT_FALSE(third.empty());
        EXPECT_TRUE(Has(third, off));
        EXPECT_FALSE(Has(third, QStringLiteral("0")));
        EXPECT_TRUE(Has(third, QStringLiteral("4096")));
        for (const ReportText& t : nvr.texts) {
            EXPECT_NE(t.drawn, Text("CALCUL_COMMON_DATA_VH"));
            EXPECT_NE(t.drawn, QStringLiteral("1080P"));
        }
        // A switched-off channel says so beside its number, in the window's word.
        EXPECT_TRUE(Has(RowOf(nvr.texts, 2, off), QStringLiteral("2 \u00B7 ") + off));

        const Painted tvi = Paint(DataFor(kPageCases[0].setup(), std::nullopt, code), QPageSize(QPageSize::A4));
        const std::vector<ReportText> fourth = RowOf(tvi.texts, 4, off);
        EXPECT_TRUE(Has(fourth, off));
        EXPECT_TRUE(Has(fourth, Text("CALCUL_COMMON_DATA_VH")));
        EXPECT_TRUE(Has(fourth, QStringLiteral("1080P")));
    }
}

// A bitrate estimated from the camera is marked, and the note under the table says what the mark
// means; a page without an estimate has neither.
TEST(ReportCells, EstimatedBitratesAreMarked) {
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        const Language language(code);
        const QString off = Text("CALCUL_PUBLIC_OFF");
        const Painted marked = Paint(DataFor(kPageCases[2].setup(), std::nullopt, code), QPageSize(QPageSize::A4));
        EXPECT_TRUE(Has(RowOf(marked.texts, 1, off), QStringLiteral("8192*")));
        EXPECT_TRUE(Has(RowOf(marked.texts, 2, off), QStringLiteral("4096")));
        const auto noted = [](const Painted& painted) {
            return std::count_if(painted.texts.begin(), painted.texts.end(),
                                 [](const ReportText& t) { return t.wanted == Text("CALCUL_CAMERA_REPORT_MARK"); });
        };
        EXPECT_EQ(noted(marked), 1);
        EXPECT_EQ(noted(Paint(DataFor(kPageCases[1].setup(), std::nullopt, code), QPageSize(QPageSize::A4))), 0);
    }
}

// A channel without a bitrate: "no bitrate" across its figures, the others their own, no total,
// and the reason naming the channels.
TEST(ReportCells, UnpricedChannelsShowNoBitrateAndTheOthersTheirFigures) {
    for (const char* code : {"eng", "spn", "kor"}) {
        const Language language(code);
        for (const UnpricedSetup& u : kUnpricedSetups) {
            SCOPED_TRACE(std::string(code) + ": " + u.name);
            SetupSketch setup;
            setup.config = u.Channels();
            setup.disks = static_cast<int>(u.disks);
            setup.capacity = static_cast<int>(u.capacity);
            const ReportData data = DataFor(setup, std::nullopt, code);
            SetupSketch priced = setup;
            priced.config = u.WithoutUnpriced();
            const RecorderFigures others = DataFor(priced, std::nullopt, code).snapshot.figures;
            const Painted page = Paint(data, QPageSize(QPageSize::A4));
            const QString off = Text("CALCUL_PUBLIC_OFF");
            for (int n = 1; n <= u.channels; ++n) {
                SCOPED_TRACE(n);
                const std::vector<ReportText> row = RowOf(page.texts, n, off);
                const ChannelFigure& f = others.channels[n - 1];
                EXPECT_EQ(Has(row, Text("CALCUL_REPORT_NO_BITRATE")), u.Unpriced(n));
                if (!u.Unpriced(n)) {
                    EXPECT_TRUE(Has(row, FormatFigure(QString::fromLatin1(code), f.gbPerDay)));
                    EXPECT_TRUE(Has(row, FormatFigure(QString::fromLatin1(code), f.mbps)));
                }
            }
            QStringList channels;
            for (int n : u.unpriced)
                if (n) channels << QString::number(n);
            bool reason = false;
            for (const ReportText& t : page.texts)
                reason =
                    reason || (t.drawn.startsWith(Text("CALCUL_REPORT_UNPRICED").section(QStringLiteral("%1"), 0, 0)) &&
                               t.drawn.contains(channels.last()));
            EXPECT_TRUE(reason);
            EXPECT_EQ(data.resultText, "");
        }
    }
}

// The darkest grey of the page's pixels under the texts, rendered from the PDF as a viewer does.
int DarkestUnder(const QImage& page, const std::vector<ReportText>& texts, double dpi, double margin) {
    int darkest = 255;
    for (const ReportText& t : texts) {
        const QRectF r = t.needed.translated(margin, margin);
        for (int y = static_cast<int>(r.top() * dpi / 72); y <= static_cast<int>(r.bottom() * dpi / 72); ++y)
            for (int x = static_cast<int>(r.left() * dpi / 72); x <= static_cast<int>(r.right() * dpi / 72); ++x)
                if (page.valid(x, y)) darkest = std::min(darkest, qGray(page.pixel(x, y)));
    }
    return darkest;
}

// A switched-off channel's row is grey on the page, as in the window, every cell of it; the rows
// around it are in the ink's near-black.
TEST(ReportCells, ASwitchedOffRowIsGreyOnTheRenderedPage) {
    const Language language("eng");
    const Painted page = Paint(DataFor(kPageCases[1].setup(), std::nullopt, "eng"), QPageSize(QPageSize::A4));
    TempDir dir;
    QFile pdf(QtPath(dir, "page.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(page.pdf);
    pdf.close();
    constexpr double kDpi = 100;
    const std::string command = "pdftoppm -png -r 100 -f 1 -l 1 -singlefile '" + pdf.fileName().toStdString() + "' '" +
                                QtPath(dir, "page").toStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const QImage image(QtPath(dir, "page.png"));
    ASSERT_FALSE(image.isNull());
    const double margin = ReportPageLayout(QPageSize(QPageSize::A4)).margins(QPageLayout::Point).left();

    const QString off = Text("CALCUL_PUBLIC_OFF");
    const std::vector<ReportText> offRow = RowOf(page.texts, 2, off);
    ASSERT_EQ(offRow.size(), 6u);  // channel, bitrate, frame rate, hours and the two figures
    for (const ReportText& t : offRow) {
        SCOPED_TRACE(t.drawn.toStdString());
        EXPECT_GE(DarkestUnder(image, {t}, kDpi, margin), 0x70);
        EXPECT_LT(DarkestUnder(image, {t}, kDpi, margin), 0xC0);  // drawn, not left out
    }
    for (int channel : {1, 3}) EXPECT_LE(DarkestUnder(image, RowOf(page.texts, channel, off), kDpi, margin), 0x40);
}

// The labels of the page beside their values: each value's first line on its label's line, and the
// values of one column of labels starting at one place (the array's as the recorder's others), in
// every language, left to right and right to left.
TEST(ReportLayout, ValuesStandBesideTheirLabelsInOneColumn) {
    SetupSketch s = Channels16(ModelNvr, StandardNtsc);
    s.disks = 8;
    s.array = {ArrayLevel::Raid6, 1};
    s.free = {"Harbour Gate 3", "Harbour Logistics", "Quote 2026-118"};
    const std::vector<std::vector<const char*>> columns = {
        {"CALCUL_REPORT_SITE", "CALCUL_REPORT_CUSTOMER", "CALCUL_REPORT_NOTES"},
        {"CALCUL_COMMON_STATIC_MODELNO", "CALCUL_REPORT_CHANNELS", "CALCUL_ARRAY_LABEL", "CALCUL_ARRAY_CAPACITY"},
        {"CALCUL_COMMON_STATIC_VIDEOMODE", "CALCUL_REPORT_DISKS"},
        {"CALCUL_REPORT_DAILY_TOTAL", "CALCUL_REPORT_TOTAL_BITRATE", "CALCUL_REPORT_USABLE"},
    };
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        const Language language(code);
        const ReportTextLog texts = Paint(DataFor(s, std::nullopt, code), QPageSize(QPageSize::A4)).texts;
        const bool rtl = IsRightToLeft(QString::fromLatin1(code));
        for (const std::vector<const char*>& column : columns) {
            std::set<long> starts;
            for (const char* key : column) {
                SCOPED_TRACE(key);
                // A label is written just before its value.
                const QString label = Text(key).remove(QLatin1Char('\r'));
                const auto at =
                    std::find_if(texts.begin(), texts.end(), [&](const ReportText& t) { return t.wanted == label; });
                ASSERT_TRUE(at != texts.end() && at + 1 != texts.end());
                const ReportText& value = *(at + 1);
                EXPECT_NEAR(value.needed.top(), at->needed.top(), 1.0)
                    << Describe(*at) << " beside " << Describe(value);
                starts.insert(std::lround(rtl ? value.box.right() : value.box.left()));
            }
            EXPECT_EQ(starts.size(), 1u) << column.front();
        }
    }
}

// One unit of bitrate on the page: the totals say it as the channel table's column does, and the
// daily volume as its column does, in every language file.
TEST(ReportTexts, TheTotalsUseTheColumnsUnits) {
    for (const char* code : kLanguages) {
        SCOPED_TRACE(code);
        const Language language(code);
        const auto unit = [](const char* key) { return Text(key).remove(QStringLiteral("%1")).trimmed(); };
        EXPECT_EQ(unit("CALCUL_REPORT_MBPS_VALUE"),
                  ToQString(LangText("CALCUL_REPORT_MBPS", true)).section('\n', 0, 0));
        EXPECT_EQ(unit("CALCUL_REPORT_GB_VALUE"), Text("CALCUL_REPORT_GB_PER_DAY").section(' ', 0, 0));
    }
}

// The keys of a language file's lines, for those that start with the prefix.
std::set<std::string> KeysOf(const std::string& code, const std::string& prefix) {
    std::set<std::string> keys;
    std::ifstream file(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini");
    for (std::string line; std::getline(file, line);)
        if (line.rfind(prefix, 0) == 0 && line.find('=') != std::string::npos)
            keys.insert(line.substr(0, line.find('=')));
    return keys;
}

// Every language words the whole report itself: no report text falls back to English.
TEST(ReportTexts, EveryLanguageHasEveryReportText) {
    const std::set<std::string> english = KeysOf("eng", "CALCUL_REPORT_");
    EXPECT_GT(english.size(), 25u);
    for (const char* code : kLanguages) EXPECT_EQ(KeysOf(code, "CALCUL_REPORT_"), english) << code;
}

// The heading's product and version are the window title's.
TEST(ReportCells, TheVersionReadsAsInTheTitle) {
    const Language language("eng");
    const Painted page = Paint(DataFor(kPageCases[4].setup(), std::nullopt, "eng"), QPageSize(QPageSize::A4));
    ASSERT_FALSE(page.texts.empty());
    EXPECT_EQ(page.texts.front().drawn.toStdString(), ProductAndVersion().value_or("?"));
}

// The paper by the locale that decides it: LC_ALL, then LC_PAPER, then LANG.
TEST(ReportPaper, LetterWhereTheLocalesTerritoryUsesIt) {
    const struct {
        const char *all, *paper, *lang;  // nullptr: not set
        QPageSize::PageSizeId expected;
    } cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", QPageSize::Letter},
        {nullptr, nullptr, "en_GB.UTF-8", QPageSize::A4},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", QPageSize::Letter},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", QPageSize::A4},
        {"fr_CA.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", QPageSize::Letter},
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", QPageSize::A4},
        {"", "es_MX.UTF-8", nullptr, QPageSize::Letter},
        {nullptr, nullptr, "es_ES@euro", QPageSize::A4},
        {nullptr, nullptr, "tl_PH", QPageSize::Letter},
        {nullptr, nullptr, "ko_KR.eucKR", QPageSize::A4},
        {nullptr, nullptr, "C.UTF-8", QPageSize::A4},
        {nullptr, nullptr, nullptr, QPageSize::A4},
    };
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_PAPER", {}}, {"LANG", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + " / " + (c.paper ? c.paper : "-") + " / " +
                     (c.lang ? c.lang : "-"));
        const char* values[] = {c.all, c.paper, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(saved[i].name, values[i], 1);
            else
                unsetenv(saved[i].name);
        }
        EXPECT_EQ(ReportPageSize().id(), c.expected);
        EXPECT_EQ(ReportPageLayout().pageSize().id(), c.expected);
    }
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

}  // namespace
