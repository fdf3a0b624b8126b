#pragma once
// The channel table: the grid that shows one header row and one row per channel, carries the
// channel configuration and changes it through its cell menus and its editor.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera_estimate.h"
#include "channel_config.h"
#include "grid_ctrl.h"
#include "table_rules.h"

class QMenu;

// Sizes and formats of the table a rebuild makes.
constexpr int kHeaderRowHeight = 50;
constexpr int kChannelRowHeight = 20;
constexpr std::uint32_t kHeaderFormat = DT_CENTER | DT_VCENTER;                       // 0x05
constexpr std::uint32_t kChannelCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25

class CChannelTable : public CGridCtrl {
    Q_OBJECT

public:
    explicit CChannelTable(QWidget* parent = nullptr);
    ~CChannelTable() override;

    // --- channel values ---
    ChannelConfig& channels() { return channels_; }
    const ChannelConfig& channels() const { return channels_; }
    // Whether the channel of a body row records; rows without a channel (0, beyond 16) count as on.
    bool ChannelRecords(int row) const;
    // The channel rows 1..channelCount, never more than there are channel values.
    std::vector<int> ChannelRows() const;

    // --- building ---
    // Rebuilds the table and the channel values with the defaults of the model type: counts,
    // header texts from the language file, every channel's texts, formats, column widths of the
    // model's layout and row heights. Memory running out while sizing throws std::bad_alloc.
    void BuildChannelTable(int videoStandard, int modelType, int channelCount, int isNvr);
    void SetNvrLayout(int flag);
    bool ApplyLayoutWidth(int col);
    void ApplyLayoutWidths();

    // --- presses ---
    // Whether a press of either button (or a key that stands for one) may act on the cell.
    bool AcceptsPress(const CCellID& cell) const;
    void OnLButtonDown(CPoint point) override;
    // Opens the clicked cell's menu, or the editor for the typed columns.
    void OnRButtonDown(CPoint point) override;

    // --- keyboard ---
    // The cell the keys act on: a channel cell or a header cell; (-1, -1) before the table is built.
    CCellID GetKeyCell() const { return keyCell_; }
    // Moves the key cell (clamped onto the channel rows and the header, skipping columns without
    // width), makes a channel cell the focus cell, and tells screen readers.
    void SetKeyCell(int row, int col);
    // Does exactly what a right press on the key cell does; a key that is no context-menu key
    // opens a typed column's editor without its menu, as a double click does.
    void ActivateKeyCell(bool contextKey = true);
    void OnLButtonDblClk(CPoint point) override;

    // --- popup menus and their commands ---
    // Routes a menu command through the command table; false when no handler takes the id.
    bool OnCommand(int commandId);
    void OnRecordCommand(int commandId);
    void OnQualityCommand(int commandId);
    void OnResolutionCommand(int commandId);
    void OnFrameRateCommand(int commandId);
    // The frame rate of a rate command (read by the video standard) for one channel row.
    void SetChannelFrameRate(int commandId, int row);
    // The menu of the last right press that reached the menu step; null before the first.
    QMenu* GetPopupMenu() const { return popupMenu_; }
    // In place of a person: receives the built menu and its global position and answers the chosen
    // command id (0 = none). An empty function restores the real popup. Answers the one it replaces.
    using MenuChooser = std::function<int(QMenu& menu, const QPoint& globalPos)>;
    static MenuChooser SetMenuChooser(MenuChooser chooser);

    // --- editing ---
    // Reads the typed number, clamps it to the column's limits and stores it in the target channels.
    void CommitCellEdit(int row, int col, const std::string& text) override;
    // Beside the cell while every channel is edited, so that the header's column stays readable.
    CRect CellEditorRect(int row, int col, const CRect& cell) const override;
    // The text background the editor draws on while every channel is edited: transparent, over
    // the system's edit colours.
    void OnCtlColorEdit(CInPlaceEdit& editor) const override;
    // As many digits as the column's largest value has: 4 for the bitrate, 2 for the hours.
    int CellEditorTextLimit(int col) const override;

    // --- cameras (NVR) ---
    // The camera behind each channel's bitrate; none where the bitrate was typed.
    const ChannelCameras& cameras() const { return cameras_; }
    // Takes the cameras and their estimates as the channels' bitrates.
    void SetCameras(const ChannelCameras& cameras);
    // What the camera dialog is asked with: the camera the target channels share, if any, the
    // video standard, and the channel (0: every channel).
    struct CameraQuestion {
        std::optional<CameraModel> current;
        int videoStandard = 0;
        int channel = 0;
    };
    // Asks for a camera (the window's dialog); nullopt when cancelled.
    using CameraAsker = std::function<std::optional<CameraModel>(const CameraQuestion&)>;
    void SetCameraAsker(CameraAsker asker) { cameraAsker_ = std::move(asker); }
    // Sets the camera of the target channels and its estimate as their bitrate, as if typed.
    void ApplyCamera(const CameraModel& camera);

    // --- channel resets ---
    void ApplyVideoStandard(int videoStandard);
    void SetModelAndChannels(int modelType, int channelCount);
    void ResetResolutionAndRate();

    // Set by a press on the bitrate or hours column: true when the header was pressed.
    bool editAllChannels = false;

signals:
    // A menu command or the editor has stored a value (it may be the value the channel had).
    void ChannelsEdited();

protected:
    bool IsRowEnabled(int row) const override;
    bool DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase) override;
    bool DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool erase) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    int FixedCellTextInset(int col) const override;

private:
    // Columns a key may land on: those with width.
    bool HasWidth(int col) const { return GetColumnWidth(col) > 0; }
    int NextColumn(int col, int step) const;
    // Draws the key cell's frame while the table has the keyboard focus.
    void DrawKeyFrame(QPainter& dc, int row, int col, const CRect& rect) const;
    void RedrawKeyCell();
    // A focus event for the key cell, as screen readers follow the focus.
    void TellScreenReaders();
    // Puts the key cell where a press landed, without telling anyone.
    void PlaceKeyCell(const CCellID& cell);
    // Menu steps of the right press.
    void LoadPopupMenu(int col);
    // The bitrate cell's menu: type the bitrate, or estimate it from a camera.
    void OfferBitrateMenu(const QPoint& globalPos);
    void AskCamera();
    // Re-estimates the channels with a camera, for a new video standard.
    void UpdateCameraEstimates();
    // A value of the target channels that the menu does not offer, marked as the current one.
    void MarkCurrentValue(int col);
    int TrackPopupMenu(const QPoint& globalPos);
    // Channel rows a command acts on: every channel for a header click, else the clicked one.
    std::vector<int> TargetRows() const;
    // Writes a value into the target channels and text into their cells of the focus column.
    void ApplyToTargets(const std::function<void(std::size_t channel)>& store, const std::string& text);

    ChannelConfig channels_;
    ChannelCameras cameras_;
    CameraAsker cameraAsker_;
    bool pressOffersMenu_ = true;  // false for a double click or a key that opens the editor
    QMenu* popupMenu_ = nullptr;   // owned through the widget tree
    CCellID keyCell_;
};

// A frame rate as its cell shows it, in the window's language (table_rules.h words the rest).
std::string FrameRateCellText(int rate);
