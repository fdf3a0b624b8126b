/*
 * Checks setup files from text to disk and back. SetupText writes a channel table as JSON,
 * ParseSetup reads it into a Request plus site, customer and notes, and Resolve turns that request
 * into a table again, which the tests compare with the first. On disk, ReadSetupFile,
 * WriteSetupFile and SaveSetupFile meet odd file types, failing system calls and missing
 * permissions, and a refused write must leave the old file as it was. The rest fixes the messages,
 * their translations and the rule for a file's version.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "multilang_ini.h"
#include "setup_file.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "write_targets.h"

using namespace durnell_setup;

namespace {

namespace fs = std::filesystem;

// Binary mode hands back the bytes unchanged, so a comparison covers line ends too. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives the table a request leads to. A setup may lack a capacity, so 1 is filled in for Resolve;
// the figure has no part in the table compared. The work is done on a copy, so the caller's
// request stays as it was read.
ChannelConfig Resolved(const Request& request) {
    Request r = request;
    if (!r.capacity) r.capacity = 1;
    return Resolve(r).config;
}

// Comparing field by field makes a failure name the setting that differs, and EXPECT lets the
// remaining fields be reported as well.
void ExpectSameTable(const ChannelConfig& a, const ChannelConfig& b) {
    EXPECT_EQ(a.modelType, b.modelType);
    EXPECT_EQ(a.videoStandard, b.videoStandard);
    EXPECT_EQ(a.channelCount, b.channelCount);
    EXPECT_EQ(a.isNvr, b.isNvr);
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.quality, b.quality);
    EXPECT_EQ(a.resolution, b.resolution);
    EXPECT_EQ(a.frameRate, b.frameRate);
    EXPECT_EQ(a.recordHours, b.recordHours);
    EXPECT_EQ(a.bitrate, b.bitrate);
}

// Each case changes one channel from its defaults, among them the first and the last of a
// recorder, so a shifted channel list would show. Values off the usual steps, such as 777 for a
// bitrate or 7 hours, must come back unrounded.
TEST(SetupFile, WrittenTablesReadBackTheSame) {
    const struct {
        const char* name;
        int model, standard, count;
        const char* changes;  // --channel options
    } cases[] = {
        {"960H NTSC 4ch, one switched off", Model960H, StandardNtsc, 4, "2:record=off,quality=L"},
        {"HD-SDI PAL 8ch, 720P at 13", ModelHdSdi, StandardPal, 8, "8:resolution=720P,frame-rate=13"},
        {"HD-SDI UNIV NTSC 16ch, odd hours", ModelHdSdiUniv, StandardNtsc, 16, "16:hours=7,frame-rate=off"},
        {"NVR PAL 16ch, odd bitrate", ModelNvr, StandardPal, 16, "5:bitrate=777,hours=1"},
        {"TVI NTSC 8ch, D1", ModelTvi, StandardNtsc, 8, "1:resolution=D1,quality=VL"},
        {"CVI PAL 4ch, 960H", ModelCvi, StandardPal, 4, "4:resolution=960H,record=off"},
        {"AHD_720P NTSC 16ch", ModelAhd720P, StandardNtsc, 16, "9:quality=M,hours=23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Request r;
        r.modelType = c.model;
        r.videoStandard = c.standard;
        r.channelCount = c.count;
        r.channels.push_back(ParseChannelOption(c.changes));
        const ChannelConfig table = Resolved(r);
        // The texts are passed as site, notes and customer, in that order. The line break in the
        // notes and the two-byte UTF-8 letters must survive being written and read.
        const std::string text = SetupText(table, 3, 4000, "Site \xC3\xA4", "line 1\nline 2", "Kunde \xC3\xB6");
        const SetupRead read = ParseSetup(text);
        ASSERT_FALSE(read.error) << read.error.detail << "\n" << text;
        // The read request is resolved before comparing, so this covers reading and resolving
        // together: what the file leaves to defaults would show up here as well.
        ExpectSameTable(Resolved(read.setup.request), table);
        EXPECT_EQ(read.setup.request.disks, 3);
        EXPECT_EQ(read.setup.request.capacity, 4000);
        EXPECT_EQ(read.setup.site, "Site \xC3\xA4");
        EXPECT_EQ(read.setup.notes, "line 1\nline 2");
        EXPECT_EQ(read.setup.customer, "Kunde \xC3\xB6");
        // Names rather than codes, every channel written out.
        EXPECT_NE(text.find(std::string("\"model\": \"") + ModelTypeName(c.model) + "\""), std::string::npos);
        EXPECT_EQ(read.setup.request.channels.size(), static_cast<std::size_t>(c.count));
    }
}

TEST(SetupFile, TheWrittenTextReadsLikeTheIssueExample) {
    // The whole text is fixed byte for byte, including key order and indentation. Disks and
    // capacity without a value, and texts that were not given, leave no key behind.
    const ChannelConfig table = RebuiltChannelConfig(StandardNtsc, ModelNvr, 4);
    EXPECT_EQ(SetupText(table, std::nullopt, std::nullopt),
              "{\n"
              "  \"format\": \"durnell-setup\",\n"
              "  \"version\": 1,\n"
              "  \"model\": \"NVR\",\n"
              "  \"standard\": \"NTSC\",\n"
              "  \"channels\": 4,\n"
              "  \"channel\": [\n"
              "    {\"record\": \"on\", \"quality\": \"VH\", \"resolution\": \"1080P\", \"frameRate\": 30, "
              "\"recordHours\": 24, \"bitrate\": 4096},\n"
              "    {\"record\": \"on\", \"quality\": \"VH\", \"resolution\": \"1080P\", \"frameRate\": 30, "
              "\"recordHours\": 24, \"bitrate\": 4096},\n"
              "    {\"record\": \"on\", \"quality\": \"VH\", \"resolution\": \"1080P\", \"frameRate\": 30, "
              "\"recordHours\": 24, \"bitrate\": 4096},\n"
              "    {\"record\": \"on\", \"quality\": \"VH\", \"resolution\": \"1080P\", \"frameRate\": 30, "
              "\"recordHours\": 24, \"bitrate\": 4096}\n"
              "  ]\n"
              "}\n");
}

TEST(SetupFile, SiteCustomerAndNotesSurviveAnyText) {
    // The UTF-8 form of U+FFFD, the mark put in place of bytes that are not valid UTF-8.
    const std::string kReplacement = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        // text is what is written and read what comes back. They differ where the input is not
        // valid UTF-8. E6 97 is the proper start of a three-byte character, so the pair is
        // replaced once; ED A0 80 and C0 AF can start no character, so they are replaced byte by
        // byte, three marks and two.
        std::string text, read;
    } cases[] = {
        {"quotes and backslashes", "a \"b\" c\\d", "a \"b\" c\\d"},
        {"control characters", "line\nbreak\ttab\r\x01\x7f", "line\nbreak\ttab\r\x01\x7f"},
        {"UTF-8 of three and four bytes", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xB9",
         "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x93\xB9"},
        {"a byte that is no UTF-8", "bad \xff byte", "bad " + kReplacement + " byte"},
        // A cut sequence is one broken sequence: replaced once, as the answers of durnell-cli do.
        {"a cut sequence", "cut \xE6\x97", "cut " + kReplacement},
        {"a surrogate", "s \xED\xA0\x80", "s " + kReplacement + kReplacement + kReplacement},
        {"an overlong slash", "o \xC0\xAF", "o " + kReplacement + kReplacement},
    };
    const ChannelConfig table = RebuiltChannelConfig(StandardNtsc, Model960H, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text goes in as site, notes and customer, so the three take the same path
        // through escaping.
        const SetupRead read = ParseSetup(SetupText(table, 1, 500, c.text, c.text, c.text));
        ASSERT_FALSE(read.error) << read.error.detail;
        EXPECT_EQ(read.setup.site, c.read);
        EXPECT_EQ(read.setup.notes, c.read);
        EXPECT_EQ(read.setup.customer, c.read);
    }
}

TEST(SetupFile, BadFilesSayWhy) {
    // The order of the checks is fixed as well. Version 3 with the unknown model "Future" is
    // reported as newer, not as a bad model. A number beyond the range of a double, such as 1e400,
    // gives way to broken JSON later in the text, since a text that is no JSON has no values to
    // judge.
    const struct {
        const char* name;
        std::string text;
        SetupProblem problem;
        // The path to the value at fault, with channels counted from 1: "channel 2: quality" is
        // the second entry of the list.
        std::string key;
        // Its meaning depends on the problem: the line for NotJson, counted from 1 even in an
        // empty text, and the file's version for NewerVersion. In the other cases here it is 0.
        long long number;
    } cases[] = {
        {"broken JSON on line 3", "{\n  \"format\": \"durnell-setup\",\n  \"version\": 1,,\n}", SetupProblem::NotJson,
         "", 3},
        {"empty", "", SetupProblem::NotJson, "", 1},
        {"an array", "[1]", SetupProblem::NotSetup, "", 0},
        {"no format", R"({"version": 1, "model": "TVI"})", SetupProblem::NotSetup, "", 0},
        {"another format", R"({"format": "durnell-report", "version": 1})", SetupProblem::NotSetup, "", 0},
        {"no version", R"({"format": "durnell-setup"})", SetupProblem::NotSetup, "version", 0},
        {"newer version", R"({"format": "durnell-setup", "version": 3, "model": "Future"})", SetupProblem::NewerVersion,
         "version", 3},
        {"version 0", R"({"format": "durnell-setup", "version": 0})", SetupProblem::BadValue, "version", 0},
        {"version a text", R"({"format": "durnell-setup", "version": "1"})", SetupProblem::BadValue, "version", 0},
        {"site a number", R"({"format": "durnell-setup", "version": 1, "site": 5})", SetupProblem::BadValue, "site", 0},
        {"channel count 5", R"({"format": "durnell-setup", "version": 1, "channels": 5})", SetupProblem::BadValue,
         "channels", 0},
        {"unknown model", R"({"format": "durnell-setup", "version": 1, "model": "XYZ"})", SetupProblem::BadValue,
         "model", 0},
        {"bad quality", R"({"format": "durnell-setup", "version": 1, "channel": [{}, {"quality": "XX"}]})",
         SetupProblem::BadValue, "channel 2: quality", 0},
        {"channel beyond the count",
         R"({"format": "durnell-setup", "version": 1, "channels": 4, "channel": [{}, {}, {}, {}, {}]})",
         SetupProblem::BadValue, "channel", 0},
        {"unknown key", R"({"format": "durnell-setup", "version": 1, "colour": "red"})", SetupProblem::UnknownKey,
         "colour", 0},
        {"unknown key of a channel", R"({"format": "durnell-setup", "version": 1, "channel": [{}, {"cameraName": 1}]})",
         SetupProblem::UnknownKey, "channel 2: cameraName", 0},
        {"not UTF-8", "{\"format\": \"durnell-setup\", \"version\": 1, \"site\": \"\xff\"}", SetupProblem::NotJson, "",
         1},
        {"nested deeply", std::string(100000, '['), SetupProblem::TooDeep, "", 0},
        {"nested 40 levels in a setup",
         R"({"format": "durnell-setup", "version": 1, "notes": )" + std::string(40, '[') + std::string(40, ']') + "}",
         SetupProblem::TooDeep, "", 0},
        {"a number too large", R"({"format": "durnell-setup", "version": 1, "capacity": 1e400})",
         SetupProblem::NumberTooLarge, "", 0},
        {"a number too large before broken JSON",
         "{\"format\": \"durnell-setup\", \"version\": 1,\n\"capacity\": 1e400,\n\"disks\": tru}",
         SetupProblem::NotJson, "", 3},
    };
    // The case with 100000 opening brackets has to come back as TooDeep; a reader that called
    // itself for each level without a limit could run out of stack. 40 levels inside an otherwise
    // proper setup are refused too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SetupRead read = ParseSetup(c.text);
        EXPECT_EQ(read.error.problem, c.problem) << read.error.detail;
        EXPECT_EQ(read.error.key, c.key);
        EXPECT_EQ(read.error.number, c.number);
    }
}

// A UTF-8 byte-order mark before the JSON (Notepad writes one) is passed over; anywhere else, or
// a mark of another encoding, is no JSON.
TEST(SetupFile, AByteOrderMarkIsPassedOver) {
    const std::string body = R"({"format": "durnell-setup", "version": 1, "model": "TVI", "capacity": 500,
        "notes": "Gate"})";
    const SetupRead plain = ParseSetup(body);
    const SetupRead marked = ParseSetup("\xEF\xBB\xBF" + body);
    ASSERT_FALSE(marked.error) << marked.error.detail;
    // Comparing the requests shows that the mark changes nothing else in what is read.
    EXPECT_EQ(marked.setup.request, plain.setup.request);
    EXPECT_EQ(marked.setup.notes, "Gate");
    TempDir dir;
    // The same through a file, since the bytes then arrive by ReadSetupFile.
    EXPECT_FALSE(ReadSetupFile(dir.Write("marked.durnell", "\xEF\xBB\xBF" + body)).error);
    // A second mark, the UTF-16 mark FF FE, and a blank before the mark: each makes the first line
    // no JSON, hence the number 1.
    for (const std::string& text : {"\xEF\xBB\xBF\xEF\xBB\xBF" + body, "\xFF\xFE" + body, " \xEF\xBB\xBF" + body}) {
        const SetupRead read = ParseSetup(text);
        EXPECT_EQ(read.error.problem, SetupProblem::NotJson);
        EXPECT_EQ(read.error.number, 1);
    }
}

TEST(SetupFile, CodesAndNamesReadAlike) {
    // The same table in codes and in names: model 4 is TVI, standard 1 PAL, quality 2 M and
    // resolution 4 960H. Names are accepted in lower case ("tvi"), and numbers may stand in
    // quotes.
    const SetupRead codes = ParseSetup(R"({"format": "durnell-setup", "version": 1, "model": 4, "standard": 1,
        "channels": 8, "channel": [{"record": 0, "quality": 2, "resolution": 4, "frameRate": 13}]})");
    const SetupRead names = ParseSetup(R"({"format": "durnell-setup", "version": 1, "model": "tvi", "standard": "PAL",
        "channels": "8", "channel": [{"record": "off", "quality": "M", "resolution": "960H", "frameRate": "13"}]})");
    ASSERT_FALSE(codes.error);
    ASSERT_FALSE(names.error);
    // Both are resolved first, so the comparison is between tables and not between the two
    // spellings.
    ExpectSameTable(Resolved(codes.setup.request), Resolved(names.setup.request));
}

TEST(SetupFile, ReadingRefusesWhatIsNoRegularFileOfAMebibyte) {
    TempDir dir;
    const std::string good = dir.Write("a.durnell", SetupText(RebuiltChannelConfig(0, 0, 4), 1, 500));
    // One byte over the bound. The content is blanks, so a reader that skipped the size check
    // would report NotJson instead.
    const std::string big = dir.Write("big.durnell", std::string(kMaxSetupFileBytes + 1, ' '));
    const std::string fifo = dir.path() + "/fifo.durnell";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here: a reader
    // that opened it that way would hang the test rather than fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir.path() + "/loop.durnell";
    // The link's target is its own name in the same folder, so following it never ends. The
    // dangling link below leads to a name that does not exist and counts as a missing file.
    fs::create_symlink("loop.durnell", loop);
    const std::string dangling = dir.path() + "/dangling.durnell";
    fs::create_symlink("gone.durnell", dangling);
    const struct {
        const char* name;
        std::string path;
        SetupProblem problem;
    } cases[] = {
        {"a setup", good, SetupProblem::None},
        {"missing", dir.path() + "/none.durnell", SetupProblem::FileMissing},
        {"a link to nothing", dangling, SetupProblem::FileMissing},
        {"a folder", dir.path(), SetupProblem::NotAFile},
        {"a FIFO without writer", fifo, SetupProblem::NotAFile},
        {"a device", "/dev/zero", SetupProblem::NotAFile},
        {"a UNIX socket", MakeUnixSocket(dir.path() + "/socket.durnell"), SetupProblem::NotAFile},
        {"a loop of links", loop, SetupProblem::LinkLoop},
        {"one byte past 1 MiB", big, SetupProblem::TooLarge},
    };
    // The device /dev/zero never reaches an end, so it has to be refused by its kind and not by
    // reading up to the bound.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadSetupFile(c.path).error.problem, c.problem);
    }
}

// Takes the place of write and fails as a full disk does: -1 with ENOSPC in errno, from which the
// problem is told. The signature must match write, since the function is passed by pointer.
ssize_t DiskFull(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// Takes the place of fsync and fails with EIO, the input/output error.
int SyncFails(int) {
    errno = EIO;
    return -1;
}

// The names in a folder, sorted because directory_iterator promises no order. Comparing the whole
// list reveals a temporary file left behind.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SetupFile, WritingReplacesWholeOrLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.Write("site-a.durnell", "old");
    // Permissions other than the usual defaults, so that the check below can tell a kept mode from
    // a newly made one.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_FALSE(WriteSetupFile(path, "new"));
    EXPECT_EQ(Slurp(path), "new");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask leaves the permission bits; st_mode also holds the kind of file.
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the old file's permissions stay

    {
        // The hook object ends with this block, so the failing write applies to this one call and
        // the checks after it run without it. fsync stays the real one.
        const ScopedHook<FileWriteCalls> full(SetFileWriteCallsForTesting, FileWriteCalls{&DiskFull, ::fsync});
        EXPECT_EQ(WriteSetupFile(path, "newer").problem, SetupProblem::DiskFull);
    }
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"site-a.durnell"});  // no temporary file left

    // A sync that fails leaves the old file: the new name never points at data not on the disk.
    {
        // Here write is real and fsync fails, so the new bytes have been handed over when the
        // error comes. The old content must stay all the same.
        const ScopedHook<FileWriteCalls> unsynced(SetFileWriteCallsForTesting, FileWriteCalls{::write, &SyncFails});
        const SetupError error = WriteSetupFile(path, "newest");
        EXPECT_EQ(error.problem, SetupProblem::WriteFailed);
        // The detail is the system's own text for EIO.
        EXPECT_EQ(error.detail, "Input/output error");
    }
    EXPECT_EQ(Slurp(path), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"site-a.durnell"});
}

// A setup no door could open again is never saved: a text beyond the bound (written escapes make a
// file longer than the one it came from) or one the reader refuses.
TEST(SetupFile, SavingRefusesWhatCouldNotBeReadBack) {
    TempDir dir;
    const std::string path = dir.Write("kept.durnell", "old");
    const std::string valid = SetupText(RebuiltChannelConfig(0, 0, 4), 1, 500);
    // The notes alone fill the bound, so the keys and brackets around them push the text past it.
    const std::string longer =
        SetupText(RebuiltChannelConfig(0, 0, 4), 1, 500, {}, std::string(kMaxSetupFileBytes, 'x'));
    // SaveSetupFile checks the text before touching the file, unlike WriteSetupFile, which the
    // test above uses to write plain words such as "new".
    EXPECT_EQ(SaveSetupFile(path, longer).problem, SetupProblem::TooLarge);
    EXPECT_EQ(SaveSetupFile(path, "{\"format\": \"other\"}").problem, SetupProblem::NotSetup);
    EXPECT_EQ(Slurp(path), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kept.durnell"});
    EXPECT_FALSE(SaveSetupFile(path, valid));
    // An accepted text reaches the disk byte for byte, without being written anew from what was
    // read.
    EXPECT_EQ(Slurp(path), valid);
}

// The setup writer over the table every writer is held to, with the message the user reads.
TEST(SetupFile, WritingOnlyOntoARegularFileOrANewName) {
    int fds[2];
    // The pipe's write end is handed to each target's make, so both ends stay open until the loop
    // is done.
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = SetupText(RebuiltChannelConfig(0, 0, 4), 1, 500);
    for (const WriteTarget& t : HostileWriteTargets()) {
        SCOPED_TRACE(t.name);
        // A new folder for each target keeps what one leaves behind from affecting the next.
        TempDir dir;
        const std::string path = t.make(dir.path(), fds[1]);
        const SetupError error = WriteSetupFile(path, text);
        // An empty string means that the folder is as this target requires after the write. It is
        // checked for accepted and refused targets alike.
        EXPECT_EQ(CheckAfterWrite(t, dir.path(), text), "");
        if (t.refusal == FileWrite::Refusal::None) {
            // The message is built for the failure output; a target without a refusal must simply
            // be written.
            EXPECT_FALSE(error) << SetupMessage(SetupAction::Save, "s", error, nullptr);
            continue;
        }
        // The reason comes from the shared table, the opening sentence from SetupMessage, so the
        // text is checked as one whole.
        EXPECT_EQ(SetupMessage(SetupAction::Save, "s", error, nullptr),
                  std::string("The setup \"s\" cannot be saved. ") + t.setupWords);
    }
    close(fds[0]);
    close(fds[1]);
}

TEST(SetupFile, AFolderWithoutWritePermission) {
    // Permission bits do not hold root back, so as root the write would succeed and the check
    // could not hold.
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    const std::string folder = dir.MakeFolder("locked");
    const std::string path = dir.Write("locked/a.durnell", "old");
    // Without the write bit no new name can be made in the folder. The refusal must name the
    // folder and not the file.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    EXPECT_EQ(WriteSetupFile(path, "new").problem, SetupProblem::FolderNotWritable);
    // The write bit has to come back before TempDir removes the folder, since a file in a locked
    // folder cannot be deleted.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(Slurp(path), "old");
}

TEST(SetupFile, MessagesNameTheFileAndTheProblem) {
    const struct {
        SetupAction action;
        SetupError error;
        const char* message;
    } cases[] = {
        {SetupAction::Open,
         {SetupProblem::NotJson, "", 3, ""},
         "The setup \"a.durnell\" cannot be opened. The file is not valid JSON (line 3)."},
        {SetupAction::Open,
         {SetupProblem::NewerVersion, "version", 2, ""},
         "The setup \"a.durnell\" cannot be opened. The file was written by a newer version of the calculator (setup "
         "version 2); please update the calculator."},
        {SetupAction::Open,
         {SetupProblem::BadValue, "channel 2: quality", 0, ""},
         "The setup \"a.durnell\" cannot be opened. The value of \"channel 2: quality\" is not valid."},
        {SetupAction::Save,
         {SetupProblem::DiskFull, "", 0, ""},
         "The setup \"a.durnell\" cannot be saved. The disk is full."},
        {SetupAction::Open,
         {SetupProblem::UnknownKey, "channel 2: cameraName", 0, ""},
         "The setup \"a.durnell\" cannot be opened. The file has an unknown key \"channel 2: cameraName\"."},
    };
    // Without a lookup function the messages are in English. The error's number fills the place in
    // the text: 3 as the line, 2 as the version. The name is passed as a bare "a.durnell", and the
    // message puts the quotes around it.
    for (const auto& c : cases) EXPECT_EQ(SetupMessage(c.action, "a.durnell", c.error, nullptr), c.message);
    // A language text with a stray % or none at all still makes a message.
    const auto odd = [](const char* key) -> std::string {
        return std::string(key) == "CALCUL_SETUP_CANNOT_OPEN" ? "100% kaputt:" : "%x %d%";
    };
    // The number 7 replaces %d, while the other percent signs stay as they are. A printf with the
    // text as its format would take %x as a request for an argument that was never passed.
    EXPECT_EQ(SetupMessage(SetupAction::Open, "a", {SetupProblem::NotJson, "", 7, ""}, odd), "100% kaputt: %x 7%");
}

TEST(SetupFile, EveryLanguageFileHasEveryText) {
    const char* codes[] = {"eng", "kor", "jpn", "pol", "heb", "prt", "spn", "chat", "chas", "rus", "tuk"};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        // A new reader for each language, so a text missing in one file cannot be answered from
        // the file loaded before.
        CMultiLangIni reader;
        ASSERT_TRUE(
            reader.LoadLangFile(std::string(DURNELL_SOURCE_DIR) + "/res/language/" + code + "_lang_calculator.ini"));
        // The English file must match the built-in texts word for word, so the two have to be
        // changed together. In the other languages a text equal to the English one counts as
        // untranslated.
        for (const char* key : SetupTextKeys()) {
            const std::string text = reader.GetLangText("CALCULATOR_DLG", key, false);
            EXPECT_FALSE(text.empty()) << key;
            if (std::string(code) == "eng")
                EXPECT_EQ(text, EnglishSetupText(key)) << key;
            else
                EXPECT_NE(text, EnglishSetupText(key)) << key << " is not translated";
        }
    }
}

// One function decides a file's version: the original's values keep version 1, an array raises it.
TEST(SetupFileVersion, EachAdditionRaisesTheVersion) {
    // Spares without a level still raise the version, because they are a value that a version 1
    // file has no key for.
    const struct {
        const char* name;
        DiskArray array;
        int version;
    } cases[] = {
        {"no array", {}, 1},
        {"RAID 6 with a spare", {ArrayLevel::Raid6, 1}, 2},
        {"RAID 0", {ArrayLevel::Raid0, 0}, 2},
        {"spares without a level", {ArrayLevel::None, 2}, 2},
    };
    const ChannelConfig table = RebuiltChannelConfig(0, ModelTvi, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces build the additions with the array as their first member; the members after
        // it keep their defaults.
        EXPECT_EQ(SetupFileVersion({c.array}), c.version);
        const std::string text = SetupText(table, 8, 8000, {}, {}, {}, {c.array});
        EXPECT_NE(text.find("\"version\": " + std::to_string(c.version) + ","), std::string::npos) << text;
        // Read back as written.
        const SetupRead read = ParseSetup(text);
        ASSERT_FALSE(read.error) << read.error.detail;
        // ArrayOf puts the level and the spares together from the request that was read, so
        // writing and reading are checked as a pair.
        const DiskArray back = ArrayOf(read.setup.request);
        EXPECT_EQ(back.level, c.array.level);
        EXPECT_EQ(back.spares, c.array.spares);
        // Without an array the text is today's, byte for byte.
        if (c.array.IsPlain()) {
            EXPECT_EQ(text, SetupText(table, 8, 8000));
        }
    }
    // A file newer than this program's newest is refused with the newer-version message, as an
    // older program (newest 1) refuses a file with an array.
    const SetupRead newer = ParseSetup(R"({"format": "durnell-setup", "version": 3})");
    EXPECT_EQ(newer.error.problem, SetupProblem::NewerVersion);
    // kSetupVersion lies below the version of a file with an array, although this program reads
    // such files too: the array cases above were read back without an error.
    EXPECT_GT(SetupFileVersion({{ArrayLevel::Raid5, 0}}), kSetupVersion);
}

TEST(SetupFileVersion, BadArrayValuesNameTheirKey) {
    // An unknown name, a number, null and a valid name wrapped in a list: the array has to be a
    // plain text naming a known level, and null does not pass for leaving the key out.
    for (const char* value : {R"("raid7")", "5", "null", R"(["raid5"])"}) {
        SCOPED_TRACE(value);
        const SetupRead read =
            ParseSetup(std::string(R"({"format": "durnell-setup", "version": 2, "array": )") + value + "}");
        EXPECT_EQ(read.error.problem, SetupProblem::BadValue);
        EXPECT_EQ(read.error.key, "array");
    }
    // A negative count is refused under its own key, "spares", even though the file names no array
    // level.
    const SetupRead spares = ParseSetup(R"({"format": "durnell-setup", "version": 2, "spares": -1})");
    EXPECT_EQ(spares.error.problem, SetupProblem::BadValue);
    EXPECT_EQ(spares.error.key, "spares");
}

}  // namespace
