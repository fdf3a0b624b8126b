#pragma once
#include <QString>
#include <string>

// An 8-bit text as read (UTF-8, or the bytes of a Windows file) for display.
QString ToQString(const std::string& text);
