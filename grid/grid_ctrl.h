#pragma once
// A generic grid of text cells; the channel table (channel_table.h) is built on it.
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid_cell.h"
#include "qt_graphics.h"
#include "wintypes.h"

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

    // --- counts and sizes ---
    void SetRowCount(int count);
    void SetColumnCount(int count);
    void SetFixedRowCount(int count);
    void SetFixedColumnCount(int count);
    int GetRowCount() const { return rowCount_; }
    int GetColumnCount() const { return columnCount_; }
    int GetFixedRowCount() const { return fixedRowCount_; }
    int GetFixedColumnCount() const { return fixedColumnCount_; }
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    int GetFixedRowsHeight() const;
    int GetFixedColumnsWidth() const;
    int GetDefaultRowHeight() const { return defaultRowHeight_; }
    int GetDefaultColumnWidth() const { return defaultColumnWidth_; }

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
    bool IsAnyModified() const { return anyModified_; }
    // Every selected cell, keyed by SelectionKey.
    const std::map<std::uint32_t, CCellID>& GetSelectedCells() const { return selectedCells_; }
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
    void DeleteAllCells();

    // --- font and colours ---
    // The grid's one font: face "Alias", height 11, character set from the system language.
    static LogFont MakeGridLogFont();
    const LogFont& GetGridLogFont() const { return gridLogFont_; }
    // Installs the grid font; the given font only has to be readable (non-null).
    void OnSetFont(const QFont* font);
    // The font made by the last installation; null before the window was created.
    const QFont* OnGetFont() const { return gridFont_ ? &*gridFont_ : nullptr; }
    // Colour settings that still equal the system colour they were set against follow the new one.
    void OnSysColorChange();

    // --- mouse, focus and selection ---
    virtual void OnLButtonDown(CPoint point);
    virtual void OnLButtonUp(CPoint point);
    // A generic grid only notes the cell a right press lands on; the channel table opens its menus.
    virtual void OnRButtonDown(CPoint point);
    virtual void OnRButtonUp(CPoint point);
    // Does what a right press on the point does.
    virtual void OnLButtonDblClk(CPoint point);
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
    CCellID GetFocusCell() const { return focusCell_; }
    CCellID GetClickCell() const { return clickCell_; }
    CCellID GetSelectionStartCell() const { return selectionStartCell_; }
    int GetMouseMode() const { return mouseMode_; }
    void SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool forceRedraw);
    void ClearSelection();
    void SelectColumnSpan(const CCellID& cell);
    void SelectRowSpan(const CCellID& cell);
    void SelectCellSpan(const CCellID& cell);
    void UpdateSelection(const CCellID& cell);
    // Tells the owner through the signal of the code.
    void NotifyOwner(int row, int col, int code);

    // --- cell text and overridable behaviour ---
    virtual std::string GetItemText(int row, int col) const;
    virtual void OnHeaderColumnClick(const CCellID& cell);
    virtual void OnHeaderRowClick(const CCellID& cell);
    // The text's size in the cell's font (semi-bold for fixed cells) plus the margins.
    virtual CSize GetCellExtent(int row, int col) const;
    // Stores an edit's text in the cell; the channel table reads and clamps it instead.
    virtual void CommitCellEdit(int row, int col, const std::string& text);
    virtual void BeginCellEdit(int row, int col, unsigned firstKey);
    // Where the editor of a cell opens: over the cell, one pixel wider and taller.
    virtual CRect CellEditorRect(int row, int col, const CRect& cell) const;
    virtual CInPlaceEdit* CreateCellEditor(const CRect& rect, std::uint32_t style, int id, int row, int col,
                                           const std::string& text, unsigned firstKey);
    // The end of an edit, called by the editor while it closes; lastKey 27 (Esc) stores nothing.
    void OnEditorDone(int row, int col, const std::string& text, unsigned lastKey);
    // The editor whose edit has not ended yet; null when none is open.
    CInPlaceEdit* GetInPlaceEdit() const;
    // A new editor's colours; it keeps the system's edit colours unless an owner says otherwise.
    virtual void OnCtlColorEdit(CInPlaceEdit& editor) const;
    // How many characters a new editor of a column takes: two unless an owner says otherwise.
    virtual int CellEditorTextLimit(int col) const;
    virtual void OnDraw(QPainter& dc);
    virtual bool DrawFixedCell(QPainter& dc, int row, int col, CRect rect, bool erase);
    virtual bool DrawCell(QPainter& dc, int row, int col, CRect rect, bool erase);
    void PaintBackground(QPainter& dc);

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

signals:
    void GridFocusLeaving(int row, int col);
    void GridFocusChanged(int row, int col);
    // The release of a press on a cell, posted with the grid's control id.
    void GridCommand(int controlId);

protected:
    virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
    virtual void ClearCell(CGridCell& cell, int row, int col);
    // Whether a body row's text is drawn in the normal colour (else greyed); every row here.
    virtual bool IsRowEnabled(int row) const;
    // How far a fixed cell's text keeps from the cell's top and bottom edges; none here.
    virtual int FixedCellTextInset(int col) const;
    // The one way to set a column's width; false for a column outside or a negative width.
    bool SetColumnWidth(int col, int width);
    // Focus to the grid for a press; an open editor ends here even where focus events do not arrive.
    void TakeFocusFromEditor();

    void OnPaint(const QRegion& region);
    void PreSubclassWindow();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    CCellID clickCell_;
    CCellID selectionStartCell_;
    int mouseMode_ = MouseNone;

private:
    using Row = std::vector<std::unique_ptr<CGridCell>>;

    // Element i of a row or size vector: the one place an int index becomes a vector index.
    template <class Vector>
    static auto& At(Vector& v, int i) {
        return v[static_cast<std::size_t>(i)];
    }
    // The slot of a cell inside the table (no bounds check).
    std::unique_ptr<CGridCell>& CellSlot(int row, int col) { return At(At(cellRows_, row), col); }

    CRect ClipBox(const QPainter& dc) const;
    QRect ToWidgetRect(const CRect& clientRect) const;
    CPoint ClientPoint(const QMouseEvent& event) const;
    using MouseHandler = void (CGridCtrl::*)(CPoint);
    // Calls the handler of the event's button with the client point; presses on the frame are dropped.
    void DispatchMouse(const QMouseEvent& event, MouseHandler left, MouseHandler right);
    void InvalidateAll();
    void DrawCellText(QPainter& dc, const std::string& text, const CRect& rect, std::uint32_t format) const;
    // Redraw rules of a focus change for the fixed cells of a column and a row.
    void RedrawFixedRowCells(int col);
    void RedrawFixedColumnCells(int row);

    std::vector<Row> cellRows_;
    int rowCount_ = 0;
    int columnCount_ = 0;
    int fixedRowCount_ = 0;
    int fixedColumnCount_ = 0;
    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    int defaultRowHeight_ = 10;
    int defaultColumnWidth_ = 30;
    LogFont gridLogFont_;
    std::optional<QFont> gridFont_;
    SystemColours savedSysColours_;
    bool anyModified_ = false;
    CCellID focusCell_;
    std::map<std::uint32_t, CCellID> selectedCells_;
    QPointer<CInPlaceEdit> editor_;

    bool created_ = false;
    int controlId_ = 0;
    int borderWidth_ = 0;
};
