/*
 * Reads files of many kinds through ReadFileBytes and ReadOpenFile and checks the outcome, the
 * reason and what reaches standard error. A path is looked at first and opened afterwards, and the
 * tests also change the file between those two steps. The size limit is tried on files and on
 * pipes, which tell no size beforehand. The later tests cover the identity that tells one state of
 * a file from another, and the decoding of bytes into text once they are read.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "file_read.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "text_file.h"

namespace {

namespace fs = std::filesystem;
using Outcome = FileRead::Outcome;

struct ReadCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // the path read
    Outcome outcome;
    std::string reason;  // for Unreadable
    // Not compared for files under /proc, whose length varies; those need only be non-empty.
    std::size_t size;    // bytes read for Read
    // Independent of the outcome: a folder, a pipe or a device is Unreadable yet silent, while a
    // loop of links, a read error or an oversized file is also reported.
    bool reported;       // a line on standard error
};

TEST(FileRead, EveryKindOfPathGivesAnOutcome) {
    // The two cases around the limit capture this string by reference, so it has to be declared
    // before the table and outlive it.
    const std::string limit(kFileReadLimit, 'x');
    const ReadCase cases[] = {
        {"a small file", [](const TempDir& d) { return d.Write("f", "abc"); }, Outcome::Read, "", 3, false},
        {"an empty file", [](const TempDir& d) { return d.Write("f", ""); }, Outcome::Read, "", 0, false},
        {"exactly the limit", [&](const TempDir& d) { return d.Write("f", limit); }, Outcome::Read, "", kFileReadLimit,
         false},
        {"one byte beyond the limit", [&](const TempDir& d) { return d.Write("f", limit + "x"); }, Outcome::Unreadable,
         "larger than 1 MiB, not read", 0, true},
        {"no file", [](const TempDir& d) { return d.path() + "/none"; }, Outcome::Missing, "", 0, false},
        {"an empty path", [](const TempDir&) { return std::string(); }, Outcome::Missing, "", 0, false},
        {"a folder", [](const TempDir& d) { return d.MakeFolder("f"); }, Outcome::Unreadable, "not a regular file", 0,
         false},
        {"a named pipe, never opened",
         [](const TempDir& d) {
             const std::string p = d.path() + "/fifo";
             // A plain open for reading would wait here for a writer that never comes, so the type
             // has to be known from the look at the path.
             EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
             return p;
         },
         Outcome::Unreadable, "not a regular file", 0, false},
        {"a device", [](const TempDir&) { return std::string("/dev/null"); }, Outcome::Unreadable, "not a regular file",
         0, false},
        // Opening a socket fails with an error of its own: it is refused before.
        {"a UNIX socket, never opened", [](const TempDir& d) { return MakeUnixSocket(d.path() + "/socket"); },
         Outcome::Unreadable, "not a regular file", 0, false},
        {"a loop of links",
         [](const TempDir& d) {
             const std::string p = d.path() + "/loop";
             // The target is relative to the link's own folder, so the link points at itself and
             // following it can never end.
             fs::create_symlink("loop", p);
             return p;
         },
         Outcome::Unreadable, "a loop of symbolic links", 0, true},
        {"a link to nothing",
         [](const TempDir& d) {
             const std::string p = d.path() + "/dangling";
             // Nothing named "gone" is created, so following the link finds no file: that counts
             // as Missing, not as Unreadable, and stays silent.
             fs::create_symlink("gone", p);
             return p;
         },
         Outcome::Missing, "", 0, false},
        {"a link to a process's memory: a read error",
         [](const TempDir& d) {
             const std::string p = d.path() + "/mem";
             // The look finds a regular file and the open succeeds, but nothing is mapped at
             // address 0, so the failure comes from the read itself.
             fs::create_symlink("/proc/self/mem", p);
             return p;
         },
         Outcome::Unreadable, "Input/output error", 0, true},
        {"a file of /proc that tells no size is read to its end",
         [](const TempDir&) { return std::string("/proc/self/limits"); }, Outcome::Read, "", 0, false},
    };
    for (const ReadCase& c : cases) {
        // A new folder for each case, so the name "f" used by several of them never meets a
        // leftover.
        TempDir dir;
        const std::string path = c.make(dir);
        // Captured around the read alone, so the text checked below is what ReadFileBytes wrote
        // and nothing from preparing the case.
        testing::internal::CaptureStderr();
        const FileRead r = ReadFileBytes(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.reason, c.reason) << c.name;
        if (c.outcome == Outcome::Read) {
            // A file of /proc tells no size but has something to read.
            if (path.starts_with("/proc")) {
                EXPECT_NE(r.bytes, "") << c.name;
            } else {
                EXPECT_EQ(r.bytes.size(), c.size) << c.name;
            }
        }
        // Checked in both directions: a case that should be silent fails on any output, and a
        // reported one fails on none.
        EXPECT_EQ(err.empty(), !c.reported) << c.name << ": " << err;
        if (c.reported) {
            EXPECT_NE(err.find(path + ": " + c.reason + "\n"), std::string::npos) << c.name << ": " << err;
        }
    }
}

// Descriptors that tell no size: the limit holds while reading, and a read that would wait fails.
TEST(FileRead, OpenDescriptorsWithoutASize) {
    int fds[2];
    // Non-blocking, because the first read meets an empty pipe whose write end is still open: it
    // fails at once with EAGAIN, where a blocking pipe would hang the test.
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    EXPECT_EQ(ReadOpenFile(fds[0]).reason, "would block, not read");
    ASSERT_EQ(write(fds[1], "0123456789", 10), 10);
    close(fds[1]);
    // Ten bytes wait in the pipe against a limit of nine, so the excess shows up only while
    // reading. The reason names the limit passed in, not the default one.
    const FileRead tooMuch = ReadOpenFile(fds[0], 9);
    EXPECT_EQ(tooMuch.outcome, Outcome::Unreadable);
    EXPECT_EQ(tooMuch.reason, "larger than 9 bytes, not read");
    close(fds[0]);

    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "0123456789", 10), 10);
    // This pipe blocks, so the write end must be closed before the read: after the tenth byte the
    // reader needs an end of file to learn that nothing follows.
    close(fds[1]);
    // The limit is inclusive: ten bytes pass a limit of ten.
    const FileRead enough = ReadOpenFile(fds[0], 10);
    EXPECT_EQ(enough.outcome, Outcome::Read);
    EXPECT_EQ(enough.bytes, "0123456789");
    close(fds[0]);
}

// A regular file swapped for a FIFO between the look and the open, as another process could: the
// open must not wait for a writer. A watchdog releases an open that waits and fails the test.
TEST(FileRead, AFifoSwappedInBeforeTheOpenIsNotWaitedFor) {
    TempDir dir;
    const std::string path = dir.Write("swapped.ini", "[CALCULATOR_DLG]\n");
    // Runs inside ReadFileBytes, after the path was seen to be a regular file. The refusal
    // expected below can therefore come only from a second check, made after the open.
    const ScopedHook<FileLookHook> swap(SetBetweenLookAndOpenForTesting, [](const std::string& p) {
        unlink(p.c_str());
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
    });
    std::promise<FileRead> done;
    std::future<FileRead> result = done.get_future();
    // The read has a thread of its own so that this one can time it. The thread uses the promise
    // and the path by reference, so it must be joined before they go out of scope.
    std::thread reader([&] { done.set_value(ReadFileBytes(path)); });
    const bool waited = result.wait_for(std::chrono::seconds(3)) != std::future_status::ready;
    if (waited) {
        // A writer lets the waiting open go on, so the test ends instead of hanging.
        const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        // The writer stays open until the read has finished; the FIFO then has both ends for as
        // long as the reader needs it.
        result.wait();
        if (writer >= 0) close(writer);
    }
    reader.join();
    EXPECT_FALSE(waited) << "the open waited for a writer of the FIFO";
    // A future gives its value once, so the result is moved out here and checked from the local
    // copy.
    const FileRead read = result.get();
    EXPECT_EQ(read.outcome, Outcome::Unreadable);
    EXPECT_EQ(read.reason, "not a regular file");
}

TEST(FileRead, IdentityChangesWithTheContent) {
    TempDir dir;
    const std::string path = dir.Write("f", "one");
    FileIdentity before, same, after;
    ASSERT_TRUE(CurrentFileIdentity(path, before));
    ASSERT_TRUE(CurrentFileIdentity(path, same));
    // The identity delivered with the bytes must equal the one asked for by path, or a comparison
    // between the two would report a change that never happened.
    EXPECT_EQ(ReadFileBytes(path).identity, before);
    EXPECT_EQ(before, same);
    // Five bytes replace three, so the files differ in size even if both writes fall within the
    // same clock tick.
    dir.Write("f", "three");
    ASSERT_TRUE(CurrentFileIdentity(path, after));
    EXPECT_FALSE(after == before);
    // Neither a folder nor a missing name has an identity, and the call says so by returning
    // false.
    EXPECT_FALSE(CurrentFileIdentity(dir.path(), after));
    EXPECT_FALSE(CurrentFileIdentity(dir.path() + "/none", after));
}

struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string text;
    bool utf8;
};

TEST(TextFile, TheEncodingIsDecidedForTheWholeFile) {
    // The UTF-16 rows give their length of 8 because the literals contain NUL bytes. In the
    // little-endian one 45 CC is U+CC45, which becomes EC B1 85 in UTF-8; the big-endian row holds
    // the same character as CC 45.
    const EncodingCase cases[] = {
        {"ASCII", "a=b\n", "a=b\n", true},
        {"UTF-8 without a mark", "k=\xEC\xB1\x85\n", "k=\xEC\xB1\x85\n", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBFk=v", "k=v", true},
        {"UTF-16LE", std::string("\xFF\xFEk\0=\0\x45\xCC", 8), "k=\xEC\xB1\x85", true},
        {"UTF-16BE", std::string("\xFE\xFF\0k\0=\xCC\x45", 8), "k=\xEC\xB1\x85", true},
        // "책" in CP949 is a valid UTF-8 pair; the other line is not UTF-8, so neither is the file.
        {"CP949 with a pair that looks like UTF-8", "a=\xC3\xA5\nb=\xC0\xCF\n", "a=\xC3\xA5\nb=\xC0\xCF\n", false},
    };
    for (const EncodingCase& c : cases) {
        // Works on bytes already in memory, so no file is needed. A mark at the front is dropped
        // from the text, and bytes that are not UTF-8 come back unchanged with the flag false.
        const TextFile file = DecodeTextFile(c.bytes);
        EXPECT_EQ(file.text, c.text) << c.name;
        EXPECT_EQ(file.utf8, c.utf8) << c.name;
    }
}

}  // namespace
