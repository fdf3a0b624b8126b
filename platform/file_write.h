#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// One writer for every file the program writes (setup files, reports). A caller may rely on this:
// - Only a regular file or a new name in an existing folder is written. A symbolic link is
//   followed to the file it names: a link to a regular file is written through (the link stays,
//   the file it names is replaced). A link to nothing, a loop of links, a folder, a device, a
//   pipe or a socket is refused and left as it is, never opened; so is a link through /proc
//   (/dev/stdout, /proc/self/fd/N), which stands for a file a process has open.
// - The bytes go to a new temporary file, created exclusively in the folder of the file they
//   replace, are synced to the disk and only then renamed over it: a reader sees the old file or
//   the new one, never a part. On any failure the old file is untouched and the temporary file
//   is gone.
// - A replaced file keeps its permission bits, and its owner and group where the system allows
//   (as root); a new one gets 0666 less the umask. A hard link of the old file keeps the old bytes:
//   the name is given a new file.
// - Every failure is an outcome with a reason in plain words; nothing is thrown or printed.
struct FileWrite {
    enum class Refusal {
        None,
        NotRegular,     // a folder, device, pipe or socket at the path or at the end of its links
        LinkLoop,       // the path's links lead round in a loop
        DanglingLink,   // a link to a file that does not exist
        FolderMissing,  // the folder does not exist
        NoPermission,   // no permission to write in the folder, or a read-only file system
        CannotCreate,   // the folder exists but takes no new files (as /proc)
        DiskFull,       // no room or quota left
        Failed,         // any other error
    };
    Refusal refusal = Refusal::None;
    std::string reason;  // why it failed, in plain words
    bool ok() const { return refusal == Refusal::None; }
};

FileWrite WriteFileAtomically(const std::string& path, std::string_view bytes);

// The refusal an errno of looking up, creating, writing, syncing or renaming names.
FileWrite::Refusal WriteRefusalOf(int error);

// The calls that put the bytes on the disk; tests stand in for them (a full disk, a failed sync).
struct FileWriteCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
};
// Answers the calls it replaced.
FileWriteCalls SetFileWriteCallsForTesting(FileWriteCalls calls);
