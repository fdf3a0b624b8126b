/*
 * Runs the main window's report commands and reads back what they leave behind: PDF text, CSV
 * bytes, warning boxes and tooltips. Commands go through the window menu, whose chooser is
 * replaced by one that returns the wanted id, while other hooks answer the file and print dialogs.
 * A test therefore sets the answer first and issues the command after it. The expected CSV comes
 * from running durnell-cli, and PDFs are read with pdftotext, so both programs have to be present.
 */
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenu>
#include <QPrinter>
#include <QToolTip>
#include <cstdio>

#include "bitrate_table.h"
#include "channel_figures.h"
#include "dialog_fixture.h"
#include "menus.h"
#include "qt_temp_dir.h"
#include "report_document.h"
#include "unpriced_setups.h"

namespace {

// What a command writes to its standard output.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // fread returns 0 at the end of the output. Appending by count also keeps zero bytes, where a
    // C string would end.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string PdfText(const QString& path) {
    std::string out;
    // The quotes keep a path with spaces in one argument, and the final "-" sends the text to
    // standard output. If the tool or the PDF is missing the text stays empty, and a search in it
    // then fails.
    FILE* pipe = popen(("pdftotext -enc UTF-8 '" + path.toStdString() + "' -").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// 960H, 4 channels at 1280 kbit/s on one 500 GB disk: 9 days 3 hours.
class ReportWindowTest : public DialogTest {
protected:
    // The values are typed but not calculated, which the tooltip test relies on when it expects no
    // figures before Calculate.
    void SetUp() override {
        DialogTest::SetUp();
        Open();
        Type(IDC_EDIT_HDDCOUNT, "1");
        Type(IDC_EDIT_CAPACITY, "500");
    }
    void Command(int id) {
        CDurnellDlg::SetWindowMenuChooserForTesting([id](QMenu&) { return id; });
        dlg->ShowWindowMenu(QPoint());
    }
    // Adds up the heights of the rows above to hit the middle of the wanted one; row 0 is the
    // heading, so row n belongs to channel n. sendEvent delivers at once, so the tooltip can be
    // read right after it.
    QString ToolTipOfRow(int row) {
        int y = 0;
        for (int r = 0; r < row; ++r) y += Grid()->GetRowHeight(r);
        const QPoint at(10, y + Grid()->GetRowHeight(row) / 2);
        QHelpEvent help(QEvent::ToolTip, at, Grid()->mapToGlobal(at));
        QApplication::sendEvent(Grid(), &help);
        return QToolTip::text();
    }
    // Tests answer the menu and the dialogs as they go; the fixture puts the hooks back at the end.
    TempDir dir;
};

TEST_F(ReportWindowTest, ExportReportWritesThePdfOfWhatTheWindowHolds) {
    // The name is given without a suffix and the text is read from quote.pdf, so the export has to
    // add .pdf.
    CDurnellDlg::SetReportFileChooserForTesting([this](const QString&) { return QtPath(dir, "quote"); });
    Command(IDM_REPORT_EXPORT);
    const std::string text = PdfText(QtPath(dir, "quote.pdf"));
    EXPECT_NE(text.find("Recording Time Report"), std::string::npos) << text;
    EXPECT_NE(text.find("9 days 3 hours"), std::string::npos) << text;
    // 1280 kbit/s over 86400 seconds, divided by 8 and twice by 1024, is 13.18 GB.
    EXPECT_NE(text.find("13.18"), std::string::npos) << text;  // 1280 kbit/s for a day
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(ReportWindowTest, TheOpenSetupFilesSiteCustomerAndNotesAreOnThePage) {
    const QString setup = QtPath(dir, "north.durnell");
    QFile file(setup);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "durnell-setup", "version": 1, "model": "NVR", "channels": 4, "disks": 1,
        "capacity": 1000, "site": "Warehouse north", "customer": "Harbour Logistics",
        "notes": "Camera 3 above the gate"})");
    // Closing writes out buffered data, which the window might otherwise not find when it opens
    // the file.
    file.close();
    ASSERT_TRUE(dlg->OpenSetupFile(setup));
    CDurnellDlg::SetReportFileChooserForTesting([this](const QString&) { return QtPath(dir, "north.pdf"); });
    Command(IDM_REPORT_EXPORT);
    const std::string text = PdfText(QtPath(dir, "north.pdf"));
    for (const char* expected :
         {"Warehouse north", "Customer", "Harbour Logistics", "Camera 3 above the gate", "NVR", "1 × 1000 GB"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(ReportWindowTest, ExportThatCannotWriteSaysSoAndLeavesNothing) {
    const QString target = QtPath(dir, "missing/quote.pdf");
    CDurnellDlg::SetReportFileChooserForTesting([&](const QString&) { return target; });
    Command(IDM_REPORT_EXPORT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The report could not be written to " + target.toStdString() + ".");
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    // The failed export may neither create the folder "missing" nor leave a partial file beside
    // it.
    EXPECT_EQ(QDir(QtPath(dir)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Export CSV writes what durnell-cli --csv writes for the same setup, an unpriced channel included.
TEST_F(ReportWindowTest, ExportCsvWritesWhatTheCommandLineWrites) {
    // The cases share one window, so the second builds on the first: the disk count of 1 carries
    // over from SetUp, the capacity does not.
    const struct {
        const char* name;
        std::function<void()> setup;
        const char* options;
    } cases[] = {
        {"960H on one 500 GB disk", [] {}, "--model 960H --disks 1 --capacity 500"},
        {"TVI with a 2CIF channel, unpriced",
         [this] {
             Choose(IDC_COMBO_MODEL, "TVI");
             Type(IDC_EDIT_CAPACITY, "500");  // a new model type clears the capacity
             ChannelConfig values = dlg->model().channels();
             // Index 1 is channel 2, as in the option 2:resolution=2CIF below.
             values.resolution[1] = Res2Cif;
             dlg->model().ApplyChannelValues(values, {});
         },
         "--model TVI --disks 1 --capacity 500 --channel 2:resolution=2CIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        const QString path = QtPath(dir, "figures.csv");
        CDurnellDlg::SetReportFileChooserForTesting([&](const QString&) { return path; });
        Command(IDM_EXPORT_CSV);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(),
                  Output(std::string(DURNELL_BIN_DIR) + "/durnell-cli --csv " + c.options));
        EXPECT_TRUE(boxes.empty());
    }
}

// The export dialogs suggest a name: the site's, else the open setup's, else "report".
TEST_F(ReportWindowTest, ExportSuggestsTheSitesOrTheSetupsName) {
    QStringList suggested;
    // An empty path cancels, so the calls collect suggested names without writing a report.
    CDurnellDlg::SetReportFileChooserForTesting([&](const QString& path) {
        suggested << QFileInfo(path).fileName();
        return QString();  // Cancel
    });
    Command(IDM_REPORT_EXPORT);
    ASSERT_TRUE(dlg->SaveSetupFile(QtPath(dir, "north gate.durnell")));
    Command(IDM_REPORT_EXPORT);
    Command(IDM_EXPORT_CSV);
    // The site takes precedence over the name of the file saved above. Its slash becomes a dash,
    // as it would otherwise separate a folder from the name.
    dlg->model().SetFreeTexts({"Depot 7/North", "", ""});
    Command(IDM_REPORT_EXPORT);
    EXPECT_EQ(suggested, (QStringList{"report.pdf", "north gate.pdf", "north gate.csv", "Depot 7-North.pdf"}));
}

TEST_F(ReportWindowTest, PrintGoesToThePrinterTheDialogChose) {
    const QString printed = QtPath(dir, "printed.pdf");
    // Sending the printer to a PDF file lets the test read the pages without a real printer.
    CDurnellDlg::SetPrintDialogForTesting([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    Command(IDM_REPORT_PRINT);
    EXPECT_NE(PdfText(printed).find("9 days 3 hours"), std::string::npos);

    const QString cancelled = QtPath(dir, "cancelled.pdf");
    // The printer is set up just as before, so a file would appear if the refusal were ignored.
    CDurnellDlg::SetPrintDialogForTesting([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    });
    Command(IDM_REPORT_PRINT);
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST_F(ReportWindowTest, RowsAndResultShowTheirFigures) {
    dlg->model().Command(3, ColumnChannel, ID_RECORD_OFF);
    EXPECT_EQ(ToolTipOfRow(1), "Channel 1: 13.18 GB per day, 1.25 Mbit/s on average");
    EXPECT_EQ(ToolTipOfRow(3), "Channel 3: 0.00 GB per day, 0.00 Mbit/s on average");
    // Back on, so that the totals below count four channels.
    dlg->model().Command(3, ColumnChannel, ID_RECORD_ON);

    EXPECT_EQ(Edit(IDC_EDIT_RESULT)->toolTip(), "");
    ClickCalculate();
    EXPECT_EQ(Result(), "9 days 3 hours");
    // Four channels of 13.1836 GB make 52.73 GB a day, and 482 / 52.73 is about 9.14 days, the 9
    // days 3 hours above. 482 * 10^9 bytes divided by 2^40 is 0.44 TiB.
    EXPECT_EQ(Edit(IDC_EDIT_RESULT)->toolTip(),
              "52.73 GB per day, 5.00 Mbit/s on average, 482 GB usable after the disk reserve\n"
              "0.44 TiB usable, as the recorder shows sizes");
    // A reset forgets the figures with the result.
    dlg->OnReset();
    EXPECT_EQ(Edit(IDC_EDIT_RESULT)->toolTip(), "");
}

// A channel without a bitrate for the model: its row says so, the others show their own figures,
// and the empty result's tooltip names the channels and what the disks hold.
TEST_F(ReportWindowTest, UnpricedChannelsInTheTooltips) {
    for (const UnpricedSetup& u : kUnpricedSetups) {
        SCOPED_TRACE(u.name);
        // The model comes first because choosing it clears the capacity, which is typed last.
        Choose(IDC_COMBO_MODEL, ModelTypeName(u.model));
        Choose(IDC_COMBO_CHANNEL, QString::number(u.channels));
        Type(IDC_EDIT_HDDCOUNT, QString::number(u.disks));
        Type(IDC_EDIT_CAPACITY, QString::number(u.capacity));
        // Recording and resolution come from the setup; the other columns keep the values the
        // window has.
        const ChannelConfig channels = u.Channels();
        ChannelConfig values = dlg->model().channels();
        values.record = channels.record;
        values.resolution = channels.resolution;
        dlg->model().ApplyChannelValues(values, {});

        // The figures each priced channel has with the unpriced ones switched off.
        const ChannelConfig others = u.WithoutUnpriced();
        BitrateTable hd, sd;
        FillBitrateTables(hd, sd, u.channels, u.model);
        // The capacity goes in as the total of the disks, for example 1000 for two of 500 GB, with
        // the count beside it.
        const RecorderFigures f =
            ComputeFigures({u.model, u.channels, false, &others, &hd, &sd}, u.capacity * u.disks, u.disks);
        // Channels count from 1 and the arrays from 0, hence the n - 1 below.
        for (int n = 1; n <= u.channels; ++n) {
            SCOPED_TRACE(n);
            const QString expected =
                u.Unpriced(n)
                    ? QStringLiteral("Channel %1: its quality and resolution have no bitrate for this model").arg(n)
                    : QStringLiteral("Channel %1: %2 GB per day, %3 Mbit/s on average")
                          .arg(n)
                          .arg(FormatFigure("eng", f.channels[n - 1].gbPerDay),
                               FormatFigure("eng", f.channels[n - 1].mbps));
            EXPECT_EQ(ToolTipOfRow(n), expected);
        }

        ClickCalculate();
        EXPECT_EQ(Result(), "");
        QStringList unpriced;
        // A 0 marks an unused place in the list. The text built below covers one or two channels.
        for (int n : u.unpriced)
            if (n) unpriced << QString::number(n);
        const QString list = unpriced.size() == 1 ? unpriced[0] : unpriced[0] + " and " + unpriced[1];
        EXPECT_EQ(Edit(IDC_EDIT_RESULT)->toolTip(),
                  "Channels whose quality and resolution have no bitrate for this model: " + list + "\n" +
                      QString::number(f.usableGB) + " GB usable after the disk reserve\n" +
                      FormatFigure("eng", TebibytesFromGigabytes(f.usableGB)) +
                      " TiB usable, as the recorder shows sizes");
    }
}

}  // namespace
