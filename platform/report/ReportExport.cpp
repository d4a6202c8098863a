/*
 * Turns laid-out pages into plain text, HTML or a QTextDocument. The text and document exports
 * first pass through pageRows, which sorts a page's marks into rows from top to bottom and left to
 * right, so lines and shapes don't reach them. The HTML export skips that step and places each
 * mark on its own at its own coordinates. Positions arrive in twips and leave as points, or as
 * character columns in plain text. Nothing is kept between calls.
 */
#include "ReportExport.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QByteArray>
#include <QMap>

#include <algorithm>

namespace {

constexpr qreal twipsPerColumn = 180;  // an eighth of an inch: a character of a 9 point font

// There are 20 twips to a point, so 1440 twips become "72.0pt". QString::number writes a decimal
// point whatever the user's locale, which CSS needs.
QString pt(qreal twips)
{
    return QString::number(twips / 20.0, 'f', 1) + QStringLiteral("pt");
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// HexRgb writes #rrggbb and drops the alpha channel, so a half-transparent colour comes out
// opaque.
QString cssColor(const QColor& color)
{
    return color.name(QColor::HexRgb);
}

// The text and picture marks of a page in rows, each row left to right.
// Rows go by the middle of each mark, so that fonts of other sizes on one
// row still share it.
QVector<QVector<const PrintItem*>> pageRows(const PrintPage& page, bool withPictures)
{
    // The rows hold pointers into page.items, so the result must not outlive the page or a change
    // to its items.
    QVector<const PrintItem*> texts;
    for (const PrintItem& item : page.items) {
        if ((item.kind == PrintItem::Text && !item.text.isEmpty()) || (withPictures && item.kind == PrintItem::Image))
            texts << &item;
    }
    // A stable sort keeps marks with the same middle in the order the page holds them.
    std::stable_sort(texts.begin(), texts.end(), [](const PrintItem* a, const PrintItem* b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    QVector<QVector<const PrintItem*>> rows;
    qsizetype i = 0;
    while (i < texts.size()) {
        // The first mark by middle sets the band of its row, and later marks don't widen it. With
        // a first mark from 100 to 300, a mark whose middle is 250 joins the row, while one at 300
        // starts the next.
        const qreal rowTop = texts[i]->rect.top();
        const qreal rowBottom = texts[i]->rect.bottom();
        QVector<const PrintItem*> row;
        while (i < texts.size() && texts[i]->rect.center().y() < rowBottom && texts[i]->rect.center().y() >= rowTop)
            row << texts[i++];
        std::stable_sort(row.begin(), row.end(),
                         [](const PrintItem* a, const PrintItem* b) { return a->rect.left() < b->rect.left(); });
        rows << row;
    }
    return rows;
}

QString pageText(const PrintPage& page)
{
    QStringList lines;
    for (const auto& row : pageRows(page, false)) {
        QString line;
        for (const PrintItem* item : std::as_const(row)) {
            // Columns count from the left margin: with a margin of 1440, a piece at 1980 falls in
            // column 540 / 180 = 3.
            const qsizetype column = qsizetype((item->rect.left() - page.margins.left()) / twipsPerColumn);
            // A piece whose column is already taken by earlier text moves right after a single
            // space, so neighbours never run together. After "Total" (5 characters), a piece meant
            // for column 5 starts at 6, and one for column 9 gets 4 spaces of padding.
            if (!line.isEmpty() && line.size() >= column)
                line += QLatin1Char(' ');
            else if (line.size() < column)
                line += QString(column - line.size(), QLatin1Char(' '));
            line += item->text;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The picture goes into the page itself as a base64 PNG, so the HTML needs no files beside it.
QString imageData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString itemHtml(const PrintItem& item)
{
    switch (item.kind) {
    case PrintItem::Text: {
        const char* align = item.alignment & Qt::AlignHCenter ? "center"
                            : item.alignment & Qt::AlignRight ? "right"
                                                              : "left";
        // All twelve values go in through one arg call, which replaces the markers in a single
        // pass. Chained calls would take a "%1" inside the report's own text for a marker.
        return QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;"
                              "font-family:'%5';font-size:%6pt;%7%8%9color:%10;text-align:%11;"
                              "white-space:pre;overflow:hidden\">%12</div>\n")
            .arg(pt(item.rect.left()), pt(item.rect.top()), pt(item.rect.width()), pt(item.rect.height()),
                 escaped(item.font.family()), QString::number(item.font.pointSizeF()),
                 item.font.bold() ? QStringLiteral("font-weight:bold;") : QString(),
                 item.font.italic() ? QStringLiteral("font-style:italic;") : QString(),
                 item.font.underline() ? QStringLiteral("text-decoration:underline;") : QString(),
                 cssColor(item.color), QLatin1String(align), escaped(item.text));
    }
    case PrintItem::Line: {
        // A line may run in any direction, so the box is normalized to get a positive width and
        // height.
        const QRectF box = QRectF(item.line.p1(), item.line.p2()).normalized();
        // A horizontal or vertical line has a box with almost no extent on one side, so it becomes
        // a filled block at least as thick as the pen. A level line of 1440 twips with a pen of 20
        // gives 72.0pt by 1.0pt.
        if (box.height() < 1 || box.width() < 1) {
            return QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;"
                                  "background:%5\"></div>\n")
                .arg(pt(box.left()), pt(box.top()), pt(qMax<qreal>(box.width(), item.penWidth)),
                     pt(qMax<qreal>(box.height(), item.penWidth)), cssColor(item.color));
        }
        // The end points are taken relative to the box, which keeps the slope. A line from
        // (200,100) to (100,300) has its box at (100,100) and runs from 5.0pt,0.0pt to
        // 0.0pt,10.0pt inside it.
        return QStringLiteral("<svg style=\"position:absolute;left:%1;top:%2\" width=\"%3\" height=\"%4\">"
                              "<line x1=\"%5\" y1=\"%6\" x2=\"%7\" y2=\"%8\" stroke=\"%9\" stroke-width=\"%10\"/>"
                              "</svg>\n")
            .arg(pt(box.left()), pt(box.top()), pt(box.width()), pt(box.height()),
                 pt(item.line.x1() - box.left()), pt(item.line.y1() - box.top()), pt(item.line.x2() - box.left()),
                 pt(item.line.y2() - box.top()), cssColor(item.color), pt(item.penWidth));
    }
    case PrintItem::Rect:
        // With border-box the border is drawn inside the given width and height, so it doesn't
        // enlarge the rectangle. An invalid fill leaves the background transparent, and a pen of 0
        // leaves out the border.
        return QStringLiteral("<div style=\"position:absolute;left:%1;top:%2;width:%3;height:%4;box-sizing:border-box;"
                              "%5%6\"></div>\n")
            .arg(pt(item.rect.left()), pt(item.rect.top()), pt(item.rect.width()), pt(item.rect.height()),
                 item.fill.isValid() ? QStringLiteral("background:%1;").arg(cssColor(item.fill)) : QString(),
                 item.penWidth > 0 ? QStringLiteral("border:%1 solid %2;").arg(pt(item.penWidth), cssColor(item.color))
                                   : QString());
    case PrintItem::Image:
        return QStringLiteral("<img style=\"position:absolute;left:%1;top:%2;width:%3;height:%4\" src=\"%5\">\n")
            .arg(pt(item.rect.left()), pt(item.rect.top()), pt(item.rect.width()), pt(item.rect.height()),
                 imageData(item.image));
    }
    return QString();
}

} // namespace

QString ReportExport::plainText(const QVector<PrintPage>& pages)
{
    QStringList out;
    for (const PrintPage& page : pages)
        out << pageText(page);
    // The newline ends the last row of a page before the form feed. The pair stands only between
    // pages, and a page without text still keeps its place.
    return out.join(QStringLiteral("\n\f"));
}

QString ReportExport::html(const QVector<PrintPage>& pages, const QString& title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "<style>body{background:#808080;margin:0}"
                                 ".page{position:relative;background:#fff;margin:12pt auto;overflow:hidden}</style>\n"
                                 "</head>\n<body>\n")
                      .arg(escaped(title));
    for (const PrintPage& page : pages) {
        const QSizeF size = page.sizeTwips();
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(pt(size.width()), pt(size.height()));
        // Marks are written in page order because later positioned elements paint over earlier
        // ones, so a background must come before the text on it.
        for (const PrintItem& item : page.items)
            out += itemHtml(item);
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

std::unique_ptr<QTextDocument> ReportExport::textDocument(const QVector<PrintPage>& pages)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    bool firstBlock = true;
    int pictures = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const PrintPage& page = pages[p];
        // The space above a row is measured from the bottom of the row before it, and for the
        // first row from the top margin. After a bottom of 1740, a row at 1800 gets 3 points, and
        // overlapping rows get 0.
        qreal previousBottom = page.margins.top();
        bool firstOnPage = true;
        for (const auto& row : pageRows(page, true)) {
            QTextBlockFormat block;
            QList<QTextOption::Tab> tabs;
            // The first piece is placed by the block's left margin, so tab stops start at the
            // second. A piece at 4320 with a page margin of 1440 gets its stop at 144 points.
            for (qsizetype k = 1; k < row.size(); ++k)
                tabs << QTextOption::Tab((row[k]->rect.left() - page.margins.left()) / 20.0, QTextOption::LeftTab);
            block.setTabPositions(tabs);
            block.setLeftMargin(qMax<qreal>(0, row[0]->rect.left() - page.margins.left()) / 20.0);
            block.setTopMargin(qMax<qreal>(0, row[0]->rect.top() - previousBottom) / 20.0);
            if (firstOnPage && p > 0)
                block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // Alignment applies only to a text alone in its row, since several pieces are placed
            // by their tab stops.
            if (row.size() == 1 && row[0]->kind == PrintItem::Text)
                block.setAlignment(row[0]->alignment & Qt::AlignHorizontal_Mask);
            // A new QTextDocument already holds one empty block. The first row formats that one,
            // as inserting another would leave an empty paragraph at the top.
            if (firstBlock)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            firstBlock = false;
            firstOnPage = false;
            qreal bottom = 0;
            for (qsizetype k = 0; k < row.size(); ++k) {
                const PrintItem& item = *row[k];
                // The tab gets a plain format so that it doesn't take on the underline or font of
                // the piece before it.
                if (k > 0)
                    cursor.insertText(QStringLiteral("\t"), QTextCharFormat());
                if (item.kind == PrintItem::Image) {
                    // The inserted image refers to its resource by name only, so the counter runs
                    // on across pages to keep each name unique.
                    const QString name = QStringLiteral("report-picture-%1").arg(++pictures);
                    document->addResource(QTextDocument::ImageResource, QUrl(name), item.image);
                    QTextImageFormat image;
                    image.setName(name);
                    image.setWidth(item.rect.width() / 20.0);
                    image.setHeight(item.rect.height() / 20.0);
                    cursor.insertImage(image);
                } else {
                    QTextCharFormat format;
                    format.setFont(item.font);
                    format.setForeground(item.color);
                    cursor.insertText(item.text, format);
                }
                bottom = qMax(bottom, item.rect.bottom());
            }
            previousBottom = bottom;
        }
    }
    return document;
}
