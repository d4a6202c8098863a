#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Writes a rich-text document as RTF: paragraphs with their alignment,
// spacing, tab stops and page breaks; runs of text in their font, size,
// weight, slant, underline, strike-through and colour; line breaks and tabs;
// pictures as PNG. The suite's documents that leave the program as RTF go
// through it (report exports, fax and clinical history texts).
class RtfWriter
{
public:
    static QByteArray toRtf(const QTextDocument& document);
    // False when the file cannot be written.
    static bool writeFile(const QTextDocument& document, const QString& path);
};
