#include "qt_message_box.h"

#include <QMessageBox>

#include "qt_text.h"

namespace {
std::function<void(const MessageBoxCall&)>& Handler() {
    static std::function<void(const MessageBoxCall&)> handler;
    return handler;
}
}  // namespace

void SetMessageBoxHandler(std::function<void(const MessageBoxCall&)> handler) { Handler() = std::move(handler); }

void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon) {
    if (Handler()) {
        Handler()(MessageBoxCall{text, caption, icon});
        return;
    }
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information, ToQString(caption),
                    ToQString(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // a translator's text is never markup
    box.exec();
}
