/*
 * Turns a 32-bit colour number into a QColor. A top byte of exactly 0x80 makes the low byte the
 * index of a system colour, looked up in the application's palette at the time of the call; a
 * colour kept by the caller does not follow a later change of palette. Otherwise the three low
 * bytes are the colour itself.
 */
#include "VbColor.h"

#include <QApplication>
#include <QPalette>

namespace VbColor {

QColor toQColor(qint32 color)
{
    // Unsigned, because system colours have the top bit set and are negative as qint32.
    const quint32 value = quint32(color);
    if ((value & 0xFF000000u) == 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (value & 0xFFu) {
        case 0x03: return palette.color(QPalette::Inactive, QPalette::Highlight);  // inactive caption
        case 0x05: return palette.color(QPalette::Base);                          // window background
        case 0x08: return palette.color(QPalette::Text);                          // window text
        case 0x0A:                                                                 // active border
        case 0x0B: return palette.color(QPalette::Mid);                           // inactive border
        case 0x0D: return palette.color(QPalette::Highlight);
        case 0x0E: return palette.color(QPalette::HighlightedText);
        case 0x0F: return palette.color(QPalette::Button);                        // button face
        case 0x10: return palette.color(QPalette::Dark);                          // button shadow
        case 0x12: return palette.color(QPalette::ButtonText);
        case 0x14: return palette.color(QPalette::Light);                         // 3-D highlight
        case 0x15: return palette.color(QPalette::Shadow);                        // 3-D dark shadow
        default: return palette.color(QPalette::Window);
        }
    }
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace VbColor
