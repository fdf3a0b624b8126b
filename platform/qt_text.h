#pragma once
#include <QString>
#include <string>

// An 8-bit text as read (UTF-8, or the bytes of a Windows file) for display.
QString ToQString(const std::string& text);

// A text that keeps its own direction inside a right-to-left line (a first-strong isolate), so "1 TB"
// or "site-a 2.durnell" are not turned round among Hebrew words; unchanged while the application
// runs left to right.
QString IsolatedInRightToLeft(const QString& text);
