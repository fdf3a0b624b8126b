/*
 * Turns a parsed JSON document into a setup, writes a setup back as JSON text, and words the
 * problems met either way. On reading, SetupFromDocument lets ReadEnvelope judge the parser's
 * verdict, format, version and free texts first, then builds the request and tries it out with
 * Resolve. CheckSetupForTable afterwards holds the model against those offered and hands out the
 * resolved values. On writing, SetupText asks SetupFileVersion for the version its additions need.
 * Problems travel as SetupError values, with InputError caught and converted on the way, and
 * SetupProblemText finds their words through ProblemKey, the caller's lookup and the English
 * table.
 */
#include "setup_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "json_text.h"
#include "request_keys.h"

namespace durnell_setup {

namespace {

// Which arguments matter depends on the problem: SetupProblemText shows number for NotJson and
// NewerVersion and key for the others, while detail never reaches the message.
SetupError Problem(SetupProblem problem, std::string key = {}, long long number = 0, std::string detail = {}) {
    return SetupError{problem, std::move(key), number, std::move(detail)};
}

// The result carries its own quotes and escapes, so SetupText can place it as a value as it is.
std::string JsonString(std::string_view s) {
    std::string out;
    AppendJsonString(out, s);
    return out;
}

// A text holds at most one placeholder, because Fill replaces only the first.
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
    {"CALCUL_SETUP_FOLDER_MISSING", "The folder does not exist."},
    {"CALCUL_SETUP_FOLDER_NOT_WRITABLE", "You have no permission to write in the folder."},
    {"CALCUL_SETUP_DISK_FULL", "The disk is full."},
    {"CALCUL_SETUP_WRITE_FAILED", "The file could not be written."},
    {"CALCUL_SETUP_LINK_LOOP", "The path is a loop of symbolic links."},
    {"CALCUL_SETUP_TOO_DEEP", "The file is nested too deeply."},
    {"CALCUL_SETUP_NUMBER_TOO_LARGE", "The file holds a number too large to read."},
    {"CALCUL_SETUP_UNKNOWN_KEY", "The file has an unknown key \"%s\"."},
    {"CALCUL_SETUP_DANGLING_LINK", "It is a symbolic link to a file that does not exist."},
    {"CALCUL_SETUP_FOLDER_NO_NEW_FILES", "New files cannot be created in this folder."},
};

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// new SetupProblem. A key returned here needs a row in kTexts too, or the message stays empty when
// the lookup lacks it. None gives null, which SetupProblemText takes as nothing to say.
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
        case SetupProblem::LinkLoop:
            return "CALCUL_SETUP_LINK_LOOP";
        case SetupProblem::NotJson:
            return "CALCUL_SETUP_NOT_JSON";
        case SetupProblem::TooDeep:
            return "CALCUL_SETUP_TOO_DEEP";
        case SetupProblem::NumberTooLarge:
            return "CALCUL_SETUP_NUMBER_TOO_LARGE";
        case SetupProblem::NotSetup:
            return "CALCUL_SETUP_NOT_SETUP";
        case SetupProblem::NewerVersion:
            return "CALCUL_SETUP_NEWER_VERSION";
        case SetupProblem::BadValue:
            return "CALCUL_SETUP_BAD_VALUE";
        case SetupProblem::UnknownKey:
            return "CALCUL_SETUP_UNKNOWN_KEY";
        case SetupProblem::ModelNotOffered:
            return "CALCUL_SETUP_MODEL_NOT_OFFERED";
        case SetupProblem::DanglingLink:
            return "CALCUL_SETUP_DANGLING_LINK";
        case SetupProblem::FolderMissing:
            return "CALCUL_SETUP_FOLDER_MISSING";
        case SetupProblem::FolderNotWritable:
            return "CALCUL_SETUP_FOLDER_NOT_WRITABLE";
        case SetupProblem::FolderTakesNoFiles:
            return "CALCUL_SETUP_FOLDER_NO_NEW_FILES";
        case SetupProblem::DiskFull:
            return "CALCUL_SETUP_DISK_FULL";
        case SetupProblem::WriteFailed:
            return "CALCUL_SETUP_WRITE_FAILED";
    }
    return nullptr;
}

// The first %s or %d of a language text filled with value; no printf, so a text can never fault.
std::string Fill(std::string text, std::string_view value) {
    // A percent sign followed by another character is skipped, and one at the very end stops the
    // search. The function returns right after the first replacement, so a value that itself
    // contains "%s", such as a file name, is not filled again.
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at + 1))
        if (text[at + 1] == 's' || text[at + 1] == 'd') return text.replace(at, 2, value);
    return text;
}

// A CALCUL_SETUP_ text in the lookup's words; one it lacks in English.
std::string Words(const TextLookup& text, const char* key) {
    // Calling an empty std::function would throw, so a caller without a lookup goes straight to
    // English.
    std::string words = text ? text(key) : std::string();
    return words.empty() ? EnglishSetupText(key) : words;
}

}  // namespace

namespace {

// What a setup file holds besides a request: checked format and version, site, customer and notes,
// read by EnvelopeOf (json_document.h); the request's keys are read by RequestFromDocument.
struct Envelope {
    // While this is set, texts may be incomplete: reading stops at the first bad entry.
    SetupError error;
    SetupFile texts;  // its free texts only
};

// The checks run from the outside in and the first failure is returned: the parser's verdict, the
// format, the version, then the free texts. The document is looked at only once the three failing
// verdicts are ruled out.
Envelope ReadEnvelope(JsonEnvelope::Verdict verdict, long errorLine, const JsonDocument& document) {
    Envelope envelope;
    if (verdict == JsonEnvelope::Verdict::TooDeep) {
        envelope.error = Problem(SetupProblem::TooDeep);
        return envelope;
    }
    if (verdict == JsonEnvelope::Verdict::TooLarge) {
        envelope.error = Problem(SetupProblem::NumberTooLarge);
        return envelope;
    }
    if (verdict == JsonEnvelope::Verdict::NotJson) {
        envelope.error = Problem(SetupProblem::NotJson, {}, errorLine, "not valid JSON");
        return envelope;
    }
    // Format is judged before version, so a JSON file of some other kind is reported as not being
    // a setup, whatever its version entry holds.
    const JsonEnvelope j = EnvelopeOf(document);
    if (!j.object || j.format.kind != JsonEnvelope::Kind::String || j.format.text != kSetupFormat) {
        envelope.error = Problem(SetupProblem::NotSetup);
        return envelope;
    }
    // A missing version means the file is no setup, while one that is present but not an integer,
    // or below 1, is a bad value of a setup.
    if (j.version.kind == JsonEnvelope::Kind::Absent) {
        envelope.error = Problem(SetupProblem::NotSetup, std::string(KeyOf(&JsonEnvelope::version)), 0, "no version");
        return envelope;
    }
    if (j.version.kind != JsonEnvelope::Kind::Integer || j.version.integer < 1) {
        envelope.error = Problem(SetupProblem::BadValue, std::string(KeyOf(&JsonEnvelope::version)));
        return envelope;
    }
    // This comes before any request key is read, so a version 3 file is reported as newer instead
    // of failing on a key this reader does not know.
    if (j.version.integer > kSetupVersionNewest) {
        envelope.error =
            Problem(SetupProblem::NewerVersion, std::string(KeyOf(&JsonEnvelope::version)), j.version.integer);
        return envelope;
    }
    // Rows with a text member are the free texts. An absent one leaves its string empty, and any
    // kind but a string is refused under the row's key.
    for (const EnvelopeKey& row : kEnvelopeKeys) {
        if (!row.text) continue;  // format and version, checked above
        const JsonEnvelope::Entry& given = j.*row.entry;
        if (given.kind == JsonEnvelope::Kind::Absent) continue;
        if (given.kind != JsonEnvelope::Kind::String) {
            envelope.error = Problem(SetupProblem::BadValue, std::string(row.key));
            return envelope;
        }
        envelope.texts.*row.text = given.text;
    }
    return envelope;
}

}  // namespace

// A caller must look at error before using setup: when Resolve is what fails, the request is
// already filled but the free texts are not.
SetupRead SetupFromDocument(JsonEnvelope::Verdict verdict, long errorLine, const JsonDocument& document) {
    SetupRead read;
    Envelope envelope = ReadEnvelope(verdict, errorLine, document);
    if (envelope.error) {
        read.error = envelope.error;
        return read;
    }
    try {
        read.setup.request = RequestFromDocument(document, JsonSource::SetupFile);
        // A channel beyond the channel count is refused here, not first when it is resolved.
        Request probe = read.setup.request;
        if (!probe.capacity) probe.capacity = 1;
        (void)Resolve(probe);
    } catch (const InputError& e) {
        // An unknown key keeps its own problem and everything else becomes BadValue. An error that
        // names no key is put on the channel list, so the message always has a name to show.
        read.error =
            Problem(e.kind() == InputError::Kind::UnknownKey ? SetupProblem::UnknownKey : SetupProblem::BadValue,
                    e.key().empty() ? std::string(kChannelListKey) : e.key(), 0, e.what());
        return read;
    }
    // The texts are moved over only after the request has passed; the same row table drives
    // reading, this step and writing, so a new free text needs a row there.
    for (const EnvelopeKey& row : kEnvelopeKeys)
        if (row.text) read.setup.*row.text = std::move(envelope.texts.*row.text);
    return read;
}

// Size is tested before the reader's result, so an oversized text is reported as TooLarge even if
// it also failed to parse. Exactly 1048576 bytes still passes.
SetupError ReadableBack(std::size_t textBytes, const SetupRead& read) {
    // Written escapes can make a file longer than the one it came from.
    if (textBytes > kMaxSetupFileBytes) return Problem(SetupProblem::TooLarge);
    return read.error;
}

// May change the request: a missing model type is set to the first one offered and stays set for
// the caller. With an empty offer nothing can match, so every request is refused.
SetupError CheckOfferedModel(Request& request, std::span<const int> offered) {
    if (!request.modelType && !offered.empty()) request.modelType = offered.front();
    const int model = request.modelType.value_or(Model960H);
    // The page's toolchain (Emscripten 3.1.6) has no ranges algorithms.
    if (std::find(offered.begin(), offered.end(), model) != offered.end()) return {};
    // A model code without a name is shown as its number.
    const char* name = ModelTypeName(model);
    return Problem(SetupProblem::ModelNotOffered, name ? name : std::to_string(model));
}

// The values and cameras are written only on success, so a refused setup leaves the caller's table
// as it was.
SetupError CheckSetupForTable(const SetupFile& setup, std::span<const int> offeredModels, ChannelConfig& values,
                              ChannelCameras* cameras) {
    Calculation resolved;
    if (SetupError error = CheckSetupForTable(setup, offeredModels, resolved)) return error;
    values = resolved.config;
    if (cameras) *cameras = resolved.cameras;
    return {};
}

// Works on a copy, so neither the default model nor the filled-in capacity reaches the setup
// itself. On an error, resolved keeps what it held, because Resolve throws before the assignment.
SetupError CheckSetupForTable(const SetupFile& setup, std::span<const int> offeredModels, Calculation& resolved) {
    Request probe = setup.request;
    if (SetupError error = CheckOfferedModel(probe, offeredModels)) return error;
    try {
        if (!probe.capacity) probe.capacity = 1;
        resolved = Resolve(probe);
        // Asks the original request, since the probe has a capacity by now; 0 tells the caller
        // that the file gave none.
        if (!setup.request.capacity) resolved.capacity = 0;
    } catch (const InputError& e) {
        return Problem(SetupProblem::BadValue, e.key().empty() ? std::string(kChannelListKey) : e.key(), 0, e.what());
    }
    return {};
}

// Integer arithmetic keeps the digits exact: 2665250 splits into 2665 and 250 and gives "2665.25",
// and 72000 has no fraction and gives "72".
std::string ThousandthsText(std::int64_t thousandths) {
    std::string text = std::to_string(thousandths / kDecimalScale);
    std::int64_t fraction = thousandths % kDecimalScale;
    if (fraction == 0) return text;
    // Adding the scale puts a 1 in front that substr drops again: a fraction of 5 becomes 1005,
    // then "005", so 5 thousandths read "0.005" and not "0.5". The trimming loop ends because a
    // fraction other than 0 has a digit other than 0.
    std::string decimals = std::to_string(kDecimalScale + fraction).substr(1);  // leading zeros kept
    while (decimals.back() == '0') decimals.pop_back();
    return text + "." + decimals;
}

// Takes the highest version among the additions held: drive bays alone give max(1, 2) = 2, and a
// setup with none stays at 1, which older readers accept. A new kind of addition needs its row
// here.
int SetupFileVersion(const SetupAdditions& additions) {
    // One row an addition: the version that brought it, and whether the setup holds it.
    const struct {
        int version;
        bool held;
    } kAdditions[] = {
        {2, !additions.array.IsPlain()},
        // A version 1 reader refuses the unknown key "camera" anyway: as newer, it says why.
        {2, AnyCamera(additions.cameras)},
        {2, additions.limits.Any()},
        {2, !additions.motion.Continuous()},
        {2, additions.measuredGB.has_value() || additions.measuredHours.has_value()},
    };
    int version = kSetupVersion;
    for (const auto& addition : kAdditions)
        if (addition.held) version = std::max(version, addition.version);
    return version;
}

// Builds the text by hand in a fixed order. Every member before the channel list ends with a
// comma, which is valid because the list is always written, even when empty; the free texts after
// it bring their comma in front instead.
std::string SetupText(const ChannelConfig& c, std::optional<int> disks, std::optional<int> capacity,
                      std::string_view site, std::string_view notes, std::string_view customer,
                      const SetupAdditions& additions) {
    const auto number = [](long long n) { return std::to_string(n); };
    // The value must already be JSON, since only the key is quoted here.
    const auto member = [](std::string_view key, const std::string& value) {
        return "\"" + std::string(key) + "\": " + value;
    };
    // A code that has no name is written as its number, so the value is not lost.
    const auto name = [&](const char* name, int code) { return name ? JsonString(name) : number(code); };
    const char* model = ModelTypeName(c.modelType);
    std::string text = "{\n";
    text += "  " + member(KeyOf(&JsonEnvelope::format), JsonString(kSetupFormat)) + ",\n";
    text += "  " + member(KeyOf(&JsonEnvelope::version), number(SetupFileVersion(additions))) + ",\n";
    text += "  " + member(KeyOf(Field::Model), name(model, c.modelType)) + ",\n";
    text += "  " + member(KeyOf(Field::Standard), JsonString(c.videoStandard == StandardPal ? "PAL" : "NTSC")) + ",\n";
    text += "  " + member(KeyOf(Field::Channels), number(c.channelCount)) + ",\n";
    if (disks) text += "  " + member(KeyOf(Field::Disks), number(*disks)) + ",\n";
    if (capacity) text += "  " + member(KeyOf(Field::Capacity), number(*capacity)) + ",\n";
    if (!additions.array.IsPlain()) {
        text += "  " + member(KeyOf(Field::Array), JsonString(ArrayLevelOf(additions.array.level).name)) + ",\n";
        // Spares are written only beside an array, and 0 is left out.
        if (additions.array.spares != 0)
            text += "  " + member(KeyOf(Field::Spares), number(additions.array.spares)) + ",\n";
    }
    // A limit of 0 means not given, so its key is left out.
    const RecorderLimits& limits = additions.limits;
    for (const auto& [field, value] :
         {std::pair{Field::Bays, limits.bays}, std::pair{Field::MaxDiskTB, limits.maxDiskTB},
          std::pair{Field::MaxIncomingMbps, limits.maxIncomingMbps}})
        if (value != 0) text += "  " + member(KeyOf(field), number(value)) + ",\n";
    // Presence decides here, not the value, so a measured 0 is written, unlike a limit of 0.
    for (const auto& [field, value] :
         {std::pair{Field::MeasuredGB, additions.measuredGB}, std::pair{Field::MeasuredHours, additions.measuredHours}})
        if (value) text += "  " + member(KeyOf(field), ThousandthsText(*value)) + ",\n";
    text += "  " + member(kChannelListKey, "[\n");
    // Keeps the index inside the table's fixed arrays; a negative count gives an empty list.
    const int count = std::clamp(c.channelCount, 0, ChannelConfig::kMaxChannels);
    for (int i = 0; i < count; ++i) {
        std::string entry = "{" + member(KeyOf(Field::Record), JsonString(c.record[i] ? "on" : "off"));
        entry += ", " + member(KeyOf(Field::Quality), name(QualityName(c.quality[i]), c.quality[i]));
        entry += ", " + member(KeyOf(Field::Resolution), name(ResolutionName(c.resolution[i]), c.resolution[i]));
        // A frame rate of 0 is written as the name "off", any other as a number.
        entry +=
            ", " + member(KeyOf(Field::FrameRate), c.frameRate[i] == 0 ? JsonString("off") : number(c.frameRate[i]));
        entry += ", " + member(KeyOf(Field::Hours), number(c.recordHours[i]));
        // Only an NVR table holds a bitrate; the others keep 0, which a reader would take as 8192.
        if (c.bitrate[i] > 0) entry += ", " + member(KeyOf(Field::Bitrate), number(c.bitrate[i]));
        // The camera the bitrate was estimated from, so the file shows where the number came from.
        if (const std::optional<CameraModel>& camera = additions.cameras[static_cast<std::size_t>(i)])
            entry += ", " + member(kCameraKey,
                                   "{" + member(kCameraMegapixelsKey, number(camera->megapixels)) + ", " +
                                       member(kCameraCodecKey, JsonString(CameraCodecOf(camera->codec).name)) + ", " +
                                       member(kCameraSceneKey, JsonString(CameraSceneOf(camera->scene).name)) + "}");
        // Continuous recording, the original's, is not written.
        if (const int share = additions.motion.percent[static_cast<std::size_t>(i)]; share != kMaxMotionShare)
            entry += ", " + member(KeyOf(Field::Motion), number(share));
        // JSON allows no comma after the last entry, so only the entries before it get one.
        text += "    " + entry + (i + 1 < count ? "},\n" : "}\n");
    }
    text += "  ]";
    // The initializers follow the member order of SetupFile, where notes comes before customer;
    // swapping two would compile and mix up the texts.
    const SetupFile texts{{}, std::string(site), std::string(notes), std::string(customer)};
    for (const EnvelopeKey& row : kEnvelopeKeys)
        if (row.text && !(texts.*row.text).empty()) text += ",\n  " + member(row.key, JsonString(texts.*row.text));
    return text + "\n}\n";
}

// The sentence about the file comes first and the problem's own sentence follows. An error holding
// None leaves just the first.
std::string SetupMessage(SetupAction action, std::string_view fileName, const SetupError& error,
                         const TextLookup& text) {
    std::string message = Fill(
        Words(text, action == SetupAction::Open ? "CALCUL_SETUP_CANNOT_OPEN" : "CALCUL_SETUP_CANNOT_SAVE"), fileName);
    if (error) message += " " + SetupProblemText(error, text);
    return message;
}

std::string SetupProblemText(const SetupError& error, const TextLookup& text) {
    const char* key = ProblemKey(error.problem);
    if (!key) return {};
    // These two texts show a number, a line or a version; the rest show the key. A text without a
    // placeholder, such as the one for a full disk, comes back from Fill unchanged.
    const bool numbered = error.problem == SetupProblem::NotJson || error.problem == SetupProblem::NewerVersion;
    return Fill(Words(text, key), numbered ? std::to_string(error.number) : error.key);
}

// Compares the characters, not the pointers, so a key from any source is found; an unknown one
// gives an empty string.
std::string EnglishSetupText(const char* key) {
    for (const KeyText& t : kTexts)
        if (std::string_view(t.key) == key) return t.english;
    return {};
}

// Built on the first call and then shared. The pointers lead to string literals, so they stay
// valid for as long as the program runs.
const std::vector<const char*>& SetupTextKeys() {
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> v;
        for (const KeyText& t : kTexts) v.push_back(t.key);
        return v;
    }();
    return keys;
}

}  // namespace durnell_setup
