#include "file_write.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using Refusal = FileWrite::Refusal;

FileWriteCalls& Calls() {
    static FileWriteCalls calls{::write, ::fsync};
    return calls;
}

FileWrite Refused(Refusal refusal) {
    switch (refusal) {
        case Refusal::NotRegular:
            return {refusal, "not a regular file"};
        case Refusal::LinkLoop:
            return {refusal, "a loop of symbolic links"};
        case Refusal::DanglingLink:
            return {refusal, "a symbolic link to a file that does not exist"};
        case Refusal::CannotCreate:
            return {refusal, "new files cannot be created in this folder"};
        default:
            return {refusal, "the file could not be written"};
    }
}

// A failed system call: its errno as a refusal and in words.
FileWrite Failed(int error) {
    const Refusal refusal = WriteRefusalOf(error);
    if (refusal == Refusal::LinkLoop) return Refused(refusal);
    return {refusal, std::strerror(error)};
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where the bytes go: the path itself (a regular file or a new name), or the regular file its
// links lead to, by the name realpath gives it so that the temporary file can sit beside it.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;  // of the file replaced
    uid_t owner = 0;
    gid_t group = 0;
};

// Whether a path's links pass through /proc. A link there (/dev/stdout is /proc/self/fd/1) stands
// for a file some process has open: a new file renamed over its name would leave that process
// writing to a file that no longer has one.
bool ThroughProc(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {  // a longer chain is a loop, which the lookup refuses
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        const std::size_t slash = at.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        struct statfs fs;
        if (::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) return true;
        char next[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), next, sizeof next - 1);
        if (n < 0) return false;
        next[n] = '\0';
        at = next[0] == '/' || slash == std::string::npos ? std::string(next) : at.substr(0, slash + 1) + next;
    }
    return false;
}

FileWrite FindTarget(const std::string& path, Target& target) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return Failed(errno);
        target.path = path;  // a new name; its folder is checked when the file is made
        return {};
    }
    if (!S_ISLNK(st.st_mode)) {
        if (!S_ISREG(st.st_mode)) return Refused(Refusal::NotRegular);
        target = {path, true, st.st_mode, st.st_uid, st.st_gid};
        return {};
    }
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) {
        // A link to nothing is refused: a new file where a link points is a trap as often as not.
        if (errno == ENOENT || errno == ENOTDIR) return Refused(Refusal::DanglingLink);
        return Failed(errno);
    }
    if (!S_ISREG(named.st_mode) || ThroughProc(path)) return Refused(Refusal::NotRegular);
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return Failed(errno);
    target = {real, true, named.st_mode, named.st_uid, named.st_gid};
    std::free(real);
    // A link of /proc may name a file that has no name any more, or another one by now.
    struct stat resolved;
    if (::stat(target.path.c_str(), &resolved) != 0 || resolved.st_dev != named.st_dev ||
        resolved.st_ino != named.st_ino)
        return Refused(Refusal::Failed);
    return {};
}

// Six letters that make a temporary name unlikely to be taken; O_EXCL decides in the end.
std::string RandomSuffix() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        std::uint64_t seed = static_cast<std::uint64_t>(std::time(nullptr)) * 2654435761u ^
                             static_cast<std::uint64_t>(::getpid()) << 20 ^ ++counter;
        for (unsigned char& b : bytes) {
            b = static_cast<unsigned char>(seed);
            seed = seed * 6364136223846793005u + 1442695040888963407u;
        }
    }
    std::string suffix;
    for (const unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

// A new temporary file beside the target, ".name.XXXXXX"; the umask applies to its permissions.
int CreateTemporary(const std::string& folder, const std::string& name, std::string& temp) {
    constexpr std::size_t kSuffix = 8;  // the dots and six letters
    const std::string shortName = name.substr(0, NAME_MAX - kSuffix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "." + shortName + "." + RandomSuffix();
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

FileWrite::Refusal WriteRefusalOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return Refusal::FolderMissing;
        case EACCES:
        case EPERM:
        case EROFS:
            return Refusal::NoPermission;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Refusal::DiskFull;
        case ELOOP:
            return Refusal::LinkLoop;
        default:
            return Refusal::Failed;
    }
}

FileWriteCalls SetFileWriteCallsForTesting(FileWriteCalls calls) {
    const FileWriteCalls previous = Calls();
    Calls() = calls;
    return previous;
}

FileWrite WriteFileAtomically(const std::string& path, std::string_view bytes) {
    Target target;
    if (FileWrite found = FindTarget(path, target); !found.ok()) return found;
    const std::size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : target.path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return Refused(Refusal::NotRegular);

    std::string temp;
    const int fd = CreateTemporary(folder, name, temp);
    if (fd < 0) {
        const int error = errno;
        // /proc says "no such file" for any new name in a folder that plainly exists.
        if (error == ENOENT && IsFolder(folder)) return Refused(Refusal::CannotCreate);
        return Failed(error);
    }
    const auto fail = [&](int error, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return Failed(error);
    };
    // The replaced file's owner and group where the system lets us give them (root saving over
    // another user's file); a user's own save keeps them anyway. Set-id bits are not carried over.
    if (target.exists) {
        [[maybe_unused]] const int owned = ::fchown(fd, target.owner, target.group);
        if (::fchmod(fd, target.mode & 0777) != 0) return fail(errno, true);
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = Calls().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC, true);
        done += static_cast<std::size_t>(n);
    }
    // The data is on the disk before the name points at it; else a crash could leave an empty file.
    if (Calls().fsync(fd) != 0) return fail(errno, true);
    if (::close(fd) != 0) return fail(errno, false);
    // Something else may have taken the name since it was looked at: only a regular file is replaced.
    struct stat now;
    if (::lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        ::unlink(temp.c_str());
        return Refused(Refusal::NotRegular);
    }
    if (::rename(temp.c_str(), target.path.c_str()) != 0) return fail(errno, false);
    // The rename itself on the disk; a file system that cannot sync a folder has nothing to lose.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}
