/*
 * Translates colours, fonts and text-format bits between the Windows-style records of wintypes.h
 * and Qt's types. The functions keep no state and build a fresh value on each call. Face names
 * pass through ToQString on the way to Qt and come back as UTF-8, which ToQString accepts
 * unchanged. The system colours are a snapshot of the palette, so a caller has to ask again after
 * a theme change.
 */
#include "qt_graphics.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <algorithm>
#include <cstdlib>

#include "qt_text.h"

QColor ToQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

COLORREF ToColorRef(const QColor& colour) {
    // COLORREF has no room for alpha, so a translucent colour loses its transparency here.
    return RGB(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

QFont ToQFont(const LogFont& font) {
    QFont qf(ToQString(font.faceName));
    // Height 0 keeps the size of a default QFont; 12 and -12 both give 12 pixels.
    if (font.height != 0) qf.setPixelSize(std::abs(font.height));
    // Qt's weights use the same 100..900 scale.
    qf.setWeight(font.weight == 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    qf.setItalic(font.italic != 0);
    qf.setUnderline(font.underline != 0);
    qf.setStrikeOut(font.strikeOut != 0);
    return qf;
}

LogFont ToLogFont(const QFont& font) {
    LogFont lf;
    // QFont::pixelSize() is -1 for a font sized in points, so the size is taken from the font Qt
    // matched.
    lf.height = -QFontInfo(font).pixelSize();
    lf.weight = static_cast<std::int32_t>(font.weight());
    lf.italic = font.italic() ? 1 : 0;
    lf.underline = font.underline() ? 1 : 0;
    lf.strikeOut = font.strikeOut() ? 1 : 0;
    lf.charSet = DEFAULT_CHARSET;
    lf.faceName = font.family().toStdString();
    return lf;
}

int ToQtTextFlags(std::uint32_t format) {
    int flags = 0;
    // Centring wins when both horizontal bits are set.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;

    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

SystemColours CurrentSystemColours(const QWidget* widget) {
    const QPalette palette = QApplication::palette(widget);
    return {ToColorRef(palette.color(QPalette::WindowText)), ToColorRef(palette.color(QPalette::Base)),
            ToColorRef(palette.color(QPalette::Button)), ToColorRef(palette.color(QPalette::Dark))};
}
