#pragma once
#include <functional>
#include <string>

class QWidget;

enum class MessageIcon { Information, Warning, Error };

// The application message box: an OK button, the given icon, the caption. Texts are 8-bit as read.
void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon);

// Tests put their own handler in place of the real box; an empty function restores it. Answers
// the handler it replaces.
struct MessageBoxCall {
    std::string text;
    std::string caption;
    MessageIcon icon;
};
using MessageBoxHandler = std::function<void(const MessageBoxCall&)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
