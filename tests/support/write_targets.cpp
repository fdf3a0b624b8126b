/*
 * Sets up what may stand at a path before a write and judges what stands there afterwards. A row's
 * make builds its objects in a folder and returns the path to write to; after the write, the same
 * row and folder go to CheckAfterWrite. That compares the names listed in the row through
 * StandingThere and, for a written row, reads the new bytes through Content. Give every row a
 * fresh folder: the helper that makes links throws when the name is already taken.
 */
#include "write_targets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "temp_dir.h"

namespace fs = std::filesystem;
using Refusal = FileWrite::Refusal;

namespace {

// Missing parent folders are made first, so a name such as sub/real.out works. The stream is a
// temporary that closes at the end of its statement, so the bytes are in the file before the path
// is returned.
std::string Old(const std::string& dir, const std::string& name) {
    const fs::path file = fs::path(dir) / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "old";
    return file.string();
}

// The text of the link is stored as given, and a relative one is resolved from the link's own
// folder, not from the working directory. Its target need not exist, which the loop and the
// dangling row depend on.
std::string Link(const std::string& dir, const std::string& name, const std::string& to) {
    const std::string path = dir + "/" + name;
    fs::create_symlink(to, path);
    return path;
}

// A file that cannot be opened reads as an empty string, so a lost target shows up as missing
// bytes in CheckAfterWrite rather than as an exception.
std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

const std::vector<WriteTarget>& HostileWriteTargets() {
    // Built on the first call and kept for the whole run. Building the table touches no disk: the
    // objects appear only when a row's make is called.
    static const std::vector<WriteTarget> targets = {
        {"a new name",
         [](const std::string& d, int) { return d + "/new.out"; },
         Refusal::None,
         "",
         "",
         {{"new.out", "file"}},
         "new.out"},
        {"a regular file",
         [](const std::string& d, int) { return Old(d, "old.out"); },
         Refusal::None,
         "",
         "",
         {{"old.out", "file"}},
         "old.out"},
        {"a link to a regular file: written through, the link kept",
         [](const std::string& d, int) {
             Old(d, "target.out");
             return Link(d, "link.out", "target.out");
         },
         Refusal::None,
         "",
         "",
         {{"link.out", "link"}, {"target.out", "file"}},
         "target.out"},
        {"a link to a link to a file in another folder",
         [](const std::string& d, int) {
             // The two links count from different folders: chain.out leads to sub/hop below dir,
             // and hop's real.out means sub/real.out. A writer that resolved the second step from
             // dir would look for dir/real.out, which is not there.
             Old(d, "sub/real.out");
             Link(d, "sub/hop", "real.out");
             return Link(d, "chain.out", "sub/hop");
         },
         Refusal::None,
         "",
         "",
         {{"chain.out", "link"}, {"sub/hop", "link"}, {"sub/real.out", "file"}},
         "sub/real.out"},
        {"a device: a link to /dev/null",
         [](const std::string& d, int) { return Link(d, "null.out", "/dev/null"); },
         Refusal::NotRegular,
         "not a regular file",
         "It is not a regular file.",
         {{"null.out", "link"}, {"/dev/null", "character device"}},
         ""},
        {"a FIFO",
         [](const std::string& d, int) {
             // Opening a FIFO for writing normally waits until somebody reads from it, so a writer
             // that opens before it looks at the kind would hang here instead of refusing.
             const std::string path = d + "/fifo.out";
             mkfifo(path.c_str(), 0600);
             return path;
         },
         Refusal::NotRegular,
         "not a regular file",
         "It is not a regular file.",
         {{"fifo.out", "fifo"}},
         ""},
        {"a link to the standard output, /proc/self/fd/N",
         [](const std::string& d, int fd) { return Link(d, "stdout.out", "/proc/self/fd/" + std::to_string(fd)); },
         Refusal::NotRegular,
         "not a regular file",
         "It is not a regular file.",
         {{"stdout.out", "link"}},
         ""},
        {"a UNIX socket",
         [](const std::string& d, int) { return MakeUnixSocket(d + "/socket.out"); },
         Refusal::NotRegular,
         "not a regular file",
         "It is not a regular file.",
         {{"socket.out", "socket"}},
         ""},
        {"a folder",
         [](const std::string& d, int) {
             fs::create_directory(d + "/folder.out");
             return d + "/folder.out";
         },
         Refusal::NotRegular,
         "not a regular file",
         "It is not a regular file.",
         {{"folder.out", "folder"}},
         ""},
        {"a loop of links",
         [](const std::string& d, int) {
             // loop-b.out is made while its target is still missing; the second link closes the
             // circle a to b to a.
             Link(d, "loop-b.out", "loop-a.out");
             return Link(d, "loop-a.out", "loop-b.out");
         },
         Refusal::LinkLoop,
         "a loop of symbolic links",
         "The path is a loop of symbolic links.",
         {{"loop-a.out", "link"}, {"loop-b.out", "link"}},
         ""},
        {"a link to nothing",
         [](const std::string& d, int) { return Link(d, "dangling.out", "gone.out"); },
         Refusal::DanglingLink,
         "a symbolic link to a file that does not exist",
         "It is a symbolic link to a file that does not exist.",
         {{"dangling.out", "link"}, {"gone.out", "nothing"}},
         ""},
        {"a folder that does not exist",
         [](const std::string& d, int) { return d + "/none/x.out"; },
         Refusal::FolderMissing,
         "No such file or directory",
         "The folder does not exist.",
         {{"none", "nothing"}},
         ""},
        {"a folder that takes no new files: /proc",
         [](const std::string&, int) { return "/proc/durnell-test.out"; },
         Refusal::CannotCreate,
         "new files cannot be created in this folder",
         "New files cannot be created in this folder.",
         {{"/proc/durnell-test.out", "nothing"}},
         ""},
    };
    return targets;
}

std::string StandingThere(const std::string& path) {
    struct stat st;
    // lstat describes the name itself and not what a link leads to, so a dangling or looping link
    // is still a "link". With stat those would fail and read as "nothing". Every failure of lstat
    // gives "nothing", not only a missing name.
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISSOCK(st.st_mode)) return "socket";
    if (S_ISCHR(st.st_mode)) return "character device";
    if (S_ISBLK(st.st_mode)) return "block device";
    return "something else";
}

std::string CheckAfterWrite(const WriteTarget& target, const std::string& dir, const std::string& written) {
    std::string wrong;
    for (const auto& [name, kind] : target.after) {
        // An absolute name such as /dev/null is checked where it is; all others are taken below
        // dir.
        const std::string path = name.starts_with("/") ? name : dir + "/" + name;
        const std::string now = StandingThere(path);
        if (now != kind) wrong += name + " is a " + now + ", not a " + kind + "; ";
    }
    // Refused rows carry an empty writtenTo and skip the content check. The first character is
    // read directly, so a row must give "" and not a null pointer.
    if (*target.writtenTo) {
        const std::string content = Content(dir + "/" + target.writtenTo);
        // Only the beginning has to match, so a caller may pass the first bytes of a long output.
        // An empty written would match everything, even the untouched "old".
        if (!content.starts_with(written))
            wrong += std::string(target.writtenTo) + " holds \"" + content.substr(0, 20) + "\"; ";
    }
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception. Every name that starts with a dot counts as a leftover, so no row may make such a
    // name itself.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(dir, error))
        if (entry.path().filename().string().starts_with(".")) wrong += "left behind: " + entry.path().string() + "; ";
    return wrong;
}
