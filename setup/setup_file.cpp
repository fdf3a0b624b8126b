#include "setup_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <tuple>

#include "file_read.h"
#include "json_text.h"
#include "setup_json.h"

namespace durnell_setup {

namespace {

SetupError Problem(SetupProblem problem, std::string key = {}, long long number = 0, std::string detail = {}) {
    return SetupError{problem, std::move(key), number, std::move(detail)};
}

long LineOfByte(std::string_view text, std::size_t byte) {
    long line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

WriteCall& WriteFunction() {
    static WriteCall call = nullptr;
    return call;
}

long WriteBytes(int fd, const void* data, std::size_t size) {
    if (WriteFunction()) return WriteFunction()(fd, data, size);
    return ::write(fd, data, size);
}

std::string JsonString(std::string_view s) {
    std::string out;
    AppendJsonString(out, s);
    return out;
}

const char* QualityName(int quality) {
    static const char* const kNames[] = {"VL", "L", "M", "H", "VH"};
    return quality >= QualityVeryLow && quality <= QualityVeryHigh ? kNames[quality] : nullptr;
}

struct KeyText {
    const char* key;
    const char* english;
};

// The English language file has the same texts; a test keeps the two equal.
constexpr KeyText kTexts[] = {
    {"CALCUL_SETUP_MENU_OPEN", "Open Setup\xE2\x80\xA6"},
    {"CALCUL_SETUP_MENU_SAVE", "Save Setup\xE2\x80\xA6"},
    {"CALCUL_SETUP_DLG_OPEN", "Open Setup"},
    {"CALCUL_SETUP_DLG_SAVE", "Save Setup"},
    {"CALCUL_SETUP_FILTER", "Calculator setups"},
    {"CALCUL_SETUP_CANNOT_OPEN", "The setup \"%s\" cannot be opened."},
    {"CALCUL_SETUP_CANNOT_SAVE", "The setup \"%s\" cannot be saved."},
    {"CALCUL_SETUP_FILE_MISSING", "The file does not exist."},
    {"CALCUL_SETUP_NO_PERMISSION", "You have no permission to read the file."},
    {"CALCUL_SETUP_NOT_A_FILE", "It is not a regular file."},
    {"CALCUL_SETUP_TOO_LARGE", "The file is larger than 1 MiB."},
    {"CALCUL_SETUP_READ_FAILED", "The file could not be read."},
    {"CALCUL_SETUP_NOT_JSON", "The file is not valid JSON (line %d)."},
    {"CALCUL_SETUP_NOT_SETUP", "The file is not a calculator setup."},
    {"CALCUL_SETUP_NEWER_VERSION",
     "The file was written by a newer version of the calculator (setup version %d); please update the calculator."},
    {"CALCUL_SETUP_BAD_VALUE", "The value of \"%s\" is not valid."},
    {"CALCUL_SETUP_MODEL_NOT_OFFERED", "The model type \"%s\" is not offered by this calculator."},
    {"CALCUL_SETUP_NOT_IN_TABLE", "The value of \"%s\" cannot be set in the channel table."},
    {"CALCUL_SETUP_FOLDER_MISSING", "The folder does not exist."},
    {"CALCUL_SETUP_FOLDER_NOT_WRITABLE", "You have no permission to write in the folder."},
    {"CALCUL_SETUP_DISK_FULL", "The disk is full."},
    {"CALCUL_SETUP_WRITE_FAILED", "The file could not be written."},
};

const char* ProblemKey(SetupProblem problem) {
    switch (problem) {
        case SetupProblem::None:
            return nullptr;
        case SetupProblem::FileMissing:
            return "CALCUL_SETUP_FILE_MISSING";
        case SetupProblem::NoPermission:
            return "CALCUL_SETUP_NO_PERMISSION";
        case SetupProblem::NotAFile:
            return "CALCUL_SETUP_NOT_A_FILE";
        case SetupProblem::TooLarge:
            return "CALCUL_SETUP_TOO_LARGE";
        case SetupProblem::ReadFailed:
            return "CALCUL_SETUP_READ_FAILED";
        case SetupProblem::NotJson:
            return "CALCUL_SETUP_NOT_JSON";
        case SetupProblem::NotSetup:
            return "CALCUL_SETUP_NOT_SETUP";
        case SetupProblem::NewerVersion:
            return "CALCUL_SETUP_NEWER_VERSION";
        case SetupProblem::BadValue:
            return "CALCUL_SETUP_BAD_VALUE";
        case SetupProblem::ModelNotOffered:
            return "CALCUL_SETUP_MODEL_NOT_OFFERED";
        case SetupProblem::NotInTable:
            return "CALCUL_SETUP_NOT_IN_TABLE";
        case SetupProblem::FolderMissing:
            return "CALCUL_SETUP_FOLDER_MISSING";
        case SetupProblem::FolderNotWritable:
            return "CALCUL_SETUP_FOLDER_NOT_WRITABLE";
        case SetupProblem::DiskFull:
            return "CALCUL_SETUP_DISK_FULL";
        case SetupProblem::WriteFailed:
            return "CALCUL_SETUP_WRITE_FAILED";
    }
    return nullptr;
}

// The first %s or %d of a language text filled with value; no printf, so a text can never fault.
std::string Fill(std::string text, std::string_view value) {
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 1))
        if (text[at + 1] == 's' || text[at + 1] == 'd') return text.replace(at, 2, value);
    return text;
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

namespace {

// What a setup file holds besides a request: checked format and version, site, customer and notes,
// read by the one JSON reader (setup_json.h); the request's keys are read by RequestFromJson.
struct Envelope {
    SetupError error;
    std::string site, notes, customer;
};

Envelope ReadEnvelope(std::string_view text) {
    Envelope envelope;
    const JsonEnvelope j = ReadJsonEnvelope(text);
    if (j.verdict == JsonEnvelope::Verdict::TooDeep) {
        envelope.error = Problem(SetupProblem::NotSetup, {}, 0, "nested too deeply");
        return envelope;
    }
    if (j.verdict == JsonEnvelope::Verdict::NotJson) {
        envelope.error = Problem(SetupProblem::NotJson, {}, LineOfByte(text, j.errorAt), "not valid JSON");
        return envelope;
    }
    if (!j.object || j.format.kind != JsonEnvelope::Kind::String || j.format.text != kSetupFormat) {
        envelope.error = Problem(SetupProblem::NotSetup);
        return envelope;
    }
    if (j.version.kind == JsonEnvelope::Kind::Absent) {
        envelope.error = Problem(SetupProblem::NotSetup, "version", 0, "no version");
        return envelope;
    }
    if (j.version.kind != JsonEnvelope::Kind::Integer || j.version.integer < 1) {
        envelope.error = Problem(SetupProblem::BadValue, "version");
        return envelope;
    }
    if (j.version.integer > kSetupVersion) {
        envelope.error = Problem(SetupProblem::NewerVersion, "version", j.version.integer);
        return envelope;
    }
    for (const auto& [key, entry, target] :
         {std::tuple{"site", &j.site, &envelope.site}, std::tuple{"customer", &j.customer, &envelope.customer},
          std::tuple{"notes", &j.notes, &envelope.notes}}) {
        if (entry->kind == JsonEnvelope::Kind::Absent) continue;
        if (entry->kind != JsonEnvelope::Kind::String) {
            envelope.error = Problem(SetupProblem::BadValue, key);
            return envelope;
        }
        *target = entry->text;
    }
    return envelope;
}

}  // namespace

SetupRead ParseSetup(std::string_view text) {
    SetupRead read;
    Envelope envelope = ReadEnvelope(text);
    if (envelope.error) {
        read.error = envelope.error;
        return read;
    }
    try {
        read.setup.request = RequestFromJson(text, JsonSource::SetupFile);
        // A channel beyond the channel count is refused here, not first when it is resolved.
        Request probe = read.setup.request;
        if (!probe.capacity) probe.capacity = 1;
        (void)Resolve(probe);
    } catch (const InputError& e) {
        read.error = Problem(SetupProblem::BadValue, e.key().empty() ? "channel" : e.key(), 0, e.what());
        return read;
    }
    read.setup.site = std::move(envelope.site);
    read.setup.notes = std::move(envelope.notes);
    read.setup.customer = std::move(envelope.customer);
    return read;
}

SetupRead ReadSetupFile(const std::string& path) {
    FileBytes file = ReadSetupBytes(path);
    if (file.error) return {{}, file.error};
    return ParseSetup(file.bytes);
}

std::string SetupText(const ChannelConfig& c, std::optional<int> disks, std::optional<int> capacity,
                      std::string_view site, std::string_view notes, std::string_view customer) {
    const auto number = [](long long n) { return std::to_string(n); };
    const auto member = [](const char* key, const std::string& value) {
        return "\"" + std::string(key) + "\": " + value;
    };
    const char* model = ModelTypeName(c.modelType);
    std::string text = "{\n";
    text += "  " + member("format", JsonString(kSetupFormat)) + ",\n";
    text += "  " + member("version", number(kSetupVersion)) + ",\n";
    text += "  " + member("model", model ? JsonString(model) : number(c.modelType)) + ",\n";
    text += "  " + member("standard", JsonString(c.videoStandard == StandardPal ? "PAL" : "NTSC")) + ",\n";
    text += "  " + member("channels", number(c.channelCount)) + ",\n";
    if (disks) text += "  " + member("disks", number(*disks)) + ",\n";
    if (capacity) text += "  " + member("capacity", number(*capacity)) + ",\n";
    text += "  \"channel\": [\n";
    const int count = std::clamp(c.channelCount, 0, ChannelConfig::kMaxChannels);
    for (int i = 0; i < count; ++i) {
        const char* quality = QualityName(c.quality[i]);
        const char* resolution = ResolutionName(c.resolution[i]);
        std::string entry = "{" + member("record", JsonString(c.record[i] ? "on" : "off"));
        entry += ", " + member("quality", quality ? JsonString(quality) : number(c.quality[i]));
        entry += ", " + member("resolution", resolution ? JsonString(resolution) : number(c.resolution[i]));
        entry += ", " + member("frameRate", c.frameRate[i] == 0 ? JsonString("off") : number(c.frameRate[i]));
        entry += ", " + member("recordHours", number(c.recordHours[i]));
        // Only an NVR table holds a bitrate; the others keep 0, which a reader would take as 8192.
        if (c.bitrate[i] > 0) entry += ", " + member("bitrate", number(c.bitrate[i]));
        text += "    " + entry + (i + 1 < count ? "},\n" : "}\n");
    }
    text += "  ]";
    if (!site.empty()) text += ",\n  " + member("site", JsonString(site));
    if (!customer.empty()) text += ",\n  " + member("customer", JsonString(customer));
    if (!notes.empty()) text += ",\n  " + member("notes", JsonString(notes));
    return text + "\n}\n";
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

std::string SetupMessage(SetupAction action, std::string_view fileName, const SetupError& error,
                         const TextLookup& text) {
    auto words = [&](const char* key) {
        std::string t = text ? text(key) : std::string();
        return t.empty() ? EnglishSetupText(key) : t;
    };
    std::string message =
        Fill(words(action == SetupAction::Open ? "CALCUL_SETUP_CANNOT_OPEN" : "CALCUL_SETUP_CANNOT_SAVE"), fileName);
    if (const char* key = ProblemKey(error.problem)) {
        const bool numbered = error.problem == SetupProblem::NotJson || error.problem == SetupProblem::NewerVersion;
        message += " " + Fill(words(key), numbered ? std::to_string(error.number) : error.key);
    }
    return message;
}

std::string EnglishSetupText(const char* key) {
    for (const KeyText& t : kTexts)
        if (std::string_view(t.key) == key) return t.english;
    return {};
}

const std::vector<const char*>& SetupTextKeys() {
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> v;
        for (const KeyText& t : kTexts) v.push_back(t.key);
        return v;
    }();
    return keys;
}

}  // namespace durnell_setup
