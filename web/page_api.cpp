// The offline page's calculator: the window's state and rules behind a few C functions that the
// page's JavaScript calls. The page keeps nothing of its own but the form and the address: every
// text, list, menu, limit and answer comes from here, as a JSON text the page reads. Setup files
// and addresses are parsed by the browser's JSON.parse; their values come in through dn_doc_*
// and meet the rules of setup/ as the programs' own reader hands them over.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "bitrate_table.h"
#include "camera_estimate.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "dialog_layout.h"
#include "dlg_int.h"
#include "json_document.h"
#include "json_text.h"
#include "language_select.h"
#include "language_table.h"
#include "menus.h"
#include "multilang_ini.h"
#include "page_languages.h"
#include "profile.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"
#include "setup_file.h"
#include "table_rules.h"
#include "text_file.h"
#include "version_info.h"
#include "version_strings.h"

namespace {

using durnell_setup::JsonDocument;
using durnell_setup::JsonEnvelope;
using durnell_setup::JsonMember;
using durnell_setup::JsonValue;
using durnell_setup::SetupError;
using durnell_setup::SetupProblem;

// The model types the page offers: a browser has no Option.ini, so every one, as an installation
// without the OEM option offers them.
std::span<const int> PageModels() { return OfferedModelTypes(0); }
// The header of the NVR bitrate column: the window's fixed text.
constexpr const char* kNvrBitrateHeader = "Max\r\nBitrate";
// The warning of a missing disk count: a fixed text in the window too.
constexpr const char* kNoDiskCount = "ERROR : Please Insert HDD COUNT";

// One language file, decoded once.
struct Language {
    std::optional<TextFile> file;
    std::optional<std::string> Find(const std::string& key) const {
        if (!file) return std::nullopt;
        return FindProfileValue(file->text, file->utf8, kLangSection, key);
    }
};

const Language& LanguageAt(int index) {
    static std::array<Language, kLanguageCount> languages;
    static std::array<bool, kLanguageCount> read{};
    const int i = index < 0 || index >= kLanguageCount ? 0 : index;
    if (!read[i]) {
        read[i] = true;
        const std::string_view bytes = EmbeddedLanguageFile(LanguageCode(i));
        languages[i].file = DecodeTextFile(std::string(bytes));
    }
    return languages[i];
}

// A text of a language as the window's reader gives it. The files built in are the project's
// own, in UTF-8 (a test keeps them so): no code page to decode, no converter in the page.
std::string TextOf(int language, const std::string& key, bool expandEscapes = false) {
    const auto finder = [](int index) { return [index](const std::string& k) { return LanguageAt(index).Find(k); }; };
    return LangTextFrom(finder(language), finder(0), key, expandEscapes);
}

// A JSON text written member by member.
class Json {
public:
    Json& Key(std::string_view key) {
        Separate();
        durnell_setup::AppendJsonString(out_, key);
        out_ += ':';
        fresh_ = true;
        return *this;
    }
    Json& Str(std::string_view s) {
        Separate();
        durnell_setup::AppendJsonString(out_, s);
        return *this;
    }
    Json& Int(long long n) {
        Separate();
        out_ += std::to_string(n);
        return *this;
    }
    Json& Num(double d) {
        Separate();
        char digits[32];
        std::snprintf(digits, sizeof digits, "%.9g", d);
        out_ += digits;
        return *this;
    }
    Json& Bool(bool b) {
        Separate();
        out_ += b ? "true" : "false";
        return *this;
    }
    Json& Null() {
        Separate();
        out_ += "null";
        return *this;
    }
    Json& Open(char bracket) {
        Separate();
        out_ += bracket;
        fresh_ = true;
        return *this;
    }
    Json& Close(char bracket) {
        out_ += bracket;
        fresh_ = false;
        return *this;
    }
    const std::string& Text() const { return out_; }

private:
    void Separate() {
        if (!fresh_ && !out_.empty()) out_ += ',';
        fresh_ = false;
    }
    std::string out_;
    bool fresh_ = true;
};

// The window, as the page shows it: the lists' selections, the channel table and its typed texts,
// the disk fields as typed, the result field, and the free texts of an opened setup.
struct Window {
    int language = 0;
    ChannelConfig table;
    BitrateTable hd, sd;
    std::array<std::string, ChannelConfig::kMaxChannels> bitrateText, hoursText;
    ChannelCameras cameras;  // the camera behind a channel's bitrate, as the window keeps it
    std::string disks = "0", capacity = "0", result = "0";
    DiskArray array;  // the level and spares beside the disk fields; kept by Reset, as in the window
    EmptyReason reason = EmptyReason::None;
    std::string rule;  // the rule the array breaks, when that is why the result is empty
    std::string site, customer, notes;

    std::string T(const char* key, bool expand = false) const { return TextOf(language, key, expand); }

    // As the window starts: NTSC, the first model, 4 channels, no disks, no setup file.
    void Restart() {
        disks = "0";
        array = {};
        site.clear();
        customer.clear();
        notes.clear();
        Reset(StandardNtsc, PageModels().front(), kChannelCounts[0]);
    }

    // The setup file of the window, byte for byte as the programs write it.
    std::string SetupText() const {
        const int count = ParseDlgItemInt(disks), size = ParseDlgItemInt(capacity);
        return durnell_setup::SetupText(table, count > 0 ? std::optional(count) : std::nullopt,
                                        size > 0 ? std::optional(size) : std::nullopt, site, notes, customer,
                                        {array, cameras});
    }

    RecordingSetup Setup() const {
        RecordingSetup s;
        s.modelType = table.modelType;
        s.channelCount = table.channelCount;
        s.pal = table.videoStandard == StandardPal;
        s.config = &table;
        s.hd = &hd;
        s.sd = &sd;
        return s;
    }

    int Channels() const { return std::clamp(table.channelCount, 0, ChannelConfig::kMaxChannels); }

    void TypedTextsFromValues() {
        for (int i = 0; i < ChannelConfig::kMaxChannels; ++i) {
            bitrateText[i] = std::to_string(table.bitrate[i]);
            hoursText[i] = std::to_string(table.recordHours[i]);
        }
    }

    void ClearResult(const char* text) {
        result = text;
        reason = EmptyReason::None;
        rule.clear();
    }

    // Reset: new tables and a rebuilt channel table for the lists' selections.
    void Reset(int videoStandard, int modelType, int channelCount) {
        ReleaseBitrateTables(hd, sd);
        FillBitrateTables(hd, sd, channelCount, modelType);
        table.videoStandard = videoStandard;
        table.modelType = modelType;
        table.channelCount = channelCount;
        table.isNvr = modelType == ModelNvr ? 1 : 0;
        ApplyRebuildDefaults(table, videoStandard, modelType, channelCount);
        cameras = {};
        capacity = "0";
        ClearResult("0");
        ResetResolutionAndRate(table);
        TypedTextsFromValues();
    }

    void ChangeVideoStandard(int videoStandard) {
        capacity = "0";
        ClearResult("0");
        table.videoStandard = videoStandard;
        ResetResolutionAndRate(table);
        EstimateCameras();  // a camera's estimate is for the base rate of the standard
    }

    // The channels with a camera get its estimate as their bitrate, shown as typed.
    void EstimateCameras() {
        ApplyCameraEstimates(table, cameras);
        for (int i = 0; i < Channels(); ++i)
            if (cameras[static_cast<std::size_t>(i)]) bitrateText[i] = std::to_string(table.bitrate[i]);
    }

    // "Estimate from Camera…" on a bitrate cell, or on the header for every channel.
    void Camera(int row, const CameraModel& camera) {
        if (!table.isNvr || !AcceptsPress(row, ColumnBitrate)) return;
        for (const int i : TargetChannels(row)) cameras[static_cast<std::size_t>(i)] = camera;
        EstimateCameras();
    }

    // Whether a press on the cell may act: a switched-off channel reacts only in its first cell.
    bool AcceptsPress(int row, int col) const {
        if (row < 0 || row > Channels() || col < 0 || col >= ChannelColumnCount) return false;
        if (LayoutWidths(table.isNvr != 0)[static_cast<std::size_t>(col)] == 0) return false;
        return row == 0 || col == ColumnChannel || table.record[static_cast<std::size_t>(row - 1)] != 0;
    }

    std::vector<int> TargetChannels(int row) const {
        std::vector<int> channels;
        for (int i = row == 0 ? 0 : row - 1; i < (row == 0 ? Channels() : row); ++i) channels.push_back(i);
        return channels;
    }

    // A menu command on a cell, or on the header for every channel; the message the window would
    // show instead, or empty.
    std::string Command(int row, int col, int commandId) {
        if (!AcceptsPress(row, col)) return {};
        const MenuResource* menu = FindMenuResource(MenuOfColumn(col, table.modelType, table.videoStandard));
        if (!menu) return {};
        if (col == ColumnFrameRate && row == 0 && ResolutionsDiffer(table)) return T("CALCUL_MSG_MESSAGE_RES", true);
        const bool offered = std::any_of(menu->items.begin(), menu->items.end(),
                                         [&](const MenuItemResource& item) { return item.commandId == commandId; });
        const std::optional<int> value = CommandValue(col, commandId, table.modelType, table.videoStandard);
        if (!offered || !value) return {};  // a grayed rate sets nothing
        for (const int i : TargetChannels(row)) {
            switch (col) {
                case ColumnChannel:
                    table.record[i] = *value;
                    break;
                case ColumnQuality:
                    table.quality[i] = *value;
                    break;
                case ColumnResolution:
                    // A new resolution starts again from the standard's base rate.
                    table.resolution[i] = *value;
                    table.frameRate[i] = BaseFrameRate(table.videoStandard);
                    break;
                case ColumnFrameRate:
                    table.frameRate[i] = *value;
                    break;
                default:
                    break;
            }
        }
        return {};
    }

    void Commit(int row, int col, std::string_view typed) {
        if ((col != ColumnBitrate && col != ColumnHours) || !AcceptsPress(row, col)) return;
        const TypedNumber number = StoredTypedNumber(col, typed);
        for (const int i : TargetChannels(row)) {
            (col == ColumnHours ? table.recordHours : table.bitrate)[i] = number.value;
            (col == ColumnHours ? hoursText : bitrateText)[i] = number.text;
            // A typed bitrate is no camera's estimate any more.
            if (col == ColumnBitrate) cameras[static_cast<std::size_t>(i)].reset();
        }
    }

    std::string Calculate() {
        const int cap = ParseDlgItemInt(capacity);
        const int count = ParseDlgItemInt(disks);
        if (cap <= 0) return T("CALCUL_MSG_INPUT_CAPACITYSIZE");
        if (count <= 0) return kNoDiskCount;
        // Plain disks as always; an array over its capacity and data disks, as the window counts it.
        const ArrayCheck check = CheckArray(array, count);
        const RecordingTime time = array.IsPlain()
                                       ? ComputeRecordingTime(Setup(), static_cast<std::int64_t>(cap) * count, count)
                                       : ComputeArrayRecordingTime(Setup(), array, cap, count);
        const TextLookup words = [this](const char* key) { return T(key); };
        result = FormatRecordingTime(time, words);
        reason = result.empty() ? time.reason : EmptyReason::None;
        rule = check.Allowed() ? std::string() : ArrayRuleText(check, words);
        return {};
    }
};

Window& TheWindow() {
    static Window window;
    static const bool started = [] {
        window.Restart();
        return true;
    }();
    (void)started;
    return window;
}

// The text a channel cell shows and the item of its menu that shows its value: the command that
// stands for it (0: none), or, for a value the menu does not offer, the item its own goes before.
struct Cell {
    int command = 0;
    bool own = false;
    int before = 0;  // of an own value: the item it goes before, 0 at the end
    std::string text;
};

Cell CellOf(const Window& w, int channel, int col) {
    const ChannelConfig& t = w.table;
    Cell cell;
    switch (col) {
        case ColumnBitrate:
            cell.text = w.bitrateText[channel];
            return cell;
        case ColumnHours:
            cell.text = w.hoursText[channel];
            return cell;
        case ColumnResolution:
        case ColumnFrameRate: {
            const int value = col == ColumnResolution ? t.resolution[channel] : t.frameRate[channel];
            cell.text = col == ColumnResolution ? ResolutionCellText(value, t.modelType)
                                                : FrameRateCellText(value, [&w](const char* key) { return w.T(key); });
            if (const std::optional<CurrentItem> place = CurrentItemOf(col, value, t.modelType, t.videoStandard)) {
                cell.own = place->kind == CurrentItem::Kind::Own;
                (cell.own ? cell.before : cell.command) = place->commandId;
            }
            return cell;
        }
        default:
            break;
    }
    const int value = col == ColumnChannel ? t.record[channel] : t.quality[channel];
    if (const MenuResource* menu = FindMenuResource(MenuOfColumn(col, t.modelType, t.videoStandard)))
        for (const MenuItemResource& item : menu->items)
            if (CommandValue(col, item.commandId, t.modelType, t.videoStandard) == value) cell.command = item.commandId;
    return cell;
}

void WriteMenu(Json& j, const Window& w, int col) {
    j.Open('[');
    if (const MenuResource* menu = FindMenuResource(MenuOfColumn(col, w.table.modelType, w.table.videoStandard)))
        for (const MenuItemResource& item : menu->items) {
            if (IsSeparatorItem(menu->id, item.commandId, item.label)) continue;
            const std::optional<ItemLabel> label = RuntimeLabelOf(menu->id, item.commandId);
            const std::string text = label ? (label->languageKey ? w.T(label->text) : label->text) : item.label;
            j.Open('{').Key("command").Int(item.commandId).Key("label").Str(text);
            j.Key("enabled").Bool(!IsGrayedItem(item.commandId, w.table.videoStandard)).Close('}');
        }
    j.Close(']');
}

// Every text the page's own labels take, by key.
constexpr const char* kPageTexts[] = {
    "CALCUL_COMMON_STATIC_VIDEOMODE",
    "CALCUL_COMMON_STATIC_MODELNO",
    "CALCUL_LIST_HEADER_ROW1",
    "CALCUL_COMMON_STATIC_CAPACITY",
    "CALCUL_COMMON_STATIC_HDDGB",
    "CALCUL_COMMON_STATIC_DAYHOUR",
    "CALCUL_COMMON_GROUP_SETUP",
    "CALCUL_COMMON_CAL_BUTTON",
    "CALCUL_COMMON_RESET_BUTTON",
    "CALCUL_COMMON_OK_BUTTON",
    "CALCUL_SETUP_MENU_OPEN",
    "CALCUL_SETUP_MENU_SAVE",
    "CALCUL_REPORT_MENU_PRINT",
    "CALCUL_ACCESS_TABLE",
    "CALCUL_ACCESS_ALL_CHANNELS",
    "CALCUL_ACCESS_RESULT",
    "CALCUL_ACCESS_DISKS",
    "CALCUL_ACCESS_CAPACITY",
    "CALCUL_ACCESS_VIDEO_STANDARD",
    "CALCUL_ACCESS_MODEL_TYPE",
    "CALCUL_ACCESS_CHANNEL_COUNT",
    "CALCUL_PLAN_TITLE",
    "CALCUL_PLAN_TARGET",
    "CALCUL_PLAN_DAYS",
    "CALCUL_PLAN_HOURS",
    "CALCUL_PLAN_COLUMN_SIZE",
    "CALCUL_PLAN_COLUMN_DISKS",
    "CALCUL_PLAN_COLUMN_TIME",
    "CALCUL_PLAN_APPLY",
    "CALCUL_PLAN_HINT",
    "CALCUL_REPORT_TITLE",
    "CALCUL_REPORT_SITE",
    "CALCUL_REPORT_CUSTOMER",
    "CALCUL_REPORT_NOTES",
    "CALCUL_REPORT_CHANNELS",
    "CALCUL_REPORT_DISKS",
    "CALCUL_REPORT_GB_PER_DAY",
    "CALCUL_REPORT_TOTAL",
    "CALCUL_REPORT_DAILY_TOTAL",
    "CALCUL_REPORT_TOTAL_BITRATE",
    "CALCUL_REPORT_USABLE",
    "CALCUL_REPORT_NO_RESULT",
    "CALCUL_REPORT_FOOTNOTE",
    "CALCUL_WEB_LANGUAGE_LABEL",
    "CALCUL_ARRAY_LABEL",
    "CALCUL_ARRAY_SPARES",
    "CALCUL_ARRAY_ACCESS_LEVEL",
    "CALCUL_ARRAY_ACCESS_SPARES",
    "CALCUL_ARRAY_CAPACITY",
    "CALCUL_ARRAY_GB_TIB",
    "CALCUL_ARRAY_TB_TIB",
    "CALCUL_ARRAY_TIP_CAPACITY",
    "CALCUL_ARRAY_TIP_USABLE",
    "CALCUL_CAMERA_MENU_ESTIMATE",
    "CALCUL_CAMERA_TITLE",
    "CALCUL_CAMERA_FOR_ALL",
    "CALCUL_CAMERA_MEGAPIXELS",
    "CALCUL_CAMERA_CODEC",
    "CALCUL_CAMERA_SCENE",
    "CALCUL_CAMERA_MEASURED",
    "CALCUL_CAMERA_REPORT_MARK",
    "CALCUL_CAMERA_CANCEL",
};
// Texts that span lines.
constexpr const char* kPageTextsExpanded[] = {"CALCUL_REPORT_MBPS"};

// The disks' array on the report: what it is, and its capacity as sold and in TiB; nothing for
// plain disks.
void WriteReportArray(Json& j, const Window& w, std::int64_t capacity, std::int64_t disks) {
    if (w.array.IsPlain()) return;
    const ArrayCheck check = CheckArray(w.array, disks);
    j.Key("array").Str(ArraySummaryText(w.array, check.dataDisks, [&w](const char* key) { return w.T(key); }));
    if (!check.Allowed()) return;
    const std::int64_t arrayGB = ArrayCapacity(w.array.level, check.dataDisks, capacity);
    j.Key("arrayGB").Int(arrayGB).Key("arrayTiB").Num(TebibytesFromGigabytes(arrayGB));
}

// The camera dialog's lists, and the camera behind each channel's bitrate (null where typed), by
// the lists' values.
void WriteCameras(Json& j, const Window& w) {
    j.Key("camera").Open('{').Key("megapixels").Open('[');
    for (const CameraResolution& r : kCameraResolutions)
        j.Open('{')
            .Key("value")
            .Int(r.megapixels)
            .Key("label")
            .Str(FillArgs(w.T("CALCUL_CAMERA_MP_ITEM"),
                          {std::to_string(r.megapixels), std::to_string(r.width), std::to_string(r.height)}))
            .Close('}');
    j.Close(']').Key("codecs").Open('[');
    for (const CameraCodecInfo& c : kCameraCodecs)
        j.Open('{').Key("value").Int(static_cast<int>(c.codec)).Key("label").Str(w.T(c.labelKey)).Close('}');
    j.Close(']').Key("scenes").Open('[');
    for (const CameraSceneInfo& sc : kCameraScenes)
        j.Open('{').Key("value").Int(static_cast<int>(sc.scene)).Key("label").Str(w.T(sc.labelKey)).Close('}');
    j.Close(']').Key("channels").Open('[');
    for (int i = 0; i < w.Channels(); ++i) {
        if (const std::optional<CameraModel>& c = w.cameras[static_cast<std::size_t>(i)])
            j.Open('{')
                .Key("megapixels")
                .Int(c->megapixels)
                .Key("codec")
                .Int(static_cast<int>(c->codec))
                .Key("scene")
                .Int(static_cast<int>(c->scene))
                .Key("tip")
                .Str(CameraTipText(*c, [&w](const char* key) { return w.T(key); }))
                .Close('}');
        else
            j.Null();
    }
    j.Close(']').Close('}');
}

// A camera of the page's lists; nullopt for values they do not have.
std::optional<CameraModel> CameraOfLists(int megapixels, int codec, int scene) {
    if (!FindCameraResolution(megapixels) || codec < 0 || codec >= static_cast<int>(kCameraCodecs.size()) ||
        scene < 0 || scene >= static_cast<int>(kCameraScenes.size()))
        return std::nullopt;
    return CameraModel{megapixels, static_cast<CameraCodec>(codec), static_cast<CameraScene>(scene)};
}

void WriteReport(Json& j, const Window& w) {
    const ChannelConfig& t = w.table;
    const std::int64_t capacity = std::max(0, ParseDlgItemInt(w.capacity));
    const std::int64_t disks = std::max(0, ParseDlgItemInt(w.disks));
    const RecorderFigures f = ComputeArrayFigures(w.Setup(), w.array, capacity, disks);
    j.Key("report").Open('{');
    j.Key("product").Str(DURNELL_PRODUCT_NAME).Key("version").Str(VersionText().value_or(""));
    j.Key("site").Str(w.site).Key("customer").Str(w.customer).Key("notes").Str(w.notes);
    j.Key("model").Str(ModelTypeName(t.modelType) ? ModelTypeName(t.modelType) : "");
    j.Key("standard").Str(w.T(t.videoStandard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC"));
    j.Key("channels").Int(t.channelCount);
    j.Key("disks").Str(FillArgs(w.T("CALCUL_REPORT_DISKS_VALUE"), {std::to_string(disks), std::to_string(capacity)}));
    j.Key("rows").Open('[');
    for (int i = 0; i < w.Channels(); ++i) {
        j.Open('{').Key("record").Bool(t.record[i] != 0);
        j.Key("cells").Open('[');
        // Worded as the desktop's report words them.
        const bool estimated = w.cameras[static_cast<std::size_t>(i)].has_value();
        for (int col = 0; col < ChannelColumnCount; ++col)
            if (LayoutWidths(t.isNvr != 0)[static_cast<std::size_t>(col)] != 0)
                j.Str(ChannelCellText(t, i, col, [&w](const char* key) { return w.T(key); }) +
                      (col == ColumnBitrate && estimated ? "*" : ""));  // marked as the desktop's report marks it
        j.Close(']').Key("priced").Bool(f.channels[i].priced).Key("estimated").Bool(estimated);
        j.Key("gbPerDay").Num(f.channels[i].gbPerDay).Key("mbps").Num(f.channels[i].mbps).Close('}');
    }
    j.Close(']');
    j.Key("priced")
        .Bool(f.priced)
        .Key("dailyGB")
        .Num(f.dailyGB)
        .Key("mbps")
        .Num(f.mbps)
        .Key("usableGB")
        .Int(f.usableGB)
        .Key("usableTiB")
        .Num(TebibytesFromGigabytes(f.usableGB));
    WriteReportArray(j, w, capacity, disks);
    j.Key("result").Str(w.result == "0" ? "" : w.result);
    j.Close('}');
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

const char* Give(std::string text) {
    Answer() = std::move(text);
    return Answer().c_str();
}

// The document the page's JSON.parse made of a text, handed over value by value.
struct PageDocument {
    JsonDocument document;
    JsonEnvelope::Verdict verdict = JsonEnvelope::Verdict::Json;
    long line = 0;
    std::deque<std::string> texts;  // the views of the document point here

    std::string_view Keep(const char* text) { return texts.emplace_back(text ? text : ""); }
};

PageDocument& TheDocument() {
    static PageDocument document;
    return document;
}

// An opened setup: as the window opens a file. Empty on success, else the problem.
SetupError OpenSetup(Window& w, const durnell_setup::SetupRead& read) {
    if (read.error) return read.error;
    const durnell_setup::Request& request = read.setup.request;
    ChannelConfig values;
    ChannelCameras cameras;
    if (SetupError error = durnell_setup::CheckSetupForTable(read.setup, PageModels(), values, &cameras)) return error;
    // As the user would: the standard, then the model and the count, each change resetting.
    w.ChangeVideoStandard(values.videoStandard);
    w.Reset(values.videoStandard, values.modelType, values.channelCount);
    for (int i = 0; i < w.Channels(); ++i) {
        w.table.record[i] = values.record[i];
        w.table.quality[i] = values.quality[i];
        w.table.bitrate[i] = values.bitrate[i];
        w.table.resolution[i] = values.resolution[i];
        w.table.frameRate[i] = values.frameRate[i];
        w.table.recordHours[i] = values.recordHours[i];
    }
    w.TypedTextsFromValues();
    w.cameras = cameras;
    // A file without a disk count means one disk, as the command line reads it.
    w.disks = std::to_string(request.disks.value_or(1));
    w.capacity = std::to_string(request.capacity.value_or(0));
    w.array = durnell_setup::ArrayOf(request);
    w.site = read.setup.site;
    w.customer = read.setup.customer;
    w.notes = read.setup.notes;
    if (request.capacity) w.Calculate();
    return {};
}

std::string OpenMessage(const Window& w, const char* name, bool address, const SetupError& error) {
    const durnell_setup::TextLookup words = [&w](const char* key) { return w.T(key); };
    if (!address) return durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, name, error, words);
    return w.T("CALCUL_WEB_ADDRESS_CANNOT_OPEN") + " " + durnell_setup::SetupProblemText(error, words);
}

// A failed open leaves the window as it was; an address that cannot be opened starts from the
// defaults, as a page opened without one.
const char* OpenAnswer(Window& w, const char* name, bool address, const SetupError& error) {
    if (!error) return Give("");
    const std::string message = OpenMessage(w, name, address, error);
    if (address) w.Restart();
    return Give(message);
}

// The array's inputs: the levels as the list offers them, the chosen one and the spares.
void WriteArrayInputs(Json& j, const Window& w) {
    j.Key("array").Open('{').Key("levels").Open('[');
    for (const ArrayLevelInfo& level : kArrayLevels) j.Str(w.T(level.labelKey));
    j.Close(']').Key("level").Int(static_cast<int>(w.array.level)).Key("spares").Int(w.array.spares);
    j.Key("maxSpares").Int(durnell_setup::kFieldRules[static_cast<int>(durnell_setup::Field::Spares)].most);
    j.Close('}');
}

// The target the plan's fields give, each clamped to what the fields allow.
RetentionTarget PlanTarget(const char* daysText, const char* hoursText) {
    return {std::clamp<std::int64_t>(ParseDlgItemInt(daysText ? daysText : ""), 0, kLongestRecordingHours / 24),
            std::clamp<std::int64_t>(ParseDlgItemInt(hoursText ? hoursText : ""), 0, 23)};
}

// The ways from the window's setup and its disks as typed, as the plan dialog asks for them.
std::array<Way, kWayKnobCount> WindowWays(const Window& w, const RetentionTarget& target) {
    return WaysToTarget(w.Setup(), RecorderDisks{ParseDlgItemInt(w.disks), ParseDlgItemInt(w.capacity), w.array},
                        target);
}

}  // namespace

// The functions the page calls; the build exports exactly these.
extern "C" {

// Everything the page shows, in the window's state.
const char* dn_state() {
    const Window& w = TheWindow();
    const ChannelConfig& t = w.table;
    Json j;
    j.Open('{');
    j.Key("language").Open('{').Key("index").Int(w.language).Key("code").Str(LanguageCode(w.language));
    j.Key("tag").Str(LanguageLocaleTag(w.language)).Key("rtl").Bool(IsRightToLeftLanguage(LanguageCode(w.language)));
    j.Close('}');
    j.Key("languages").Open('[');
    for (int i = 0; i < kLanguageCount; ++i)
        j.Open('{')
            .Key("code")
            .Str(LanguageCode(i))
            .Key("tag")
            .Str(LanguageLocaleTag(i))
            .Key("name")
            .Str(TextOf(i, "CALCUL_WEB_LANGUAGE"))
            .Close('}');
    j.Close(']');
    j.Key("text").Open('{');
    for (const char* key : kPageTexts) j.Key(key).Str(w.T(key));
    for (const char* key : kPageTextsExpanded) j.Key(key).Str(w.T(key, true));
    j.Close('}');
    j.Key("product").Str(DURNELL_PRODUCT_NAME);
    j.Key("standards").Open('[').Str(w.T("CALCUL_COMMON_COMBO_NTSC")).Str(w.T("CALCUL_COMMON_COMBO_PAL")).Close(']');
    j.Key("standard").Int(t.videoStandard);
    j.Key("models").Open('[');
    for (const int m : PageModels()) j.Open('{').Key("value").Int(m).Key("label").Str(ModelTypeName(m)).Close('}');
    j.Close(']').Key("model").Int(t.modelType);
    j.Key("channelCounts").Open('[');
    for (const int n : kChannelCounts) j.Int(n);
    j.Close(']').Key("channelCount").Int(t.channelCount);
    j.Key("columns").Open('[');
    for (int col = 0; col < ChannelColumnCount; ++col) {
        if (LayoutWidths(t.isNvr != 0)[static_cast<std::size_t>(col)] == 0) continue;
        const bool typed = col == ColumnBitrate || col == ColumnHours;
        const std::string header = col == ColumnBitrate
                                       ? kNvrBitrateHeader
                                       : w.T(("CALCUL_LIST_HEADER_ROW" + std::to_string(col + 1)).c_str(), true);
        j.Open('{').Key("col").Int(col).Key("header").Str(header);
        j.Key("name").Str(w.T(("CALCUL_ACCESS_COLUMN" + std::to_string(col + 1)).c_str()));
        j.Key("typed").Bool(typed).Key("limit").Int(typed ? EditorTextLimit(col) : 0);
        j.Key("camera").Bool(col == ColumnBitrate);  // the bitrate may be estimated from the camera
        j.Key("menu");
        WriteMenu(j, w, col);
        j.Close('}');
    }
    j.Close(']');
    j.Key("rows").Open('[');
    for (int i = 0; i < w.Channels(); ++i) {
        j.Open('{').Key("channel").Int(i + 1).Key("name").Str(FormatCount(w.T("CALCUL_ACCESS_CHANNEL"), i + 1));
        j.Key("record").Bool(t.record[i] != 0).Key("cells").Open('[');
        for (int col = 0; col < ChannelColumnCount; ++col) {
            if (LayoutWidths(t.isNvr != 0)[static_cast<std::size_t>(col)] == 0) continue;
            const Cell cell = CellOf(w, i, col);
            j.Open('{').Key("col").Int(col).Key("command").Int(cell.command).Key("text").Str(cell.text);
            if (cell.own) j.Key("own").Bool(true).Key("before").Int(cell.before);
            j.Key("enabled").Bool(w.AcceptsPress(i + 1, col)).Close('}');
        }
        j.Close(']').Close('}');
    }
    j.Close(']');
    j.Key("disks").Str(w.disks).Key("capacity").Str(w.capacity).Key("result").Str(w.result);
    const char* reasonKey = EmptyReasonKey(w.reason);
    j.Key("reason").Str(!w.rule.empty() ? w.rule : reasonKey ? w.T(reasonKey) : "");
    WriteArrayInputs(j, w);
    j.Key("plan").Open('{').Key("startDays").Int(kPlanStartDays);
    j.Key("maxDays").Int(kLongestRecordingHours / 24).Key("maxHours").Int(23).Close('}');
    j.Key("maxSetupBytes").Int(static_cast<long long>(durnell_setup::kMaxSetupFileBytes));
    j.Key("setup").Str(w.SetupText());
    WriteCameras(j, w);
    WriteReport(j, w);
    j.Close('}');
    return Give(j.Text());
}

void dn_set_language(int index) {
    if (index >= 0 && index < kLanguageCount) TheWindow().language = index;
}

// The language of a browser's language tag ("ko-KR", "zh-Hant"); -1 for none of the eleven.
int dn_language_of(const char* tag) {
    const std::string t = tag ? tag : "";
    const std::string language = AsciiLowerCopy(t.substr(0, t.find_first_of("-_")));
    if (language == "en") return 0;
    const int index = LanguageIndexOfLocale(t);
    return index == 0 ? -1 : index;
}

// A list's new selection: 0 the video standard, 1 the model type, 2 the channel count.
void dn_select(int list, int index) {
    Window& w = TheWindow();
    const ChannelConfig& t = w.table;
    if (list == 0 && (index == StandardNtsc || index == StandardPal)) w.ChangeVideoStandard(index);
    if (list == 1 && index >= 0 && index < static_cast<int>(PageModels().size()))
        w.Reset(t.videoStandard, PageModels()[static_cast<std::size_t>(index)], t.channelCount);
    if (list == 2 && index >= 0 && index < static_cast<int>(std::size(kChannelCounts)))
        w.Reset(t.videoStandard, t.modelType, kChannelCounts[index]);
}

void dn_reset() {
    Window& w = TheWindow();
    w.Reset(w.table.videoStandard, w.table.modelType, w.table.channelCount);
}

// A menu command on a cell (row 0: the header, for every channel); the message to show, or "".
const char* dn_command(int row, int col, int command) { return Give(TheWindow().Command(row, col, command)); }

// The camera dialog's figures for a camera at the window's video standard: the estimate, the range
// from a quiet to a busy scene and the over-limit note ("" within the limit), each worded.
const char* dn_camera_estimate(int megapixels, int codec, int scene) {
    const Window& w = TheWindow();
    const std::optional<CameraModel> camera = CameraOfLists(megapixels, codec, scene);
    if (!camera) return Give("{}");
    const int standard = w.table.videoStandard;
    const CameraEstimate estimate = EstimateCameraBitrate(*camera, standard);
    const CameraRange range = CameraBitrateRange(camera->megapixels, camera->codec, standard);
    Json j;
    j.Open('{').Key("kbps").Int(estimate.kbps);
    j.Key("estimate").Str(FillArgs(w.T("CALCUL_CAMERA_ESTIMATE"), {std::to_string(estimate.kbps)}));
    j.Key("range").Str(
        FillArgs(w.T("CALCUL_CAMERA_RANGE"), {std::to_string(range.quiet.kbps), std::to_string(range.busy.kbps)}));
    j.Key("note").Str(CameraNoteText(estimate, [&w](const char* key) { return w.T(key); })).Close('}');
    return Give(j.Text());
}

// "Estimate from Camera…" taken on a bitrate cell (row 0: every channel): the camera is kept and its
// estimate becomes the bitrate.
void dn_camera(int row, int megapixels, int codec, int scene) {
    if (const std::optional<CameraModel> camera = CameraOfLists(megapixels, codec, scene))
        TheWindow().Camera(row, *camera);
}

// A number typed into a bitrate or hours cell (row 0: every channel).
void dn_commit(int row, int col, const char* typed) { TheWindow().Commit(row, col, typed ? typed : ""); }

// The disk count (0) or the capacity of one disk (1), as typed.
void dn_set_field(int field, const char* text) {
    Window& w = TheWindow();
    (field == 0 ? w.disks : w.capacity) = text ? text : "";
}

// The disk array: a level (an ArrayLevel) and the hot spares as typed (digits; none is 0).
void dn_set_array(int level, const char* sparesText) {
    Window& w = TheWindow();
    if (level >= 0 && level < static_cast<int>(kArrayLevels.size())) w.array.level = static_cast<ArrayLevel>(level);
    w.array.spares = std::max(0, ParseDlgItemInt(sparesText ? sparesText : ""));
}

// Calculate: the warning to show, or "".
const char* dn_calculate() { return Give(TheWindow().Calculate()); }

// The plan for a target over the window's setup.
const char* dn_plan(const char* daysText, const char* hoursText) {
    const Window& w = TheWindow();
    const RetentionTarget target = PlanTarget(daysText, hoursText);
    const RecordingSetup setup = w.Setup();
    const PlanReason setupReason = PlanSetupReason(setup, target);
    const std::vector<RetentionPlan> plans = PlanTable(setup, w.array, target);
    const TextLookup words = [&w](const char* key) { return w.T(key); };
    Json j;
    j.Open('{').Key("reason").Str(setupReason == PlanReason::None ? "" : w.T(PlanReasonKey(setupReason)));
    // The array the counts are for, as the plan dialog says it.
    j.Key("array").Str(w.array.IsPlain()
                           ? std::string()
                           : FillArgs(w.T("CALCUL_ARRAY_PLAN_LINE"),
                                      {w.T(ArrayLevelOf(w.array.level).labelKey), std::to_string(w.array.spares)}));
    j.Key("rows").Open('[');
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const RetentionPlan& plan = plans[i];
        std::string time;
        if (plan.Found())
            time = FormatRecordingTime(plan.time, words);
        else if (setupReason == PlanReason::None && plan.reason == PlanReason::ArrayNotAllowed)
            time = ArrayRuleText(plan.arrayCheck, words);  // the rule the array breaks
        else if (setupReason == PlanReason::None)
            time = w.T(PlanReasonKey(plan.reason));  // a reason of this size only
        j.Open('{').Key("size").Str(FormatCount(w.T("CALCUL_PLAN_SIZE_TB"), kPlanDiskSizesTb[i]));
        j.Key("tb").Int(kPlanDiskSizesTb[i]).Key("tib").Num(TebibytesFromGigabytes(plan.capacity));
        j.Key("capacity").Int(plan.capacity).Key("found").Bool(plan.Found());
        if (plan.Found())
            j.Key("disks").Int(plan.disks);
        else
            j.Key("disks").Null();
        j.Key("time").Str(time).Close('}');
    }
    j.Close(']').Close('}');
    return Give(j.Text());
}

// Apply: a plan's disks into the window, which calculates.
void dn_apply_plan(int capacity, int disks) {
    Window& w = TheWindow();
    if (capacity <= 0 || disks <= 0) return;
    w.capacity = std::to_string(capacity);
    w.disks = std::to_string(disks);
    w.Calculate();
}

// The setup file of the window, byte for byte as the programs write it.
const char* dn_setup_text() { return Give(TheWindow().SetupText()); }

// A parsed text handed over: the verdict (0 parsed, 1 not JSON, 2 JSON with a number beyond a
// double), the line where a text that is not JSON stopped, the root's kind (JsonValue::Kind), and
// how deep its values nest (the root 0).
void dn_doc_begin(int verdict, int line, int rootKind, int depth) {
    PageDocument& d = TheDocument();
    d.document = {};
    d.texts.clear();
    d.verdict = verdict == 1                           ? JsonEnvelope::Verdict::NotJson
                : verdict == 2                         ? JsonEnvelope::Verdict::TooLarge
                : depth > durnell_setup::kMaxJsonDepth ? JsonEnvelope::Verdict::TooDeep
                                                       : JsonEnvelope::Verdict::Json;
    d.line = line;
    d.document.root.kind = static_cast<JsonValue::Kind>(std::clamp(rootKind, 0, 5));
}

// One value: place 0 a member of the top object, 1 an entry of the channel list, 2 a member of
// entry `entry`, 3 a member of the object that is the value of the member handed last at place 2
// (a camera). kind is JsonValue::Kind; a number comes as its value and as written (text),
// integerToken when written without fraction or exponent; a string as its text; an array with
// its count of entries.
void dn_doc_value(int place, int entry, const char* key, int kind, double number, int integerToken, const char* text,
                  int entries) {
    PageDocument& d = TheDocument();
    JsonValue v;
    v.kind = static_cast<JsonValue::Kind>(std::clamp(kind, 0, 5));
    v.text = d.Keep(text);
    v.entries = static_cast<std::uint32_t>(std::max(entries, 0));
    if (v.kind == JsonValue::Kind::Boolean) v.boolean = number != 0;
    if (v.kind == JsonValue::Kind::Number) {
        // As the programs' reader takes a number (setup_json.cpp); the page hands finite ones only.
        v.whole = std::floor(number) == number;
        v.fits = v.whole && number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        v.integer = v.fits ? static_cast<std::int64_t>(number) : (number < 0 ? INT64_MIN : INT64_MAX);
        v.integerToken = integerToken != 0 && v.whole && (v.fits || (number > 0 && number < 18446744073709551616.0));
    }
    if (place == 1) {
        if (d.document.channelEntries.size() <= ChannelConfig::kMaxChannels) d.document.channelEntries.push_back(v);
        return;
    }
    if (place == 3) {
        if (d.document.channelMembers.empty()) return;
        d.document.nestedMembers.push_back({d.Keep(key), v, static_cast<int>(d.document.channelMembers.size()) - 1});
        return;
    }
    JsonMember m{d.Keep(key), v, place == 2 ? entry : -1};
    (place == 2 ? d.document.channelMembers : d.document.top).push_back(m);
}

// Opens the document as a setup file (address 0, named name) or as the address's setup
// (address 1); the message to show, or "" when it was opened.
const char* dn_open(const char* name, int address) {
    Window& w = TheWindow();
    const PageDocument& d = TheDocument();
    const durnell_setup::SetupRead read = durnell_setup::SetupFromDocument(d.verdict, d.line, d.document);
    return OpenAnswer(w, name ? name : "", address != 0, OpenSetup(w, read));
}

// A file too large to be read.
const char* dn_open_too_large(const char* name) {
    return OpenAnswer(TheWindow(), name ? name : "", false, {SetupProblem::TooLarge, {}, 0, {}});
}

// An address whose fragment holds no setup of ours: the message, and the defaults.
const char* dn_foreign_address() {
    Window& w = TheWindow();
    w.Restart();
    return Give(w.T("CALCUL_WEB_ADDRESS_FOREIGN"));
}

// The document as a request of a batch line, answered as the command line answers it: the text in
// the window's language, days and hours (null without a text), and the reason in plain English;
// or the error.
const char* dn_answer() {
    const PageDocument& d = TheDocument();
    Json j;
    j.Open('{');
    try {
        if (d.verdict != JsonEnvelope::Verdict::Json)
            throw durnell_setup::InputError(durnell_setup::RefusedLineText(d.verdict));
        const durnell_setup::Request request =
            durnell_setup::RequestFromDocument(d.document, durnell_setup::JsonSource::BatchLine);
        if (request.targetDays || request.targetHours)
            throw durnell_setup::InputError("a target is planned by the page's Plan, not answered here");
        const durnell_setup::Calculation calc = durnell_setup::Resolve(request);
        const ChannelConfig& c = calc.config;
        // Tables of each model and count, filled once: an answer asks for few of them.
        static std::array<std::array<std::optional<std::pair<BitrateTable, BitrateTable>>, kChannelCounts.size()>,
                          ModelTypeCount>
            tables;
        auto& pair = tables[c.modelType][ChannelCountIndex(c.channelCount)];
        if (!pair) {
            pair.emplace();
            FillBitrateTables(pair->first, pair->second, c.channelCount, c.modelType);
        }
        RecordingSetup setup{c.modelType, c.channelCount, c.videoStandard == StandardPal,
                             &c,          &pair->first,   &pair->second};
        const RecordingTime time = calc.array.IsPlain()
                                       ? ComputeRecordingTime(setup, calc.capacity * calc.disks, calc.disks)
                                       : ComputeArrayRecordingTime(setup, calc.array, calc.capacity, calc.disks);
        const int language = TheWindow().language;
        const std::string text =
            FormatRecordingTime(time, [language](const char* key) { return TextOf(language, key); });
        j.Key("text").Str(text);
        // Days and hours only beside a text; a reason only for an empty one.
        if (time.Shown())
            j.Key("days").Int(time.days).Key("hours").Int(time.hours);
        else
            j.Key("days").Null().Key("hours").Null();
        const std::string rule = time.reason == EmptyReason::ArrayNotAllowed
                                     ? ArrayRuleText(CheckArray(calc.array, calc.disks))
                                     : std::string();
        const std::string_view reason = !text.empty()   ? ""
                                        : !rule.empty() ? std::string_view(rule)
                                                        : EmptyReasonText(time.reason);
        if (reason.empty())
            j.Key("reason").Null();
        else
            j.Key("reason").Str(reason);
    } catch (const durnell_setup::InputError& e) {
        j = Json{};
        j.Open('{').Key("error").Str(e.message());
    }
    j.Close('}');
    return Give(j.Text());
}

// The engine's pace, for bench/: count 16-channel setups, every model in turn, computed as the page
// computes them (the window's tables, ComputeRecordingTime); the sum of their hours, so that
// nothing is left out. The same function runs natively in bench/web for the comparison.
double dn_bench(int count) {
    static std::array<std::pair<BitrateTable, BitrateTable>, ModelTypeCount> tables;
    static const bool filled = [] {
        for (int m = 0; m < ModelTypeCount; ++m) FillBitrateTables(tables[m].first, tables[m].second, 16, m);
        return true;
    }();
    (void)filled;
    std::array<ChannelConfig, ModelTypeCount> configs;
    for (int m = 0; m < ModelTypeCount; ++m) {
        configs[m] = RebuiltChannelConfig(StandardNtsc, m, 16);
        for (int i = 0; i < 16; ++i) configs[m].quality[i] = i % 5;
    }
    double hours = 0;
    for (int n = 0; n < count; ++n) {
        const int m = n % ModelTypeCount;
        ChannelConfig& c = configs[m];
        c.recordHours[n % 16] = 1 + n % 24;
        const RecordingSetup setup{m, 16, false, &c, &tables[m].first, &tables[m].second};
        const RecordingTime time = ComputeRecordingTime(setup, 4000LL * (1 + n % 8), 1 + n % 8);
        hours += time.days * 24.0 + time.hours;
    }
    return hours;
}

}  // extern "C"

// The plan's ways to a target, worded as the plan dialog and the report list them.
extern "C" {

const char* dn_ways(const char* daysText, const char* hoursText) {
    const Window& w = TheWindow();
    const std::array<Way, kWayKnobCount> ways = WindowWays(w, PlanTarget(daysText, hoursText));
    const TextLookup words = [&w](const char* key) { return w.T(key); };
    Json j;
    j.Open('{').Key("title").Str(w.T("CALCUL_WAYS_TITLE")).Key("knobHead").Str(w.T("CALCUL_WAYS_COLUMN_KNOB"));
    j.Key("changeHead").Str(w.T("CALCUL_WAYS_COLUMN_CHANGE")).Key("timeHead").Str(w.T("CALCUL_PLAN_COLUMN_TIME"));
    j.Key("apply").Str(w.T("CALCUL_WAYS_APPLY")).Key("ways").Open('[');
    for (const Way& way : ways) {
        const bool shown = way.time.Shown();
        j.Open('{').Key("change").Str(WayKnobName(way.knob)).Key("knob").Str(w.T(WayKnobLabelKey(way.knob)));
        j.Key("applies").Bool(WayApplies(way)).Key("value").Int(way.value);
        j.Key("days");
        if (shown)
            j.Int(way.time.days).Key("hours").Int(way.time.hours);
        else
            j.Null().Key("hours").Null();
        j.Key("text").Str(WayApplies(way) ? WayChangeText(way, words) : std::string());
        const std::string time = way.outcome == WayOutcome::Reaches
                                     ? std::string(Trim(FormatRecordingTime(way.time, words)))
                                     : WayText(way, words);
        j.Key("outcome").Str(time).Close('}');
    }
    j.Close(']').Close('}');
    return Give(j.Text());
}

// Apply Change: the way of that knob (a WayKnob) into the window, as if edited by hand, which
// calculates. Asked again for the same target, so only a way the engine offers is made.
void dn_apply_way(const char* daysText, const char* hoursText, int knob) {
    Window& w = TheWindow();
    if (knob < 0 || knob >= static_cast<int>(kWayKnobCount)) return;
    const Way way = WindowWays(w, PlanTarget(daysText, hoursText))[static_cast<std::size_t>(knob)];
    if (!WayApplies(way)) return;
    ChannelConfig channels = w.table;
    RecorderDisks disks{ParseDlgItemInt(w.disks), ParseDlgItemInt(w.capacity), w.array};
    ApplyWay(way, w.Channels(), channels, disks);
    // A typed cell that changes shows its new number, as the editor writes it.
    for (int i = 0; i < w.Channels(); ++i) {
        if (channels.bitrate[i] != w.table.bitrate[i]) w.bitrateText[i] = std::to_string(channels.bitrate[i]);
        if (channels.recordHours[i] != w.table.recordHours[i]) w.hoursText[i] = std::to_string(channels.recordHours[i]);
    }
    w.table = channels;
    if (way.knob == WayKnob::Disks) w.disks = std::to_string(disks.disks);
    if (way.knob == WayKnob::Capacity) w.capacity = std::to_string(disks.capacity);
    w.Calculate();
}

}  // extern "C"
