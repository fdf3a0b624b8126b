// The cell editor: keys, paste and drop filtering, widening while typing, and the end of an edit.
#include "inplace_edit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

#include "grid_ctrl.h"
#include "qt_text.h"

namespace {

// Digits only, at most limit of them, whichever way the text came in: typed, pasted (keys or
// context menu), dropped or composed. What does not fit is cut from the newly inserted part,
// which ends at the caret, so a full box refuses more as a typed limit does.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    State validate(QString& input, int& pos) const override {
        QString digits;
        int caret = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (input[i] >= u'0' && input[i] <= u'9')
                digits.append(input[i]);
            else if (i < pos)
                --caret;
        }
        if (digits.size() > limit_) {
            const int excess = static_cast<int>(digits.size()) - limit_;
            const int cut = std::max(0, caret - excess);
            digits.remove(cut, caret - cut);
            caret = cut;
            digits.truncate(limit_);
        }
        input = digits;
        pos = std::min(caret, static_cast<int>(digits.size()));
        return Acceptable;
    }

private:
    int limit_;
};

}  // namespace

bool CInPlaceEdit::IsDroppedCharacter(char16_t ch) {
    switch (ch) {
        case u'"':
        case u'$':
        case u'\'':
        case u':':
        case u';':
        case u'<':
        case u'>':
        case u'[':
        case u'\\':
        case u']':
        case u'`':
        case u'{':
        case u'|':
        case u'}':
            return true;
        default:
            return ch > 126;
    }
}

CInPlaceEdit::CInPlaceEdit(CGridCtrl* parent, const CRect& rect, std::uint32_t style, int id, int row, int col,
                           const std::string& initialText, unsigned firstKey)
    : QLineEdit(parent),
      grid_(parent),
      initialText_(ToQString(initialText)),
      row_(row),
      col_(col),
      rect_(rect),
      controlId_(id),
      digitsOnly_((style & ES_NUMBER) != 0) {
    setObjectName(QStringLiteral("CInPlaceEdit"));
    // The dialog leaves Esc and Return to a window that wants every key.
    setProperty("wantsAllKeys", true);
    if (style & ES_CENTER) setAlignment(Qt::AlignCenter);
    textLimit_ = grid_ ? grid_->CellEditorTextLimit(col) : textLimit_;
    // A limit on the raw text would cut a paste before its non-digits are dropped.
    if (digitsOnly_)
        setValidator(new DigitsValidator(textLimit_, this));
    else
        setMaxLength(textLimit_);
    // The system's edit colours, never the table's.
    setPalette(QApplication::palette(this));
    if (grid_) {
        if (const QFont* font = grid_->OnGetFont()) setFont(*font);
        grid_->OnCtlColorEdit(*this);
    }
    MoveToRect();
    setText(initialText_);
    show();
    setFocus(Qt::OtherFocusReason);
    if (firstKey == VK_TAB) {
        selectAll();
    } else {
        deselect();
        end(false);
    }
}

CInPlaceEdit::~CInPlaceEdit() {
    // Destroyed with the edit still open: it ends as a loss of focus would end it.
    if (!finished_ && grid_) {
        finished_ = true;
        grid_->OnEditorDone(row_, col_, text().toStdString(), lastKey_);
    }
}

void CInPlaceEdit::MoveToRect() {
    const int border = grid_ ? grid_->BorderWidth() : 0;
    setGeometry(rect_.left + border, rect_.top + border, rect_.Width(), rect_.Height());
}

void CInPlaceEdit::FinishEdit() {
    if (finished_) return;
    finished_ = true;
    const std::string text = this->text().toStdString();
    if (grid_) grid_->OnEditorDone(row_, col_, text, lastKey_);
    // The focus stays in the table rather than moving on to the next control of the window.
    if (grid_ && window()->focusWidget() == this) grid_->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}

void CInPlaceEdit::EndWithKey(unsigned key) {
    lastKey_ = key;
    if (key == VK_ESCAPE) setText(initialText_);
    FinishEdit();
}

bool CInPlaceEdit::event(QEvent* event) {
    // Tab ends the edit here instead of moving along the focus chain.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            EndWithKey(VK_TAB);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Characters typed with Alt are swallowed.
    if ((event->modifiers() & Qt::AltModifier) && !typed.isEmpty()) return;
    switch (event->key()) {
        case Qt::Key_Escape:
            EndWithKey(VK_ESCAPE);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EndWithKey(VK_RETURN);
            return;
        default:
            break;
    }
    // Keys that type no character (arrows, Home, End, Delete) move and delete as in any edit box.
    if (typed.isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (IsDroppedCharacter(typed.front().unicode())) return;
    const int needed = QFontMetrics(font()).horizontalAdvance(text() + QLatin1Char(' '));
    QLineEdit::keyPressEvent(event);
    WidenTo(needed);
}

void CInPlaceEdit::WidenTo(int width) {
    if (width <= rect_.Width()) return;
    int right = rect_.left + width;
    if (grid_) right = std::min(right, grid_->GetClientRect().right);
    if (right <= rect_.right) return;
    rect_.right = right;
    MoveToRect();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The box's own context menu takes the focus only for a while.
    if (event->reason() == Qt::PopupFocusReason) return;
    FinishEdit();
}

// The window closing (or hiding the table) ends the edit like a loss of focus.
void CInPlaceEdit::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    FinishEdit();
}
