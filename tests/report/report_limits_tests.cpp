// The recorder's limits, recording on motion and the check at handover on the report, read from the
// texts it draws, for the cases every door shares.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringList>
#include <string>

#include "app_text.h"
#include "limit_cases.h"
#include "motion_cases.h"
#include "multilang_ini.h"
#include "qt_text.h"
#include "report_document.h"
#include "setup_snapshot.h"

namespace {

// Draws the report into memory and searches the list of drawn texts, so no PDF reader is needed.
// QStringList::contains compares whole texts: a phrase inside a longer text does not match, and an
// expectation has to spell a table cell or a line in full.
class ReportAdditions : public ::testing::Test {
protected:
    void SetUp() override {
        // LangText, and so T, looks words up in the table loaded here; the English literals in the
        // tests hold only with this language.
        AppLangIni().LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini");
    }
    // Every text the report of the setup draws, as given.
    static QStringList TextsOf(const SetupSketch& setup) {
        const ReportData data = MakeReportData(SnapshotOf(setup), QStringLiteral("eng"),
                                               [](const char* key, bool expand) { return LangText(key, expand); });
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        ReportTextLog log;
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(ReportPageLayout(QPageSize(QPageSize::A4)));
            PaintReport(writer, data, &log);
        }
        QStringList texts;
        // wanted is the text before any cut to fit, so a shortened cell still matches its full
        // wording.
        for (const ReportText& t : log) texts << t.wanted;
        return texts;
    }
    static QString T(const char* key) { return ToQString(LangText(key)); }
};

SetupSketch SketchOf(const LimitCase& c) {
    SetupSketch s;
    s.config = LimitCaseChannels(c);
    s.disks = static_cast<int>(c.disks);
    s.capacity = static_cast<int>(c.capacity);
    s.array = c.Array();
    s.limits = c.Limits();
    return s;
}

// Leaves the array, the limits and the measurement at the defaults of SetupSketch, so a test that
// adds a measurement changes nothing else.
SetupSketch MotionMix() {
    SetupSketch s;
    s.config = MotionMixChannels();
    s.motion = MotionMixShares();
    s.disks = static_cast<int>(kMotionMixDisks);
    s.capacity = static_cast<int>(kMotionMixCapacity);
    return s;
}

// Comparing contains with a condition checks both ways: a limit above zero has to be listed, and a
// limit of zero must not be. With maxDiskTB at 0 the row requires that no text reads "0 TB".
TEST_F(ReportAdditions, TheRecorderListsTheLimitsSetAndTheResultItsWarningOrRule) {
    for (const LimitCase& c : kLimitCases) {
        SCOPED_TRACE(c.name);
        const QStringList texts = TextsOf(SketchOf(c));
        EXPECT_EQ(texts.contains(T("CALCUL_LIMIT_REPORT_BAYS")), c.bays > 0);
        EXPECT_EQ(texts.contains(T("CALCUL_LIMIT_REPORT_MAX_DISK")), c.maxDiskTB > 0);
        EXPECT_EQ(texts.contains(QStringLiteral("%1 TB").arg(c.maxDiskTB)), c.maxDiskTB > 0);
        EXPECT_EQ(texts.contains(T("CALCUL_LIMIT_REPORT_INCOMING")), c.maxIncomingMbps > 0);
        EXPECT_EQ(texts.contains(QStringLiteral("%1 Mbit/s").arg(c.maxIncomingMbps)), c.maxIncomingMbps > 0);
        // The result with the incoming warning under it, or the rule that refuses it.
        if (*c.result) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(c.result)));
        }
        // An empty status searches for an empty text and expects none, so a report that draws an
        // empty text fails such a row.
        EXPECT_EQ(texts.contains(QString::fromUtf8(c.status)), *c.status != '\0');
        EXPECT_EQ(texts.contains(QString::fromUtf8(kOver128)), std::string(c.status) == kOver128);
    }
}

TEST_F(ReportAdditions, TheChannelTableShowsEachChannelsMotionShare) {
    const QStringList texts = TextsOf(MotionMix());
    EXPECT_TRUE(texts.contains(QStringLiteral("%1 days %2 hours").arg(kMotionMixDays).arg(kMotionMixHoursLeft)));
    // Channel 1 records continuously: its hours alone. The others say their share beside them.
    for (const char* cell : {"24 · 90 %", "12 · 70 %", "24 · 33 %", "8 · 1 %"})
        EXPECT_TRUE(texts.contains(cell)) << cell;
    EXPECT_FALSE(texts.contains("24 · 100 %"));
}

TEST_F(ReportAdditions, MeasuredAtHandoverWithTheDaysTheRatioAndTheSentence) {
    for (const HandoverCase& c : kHandoverCases) {
        SCOPED_TRACE(c.name);
        SetupSketch s = MotionMix();
        s.measuredGB = c.typedGB;
        s.measuredHours = c.typedHours;
        const QStringList texts = TextsOf(s);
        EXPECT_TRUE(texts.contains(T("CALCUL_MEASURED_REPORT")));
        EXPECT_TRUE(texts.contains(T("CALCUL_MEASURED_DATE")));
        // The typed figures go in as they stand, with no number formatting, so the section has to
        // repeat what was typed.
        EXPECT_TRUE(texts.contains(QStringLiteral("%1 GB written in %2 hours").arg(c.typedGB, c.typedHours)));
        const QString keeps = QStringLiteral("%1 days %2 hours").arg(c.days).arg(c.hoursLeft);
        EXPECT_TRUE(texts.contains(QString::fromStdString("Measured: " + durnell_model::TwoDecimalText(c.gbPerDay) +
                                                          " GB a day, the disks keep ") +
                                   keeps))
            << texts.join(QLatin1Char('|')).toStdString();
        // The ratio is divided first and rounded to text afterwards; half of the calculated GB a
        // day gives a ratio of one half.
        EXPECT_TRUE(
            texts.contains(QStringLiteral("Measured over calculated: ") +
                           QString::fromStdString(durnell_model::TwoDecimalText(c.gbPerDay / kMotionMixDailyGB))))
            << texts.join(QLatin1Char('|')).toStdString();
        // An empty status in the table stands for a measurement that agrees, which has a sentence
        // of its own.
        EXPECT_TRUE(texts.contains(*c.status ? QString::fromUtf8(c.status) : T("CALCUL_MEASURED_AS_CALCULATED")));
    }
    // Nothing written: the message alone, no division by zero.
    SetupSketch none = MotionMix();
    // The hours are usable here, so the zero GB alone has to bring up the message.
    none.measuredGB = "0";
    none.measuredHours = "24";
    EXPECT_TRUE(TextsOf(none).contains(T("CALCUL_MEASURED_NO_GB")));
    // Without a measurement there is no such section.
    EXPECT_FALSE(TextsOf(MotionMix()).contains(T("CALCUL_MEASURED_REPORT")));
}

}  // namespace
