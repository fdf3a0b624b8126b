/*
 * Turns 8-bit text into QString by way of UTF-8 and wraps text in direction isolates for
 * right-to-left layouts.
 */
#include "qt_text.h"

#include <QGuiApplication>

#include "text_codec.h"

QString ToQString(const std::string& text) { return QString::fromStdString(ToDisplayUtf8(text)); }

QString IsolatedInRightToLeft(const QString& text) {
    constexpr char16_t kFirstStrongIsolate = 0x2068, kPopIsolate = 0x2069;
    return QGuiApplication::isRightToLeft() ? QChar(kFirstStrongIsolate) + text + QChar(kPopIsolate) : text;
}
