/*
 * Turns paths written the Windows way into names that exist on a case-sensitive file system, and
 * finds the program's own folder. ResolvePath walks a path name by name, trying the exact spelling
 * first and asking FindNoCase only when that fails. Nothing is kept between calls, so each one
 * sees the folders as they are then.
 */
#include "paths.h"

#include "ascii.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <vector>

namespace {

// The entry of folder whose name equals name without regard to case.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view name) {
    // An empty folder is the start of a relative path, so the current folder is searched.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // readdir promises no order; keeping the smallest name makes the choice repeatable: "Data"
        // wins over "data".
        if (EqualsNoCase(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
    }
    closedir(dir);
    return best;
}

}  // namespace

std::string ExecutableFolder() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return ".";
        // readlink cuts without an error, so a count that fills the buffer may be a shortened
        // path; only a smaller one is accepted.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            const std::string exe(buffer.data(), static_cast<std::size_t>(n));
            const std::size_t slash = exe.rfind('/');
            return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);  // the link may have been cut: try a larger buffer
    }
}

std::string ResolvePath(const std::string& path) {
    std::string written = path;
    for (char& c : written)
        if (c == '\\') c = '/';

    std::string result;
    bool searching = true;  // false once a name was not found: nothing below it can exist
    std::size_t pos = 0;
    while (pos <= written.size()) {
        std::size_t end = written.find('/', pos);
        if (end == std::string::npos) end = written.size();
        const std::string_view name(written.data() + pos, end - pos);
        if (searching && !name.empty() && name != "." && name != "..") {
            const std::string folder = result;
            const std::string exact = result + std::string(name);
            struct stat st;
            // lstat does not follow links, so a link to nothing still counts as found under its
            // exact name.
            if (lstat(exact.c_str(), &st) != 0) {
                if (const auto found = FindNoCase(folder, name)) {
                    result += *found;
                } else {
                    result += name;
                    searching = false;
                }
            } else {
                result += name;
            }
        } else {
            result += name;
        }
        // Leaving before the slash is added keeps the written ending: "a/b" gains none, while
        // "a/b/" ends with an empty name and keeps its own.
        if (end == written.size()) break;
        result += '/';
        pos = end + 1;
    }
    return result;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}
