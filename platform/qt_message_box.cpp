/*
 * Shows a modal message box with an OK button, or passes the call to an installed handler and
 * shows nothing.
 */
#include "qt_message_box.h"

#include <QMessageBox>

#include <utility>

#include "qt_text.h"

namespace {
MessageBoxHandler& Handler() {
    // Built on first use, so a handler can be set even during static initialisation.
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon) {
    if (Handler()) {
        Handler()(MessageBoxCall{text, caption, icon});
        return;
    }
    const QMessageBox::Icon shown = icon == MessageIcon::Error     ? QMessageBox::Critical
                                    : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    // The caption comes before the text in this constructor, the reverse of ShowMessageBox's own
    // parameters.
    QMessageBox box(shown, ToQString(caption), ToQString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a translator's text is never markup
    box.exec();
}
