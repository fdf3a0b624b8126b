#pragma once
#include <functional>
#include <string>

class QWidget;

enum class MessageIcon { Information, Warning };

// The application message box: an OK button, the given icon, the caption. Texts are 8-bit as read.
void ShowMessageBox(QWidget* parent, const std::string& text, const std::string& caption, MessageIcon icon);

// Tests put their own handler in place of the real box; an empty function restores it.
struct MessageBoxCall {
    std::string text;
    std::string caption;
    MessageIcon icon;
};
void SetMessageBoxHandler(std::function<void(const MessageBoxCall&)> handler);
