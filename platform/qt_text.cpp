#include "qt_text.h"

#include "text_codec.h"

QString ToQString(const std::string& text) { return QString::fromStdString(ToDisplayUtf8(text)); }
