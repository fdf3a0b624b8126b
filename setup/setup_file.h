#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "channel_config.h"
#include "json_document.h"
#include "setup_request.h"

// The setup file (.durnell): a JSON object with the keys of a batch request, written with names,
// every channel of the channel count written out, and the free texts "site", "customer" and "notes". One
// reader and one writer for the window and the command line alike. Errors are values.
namespace durnell_setup {

inline constexpr const char* kSetupFormat = "durnell-setup";
inline constexpr int kSetupVersion = 1;        // a setup the original calculator's values make
inline constexpr int kSetupVersionNewest = 2;  // the newest this program reads and writes
inline constexpr std::size_t kMaxSetupFileBytes = std::size_t{1} << 20;

// What a file holds. Disks and capacity may be absent (a window that had none); site, customer and
// notes are UTF-8, empty when absent.
struct SetupFile {
    Request request;
    std::string site, notes, customer;
};

enum class SetupProblem {
    None,
    // Reading the file (LinkLoop and NotAFile also when writing)
    FileMissing,
    NoPermission,
    NotAFile,
    TooLarge,
    ReadFailed,
    LinkLoop,
    // Its content
    NotJson,         // number: the line
    TooDeep,         // nested deeper than any setup
    NumberTooLarge,  // a number beyond what a double holds
    NotSetup,        // no "format": "durnell-setup"
    NewerVersion,    // number: the file's version
    BadValue,        // key: where the value is
    UnknownKey,      // key: the key, with its channel
    // What the installation does not offer (the OEM option)
    ModelNotOffered,  // key: the model's name
    // Writing
    DanglingLink,
    FolderMissing,
    FolderNotWritable,
    FolderTakesNoFiles,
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

// A file's text as a setup (after a UTF-8 byte-order mark, where one starts it); a file's path read
// and parsed.
SetupRead ParseSetup(std::string_view text);
// The same from what a JSON reader made of the text: its verdict, the line where a text that is
// not JSON stopped, and the document of one that is (the page's reader hands its own).
SetupRead SetupFromDocument(JsonEnvelope::Verdict verdict, long errorLine, const JsonDocument& document);
SetupRead ReadSetupFile(const std::string& path);

// A request's model type against those the installation offers (the OEM option), as every door of
// the program holds it: without a model type the request takes the first one offered, as the
// window starts with it; one not offered is refused (ModelNotOffered), as the window cannot show it.
SetupError CheckOfferedModel(Request& request, std::span<const int> offered);
// A setup's values as the window and the page take them: its model among those offered
// (CheckOfferedModel), then the request resolved (a missing capacity allowed). Every value the
// engine takes goes into the table as it is, one the menus do not offer too.
// cameras, when given, receives the camera behind each channel's bitrate.
SetupError CheckSetupForTable(const SetupFile& setup, std::span<const int> offeredModels, ChannelConfig& values,
                              ChannelCameras* cameras = nullptr);
// The same with everything the setup resolves to (the capacity 0 when the file has none).
SetupError CheckSetupForTable(const SetupFile& setup, std::span<const int> offeredModels, Calculation& resolved);

// What a setup holds beyond the original calculator's values; each is data a reader of version 1
// does not know, so a file that holds one is written with a newer version than an older reader takes.
struct SetupAdditions {
    DiskArray array;           // the disks as one array with hot spares
    ChannelCameras cameras{};  // the camera behind a channel's bitrate
    RecorderLimits limits;     // the recorder's drive bays, largest disk and incoming bandwidth
    MotionShares motion;       // the share of its hours each channel records on motion
    // What the recorder measured at handover, in thousandths as typed (kDecimalScale).
    std::optional<int> measuredGB, measuredHours;

    SetupAdditions() = default;
    // The additions that came first; the rest as unset.
    SetupAdditions(const DiskArray& level, const ChannelCameras& estimated = {}) : array(level), cameras(estimated) {}
};
// A number of thousandths as a file writes it: "2665.25", "72".
std::string ThousandthsText(std::int64_t thousandths);
// The version a setup file is written with: kSetupVersion while it holds nothing an older reader
// would drop, else the version that brought the first addition it holds.
int SetupFileVersion(const SetupAdditions& additions);

// The file's text for a whole channel table; disks and capacity only when given, the free texts
// only when not empty, the array only when there is one, a channel's camera beside its bitrate.
std::string SetupText(const ChannelConfig& config, std::optional<int> disks, std::optional<int> capacity,
                      std::string_view site = {}, std::string_view notes = {}, std::string_view customer = {},
                      const SetupAdditions& additions = {});

// Whether a setup file's text can be opened again by every door: within the size bound and read
// without a fault; the problem otherwise (TooLarge for a text beyond kMaxSetupFileBytes).
SetupError ReadableBack(std::string_view text);
// The same for a text a door has read back its own way (the page, through the browser's parser):
// its size, and what its reader made of it.
SetupError ReadableBack(std::size_t textBytes, const SetupRead& read);

// Written by the program's one file writer (file_write.h): only onto a regular file (through
// its links) or a new name, through a temporary file in the target's folder renamed over it; on
// any failure the old file is untouched and the temporary file is gone.
SetupError WriteSetupFile(const std::string& path, std::string_view text);
// What every door saves a setup with: a text ReadableBack refuses is not written (its problem is
// the answer), any other is written by WriteSetupFile.
SetupError SaveSetupFile(const std::string& path, std::string_view text);

// Messages: "<file> cannot be opened/saved." and the problem, in the words of a language lookup
// (the window's language, or English for the command line). Each part is a CALCUL_SETUP_ key.
using TextLookup = std::function<std::string(const char* key)>;
enum class SetupAction { Open, Save };
std::string SetupMessage(SetupAction action, std::string_view fileName, const SetupError& error,
                         const TextLookup& text);
// The problem's part alone ("The model type "TVI" is not offered by this calculator."); empty for none.
std::string SetupProblemText(const SetupError& error, const TextLookup& text);
// The English texts of the CALCUL_SETUP_ keys, as the English language file has them.
std::string EnglishSetupText(const char* key);
// Every CALCUL_SETUP_ key the program uses.
const std::vector<const char*>& SetupTextKeys();

}  // namespace durnell_setup
