#pragma once

#include "PageBand.h"
#include "PrintColumn.h"
#include "PrintPage.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVector>

// A document built by calls and laid out as they come: paragraphs flow down
// the page in the current font and alignment, tables grow row by row and
// carry their header row onto every page they reach, and the page header
// and footer are printed in the margins with the page number and count.
// Positioned marks (text boxes, lines, rectangles, pictures) go onto the
// current page where the caller puts them. All lengths are twips measured
// from the paper's top-left corner.
//
// The document only lays out; PrintRenderer paints its pages onto a printer
// or a PDF file, and PrintPreview shows them.
class PrintDocument
{
public:
    enum TableBorder {
        NoBorder = 0,
        OuterBorder = 1,
        ColumnBorders = 2,
        RowBorders = 4,
        AllBorders = OuterBorder | ColumnBorders | RowBorders,
    };
    Q_DECLARE_FLAGS(TableBorders, TableBorder)

    PrintDocument();

    // --- the document

    // Throws away what was laid out and opens a new document of one empty
    // page. Page setup, header, footer, font and pen stay as they are.
    // Content added while no document is open starts one this way.
    void startDoc();
    // Ends an open table; the document can then be painted.
    void endDoc();
    bool isOpen() const { return m_open; }

    // A name for the print job and the PDF's title.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // A free mark for whoever shows the document (a list, a report, ...).
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // The printer to print on; empty means the system's default printer.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }

    // --- page setup: applies to the current page while nothing is on it,
    // and to every page that follows

    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize& size);
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation);
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF& margins);
    void setMarginLeft(qreal twips);
    void setMarginRight(qreal twips);
    void setMarginTop(qreal twips);
    void setMarginBottom(qreal twips);
    // The paper as it lies and the width between the side margins.
    qreal pageWidth() const;
    qreal pageHeight() const;
    qreal bodyWidth() const;

    // Header and footer of the current page and of the pages that follow.
    PageBand header() const { return m_header; }
    void setHeader(const PageBand& band);
    PageBand footer() const { return m_footer; }
    void setFooter(const PageBand& band);

    // --- text and pen state, used by the calls that follow

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setFontName(const QString& family) { m_font.setFamily(family); }
    void setFontSize(qreal points) { m_font.setPointSizeF(points); }
    void setFontBold(bool on) { m_font.setBold(on); }
    void setFontItalic(bool on) { m_font.setItalic(on); }
    void setFontUnderline(bool on) { m_font.setUnderline(on); }
    // Qt::AlignLeft, AlignHCenter or AlignRight; AlignJustify lays out as left.
    Qt::Alignment textAlign() const { return m_textAlign; }
    void setTextAlign(Qt::Alignment alignment) { m_textAlign = alignment; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor& color) { m_penColor = color; }
    qreal penWidth() const { return m_penWidth; }
    void setPenWidth(qreal twips) { m_penWidth = twips; }

    // --- flowing content

    // The text, wrapped to the width between the margins; "\n" breaks a
    // line and an empty text is an empty line. Lines that do not fit go on
    // to a new page.
    void paragraph(const QString& text);
    // Moves the flow down; a space that reaches the bottom margin starts a
    // new page.
    void addSpace(qreal twips);
    // A horizontal line of that length from the left margin, in the pen.
    void horizontalRule(qreal length);
    void newPage();

    // Starts a table. `header` is its header row, laid out now in the
    // current font and repeated at the top of every further page the table
    // reaches; an empty list means no header row. Column widths of 0 share
    // out the free width; columns wider together than the page are narrowed
    // in proportion so the table never runs off the paper.
    void beginTable(const QVector<PrintColumn>& columns, const QStringList& header = QStringList(),
                    TableBorders borders = NoBorder, const QColor& headerShade = QColor());
    // One row in the current font; long cells wrap inside their column. A
    // row that does not fit on the page goes whole onto the next one, unless
    // it is taller than a page, which it then fills line by line.
    void addTableRow(const QStringList& cells, const QColor& shade = QColor());
    // Also ended by paragraph(), horizontalRule(), addSpace() and endDoc().
    void endTable();
    bool tableOpen() const { return m_table.open; }

    // --- positioned content on the current page

    // Where the flow goes on: the left margin and the top of the next line.
    qreal currentX() const { return m_margins.left(); }
    qreal currentY() const { return m_y; }
    void setCurrentY(qreal twips);
    // The text wrapped inside the box in the current font and colour; lines
    // beyond the box's height are left out (the first line never is).
    // Vertical alignment flags place the block inside the box.
    void drawText(const QRectF& box, const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    void drawLine(const QLineF& line);
    // Outlined in the pen when its width is above 0, filled when `fill` is valid.
    void drawRect(const QRectF& rect, const QColor& fill = QColor());
    void drawImage(const QRectF& rect, const QImage& image);

    // --- the laid-out pages

    int pageCount() const { return int(m_pages.size()); }
    // A page with its header and footer laid out and their fields filled.
    PrintPage page(int index) const;
    // The text of every page, a line per laid-out line, the cells of a table
    // row on one line separated by tabs, pages separated by form feeds.
    QString toPlainText() const;

private:
    struct TableState
    {
        bool open = false;
        QVector<qreal> left;   // x of each column
        QVector<qreal> widths;
        QVector<Qt::Alignment> alignments;
        QStringList header;
        QFont headerFont;
        QColor headerColor;
        QColor headerShade;
        TableBorders borders;
        qreal headerHeight = 0;
        qreal segmentTop = 0;  // top of the table's part on the current page
        bool segmentHasRows = false;
    };

    struct TableRow
    {
        QVector<QStringList> cellLines;
        QFont font;
        QColor color;
        QColor shade;
        qreal lineHeight = 0;
        qsizetype lineCount = 0;
        qreal height(qsizetype lines) const;
    };

    void ensureOpen();
    PrintPage& currentPage() { return m_pages.last(); }
    bool currentPageEmpty() const;
    void appendPage();
    qreal bodyTop() const { return m_margins.top(); }
    qreal bodyBottom() const;
    void add(const PrintItem& item);
    void addTextLine(const QRectF& box, const QString& text, const QFont& font, const QColor& color,
                     Qt::Alignment alignment);

    QVector<qreal> tableWidths(const QVector<PrintColumn>& columns) const;
    TableRow layoutRow(const QStringList& cells, const QFont& font, const QColor& color, const QColor& shade) const;
    void placeRow(const TableRow& row);
    void placeRowLines(const TableRow& row, qsizetype first, qsizetype count);
    void placeHeaderRow();
    void breakTablePage();
    void closeTableSegment();
    qreal tableRight() const;

    void appendBand(PrintPage& page, const PageBand& band, bool atTop) const;

    QVector<PrintPage> m_pages;
    bool m_open = false;
    qreal m_y = 0;
    QString m_title;
    QString m_tag;
    QString m_printerName;

    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins{1440, 1440, 1440, 1440};
    PageBand m_header;
    PageBand m_footer;

    QFont m_font;
    Qt::Alignment m_textAlign = Qt::AlignLeft;
    QColor m_textColor = Qt::black;
    QColor m_penColor = Qt::black;
    qreal m_penWidth = 15;

    TableState m_table;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PrintDocument::TableBorders)
