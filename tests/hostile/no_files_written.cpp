// The programs read their language files, Option.ini and the registry file, and write nothing:
// not in the home folder, the XDG folders, the temporary folder or the working folder.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Every entry below root, relative, with a mark for folders.
std::vector<std::string> Tree(const std::string& root) {
    // Paths and a folder mark are all that is recorded, so two lists differ when an entry appears,
    // disappears or changes between file and folder.
    std::vector<std::string> entries;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    // The iterator's order is unspecified, and the lists are compared element by element.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// SetUp builds a private set of user folders and lists it once, Run starts a program with only
// env_ plus its overrides, and ExpectNothingWritten lists the folders again. GoogleTest makes a
// new fixture for each test, so no test sees another's folders.
class NoFilesWritten : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home", "config", "cache", "data", "tmp"}) home_.MakeFolder(folder);
        // Mode 0700 because Qt accepts only a runtime folder closed to group and others.
        ASSERT_EQ(mkdir((home_.path() + "/runtime").c_str(), 0700), 0);
        env_ = {"HOME=" + home_.path() + "/home",
                "XDG_CONFIG_HOME=" + home_.path() + "/config",
                "XDG_CACHE_HOME=" + home_.path() + "/cache",
                "XDG_DATA_HOME=" + home_.path() + "/data",
                "XDG_RUNTIME_DIR=" + home_.path() + "/runtime",
                "TMPDIR=" + home_.path() + "/tmp",
                "PATH=/usr/local/bin:/usr/bin:/bin",
                "DURNELL_REGISTRY=" + std::string(DURNELL_SOURCE_DIR) + "/res/registry/language-eng.reg"};
        // The sanitizer builds read their options from the environment.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) env_.push_back(std::string(name) + "=" + value);
        // Listed after the folders are made, so they belong to the starting state.
        homeBefore_ = Tree(home_.path());
        // Five folders from the loop and runtime. A fatal failure here keeps the test body from
        // running.
        ASSERT_EQ(homeBefore_.size(), 6u);
        ASSERT_TRUE(Tree(work_.path()).empty());
    }

    // Runs the program in the empty working folder; its output is kept apart in io_. An entry of
    // extraEnv replaces the variable of that name; "NAME" alone removes it.
    int Run(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {},
            const std::string& input = "") {
        // A copy, so an override lasts for one run.
        std::vector<std::string> env = env_;
        for (const std::string& extra : extraEnv) {
            // Without "=" find gives npos and substr keeps the whole entry: "TMPDIR" removes the
            // variable, while "XDG_RUNTIME_DIR=" leaves it set but empty.
            const std::string name = extra.substr(0, extra.find('='));
            // The "=" in the prefix keeps a name from matching a longer one that begins with it.
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(name + "="); });
            if (extra.find('=') != std::string::npos) env.push_back(extra);
        }
        const std::string in = io_.Write("in", input);
        // Input, output and errors lie in io_, outside both compared trees, so the capture itself
        // is not taken for a write by the program.
        const int code = RunChild(args, env, work_.path(), in, io_.path() + "/out", io_.path() + "/err");
        out_ = FileText(io_.path() + "/out");
        err_ = FileText(io_.path() + "/err");
        return code;
    }

    // Compares with the state from SetUp, so one call covers all the runs made so far in the test.
    void ExpectNothingWritten(const char* what) {
        EXPECT_EQ(Tree(home_.path()), homeBefore_) << what << " wrote into the home, XDG or temporary folders";
        EXPECT_EQ(Tree(work_.path()), std::vector<std::string>()) << what << " wrote into the working folder";
    }

    TempDir home_, work_, io_;
    std::vector<std::string> env_, homeBefore_;
    std::string out_, err_;
};

const std::string kCli = std::string(DURNELL_BIN_DIR) + "/durnell-cli";

TEST_F(NoFilesWritten, CommandLinePlainJsonAndBatch) {
    EXPECT_EQ(Run({kCli, "--capacity", "500"}), 0) << err_;
    EXPECT_EQ(out_, "9 days 3 hours\n");
    EXPECT_EQ(Run({kCli, "--capacity", "500", "--json", "--language", "kor"}), 0) << err_;
    EXPECT_NE(out_.find("\"days\":9"), std::string::npos) << out_;
    EXPECT_EQ(Run({kCli, "--batch"}, {}, "{\"capacity\": 500}\nnot json\n{\"model\": \"NVR\", \"capacity\": 4000}\n"),
              0)
        << err_;
    // Three lines went in, and "not json" is answered too without changing the exit code of 0.
    EXPECT_EQ(std::count(out_.begin(), out_.end(), '\n'), 3) << out_;
    EXPECT_EQ(Run({kCli, "--capacity", "0"}), 2);
    ExpectNothingWritten("durnell-cli");
}

TEST_F(NoFilesWritten, TheWindow) {
    const std::string program = std::string(DURNELL_BIN_DIR) + "/durnell";
    if (!fs::exists(program)) GTEST_SKIP() << "the window is not built";
    EXPECT_EQ(Run({program}, {"QT_QPA_PLATFORM=offscreen", "DURNELL_QUIT_AFTER_FIRST_PAINT=1"}), 0) << err_;
    ExpectNothingWritten("durnell");
}

// Qt makes a runtime folder when it finds none: $XDG_RUNTIME_DIR, else <TMPDIR>/runtime-<user>, and
// "/runtime-<user>" when TMPDIR names a missing folder.
TEST_F(NoFilesWritten, TheWindowWithoutARuntimeFolder) {
    const std::string program = std::string(DURNELL_BIN_DIR) + "/durnell";
    if (!fs::exists(program)) GTEST_SKIP() << "the window is not built";
    const std::string rootFallback = "/runtime-" + std::string(getpwuid(geteuid())->pw_name);
    // Noted before the first run, so a folder that was already there is neither blamed on the
    // program nor removed.
    const bool rootFallbackThere = fs::exists(rootFallback);
    const std::string home = home_.path();
    // The cache folder serves below as a runtime folder open to others; modes are not part of
    // Tree, so the comparison still holds.
    ASSERT_EQ(chmod((home + "/cache").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::vector<std::string> env;
    };
    // The missing folders lie inside the compared tree: if Qt made one, "runtime/missing/" would
    // show up as a new entry.
    const Case cases[] = {
        {"no XDG_RUNTIME_DIR", {"XDG_RUNTIME_DIR"}},
        {"XDG_RUNTIME_DIR empty", {"XDG_RUNTIME_DIR="}},
        {"XDG_RUNTIME_DIR names a missing folder", {"XDG_RUNTIME_DIR=" + home + "/runtime/missing"}},
        {"XDG_RUNTIME_DIR open to others", {"XDG_RUNTIME_DIR=" + home + "/cache"}},
        {"XDG_RUNTIME_DIR a device", {"XDG_RUNTIME_DIR=/dev/null"}},
        {"no XDG_RUNTIME_DIR, TMPDIR missing", {"XDG_RUNTIME_DIR", "TMPDIR=" + home + "/tmp/missing"}},
        {"no XDG_RUNTIME_DIR, no TMPDIR", {"XDG_RUNTIME_DIR", "TMPDIR"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        env.insert(env.end(), {"QT_QPA_PLATFORM=offscreen", "DURNELL_QUIT_AFTER_FIRST_PAINT=1"});
        EXPECT_EQ(Run({program}, env), 0) << c.name << err_;
        // Qt's complaints about the runtime folder carry this class name on the error output.
        EXPECT_EQ(err_.find("QStandardPaths"), std::string::npos) << c.name << err_;
        ExpectNothingWritten(c.name);
        // Removing the folder lets the next case start without it, so one failure does not spread
        // to the cases after it.
        if (!rootFallbackThere) {
            EXPECT_FALSE(fs::exists(rootFallback)) << c.name;
            rmdir(rootFallback.c_str());  // made by this run: not left behind
        }
    }
}

}  // namespace
