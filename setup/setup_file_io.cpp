// The setup file on disk: read through the program's one file reader, written atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "file_read.h"
#include "setup_file.h"

namespace durnell_setup {

namespace {

SetupError Problem(SetupProblem problem, std::string key = {}, long long number = 0, std::string detail = {}) {
    return SetupError{problem, std::move(key), number, std::move(detail)};
}

WriteCall& WriteFunction() {
    static WriteCall call = nullptr;
    return call;
}

long WriteBytes(int fd, const void* data, std::size_t size) {
    if (WriteFunction()) return WriteFunction()(fd, data, size);
    return ::write(fd, data, size);
}

}  // namespace

FileBytes ReadSetupBytes(const std::string& path, std::size_t maxBytes) {
    // The program's one file reader: regular files only, opened without blocking, bounded; silent,
    // as the caller words the problem.
    FileRead file = ReadFileBytes(path, maxBytes, FileReadReport::Silent);
    FileBytes result;
    switch (file.outcome) {
        case FileRead::Outcome::Read:
            result.bytes = std::move(file.bytes);
            break;
        case FileRead::Outcome::Missing:
            result.error = Problem(SetupProblem::FileMissing);
            break;
        case FileRead::Outcome::Unreadable:
            switch (file.refusal) {
                case FileRead::Refusal::NotRegular:
                    result.error = Problem(SetupProblem::NotAFile, {}, 0, file.reason);
                    break;
                case FileRead::Refusal::TooLarge:
                    result.error = Problem(SetupProblem::TooLarge, {}, 0, file.reason);
                    break;
                case FileRead::Refusal::NoPermission:
                    result.error = Problem(SetupProblem::NoPermission, {}, 0, file.reason);
                    break;
                default:
                    result.error = Problem(SetupProblem::ReadFailed, {}, 0, file.reason);
                    break;
            }
            break;
    }
    return result;
}

SetupRead ReadSetupFile(const std::string& path) {
    FileBytes file = ReadSetupBytes(path);
    if (file.error) return {{}, file.error};
    return ParseSetup(file.bytes);
}

SetupProblem WriteProblem(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return SetupProblem::FolderMissing;
        case EACCES:
        case EPERM:
        case EROFS:
            return SetupProblem::FolderNotWritable;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SetupProblem::DiskFull;
        default:
            return SetupProblem::WriteFailed;
    }
}

void SetWriteCallForTesting(WriteCall call) { WriteFunction() = call; }

SetupError WriteSetupFile(const std::string& path, std::string_view text) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return Problem(SetupProblem::WriteFailed);
    std::string temp = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Problem(WriteProblem(errno));

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Problem(WriteProblem(error));
    };
    // The new file keeps the old one's permissions; a new one gets what the umask allows.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail(errno);
    for (std::size_t done = 0; done < text.size();) {
        const long n = WriteBytes(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Problem(WriteProblem(error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Problem(WriteProblem(error));
    }
    return {};
}

}  // namespace durnell_setup
