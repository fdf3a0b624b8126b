#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include "file_read.h"
#include "text_file.h"

// One language file as last read, and the values looked up in it, kept while the file's identity
// (device, inode, size, modification time) stays the same. Memory is the file's text and the
// values asked for, never an index of its lines.
class LangFileCache {
public:
    // The value of key in section of the file at path, as UTF-8; nullopt when the file, the
    // section or the key is missing, or the file cannot be read.
    std::optional<std::string> Find(const std::string& path, const std::string& section, const std::string& key);

private:
    void Refresh(const std::string& path);

    std::string path_;
    bool known_ = false;  // path_ and identity_ describe what was read
    FileIdentity identity_;
    std::optional<TextFile> file_;  // nullopt for a file that could not be read
    const char* codePage_ = nullptr;
    std::unordered_map<std::string, std::optional<std::string>> found_;
};
