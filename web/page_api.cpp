// The offline page's calculator: the model (model/calculator_model.h) behind a few C functions that
// the page's JavaScript calls. Nothing here is a rule or a piece of state of its own: each edit is
// passed to the model, and what the page shows is the model's state, worded here as the window and
// its report word it, with the language files built in. The page keeps the form and the address.
// Setup files and batch lines are parsed by the browser's JSON.parse; their values come in through
// dn_doc_* and meet the rules of setup/ as the programs' own reader hands them over.
// What the page may rely on:
// - Every text returned is JSON (an object, or a string for a message), so no text is cut at a NUL;
//   dn_setup_text is the setup file's text itself, which is JSON too.
// - Texts handed in by pointer and length keep every byte (a NUL included).
// - A figure is written with the decimal mark the page gives for its language (dn_set_language);
//   every unit, dash and count of a figure comes from here.
#include <algorithm>
#include <array>
#include <charconv>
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
#include "batch_answer.h"
#include "calculator_model.h"
#include "camera_estimate.h"
#include "dlg_int.h"
#include "json_document.h"
#include "json_text.h"
#include "language_select.h"
#include "language_table.h"
#include "multilang_ini.h"
#include "page_languages.h"
#include "profile.h"
#include "report_snapshot.h"
#include "setup_file.h"
#include "text_file.h"
#include "version_info.h"
#include "version_strings.h"

namespace {

using durnell_model::CalculatorModel;
using durnell_model::CellMenu;
using durnell_model::MenuEntry;
using durnell_model::ReportSnapshot;
using durnell_setup::JsonDocument;
using durnell_setup::JsonEnvelope;
using durnell_setup::JsonMember;
using durnell_setup::JsonValue;
using durnell_setup::JsonWriter;
using durnell_setup::SetupError;
using durnell_setup::SetupProblem;

// The model types the page offers: a browser has no Option.ini, so every one, as an installation
// without the OEM option offers them.
std::span<const int> PageModels() { return OfferedModelTypes(0); }

// --- languages ---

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

// The page's language, and how its locale writes figures, as the browser's Intl tells it.
struct PageLocale {
    int language = 0;
    std::string decimal = ".";
    std::string listTwo = "%1 and %2";       // a list of two
    std::string listMany = "%1, %2 and %3";  // a list of three: the first separator and the last
};

PageLocale& Locale() {
    static PageLocale locale;
    return locale;
}

CalculatorModel& Model() {
    static CalculatorModel model(PageModels());
    static const bool started = [] {
        model.SetLanguage([](const char* key, bool expand) { return TextOf(Locale().language, key, expand); });
        return true;
    }();
    (void)started;
    return model;
}

std::string T(const char* key, bool expand = false) { return Model().Text(key, expand); }
TextLookup Words() {
    return [](const char* key) { return T(key); };
}

// A figure with its decimals, as the report writes it: no grouping, the locale's decimal mark.
std::string Figure(double value, int decimals) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string s = digits;
    if (const std::size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, Locale().decimal);
    return s;
}
// Up to twelve significant digits, trailing zeros dropped ("40", "7.5").
std::string Significant(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.12g", value);
    std::string s = digits;
    if (const std::size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, Locale().decimal);
    return s;
}

// Items joined as the locale lists them ("1, 2 and 3").
std::string ListOf(const std::vector<std::string>& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return items.front();
    const PageLocale& l = Locale();
    if (items.size() == 2) return FillArgs(l.listTwo, {items[0], items[1]});
    const std::size_t one = l.listMany.find("%1"), two = l.listMany.find("%2"), three = l.listMany.find("%3");
    if (one == std::string::npos || two == std::string::npos || three == std::string::npos ||
        !(one < two && two < three))
        return FillArgs(l.listTwo, {items[0], items[1]});
    const std::string before = l.listMany.substr(0, one), after = l.listMany.substr(three + 2);
    const std::string between = l.listMany.substr(one + 2, two - one - 2),
                      last = l.listMany.substr(two + 2, three - two - 2);
    std::string list = before + items[0];
    for (std::size_t i = 1; i + 1 < items.size(); ++i) list += between + items[i];
    return list + last + items.back() + after;
}

// The marks the page shows where a cell or a way has no value of its own: the header row's cells,
// which choose for every channel, and a way without a change; the report's total without a figure.
constexpr const char* kAllChannelsMark = "\u2014";
constexpr const char* kNoChangeMark = "\u2013";
constexpr const char* kNoFigureMark = "\u2014";
// An estimated bitrate on the report, and a switched-off channel, as the desktop's report marks them.
constexpr const char* kEstimateMark = "*";
constexpr const char* kOffSeparator = " \u00B7 ";

// --- JSON out ---

std::string& Answer() {
    static std::string answer;
    return answer;
}

const char* Give(std::string text) {
    Answer() = std::move(text);
    return Answer().c_str();
}

// A message (or "") as a JSON string.
const char* GiveText(std::string_view text) {
    std::string json;
    durnell_setup::AppendJsonString(json, text);
    return Give(std::move(json));
}

// --- what the page shows ---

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
    "CALCUL_WEB_LANGUAGE_LABEL",
    "CALCUL_ARRAY_LABEL",
    "CALCUL_ARRAY_SPARES",
    "CALCUL_ARRAY_ACCESS_LEVEL",
    "CALCUL_ARRAY_ACCESS_SPARES",
    "CALCUL_CAMERA_MENU_ESTIMATE",
    "CALCUL_CAMERA_TITLE",
    "CALCUL_CAMERA_FOR_ALL",
    "CALCUL_CAMERA_MEGAPIXELS",
    "CALCUL_CAMERA_CODEC",
    "CALCUL_CAMERA_SCENE",
    "CALCUL_CAMERA_MEASURED",
    "CALCUL_CAMERA_CANCEL",
    "CALCUL_WAYS_KNOB_MOTION",
    "CALCUL_LIMIT_PAGE_GROUP",
    "CALCUL_LIMIT_BAYS",
    "CALCUL_LIMIT_MAX_DISK",
    "CALCUL_LIMIT_INCOMING",
    "CALCUL_MOTION_PAGE_HEADER",
    "CALCUL_MEASURED_TITLE",
    "CALCUL_MEASURED_GB",
    "CALCUL_MEASURED_HOURS",
    "CALCUL_WEB_FREE_TEXTS",
};

// A label as the page shows it: a page has no mnemonics, so the "&" that marks one goes ("&&" is
// one "&").
std::string WithoutMnemonic(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        plain += text[i];
    }
    return plain;
}

// A menu as the page lists it: its items, a grayed one not to be chosen; an item of a value only a
// setup gives (command 0) is the cell's own, which the page shows in its row.
void WriteMenu(JsonWriter& j, const CellMenu& menu) {
    j.Open('[');
    for (const MenuEntry& e : menu.entries) {
        if (e.separator || e.command == 0) continue;
        j.Open('{').Key("command").Int(e.command).Key("label").Str(e.label).Key("enabled").Bool(e.enabled).Close('}');
    }
    j.Close(']');
}

// A channel's cell: its text, whether it takes a press, and where its value stands in its menu: the
// item that stands for it, or an item of its own placed before an item (0: at the end).
void WriteCell(JsonWriter& j, const CalculatorModel& m, int row, int col) {
    // The page shows a channel's number beside its switch: the switch reads as its item.
    // The hours without the motion share: the page has a field of its own for that.
    const std::string text = col == ColumnChannel ? std::string()
                             : col == ColumnHours ? m.HoursText(row)
                                                  : m.CellText(row, col);
    j.Open('{').Key("col").Int(col).Key("text").Str(text);
    const std::optional<CurrentItem> item = m.CellItem(row, col);
    const bool own = item && item->kind == CurrentItem::Kind::Own;
    j.Key("command").Int(item && !own ? item->commandId : 0);
    if (own) j.Key("own").Bool(true).Key("before").Int(item->commandId);
    j.Key("enabled").Bool(m.AcceptsPress(row, col)).Close('}');
}

// The result's tooltip, as the window's: the array and its capacity, and what is usable in TiB.
std::string ResultTip(const ReportSnapshot& s) {
    std::vector<std::string> lines;
    if (!s.array.IsPlain()) {
        const ArrayCheck check = CheckArray(s.array, s.disks);
        lines.push_back(ArraySummaryText(s.array, check.dataDisks, Words()));
        if (check.Allowed()) {
            const std::int64_t arrayGB = ArrayCapacity(s.array.level, check.dataDisks, s.capacity);
            lines.push_back(FillArgs(T("CALCUL_ARRAY_TIP_CAPACITY"),
                                     {std::to_string(arrayGB), Figure(TebibytesFromGigabytes(arrayGB), 2)}));
        }
    }
    lines.push_back(FillArgs(T("CALCUL_ARRAY_TIP_USABLE"), {Figure(TebibytesFromGigabytes(s.figures.usableGB), 2)}));
    std::string tip;
    for (const std::string& line : lines) tip += (tip.empty() ? "" : "\n") + line;
    return tip;
}

// A report's text: the language's, its line ends as spaces where a label spans lines in the window.
std::string ReportText(const char* key, bool expand = false) {
    std::string s = T(key, expand);
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

void FactRow(JsonWriter& j, const std::string& label, const std::string& value) {
    j.Open('[').Str(label).Str(value).Close(']');
}

// Why the report has no recording time, as the desktop's report says it.
std::string ReportReason(const ReportSnapshot& s) {
    const RecorderFigures& f = s.figures;
    if (!f.priced) {
        std::vector<std::string> channels;
        for (int i = 0; i < f.channelCount; ++i)
            if (!f.channels[i].priced) channels.push_back(std::to_string(i + 1));
        return FillArgs(ReportText("CALCUL_REPORT_UNPRICED"), {ListOf(channels)});
    }
    if (f.result.reason == EmptyReason::ArrayNotAllowed) return ArrayRuleText(CheckArray(s.array, s.disks), Words());
    const char* key = EmptyReasonKey(f.result.reason);
    return key ? ReportText(key) : std::string();
}

// The ways to the plan kept for the setup, as the desktop's report lists them.
// A figure kept in thousandths, as it was typed: "2665.25".
std::string FromThousandthsText(int thousandths) { return durnell_setup::ThousandthsText(thousandths); }

// The check at handover in sentences: a problem with the figures, or the measured rate and the time
// it keeps, the calculated ones, their ratio, and the sentence when they differ by more than 10 %.
void WriteHandoverLines(JsonWriter& j, const std::optional<HandoverCheck>& check, const RecorderFigures& f) {
    j.Open('[');
    // The window's words for it, line by line, from the model.
    if (check)
        for (const std::string& line : durnell_model::HandoverWords(*check, f.dailyGB, Words())) j.Str(line);
    j.Close(']');
}

void WriteReportWays(JsonWriter& j, const ReportSnapshot& s) {
    j.Key("ways");
    if (!s.plan) {
        j.Null();
        return;
    }
    j.Open('{').Key("title").Str(ReportText("CALCUL_WAYS_TITLE"));
    j.Key("head").Open('[').Str(ReportText("CALCUL_WAYS_COLUMN_KNOB")).Str(ReportText("CALCUL_WAYS_COLUMN_CHANGE"));
    j.Str(ReportText("CALCUL_PLAN_COLUMN_TIME")).Close(']').Key("rows").Open('[');
    const TextLookup words = Words();
    for (const Way& way : s.ways) {
        if (!WayOffered(way)) continue;
        const bool reaches = way.outcome == WayOutcome::Reaches;
        j.Open('[').Str(ReportText(WayKnobLabelKey(way.knob)));
        j.Str(WayApplies(way) ? WayChangeText(way, words) : kNoChangeMark);
        j.Str(reaches ? ShownRecordingTime(way.time, words) : WayText(way, words)).Close(']');
    }
    j.Close(']').Close('}');
}

// The report of the setup as it is now (SnapshotForReport): every text worded as the desktop's
// report words it. The free texts are not in it: the page has them from dn_free_texts.
void WriteReport(JsonWriter& j, const ReportSnapshot& s) {
    const ChannelConfig& c = s.config;
    const RecorderFigures& f = s.figures;
    const TextLookup words = Words();
    j.Key("report").Open('{');
    j.Key("product").Str(std::string(Trim(std::string(DURNELL_PRODUCT_NAME) + " " + VersionText().value_or(""))));
    j.Key("recorder").Open('[');
    const char* model = ModelTypeName(c.modelType);
    FactRow(j, ReportText("CALCUL_COMMON_STATIC_MODELNO"), model ? model : "");
    FactRow(j, ReportText("CALCUL_COMMON_STATIC_VIDEOMODE"),
            ReportText(c.videoStandard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC"));
    FactRow(j, ReportText("CALCUL_REPORT_CHANNELS"), std::to_string(c.channelCount));
    FactRow(j, ReportText("CALCUL_REPORT_DISKS"),
            FillArgs(ReportText("CALCUL_REPORT_DISKS_VALUE"), {std::to_string(s.disks), std::to_string(s.capacity)}));
    if (!s.array.IsPlain()) {
        const ArrayCheck check = CheckArray(s.array, s.disks);
        FactRow(j, ReportText("CALCUL_ARRAY_LABEL"), ArraySummaryText(s.array, check.dataDisks, words));
        if (check.Allowed()) {
            const std::int64_t arrayGB = ArrayCapacity(s.array.level, check.dataDisks, s.capacity);
            FactRow(j, ReportText("CALCUL_ARRAY_CAPACITY"),
                    FillArgs(ReportText("CALCUL_ARRAY_TB_TIB"),
                             {Significant(static_cast<double>(arrayGB) / kGigabytesPerTerabyte),
                              Figure(TebibytesFromGigabytes(arrayGB), 2)}));
        }
    }
    // The recorder's limits, those given, worded as the desktop report words them.
    if (s.limits.bays != 0) FactRow(j, ReportText("CALCUL_LIMIT_REPORT_BAYS"), std::to_string(s.limits.bays));
    if (s.limits.maxDiskTB != 0)
        FactRow(j, ReportText("CALCUL_LIMIT_REPORT_MAX_DISK"),
                FillArgs(T("CALCUL_LIMIT_TB_VALUE"), {std::to_string(s.limits.maxDiskTB)}));
    if (s.limits.maxIncomingMbps != 0)
        FactRow(j, ReportText("CALCUL_LIMIT_REPORT_INCOMING"),
                FillArgs(T("CALCUL_REPORT_MBPS_VALUE"), {std::to_string(s.limits.maxIncomingMbps)}));
    j.Close(']');
    // The window's columns, those the model shows, then the two figures.
    j.Key("head").Open('[');
    for (int col = 0; col < ChannelColumnCount; ++col)
        if (Model().ColumnShown(col))
            j.Str(ReportText(("CALCUL_LIST_HEADER_ROW" + std::to_string(col + 1)).c_str(), true));
    j.Str(ReportText("CALCUL_REPORT_GB_PER_DAY", true)).Str(ReportText("CALCUL_REPORT_MBPS", true)).Close(']');
    j.Key("rows").Open('[');
    for (int i = 0; i < f.channelCount; ++i) {
        j.Open('{').Key("record").Bool(c.record[i] != 0).Key("cells").Open('[');
        for (int col = 0; col < ChannelColumnCount; ++col) {
            if (!Model().ColumnShown(col)) continue;
            std::string cell = ChannelCellText(c, i, col, words);
            if (col == ColumnChannel && c.record[i] == 0) cell += kOffSeparator + ReportText("CALCUL_PUBLIC_OFF");
            if (col == ColumnBitrate && s.cameras[static_cast<std::size_t>(i)]) cell += kEstimateMark;
            const int motion = s.motion.percent[static_cast<std::size_t>(i)];
            if (col == ColumnHours && motion != kMaxMotionShare)
                cell = FillArgs(ReportText("CALCUL_MOTION_CELL"), {cell, std::to_string(motion)});
            j.Str(cell);
        }
        j.Close(']').Key("figures");
        // A channel without a bitrate for the model says so across both figures.
        if (f.channels[i].priced)
            j.Open('[').Str(Figure(f.channels[i].gbPerDay, 2)).Str(Figure(f.channels[i].mbps, 2)).Close(']');
        else
            j.Str(ReportText("CALCUL_REPORT_NO_BITRATE"));
        j.Close('}');
    }
    j.Close(']');
    j.Key("total").Open('[').Str(ReportText("CALCUL_REPORT_TOTAL"));
    j.Str(f.priced ? Figure(f.dailyGB, 2) : kNoFigureMark).Str(f.priced ? Figure(f.mbps, 2) : kNoFigureMark).Close(']');
    j.Key("totals").Open('[');
    FactRow(j, ReportText("CALCUL_REPORT_DAILY_TOTAL"),
            f.priced ? FillArgs(ReportText("CALCUL_REPORT_GB_VALUE"), {Figure(f.dailyGB, 2)}) : kNoFigureMark);
    FactRow(j, ReportText("CALCUL_REPORT_TOTAL_BITRATE"),
            f.priced ? FillArgs(ReportText("CALCUL_REPORT_MBPS_VALUE"), {Figure(f.mbps, 2)}) : kNoFigureMark);
    FactRow(j, ReportText("CALCUL_REPORT_USABLE"),
            FillArgs(ReportText("CALCUL_ARRAY_GB_TIB"),
                     {std::to_string(f.usableGB), Figure(TebibytesFromGigabytes(f.usableGB), 2)}));
    j.Close(']');
    // The result of this setup, never a result of another one.
    const std::string result = ShownRecordingTime(f.result, words);
    j.Key("result").Open('{').Key("label").Str(ReportText("CALCUL_COMMON_STATIC_DAYHOUR")).Key("text").Str(result);
    j.Key("none").Str(result.empty() ? ReportText("CALCUL_REPORT_NO_RESULT") : "");
    j.Key("reason").Str(result.empty() ? ReportReason(s) : "").Close('}');
    j.Key("incoming").Str(IncomingWarningText(s.incoming, words));
    j.Key("cameraNote").Str(AnyCamera(s.cameras) ? ReportText("CALCUL_CAMERA_REPORT_MARK") : "");
    j.Key("measured");
    if (s.measured) {
        j.Open('{').Key("title").Str(ReportText("CALCUL_MEASURED_REPORT")).Key("facts").Open('[');
        FactRow(j, ReportText("CALCUL_MEASURED_GB"), FromThousandthsText(s.measured->gigabytes));
        FactRow(j, ReportText("CALCUL_MEASURED_HOURS"), FromThousandthsText(s.measured->hours));
        j.Close(']').Key("lines");
        WriteHandoverLines(j, s.handover, f);
        j.Close('}');
    } else {
        j.Null();
    }
    j.Key("footnote").Str(ReportText("CALCUL_REPORT_FOOTNOTE"));
    WriteReportWays(j, s);
    j.Close('}');
}

// The camera dialog's lists, the camera behind each channel's bitrate (its tip; null where typed),
// and the camera each row's dialog starts from (row 0: the header, for every channel).
void WriteCameras(JsonWriter& j, const CalculatorModel& m) {
    j.Key("camera").Open('{').Key("megapixels").Open('[');
    for (const CameraResolution& r : kCameraResolutions)
        j.Open('{')
            .Key("value")
            .Int(r.megapixels)
            .Key("label")
            .Str(FillArgs(T("CALCUL_CAMERA_MP_ITEM"),
                          {std::to_string(r.megapixels), std::to_string(r.width), std::to_string(r.height)}))
            .Close('}');
    j.Close(']').Key("codecs").Open('[');
    for (const CameraCodecInfo& c : kCameraCodecs)
        j.Open('{').Key("value").Int(static_cast<int>(c.codec)).Key("label").Str(T(c.labelKey)).Close('}');
    j.Close(']').Key("scenes").Open('[');
    for (const CameraSceneInfo& sc : kCameraScenes)
        j.Open('{').Key("value").Int(static_cast<int>(sc.scene)).Key("label").Str(T(sc.labelKey)).Close('}');
    j.Close(']').Key("tips").Open('[');
    for (int i = 0; i < m.Channels(); ++i) {
        if (const std::optional<CameraModel>& c = m.cameras()[static_cast<std::size_t>(i)])
            j.Str(CameraTipText(*c, Words()));
        else
            j.Null();
    }
    j.Close(']').Key("start").Open('[');
    for (int row = 0; row <= m.Channels(); ++row) {
        const CameraModel c = m.SharedCamera(row).value_or(CameraModel{});
        j.Open('{').Key("megapixels").Int(c.megapixels).Key("codec").Int(static_cast<int>(c.codec));
        j.Key("scene").Int(static_cast<int>(c.scene)).Close('}');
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

// The target the plan's fields give, each clamped to what the fields allow.
RetentionTarget PlanTarget(const char* daysText, const char* hoursText) {
    return {std::clamp<std::int64_t>(ParseDlgItemInt(daysText ? daysText : ""), 0, kLongestRecordingHours / 24),
            std::clamp<std::int64_t>(ParseDlgItemInt(hoursText ? hoursText : ""), 0, 23)};
}

// --- documents handed over ---

// The document the page's JSON.parse made of a text, handed over value by value.
struct PageDocument {
    JsonDocument document;
    JsonEnvelope::Verdict verdict = JsonEnvelope::Verdict::Json;
    long line = 0;
    std::deque<std::string> texts;  // the views of the document point here

    std::string_view Keep(const char* text, int length) {
        return texts.emplace_back(text && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : "");
    }
};

PageDocument& TheDocument() {
    static PageDocument document;
    return document;
}

// The page's reader of a line: the document handed over, as the programs' reader makes it.
durnell_setup::Request DocumentRequest(std::string_view /*line*/, durnell_setup::JsonSource source) {
    const PageDocument& d = TheDocument();
    if (d.verdict != JsonEnvelope::Verdict::Json)
        throw durnell_setup::InputError(durnell_setup::RefusedLineText(d.verdict));
    return durnell_setup::RequestFromDocument(d.document, source);
}

std::string OpenMessage(const char* name, bool address, const SetupError& error) {
    const durnell_setup::TextLookup words = Words();
    if (!address) return durnell_setup::SetupMessage(durnell_setup::SetupAction::Open, name, error, words);
    return T("CALCUL_WEB_ADDRESS_CANNOT_OPEN") + " " + durnell_setup::SetupProblemText(error, words);
}

// A failed open leaves the setup as it was; an address that cannot be opened starts from the
// defaults, as a page opened without one.
const char* OpenAnswer(const char* name, bool address, const SetupError& error) {
    if (!error) return GiveText("");
    const std::string message = OpenMessage(name, address, error);
    if (address) Model().Restart();
    return GiveText(message);
}

}  // namespace

// The functions the page calls; the build exports exactly these.
extern "C" {

// What never changes while the page is open: the product, the languages, the kinds and places of
// a handed document's values, the limits of the fields and files, and the marks of no value.
const char* dn_facts() {
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("product").Str(DURNELL_PRODUCT_NAME);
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
    using Kind = JsonValue::Kind;
    const auto kind = [](Kind k) { return static_cast<int>(k); };
    j.Key("reading").Open('{').Key("kinds").Open('{');
    j.Key("null").Int(kind(Kind::Null)).Key("boolean").Int(kind(Kind::Boolean)).Key("number").Int(kind(Kind::Number));
    j.Key("string").Int(kind(Kind::String)).Key("array").Int(kind(Kind::Array)).Key("object").Int(kind(Kind::Object));
    j.Close('}').Key("places").Open('{').Key("top").Int(0).Key("entry").Int(1).Key("member").Int(2);
    j.Key("nested").Int(3).Close('}');
    j.Key("maxDepth").Int(durnell_setup::kMaxJsonDepth).Close('}');
    j.Key("maxSetupBytes").Int(static_cast<long long>(durnell_setup::kMaxSetupFileBytes));
    j.Key("plan").Open('{').Key("startDays").Int(kPlanStartDays);
    j.Key("maxDays").Int(kLongestRecordingHours / 24).Key("maxHours").Int(23).Close('}');
    j.Key("marks").Open('{').Key("allChannels").Str(kAllChannelsMark).Key("noChange").Str(kNoChangeMark);
    j.Key("camera").Str("\u2248").Close('}');
    j.Close('}');
    return Give(std::move(out));
}

// Everything the page shows of the model, in the language of the moment.
const char* dn_state() {
    CalculatorModel& m = Model();
    const PageLocale& locale = Locale();
    std::string out;
    JsonWriter j(out);
    j.Open('{');
    j.Key("language").Open('{').Key("index").Int(locale.language).Key("code").Str(LanguageCode(locale.language));
    j.Key("tag").Str(LanguageLocaleTag(locale.language));
    j.Key("rtl").Bool(IsRightToLeftLanguage(LanguageCode(locale.language))).Close('}');
    j.Key("text").Open('{');
    for (const char* key : kPageTexts) j.Key(key).Str(WithoutMnemonic(T(key)));
    j.Close('}');
    j.Key("standards").Open('[');
    for (const int standard : {StandardNtsc, StandardPal})
        j.Open('{')
            .Key("value")
            .Int(standard)
            .Key("label")
            .Str(T(standard == StandardPal ? "CALCUL_COMMON_COMBO_PAL" : "CALCUL_COMMON_COMBO_NTSC"))
            .Close('}');
    j.Close(']').Key("standard").Int(m.videoStandard());
    j.Key("models").Open('[');
    for (const int model : m.offeredModels())
        j.Open('{').Key("value").Int(model).Key("label").Str(ModelTypeName(model)).Close('}');
    j.Close(']').Key("model").Int(m.modelType());
    j.Key("channelCounts").Open('[');
    for (const int n : kChannelCounts) j.Int(n);
    j.Close(']').Key("channelCount").Int(m.channelCount());
    j.Key("columns").Open('[');
    for (int col = 0; col < ChannelColumnCount; ++col) {
        if (!m.ColumnShown(col)) continue;
        const bool typed = col == ColumnBitrate || col == ColumnHours;
        j.Open('{').Key("col").Int(col).Key("header").Str(m.HeaderText(col));
        j.Key("name").Str(T(("CALCUL_ACCESS_COLUMN" + std::to_string(col + 1)).c_str()));
        j.Key("typed").Bool(typed).Key("limit").Int(typed ? EditorTextLimit(col) : 0);
        j.Key("camera").Bool(col == ColumnBitrate && m.isNvr());  // the bitrate may be estimated from a camera
        j.Key("menu");
        WriteMenu(j, m.Menu(0, col));
        j.Close('}');
    }
    j.Close(']');
    j.Key("rows").Open('[');
    for (int row = 1; row <= m.Channels(); ++row) {
        j.Open('{').Key("channel").Int(row).Key("name").Str(FormatCount(T("CALCUL_ACCESS_CHANNEL"), row));
        j.Key("record").Bool(m.channels().record[row - 1] != 0);
        j.Key("motion").Int(m.motion().percent[static_cast<std::size_t>(row - 1)]).Key("cells").Open('[');
        for (int col = 0; col < ChannelColumnCount; ++col)
            if (m.ColumnShown(col)) WriteCell(j, m, row, col);
        j.Close(']').Close('}');
    }
    j.Close(']');
    j.Key("disks").Str(m.disksText()).Key("capacity").Str(m.capacityText());
    // The result the window shows, greyed with its reason while the inputs differ from it.
    j.Key("result").Str(m.ResultText()).Key("stale").Bool(m.ResultStale()).Key("status").Str(m.StatusText());
    const ReportSnapshot snapshot = durnell_model::SnapshotForReport(m);
    // Its tooltip while it shows a time, as the window's.
    const bool shown = m.HasResult() && !m.ResultText().empty();
    j.Key("resultTip").Str(shown ? ResultTip(snapshot) : "");
    j.Key("array").Open('{').Key("levels").Open('[');
    for (const ArrayLevelInfo& level : kArrayLevels) j.Str(T(level.labelKey));
    j.Close(']').Key("level").Int(static_cast<int>(m.array().level)).Key("spares").Int(m.array().spares);
    j.Key("maxSpares").Int(durnell_setup::kFieldRules[static_cast<int>(durnell_setup::Field::Spares)].most);
    j.Close('}');
    // The recorder's limits (0: not given); the incoming bandwidth only for a model that has one.
    j.Key("limits").Open('{').Key("bays").Int(m.limits().bays).Key("maxDiskTB").Int(m.limits().maxDiskTB);
    j.Key("maxIncomingMbps").Int(m.limits().maxIncomingMbps).Key("incoming").Bool(m.IncomingLimitApplies());
    j.Key("most").Open('[').Int(kMaxBays).Int(kMaxDiskTB).Int(kMaxIncomingMbps).Close(']').Close('}');
    j.Key("motionShared");
    if (const std::optional<int> shared = m.SharedMotion(0))
        j.Int(*shared);
    else
        j.Null();
    // What was measured at handover, as typed, and its check against the setup as it is now.
    j.Key("measured").Open('{');
    j.Key("gb").Str(m.measured() ? FromThousandthsText(m.measured()->gigabytes) : "");
    j.Key("hours").Str(m.measured() ? FromThousandthsText(m.measured()->hours) : "").Key("lines");
    WriteHandoverLines(j, m.Handover(), snapshot.figures);
    j.Close('}');
    WriteCameras(j, m);
    WriteReport(j, snapshot);
    j.Close('}');
    return Give(std::move(out));
}

// The page's language, and how the browser's locale for it writes a decimal mark and lists of two
// and of three ("%1 and %2", "%1, %2 and %3").
void dn_set_language(int index, const char* decimal, const char* listTwo, const char* listMany) {
    if (index < 0 || index >= kLanguageCount) return;
    PageLocale& l = Locale();
    l.language = index;
    if (decimal && *decimal) l.decimal = decimal;
    if (listTwo && *listTwo) l.listTwo = listTwo;
    if (listMany && *listMany) l.listMany = listMany;
    // The model's lookup reads the language of the moment: its texts are worded anew.
    Model().SetLanguage([](const char* key, bool expand) { return TextOf(Locale().language, key, expand); });
}

// The language of a browser's language tag ("ko-KR", "zh-Hant"); -1 for none of the eleven.
int dn_language_of(const char* tag) {
    const std::string t = tag ? tag : "";
    const std::string language = AsciiLowerCopy(t.substr(0, t.find_first_of("-_")));
    if (language == "en") return 0;
    const int index = LanguageIndexOfLocale(t);
    return index == 0 ? -1 : index;
}

// The lists' choices, by value: a video standard, a model type, a channel count.
void dn_choose_standard(int standard) { Model().ChooseVideoStandard(standard); }
void dn_choose_model(int modelType) { Model().ChooseModelType(modelType); }
void dn_choose_channel_count(int count) { Model().ChooseChannelCount(count); }
void dn_reset() { Model().Reset(); }

// A menu command on a cell (row 0: the header, for every channel); the message shown instead, or "".
const char* dn_command(int row, int col, int command) {
    CalculatorModel& m = Model();
    if (const std::optional<std::string> refusal = m.MenuRefusal(row, col)) return GiveText(*refusal);
    m.Command(row, col, command);
    return GiveText("");
}

// A number typed into a bitrate or hours cell (row 0: every channel).
void dn_commit(int row, int col, const char* typed) { Model().CommitTyped(row, col, typed ? typed : ""); }

// The camera dialog's figures for a camera at the setup's video standard: the estimate, the range
// from a quiet to a busy scene and the over-limit note ("" within the limit), each worded.
const char* dn_camera_estimate(int megapixels, int codec, int scene) {
    const std::optional<CameraModel> camera = CameraOfLists(megapixels, codec, scene);
    if (!camera) return Give("{}");
    const int standard = Model().videoStandard();
    const CameraEstimate estimate = EstimateCameraBitrate(*camera, standard);
    const CameraRange range = CameraBitrateRange(camera->megapixels, camera->codec, standard);
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("kbps").Int(estimate.kbps);
    j.Key("estimate").Str(FillArgs(T("CALCUL_CAMERA_ESTIMATE"), {std::to_string(estimate.kbps)}));
    j.Key("range").Str(
        FillArgs(T("CALCUL_CAMERA_RANGE"), {std::to_string(range.quiet.kbps), std::to_string(range.busy.kbps)}));
    j.Key("note").Str(CameraNoteText(estimate, Words())).Close('}');
    return Give(std::move(out));
}

// "Estimate from Camera…" taken on a bitrate cell (row 0: every channel).
void dn_camera(int row, int megapixels, int codec, int scene) {
    if (const std::optional<CameraModel> camera = CameraOfLists(megapixels, codec, scene))
        Model().SetCamera(row, *camera);
}

// The disk count and the capacity of one disk, as typed.
void dn_set_disks(const char* text) { Model().SetDisksText(text ? text : ""); }
void dn_set_capacity(const char* text) { Model().SetCapacityText(text ? text : ""); }

// The disk array: a level (an ArrayLevel, in the order of its list) and the hot spares as typed.
void dn_set_array(int level, const char* sparesText) {
    if (level < 0 || level >= static_cast<int>(kArrayLevels.size())) return;
    Model().SetArray({static_cast<ArrayLevel>(level), std::max(0, ParseDlgItemInt(sparesText ? sparesText : ""))});
}

// The recorder's limits as typed (empty: not given); 0 when a value is beyond what the fields take.
int dn_set_limits(const char* baysText, const char* maxDiskText, const char* incomingText) {
    const auto number = [](const char* text) { return std::max(0, ParseDlgItemInt(text ? text : "")); };
    return Model().SetLimits({number(baysText), number(maxDiskText), number(incomingText)}) ? 1 : 0;
}

// A channel's share of its hours recorded on motion, in whole percent (row 0: every channel); 0
// when refused.
int dn_set_motion(int row, const char* percentText) {
    return Model().SetMotion(row, ParseDlgItemInt(percentText ? percentText : "")) ? 1 : 0;
}

// What the recorder measured at handover, as typed; both empty clear it. 0 when refused.
int dn_set_measured(const char* gigabytes, const char* hours) {
    const std::string_view gb = gigabytes ? gigabytes : "";
    const std::string_view h = hours ? hours : "";
    if (gb.empty() && h.empty()) {
        Model().ClearMeasured();
        return 1;
    }
    return Model().SetMeasured(gb, h) ? 1 : 0;
}

// The site, customer and notes, as typed.
void dn_set_free_texts(const char* site, const char* customer, const char* notes) {
    Model().SetFreeTexts({site ? site : "", customer ? customer : "", notes ? notes : ""});
}

// Calculate: the warning to show, or "".
const char* dn_calculate() { return GiveText(Model().Calculate()); }

// The plan for a target over the setup, worded as the plan dialog words it.
const char* dn_plan(const char* daysText, const char* hoursText) {
    const CalculatorModel& m = Model();
    const RetentionTarget target = PlanTarget(daysText, hoursText);
    const PlanReason setupReason = m.PlanReasonFor(target);
    const std::vector<RetentionPlan> plans = m.PlanRows(target);
    const TextLookup words = Words();
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("reason").Str(setupReason == PlanReason::None ? "" : T(PlanReasonKey(setupReason)));
    // The array the counts are for, as the plan dialog says it.
    j.Key("array").Str(m.array().IsPlain()
                           ? std::string()
                           : FillArgs(T("CALCUL_ARRAY_PLAN_LINE"),
                                      {T(ArrayLevelOf(m.array().level).labelKey), std::to_string(m.array().spares)}));
    j.Key("rows").Open('[');
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const RetentionPlan& plan = plans[i];
        std::string time;
        if (plan.Found())
            time = ShownRecordingTime(plan.time, words);
        else if (setupReason == PlanReason::None && plan.reason == PlanReason::ArrayNotAllowed)
            time = ArrayRuleText(plan.arrayCheck, words);  // the rule the array breaks
        else if (setupReason == PlanReason::None)
            time = T(PlanReasonKey(plan.reason));  // a reason of this size only
        j.Open('{').Key("label").Str(FormatCount(T("CALCUL_PLAN_SIZE_TB"), kPlanDiskSizesTb[i]));
        j.Key("size").Str(FillArgs(T("CALCUL_ARRAY_TB_TIB"), {std::to_string(kPlanDiskSizesTb[i]),
                                                              Figure(TebibytesFromGigabytes(plan.capacity), 2)}));
        j.Key("capacity").Int(plan.capacity).Key("found").Bool(plan.Found());
        j.Key("disks").Int(plan.Found() ? plan.disks : 0);
        j.Key("disksText").Str(plan.Found() ? std::to_string(plan.disks) : kNoChangeMark);
        j.Key("time").Str(time).Close('}');
    }
    j.Close(']').Close('}');
    return Give(std::move(out));
}

// Apply: a plan's disks into the fields, which calculates; the plan is kept for the report.
void dn_apply_plan(const char* daysText, const char* hoursText, int capacity, int disks) {
    Model().ApplyPlan(PlanTarget(daysText, hoursText), capacity, disks);
}

// The plan's ways to a target, worded as the plan dialog and the report list them.
const char* dn_ways(const char* daysText, const char* hoursText) {
    const std::array<Way, kWayKnobCount> ways = Model().Ways(PlanTarget(daysText, hoursText));
    const TextLookup words = Words();
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("title").Str(T("CALCUL_WAYS_TITLE")).Key("knobHead").Str(T("CALCUL_WAYS_COLUMN_KNOB"));
    j.Key("changeHead").Str(T("CALCUL_WAYS_COLUMN_CHANGE")).Key("timeHead").Str(T("CALCUL_PLAN_COLUMN_TIME"));
    j.Key("apply").Str(T("CALCUL_WAYS_APPLY")).Key("ways").Open('[');
    for (std::size_t knob = 0; knob < ways.size(); ++knob) {
        const Way& way = ways[knob];
        if (!WayOffered(way)) continue;
        const bool shown = way.time.Shown();
        j.Open('{').Key("knob").Int(static_cast<int>(knob)).Key("change").Str(WayKnobName(way.knob));
        j.Key("label").Str(T(WayKnobLabelKey(way.knob)));
        j.Key("applies").Bool(WayApplies(way)).Key("value").Int(way.value);
        j.Key("days");
        if (shown)
            j.Int(way.time.days).Key("hours").Int(way.time.hours);
        else
            j.Null().Key("hours").Null();
        j.Key("text").Str(WayApplies(way) ? WayChangeText(way, words) : kNoChangeMark);
        j.Key("outcome")
            .Str(way.outcome == WayOutcome::Reaches ? ShownRecordingTime(way.time, words) : WayText(way, words))
            .Close('}');
    }
    j.Close(']').Close('}');
    return Give(std::move(out));
}

// Apply Change: the way of that knob (a WayKnob) made as if by hand, which calculates.
void dn_apply_way(const char* daysText, const char* hoursText, int knob) {
    if (knob < 0 || knob >= static_cast<int>(kWayKnobCount)) return;
    Model().ApplyWay(PlanTarget(daysText, hoursText), static_cast<WayKnob>(knob));
}

// The setup file's text, byte for byte as the programs write it (JSON itself: no NUL in it).
const char* dn_setup_text() { return Give(Model().SetupText()); }

// The site, customer and notes of the setup, for the report.
const char* dn_free_texts() {
    const durnell_model::FreeTexts& f = Model().freeTexts();
    std::string out;
    JsonWriter j(out);
    j.Open('{').Key("site").Str(f.site).Key("customer").Str(f.customer).Key("notes").Str(f.notes).Close('}');
    return Give(std::move(out));
}

// A text the page's JSON.parse read: whether it held a number beyond a double (tooLarge), the root's
// kind (JsonValue::Kind), and how deep its values nest (the root 0). As in the programs' reader, a
// text nested too deeply is refused for that first.
void dn_doc_begin(int tooLarge, int rootKind, int depth) {
    PageDocument& d = TheDocument();
    d.document = {};
    d.texts.clear();
    d.verdict = depth > durnell_setup::kMaxJsonDepth ? JsonEnvelope::Verdict::TooDeep
                : tooLarge != 0                      ? JsonEnvelope::Verdict::TooLarge
                                                     : JsonEnvelope::Verdict::Json;
    d.line = 0;
    d.document.root.kind = static_cast<JsonValue::Kind>(std::clamp(rootKind, 0, 5));
}

// A text that is no JSON to the page (JSON.parse refused it, it holds half of a surrogate pair, or
// its bytes are no UTF-8): the text up to where the reading stopped, length bytes, and the line
// there. As in the programs' reader, one that went too deep before it stopped is refused for that.
void dn_doc_refused(const char* text, int length, int line) {
    PageDocument& d = TheDocument();
    d.document = {};
    d.texts.clear();
    const std::string_view read(text ? text : "", static_cast<std::size_t>(std::max(length, 0)));
    d.verdict = durnell_setup::NestsTooDeep(read) ? JsonEnvelope::Verdict::TooDeep : JsonEnvelope::Verdict::NotJson;
    d.line = line;
}

// One value: place 0 a member of the top object, 1 an entry of the channel list, 2 a member of
// entry `entry`, 3 a member of the object that is the value of the member handed last at place 2
// (a camera). kind is JsonValue::Kind; a number comes as its value and as written (text); a string
// as its text; an array with its count of entries. Key and text come with their lengths in bytes.
void dn_doc_value(int place, int entry, const char* key, int keyLength, int kind, double number, const char* text,
                  int textLength, int entries) {
    PageDocument& d = TheDocument();
    JsonValue v;
    v.kind = static_cast<JsonValue::Kind>(std::clamp(kind, 0, 5));
    v.text = d.Keep(text, textLength);
    v.entries = static_cast<std::uint32_t>(std::max(entries, 0));
    if (v.kind == JsonValue::Kind::Boolean) v.boolean = number != 0;
    if (v.kind == JsonValue::Kind::Number) {
        // As the programs' reader takes a number (setup_json.cpp): one written as a whole number by
        // its digits, exactly, within 64 bits; any other by its value (finite: the page hands no other).
        const std::string_view written = v.text;
        const auto all = [&written](auto& value) {
            const char* end = written.data() + written.size();
            const std::from_chars_result read = std::from_chars(written.data(), end, value);
            return read.ec == std::errc() && read.ptr == end;
        };
        std::uint64_t beyond = 0;
        const bool plain = written.find_first_of(".eE") == std::string_view::npos;
        if (plain && all(v.integer)) {
            v.whole = v.fits = v.integerToken = true;
        } else if (plain && !written.empty() && written.front() != '-' && all(beyond)) {
            v.whole = v.integerToken = true;
            v.integer = INT64_MAX;  // the largest: beyond every 32-bit field
        } else {
            v.whole = std::floor(number) == number;
            v.fits = v.whole && number >= -9223372036854775808.0 && number < 9223372036854775808.0;
            v.integer = v.fits ? static_cast<std::int64_t>(number) : (number < 0 ? INT64_MIN : INT64_MAX);
        }
    }
    if (place == 1) {
        if (d.document.channelEntries.size() <= ChannelConfig::kMaxChannels) d.document.channelEntries.push_back(v);
        return;
    }
    if (place == 3) {
        if (d.document.channelMembers.empty()) return;
        d.document.nestedMembers.push_back(
            {d.Keep(key, keyLength), v, static_cast<int>(d.document.channelMembers.size()) - 1});
        return;
    }
    JsonMember m{d.Keep(key, keyLength), v, place == 2 ? entry : -1};
    (place == 2 ? d.document.channelMembers : d.document.top).push_back(m);
}

// Opens the document as a setup file (address 0, named name) or as the address's setup
// (address 1); the message to show, or "" when it was opened.
const char* dn_open(const char* name, int address) {
    const PageDocument& d = TheDocument();
    const durnell_setup::SetupRead read = durnell_setup::SetupFromDocument(d.verdict, d.line, d.document);
    return OpenAnswer(name ? name : "", address != 0, read.error ? read.error : Model().Open(read.setup));
}

// A file too large to be read.
const char* dn_open_too_large(const char* name) {
    return OpenAnswer(name ? name : "", false, {SetupProblem::TooLarge, {}, 0, {}});
}

// An address whose fragment holds no setup of ours: the message, and the defaults.
const char* dn_foreign_address() {
    Model().Restart();
    return GiveText(T("CALCUL_WEB_ADDRESS_FOREIGN"));
}

// Whether the setup's own text (dn_setup_text), read back by the page and handed over, can be
// opened again by every door: "" when it can, else the message of saving it as name.
const char* dn_readable_back(const char* name) {
    const PageDocument& d = TheDocument();
    const SetupError error = durnell_setup::ReadableBack(
        Model().SetupText().size(), durnell_setup::SetupFromDocument(d.verdict, d.line, d.document));
    if (!error) return GiveText("");
    return GiveText(durnell_setup::SetupMessage(durnell_setup::SetupAction::Save, name ? name : "", error, Words()));
}

// The setup counts as saved: the page offered its file.
void dn_saved() { Model().MarkSaved(); }

// The document as a batch line (the line itself, length bytes, as the page has it), answered as
// durnell-cli --batch answers it, in the page's language: the same bytes for the same line.
const char* dn_answer(const char* line, int length) {
    static std::array<std::optional<durnell_batch::ResultWords>, kLanguageCount> words;
    std::optional<durnell_batch::ResultWords>& own = words[static_cast<std::size_t>(Locale().language)];
    if (!own) own = durnell_batch::WordsOf(Words());
    std::string out;
    durnell_batch::BatchOptions options;
    options.offeredModels = PageModels();
    durnell_batch::AppendBatchAnswer(out,
                                     std::string_view(line ? line : "", static_cast<std::size_t>(std::max(length, 0))),
                                     {}, *own, {DocumentRequest}, false, options);
    return Give(std::move(out));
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
