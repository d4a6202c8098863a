#include "RtfWriter.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

namespace {

class Tables
{
public:
    int font(const QString& family)
    {
        const QString name = family.isEmpty() ? QStringLiteral("Arial") : family;
        int i = int(m_fonts.indexOf(name));
        if (i < 0) {
            m_fonts << name;
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    // Colour 0 is the automatic one; the table's entries count from 1.
    int color(const QColor& c)
    {
        if (!c.isValid())
            return 0;
        const QRgb rgb = c.rgb();
        int i = int(m_colors.indexOf(rgb));
        if (i < 0) {
            m_colors << rgb;
            i = int(m_colors.size()) - 1;
        }
        return i + 1;
    }

    QByteArray header() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + escapedText(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl ;";
        for (QRgb rgb : m_colors)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                + QByteArray::number(qBlue(rgb)) + ";";
        out += "}\n";
        return out;
    }

    static QByteArray escapedText(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == '\n') {
                out += "\\line ";
            } else if (u == QChar::ParagraphSeparator) {
                out += "\\par ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x20) {
                // Signed 16-bit as RTF wants it, with "?" for readers without Unicode.
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
        return out;
    }

private:
    QStringList m_fonts;
    QList<QRgb> m_colors;
};

QByteArray paragraphFormat(const QTextBlockFormat& f, bool first)
{
    QByteArray out = first ? QByteArray() : QByteArray("\\par\n");
    if (!first && f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        out += "\\page\n";
    out += "\\pard\\plain";
    const Qt::Alignment a = f.alignment();
    if (a & Qt::AlignHCenter)
        out += "\\qc";
    else if (a & Qt::AlignRight)
        out += "\\qr";
    else if (a & Qt::AlignJustify)
        out += "\\qj";
    else
        out += "\\ql";
    // Margins and tab positions are points in the document, twips in RTF.
    if (f.topMargin() > 0)
        out += "\\sb" + QByteArray::number(qRound(f.topMargin() * 20));
    if (f.bottomMargin() > 0)
        out += "\\sa" + QByteArray::number(qRound(f.bottomMargin() * 20));
    if (f.leftMargin() > 0)
        out += "\\li" + QByteArray::number(qRound(f.leftMargin() * 20));
    for (const QTextOption::Tab& tab : f.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            out += "\\tqc";
        out += "\\tx" + QByteArray::number(qRound(tab.position * 20));
    }
    out += ' ';
    return out;
}

QByteArray characterFormat(const QTextCharFormat& f, Tables& tables)
{
    QByteArray out = "\\plain\\f" + QByteArray::number(tables.font(f.font().family()));
    const qreal points = f.font().pointSizeF() > 0 ? f.font().pointSizeF() : 10;
    out += "\\fs" + QByteArray::number(qRound(points * 2));
    if (f.font().bold())
        out += "\\b";
    if (f.font().italic())
        out += "\\i";
    if (f.font().underline())
        out += "\\ul";
    if (f.font().strikeOut())
        out += "\\strike";
    if (f.foreground().style() != Qt::NoBrush) {
        if (const int c = tables.color(f.foreground().color()))
            out += "\\cf" + QByteArray::number(c);
    }
    out += ' ';
    return out;
}

QByteArray picture(const QTextDocument& document, const QTextImageFormat& f)
{
    QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image = resource.value<QImage>();
    if (image.isNull())
        image = QImage(f.name());
    if (image.isNull())
        return QByteArray();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The size on paper: the format's, in points, else the picture's at 96 dots per inch.
    const qreal widthPoints = f.width() > 0 ? f.width() : image.width() * 72.0 / 96.0;
    const qreal heightPoints = f.height() > 0 ? f.height() : image.height() * 72.0 / 96.0;
    QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
        + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(qRound(widthPoints * 20))
        + "\\pichgoal" + QByteArray::number(qRound(heightPoints * 20)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + '\n';
    out += "}";
    return out;
}

} // namespace

QByteArray RtfWriter::toRtf(const QTextDocument& document)
{
    Tables tables;
    tables.font(document.defaultFont().family());
    QByteArray body;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        body += paragraphFormat(block.blockFormat(), first);
        first = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                body += picture(document, format.toImageFormat());
                continue;
            }
            body += '{' + characterFormat(format, tables) + Tables::escapedText(fragment.text()) + '}';
        }
    }
    return tables.header() + body + "\\par\n}\n";
}

bool RtfWriter::writeFile(const QTextDocument& document, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toRtf(document));
    return file.commit();
}
