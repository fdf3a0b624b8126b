// The command line's files: where --save-setup writes, language files that cannot be read, and
// the messages of setup files and batch lines that name the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_core.h"
#include "setup_file.h"
#include "temp_dir.h"
#include "unreadable_saves.h"
#include "write_targets.h"

using namespace durnell_cli;

namespace {

namespace fs = std::filesystem;

const std::string kEnglish = std::string(DURNELL_SOURCE_DIR) + "/res/language/eng_lang_calculator.ini";

struct Ran {
    int code;
    std::string out, err;
};

// The cli library; the shipped English file unless a language is given.
Ran Cli(std::vector<std::string> args, const std::string& input = "") {
    bool language = false;
    for (const std::string& a : args) language |= a == "--lang-file" || a == "--language";
    if (!language) args.insert(args.end(), {"--lang-file", kEnglish});
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunCli(args, in, out, err);
    return {code, out.str(), err.str()};
}

// The real program: its standard output is a pipe of ours.
Ran Program(const std::string& arguments, const TempDir& scratch) {
    const std::string errFile = scratch.path() + "/stderr";
    FILE* pipe =
        popen((std::string(DURNELL_BIN_DIR) + "/durnell-cli " + arguments + " 2>'" + errFile + "'").c_str(), "r");
    if (!pipe) return {-1, "", ""};
    std::string out;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    std::string err;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) err.append(buffer, n);
        std::fclose(f);
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

TEST(CliSaveSetup, OnlyARegularFileOrANewNameIsWritten) {
    TempDir scratch;
    for (const WriteTarget& t : HostileWriteTargets()) {
        SCOPED_TRACE(t.name);
        TempDir dir;
        const std::string path = t.make(dir.path(), 1);
        const Ran run = Program("--capacity 500 --save-setup '" + path + "'", scratch);
        if (t.refusal == FileWrite::Refusal::None) {
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(run.out, "9 days 3 hours\n");
        } else {
            EXPECT_EQ(run.code, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "durnell-cli: The setup \"" + fs::path(path).filename().string() +
                                   "\" cannot be saved. " + t.setupWords + "\n");
        }
        EXPECT_EQ(CheckAfterWrite(t, dir.path(), "{\n  \"format\": \"durnell-setup\""), "");
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every door opens these setups, and none may save them: the saved text would be larger than a setup
// file may be. Refused with the window's message, and nothing is written, not even over the file
// itself, which stays readable.
TEST(CliSaveSetup, ASetupNoDoorCouldOpenAgainIsNotWritten) {
    for (const UnreadableSave& row : UnreadableSaves()) {
        SCOPED_TRACE(row.name);
        ASSERT_LE(row.file.size(), durnell_setup::kMaxSetupFileBytes);
        TempDir dir;
        const std::string source = dir.Write("edge.durnell", row.file);
        const Ran opened = Cli({"--setup", source});
        ASSERT_EQ(opened.code, 0) << opened.err;
        for (const std::string& target : {dir.File("out.durnell"), source}) {
            SCOPED_TRACE(target);
            const Ran saved = Cli({"--setup", source, "--save-setup", target});
            EXPECT_EQ(saved.code, 2);
            EXPECT_EQ(saved.out, "");
            EXPECT_EQ(saved.err, "durnell-cli: The setup \"" + fs::path(target).filename().string() +
                                     "\" cannot be saved. The file is larger than 1 MiB.\n");
        }
        EXPECT_FALSE(fs::exists(dir.File("out.durnell")));
        EXPECT_EQ(ReadAll(source), row.file);
        EXPECT_EQ(Cli({"--setup", source}).out, opened.out);
    }
}

// --save-setup /dev/stdout with the output sent to a file: the file would be replaced by the setup
// and the printed result go to a file without a name. Refused; the file is the one the shell made.
TEST(CliSaveSetup, TheStandardOutputIsNoPlaceForASetup) {
    TempDir dir;
    const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
    const int status = std::system((std::string(DURNELL_BIN_DIR) + "/durnell-cli --capacity 500 --save-setup " +
                                    "/dev/stdout >'" + out + "' 2>'" + err + "'")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadAll(err), "durnell-cli: The setup \"stdout\" cannot be saved. It is not a regular file.\n");
    EXPECT_EQ(StandingThere(out), "file");
    EXPECT_EQ(ReadAll(out), "");
}

// A file that starts with a UTF-8 byte-order mark (Notepad writes one) opens as any other.
TEST(CliSetup, AByteOrderMarkIsPassedOver) {
    TempDir dir;
    const std::string body = R"({"format": "durnell-setup", "version": 1, "capacity": 500})";
    const Ran plain = Cli({"--setup", dir.Write("plain.durnell", body)});
    const Ran marked = Cli({"--setup", dir.Write("marked.durnell", "\xEF\xBB\xBF" + body)});
    EXPECT_EQ(marked.code, 0) << marked.err;
    EXPECT_EQ(marked.out, "9 days 3 hours\n");
    EXPECT_EQ(marked.out, plain.out);
}

// Another model type than NVR over a setup with cameras drops the cameras, as the window's model
// list does, and says so; the file's other values stay.
TEST(CliSetup, AnotherModelTypeDropsTheCamerasAndSaysSo) {
    TempDir dir;
    const std::string nvr = dir.Write("nvr.durnell", R"({"format": "durnell-setup", "version": 2, "model": "NVR",
        "capacity": 2000, "channel": [{"quality": "H", "bitrate": 3000,
        "camera": {"mp": 4, "codec": "h265", "scene": "normal"}}, {"record": "off"}]})");
    const Ran tvi = Cli({"--setup", nvr, "--model", "TVI", "--json"});
    ASSERT_EQ(tvi.code, 0) << tvi.err;
    EXPECT_EQ(tvi.err, "durnell-cli: the cameras of nvr.durnell are dropped: only NVR channels take a camera\n");
    const nlohmann::json j = nlohmann::json::parse(tvi.out);
    EXPECT_FALSE(j["channels"][0].contains("camera"));
    EXPECT_EQ(j, nlohmann::json::parse(Cli({"--model", "TVI", "--capacity", "2000", "--channel", "1:quality=H",
                                            "--channel", "2:record=off", "--json"})
                                           .out));
    // The same model keeps them, and says nothing.
    const Ran same = Cli({"--setup", nvr, "--model", "NVR", "--json"});
    EXPECT_EQ(same.err, "");
    EXPECT_TRUE(nlohmann::json::parse(same.out)["channels"][0].contains("camera"));
}

// A language file that is there and cannot be read is a missing one, with the reason.
TEST(CliLanguage, AnUnreadableFileIsAMissingOneWithItsReason) {
    TempDir dir;
    const std::string big = dir.Write("eng_lang_calculator.ini", "[CALCULATOR_DLG]\n" + std::string(2 << 20, ';'));
    const struct {
        const char* name;
        std::string path;
        std::string said;
    } cases[] = {
        {"missing", dir.path() + "/none.ini", "language file not found: " + dir.path() + "/none.ini"},
        {"2 MiB", big, "language file cannot be read: " + big + ": larger than 1 MiB, not read"},
        {"a read error", "/proc/self/mem", "language file cannot be read: /proc/self/mem: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ran text = Cli({"--capacity", "500", "--lang-file", c.path});
        EXPECT_EQ(text.code, 2);
        EXPECT_EQ(text.out, "");
        EXPECT_EQ(text.err, "durnell-cli: " + c.said + "\n");
        // The numbers come without words, as for any missing file.
        const Ran json = Cli({"--capacity", "500", "--json", "--lang-file", c.path});
        EXPECT_EQ(json.code, 0);
        EXPECT_EQ(json.out.substr(0, json.out.find(",\"dailyGB\"")),
                  R"({"text":null,"days":9,"hours":3,"reason":null)");
        EXPECT_EQ(json.err, "durnell-cli: " + c.said + "\n");
    }
}

TEST(CliSetup, EachFaultOfASetupFileHasItsOwnMessage) {
    TempDir dir;
    const std::string setup = R"({"format": "durnell-setup", "version": 1, "capacity": 500)";
    const std::string nested =
        dir.Write("nested.durnell", setup + R"(, "notes": )" + std::string(40, '[') + std::string(40, ']') + "}");
    const std::string unknown = dir.Write("unknown.durnell", setup + R"(, "cameraName": "Gate"})");
    const std::string unknownInChannel =
        dir.Write("channel.durnell", setup + R"(, "channel": [{}, {"cameraName": "Gate"}]})");
    const std::string huge = dir.Write("huge.durnell", setup + R"(, "disks": 1e400})");
    const std::string loop = dir.path() + "/loop.durnell";
    fs::create_symlink("loop.durnell", loop);
    const struct {
        std::vector<std::string> args;
        std::string message;  // after "durnell-cli: The setup "
    } cases[] = {
        {{"--setup", nested}, "nested.durnell\" cannot be opened. The file is nested too deeply."},
        {{"--setup", unknown}, "unknown.durnell\" cannot be opened. The file has an unknown key \"cameraName\"."},
        {{"--setup", unknownInChannel},
         "channel.durnell\" cannot be opened. The file has an unknown key \"channel 2: cameraName\"."},
        {{"--setup", huge}, "huge.durnell\" cannot be opened. The file holds a number too large to read."},
        {{"--setup", loop}, "loop.durnell\" cannot be opened. The path is a loop of symbolic links."},
        {{"--capacity", "500", "--save-setup", loop},
         "loop.durnell\" cannot be saved. The path is a loop of symbolic links."},
        {{"--capacity", "500", "--save-setup", "/proc/a.durnell"},
         "a.durnell\" cannot be saved. New files cannot be created in this folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Ran run = Cli(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "durnell-cli: The setup \"" + c.message + "\n");
    }
}

// A line that is not JSON says so, whatever fault comes before the one that makes it no JSON.
TEST(CliBatch, ANumberTooLargeInALineThatIsNoJsonIsNoJson) {
    const struct {
        const char* line;
        const char* answer;
    } cases[] = {
        {R"({"capacity":1e400,"disks":tru})", R"({"error":"the line is not valid JSON"})"},
        {R"({"capacity":500,"channel":[{"bitrate":1e400},{"record":tru}]})",
         R"({"error":"the line is not valid JSON"})"},
        {R"({"capacity":1e400,"disks":2} x)", R"({"error":"the line is not valid JSON"})"},
        {R"({"capacity":1e400,"disks":true})", R"({"error":"the line holds a number too large to read"})"},
        {R"({"capacity":500,"channel":[{"bitrate":-1e400}]})",
         R"({"error":"the line holds a number too large to read"})"},
    };
    for (const auto& c : cases) {
        const Ran run = Cli({"--batch"}, std::string(c.line) + "\n");
        EXPECT_EQ(run.out, std::string(c.answer) + "\n") << c.line;
    }
}

}  // namespace
