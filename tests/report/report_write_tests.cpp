// The report writer and `durnell --export-report` over the table every writer is held to.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <string>

#include "app_text.h"
#include "channel_config.h"
#include "report_document.h"
#include "setup_snapshot.h"
#include "temp_dir.h"
#include "write_targets.h"

namespace {

SetupSketch Recorder() {
    SetupSketch s;
    s.config = RebuiltChannelConfig(StandardPal, ModelTvi, 4);
    s.disks = 2;
    s.capacity = 4000;
    return s;
}

TEST(ReportWrite, OnlyARegularFileOrANewNameIsWritten) {
    const ReportData data = MakeReportData(SnapshotOf(Recorder()), QStringLiteral("eng"),
                                           [](const char* key, bool expand) { return LangText(key, expand); });
    // Rows may build their target from the write end. Both ends stay open until the loop is over:
    // writing to a pipe whose read end is closed would raise SIGPIPE and end the test program.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    for (const WriteTarget& t : HostileWriteTargets()) {
        SCOPED_TRACE(t.name);
        // A new folder for each row, so what one target leaves behind cannot change the check of
        // the next.
        TempDir dir;
        QString error;
        const bool written = WriteReportPdf(QString::fromStdString(t.make(dir.path(), fds[1])), data, &error);
        EXPECT_EQ(written, t.refusal == FileWrite::Refusal::None);
        EXPECT_EQ(error.toStdString(), t.reason);
        // A PDF file begins with %PDF. Comparing with an empty text makes a failure print what the
        // helper found.
        EXPECT_EQ(CheckAfterWrite(t, dir.path(), "%PDF"), "");
    }
    close(fds[0]);
    close(fds[1]);
}

// The program's exit status and what it says; its standard output is a pipe of ours.
int RunProgram(const std::string& arguments, std::string& said) {
    FILE* pipe = popen((arguments + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    said.clear();
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
    const int status = pclose(pipe);
    // A program ended by a signal gives -1, which matches neither 0 nor 2, the statuses the test
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReportWrite, TheProgramRefusesWhatIsNoRegularFileOrNewName) {
    TempDir setups;
    const std::string setup = setups.Write("north.durnell", R"({"format": "durnell-setup", "version": 1,
        "model": "TVI", "capacity": 4000})");
    for (const WriteTarget& t : HostileWriteTargets()) {
        SCOPED_TRACE(t.name);
        TempDir dir;
        // Descriptor 1 and not one of this process: the program opens the path, and its own
        // standard output is the pipe from popen.
        const std::string out = t.make(dir.path(), 1);
        std::string said;
        const int code =
            RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen " + std::string(DURNELL_BIN_DIR) +
                           "/durnell --export-report '" + out + "' '" + setup + "'",
                       said);
        if (t.refusal == FileWrite::Refusal::None) {
            EXPECT_EQ(code, 0) << said;
        } else {
            EXPECT_EQ(code, 2);
            // Standard error is merged into said, so a further line of output, such as a Qt
            // warning, fails the row.
            EXPECT_EQ(said, "durnell: " + out + ": the report cannot be written: " + t.reason + "\n");
        }
        EXPECT_EQ(CheckAfterWrite(t, dir.path(), "%PDF"), "");
    }
}

}  // namespace
