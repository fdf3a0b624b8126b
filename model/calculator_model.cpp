/*
 * Holds the state behind a recording time calculator: a channel table, disk and capacity texts, an
 * array, recorder limits, a measurement and free texts. An edit checks its input first, changes
 * the state, then calls Notify with flags for what changed; Batched gathers the flags of a larger
 * edit into one notice. Cell edits do not recalculate: Calculate stores a result together with the
 * setup text it was made from, and comparing that text with the present one tells whether the
 * result is stale. A kept plan and the saved mark work by the same comparison. Rebuild gives the
 * table its defaults for a standard, model and channel count, so it must run before values are
 * laid over it.
 */
#include "calculator_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dlg_int.h"
#include "menus.h"

namespace durnell_model {

std::string TwoDecimalText(double value) {
    const std::int64_t hundredths = std::llround(value * 100);
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// Gives one line when the check has a problem, two when there is no ratio to judge, and four
// otherwise: measured, calculated, ratio and verdict.
std::vector<std::string> HandoverWords(const HandoverCheck& check, double calculatedGbPerDay, const TextLookup& text) {
    if (check.problem != HandoverProblem::None) return {text(HandoverProblemKey(check.problem))};
    std::vector<std::string> lines = {
        FillArgs(text("CALCUL_MEASURED_RATE"), {TwoDecimalText(check.gbPerDay), ShownRecordingTime(check.time, text)}),
        FillArgs(text("CALCUL_MEASURED_EXPECTED"),
                 {TwoDecimalText(calculatedGbPerDay), ShownRecordingTime(check.expected, text)})};
    if (!check.hasRatio) return lines;
    lines.push_back(FillArgs(text("CALCUL_MEASURED_RATIO"), {TwoDecimalText(check.ratio)}));
    const std::string sentence = HandoverSentence(check, text);
    // An empty sentence means the check found nothing to remark on, and the reader is then told so
    // in words instead of getting a blank line.
    lines.push_back(sentence.empty() ? text("CALCUL_MEASURED_AS_CALCULATED") : sentence);
    return lines;
}

namespace {

// The order counts: when this whole list is offered to the constructor, Restart takes its first
// entry as the starting model.
constexpr std::array<int, ModelTypeCount> kAllModels = {Model960H, ModelHdSdi, ModelHdSdiUniv, ModelNvr,
                                                        ModelTvi,  ModelCvi,   ModelAhd720P};

bool IsTypedColumn(int col) { return col == ColumnBitrate || col == ColumnHours; }

}  // namespace

std::span<const int> AllModelTypes() { return kAllModels; }

// The offered models are copied, but bitrate tables passed in are used in place: they must outlive
// the model, and each Rebuild releases and refills them. A null pointer selects the model's own
// table.
CalculatorModel::CalculatorModel(std::span<const int> offered, BitrateTable* hd, BitrateTable* sd)
    : offered_(offered.begin(), offered.end()), hd_(hd ? hd : &ownHd_), sd_(sd ? sd : &ownSd_) {
    Restart();
}

// --- listeners ---

int CalculatorModel::Subscribe(Listener listener) const {
    // The number returned is the one stored with the listener, as the counter moves on only
    // afterwards. Unsubscribe needs it.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

// An id that is not in the list removes nothing, so unsubscribing twice does no harm.
void CalculatorModel::Unsubscribe(int id) const {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Flags gather in pending_ while a batch is open and go out together once the depth is back to
// zero. With nothing pending no listener is called.
void CalculatorModel::Notify(unsigned changes) {
    pending_ |= changes;
    if (batchDepth_ > 0 || pending_ == 0) return;
    // The flags are taken out before the first listener runs, so an edit made by a listener starts
    // from an empty set and does not announce the same changes again.
    const unsigned told = std::exchange(pending_, 0u);
    // A listener may unsubscribe while it is told: tell a copy.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener(told);
}

// Runs an edit that may notify several times and lets the listeners hear of it once. The depth is
// a counter, so one batch can sit inside another and the outermost sends the notice.
template <class Edit>
void CalculatorModel::Batched(Edit edit) {
    ++batchDepth_;
    edit();
    --batchDepth_;
    // Adds no flag of its own; it only sends what the edit left pending, and stays silent if that
    // was nothing.
    Notify(0);
}

// --- language ---

void CalculatorModel::SetLanguage(LanguageLookup language) {
    // Cell and result texts are looked up when asked for, so a new language needs no
    // recalculation, only a notice that they must be read again.
    language_ = std::move(language);
    Notify(ChangeLanguage | ChangeTable | ChangeResult);
}

// Without a language, or for a null key, the text is empty, so callers can ask before a language
// is set.
std::string CalculatorModel::Text(const char* key, bool expandEscapes) const {
    return language_ && key ? language_(key, expandEscapes) : std::string();
}

// The lookup refers back to this model, so it must not be kept longer than the model lives. It
// reads the language at each call, not the one set when it was made.
TextLookup CalculatorModel::Words() const {
    return [this](const char* key) { return Text(key); };
}

// --- the recorder's choices ---

void CalculatorModel::Restart() {
    // The capacity is missing here because Rebuild sets it to "0" and drops the result as well.
    disks_ = "0";
    array_ = {};
    limits_ = {};
    measured_.reset();
    free_ = {};
    // An installation that offers no model type shows an empty list: no model chosen.
    Rebuild(StandardNtsc, offered_.empty() ? -1 : offered_.front(), kChannelCounts[0]);
    // Taken after all the fields are set, so a fresh start counts as unmodified.
    saved_ = SetupText(true);
    Notify(ChangeTable | ChangeRebuilt | ChangeInputs | ChangeResult | ChangeFreeTexts | ChangeSaved | ChangePlan |
           ChangeMeasured);
}

// Changes the standard without a full rebuild: the bitrate tables stay as they are, and the disk
// count is kept while the capacity goes back to "0". An unknown standard is ignored without a
// notice.
void CalculatorModel::ChooseVideoStandard(int videoStandard) {
    if (videoStandard != StandardNtsc && videoStandard != StandardPal) return;
    table_.videoStandard = videoStandard;
    ResetResolutionAndRateTexts();
    EstimateCameras();  // a camera's estimate is for the base rate of the standard
    capacity_ = "0";
    ClearResult();
    Notify(ChangeTable | ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

// A model outside the offered list is ignored, so the table keeps its present one. The standard
// and channel count carry over; the channel values do not.
void CalculatorModel::ChooseModelType(int modelType) {
    if (std::find(offered_.begin(), offered_.end(), modelType) == offered_.end()) return;
    Rebuild(table_.videoStandard, modelType, table_.channelCount);
    Notify(ChangeTable | ChangeRebuilt | ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

void CalculatorModel::ChooseChannelCount(int channelCount) {
    if (ChannelCountIndex(channelCount) < 0) return;
    Rebuild(table_.videoStandard, table_.modelType, channelCount);
    Notify(ChangeTable | ChangeRebuilt | ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

// Rebuilds with the present choices. The disk count, array, measurement and free texts survive
// this, unlike in Restart.
void CalculatorModel::Reset() {
    Rebuild(table_.videoStandard, table_.modelType, table_.channelCount);
    Notify(ChangeTable | ChangeRebuilt | ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

// Sends no notice itself; each caller does, with flags that fit its own change. The disk count
// text is left alone, but the capacity and result are cleared, so a caller with a capacity to set
// must do so afterwards.
void CalculatorModel::Rebuild(int videoStandard, int modelType, int channelCount) {
    // The old contents are released before the tables are filled again for the new count and
    // model.
    ReleaseBitrateTables(*hd_, *sd_);
    FillBitrateTables(*hd_, *sd_, channelCount, modelType);
    table_.videoStandard = videoStandard;
    table_.modelType = modelType;
    table_.channelCount = channelCount;
    table_.isNvr = modelType == ModelNvr ? 1 : 0;
    ApplyRebuildDefaults(table_, videoStandard, modelType, channelCount);
    cameras_ = {};  // a rebuild gives every channel the model's typed default
    motion_ = {};   // and continuous recording
    if (!IncomingLimitApplies()) limits_.maxIncomingMbps = 0;
    // Runs over the whole arrays, not just the channels in use, so no text or menu mark of an
    // earlier, larger table is left behind.
    for (int i = 0; i < ChannelConfig::kMaxChannels; ++i) {
        bitrateTexts_[i] = std::to_string(table_.bitrate[i]);
        hoursTexts_[i] = std::to_string(table_.recordHours[i]);
        resolutionByMenu_[i] = false;
    }
    ResetResolutionAndRateTexts();
    capacity_ = "0";
    ClearResult();
}

void CalculatorModel::ResetResolutionAndRateTexts() {
    ::ResetResolutionAndRate(table_);
    // A reset writes the resolution by its name, as a rebuild does.
    if (DefaultResolution(table_.modelType) != 0)
        for (int i = 0; i < Channels(); ++i) resolutionByMenu_[i] = false;
}

void CalculatorModel::EstimateCameras() {
    // Writes the estimates into the table first, then copies them to the texts of camera channels
    // alone. Channels without a camera keep the text that was typed.
    ApplyCameraEstimates(table_, cameras_);
    for (int i = 0; i < Channels(); ++i)
        if (cameras_[static_cast<std::size_t>(i)]) bitrateTexts_[i] = std::to_string(table_.bitrate[i]);
}

// With no stored result ResultText shows "0", and there is neither a stale note nor a reason.
void CalculatorModel::ClearResult() { calculated_.reset(); }

// --- the channel table ---

int CalculatorModel::Channels() const { return std::clamp(table_.channelCount, 0, ChannelConfig::kMaxChannels); }

bool CalculatorModel::ColumnShown(int col) const {
    // A column is hidden by a width of 0 in the layout. The range test must come first, as the
    // column is then used as an index.
    return col >= 0 && col < ChannelColumnCount && LayoutWidths(isNvr())[static_cast<std::size_t>(col)] != 0;
}

std::string CalculatorModel::HeaderText(int col) const {
    // NVR shows a bitrate instead of quality and resolution.
    if (col == ColumnBitrate) return isNvr() ? kNvrBitrateHeader : "";
    if (isNvr() && (col == ColumnQuality || col == ColumnResolution)) return {};
    if (col < 0 || col >= ChannelColumnCount) return {};
    // The language keys count from 1 and the columns from 0, so column 0 asks for
    // CALCUL_LIST_HEADER_ROW1.
    return Text(("CALCUL_LIST_HEADER_ROW" + std::to_string(col + 1)).c_str(), true);
}

std::string CalculatorModel::HoursText(int row) const {
    if (row < 1 || row > Channels()) return {};
    return hoursTexts_[static_cast<std::size_t>(row - 1)];
}

// Row 0 is the header and channel rows start at 1, so row 1 reads index 0 of the arrays. Other
// rows and columns give an empty text.
std::string CalculatorModel::CellText(int row, int col) const {
    if (row == 0) return HeaderText(col);
    if (row < 1 || row > Channels() || col < 0 || col >= ChannelColumnCount) return {};
    const auto i = static_cast<std::size_t>(row - 1);
    switch (col) {
        case ColumnChannel:
            return std::to_string(row);
        case ColumnQuality: {
            const char* key = QualityKey(table_.quality[i]);
            return key ? Text(key) : std::string();
        }
        case ColumnBitrate:
            return bitrateTexts_[i];
        case ColumnResolution: {
            // The same resolution can be worded in two ways: as the menu words it once chosen
            // there, or by its name after a reset. The mark for the channel decides which.
            if (resolutionByMenu_[i]) return ResolutionCellText(table_.resolution[i], table_.modelType);
            // A model the list did not offer (none chosen) has no default resolution to name.
            const char* name = ResolutionName(table_.resolution[i]);
            return name ? name : std::string();
        }
        case ColumnFrameRate:
            return FrameRateCellText(table_.frameRate[i], Words());
        case ColumnHours:
            // On motion the cell says so beside the hours: "24 · 30 %".
            if (motion_.percent[i] == kMaxMotionShare) return hoursTexts_[i];
            return FillArgs(Text("CALCUL_MOTION_CELL"), {hoursTexts_[i], std::to_string(motion_.percent[i])});
        default:
            return {};
    }
}

// A switched-off channel keeps its values but offers nothing to change except its switch; the
// header row always answers, for every channel. Rows below the last channel and columns the model
// hides have nothing behind them.
bool CalculatorModel::AcceptsPress(int row, int col) const {
    if (row < 0 || row > Channels() || !ColumnShown(col)) return false;
    // The header is accepted before the switch is looked up, which keeps row 0 from reading index
    // -1.
    return row == 0 || col == ColumnChannel || table_.record[static_cast<std::size_t>(row - 1)] != 0;
}

// Turns a pressed row into the channels an edit reaches: row 0 gives 1 to Channels(), switched-off
// ones included, and a row outside the table gives none. The numbers are rows, so callers subtract
// 1 to index.
std::vector<int> CalculatorModel::TargetRows(int row) const {
    std::vector<int> rows;
    if (row == 0)
        for (int n = 1; n <= Channels(); ++n) rows.push_back(n);
    else if (row >= 1 && row <= Channels())
        rows.push_back(row);
    return rows;
}

// Finds the menu item that stands for a cell's present value, or none for the header, hidden cells
// and typed columns.
std::optional<CurrentItem> CalculatorModel::CellItem(int row, int col) const {
    if (row < 1 || row > Channels() || !ColumnShown(col)) return std::nullopt;
    const auto i = static_cast<std::size_t>(row - 1);
    if (col == ColumnFrameRate || col == ColumnResolution)
        return CurrentItemOf(col, (col == ColumnFrameRate ? table_.frameRate : table_.resolution)[i], table_.modelType,
                             table_.videoStandard);
    if (col != ColumnChannel && col != ColumnQuality) return std::nullopt;
    // Their menus offer every value.
    const int value = (col == ColumnChannel ? table_.record : table_.quality)[i];
    // Works backwards: it asks what value each command would set and takes the first that matches
    // the stored one.
    if (const MenuResource* resource = FindMenuResource(MenuOfColumn(col, table_.modelType, table_.videoStandard)))
        for (const MenuItemResource& item : resource->items)
            if (CommandValue(col, item.commandId, table_.modelType, table_.videoStandard) == value)
                return CurrentItem{CurrentItem::Kind::Offered, item.commandId};
    return std::nullopt;
}

// One rate for all channels is refused while their resolutions differ. A single row is not held to
// this, and the text returned is what to tell the user.
std::optional<std::string> CalculatorModel::MenuRefusal(int row, int col) const {
    if (col == ColumnFrameRate && row == 0 && ResolutionsDiffer(table_)) return Text("CALCUL_MSG_MESSAGE_RES", true);
    return std::nullopt;
}

// Builds the menu of a cell from its resource, with labels in the present language. A cell that
// takes no press, or a column without a resource, gives an empty menu.
CellMenu CalculatorModel::Menu(int row, int col) const {
    CellMenu menu;
    if (!AcceptsPress(row, col)) return menu;
    const MenuResource* resource = FindMenuResource(MenuOfColumn(col, table_.modelType, table_.videoStandard));
    if (!resource) return menu;
    menu.title = resource->popupName;
    for (const MenuItemResource& item : resource->items) {
        MenuEntry entry;
        if (IsSeparatorItem(resource->id, item.commandId, item.label)) {
            entry.separator = true;
            menu.entries.push_back(entry);
            continue;
        }
        const std::optional<ItemLabel> label = RuntimeLabelOf(resource->id, item.commandId);
        entry.command = item.commandId;
        // A runtime label replaces the resource's own and may be either a language key or literal
        // text; without one the resource's label stands.
        entry.label = label ? (label->languageKey ? Text(label->text) : std::string(label->text)) : item.label;
        entry.enabled = !IsGrayedItem(item.commandId, table_.videoStandard);
        menu.entries.push_back(entry);
    }
    // The current value of the target channels, where the menu marks it: checked on its grayed
    // item (60 on NTSC), or, for a value only a setup file could give, an item of its own that
    // chooses nothing, before the first item of a larger value. The other menus offer every value.
    if (col != ColumnFrameRate && col != ColumnResolution) return menu;
    const ChannelConfig::Column& values = col == ColumnFrameRate ? table_.frameRate : table_.resolution;
    const std::vector<int> rows = TargetRows(row);
    if (rows.empty()) return menu;
    const int current = values[static_cast<std::size_t>(rows.front() - 1)];
    // From the header the channels may disagree, for instance 15 on one and 30 on another, and
    // then no value is marked as current.
    for (int r : rows)
        if (values[static_cast<std::size_t>(r - 1)] != current) return menu;  // no one current value
    const std::optional<CurrentItem> place = CurrentItemOf(col, current, table_.modelType, table_.videoStandard);
    // A value that the menu offers as a normal item gets no mark here.
    if (!place || place->kind == CurrentItem::Kind::Offered) return menu;
    auto at = std::find_if(menu.entries.begin(), menu.entries.end(),
                           [&](const MenuEntry& e) { return !e.separator && e.command == place->commandId; });
    if (place->kind == CurrentItem::Kind::Grayed) {
        if (at != menu.entries.end()) at->checked = true;
        return menu;
    }
    MenuEntry own;
    own.label =
        col == ColumnFrameRate ? FrameRateCellText(current, Words()) : ResolutionCellText(current, table_.modelType);
    own.checked = true;
    // If no entry has the command named by the place, the search ended at the end of the list and
    // the item is appended there.
    menu.entries.insert(at, own);
    return menu;
}

// The menu for the two typed columns; any other column gives one without entries. Its choices lead
// to CommitTyped, SetCamera or SetMotion rather than to Command.
CellMenu CalculatorModel::TypedCellMenu(int row, int col) const {
    CellMenu menu;
    if (!AcceptsPress(row, col)) return menu;
    const auto add = [&](int command, const char* key) {
        MenuEntry entry;
        entry.command = command;
        entry.label = Text(key);
        menu.entries.push_back(entry);
    };
    if (col == ColumnBitrate) {
        add(ID_BITRATE_TYPE, "CALCUL_CAMERA_MENU_TYPE");
        add(ID_BITRATE_CAMERA, "CALCUL_CAMERA_MENU_ESTIMATE");
    } else if (col == ColumnHours) {
        add(ID_HOURS_TYPE, "CALCUL_MOTION_MENU_TYPE");
        add(ID_HOURS_MOTION, "CALCUL_MOTION_MENU");
    }
    return menu;
}

// Applies a menu choice to the pressed row, or to every channel from the header. False means
// nothing was changed and nobody was told.
bool CalculatorModel::Command(int row, int col, int commandId) {
    if (!AcceptsPress(row, col) || MenuRefusal(row, col)) return false;
    const MenuResource* resource = FindMenuResource(MenuOfColumn(col, table_.modelType, table_.videoStandard));
    if (!resource) return false;
    const bool offered = std::any_of(resource->items.begin(), resource->items.end(),
                                     [&](const MenuItemResource& item) { return item.commandId == commandId; });
    const std::optional<int> value = CommandValue(col, commandId, table_.modelType, table_.videoStandard);
    // The command must stand in the menu for the present model and standard and also have a value.
    // Checking both before the loop keeps a refused command from changing some of the rows.
    if (!offered || !value) return false;  // a grayed rate sets nothing
    for (const int r : TargetRows(row)) {
        const auto i = static_cast<std::size_t>(r - 1);
        switch (col) {
            case ColumnChannel:
                table_.record[i] = *value;
                break;
            case ColumnQuality:
                table_.quality[i] = *value;
                break;
            case ColumnResolution:
                // A new resolution starts again from the standard's base rate.
                table_.resolution[i] = *value;
                resolutionByMenu_[i] = true;
                table_.frameRate[i] = BaseFrameRate(table_.videoStandard);
                break;
            case ColumnFrameRate:
                table_.frameRate[i] = *value;
                break;
            default:
                break;
        }
    }
    // The stored result is kept, not cleared. It shows as stale as long as the setup text differs
    // from the one it was calculated from.
    Notify(ChangeTable | ChangeResult | ChangeSaved | ChangePlan);
    return true;
}

// Null for a column that is not typed. CommitTyped uses the pointer unchecked because
// IsTypedColumn admits just these two columns.
std::array<std::string, ChannelConfig::kMaxChannels>* CalculatorModel::TypedTexts(int col) {
    if (col == ColumnBitrate) return &bitrateTexts_;
    if (col == ColumnHours) return &hoursTexts_;
    return nullptr;
}

bool CalculatorModel::CommitTyped(int row, int col, std::string_view typed) {
    if (!IsTypedColumn(col) || !AcceptsPress(row, col)) return false;
    // Number and text come from the same reading of the input, so the table and the cell stay in
    // step when both are stored.
    const TypedNumber number = StoredTypedNumber(col, typed);
    for (const int r : TargetRows(row)) {
        const auto i = static_cast<std::size_t>(r - 1);
        (col == ColumnHours ? table_.recordHours : table_.bitrate)[i] = number.value;
        (*TypedTexts(col))[i] = number.text;
        // A typed bitrate is no camera's estimate any more.
        if (col == ColumnBitrate) cameras_[i].reset();
    }
    Notify(ChangeTable | ChangeResult | ChangeSaved | ChangePlan);
    return true;
}

// The row form widens the header to all channels and leaves the camera's own checks to the form
// below.
bool CalculatorModel::SetCamera(int row, const CameraModel& camera) {
    if (!AcceptsPress(row, ColumnBitrate)) return false;
    return SetCamera(TargetRows(row), camera);
}

bool CalculatorModel::SetCamera(const std::vector<int>& rows, const CameraModel& camera) {
    if (!isNvr() || rows.empty() || !FindCameraResolution(camera.megapixels)) return false;
    // All rows are checked before the first is written, so one bad row leaves the whole selection
    // as it was.
    for (const int r : rows)
        if (r < 1 || r > Channels()) return false;
    for (const int r : rows) cameras_[static_cast<std::size_t>(r - 1)] = camera;
    // Remembered as the suggestion StartingCamera falls back on. The estimates follow at once,
    // because the stored bitrate must match the camera.
    lastCamera_ = camera;
    EstimateCameras();
    Notify(ChangeTable | ChangeResult | ChangeSaved | ChangePlan);
    return true;
}

// Chooses what an editor opens with: the camera the rows have in common, else the last one set.
// Rows that differ, have no camera or lie outside the table all lead to the last one.
std::optional<CameraModel> CalculatorModel::StartingCamera(const std::vector<int>& rows) const {
    if (rows.empty() || rows.front() < 1 || rows.front() > Channels()) return lastCamera_;
    const std::optional<CameraModel> first = cameras_[static_cast<std::size_t>(rows.front() - 1)];
    for (int r : rows)
        if (r < 1 || r > Channels() || cameras_[static_cast<std::size_t>(r - 1)] != first) return lastCamera_;
    return first ? first : lastCamera_;
}

// Unlike StartingCamera this has no fallback: empty means that the rows differ, have no camera, or
// that there are no rows.
std::optional<CameraModel> CalculatorModel::SharedCamera(int row) const {
    const std::vector<int> rows = TargetRows(row);
    if (rows.empty()) return std::nullopt;
    const std::optional<CameraModel> first = cameras_[static_cast<std::size_t>(rows.front() - 1)];
    for (int r : rows)
        if (cameras_[static_cast<std::size_t>(r - 1)] != first) return std::nullopt;
    return first;
}

// Both ends of the range are accepted. The hours text stays untouched, since CellText adds the
// share beside it when the cell is drawn.
bool CalculatorModel::SetMotion(int row, int percent) {
    if (!AcceptsPress(row, ColumnHours) || percent < kMinMotionShare || percent > kMaxMotionShare) return false;
    for (const int r : TargetRows(row)) motion_.percent[static_cast<std::size_t>(r - 1)] = percent;
    Notify(ChangeTable | ChangeResult | ChangeSaved | ChangePlan);
    return true;
}

// Empty when the channels differ or there is no such row, so a caller can tell "mixed" from a real
// share.
std::optional<int> CalculatorModel::SharedMotion(int row) const {
    const std::vector<int> rows = TargetRows(row);
    if (rows.empty()) return std::nullopt;
    const int first = motion_.percent[static_cast<std::size_t>(rows.front() - 1)];
    for (int r : rows)
        if (motion_.percent[static_cast<std::size_t>(r - 1)] != first) return std::nullopt;
    return first;
}

void CalculatorModel::ApplyChannelValues(const ChannelConfig& v, const ChannelCameras& cameras,
                                         const MotionShares* shares) {
    // A null pointer leaves the present shares in place.
    if (shares) motion_ = *shares;
    for (int i = 0; i < Channels(); ++i) {
        table_.record[i] = v.record[i];
        table_.quality[i] = v.quality[i];
        // The comparison has to come before the assignment below it. A channel going from 2048 to
        // 1024 gets the text "1024", while one that stays at 2048 keeps its text as typed.
        // Resolution and hours follow the same pattern.
        if (table_.bitrate[i] != v.bitrate[i]) bitrateTexts_[i] = std::to_string(v.bitrate[i]);
        table_.bitrate[i] = v.bitrate[i];
        if (table_.resolution[i] != v.resolution[i]) resolutionByMenu_[i] = true;
        table_.resolution[i] = v.resolution[i];
        table_.frameRate[i] = v.frameRate[i];
        if (table_.recordHours[i] != v.recordHours[i]) hoursTexts_[i] = std::to_string(v.recordHours[i]);
        table_.recordHours[i] = v.recordHours[i];
    }
    // The cameras are replaced as a whole and then estimated, so on a camera's channel the
    // estimate overrides the bitrate just copied. A caller that wants its own bitrate kept must
    // clear that camera first.
    cameras_ = cameras;
    EstimateCameras();
    Notify(ChangeTable | ChangeResult | ChangeSaved | ChangePlan);
}

// --- disks ---

void CalculatorModel::SetDisksText(std::string text) {
    // The text is kept as given and read as a number on demand. Setting the same text again tells
    // nobody.
    if (text == disks_) return;
    disks_ = std::move(text);
    Notify(ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

void CalculatorModel::SetCapacityText(std::string text) {
    if (text == capacity_) return;
    capacity_ = std::move(text);
    Notify(ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

void CalculatorModel::SetArray(const DiskArray& array) {
    // Level and spares are what is compared; an equal pair sends no notice.
    if (array.level == array_.level && array.spares == array_.spares) return;
    array_ = array;
    Notify(ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
}

// The texts are the one source for both numbers, parsed at each call, so there is no second copy
// to keep in step.
int CalculatorModel::DiskCount() const { return ParseDlgItemInt(disks_); }
int CalculatorModel::Capacity() const { return ParseDlgItemInt(capacity_); }
RecorderDisks CalculatorModel::Disks() const { return {DiskCount(), Capacity(), array_, limits_}; }

// False means a limit out of range, with the old limits still in force. True also covers limits
// equal to the present ones and an incoming limit that was dropped because it does not apply.
bool CalculatorModel::SetLimits(const RecorderLimits& limits) {
    // A 0 stands for a limit that is not given, so it passes without the range check.
    const auto allowed = [](durnell_setup::Field field, int value) {
        return value == 0 || durnell_setup::FieldAllows(field, value);
    };
    if (!allowed(durnell_setup::Field::Bays, limits.bays) ||
        !allowed(durnell_setup::Field::MaxDiskTB, limits.maxDiskTB) ||
        !allowed(durnell_setup::Field::MaxIncomingMbps, limits.maxIncomingMbps))
        return false;
    RecorderLimits kept = limits;
    if (!IncomingLimitApplies()) kept.maxIncomingMbps = 0;
    if (kept == limits_) return true;
    limits_ = kept;
    Notify(ChangeInputs | ChangeResult | ChangeSaved | ChangePlan);
    return true;
}

// --- the check at handover ---

bool CalculatorModel::SetMeasured(std::string_view gigabytes, std::string_view hours) {
    // Both numbers must be readable and in range before either is stored, so a bad entry leaves an
    // earlier measurement standing.
    const std::optional<std::int64_t> gb = durnell_setup::Thousandths(gigabytes);
    const std::optional<std::int64_t> h = durnell_setup::Thousandths(hours);
    if (!gb || !h || !durnell_setup::FieldAllows(durnell_setup::Field::MeasuredGB, *gb) ||
        !durnell_setup::FieldAllows(durnell_setup::Field::MeasuredHours, *h))
        return false;
    const MeasuredEntry entry{static_cast<int>(*gb), static_cast<int>(*h)};
    if (measured_ == entry) return true;
    measured_ = entry;
    // No result or plan flag is sent, because a measurement is part of the saved file but not of
    // the calculation.
    Notify(ChangeMeasured | ChangeSaved);
    return true;
}

void CalculatorModel::ClearMeasured() {
    if (!measured_) return;
    measured_.reset();
    Notify(ChangeMeasured | ChangeSaved);
}

// Answers for numbers just typed without storing them; SetMeasured does that. It checks the
// numbers first, then whether the setup gives a time, and only then compares.
std::vector<std::string> CalculatorModel::HandoverAnswer(std::string_view gigabytes, std::string_view hours) const {
    const std::optional<std::int64_t> gb = durnell_setup::Thousandths(gigabytes);
    const std::optional<std::int64_t> h = durnell_setup::Thousandths(hours);
    if (!gb || !h || !durnell_setup::FieldAllows(durnell_setup::Field::MeasuredGB, *gb) ||
        !durnell_setup::FieldAllows(durnell_setup::Field::MeasuredHours, *h))
        return {Text("CALCUL_MEASURED_NOT_NUMBER")};
    if (!CurrentTime()) return {Text("CALCUL_MEASURED_NO_RESULT")};
    const HandoverCheck check = CheckAtHandover(
        Setup(), Disks(),
        {durnell_setup::FromThousandths(static_cast<int>(*gb)), durnell_setup::FromThousandths(static_cast<int>(*h))});
    return HandoverWords(check, Figures().dailyGB, Words());
}

// The same check for the stored measurement, made from the present inputs. It is empty without a
// measurement or while the capacity or disk count is not positive.
std::optional<HandoverCheck> CalculatorModel::Handover() const {
    if (!measured_ || !CurrentTime()) return std::nullopt;
    return CheckAtHandover(
        Setup(), Disks(),
        {durnell_setup::FromThousandths(measured_->gigabytes), durnell_setup::FromThousandths(measured_->hours)});
}

// --- free texts ---

void CalculatorModel::SetFreeTexts(FreeTexts texts) {
    if (texts == free_) return;
    free_ = std::move(texts);
    Notify(ChangeFreeTexts | ChangeSaved);
}

// --- files ---

std::string CalculatorModel::SetupText(bool withFreeTexts) const {
    // The text does two jobs. With free texts it is the file's content and the basis of
    // IsModified; without them it identifies the inputs of a calculation for results and plans. A
    // count of 0 or below is left out, so 0 and -3 give the same text.
    const auto given = [](int n) { return n > 0 ? std::optional(n) : std::nullopt; };
    durnell_setup::SetupAdditions additions{array_, cameras_};
    additions.limits = limits_;
    additions.motion = motion_;
    // What was measured is no input of the calculation: it leaves a result and a plan as they are.
    if (measured_ && withFreeTexts) {
        additions.measuredGB = measured_->gigabytes;
        additions.measuredHours = measured_->hours;
    }
    if (!withFreeTexts)
        return durnell_setup::SetupText(table_, given(DiskCount()), given(Capacity()), {}, {}, {}, additions);
    // The notes come before the customer in this call, while Open fills free_ with the customer
    // before the notes. Keep each order as it is, or the two texts change places.
    return durnell_setup::SetupText(table_, given(DiskCount()), given(Capacity()), free_.site, free_.notes,
                                    free_.customer, additions);
}

durnell_setup::SetupError CalculatorModel::Open(const durnell_setup::SetupFile& setup) {
    durnell_setup::Calculation resolved;
    // The file is resolved into a local calculation before anything changes, so a refused file
    // leaves the open setup as it was.
    if (durnell_setup::SetupError error = durnell_setup::CheckSetupForTable(setup, offered_, resolved)) return error;
    const ChannelConfig& values = resolved.config;
    // The listeners hear of it once, when it is all done.
    Batched([&] {
        // As the user would: the standard, then the model and the count, each change resetting.
        Rebuild(values.videoStandard, values.modelType, values.channelCount);
        const durnell_setup::Request& request = setup.request;
        // A file without a disk count means one disk, as the command line reads it.
        disks_ = std::to_string(request.disks.value_or(1));
        // Set after Rebuild, which would otherwise put it back to "0". The limits below also have
        // to follow it, since it can clear one of them.
        capacity_ = std::to_string(request.capacity.value_or(0));
        array_ = resolved.array;
        limits_ = resolved.limits;
        measured_.reset();
        // A measurement needs both numbers; with just one in the file there is none.
        if (request.measuredGB && request.measuredHours)
            measured_ = MeasuredEntry{*request.measuredGB, *request.measuredHours};
        free_ = {setup.site, setup.customer, setup.notes};
        // A plan kept for the setup that was open before does not carry over to this one.
        plannedTarget_.reset();
        ApplyChannelValues(values, resolved.cameras, &resolved.motion);
        // Calculate's own checks: a capacity of 0 in the file calculates nothing, as in the window.
        if (request.capacity) Calculate();
        // Has to follow all the assignments above, so that a setup just opened is not reported as
        // modified.
        saved_ = SetupText(true);
        Notify(ChangeTable | ChangeRebuilt | ChangeInputs | ChangeResult | ChangeFreeTexts | ChangeSaved | ChangePlan |
               ChangeMeasured);
    });
    return {};
}

// Compares contents instead of noting edits, so changing the disks from 2 to 3 and back to 2
// leaves the setup unmodified.
bool CalculatorModel::IsModified() const { return SetupText(true) != saved_; }

void CalculatorModel::MarkSaved() {
    saved_ = SetupText(true);
    Notify(ChangeSaved);
}

// --- Calculate and the result ---

std::optional<std::string> CalculatorModel::CalculateWarning() const {
    // A pasted negative number is no capacity or disk count either.
    if (Capacity() <= 0) return Text("CALCUL_MSG_INPUT_CAPACITYSIZE");
    // The capacity is tested first, so when both are missing the user hears about the capacity.
    if (DiskCount() <= 0) return std::string(kNoDiskCountText);
    return std::nullopt;
}

// Returns the warning to show, or an empty text once a result is stored. With a warning the
// earlier result stays in place.
std::string CalculatorModel::Calculate() {
    if (std::optional<std::string> warning = CalculateWarning()) return std::move(*warning);
    CalculatedResult result;
    result.inputs = SetupText(false);
    // The array and bay checks are stored beside the time, so ResultRule can later name the rule
    // that applied to these inputs even after the disks have been edited.
    result.check = CheckArray(array_, DiskCount());
    result.bays = CheckBays(limits_, DiskCount());
    result.time = RecordingTimeOnDisks(Setup(), Disks());
    calculated_ = std::move(result);
    Notify(ChangeResult);
    return {};
}

std::string CalculatorModel::ResultText() const {
    if (!calculated_) return "0";
    return ShownRecordingTime(calculated_->time, Words());
}

// Free texts and the measurement are not in the compared text, so they do not make a result stale.
// Putting an edited capacity back to its old value makes the result current again.
bool CalculatorModel::ResultStale() const { return calculated_ && calculated_->inputs != SetupText(false); }

// There is a reason only for a calculated time with nothing to show.
EmptyReason CalculatorModel::ResultReason() const {
    if (!calculated_ || calculated_->time.Shown()) return EmptyReason::None;
    return calculated_->time.reason;
}

std::string CalculatorModel::ResultRule() const {
    if (!calculated_) return {};
    // The bays first: disks that do not fit the recorder are refused before any array is made.
    if (!calculated_->bays.fits) return BayRuleText(calculated_->bays, Words());
    if (calculated_->check.Allowed()) return {};
    return ArrayRuleText(calculated_->check, Words());
}

std::string CalculatorModel::StatusText() const {
    // The order is a ranking. Staleness comes first because a rule or reason below it would speak
    // about inputs that have since changed.
    if (ResultStale()) return Text("CALCUL_RESULT_STALE");
    if (const std::string rule = ResultRule(); !rule.empty()) return rule;
    if (const char* key = EmptyReasonKey(ResultReason())) return Text(key);
    // Reached only for a result that is current and has no rule or reason against it, so the
    // bandwidth worked out from the present inputs belongs to the result on show.
    if (calculated_) return IncomingWarning();
    return {};
}

std::string CalculatorModel::IncomingWarning() const {
    // A limit of 0 means that none was given, and the figures need not be computed.
    if (limits_.maxIncomingMbps == 0) return {};
    return IncomingWarningText(CheckIncoming(Figures(), limits_), Words());
}

// --- what the setup gives ---

RecordingSetup CalculatorModel::Setup() const { return MakeRecordingSetup(table_, hd_, sd_, &motion_); }

// Negative numbers are raised to 0 instead of being refused, so figures can be asked for before
// the disks are filled in.
RecorderFigures CalculatorModel::Figures() const {
    return ComputeArrayFigures(Setup(), array_, std::max(0, Capacity()), std::max(0, DiskCount()));
}

// Works from the present inputs and stores nothing, so after an edit it can differ from ResultText
// until Calculate runs again.
std::optional<RecordingTime> CalculatorModel::CurrentTime() const {
    if (Capacity() <= 0 || DiskCount() <= 0) return std::nullopt;
    return RecordingTimeOnDisks(Setup(), Disks());
}

// --- planning ---

std::vector<RetentionPlan> CalculatorModel::PlanRows(const RetentionTarget& target) const {
    // The typed disk count and capacity play no part here, whereas Ways starts from them.
    return PlanTable(Setup(), array_, limits_, target);
}

PlanReason CalculatorModel::PlanReasonFor(const RetentionTarget& target) const {
    return PlanSetupReason(Setup(), target);
}

std::array<Way, kWayKnobCount> CalculatorModel::Ways(const RetentionTarget& target) const {
    return WaysToTarget(Setup(), Disks(), target);
}

// A kept target holds only while the calculation's inputs equal those at the time of keeping.
// Undoing an edit brings it back.
std::optional<RetentionTarget> CalculatorModel::PlannedTarget() const {
    if (!plannedTarget_ || plannedSetup_ != SetupText(false)) return std::nullopt;
    return plannedTarget_;
}

void CalculatorModel::KeepPlan(const RetentionTarget& target) {
    plannedTarget_ = target;
    // Records the setup as it stands now, so changes belonging to the plan must be made before
    // this call.
    plannedSetup_ = SetupText(false);
    Notify(ChangePlan);
}

void CalculatorModel::ApplyPlan(const RetentionTarget& target, std::int64_t capacity, std::int64_t disks) {
    // Both numbers are read back as int from their texts. A value such as 3000000000 is above the
    // limit of 2147483647, and the plan is then ignored without a notice.
    if (capacity <= 0 || disks <= 0 || capacity > INT32_MAX || disks > INT32_MAX) return;
    Batched([&] {
        capacity_ = std::to_string(capacity);
        disks_ = std::to_string(disks);
        // The texts must be in place before this, since Calculate and KeepPlan both take the setup
        // text as it stands.
        Calculate();
        KeepPlan(target);
        Notify(ChangeInputs | ChangeSaved);
    });
}

bool CalculatorModel::ApplyWay(const RetentionTarget& target, WayKnob knob) {
    const auto index = static_cast<std::size_t>(knob);
    // Guards the array access below. A negative value turns into a very large index and is refused
    // here too.
    if (index >= kWayKnobCount) return false;
    // Worked out anew from the present setup, so the change applied fits the inputs as they are
    // now, not as they were when a list was shown.
    const Way way = Ways(target)[index];
    if (!WayApplies(way)) return false;
    // The way is applied to copies, so the table still holds the old values for the comparisons
    // below and in ApplyChannelValues.
    ChannelConfig values = table_;
    RecorderDisks disks = Disks();
    MotionShares motion = motion_;
    ::ApplyWay(way, Channels(), values, disks, motion);
    // A way that lowers the bitrate of a camera's channel types that bitrate, as a person would:
    // the camera is gone.
    ChannelCameras cameras = cameras_;
    // Without this the estimate made in ApplyChannelValues would overwrite the lowered bitrate,
    // and the way would have no effect on that channel.
    for (int i = 0; i < Channels(); ++i)
        if (values.bitrate[i] != table_.bitrate[i]) cameras[static_cast<std::size_t>(i)].reset();
    Batched([&] {
        // The cells that change are written as the menus and the editor write them.
        ApplyChannelValues(values, cameras, &motion);
        // Only the text the way concerns is rewritten; the other keeps what was typed.
        if (way.knob == WayKnob::Disks) disks_ = std::to_string(disks.disks);
        if (way.knob == WayKnob::Capacity) capacity_ = std::to_string(disks.capacity);
        Calculate();
        KeepPlan(target);
        Notify(ChangeInputs | ChangeSaved);
    });
    return true;
}

}  // namespace durnell_model
