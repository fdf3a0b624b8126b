#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "file_write.h"
#include "temp_dir.h"
#include "test_hooks.h"
#include "write_targets.h"

namespace {

using Refusal = FileWrite::Refusal;

// A pipe this process holds open, as a program holds its standard output.
class OwnPipe {
public:
    OwnPipe() { EXPECT_EQ(pipe(fds_), 0); }
    ~OwnPipe() {
        close(fds_[0]);
        close(fds_[1]);
    }
    int writeEnd() const { return fds_[1]; }

private:
    int fds_[2] = {-1, -1};
};

TEST(FileWrite, OnlyARegularFileOrANewNameIsWritten) {
    const OwnPipe output;
    for (const WriteTarget& t : HostileWriteTargets()) {
        SCOPED_TRACE(t.name);
        TempDir dir;
        const FileWrite w = WriteFileAtomically(t.make(dir.path(), output.writeEnd()), "new bytes");
        EXPECT_EQ(w.refusal, t.refusal);
        EXPECT_EQ(w.reason, t.reason);
        EXPECT_EQ(CheckAfterWrite(t, dir.path(), "new bytes"), "");
    }
}

std::string Slurp(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY);
    char buffer[256];
    for (ssize_t n; fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    if (fd >= 0) close(fd);
    return text;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(FileWrite, PermissionsOfTheOldFileOrOfTheUmask) {
    TempDir dir;
    const std::string old = dir.Write("old", "old");
    ASSERT_EQ(chmod(old.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(old, "new").ok());
    EXPECT_EQ(ModeOf(old), 0640u);

    // Set-id bits stay behind with the old file.
    ASSERT_EQ(chmod(old.c_str(), 04750), 0);
    ASSERT_TRUE(WriteFileAtomically(old, "newer").ok());
    EXPECT_EQ(ModeOf(old), 0750u);

    const mode_t mask = umask(027);
    const FileWrite fresh = WriteFileAtomically(dir.path() + "/fresh", "new");
    umask(mask);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(ModeOf(dir.path() + "/fresh"), 0640u);
    EXPECT_EQ(Slurp(dir.path() + "/fresh"), "new");
}

// Saved as root over another user's file, the file keeps its owner and group; a user saving over
// a file of their own keeps them as they are.
TEST(FileWrite, AReplacedFileKeepsItsOwnerAndGroup) {
    TempDir dir;
    const std::string old = dir.Write("theirs", "old");
    const uid_t owner = geteuid() == 0 ? 4321 : geteuid();
    const gid_t group = geteuid() == 0 ? 8765 : getegid();
    ASSERT_EQ(chown(old.c_str(), owner, group), 0);
    ASSERT_TRUE(WriteFileAtomically(old, "new").ok());
    struct stat st {};
    ASSERT_EQ(stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(Slurp(old), "new");
}

// /dev/stdout, or /proc/self/fd/N, of a program whose output goes to a regular file: a new file
// renamed over that file's name would leave the output going to a file without a name. Refused,
// and the open file is left as it is.
TEST(FileWrite, ALinkThroughProcToAnOpenFileIsRefused) {
    TempDir dir;
    const std::string out = dir.Write("out.txt", "printed so far");
    const int fd = open(out.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    struct stat before {
    }, after{};
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    for (const std::string& path : {"/proc/self/fd/" + std::to_string(fd), "/dev/fd/" + std::to_string(fd)}) {
        SCOPED_TRACE(path);
        const FileWrite w = WriteFileAtomically(path, "a setup");
        EXPECT_EQ(w.refusal, Refusal::NotRegular);
        EXPECT_EQ(w.reason, "not a regular file");
    }
    close(fd);
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Slurp(out), "printed so far");
}

// Something else put at the path while the bytes are written is not replaced.
std::string g_swapped;
ssize_t SwapForAFifoThenWrite(int fd, const void* data, std::size_t size) {
    unlink(g_swapped.c_str());
    EXPECT_EQ(mkfifo(g_swapped.c_str(), 0600), 0);
    return ::write(fd, data, size);
}

TEST(FileWrite, APathTakenByAFifoWhileWritingIsNotReplaced) {
    TempDir dir;
    g_swapped = dir.Write("site.out", "old");
    {
        const ScopedHook<FileWriteCalls> swap(SetFileWriteCallsForTesting,
                                              FileWriteCalls{&SwapForAFifoThenWrite, ::fsync});
        EXPECT_EQ(WriteFileAtomically(g_swapped, "new").refusal, Refusal::NotRegular);
    }
    EXPECT_EQ(StandingThere(g_swapped), "fifo");
    EXPECT_EQ(CheckAfterWrite({"", {}, Refusal::NotRegular, "", "", {{"site.out", "fifo"}}, ""}, dir.path(), ""), "");
}

TEST(FileWrite, ErrnoOfWritingNamesTheRefusal) {
    const struct {
        int error;
        Refusal refusal;
    } cases[] = {
        {ENOENT, Refusal::FolderMissing}, {ENOTDIR, Refusal::FolderMissing},
        {EACCES, Refusal::NoPermission},  {EROFS, Refusal::NoPermission},
        {ENOSPC, Refusal::DiskFull},      {EDQUOT, Refusal::DiskFull},
        {ELOOP, Refusal::LinkLoop},       {EIO, Refusal::Failed},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteRefusalOf(c.error), c.refusal) << c.error;
}

}  // namespace
