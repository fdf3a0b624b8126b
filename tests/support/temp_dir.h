#pragma once
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// The one temporary-folder helper of every test program.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full path of a name below the folder (nothing is made).
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes bytes to a file below the folder (parent folders made as needed); its full path.
    std::string Write(const std::string& relative, std::string_view bytes) const;

    // Makes a folder below the folder (with its parents); its full path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string path_;
};

// Leaves the node of a UNIX socket at path (the socket itself is closed); answers the path.
std::string MakeUnixSocket(const std::string& path);
