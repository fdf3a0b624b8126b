#pragma once
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

// One reader for every file the program reads (language files, Option.ini, the registry file,
// setup files). A caller may rely on this:
// - Only a regular file is read; it is opened without blocking and never written. A folder, a
//   device, a pipe or a socket is not opened at all.
// - At most limit bytes are read: a larger file is refused without reading it (or, for a file
//   that does not tell its size, as soon as it gives more).
// - Every failure is an outcome, never an exception or an abort: Missing when nothing is at the
//   path, Unreadable with a reason otherwise (not a regular file, too large, would block, a loop
//   of symbolic links, no permission, a read error). Callers treat both like a missing file of
//   their kind.
// - A refused or failed read of an existing file (too large, would block, a loop of links, a
//   read error) writes one line to standard error; a missing path or one that is not a regular
//   file stays silent, as those are ordinary cases. A caller that tells the user itself (setup
//   and language files) asks for silence.

// Our files are a few kilobytes; a mebibyte leaves generous room.
inline constexpr std::size_t kFileReadLimit = std::size_t{1} << 20;

// The identity of a file's content as the file system shows it: equal identities mean the same
// file, unchanged since it was read (to the modification time's resolution).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileIdentity& other) const;
};

struct FileRead {
    enum class Outcome { Read, Missing, Unreadable };
    // Why a file is Unreadable, for callers that word it themselves (setup files).
    enum class Refusal { None, NotRegular, TooLarge, WouldBlock, NoPermission, LinkLoop, Failed };
    Outcome outcome = Outcome::Missing;
    Refusal refusal = Refusal::None;
    std::string bytes;      // the whole content when Read
    std::string reason;     // why Unreadable, in plain words
    FileIdentity identity;  // of the file read (when Read)
    bool ok() const { return outcome == Outcome::Read; }
};

enum class FileReadReport { ToStandardError, Silent };
FileRead ReadFileBytes(const std::string& path, std::size_t limit = kFileReadLimit,
                       FileReadReport report = FileReadReport::ToStandardError);

// The bytes of an already open descriptor, read to its end or to limit + 1 bytes; used by
// ReadFileBytes and by tests that hand in a descriptor of their own.
FileRead ReadOpenFile(int fd, std::size_t limit = kFileReadLimit);

// Called after the path was found to be a regular file and before it is opened: tests put
// something else there, as another process could. Answers the hook it replaced.
using FileLookHook = std::function<void(const std::string& path)>;
FileLookHook SetBetweenLookAndOpenForTesting(FileLookHook hook);

// The identity of what is at path now; false when nothing readable is there.
bool CurrentFileIdentity(const std::string& path, FileIdentity& identity);
