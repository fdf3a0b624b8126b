#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app_text.h"
#include "channel_config.h"
#include "multilang_ini.h"
#include "qt_temp_dir.h"
#include "qt_text.h"
#include "report_command.h"
#include "report_document.h"
#include "retention_chart.h"
#include "setup_snapshot.h"
#include "unreadable_saves.h"

namespace {

// Standard output of a shell command, and its exit status.
std::string Capture(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int s = pclose(pipe);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

// Without blanks and direction marks: pdftotext spaces out the glyphs of right-to-left type and
// marks the embedding of left-to-right runs in it. Compatibility forms folded: the CJK fonts share
// a glyph between an ideograph and its Kangxi radical (日, U+2F47), which the text may then name.
std::string Plain(const std::string& text) {
    QString s = QString::fromStdString(text).normalized(QString::NormalizationForm_KC);
    s.remove(QRegularExpression(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return s.toStdString();
}

std::string Quoted(const QString& path) { return "'" + path.toStdString() + "'"; }

// An NVR with eight channels, channel 3 switched off and channel 5 at half the hours.
SetupSketch Harbour() {
    SetupSketch s;
    s.config = RebuiltChannelConfig(StandardNtsc, ModelNvr, 8);
    s.config.record[2] = 0;
    s.config.recordHours[4] = 12;
    s.disks = 2;
    s.capacity = 4000;
    s.free.site = "Harbour Gate 3";
    s.free.notes = "Quote 2026-118";
    return s;
}

ReportSnapshotReader Gives(const SetupSketch& setup) {
    return [snapshot = SnapshotOf(setup)](const std::string&, std::string&) {
        return std::optional<durnell_model::ReportSnapshot>(snapshot);
    };
}

class ReportExport : public ::testing::Test {
protected:
    void SetUp() override { Load("eng"); }
    void TearDown() override { Load("eng"); }
    static void Load(const std::string& code) {
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini");
    }
    static std::string Text(const char* key) { return ToQString(LangText(key)).toStdString(); }
    int Export(const QString& out, const ReportSnapshotReader& reader) {
        std::ostringstream err;
        const int code = ExportReportCommand({out.toStdString(), "setup.durnell"}, reader, err);
        message = err.str();
        return code;
    }
    QStringList Entries() const { return QDir(QtPath(dir)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }

    TempDir dir;
    std::string message;
};

struct LanguageCase {
    const char* code;
    const char* font;  // the face whose glyphs the language needs, embedded in the file
};

class ReportInLanguage : public ReportExport, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ReportInLanguage, PdfTextHasTheLanguagesWordsAndTheFigures) {
    const LanguageCase& c = GetParam();
    Load(c.code);
    const QString pdf = QtPath(dir, "report.pdf");
    ASSERT_EQ(Export(pdf, Gives(Harbour())), 0) << message;
    EXPECT_EQ(message, "");
    // To look at the pages: DURNELL_KEEP_REPORTS=folder keeps a copy of each.
    if (const char* keep = std::getenv("DURNELL_KEEP_REPORTS"))
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/report-%1.pdf").arg(QLatin1String(c.code)));

    int status = -1;
    const std::string text = Plain(Capture("pdftotext -enc UTF-8 " + Quoted(pdf) + " -", &status));
    ASSERT_EQ(status, 0);
    // pdftotext gives the words in their logical order, right-to-left lines included.
    for (const char* key : {"CALCUL_REPORT_TITLE", "CALCUL_REPORT_SITE", "CALCUL_REPORT_DAILY_TOTAL",
                            "CALCUL_COMMON_STATIC_DAYHOUR", "CALCUL_PUBLIC_OFF"})
        EXPECT_NE(text.find(Plain(Text(key))), std::string::npos) << key << " in\n" << text;
    EXPECT_NE(text.find("HarbourGate3"), std::string::npos);
    EXPECT_NE(text.find("Quote2026-118"), std::string::npos);
    // 4096 kbit/s with the factor 1.09: 45.98 GB a day and 4.36 Mbit/s; half the hours, half of it.
    EXPECT_NE(text.find("45.98"), std::string::npos);
    EXPECT_NE(text.find("22.99"), std::string::npos);
    EXPECT_NE(text.find("4.36"), std::string::npos);
    // Six full channels and one at half: 298.90 GB a day.
    EXPECT_NE(text.find("298.90"), std::string::npos);

    const std::string fonts = Capture("pdffonts " + Quoted(pdf));
    EXPECT_NE(fonts.find(c.font), std::string::npos) << fonts;
    std::istringstream lines(fonts);
    int listed = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("---", 0) == 0 || line.rfind("name", 0) == 0) continue;
        ++listed;
        // Columns: name type encoding emb sub uni object ID; every font embedded.
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    EXPECT_GT(listed, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportInLanguage,
                         ::testing::Values(LanguageCase{"eng", "DejaVuSans"}, LanguageCase{"kor", "NotoSansCJKkr"},
                                           LanguageCase{"heb", "DejaVuSans"}, LanguageCase{"jpn", "NotoSansCJKjp"},
                                           LanguageCase{"chat", "NotoSansCJKtc"}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(ReportExport, ResultInWordsOnThePage) {
    const QString pdf = QtPath(dir, "report.pdf");
    SetupSketch s = Harbour();
    s.config = RebuiltChannelConfig(StandardNtsc, Model960H, 4);
    s.disks = 1;
    s.capacity = 500;
    ASSERT_EQ(Export(pdf, Gives(s)), 0) << message;
    const std::string text = Capture("pdftotext -enc UTF-8 " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("9 days 3 hours"), std::string::npos) << text;
}

TEST_F(ReportExport, RefusalsLeaveNoFile) {
    const struct {
        const char* name;
        QString out;
        ReportSnapshotReader reader;
        const char* said;
    } cases[] = {
        {"a setup that cannot be read", QtPath(dir, "report.pdf"),
         [](const std::string&, std::string& error) {
             error = "setup.durnell: not a setup file";
             return std::optional<durnell_model::ReportSnapshot>();
         },
         "durnell: setup.durnell: not a setup file"},
        {"a folder that does not exist", QtPath(dir, "missing/report.pdf"), Gives(Harbour()),
         "the report cannot be written"},
        {"a folder as the target", QtPath(dir), Gives(Harbour()), "the report cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Export(c.out, c.reader), 2);
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(Entries(), QStringList());
    }
}

TEST_F(ReportExport, ReadOnlyFolderKeepsItsOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const QString pdf = QtPath(dir, "report.pdf");
    ASSERT_EQ(Export(pdf, Gives(Harbour())), 0);
    const qint64 size = QFileInfo(pdf).size();
    QFile::setPermissions(QtPath(dir), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(Export(pdf, Gives(Harbour())), 2);
    QFile::setPermissions(QtPath(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("report.pdf")});
    EXPECT_EQ(QFileInfo(pdf).size(), size);
}

TEST_F(ReportExport, WrongArgumentsAreRefused) {
    std::ostringstream err;
    EXPECT_EQ(ExportReportCommand({"only-one.pdf"}, Gives(Harbour()), err), 2);
    EXPECT_NE(err.str().find("usage: durnell --export-report OUT.pdf SETUP.durnell"), std::string::npos);
}

TEST(ReportPage, FontByScriptDirectionByLanguage) {
    EXPECT_EQ(ReportFontFamily("kor"), "Noto Sans CJK KR");
    EXPECT_EQ(ReportFontFamily("jpn"), "Noto Sans CJK JP");
    EXPECT_EQ(ReportFontFamily("chas"), "Noto Sans CJK SC");
    EXPECT_EQ(ReportFontFamily("chat"), "Noto Sans CJK TC");
    EXPECT_EQ(ReportFontFamily("rus"), "DejaVu Sans");
    EXPECT_TRUE(IsRightToLeft("heb"));
    EXPECT_FALSE(IsRightToLeft("eng"));
    EXPECT_EQ(FormatFigure("pol", 45.984), "45,98");
    EXPECT_EQ(FormatFigure("eng", 45.984), "45.98");
}

}  // namespace

namespace {

TEST(ReportPlanSlot, ThePlansChartIsDrawnBelowTheResultWhenATargetWasPlanned) {
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    TempDir dir;
    ReportData data = MakeReportData(SnapshotOf(Harbour()), QStringLiteral("eng"),
                                     [](const char* key, bool expand) { return LangText(key, expand); });
    const QString without = QtPath(dir, "without.pdf");
    ASSERT_TRUE(WriteReportPdf(without, data));
    EXPECT_EQ(Capture("pdftotext " + Quoted(without) + " -").find("Retention Plan"), std::string::npos);

    QRectF given;
    data.planChart = [&given](QPainter& painter, const QRectF& area, std::vector<ChartText>*) {
        given = area;
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("chart of the plan"));
    };
    const QString with = QtPath(dir, "with.pdf");
    ASSERT_TRUE(WriteReportPdf(with, data));
    const std::string text = Capture("pdftotext " + Quoted(with) + " -");
    EXPECT_NE(text.find("Retention Plan"), std::string::npos) << text;
    EXPECT_NE(text.find("chart of the plan"), std::string::npos) << text;
    EXPECT_GT(given.height(), 0);
}

}  // namespace

namespace {

ReportTextLookup Words() {
    return [](const char* key, bool expand) { return LangText(key, expand); };
}

// The texts a report's chart draws into a page of its size.
std::vector<ChartText> ChartTexts(const ReportData& data) {
    QImage page(800, 600, QImage::Format_ARGB32);
    QPainter painter(&page);
    std::vector<ChartText> texts;
    data.planChart(painter, QRectF(0, 0, 800, 600), &texts);
    return texts;
}

// The report paints the model's snapshot: the plan kept for the setup gives its chart (of the
// setup's own disks) and its ways; after an edit that setup has no plan, and the result is the one
// of the setup as it is, not the one the window calculated before; another language words it anew.
TEST(ReportOfTheModel, PlanWaysAndResultBelongToTheSnapshotsSetup) {
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    durnell_model::CalculatorModel model;
    OpenSketch(model, Harbour());
    const RetentionTarget target{60, 0};
    model.KeepPlan(target);
    const ReportData planned = MakeReportData(SnapshotForReport(model), QStringLiteral("eng"), Words());
    ASSERT_NE(planned.planChart, nullptr);
    bool ofItsDisks = false;
    for (const ChartText& t : ChartTexts(planned)) ofItsDisks |= t.text.contains(QStringLiteral("4000 GB"));
    EXPECT_TRUE(ofItsDisks);
    const std::vector<ReportData::Way> ways = ReportWays(model.Ways(target), Words());
    ASSERT_EQ(planned.ways.size(), ways.size());
    for (std::size_t i = 0; i < ways.size(); ++i) {
        EXPECT_EQ(planned.ways[i].change, ways[i].change);
        EXPECT_EQ(planned.ways[i].outcome, ways[i].outcome);
    }

    model.SetDisksText("3");
    const ReportData edited = MakeReportData(SnapshotForReport(model), QStringLiteral("eng"), Words());
    EXPECT_EQ(edited.planChart, nullptr);
    EXPECT_TRUE(edited.ways.empty());
    const std::string three = FormatRecordingTime(RecordingTimeOnDisks(model.Setup(), model.Disks()),
                                                  [](const char* key) { return LangText(key); });
    EXPECT_EQ(edited.resultText.toStdString(), three);
    EXPECT_NE(edited.resultText, planned.resultText);

    // Back to the setup the plan was made for: its plan again, worded in the language of the moment.
    model.SetDisksText("2");
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/spn_lang_calculator.ini");
    const ReportData spanish = MakeReportData(SnapshotForReport(model), QStringLiteral("spn"), Words());
    ASSERT_EQ(spanish.ways.size(), kWayKnobCount - 1);  // no motion share in use: no motion way
    EXPECT_EQ(spanish.ways[0].knob, ToQString(LangText(WayKnobLabelKey(WayKnob::Disks))));
    EXPECT_NE(spanish.ways[0].knob, planned.ways[0].knob);
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
}

// Notes of a mebibyte without a blank (a paste gone wrong) are cut with the mark as quickly as any
// report is made: Qt lays out such a run in a time that grows with its square (minutes for a
// mebibyte), so a bound of seconds tells the two apart. bench/report measures the real time.
TEST(ReportSpeed, AMebibyteOfUnbrokenTextIsCutWithTheMarkInSeconds) {
    AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    durnell_model::ReportSnapshot snapshot = SnapshotOf(Harbour());
    snapshot.free.notes = std::string(std::size_t{1} << 20, 'W');
    std::string north;
    while (north.size() < (std::size_t{1} << 20)) north += "\xE5\x8C\x97";  // 北, three bytes of UTF-8
    snapshot.free.site = north;
    const ReportData data = MakeReportData(snapshot, QStringLiteral("eng"), Words());
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    ReportTextLog log;
    const auto start = std::chrono::steady_clock::now();
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout(QPageSize(QPageSize::A4)));
        PaintReport(writer, data, &log);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 5.0);
    int cut = 0;
    for (const ReportText& t : log)
        if (t.cuttable && (t.wanted.startsWith(QStringLiteral("WWW")) || t.wanted.startsWith(QChar(0x5317)))) {
            ++cut;
            EXPECT_TRUE(t.drawn.endsWith(QChar(0x2026))) << t.drawn.right(20).toStdString();
        }
    EXPECT_EQ(cut, 2);
}

}  // namespace

namespace {

// Setup files through the reader the command uses, and the real program without a display.
class SetupFileReport : public ReportExport {
protected:
    QString Write(const char* name, const std::string& text) {
        const QString path = QtPath(dir, name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    int ExportFile(const QString& out, const QString& setup) {
        std::ostringstream err;
        const int code =
            ExportReportCommand({out.toStdString(), setup.toStdString()}, SetupFileReaderForReports(), err);
        message = err.str();
        return code;
    }
};

constexpr const char* kTviSetup = R"({"format": "durnell-setup", "version": 1, "model": "TVI", "standard": "PAL",
    "channels": 4, "disks": 2, "capacity": 4000, "channel": [{}, {"record": "off"}],
    "site": "Warehouse north", "notes": "Camera 3 above the gate"})";

TEST_F(SetupFileReport, ASetupFileGivesItsSiteNotesAndResult) {
    const QString setup = Write("north.durnell", kTviSetup);
    const QString pdf = QtPath(dir, "north.pdf");
    ASSERT_EQ(ExportFile(pdf, setup), 0) << message;
    const std::string text = Capture("pdftotext -enc UTF-8 " + Quoted(pdf) + " -");
    for (const char* expected : {"Warehouse north", "Camera 3 above the gate", "TVI", "PAL", "2 × 4000 GB"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(SetupFileReport, BadSetupFilesAreRefusedWithTheirProblem) {
    const struct {
        const char* name;
        const char* file;  // nullptr: the file does not exist
        const char* said;  // after "durnell: "
    } cases[] = {
        {"no such file", nullptr, "The setup \"absent.durnell\" cannot be opened. The file does not exist."},
        {"not JSON",
         "{\"format\": ", "The setup \"bad.durnell\" cannot be opened. The file is not valid JSON (line 1)."},
        {"not a setup", R"({"model": "TVI"})",
         "The setup \"bad.durnell\" cannot be opened. The file is not a calculator setup."},
        {"a value out of range", R"({"format": "durnell-setup", "version": 1, "channels": 5})",
         "The setup \"bad.durnell\" cannot be opened. The value of \"channels\" is not valid."},
        {"a channel beyond the count", R"({"format": "durnell-setup", "version": 1, "channels": 4,
             "channel": [{}, {}, {}, {}, {"record": "off"}]})",
         "The setup \"bad.durnell\" cannot be opened. The value of \"channel\" is not valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString setup = c.file ? Write("bad.durnell", c.file) : QtPath(dir, "absent.durnell");
        EXPECT_EQ(ExportFile(QtPath(dir, "out.pdf"), setup), 2);
        EXPECT_EQ(message, std::string("durnell: ") + c.said + "\n");
        EXPECT_FALSE(QFile::exists(QtPath(dir, "out.pdf")));
        QFile::remove(setup);
    }
}

// A report is never written over the setup it is made from: by its name, through a link or as a
// hard link of it. Refused with a message; the setup stays as it was.
TEST_F(SetupFileReport, AReportIsNeverWrittenOverItsSetup) {
    const QString setup = Write("north.durnell", kTviSetup);
    const QString link = QtPath(dir, "link.pdf"), hard = QtPath(dir, "hard.pdf");
    ASSERT_TRUE(QFile::link(setup, link));
    ASSERT_EQ(::link(setup.toStdString().c_str(), hard.toStdString().c_str()), 0);
    for (const QString& out : {setup, link, hard}) {
        SCOPED_TRACE(out.toStdString());
        EXPECT_EQ(ExportFile(out, setup), 2);
        EXPECT_EQ(message, "durnell: " + out.toStdString() +
                               ": the report cannot be written over the setup it is "
                               "made from\n");
        QFile file(setup);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), kTviSetup);
    }
}

// Every setup that opens is reported: one that starts with a byte-order mark, and those at the size
// bound that no door may save again.
TEST_F(SetupFileReport, EverySetupThatOpensIsReported) {
    std::vector<std::pair<std::string, std::string>> files = {
        {"a byte-order mark", std::string("\xEF\xBB\xBF") + kTviSetup}};
    for (const UnreadableSave& row : UnreadableSaves()) files.emplace_back(row.name, row.file);
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        const QString setup = Write("edge.durnell", text);
        const QString pdf = QtPath(dir, "edge.pdf");
        ASSERT_EQ(ExportFile(pdf, setup), 0) << message;
        EXPECT_NE(Capture("pdftotext " + Quoted(pdf) + " -").find("Recording Time Report"), std::string::npos);
        EXPECT_EQ(ExportFile(setup, setup), 2);  // and never over itself
        QFile::remove(pdf);
    }
}

TEST_F(SetupFileReport, TheProgramWritesTheReportWithoutADisplay) {
    const QString setup = Write("north.durnell", kTviSetup);
    const QString pdf = QtPath(dir, "north.pdf");
    const std::string program = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + DURNELL_BIN_DIR +
                                "/durnell --export-report ";
    int status = -1;
    Capture(program + Quoted(pdf) + " " + Quoted(setup) + " 2>/dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(Capture("pdftotext " + Quoted(pdf) + " -").find("Warehouse north"), std::string::npos);

    const QString missing = QtPath(dir, "missing/north.pdf");
    const std::string said = Capture(program + Quoted(missing) + " " + Quoted(setup) + " 2>&1", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(said.find("the report cannot be written"), std::string::npos) << said;
}

}  // namespace
