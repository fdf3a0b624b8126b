#pragma once
// The cell grid that shows the channel table and carries the channel configuration.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel_config.h"
#include "grid_cell.h"
#include "qt_graphics.h"
#include "wintypes.h"

class QMenu;
class QPainter;
class CInPlaceEdit;

// What a press started; the selection follows it.
enum MouseMode : int {
    MouseNone = 0,
    MouseCorner = 1,
    MouseSelectColumns = 2,
    MouseSelectRows = 3,
    MouseSelectCells = 4,
};

// Codes of the owner notifications (NotifyOwner); each is delivered as the signal of that name.
enum GridNotifyCode : int {
    NotifyFocusLeaving = -100,
    NotifyFocusChanged = -101,
};

// The columns of the channel table.
enum ChannelColumn : int {
    ColumnChannel = 0,  // channel number and recording switch
    ColumnQuality = 1,
    ColumnBitrate = 2,
    ColumnResolution = 3,
    ColumnFrameRate = 4,
    ColumnHours = 5,
};

// The styles the channel table is created with.
constexpr std::uint32_t kGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

// A widget of text cells: leading fixed (header) rows and columns, then body cells. It never
// scrolls: the first body row and column on screen are always the first non-fixed ones.
//
// Coordinates. With WS_BORDER the widget keeps a one-pixel black frame of its own and every
// position the grid works with (cell geometry, mouse points, clip boxes) is a client coordinate,
// counted from the first pixel inside that frame. GetClientRect tells the client size.
//
// Rows and columns outside the table never fault: getters answer -1, 0, an empty text or null and
// setters answer false. Operations that only change stored data do not repaint.
class CGridCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // --- window ---
    // Places the widget on rect (outer rectangle, parent's coordinates) as a child of parent, installs
    // the grid font and gives every row and column the default size. False without a parent or
    // when the window exists already.
    bool Create(const CRect& rect, QWidget* parent, int id, std::uint32_t style = kGridStyle);
    bool HasWindow() const { return created_; }
    int GetDlgCtrlID() const { return controlId_; }
    int BorderWidth() const { return borderWidth_; }
    CRect GetClientRect() const;
    // Invalidates, erases and paints the whole grid at once (only invalidates while hidden).
    void RedrawWholeGrid();

    // --- channel values ---
    ChannelConfig& channels() { return channels_; }
    const ChannelConfig& channels() const { return channels_; }
    // Whether the channel of a body row records; rows without a channel (0, beyond 16) count as on.
    bool ChannelRecords(int row) const;
    // The channel rows 1..channelCount, never more than there are channel values.
    std::vector<int> ChannelRows() const;

    // --- counts and sizes ---
    bool SetRowCount(int count);
    bool SetColumnCount(int count);
    bool SetFixedRowCount(int count);
    bool SetFixedColumnCount(int count);
    int GetRowCount() const { return rowCount; }
    int GetColumnCount() const { return columnCount; }
    int GetFixedRowCount() const { return fixedRowCount; }
    int GetFixedColumnCount() const { return fixedColumnCount; }
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    int GetFixedRowsHeight() const;
    int GetFixedColumnsWidth() const;
    int GetDefaultRowHeight() const { return defaultRowHeight; }
    int GetDefaultColumnWidth() const { return defaultColumnWidth; }
    void SetNvrLayout(int flag);
    bool ApplyLayoutWidth(int col);
    void ApplyLayoutWidths();

    // --- cells ---
    CGridCell* GetCell(int row, int col) const;
    bool SetItemText(int row, int col, const std::string& text);
    std::uint32_t GetItemState(int row, int col) const;
    bool SetItemState(int row, int col, std::uint32_t state);
    std::uint32_t GetItemFormat(int row, int col) const;
    bool SetItemFormat(int row, int col, std::uint32_t format);
    const LogFont* GetItemFont(int row, int col) const;
    bool SetItemFont(int row, int col, const LogFont* font);
    bool GetItem(GridItem* item) const;
    void SetCellModified(bool modified, int row, int col);
    bool IsAnyModified() const { return anyModified; }
    // Every selected cell, keyed by SelectionKey.
    const std::map<std::uint32_t, CCellID>& GetSelectedCells() const { return selectedCells; }
    static constexpr std::uint32_t SelectionKey(int row, int col) {
        return ((static_cast<std::uint32_t>(col) & 0xFFFF) << 16) | (static_cast<std::uint32_t>(row) & 0xFFFF);
    }

    // --- geometry (client coordinates; cell rectangles name their last pixel) ---
    bool IsValidCell(int row, int col) const;
    bool IsValidCell(const CCellID& cell) const { return IsValidCell(cell.row, cell.col); }
    bool GetCellOrigin(int row, int col, CPoint* origin) const;
    bool GetCellRect(int row, int col, CRect* rect) const;
    bool GetCellRect(const CCellID& cell, CRect* rect) const { return GetCellRect(cell.row, cell.col, rect); }
    CCellID CellFromPoint(CPoint point, bool allowFixed = true) const;
    // The body cells that fit into the client area; extent receives (0, 0, right, bottom) of them.
    CellRange VisibleCellRange(CRect* extent = nullptr) const;
    // The same for a given client rectangle, without a window.
    CellRange VisibleCellRange(const CRect& client, CRect* extent) const;
    bool IsCellVisible(int row, int col) const;
    bool IsCellEditable(int row, int col) const;
    // Draws the cell into dc (client coordinates) or, without dc, repaints it at once.
    bool RedrawCell(int row, int col, QPainter* dc = nullptr);
    bool RedrawCell(const CCellID& cell, QPainter* dc = nullptr) { return RedrawCell(cell.row, cell.col, dc); }
    bool InvalidateCell(const CCellID& cell);
    bool DeleteAllCells();

    // --- font and colours ---
    // The grid's one font: face "Alias", height 11, character set from the system language.
    static LogFont MakeGridLogFont();
    const LogFont& GetGridLogFont() const { return gridLogFont; }
    // Installs the grid font; the given font only has to be readable (non-null).
    void OnSetFont(const QFont* font);
    // The font made by the last installation; null before the window was created.
    const QFont* OnGetFont() const { return gridFont ? &*gridFont : nullptr; }
    // Colour settings that still equal the system colour they were set against follow the new one.
    void OnSysColorChange();

    // --- mouse, focus and selection ---
    virtual void OnLButtonDown(std::uint32_t flags, CPoint point);
    virtual void OnLButtonUp(std::uint32_t flags, CPoint point);
    virtual void OnRButtonDown(std::uint32_t flags, CPoint point);
    virtual void OnRButtonUp(std::uint32_t flags, CPoint point);
    virtual void OnLButtonDblClk(std::uint32_t flags, CPoint point);
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
    CCellID GetFocusCell() const { return focusCell; }
    CCellID GetClickCell() const { return clickCell; }
    CCellID GetSelectionStartCell() const { return selectionStartCell; }
    int GetMouseMode() const { return mouseMode; }
    void SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw);
    void ClearSelection();
    void SelectColumnSpan(const CCellID& cell);
    void SelectRowSpan(const CCellID& cell);
    void SelectCellSpan(const CCellID& cell);
    void UpdateSelection(const CCellID& cell);
    // Tells the owner through the signal of the code; the answer is always 0.
    int NotifyOwner(int row, int col, int code);

    // --- cell text and overridable behaviour ---
    virtual std::string GetItemText(int row, int col) const;
    virtual void OnHeaderColumnClick(const CCellID& cell);
    virtual void OnHeaderRowClick(const CCellID& cell);
    // The text's size in the cell's font (semi-bold for fixed cells) plus the margins.
    virtual CSize GetCellExtent(int row, int col) const;
    virtual void CommitCellEdit(int row, int col, const std::string& text);
    virtual void BeginCellEdit(int row, int col, unsigned firstKey);
    virtual CInPlaceEdit* CreateCellEditor(const CRect& rect, std::uint32_t style, int id, int row, int col,
                                           const std::string& text, unsigned firstKey);
    // The end of an edit, called by the editor while it closes; lastKey 27 (Esc) stores nothing.
    void OnEditorDone(int row, int col, const std::string& text, unsigned lastKey);
    // The editor whose edit has not ended yet; null when none is open.
    CInPlaceEdit* GetInPlaceEdit() const;
    // The text background the editor draws on while every channel is edited: transparent, over
    // the system's edit colours.
    void OnCtlColorEdit(CInPlaceEdit& editor) const;
    virtual void OnDraw(QPainter& dc);
    virtual bool DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool erase);
    virtual bool DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase);
    void PaintBackground(QPainter& dc);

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
    // command id (0 = none). An empty function restores the real popup.
    using MenuChooser = std::function<int(QMenu& menu, const QPoint& globalPos)>;
    static void SetMenuChooser(MenuChooser chooser);

    // --- channel resets ---
    void ApplyVideoStandard(int videoStandard);
    void SetModelAndChannels(int modelType, int channelCount);
    void ResetResolutionAndRate();

    // Settings the owner sets directly.
    COLORREF textBackColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(0, 0, 0);
    COLORREF fixedTextColour = RGB(255, 255, 255);
    COLORREF fixedBackColour = RGB(90, 90, 90);
    COLORREF selectionColour = RGB(0, 0, 0);
    int gridLineMode = 3;  // 2 or 3 draws the vertical lines; no mode draws horizontal ones
    bool allowDraw = true;
    bool selectionEnabled = true;
    bool editable = false;
    int cellMargin = 0;
    bool editAllChannels = false;

signals:
    void GridFocusLeaving(int row, int col);
    void GridFocusChanged(int row, int col);
    // The release of a press on a cell, posted with the grid's control id.
    void GridCommand(int controlId);

protected:
    virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
    virtual void ClearCell(CGridCell& cell, int row, int col);

    void OnPaint(const QRegion& region);
    void OnSize(QResizeEvent* event);
    void PreSubclassWindow();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    CCellID clickCell;
    CCellID selectionStartCell;
    int mouseMode = MouseNone;
    QMenu* popupMenu_ = nullptr;  // owned through the widget tree

private:
    using Row = std::vector<std::unique_ptr<CGridCell>>;

    CRect ClipBox(const QPainter& dc) const;
    QRect ToWidgetRect(const CRect& clientRect) const;
    CPoint ClientPoint(const QMouseEvent& event) const;
    using MouseHandler = void (CGridCtrl::*)(std::uint32_t, CPoint);
    // Calls the handler of the event's button with the client point; presses on the frame are dropped.
    void DispatchMouse(const QMouseEvent& event, MouseHandler left, MouseHandler right);
    void InvalidateAll();
    void DrawCellText(QPainter& dc, const std::string& text, const CRect& rect, std::uint32_t format) const;
    // Redraw rules of a focus change for the fixed cells of a column and a row.
    void RedrawFixedRowCells(int col);
    void RedrawFixedColumnCells(int row);
    // Focus to the grid for a press; an open editor ends here even where focus events do not arrive.
    void TakeFocusFromEditor();
    // Menu steps of the right press.
    void LoadPopupMenu(int col);
    bool ResolutionsDiffer() const;
    int TrackPopupMenu(const QPoint& globalPos);
    // Channel rows a command acts on: every channel for a header click, else the clicked one.
    std::vector<int> TargetRows() const;
    // Writes a value into the target channels and text into their cells of the focus column.
    void ApplyToTargets(const std::function<void(std::size_t channel)>& store, const std::string& text);

    std::vector<Row> cellRows;
    int rowCount = 0;
    int columnCount = 0;
    int fixedRowCount = 0;
    int fixedColumnCount = 0;
    std::vector<int> rowHeights;
    std::vector<int> columnWidths;
    int defaultRowHeight = 10;
    int defaultColumnWidth = 30;
    LogFont gridLogFont;
    std::optional<QFont> gridFont;
    SystemColours savedSysColours;
    bool anyModified = false;
    CCellID focusCell;
    std::map<std::uint32_t, CCellID> selectedCells;
    ChannelConfig channels_;
    QPointer<CInPlaceEdit> editor_;

    bool created_ = false;
    int controlId_ = 0;
    int borderWidth_ = 0;
};

// The text a channel cell shows for a value that the column's menu offers in this video standard
// or model; nullopt for a value the table cannot hold (checked for values from a setup file).
std::optional<std::string> FrameRateCellText(int rate, int videoStandard);
std::optional<std::string> ResolutionCellText(int resolution, int modelType);
