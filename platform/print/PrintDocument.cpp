/*
 * Lays out text, tables and drawings in twips as lists of items, one list per page. Flowing calls
 * place content at the cursor m_y, move it down and start a page when the body is full; positioned
 * calls add items where they are told. A table is laid out in segments, one per page, whose frame
 * lines are drawn once the segment's height is known, at a page break or in endTable. Headers and
 * footers are stored with each page and become items only in page(), when the page count is known.
 * The document should therefore be ended before its pages are read.
 */
#include "PrintDocument.h"

#include "PrintTextBreaker.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// Room around the text of a table cell, and the band a horizontal rule takes.
constexpr qreal cellPaddingX = 60;
constexpr qreal cellPaddingY = 25;
constexpr qreal ruleBand = 60;
// Half a twip: enough to absorb the rounding of sums of line heights.
constexpr qreal slack = 0.5;

// Drops the vertical part and leaves one of three values. Right wins over centre, and anything
// else, justified text included, becomes left.
Qt::Alignment horizontalOf(Qt::Alignment alignment)
{
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return Qt::AlignRight;
    if (h & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Asks a temporary PrintPage, so the measures before the document opens follow the same
// orientation rule as those of real pages.
QSizeF orientedSize(const QPageSize& size, QPageLayout::Orientation orientation)
{
    PrintPage page;
    page.pageSize = size;
    page.orientation = orientation;
    return page.sizeTwips();
}

// The paper of the user's country: a document is laid out before any printer
// is chosen, and a computer may have none.
QPageSize localePaper()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

// Each piece of a row split over pages has its own padding: 3 lines of 230 twips take 690 + 50 =
// 740.
qreal PrintDocument::TableRow::height(qsizetype lines) const
{
    return qreal(lines) * lineHeight + 2 * cellPaddingY;
}

PrintDocument::PrintDocument() : m_pageSize(localePaper()), m_font(QStringLiteral("Arial"), 10)
{
}

// --- the document

void PrintDocument::startDoc()
{
    m_pages.clear();
    m_table = TableState();
    // Once m_open is set, the page measures read m_pages.last(), so a page has to be appended
    // before anything is measured.
    m_open = true;
    appendPage();
}

void PrintDocument::endDoc()
{
    // Must come before m_open is cleared: closing the table draws lines, and drawLine would
    // otherwise open a new document and discard the pages.
    endTable();
    // The pages stay readable, but the next call that adds content starts a new document and
    // clears them.
    m_open = false;
}

void PrintDocument::ensureOpen()
{
    if (!m_open)
        startDoc();
}

// The page takes its own copy of the current setup, so later changes do not reach pages already
// finished.
void PrintDocument::appendPage()
{
    PrintPage page;
    page.pageSize = m_pageSize;
    page.orientation = m_orientation;
    page.margins = m_margins;
    page.header = m_header;
    page.footer = m_footer;
    m_pages << page;
    m_y = bodyTop();
}

// Looks at items only: a page that has received nothing but space or blank lines still counts as
// empty.
bool PrintDocument::currentPageEmpty() const
{
    return !m_pages.isEmpty() && m_pages.last().items.isEmpty();
}

// --- page setup

void PrintDocument::setPageSize(const QPageSize& size)
{
    m_pageSize = size;
    // With content on the page, the new size waits for the next page. The same holds for the
    // orientation.
    if (m_open && currentPageEmpty())
        currentPage().pageSize = size;
}

void PrintDocument::setOrientation(QPageLayout::Orientation orientation)
{
    m_orientation = orientation;
    if (m_open && currentPageEmpty())
        currentPage().orientation = orientation;
}

void PrintDocument::setMargins(const QMarginsF& margins)
{
    // Has to be worked out before m_margins changes, as it compares the cursor with the old top of
    // the body.
    const bool atTop = m_open && currentPageEmpty() && m_y <= bodyTop() + slack;
    m_margins = margins;
    if (!m_open)
        return;
    // Unlike the paper size, margins reach the current page even when it has content. Only the
    // cursor of an untouched page moves with them.
    currentPage().margins = margins;
    if (atTop)
        m_y = bodyTop();
}

void PrintDocument::setMarginLeft(qreal twips)
{
    setMargins(QMarginsF(twips, m_margins.top(), m_margins.right(), m_margins.bottom()));
}

void PrintDocument::setMarginRight(qreal twips)
{
    setMargins(QMarginsF(m_margins.left(), m_margins.top(), twips, m_margins.bottom()));
}

void PrintDocument::setMarginTop(qreal twips)
{
    setMargins(QMarginsF(m_margins.left(), twips, m_margins.right(), m_margins.bottom()));
}

void PrintDocument::setMarginBottom(qreal twips)
{
    setMargins(QMarginsF(m_margins.left(), m_margins.top(), m_margins.right(), twips));
}

qreal PrintDocument::pageWidth() const
{
    // The current page may still have the old paper when setPageSize was called after content was
    // placed, so the page is asked and not m_pageSize.
    if (m_open)
        return m_pages.last().sizeTwips().width();
    return orientedSize(m_pageSize, m_orientation).width();
}

qreal PrintDocument::pageHeight() const
{
    if (m_open)
        return m_pages.last().sizeTwips().height();
    return orientedSize(m_pageSize, m_orientation).height();
}

qreal PrintDocument::bodyWidth() const
{
    return pageWidth() - m_margins.left() - m_margins.right();
}

qreal PrintDocument::bodyBottom() const
{
    return pageHeight() - m_margins.bottom();
}

void PrintDocument::setHeader(const PageBand& band)
{
    m_header = band;
    // Replaces the band of the whole current page, whatever is already on it; earlier pages keep
    // theirs.
    if (m_open)
        currentPage().header = band;
}

void PrintDocument::setFooter(const PageBand& band)
{
    m_footer = band;
    if (m_open)
        currentPage().footer = band;
}

// --- flowing content

void PrintDocument::add(const PrintItem& item)
{
    currentPage().items << item;
}

void PrintDocument::addTextLine(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                                Qt::Alignment alignment)
{
    // A blank line adds no item; its height is still counted by the caller.
    if (text.isEmpty())
        return;
    PrintItem item;
    item.kind = PrintItem::Text;
    item.rect = box;
    item.text = text;
    item.font = font;
    item.color = color;
    item.alignment = horizontalOf(alignment);
    add(item);
}

void PrintDocument::paragraph(const QString& text)
{
    ensureOpen();
    endTable();
    const qreal lineHeight = PrintTextBreaker::lineHeight(m_font);
    for (const QString& line : PrintTextBreaker::breakLines(text, m_font, bodyWidth())) {
        // The second condition keeps a line that is taller than the body from leaving an empty
        // page behind: at the top of a page it is placed in any case. The slack stops rounding
        // from pushing out a line that just fits.
        if (m_y + lineHeight > bodyBottom() + slack && m_y > bodyTop() + slack)
            appendPage();
        addTextLine(QRectF(m_margins.left(), m_y, bodyWidth(), lineHeight), line, m_font, m_textColor, m_textAlign);
        m_y += lineHeight;
    }
}

void PrintDocument::addSpace(qreal twips)
{
    ensureOpen();
    endTable();
    m_y += twips;
    // Space that does not fit is not carried over; the next content starts at the top of the new
    // page.
    if (m_y > bodyBottom() + slack)
        appendPage();
}

void PrintDocument::horizontalRule(qreal length)
{
    ensureOpen();
    endTable();
    if (m_y + ruleBand > bodyBottom() + slack && m_y > bodyTop() + slack)
        appendPage();
    // The line runs through the middle of its band, 30 twips from either edge.
    const qreal y = m_y + ruleBand / 2;
    drawLine(QLineF(m_margins.left(), y, m_margins.left() + length, y));
    m_y += ruleBand;
}

void PrintDocument::newPage()
{
    ensureOpen();
    // An open table goes on after the break, with its header row repeated.
    if (m_table.open)
        breakTablePage();
    else
        appendPage();
}

// --- tables

QVector<qreal> PrintDocument::tableWidths(const QVector<PrintColumn>& columns) const
{
    // Columns without a width share what the others leave. With 9000 available and widths 3000, 0,
    // 0, the two open columns get (9000 - 3000) / 2 = 3000 each.
    const qreal available = bodyWidth();
    qreal fixed = 0;
    qsizetype automatic = 0;
    for (const PrintColumn& column : columns) {
        fixed += column.width;
        if (column.width <= 0)
            ++automatic;
    }
    qreal automaticWidth = 0;
    if (automatic > 0) {
        // Columns without a width never vanish: each keeps at least half a
        // share of the page, and the whole table is narrowed below if needed.
        const qreal minimum = available / qreal(columns.size()) / 2;
        automaticWidth = qMax((available - fixed) / qreal(automatic), minimum);
    }
    QVector<qreal> widths;
    qreal total = 0;
    for (const PrintColumn& column : columns) {
        widths << (column.width > 0 ? column.width : automaticWidth);
        total += widths.last();
    }
    // Narrows only, never widens. With 9000 available and widths 8000 and 0, the open column gets
    // its minimum of 2250; the total of 10250 is then scaled down to about 7024 and 1976.
    if (total > available && total > 0)
        for (qreal& width : widths)
            width *= available / total;
    return widths;
}

qreal PrintDocument::tableRight() const
{
    return m_table.left.isEmpty() ? m_margins.left() : m_table.left.last() + m_table.widths.last();
}

void PrintDocument::beginTable(const QVector<PrintColumn>& columns, const QStringList& header, TableBorders borders,
                               const QColor& headerShade)
{
    ensureOpen();
    endTable();
    // Header texts beyond the given columns get left-aligned columns of automatic width. Columns
    // beyond the header texts have an empty header cell.
    QVector<PrintColumn> all = columns;
    while (all.size() < header.size())
        all << PrintColumn();
    if (all.isEmpty())
        return;

    m_table = TableState();
    m_table.open = true;
    // Widths come first: layoutRow breaks the cell texts against them.
    m_table.widths = tableWidths(all);
    qreal x = m_margins.left();
    for (qsizetype i = 0; i < all.size(); ++i) {
        m_table.left << x;
        m_table.alignments << horizontalOf(all[i].alignment);
        x += m_table.widths[i];
    }
    m_table.header = header;
    // Font and colour are remembered so that the header repeated on later pages looks the same,
    // even if the document's font or colour has changed since.
    m_table.headerFont = m_font;
    m_table.headerColor = m_textColor;
    m_table.headerShade = headerShade;
    m_table.borders = borders;

    if (!header.isEmpty()) {
        // A header row alone at the foot of a page helps nobody: it moves on
        // together with room for the first row.
        const TableRow headerRow = layoutRow(header, m_font, m_textColor, headerShade);
        // The first row is not known yet, so one line in the header's font stands in for it: with
        // lines of 230 twips and a one-line header, 280 + 280 = 560.
        const qreal needed = headerRow.height(headerRow.lineCount) + headerRow.height(1);
        if (m_y + needed > bodyBottom() + slack && m_y > bodyTop() + slack)
            appendPage();
    }
    // Needed without a header too, as it records where the table's first segment begins.
    placeHeaderRow();
}

// Breaks each cell to its column's width less the padding and takes the longest cell as the row's
// line count. Missing cells are empty, and cells beyond the last column are dropped.
PrintDocument::TableRow PrintDocument::layoutRow(const QStringList& cells, const QFont& font, const QColor& color,
                                                 const QColor& shade) const
{
    TableRow row;
    row.font = font;
    row.color = color;
    row.shade = shade;
    row.lineHeight = PrintTextBreaker::lineHeight(font);
    for (qsizetype i = 0; i < m_table.widths.size(); ++i) {
        const QString text = cells.value(i);
        QStringList lines = PrintTextBreaker::breakLines(text, font, m_table.widths[i] - 2 * cellPaddingX);
        row.lineCount = qMax(row.lineCount, lines.size());
        row.cellLines << lines;
    }
    // Keeps the height of one line for a row without any text.
    row.lineCount = qMax<qsizetype>(row.lineCount, 1);
    return row;
}

void PrintDocument::addTableRow(const QStringList& cells, const QColor& shade)
{
    ensureOpen();
    // Without an open table the row starts one of equal columns, one per cell, with no header.
    if (!m_table.open)
        beginTable(QVector<PrintColumn>(qMax<qsizetype>(cells.size(), 1)));
    placeRow(layoutRow(cells, m_font, m_textColor, shade));
}

void PrintDocument::placeHeaderRow()
{
    m_table.segmentTop = m_y;
    m_table.segmentHasRows = false;
    if (m_table.header.isEmpty())
        return;
    const TableRow row = layoutRow(m_table.header, m_table.headerFont, m_table.headerColor, m_table.headerShade);
    // Kept for placeRow, which takes it off the room of a fresh page.
    m_table.headerHeight = row.height(row.lineCount);
    placeRowLines(row, 0, row.lineCount);
}

// Places a row whole where possible. A row that fits on an empty page moves there when the rest of
// this page is too short; a taller one is split. With 5 lines of room here and 20 on a fresh page,
// a row of 25 lines is placed as 5 and 20, while one of 6 lines moves on whole.
void PrintDocument::placeRow(const TableRow& row)
{
    const qreal emptyPageRoom = bodyBottom() - bodyTop() - m_table.headerHeight;
    const bool fitsOnAPage = row.height(row.lineCount) <= emptyPageRoom + slack;
    qsizetype first = 0;
    for (;;) {
        const qsizetype remaining = row.lineCount - first;
        // The reverse of TableRow::height: the padding comes off first, and what is left is
        // divided into lines.
        const qreal room = bodyBottom() - m_y - 2 * cellPaddingY + slack;
        const qsizetype fit = room > 0 ? qsizetype(std::floor(room / row.lineHeight)) : 0;
        if (fit >= remaining) {
            placeRowLines(row, first, remaining);
            m_table.segmentHasRows = true;
            return;
        }
        // A new page would offer no more room than this one, so breaking again would go on
        // forever.
        const bool pageHoldsOnlyHeader = !m_table.segmentHasRows && m_table.segmentTop <= bodyTop() + slack;
        if ((!fitsOnAPage && fit > 0) || pageHoldsOnlyHeader) {
            // At least one line is placed even if it runs past the body, so each pass over such a
            // page makes progress.
            const qsizetype count = qMax<qsizetype>(fit, 1);
            placeRowLines(row, first, count);
            m_table.segmentHasRows = true;
            first += count;
            if (first >= row.lineCount)
                return;
        }
        breakTablePage();
    }
}

// Places lines first to first + count - 1 of every cell as one block and moves the cursor below
// it. It does no page check; that is placeRow's part.
void PrintDocument::placeRowLines(const TableRow& row, qsizetype first, qsizetype count)
{
    const qreal left = m_margins.left();
    const qreal height = row.height(count);
    // The shade goes into the item list before the texts, so whoever paints the list in order puts
    // the texts on top.
    if (row.shade.isValid()) {
        PrintItem shade;
        shade.kind = PrintItem::Rect;
        shade.rect = QRectF(left, m_y, tableRight() - left, height);
        shade.fill = row.shade;
        add(shade);
    }
    for (qsizetype column = 0; column < row.cellLines.size(); ++column) {
        const QStringList& lines = row.cellLines[column];
        // A cell with fewer lines than the row simply ends early. k - first starts a continued
        // piece at the top of its block.
        for (qsizetype k = first; k < first + count && k < lines.size(); ++k) {
            const QRectF box(m_table.left[column] + cellPaddingX, m_y + cellPaddingY + qreal(k - first) * row.lineHeight,
                             m_table.widths[column] - 2 * cellPaddingX, row.lineHeight);
            addTextLine(box, lines[k], row.font, row.color, m_table.alignments[column]);
        }
    }
    m_y += height;
    // Draws the lower edge only; the segment's top edge comes from closeTableSegment.
    if (m_table.borders & RowBorders)
        drawLine(QLineF(left, m_y, tableRight(), m_y));
}

void PrintDocument::breakTablePage()
{
    // The segment is closed first, while m_y and the current page are still those of the old page.
    closeTableSegment();
    appendPage();
    placeHeaderRow();
}

void PrintDocument::closeTableSegment()
{
    const qreal top = m_table.segmentTop;
    const qreal bottom = m_y;
    // Nothing was placed in this segment, so it gets no lines.
    if (bottom <= top)
        return;
    const qreal left = m_margins.left();
    if (m_table.borders & RowBorders)
        drawLine(QLineF(left, top, tableRight(), top));
    // Starts at the second column: these are the lines between columns, and the outer edges belong
    // to OuterBorder.
    if (m_table.borders & ColumnBorders)
        for (qsizetype i = 1; i < m_table.left.size(); ++i)
            drawLine(QLineF(m_table.left[i], top, m_table.left[i], bottom));
    if (m_table.borders & OuterBorder) {
        const QColor noFill;
        drawRect(QRectF(left, top, tableRight() - left, bottom - top), noFill);
    }
}

void PrintDocument::endTable()
{
    // Flowing calls such as paragraph come here unconditionally, so having no open table is
    // normal.
    if (!m_table.open)
        return;
    closeTableSegment();
    m_table.open = false;
}

// --- positioned content

void PrintDocument::setCurrentY(qreal twips)
{
    ensureOpen();
    // Taken as given, with no page check; a following paragraph breaks the page if the position is
    // too low.
    m_y = twips;
}

void PrintDocument::drawText(const QRectF& box, const QString& text, Qt::Alignment alignment)
{
    ensureOpen();
    const qreal lineHeight = PrintTextBreaker::lineHeight(m_font);
    const QStringList lines = PrintTextBreaker::breakLines(text, m_font, box.width());
    // Lines that do not fit the box are dropped, but one is kept however low the box. A height of
    // 700 with lines of 230 holds 3; their block of 690 starts 10 twips down when aligned to the
    // bottom and 5 when centred.
    const qsizetype room = qMax<qsizetype>(1, qsizetype(std::floor((box.height() + slack) / lineHeight)));
    const qsizetype count = qMin(room, lines.size());
    const qreal block = qreal(count) * lineHeight;
    qreal top = box.top();
    if (alignment & Qt::AlignBottom)
        top = box.bottom() - block;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - block) / 2;
    for (qsizetype k = 0; k < count; ++k)
        addTextLine(QRectF(box.left(), top + qreal(k) * lineHeight, box.width(), lineHeight), lines[k], m_font,
                    m_textColor, alignment);
}

void PrintDocument::drawLine(const QLineF& line)
{
    ensureOpen();
    PrintItem item;
    item.kind = PrintItem::Line;
    item.line = line;
    // The pen is copied into the item, so a later change of pen does not touch lines already
    // drawn.
    item.color = m_penColor;
    item.penWidth = m_penWidth;
    add(item);
}

void PrintDocument::drawRect(const QRectF& rect, const QColor& fill)
{
    ensureOpen();
    PrintItem item;
    item.kind = PrintItem::Rect;
    item.rect = rect;
    item.color = m_penColor;
    item.penWidth = m_penWidth;
    item.fill = fill;
    add(item);
}

void PrintDocument::drawImage(const QRectF& rect, const QImage& image)
{
    ensureOpen();
    PrintItem item;
    item.kind = PrintItem::Image;
    item.rect = rect;
    item.image = image;
    add(item);
}

// --- the laid-out pages

void PrintDocument::appendBand(PrintPage& page, const PageBand& band, bool atTop) const
{
    if (band.isEmpty())
        return;
    const QSizeF size = page.sizeTwips();
    const qreal left = page.margins.left();
    const qreal width = size.width() - left - page.margins.right();
    const qreal lineHeight = PrintTextBreaker::lineHeight(band.font);
    const std::pair<QString, Qt::Alignment> parts[] = {
        {band.left, Qt::AlignLeft}, {band.center, Qt::AlignHCenter}, {band.right, Qt::AlignRight}};

    QVector<QStringList> lines;
    qsizetype blockLines = 0;
    for (const auto& [text, alignment] : parts) {
        // Each part may use the full width between the margins. An empty part gives no lines and
        // so does not add to the band's height.
        lines << (text.isEmpty() ? QStringList() : PrintTextBreaker::breakLines(text, band.font, width));
        blockLines = qMax(blockLines, lines.last().size());
    }
    // A footer is measured upwards from the paper's edge by its longest part: on 16838 twips with
    // an edge distance of 720 and 2 lines of 230, it starts at 15658. Shorter parts start at that
    // same height.
    const qreal top = atTop ? band.edgeDistance : size.height() - band.edgeDistance - qreal(blockLines) * lineHeight;
    for (qsizetype part = 0; part < 3; ++part) {
        for (qsizetype k = 0; k < lines[part].size(); ++k) {
            if (lines[part][k].isEmpty())
                continue;
            PrintItem item;
            item.kind = PrintItem::Text;
            item.rect = QRectF(left, top + qreal(k) * lineHeight, width, lineHeight);
            item.text = lines[part][k];
            item.font = band.font;
            item.alignment = parts[part].second;
            page.items << item;
        }
    }
}

PrintPage PrintDocument::page(int index) const
{
    // Works on a copy, so the stored page stays without band items and repeated calls do not add
    // them twice. index runs from 0 to pageCount() - 1, and the total shown is the count at the
    // time of this call.
    PrintPage page = m_pages.at(index);
    appendBand(page, page.header.resolved(index + 1, pageCount()), true);
    appendBand(page, page.footer.resolved(index + 1, pageCount()), false);
    return page;
}

QString PrintDocument::toPlainText() const
{
    QStringList pages;
    for (int i = 0; i < pageCount(); ++i) {
        // Lines at the same height are one line of text: the cells of a row,
        // the parts of a header.
        QMap<qint64, QVector<const PrintItem*>> lines;
        // Must stay a named variable for the whole pass: the map holds pointers to its items.
        const PrintPage laidOut = page(i);
        for (const PrintItem& item : laidOut.items)
            if (item.kind == PrintItem::Text)
                lines[qint64(std::lround(item.rect.top()))] << &item;
        QStringList text;
        for (auto& line : lines) {
            // The parts of a header share one left edge, so the sort must be stable to keep them
            // in the order left, centre, right.
            std::stable_sort(line.begin(), line.end(),
                             [](const PrintItem* a, const PrintItem* b) { return a->rect.left() < b->rect.left(); });
            QStringList cells;
            for (const PrintItem* item : line)
                cells << item->text;
            text << cells.join(QLatin1Char('\t'));
        }
        pages << text.join(QLatin1Char('\n'));
    }
    return pages.join(QLatin1Char('\f'));
}
