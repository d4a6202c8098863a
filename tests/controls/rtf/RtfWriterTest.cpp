// The RTF writer against documents with what the suite's exports carry:
// the marks RTF reserves, letters outside ASCII, runs in other fonts,
// alignment, tab stops, page breaks and pictures.
#include "RtfWriter.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Builds three blocks that differ in font, alignment and page break, then looks for exact pieces
// of the RTF. The order inside a piece counts too, since contains() matches it as one run of text.
TEST(RtfWriter, TextsKeepTheirMarksLettersAndFormats)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain;
    plain.setFont(QFont(QStringLiteral("Arial"), 9));
    cursor.insertText(QStringLiteral("Vacuna 1\\2 {lote} Ñandú €"), plain);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The position 72 has to come out as \tx1440, because RTF measures in twips and the writer
    // takes 20 of them per unit.
    centred.setTabPositions({QTextOption::Tab(72, QTextOption::LeftTab)});
    cursor.insertBlock(centred);
    QTextCharFormat bold = plain;
    QFont boldFont(QStringLiteral("DejaVu Serif"), 12);
    boldFont.setBold(true);
    bold.setFont(boldFont);
    bold.setForeground(QColor(0x1f, 0x5f, 0x8b));
    cursor.insertText(QStringLiteral("Total\t12"), bold);
    QTextBlockFormat nextPage;
    nextPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(nextPage);
    cursor.insertText(QStringLiteral("Hoja 2"), plain);

    const QByteArray rtf = RtfWriter::toRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}\n"));
    EXPECT_EQ(rtf.count('{'), rtf.count('}') ) << "escaped braces are balanced as well";
    for (const char* piece : {"Vacuna 1\\\\2 \\{lote\\} \\u209?and\\u250? \\u8364?", "\\fnil DejaVu Serif;}",
                              "\\red31\\green95\\blue139;", "\\qc\\tx1440 ", "\\fs24\\b\\cf1 Total\\tab 12",
                              "\\page\n\\pard\\plain\\ql", "\\fs18 Hoja 2"})
        EXPECT_TRUE(rtf.contains(piece)) << piece << "\n" << rtf.toStdString();
}

TEST(RtfWriter, PicturesGoInAsPngAtTheirSize)
{
    QTextDocument document;
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The resource name must equal the name set in the image format below, as that is how the
    // document finds the picture.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("foto")), image);
    QTextCursor cursor(&document);
    QTextImageFormat format;
    format.setName(QStringLiteral("foto"));
    format.setWidth(72);
    format.setHeight(36);
    cursor.insertImage(format);
    const QByteArray rtf = RtfWriter::toRtf(document);
    // \picw and \pich carry the image's own 4 by 2 pixels, while the goals carry the size asked
    // for in the text: 72 x 20 = 1440 and 36 x 20 = 720 twips. The hex data opens with the PNG
    // signature.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw4\\pich2\\picwgoal1440\\pichgoal720\n89504e47")) << rtf.toStdString();
    // A picture that is not there is left out, and the file is still whole.
    QTextImageFormat missing;
    missing.setName(QStringLiteral("/no/such/picture.png"));
    cursor.insertImage(missing);
    EXPECT_EQ(RtfWriter::toRtf(document).count("\\pict"), 1);
    EXPECT_FALSE(RtfWriter::writeFile(document, QStringLiteral("/no/such/folder/out.rtf")));
}

} // namespace
