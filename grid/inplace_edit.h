#pragma once
// The small edit box that opens over a bitrate or hours cell of the channel table.
#include <QLineEdit>
#include <QPointer>
#include <cstdint>
#include <string>

#include "wintypes.h"

class CGridCtrl;

// Edit styles of the cell editor.
constexpr std::uint32_t ES_CENTER = 0x0001;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr std::uint32_t ES_NUMBER = 0x2000;
constexpr std::uint32_t kCellEditorStyle = ES_NUMBER | ES_CENTER;
constexpr int kCellEditorId = 8;

// Keys that start or end an edit.
constexpr unsigned VK_LBUTTON = 1;
constexpr unsigned VK_TAB = 9;
constexpr unsigned VK_RETURN = 13;
constexpr unsigned VK_ESCAPE = 27;

// Opens over rect (the grid's client coordinates, right and bottom one past the box) with the
// cell's text and the keyboard focus. Enter, Tab, Esc or any loss of focus ends the edit: the
// grid hears of it once, through OnEditorDone, and the box deletes itself afterwards.
class CInPlaceEdit : public QLineEdit {
    Q_OBJECT

public:
    CInPlaceEdit(CGridCtrl* parent, const CRect& rect, std::uint32_t style, int id, int row, int col,
                 const std::string& initialText, unsigned firstKey);
    ~CInPlaceEdit() override;

    // Tells the grid the text and the last key, then closes the box; later calls do nothing.
    void FinishEdit();
    // The grid is going away: the end of the edit is told to nobody.
    void DetachFromGrid() { grid_ = nullptr; }
    void SetTransparentTextBackground(bool transparent) { transparentTextBackground_ = transparent; }

    int GetDlgCtrlID() const { return controlId_; }
    int row() const { return row_; }
    int column() const { return col_; }
    unsigned lastKey() const { return lastKey_; }
    const CRect& rectangle() const { return rect_; }
    bool isFinished() const { return finished_; }
    int textLimit() const { return textLimit_; }
    bool transparentTextBackground() const { return transparentTextBackground_; }

    // Characters the box never takes from the keyboard: the fourteen listed punctuation marks and
    // everything above 126.
    static bool IsDroppedCharacter(char16_t ch);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EndWithKey(unsigned key);
    // Grows the box to the right to the given width, never past the grid's client area.
    void WidenTo(int width);
    void MoveToRect();

    QPointer<CGridCtrl> grid_;
    QString initialText_;
    int row_;
    int col_;
    unsigned lastKey_ = 0;
    CRect rect_;
    int controlId_;
    bool digitsOnly_;
    int textLimit_ = 2;
    bool finished_ = false;
    bool transparentTextBackground_ = false;
};
