/*
 * Reads a whole regular file into memory up to a size limit and says how it went: read, nothing
 * there, or unreadable with a refusal and a reason. ReadFileBytes looks at the path, opens it,
 * looks again at the open file and hands the descriptor to ReadOpenFile, which reads to the end
 * and leaves closing to its caller. The identity kept with the bytes can be compared with a later
 * CurrentFileIdentity to tell whether the file has changed. The test hook runs between the look
 * and the open and is shared by the whole process.
 */
#include "file_read.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    return id;
}

using Refusal = FileRead::Refusal;

FileRead Unreadable(Refusal refusal, std::string reason) {
    FileRead r;
    r.outcome = FileRead::Outcome::Unreadable;
    r.refusal = refusal;
    r.reason = std::move(reason);
    return r;
}

// A failed system call: its errno as a refusal and in words.
FileRead Unreadable(int error) {
    if (error == ELOOP) return Unreadable(Refusal::LinkLoop, "a loop of symbolic links");
    return Unreadable(error == EACCES || error == EPERM ? Refusal::NoPermission : Refusal::Failed,
                      std::strerror(error));
}

std::string TooLarge(std::size_t limit) {
    // A limit of 65536 is worded "64 KiB", while 1500 stays "1500 bytes".
    const std::string size = limit % (1 << 20) == 0 ? std::to_string(limit >> 20) + " MiB"
                             : limit % 1024 == 0    ? std::to_string(limit >> 10) + " KiB"
                                                    : std::to_string(limit) + " bytes";
    return "larger than " + size + ", not read";
}

FileLookHook& BetweenLookAndOpen() {
    static FileLookHook hook = nullptr;
    return hook;
}

// One line on standard error for a file that is there and still cannot be used.
void Report(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, path.c_str(), reason.c_str());
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
}

FileRead ReadOpenFile(int fd, std::size_t limit) {
    FileRead r;
    struct stat st;
    if (fstat(fd, &st) != 0) return Unreadable(errno);
    // Taken before the first read, so a change made while reading shows as a different identity
    // later, if it alters the size or time.
    r.identity = IdentityOf(st);
    // Files of /proc tell no size; a real file says it before anything is read.
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit)
        return Unreadable(Refusal::TooLarge, TooLarge(limit));
    const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    // One byte more than the size leaves room for the final read that returns 0, so an unchanged
    // file of 5000 bytes is read without growing the buffer.
    r.bytes.resize(expected < 4096 ? 4096 : expected + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == r.bytes.size()) {
            if (used > limit) return Unreadable(Refusal::TooLarge, TooLarge(limit));
            // Growing stops at one byte over the limit, just enough to notice a file that is too
            // large: with a limit of 10000 the sizes can go 4096, 8192, 10001.
            r.bytes.resize(std::min(used * 2, limit + 1));
        }
        const ssize_t n = read(fd, r.bytes.data() + used, r.bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return Unreadable(Refusal::WouldBlock, "would block, not read");
            return Unreadable(errno);
        }
        used += static_cast<std::size_t>(n);
        if (used > limit) return Unreadable(Refusal::TooLarge, TooLarge(limit));
    }
    r.bytes.resize(used);
    r.bytes.shrink_to_fit();
    r.outcome = FileRead::Outcome::Read;
    return r;
}

FileRead ReadFileBytes(const std::string& path, std::size_t limit, FileReadReport report) {
    struct stat st;
    if (path.empty()) return FileRead{};
    if (stat(path.c_str(), &st) != 0) {
        // Nothing there; anything else (a loop of links, a folder that may not be searched) is
        // there and cannot be read.
        if (errno == ENOENT || errno == ENOTDIR) return FileRead{};
        FileRead r = Unreadable(errno);
        if (report == FileReadReport::ToStandardError) Report(path, r.reason);
        return r;
    }
    // Opening a device can have effects of its own, and a pipe would wait for a writer.
    if (!S_ISREG(st.st_mode)) return Unreadable(Refusal::NotRegular, "not a regular file");
    if (BetweenLookAndOpen()) BetweenLookAndOpen()(path);
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place since stat, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // The file went away after stat found it, which counts as nothing there.
        if (errno == ENOENT) return FileRead{};
        FileRead r = Unreadable(errno);
        if (report == FileReadReport::ToStandardError) Report(path, r.reason);
        return r;
    }
    FileRead r;
    struct stat opened;
    // The path may have been replaced between the two looks.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        r = Unreadable(Refusal::NotRegular, "not a regular file");
    else
        r = ReadOpenFile(fd, limit);
    close(fd);
    // NotRegular stays silent here, as it does in the early return before the open.
    if (r.outcome == FileRead::Outcome::Unreadable && r.refusal != Refusal::NotRegular &&
        report == FileReadReport::ToStandardError)
        Report(path, r.reason);
    return r;
}

FileLookHook SetBetweenLookAndOpenForTesting(FileLookHook hook) {
    FileLookHook previous = std::move(BetweenLookAndOpen());
    BetweenLookAndOpen() = std::move(hook);
    return previous;
}

bool CurrentFileIdentity(const std::string& path, FileIdentity& identity) {
    struct stat st;
    // stat follows links, as the open above does. On false, identity is left as it was.
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity = IdentityOf(st);
    return true;
}
