// Setup files through the window: the round trip with the command line, bad files, the title,
// the file dialogs and dropped files.
#include <sys/wait.h>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "dialog_fixture.h"
#include "installation.h"
#include "temp_dir.h"

namespace {

// Everything a user sees and the calculation reads.
struct WindowState {
    // The numbers start at -1 so that a state nobody filled in does not pass for one with the
    // first entry chosen.
    int standard = -1, model = -1, channels = -1;
    ChannelConfig config;
    // The shown texts are kept beside the config, so a table that displays something other than
    // its data is noticed.
    std::vector<std::string> cells;
    std::string disks, capacity, result, title;
    // A member of ChannelConfig that is not named in the tie below takes no part in the
    // comparison, so a new column has to be added there to be checked.
    bool operator==(const WindowState& o) const {
        // The tuple holds references into its argument. That works because both configs are
        // members of the two states, which outlive the comparison.
        auto columns = [](const ChannelConfig& c) {
            return std::tie(c.record, c.quality, c.resolution, c.frameRate, c.recordHours, c.bitrate, c.modelType,
                            c.videoStandard, c.channelCount, c.isNvr);
        };
        return standard == o.standard && model == o.model && channels == o.channels &&
               columns(config) == columns(o.config) && cells == o.cells && disks == o.disks && capacity == o.capacity &&
               result == o.result && title == o.title;
    }
};

// GoogleTest prints both states with this when a comparison fails. The config itself is not
// printed; what the table shows of it appears among the cells.
std::ostream& operator<<(std::ostream& out, const WindowState& s) {
    out << "standard " << s.standard << " model " << s.model << " channels " << s.channels << " disks " << s.disks
        << " capacity " << s.capacity << " result \"" << s.result << "\" title \"" << s.title << "\" cells";
    for (const std::string& c : s.cells) out << " [" << c << "]";
    return out;
}

struct CliRun {
    // -1 when the command could not be started or did not exit normally, for example when a signal
    // ended it.
    int code;
    std::string out;  // standard output
    std::string err;  // standard error
};

// A command through the shell: its exit status and what it wrote to each stream, the last line
// end of each cut.
CliRun Shell(const std::string& commandLine) {
    // popen passes on one stream, standard output, so standard error goes to a file in a folder of
    // its own.
    TempDir scratch;
    const std::string errors = scratch.path() + "/stderr";
    // The redirection is appended to the text, so it belongs to the last command on the line.
    FILE* pipe = popen((commandLine + " 2>" + errors).c_str(), "r");
    if (!pipe) return {-1, "", ""};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose waits for the command to end. Reading the error file before that could miss text
    // still to be written.
    const int status = pclose(pipe);
    std::ifstream file(errors, std::ios::binary);
    std::string err{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // One line end goes from each text, so the output "6 days 3 hours\n" compares equal to the
    // window's "6 days 3 hours". Line ends further inside stay.
    for (std::string* text : {&out, &err})
        if (!text->empty() && text->back() == '\n') text->pop_back();
    // pclose returns the status in packed form, and WEXITSTATUS has a meaning only after a normal
    // exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

// The real durnell-cli, with the shipped English file beside it; or one of an installation.
CliRun Cli(const std::string& arguments) { return Shell(std::string(DURNELL_BIN_DIR) + "/durnell-cli " + arguments); }
// Runs the program of the given installation, so the option set there with SetOption applies,
// which the other overload does not offer.
CliRun Cli(const Installation& installed, const std::string& arguments) {
    return Shell(installed.Program("durnell-cli") + " " + arguments);
}

// Tests take a State before and after a step and compare the two, so a change in a place they did
// not think of fails them as well. The files they write go into a folder of the test.
class SetupWindowTest : public DialogTest {
protected:
    // Tests set the file dialog's answer as they go; the fixture puts the hook back at the end.
    WindowState State() {
        WindowState s;
        // The standard is read by its position, model and channel count by the data of the entry:
        // in a model list shortened by an option, a position would not name the model.
        s.standard = Combo(IDC_COMBO_VIDEOMODE)->currentIndex();
        s.model = Combo(IDC_COMBO_MODEL)->currentData().toInt();
        s.channels = Combo(IDC_COMBO_CHANNEL)->currentData().toInt();
        s.config = Grid()->channels();
        // Reads the table as it is displayed, heading row included.
        for (int r = 0; r < Grid()->GetRowCount(); ++r)
            for (int c = 0; c < Grid()->GetColumnCount(); ++c) s.cells.push_back(Grid()->GetItemText(r, c));
        s.disks = Edit(IDC_EDIT_HDDCOUNT)->text().toStdString();
        s.capacity = Edit(IDC_EDIT_CAPACITY)->text().toStdString();
        s.result = Result();
        s.title = dlg->windowTitle().toStdString();
        return s;
    }
    QString Path(const std::string& name) const { return QString::fromStdString(files.path() + "/" + name); }
    TempDir files;
};

TEST_F(SetupWindowTest, RoundTripsWithTheCommandLineKeepTableAndResult) {
    // The cases mix settings for all channels with settings for single ones, in both video
    // standards. In the last one nothing records, so the result has to be empty on both sides.
    const struct {
        const char* name;
        const char* options;
    } cases[] = {
        {"960H NTSC 4ch, one off, odd hours",
         "--model 960H --standard NTSC --channels 4 --disks 1 --capacity 500 "
         "--channel 2:record=off --channel 3:hours=7,resolution=D1,frame-rate=15"},
        {"HD-SDI PAL 8ch, 720P at 13",
         "--model HD-SDI --standard PAL --channels 8 --disks 2 --capacity 2000 "
         "--channel 8:resolution=720P,frame-rate=13,quality=L"},
        {"HD-SDI UNIV NTSC 16ch, a rate off",
         "--model 2 --channels 16 --disks 3 --capacity 3000 --channel "
         "16:frame-rate=off --channel 1:hours=23,resolution=CIF"},
        {"NVR PAL 16ch, odd bitrates",
         "--model NVR --standard PAL --channels 16 --disks 4 --capacity 3000 "
         "--channel 5:bitrate=777 --channel 6:bitrate=8191,hours=1 --channel "
         "7:record=off"},
        {"NVR NTSC 4ch at 2 fps", "--model NVR --channels 4 --disks 1 --capacity 999 --frame-rate 2 --bitrate 501"},
        {"TVI NTSC 8ch, 960H at 6",
         "--model TVI --channels 8 --disks 3 --capacity 6000 --resolution 960H "
         "--frame-rate 6 --channel 4:quality=VL"},
        {"CVI PAL 4ch, CIF at 2",
         "--model CVI --standard PAL --channels 4 --disks 1 --capacity 1000 --channel "
         "1:resolution=CIF,frame-rate=2"},
        {"AHD_720P NTSC 16ch, medium",
         "--model AHD_720P --channels 16 --disks 2 --capacity 4000 --quality M "
         "--channel 9:record=off,hours=3"},
        {"nothing records: an empty result", "--model 960H --standard PAL --channels 8 --record off --capacity 500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Command line -> window.
        const std::string fromCli = files.path() + "/cli.durnell";
        // One run both calculates and saves: its standard output is the result that the window,
        // and the command line at the end, have to repeat from a file.
        const CliRun saved = Cli(std::string(c.options) + " --save-setup " + fromCli);
        ASSERT_EQ(saved.code, 0) << saved.err;
        Open();
        ASSERT_TRUE(dlg->OpenSetupFile(QString::fromStdString(fromCli)));
        // No click on Calculate comes before this, so opening a file has to calculate by itself.
        EXPECT_EQ(Result(), saved.out);
        EXPECT_EQ(boxes.size(), 0u);
        const WindowState opened = State();

        // Window -> window: saved and opened again in a fresh window.
        ASSERT_TRUE(dlg->SaveSetupFile(Path("window.durnell")));
        // A fresh window, so that no value can survive from the first one and hide that the file
        // lacks it.
        Open();
        ASSERT_TRUE(dlg->OpenSetupFile(Path("window.durnell")));
        WindowState again = State();
        again.title = opened.title;  // the name of the file differs
        EXPECT_EQ(again, opened);

        // Window -> command line.
        EXPECT_EQ(Cli("--setup " + files.path() + "/window.durnell").out, saved.out);
    }
}

TEST_F(SetupWindowTest, BadFilesLeaveTheWindowAsItWasAndSayWhy) {
    // The model is not the 960H that a new window shows, so a refused file that reset the window
    // would be noticed.
    const std::string good = R"({"format": "durnell-setup", "version": 1, "model": "TVI", "standard": "PAL",
        "channels": 8, "disks": 2, "capacity": 4000, "channel": [{"record": "off"}, {"frameRate": 13}]})";
    // Ends without a closing brace; each use below adds further members and the brace.
    const std::string head = R"({"format": "durnell-setup", "version": 1, )";
    const struct {
        const char* name;
        std::string content;
        std::string problem;
    } cases[] = {
        {"broken JSON", "{\n  \"format\": \"durnell-setup\",\n  \"version\": 1\n  \"model\": \"TVI\"\n}",
         "The file is not valid JSON (line 4)."},
        {"not a setup", R"({"model": "TVI", "capacity": 500})", "The file is not a calculator setup."},
        {"a newer version", R"({"format": "durnell-setup", "version": 3})",
         "The file was written by a newer version of the calculator (setup version 3); please update the "
         "calculator."},
        {"channel count 5", head + R"("channels": 5})", "The value of \"channels\" is not valid."},
        {"an unknown model", head + R"("model": "XVR"})", "The value of \"model\" is not valid."},
        {"a quality beyond VH", head + R"("channel": [{}, {}, {"quality": 5}]})",
         "The value of \"channel 3: quality\" is not valid."},
        {"a channel beyond the count", head + R"("channels": 4, "channel": [{}, {}, {}, {}, {}]})",
         "The value of \"channel\" is not valid."},
        {"larger than 1 MiB", std::string(2 << 20, ' '), "The file is larger than 1 MiB."},
    };
    Open();
    files.Write("good.durnell", good);
    ASSERT_TRUE(dlg->OpenSetupFile(Path("good.durnell")));
    // State does not hold the selection, so a cell is selected here and checked by itself after
    // the loop. A refused file that rebuilt the table would be likely to lose it.
    dlg->setupPanel()->grid()->SetItemState(2, 3, CellSelected);
    const WindowState before = State();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes pile up over the cases, and the check for exactly one needs an empty list.
        boxes.clear();
        files.Write("bad.durnell", c.content);
        EXPECT_FALSE(dlg->OpenSetupFile(Path("bad.durnell")));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "The setup \"bad.durnell\" cannot be opened. " + c.problem);
        EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
        EXPECT_EQ(State(), before);
        // The good file must remain the open one; otherwise a later save could go to the refused
        // file.
        EXPECT_EQ(dlg->openSetup().path, files.path() + "/good.durnell");
        // The command line says the same.
        EXPECT_EQ(Cli("--capacity 1 --setup " + files.path() + "/bad.durnell").err, "durnell-cli: " + boxes[0].text);
    }
    EXPECT_EQ(Grid()->GetItemState(2, 3) & CellSelected, CellSelected);
    boxes.clear();
    // A file that does not exist goes the way of one that cannot be read: one box with the reason,
    // and an unchanged window.
    EXPECT_FALSE(dlg->OpenSetupFile(Path("none.durnell")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The setup \"none.durnell\" cannot be opened. The file does not exist.");
    EXPECT_EQ(State(), before);
}

TEST_F(SetupWindowTest, AModelTheOemOptionDoesNotOfferIsRefused) {
    // The option has to be in place before Open, because it decides which model types the window
    // offers.
    WriteOption("[COMMON]\nOEM=2\n");
    Open();
    files.Write("tvi.durnell", R"({"format": "durnell-setup", "version": 1, "model": "TVI"})");
    files.Write("nvr.durnell", R"({"format": "durnell-setup", "version": 1, "model": "NVR", "channels": 8})");
    const WindowState before = State();
    EXPECT_FALSE(dlg->OpenSetupFile(Path("tvi.durnell")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The setup \"tvi.durnell\" cannot be opened. The model type \"TVI\" is not offered by this calculator.");
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(dlg->OpenSetupFile(Path("nvr.durnell")));
    EXPECT_EQ(Combo(IDC_COMBO_CHANNEL)->currentText(), "8");
    // Without a capacity there is nothing to calculate, and no warning about it.
    EXPECT_EQ(Result(), "0");
    // Still the one box from the refused file; opening nvr.durnell added none.
    EXPECT_EQ(boxes.size(), 1u);
    // A file without a model type is for the first one offered, as the window starts.
    files.Write("bare.durnell", R"({"format": "durnell-setup", "version": 1, "channels": 16})");
    EXPECT_TRUE(dlg->OpenSetupFile(Path("bare.durnell")));
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "NVR");
    // The combo box and the table's data each hold the model, so both are checked.
    EXPECT_EQ(Grid()->channels().modelType, ModelNvr);
    EXPECT_EQ(boxes.size(), 1u);
}

// One rule for what a setup is, at all three doors: the window, durnell-cli --setup and durnell
// --export-report take every value the engine takes (the table shows it as it is, and an unpriceable
// combination gives the empty result), and refuse, with the same words, what the installation does
// not offer or no door takes.
TEST_F(SetupWindowTest, EveryDoorTakesAndRefusesTheSameFiles) {
    // An installation of its own, whose option the cases can change before they run its programs.
    const Installation installed("");
    const std::string head = R"({"format": "durnell-setup", "version": 1, )";
    const std::string notOffered = "The model type \"TVI\" is not offered by this calculator.";
    // The file of the issue, as the command line writes it.
    const std::string written = files.path() + "/written.durnell";
    // Written once, before the cases start. The status is asserted because the first case opens
    // this file, and its outcome would mean nothing without it.
    ASSERT_EQ(std::system((installed.Program("durnell-cli") +
                           " --model NVR --standard PAL --channel 2:frame-rate=12 --capacity 1000 --save-setup " +
                           written + " >/dev/null")
                              .c_str()),
              0);
    // A case with an empty "refused" must open at the three doors, and then one cell and the
    // result are compared. Otherwise the doors must refuse the file with that problem, and row,
    // col, cell and result go unused.
    const struct {
        const char* name;
        const char* option;   // Option.ini of the installation
        std::string file;     // empty: the file the command line wrote
        std::string refused;  // the problem every door names; empty: every door opens the file
        int row, col;         // of an opened file: a cell that shows its value as it is
        std::string cell, result;
    } cases[] = {
        {"12 frames/s on PAL, written by durnell-cli", "", "", "", 2, ColumnFrameRate, "12", "6 days 3 hours"},
        {"60 frames/s on NTSC", "",
         head + R"("model": "TVI", "capacity": 2000, "channel": [{"resolution": "960H", "frameRate": 60}]})", "", 1,
         ColumnFrameRate, "60", "8 days 4 hours"},
        {"30 frames/s on PAL", "",
         head + R"("model": "960H", "standard": "PAL", "capacity": 500, "channel": [{}, {}, {"frameRate": 30}]})", "",
         3, ColumnFrameRate, "30", "8 days 16 hours"},
        {"2CIF on an HD model: no bitrate, no result", "",
         head + R"("model": "TVI", "capacity": 2000, "channel": [{}, {"resolution": "2CIF"}]})", "", 2,
         ColumnResolution, "2CIF", ""},
        {"CIF on HD-SDI", "", head + R"("model": "HD-SDI", "capacity": 1000, "channel": [{"resolution": "CIF"}]})", "",
         1, ColumnResolution, "CIF", "4 days 20 hours"},
        {"a model outside the OEM option", "[COMMON]\nOEM=2\n", head + R"("model": "TVI", "capacity": 1000})",
         notOffered, 0, 0, "", ""},
        {"a model the OEM option offers", "[COMMON]\nOEM=2\n",
         head + R"("model": "NVR", "channels": 8, "capacity": 3000})", "", 1, ColumnBitrate, "4096", "8 days 1 hour"},
        {"no model: the first the OEM option offers", "[COMMON]\nOEM=1\n", head + R"("capacity": 2000})", "", 1,
         ColumnResolution, "1080P", "7 days 19 hours"},
        {"a value no door takes", "", head + R"("channel": [{"quality": "XX"}], "capacity": 500})",
         "The value of \"channel 1: quality\" is not valid.", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window under test and the installed programs each have their own option, so both get
        // the same text. With different ones the doors would not offer the same models and the
        // comparison would be void. Both come before Open, as the window needs the option when it
        // is built.
        WriteOption(c.option);
        installed.SetOption(c.option);
        const std::string file = c.file.empty() ? written : files.Write("door.durnell", c.file);
        const std::string name = c.file.empty() ? "written.durnell" : "door.durnell";
        const std::string pdf = files.path() + "/door.pdf";
        // A PDF left by an earlier case would pass for one written by this case, or make a refusal
        // look as if it had written one.
        std::remove(pdf.c_str());

        Open();
        boxes.clear();
        const bool opened = dlg->OpenSetupFile(QString::fromStdString(file));
        const CliRun cli = Cli(installed, "--setup " + file);
        // With the display variables and the platform choice removed, the export has to manage
        // without a screen to connect to.
        const CliRun report = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    installed.Program("durnell") + " --export-report " + pdf + " " + file);
        if (c.refused.empty()) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(boxes.size(), 0u);
            EXPECT_EQ(Grid()->GetItemText(c.row, c.col), c.cell);
            // A combination without a bitrate still counts as opened: the 2CIF case expects an
            // empty result, status 0 and a PDF, not an error.
            EXPECT_EQ(Result(), c.result);
            EXPECT_EQ(cli.code, 0);
            EXPECT_EQ(cli.out, c.result);
            EXPECT_EQ(report.code, 0) << report.err;
            EXPECT_TRUE(fs::exists(pdf));
        } else {
            // The doors share this text. The window shows it as it stands, and each program puts
            // its own name in front.
            const std::string message = "The setup \"" + name + "\" cannot be opened. " + c.refused;
            EXPECT_FALSE(opened);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, message);
            // Both programs end with status 2 for a refused file.
            EXPECT_EQ(cli.code, 2);
            EXPECT_EQ(cli.err, "durnell-cli: " + message);
            EXPECT_EQ(report.code, 2);
            EXPECT_EQ(report.err, "durnell: " + message);
            EXPECT_FALSE(fs::exists(pdf));
        }
    }
}

TEST_F(SetupWindowTest, TitleSiteAndNotesFollowTheOpenFile) {
    Open();
    // The title of a window without a file; later titles are a file name and a dash in front of
    // this text.
    const QString plain = dlg->windowTitle();
    files.Write("site-a.durnell", R"({"format": "durnell-setup", "version": 1, "capacity": 500,
        "site": "Lager Nord \u00d6", "notes": "Tor 3\nHof"})");
    ASSERT_TRUE(dlg->OpenSetupFile(Path("site-a.durnell")));
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("site-a.durnell \u2014 ") + plain);
    EXPECT_EQ(dlg->openSetup().site, "Lager Nord \xC3\x96");
    EXPECT_EQ(dlg->openSetup().notes, "Tor 3\nHof");
    // No disk count in the file: one disk, as the command line reads it.
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "1");
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "500");
    EXPECT_EQ(Result(), Cli("--setup " + files.path() + "/site-a.durnell").out);
    EXPECT_EQ(boxes.size(), 0u);

    // Saved under another name: the title follows, site and notes go with the file.
    ASSERT_TRUE(dlg->SaveSetupFile(Path("site-b.durnell")));
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("site-b.durnell \u2014 ") + plain);
    Open();
    // The new window starts without a file, so the site and notes checked next can have come from
    // site-b.durnell alone.
    EXPECT_EQ(dlg->windowTitle(), plain);
    ASSERT_TRUE(dlg->OpenSetupFile(Path("site-b.durnell")));
    EXPECT_EQ(dlg->openSetup().site, "Lager Nord \xC3\x96");
    EXPECT_EQ(dlg->openSetup().notes, "Tor 3\nHof");
}

TEST_F(SetupWindowTest, FileDialogsStartAtHomeThenInTheLastFolder) {
    Open();
    std::vector<std::pair<CDurnellDlg::FileDialogKind, QString>> asked;
    // The hook captures this by reference, so each assignment below changes what the next dialog
    // answers. An empty answer is Cancel.
    QString answer;
    CDurnellDlg::SetFileDialogChooserForTesting([&](CDurnellDlg::FileDialogKind kind, const QString& start) {
        asked.emplace_back(kind, start);
        return answer;
    });
    const std::string sub = files.MakeFolder("sites");
    Type(IDC_EDIT_HDDCOUNT, "2");
    Type(IDC_EDIT_CAPACITY, "750");

    answer = QString::fromStdString(sub + "/north");  // no suffix given: .durnell is added
    // No file is open in this window yet, so a plain Save has to ask for a name.
    dlg->OnSaveSetup();
    EXPECT_TRUE(fs::exists(sub + "/north.durnell"));
    answer.clear();  // Cancel
    dlg->OnOpenSetup();
    ASSERT_EQ(asked.size(), 2u);
    // Save and Open share the remembered folder: the first dialog starts at home, and saving into
    // "sites" makes that the start of the next one, although it is an Open.
    EXPECT_EQ(asked[0], std::make_pair(CDurnellDlg::FileDialogKind::Save, QDir::homePath()));
    EXPECT_EQ(asked[1], std::make_pair(CDurnellDlg::FileDialogKind::Open, QString::fromStdString(sub)));
    EXPECT_EQ(boxes.size(), 0u);

    // The window menu's Open item goes the same way.
    answer = QString::fromStdString(sub + "/north.durnell");
    // The file chooser is still set and now answers with the saved file. As the window is new, the
    // 750 and 2 checked below have to come from that file.
    Open();
    {
        const ScopedHook<CDurnellDlg::WindowMenuChooser> chooser(CDurnellDlg::SetWindowMenuChooserForTesting,
                                                                 [](QMenu&) { return IDM_OPEN_SETUP; });
        dlg->ShowWindowMenu(QPoint(420, 520));
    }
    EXPECT_EQ(Edit(IDC_EDIT_CAPACITY)->text(), "750");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "2");
    // "0" is what the window shows when there was nothing to calculate.
    EXPECT_NE(Result(), "0");

    // A failed save says why and changes nothing.
    const QString title = dlg->windowTitle();
    // The folder "missing" was never created, so the save must fail. The title is compared because
    // a successful save would have put x.durnell into it.
    answer = Path("missing/x.durnell");
    dlg->OnSaveSetupAs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The setup \"x.durnell\" cannot be saved. The folder does not exist.");
    EXPECT_EQ(dlg->windowTitle(), title);
}

TEST_F(SetupWindowTest, ADroppedSetupFileOpens) {
    Open();
    files.Write("drop.durnell", R"({"format": "durnell-setup", "version": 1, "model": "CVI", "disks": 1,
        "capacity": 2000})");
    files.Write("other.txt", "{}");
    // Sends the two events of a drag, the drop only if the entry was accepted, as Qt does. The
    // answer tells whether the window took the drag, not whether the file was opened: with Cancel
    // further down it is true as well.
    auto drop = [&](const std::string& name) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(Path(name))});
        QDragEnterEvent enter(QPoint(200, 450), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(dlg.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(200, 450), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(dlg.get(), &dropped);
        return true;
    };
    EXPECT_FALSE(drop("other.txt"));
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "960H");
    EXPECT_TRUE(drop("drop.durnell"));
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "CVI");
    // The command line gets the values as options and not the dropped file, so the expected result
    // does not depend on reading that file.
    EXPECT_EQ(Result(), Cli("--model CVI --capacity 2000").out);

    // A file dropped over unsaved changes asks first, as Open does: Cancel keeps them.
    Choose(IDC_COMBO_MODEL, "TVI");
    // These edits come after the file was opened and are not saved, which is what brings up the
    // question at the next drop.
    Type(IDC_EDIT_HDDCOUNT, "9");
    int asked = 0;
    CDurnellDlg::UnsavedAnswer answer = CDurnellDlg::UnsavedAnswer::Cancel;
    // The hook reads the answer when it is called, so one hook serves both Cancel and Discard. The
    // count shows that each drop asks once.
    const ScopedHook<CDurnellDlg::UnsavedChangesHook> question(CDurnellDlg::SetUnsavedChangesQuestionForTesting,
                                                               [&](const QString&) {
                                                                   ++asked;
                                                                   return answer;
                                                               });
    EXPECT_TRUE(drop("drop.durnell"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "TVI");
    EXPECT_EQ(Edit(IDC_EDIT_HDDCOUNT)->text(), "9");
    // Discard lets the file replace the edits, so the model goes from TVI back to CVI.
    answer = CDurnellDlg::UnsavedAnswer::Discard;
    EXPECT_TRUE(drop("drop.durnell"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Combo(IDC_COMBO_MODEL)->currentText(), "CVI");
}

}  // namespace

namespace {

TEST_F(SetupWindowTest, CtrlOAndCtrlSAskForAFile) {
    Open();
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));  // shortcuts act in the active window
    std::vector<CDurnellDlg::FileDialogKind> asked;
    CDurnellDlg::SetFileDialogChooserForTesting([&](CDurnellDlg::FileDialogKind kind, const QString&) {
        asked.push_back(kind);
        return QString();  // Cancel
    });
    // The keys are sent to the capacity box, so Ctrl+S and Ctrl+O have to reach the window's
    // commands from inside an input field.
    QTest::keyClick(Edit(IDC_EDIT_CAPACITY), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(Edit(IDC_EDIT_CAPACITY), Qt::Key_O, Qt::ControlModifier);
    // The order of the two kinds shows which key asked for which dialog. Cancelling them must not
    // bring up a message.
    EXPECT_EQ(asked, (std::vector{CDurnellDlg::FileDialogKind::Save, CDurnellDlg::FileDialogKind::Open}));
    EXPECT_EQ(boxes.size(), 0u);
}

}  // namespace
