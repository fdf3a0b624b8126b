#pragma once
// The calculator as the window holds it, without a window: the setup, every edit the window allows,
// Calculate with its checks, the result with its reason, whether that result and the saved file
// still match the setup, and what is derived from the setup (figures, plan, ways). The window, the
// page and the report show it and pass edits on; none of them keeps a rule or a piece of this state.
// What a caller may rely on:
// - Every edit is one function here, with the window's rules: which cell takes a press, what a menu
//   command or a typed number sets (one channel, or every channel from the header row), what a new
//   video standard, model type or channel count resets. A refused edit changes nothing.
// - Calculate checks the capacity and the disk count as the window does and answers the message it
//   shows; otherwise the result is the engine's (RecordingTimeOnDisks) for the setup as it is then.
// - The result belongs to the inputs it was calculated for: ResultStale() says when they changed,
//   and ResultText() keeps its text (in the language of the moment) until the next Calculate. The
//   figures, plan rows and ways are computed from the setup as it is when asked: never from another.
// - A plan target belongs to the setup it was planned for; PlannedTarget() is empty for any other.
// - Every text comes from the language lookup the door gives: a new language rewords them all.
// - Listeners hear of every change after it is made. No Qt.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bitrate_table.h"
#include "camera_estimate.h"
#include "channel_config.h"
#include "channel_figures.h"
#include "disk_array.h"
#include "handover_check.h"
#include "recorder_limits.h"
#include "recording_time.h"
#include "retention_plan.h"
#include "retention_ways.h"
#include "setup_file.h"
#include "table_rules.h"

namespace durnell_model {

// A language text by key, with escapes expanded or as written.
using LanguageLookup = std::function<std::string(const char* key, bool expandEscapes)>;

// Every model type, as an installation without the OEM option offers them.
std::span<const int> AllModelTypes();

// The warning Calculate shows for a missing disk count: a fixed text in every language.
inline constexpr const char* kNoDiskCountText = "ERROR : Please Insert HDD COUNT";
// The header of the NVR bitrate column: a fixed text too.
inline constexpr const char* kNvrBitrateHeader = "Max\r\nBitrate";

// The free texts of a setup: they go into its file and onto its report, never into a calculation.
struct FreeTexts {
    std::string site, customer, notes;  // UTF-8
    bool operator==(const FreeTexts&) const = default;
};

// A cell's popup menu as a door shows it, top to bottom.
struct MenuEntry {
    int command = 0;  // 0 for a separator and for an item of the current value that chooses nothing
    std::string label;
    bool separator = false;
    bool enabled = true;   // false: shown grayed, never chosen
    bool checked = false;  // the current value, where the menu marks it
};
struct CellMenu {
    std::string title;
    std::vector<MenuEntry> entries;  // empty: the column has no menu
};

// What changed, for the listeners.
enum Change : unsigned {
    ChangeTable = 1u << 0,      // the choices, the channel values or their texts
    ChangeInputs = 1u << 1,     // disks, capacity, array
    ChangeResult = 1u << 2,     // the result, its staleness or its reason
    ChangeFreeTexts = 1u << 3,  // site, customer, notes
    ChangeSaved = 1u << 4,      // whether the setup differs from the saved one
    ChangeLanguage = 1u << 5,
    ChangePlan = 1u << 6,
    ChangeMeasured = 1u << 7,  // what was measured at handover
    ChangeRebuilt = 1u << 8,   // the table rebuilt from the model's defaults: no cell keeps a selection
};

// What the recorder measured at handover, in thousandths as typed (2665.25 GB: 2665250).
struct MeasuredEntry {
    int gigabytes = 0;
    int hours = 0;
    bool operator==(const MeasuredEntry&) const = default;
};

// A check at handover in words, line by line: what was measured and the time it keeps, what was
// calculated and the time it keeps, their ratio, and whether the recorder writes as calculated
// (the sentence beyond 10 %); a problem (nothing written, no hours) is its message alone.
std::vector<std::string> HandoverWords(const HandoverCheck& check, double calculatedGbPerDay, const TextLookup& text);
// A figure with two decimals and a point, whatever the locale says.
std::string TwoDecimalText(double value);

class CalculatorModel {
public:
    // offered: the model types the list offers; hd and sd: the tables the calculation reads (the
    // window's global ones), or tables of the model's own when null. Starts as the window starts.
    explicit CalculatorModel(std::span<const int> offered = AllModelTypes(), BitrateTable* hd = nullptr,
                             BitrateTable* sd = nullptr);
    CalculatorModel(const CalculatorModel&) = delete;
    CalculatorModel& operator=(const CalculatorModel&) = delete;

    // --- listeners (a view of a model it does not change may listen too) ---
    using Listener = std::function<void(unsigned changes)>;
    int Subscribe(Listener listener) const;
    void Unsubscribe(int id) const;

    // --- language ---
    void SetLanguage(LanguageLookup language);
    std::string Text(const char* key, bool expandEscapes = false) const;
    TextLookup Words() const;  // Text without escapes, for the engine's worded texts

    // --- the recorder's choices ---
    std::span<const int> offeredModels() const { return offered_; }
    int videoStandard() const { return table_.videoStandard; }
    int modelType() const { return table_.modelType; }
    int channelCount() const { return table_.channelCount; }
    bool isNvr() const { return table_.isNvr != 0; }
    // As the window starts: NTSC, the first model offered, 4 channels, no disks, no free texts.
    void Restart();
    // A new video standard: every channel back to its base rate (and the model's resolution), the
    // cameras estimated anew, the capacity and the result back to "0".
    void ChooseVideoStandard(int videoStandard);
    // A new model type or channel count, and the Reset button: the tables and the channel table
    // rebuilt with the model's defaults, the cameras gone, the capacity and the result back to "0".
    // The disk count and the array stay.
    void ChooseModelType(int modelType);
    void ChooseChannelCount(int channelCount);
    void Reset();

    // --- the channel table (rows: 0 the header, 1..channelCount the channels) ---
    const ChannelConfig& channels() const { return table_; }
    const ChannelCameras& cameras() const { return cameras_; }
    int Channels() const;  // channelCount within 0..16
    bool ColumnShown(int col) const;
    std::string HeaderText(int col) const;
    // What a channel's cell shows: a typed number as typed, the rest in the column's words.
    std::string CellText(int row, int col) const;
    // A channel's hours as typed, without the motion share its cell adds.
    std::string HoursText(int row) const;
    // Whether a press (of either button, or a key standing for one) may act on the cell: the header
    // answers for every channel; a switched-off channel only in its first column.
    bool AcceptsPress(int row, int col) const;
    // The rows a press on the cell acts on: every channel from the header, else the one.
    std::vector<int> TargetRows(int row) const;
    // Where a channel cell's value stands in its column's menu, whether or not the cell takes a press
    // now: on an item (offered, or grayed as 60 on NTSC), or as an item of its own before the item
    // given (a value only a setup gives). nullopt for a typed cell and for the header.
    std::optional<CurrentItem> CellItem(int row, int col) const;
    // The cell's menu; the message shown instead of it (the header's frame-rate menu while the
    // channels' resolutions differ), when refused.
    CellMenu Menu(int row, int col) const;
    std::optional<std::string> MenuRefusal(int row, int col) const;
    // The menu a right press on a typed cell opens before its editor: type the value, or set it
    // another way (the NVR bitrate from a camera, the hours' share recorded on motion). Empty for
    // a cell that opens its editor at once, and for one that takes no press.
    CellMenu TypedCellMenu(int row, int col) const;
    // A menu command on the cell; false when the cell, the column's menu or the item refuses it.
    bool Command(int row, int col, int commandId);
    // A number typed into a bitrate or hours cell, stored as the editor stores it.
    bool CommitTyped(int row, int col, std::string_view typed);
    // "Estimate from Camera…" on a bitrate cell (NVR); the camera the target channels share, to
    // start the dialog from.
    bool SetCamera(int row, const CameraModel& camera);
    std::optional<CameraModel> SharedCamera(int row) const;
    // The same for channels chosen together (rows 1..channelCount, switched off or not, as the
    // header sets them); false, changing nothing, for an empty list or a row without a channel.
    bool SetCamera(const std::vector<int>& rows, const CameraModel& camera);
    // The camera the dialog starts from for those channels: the one they share, else the last one
    // chosen, else none (the dialog's own start).
    std::optional<CameraModel> StartingCamera(const std::vector<int>& rows) const;
    // The channel values of a setup laid over the table: the cells that change show their new value
    // as the menus and the editor write it. The cameras given replace the table's, and so do the
    // motion shares when given.
    void ApplyChannelValues(const ChannelConfig& values, const ChannelCameras& cameras,
                            const MotionShares* shares = nullptr);

    // --- recording on motion ---
    const MotionShares& motion() const { return motion_; }
    // The share of its hours a channel records (row 0: every channel), 1..100; false when refused.
    bool SetMotion(int row, int percent);
    // The share the target channels have in common, to start a dialog from.
    std::optional<int> SharedMotion(int row) const;

    // --- disks ---
    const std::string& disksText() const { return disks_; }
    const std::string& capacityText() const { return capacity_; }
    const DiskArray& array() const { return array_; }
    void SetDisksText(std::string text);
    void SetCapacityText(std::string text);
    void SetArray(const DiskArray& array);
    // The recorder's limits (0: not given). The incoming bandwidth is an NVR's: another model keeps
    // none; false when a value is outside what the fields take.
    const RecorderLimits& limits() const { return limits_; }
    bool SetLimits(const RecorderLimits& limits);
    bool IncomingLimitApplies() const { return isNvr(); }
    // The fields as Calculate reads them (a number's leading digits; 0 for none).
    int DiskCount() const;
    int Capacity() const;
    RecorderDisks Disks() const;

    // --- the check at handover ---
    const std::optional<MeasuredEntry>& measured() const { return measured_; }
    // Both figures as typed (a decimal point, up to three decimals); false, and nothing changed,
    // for a text that is no such number or is beyond the fields' limits. Clear removes them.
    bool SetMeasured(std::string_view gigabytes, std::string_view hours);
    void ClearMeasured();
    // The check of the setup as it is now against what was measured; nullopt without a measurement
    // or while Calculate's checks would refuse the fields.
    std::optional<HandoverCheck> Handover() const;
    // The answer for figures as typed, without keeping them, line by line (HandoverWords); or why
    // there is none: a figure that is no such number, or a setup Calculate would refuse.
    std::vector<std::string> HandoverAnswer(std::string_view gigabytes, std::string_view hours) const;

    // --- free texts ---
    const FreeTexts& freeTexts() const { return free_; }
    void SetFreeTexts(FreeTexts texts);

    // --- files ---
    // The setup file's text, byte for byte as every program writes it; without the free texts and
    // what was measured, what the calculation reads.
    std::string SetupText(bool withFreeTexts = true) const;
    // Opens a setup as the window opens a file: its model type among those offered, then the
    // choices, the channels, the disks and the free texts, Calculate when it has a capacity, and
    // the setup counts as saved. A setup that cannot be shown changes nothing.
    durnell_setup::SetupError Open(const durnell_setup::SetupFile& setup);
    // Whether the setup differs from what was last opened or saved (a fresh one counts as saved).
    bool IsModified() const;
    void MarkSaved();

    // --- Calculate and the result ---
    // The warning the window shows instead of calculating, or empty when it calculated.
    std::string Calculate();
    // The warning Calculate would give now, nullopt when it would calculate: a language without
    // the warning's words still refuses (with an empty text).
    std::optional<std::string> CalculateWarning() const;
    // The result field: "0" before any Calculate (and after a reset), the recording time in words,
    // or empty when none can be computed.
    std::string ResultText() const;
    bool HasResult() const { return calculated_.has_value(); }
    bool ResultStale() const;
    // Why a calculated result is empty (EmptyReason::None when it is not).
    EmptyReason ResultReason() const;
    // The rule the array breaks, in words, when that is why; empty otherwise.
    std::string ResultRule() const;
    // The status line under the inputs: that the result is stale, why it is empty, or that the
    // channels send more than the recorder's incoming bandwidth; empty else.
    std::string StatusText() const;
    // The incoming bandwidth's warning for the setup as it is now; empty within it or without one.
    std::string IncomingWarning() const;

    // --- what the setup gives, computed when asked ---
    RecordingSetup Setup() const;
    RecorderFigures Figures() const;
    // The recording time of the setup as it is now, after Calculate's checks; nullopt when they fail.
    std::optional<RecordingTime> CurrentTime() const;

    // --- planning ---
    std::vector<RetentionPlan> PlanRows(const RetentionTarget& target) const;
    PlanReason PlanReasonFor(const RetentionTarget& target) const;
    std::array<Way, kWayKnobCount> Ways(const RetentionTarget& target) const;
    // The target of the last plan, while the setup is the one it was planned for.
    std::optional<RetentionTarget> PlannedTarget() const;
    // A plan kept for the report (the plan dialog closed, or applied).
    void KeepPlan(const RetentionTarget& target);
    // Apply in the plan: the row's disks into the fields, then Calculate; the plan is kept.
    void ApplyPlan(const RetentionTarget& target, std::int64_t capacity, std::int64_t disks);
    // Apply Change: the way of the knob for the target, made as if by hand, then Calculate; false
    // when the way does not apply.
    bool ApplyWay(const RetentionTarget& target, WayKnob knob);

private:
    struct CalculatedResult {
        std::string inputs;  // SetupText(false) when calculated
        RecordingTime time;
        ArrayCheck check;
        BayCheck bays;
    };

    void Rebuild(int videoStandard, int modelType, int channelCount);
    void ResetResolutionAndRateTexts();
    void EstimateCameras();
    void ClearResult();  // the field back to "0"
    // Tells the listeners, unless a batch of edits is under way: then once when it ends.
    void Notify(unsigned changes);
    template <class Edit>
    void Batched(Edit edit);
    std::array<std::string, ChannelConfig::kMaxChannels>* TypedTexts(int col);

    std::vector<int> offered_;
    BitrateTable ownHd_, ownSd_;
    BitrateTable* hd_;
    BitrateTable* sd_;
    LanguageLookup language_;

    ChannelConfig table_;
    ChannelCameras cameras_{};
    std::optional<CameraModel> lastCamera_;  // the last one chosen: kept across rebuilds
    // What the typed cells show, as typed; and whether a resolution cell words its value as the
    // model's menu does ("HD1080P") or by its name ("1080P", as a rebuild writes it).
    std::array<std::string, ChannelConfig::kMaxChannels> bitrateTexts_, hoursTexts_;
    std::array<bool, ChannelConfig::kMaxChannels> resolutionByMenu_{};

    std::string disks_ = "0", capacity_ = "0";
    DiskArray array_;
    RecorderLimits limits_;
    MotionShares motion_;
    std::optional<MeasuredEntry> measured_;
    FreeTexts free_;

    std::string saved_;
    std::optional<CalculatedResult> calculated_;
    std::optional<RetentionTarget> plannedTarget_;
    std::string plannedSetup_;

    mutable std::vector<std::pair<int, Listener>> listeners_;
    mutable int nextListener_ = 1;
    int batchDepth_ = 0;
    unsigned pending_ = 0;
};

}  // namespace durnell_model
