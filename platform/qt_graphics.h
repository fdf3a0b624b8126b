#pragma once
// The drawing boundary between our own colour, font and text-format records and Qt.
#include <QColor>
#include <QFont>

#include "wintypes.h"

class QWidget;

QColor ToQColor(COLORREF colour);
COLORREF ToColorRef(const QColor& colour);

// A Qt font for a font record. A positive height is taken as the line height in pixels and a
// negative one as the character height; both become the pixel size. Weight 0 is the normal
// weight. Qt has no character sets: its per-script font fallback finds glyphs for any text, so
// the record's charSet selects nothing here. A face the system lacks is resolved by Qt's font
// matching.
QFont ToQFont(const LogFont& font);
// The record of a Qt font, height as a negative character height in pixels.
LogFont ToLogFont(const QFont& font);

// Qt alignment and text flags for a text-drawing format. Vertical centring and bottom alignment
// act on single-line text only, so a multi-line text starts at the top of its rectangle; without
// DT_NOPREFIX an ampersand marks a mnemonic ("&&" draws one ampersand).
int ToQtTextFlags(std::uint32_t format);

// The system colours a colour setting may follow.
struct SystemColours {
    COLORREF windowText = 0;    // text in windows
    COLORREF window = 0;        // background of windows
    COLORREF buttonFace = 0;    // face of buttons and dialogs
    COLORREF buttonShadow = 0;  // shadow edge of buttons
    friend bool operator==(const SystemColours&, const SystemColours&) = default;
};

// The current system colours from the application palette of the widget's class (QPalette
// WindowText, Base, Button and Dark).
SystemColours CurrentSystemColours(const QWidget* widget = nullptr);
