#pragma once
// Setups that every door opens but none may save: written as the program writes setups, their
// text would be larger than a setup file may be, so no door could open the saved file again. The
// one table every way of saving is held to (the window's Save and Save As, durnell-cli
// --save-setup, the page's download): each refuses with the window's message ("The file is larger
// than 1 MiB.") and writes nothing. Each row is a setup file's text, within the bound.
#include <string>
#include <vector>

#include "setup_file.h"

struct UnreadableSave {
    const char* name;
    std::string file;  // the setup file's text; it opens at every door
};

namespace unreadable_saves {

// A compact file (no blanks, no channel list) of exactly `size` bytes: its free text `key` fills it.
inline std::string CompactFile(const std::string& head, const char* key, std::size_t size) {
    const std::string open = "{" + head + ",\"" + key + "\":\"", close = "\"}";
    return open + std::string(size - open.size() - close.size(), 'x') + close;
}

}  // namespace unreadable_saves

inline const std::vector<UnreadableSave>& UnreadableSaves() {
    using unreadable_saves::CompactFile;
    constexpr std::size_t kBound = durnell_setup::kMaxSetupFileBytes;
    static const std::vector<UnreadableSave> rows = {
        // Written out, every one of the 16 channels has its keys and values on lines of their own.
        {"a compact file of 1,048,574 bytes whose 16 channels are written out",
         CompactFile(R"("format":"durnell-setup","version":1,"model":"TVI","channels":16,"capacity":4000)", "notes",
                     kBound - 2)},
        {"a site that fills a file of exactly 1 MiB",
         CompactFile(R"("format":"durnell-setup","version":1,"model":"NVR","capacity":8000,"disks":8)", "site",
                     kBound)},
        {"a customer that fills a file in a disk array, a byte under 1 MiB",
         CompactFile(R"("format":"durnell-setup","version":2,"model":"NVR","capacity":8000,"disks":8,)"
                     R"("array":"raid6","spares":1)",
                     "customer", kBound - 1)},
    };
    return rows;
}
