#pragma once
// The channel table: the grid that shows the calculator model's channels, one header row and one
// row per channel, and passes a person's presses, menu choices and typed numbers on to the model.
// The model holds the values, the texts and the rules; the table keeps what a view keeps: the
// geometry, the selection, the key cell, the editor, the painting and the cells' "modified" marks.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "camera_estimate.h"
#include "channel_config.h"
#include "grid_ctrl.h"
#include "table_rules.h"

class QMenu;
namespace durnell_model {
class CalculatorModel;
}

// Sizes and formats of the table a rebuild makes.
constexpr int kHeaderRowHeight = 50;
constexpr int kChannelRowHeight = 20;
constexpr std::uint32_t kHeaderFormat = DT_CENTER | DT_VCENTER;                       // 0x05
constexpr std::uint32_t kChannelCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25

class CChannelTable : public CGridCtrl {
    Q_OBJECT

public:
    // Shows model, which must outlive the table; without one the table shows a model of its own,
    // worded in the window's language.
    explicit CChannelTable(QWidget* parent = nullptr, durnell_model::CalculatorModel* model = nullptr);
    ~CChannelTable() override;

    // --- the model shown ---
    durnell_model::CalculatorModel& model() const { return *model_; }
    const ChannelConfig& channels() const;
    const ChannelCameras& cameras() const;
    // Whether the channel of a body row records; rows without a channel (0, beyond 16) count as on.
    bool ChannelRecords(int row) const;

    // --- building ---
    // Lays the table out as the model holds it: counts, header and channel texts, formats, the
    // column widths of the model's layout and the row heights. It follows every change of the
    // model by itself. Memory running out while sizing throws std::bad_alloc.
    void BuildChannelTable();
    void SetNvrLayout(int flag) { nvrLayout_ = flag != 0; }
    bool ApplyLayoutWidth(int col);
    void ApplyLayoutWidths();

    // --- presses ---
    // Whether a press of either button (or a key that stands for one) may act on the cell: the
    // model's rule, for a cell this table has.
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
    // A menu command for the clicked cell, passed to the model; false when it refuses it.
    bool OnCommand(int commandId);
    // The menu of the last right press that reached the menu step; null before the first.
    QMenu* GetPopupMenu() const { return popupMenu_; }
    // In place of a person: receives the built menu and its global position and answers the chosen
    // command id (0 = none). An empty function restores the real popup. Answers the one it replaces.
    using MenuChooser = std::function<int(QMenu& menu, const QPoint& globalPos)>;
    static MenuChooser SetMenuChooser(MenuChooser chooser);

    // --- editing ---
    // Passes the typed text to the model for the edited channel, or for every channel while the
    // header's column is edited; the cells it stored are marked as modified.
    void CommitCellEdit(int row, int col, const std::string& text) override;
    // Beside the cell while every channel is edited, so that the header's column stays readable.
    CRect CellEditorRect(int row, int col, const CRect& cell) const override;
    // The text background the editor draws on while every channel is edited: transparent, over
    // the system's edit colours.
    void OnCtlColorEdit(CInPlaceEdit& editor) const override;
    // As many digits as the column's largest value has: 4 for the bitrate, 2 for the hours.
    int CellEditorTextLimit(int col) const override;

    // --- cameras (NVR) ---
    // What the camera dialog is asked with: the camera to start from, the video standard, the
    // pressed channel (0: the header), the channels the press is for and how many there are.
    struct CameraQuestion {
        std::optional<CameraModel> current;
        int videoStandard = 0;
        int channel = 0;
        std::vector<int> rows;
        int channelCount = 0;
    };
    // The camera chosen, and the channels to give it (none: those of the question).
    struct CameraAnswer {
        // A camera alone answers for the channels of the question.
        CameraAnswer(const CameraModel& chosen, std::vector<int> chosenRows = {})
            : camera(chosen), rows(std::move(chosenRows)) {}
        CameraModel camera;
        std::vector<int> rows;
    };
    // Asks for a camera (the window's dialog); nullopt when cancelled.
    using CameraAsker = std::function<std::optional<CameraAnswer>(const CameraQuestion&)>;
    void SetCameraAsker(CameraAsker asker) { cameraAsker_ = std::move(asker); }

    // --- recording on motion ---
    // What the motion dialog is asked with: the share to start from, the pressed channel (0: the
    // header) and the channels the press is for.
    struct MotionQuestion {
        int current = 100;
        int channel = 0;
        std::vector<int> rows;
    };
    // Asks for a share in percent (the window's dialog); nullopt when cancelled.
    using MotionAsker = std::function<std::optional<int>(const MotionQuestion&)>;
    void SetMotionAsker(MotionAsker asker) { motionAsker_ = std::move(asker); }

    // Set by a press on the bitrate or hours column: true when the header was pressed.
    bool editAllChannels = false;

protected:
    bool IsRowEnabled(int row) const override;
    bool DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase) override;
    bool DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool erase) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    int FixedCellTextInset(int col) const override;

private:
    // After a change of the model: the table laid out anew (a failure to size it is reported).
    void FollowModel(unsigned changes);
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
    // The clicked cell's menu as the model words it.
    void LoadPopupMenu(int row, int col);
    // A typed cell's menu: type the value, or set it another way (the model's TypedCellMenu).
    void OfferTypedMenu(const QPoint& globalPos);
    void AskCamera();
    void AskMotion();
    int TrackPopupMenu(const QPoint& globalPos);

    std::unique_ptr<durnell_model::CalculatorModel> ownModel_;
    durnell_model::CalculatorModel* model_;
    int listener_ = 0;
    bool nvrLayout_ = false;
    CameraAsker cameraAsker_;
    MotionAsker motionAsker_;
    bool pressOffersMenu_ = true;  // false for a double click or a key that opens the editor
    QMenu* popupMenu_ = nullptr;   // owned through the widget tree
    CCellID keyCell_;
};
