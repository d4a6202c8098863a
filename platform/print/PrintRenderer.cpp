/*
 * Turns laid-out pages into painter calls for a printer or a PDF. The entry points prepare a
 * device and end in paint(), which fetches the pages in range one by one, sets their paper and has
 * paintPage() scale and draw them. False comes back up the same way when no page is in range, the
 * painter cannot begin or a new page is refused.
 */
#include "PrintRenderer.h"

#include "PrintDocument.h"
#include "PrintPage.h"
#include "PrintTextBreaker.h"
#include "PrintUnits.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The whole sheet is the page: the document places everything itself.
QPageLayout layoutOf(const PrintPage& page)
{
    return QPageLayout(page.pageSize, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void paintItem(QPainter& painter, const PrintItem& item)
{
    switch (item.kind) {
    case PrintItem::Text: {
        painter.setFont(PrintTextBreaker::deviceFont(item.font));
        painter.setPen(item.color);
        // The text is already broken into lines, so it is neither wrapped again nor cut off where
        // it runs wider than its box.
        const int flags = int(item.alignment) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        painter.drawText(item.rect, flags, item.text);
        break;
    }
    case PrintItem::Line:
        // A flat cap ends the line exactly at its two points; the default square cap would add
        // half the pen width at each end.
        painter.setPen(QPen(item.color, item.penWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(item.line);
        break;
    case PrintItem::Rect:
        // Width 0 needs NoPen, since a QPen of width 0 still draws a one-pixel line.
        painter.setPen(item.penWidth > 0 ? QPen(item.color, item.penWidth) : QPen(Qt::NoPen));
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(item.rect);
        painter.setBrush(Qt::NoBrush);
        break;
    case PrintItem::Image:
        painter.drawImage(item.rect, item.image);
        break;
    }
}

} // namespace

PrintRenderer::PrintRenderer(const PrintDocument& document) : m_document(document)
{
}

void PrintRenderer::paintPage(QPainter& painter, const PrintPage& page, qreal dpiX, qreal dpiY)
{
    painter.save();
    painter.resetTransform();
    // From here one unit is a twip: at 1200 dpi the factor is 1200 / 1440, so 1440 twips cover
    // 1200 dots.
    painter.scale(dpiX / PrintUnits::twipsPerInch, dpiY / PrintUnits::twipsPerInch);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PrintItem& item : page.items)
        paintItem(painter, item);
    painter.restore();
}

bool PrintRenderer::paint(QPagedPaintDevice& device, int first, int last) const
{
    const int count = m_document.pageCount();
    first = qMax(first, 0);
    // A negative last means the final page. With no pages last becomes -1, below first, and the
    // device is left untouched.
    last = last < 0 ? count - 1 : qMin(last, count - 1);
    if (first > last)
        return false;
    PrintPage page = m_document.page(first);
    // Set before the painter begins, while a printer still accepts a change of paper.
    device.setPageLayout(layoutOf(page));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            page = m_document.page(i);
            // Printers refuse a new paper while printing: only a PDF takes it,
            // so the layout is asked for only where it changes.
            const QPageLayout layout = layoutOf(page);
            if (!layout.isEquivalentTo(device.pageLayout()))
                device.setPageLayout(layout);
            if (!device.newPage())
                return false;
        }
        paintPage(painter, page, device.logicalDpiX(), device.logicalDpiY());
    }
    return painter.end();
}

bool PrintRenderer::writePdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setTitle(m_document.title());
    writer.setCreator(QStringLiteral("Orvela"));
    writer.setResolution(1200);
    return paint(writer);
}

bool PrintRenderer::print(QPrinter& printer) const
{
    printer.setFullPage(true);
    if (!m_document.title().isEmpty())
        printer.setDocName(m_document.title());
    // Printer pages count from 1, with 0 for no range: 3 to 5 becomes indexes 2 to 4.
    if (printer.fromPage() > 0)
        return paint(printer, printer.fromPage() - 1, printer.toPage() > 0 ? printer.toPage() - 1 : -1);
    return paint(printer);
}

bool PrintRenderer::printTo(const QString& printerName) const
{
    QString name = printerName.isEmpty() ? m_document.printerName() : printerName;
    if (name.isEmpty())
        name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    return print(printer);
}

bool PrintRenderer::printWithDialog(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    if (!m_document.printerName().isEmpty())
        printer.setPrinterName(m_document.printerName());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog has stored its choices in printer, including the page range that print() reads.
    return print(printer);
}
