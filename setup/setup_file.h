#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channel_config.h"
#include "setup_request.h"

// The setup file (.durnell): a JSON object with the keys of a batch request, written with names,
// every channel of the channel count written out, and the free texts "site", "customer" and "notes". One
// reader and one writer for the window and the command line alike. Errors are values.
namespace durnell_setup {

inline constexpr const char* kSetupFormat = "durnell-setup";
inline constexpr int kSetupVersion = 1;
inline constexpr std::size_t kMaxSetupFileBytes = std::size_t{1} << 20;

// What a file holds. Disks and capacity may be absent (a window that had none); site, customer and
// notes are UTF-8, empty when absent.
struct SetupFile {
    Request request;
    std::string site, notes, customer;
};

enum class SetupProblem {
    None,
    // Reading the file
    FileMissing,
    NoPermission,
    NotAFile,
    TooLarge,
    ReadFailed,
    // Its content
    NotJson,       // number: the line
    NotSetup,      // no "format": "durnell-setup"
    NewerVersion,  // number: the file's version
    BadValue,      // key: where the value is
    // What only the window refuses
    ModelNotOffered,  // key: the model's name
    NotInTable,       // key: where the value is
    // Writing
    FolderMissing,
    FolderNotWritable,
    DiskFull,
    WriteFailed,
};

struct SetupError {
    SetupProblem problem = SetupProblem::None;
    std::string key;
    long long number = 0;
    std::string detail;  // the reader's own English words, for the curious; not part of the message
    explicit operator bool() const { return problem != SetupProblem::None; }
};

struct SetupRead {
    SetupFile setup;
    SetupError error;
};

// The bytes of a regular file of at most maxBytes, through the program's one file reader.
struct FileBytes {
    std::string bytes;
    SetupError error;
};
FileBytes ReadSetupBytes(const std::string& path, std::size_t maxBytes = kMaxSetupFileBytes);

// A file's text as a setup; a file's path read and parsed.
SetupRead ParseSetup(std::string_view text);
SetupRead ReadSetupFile(const std::string& path);

// The file's text for a whole channel table; disks and capacity only when given, the free texts
// only when not empty.
std::string SetupText(const ChannelConfig& config, std::optional<int> disks, std::optional<int> capacity,
                      std::string_view site = {}, std::string_view notes = {}, std::string_view customer = {});

// Written to a temporary file in the target's folder and renamed over the target: on any failure
// the old file is untouched and the temporary file is gone.
SetupError WriteSetupFile(const std::string& path, std::string_view text);
// The problem an errno of creating, writing or renaming names.
SetupProblem WriteProblem(int error);
// Tests stand in for write(2), e.g. to fill the disk; nullptr restores it.
using WriteCall = long (*)(int fd, const void* data, std::size_t size);
void SetWriteCallForTesting(WriteCall call);

// Messages: "<file> cannot be opened/saved." and the problem, in the words of a language lookup
// (the window's language, or English for the command line). Each part is a CALCUL_SETUP_ key.
using TextLookup = std::function<std::string(const char* key)>;
enum class SetupAction { Open, Save };
std::string SetupMessage(SetupAction action, std::string_view fileName, const SetupError& error,
                         const TextLookup& text);
// The English texts of the CALCUL_SETUP_ keys, as the English language file has them.
std::string EnglishSetupText(const char* key);
// Every CALCUL_SETUP_ key the program uses.
const std::vector<const char*>& SetupTextKeys();

}  // namespace durnell_setup
