#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Measures and breaks text for the print document. Every measurement is
// made on one reference device at 1440 dots per inch, so a pixel is a twip,
// and with the font sized in pixels: the painter then draws the same font
// scaled onto the real device, and a line that fitted here fits there.
class PrintTextBreaker
{
public:
    // The font as measured and painted: its point size as a pixel size in
    // twips, hinting off so that no device's grid changes the widths.
    static QFont deviceFont(const QFont& font);
    static qreal lineHeight(const QFont& font);
    static qreal textWidth(const QFont& font, const QString& text);
    // The lines of the text: each "\n" (or "\r\n") ends one, and lines wider
    // than `width` wrap at word boundaries, or inside a word that is wider
    // than the whole width. A width of 0 or less wraps nothing. An empty
    // text is one empty line.
    static QStringList breakLines(const QString& text, const QFont& font, qreal width);
};
