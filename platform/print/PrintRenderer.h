#pragma once

#include <QString>

class PrintDocument;
struct PrintPage;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// Paints the pages of a print document: onto any paged device (a printer,
// a PDF writer, the printer of a preview), into a PDF file, or onto a
// printer chosen by name or in the print dialog. Each page takes its own
// paper and orientation. The document must outlive the renderer.
class PrintRenderer
{
public:
    explicit PrintRenderer(const PrintDocument& document);

    // Begins painting on the device itself; false when the device refuses
    // to start (no printer, a file that cannot be written) or the document
    // has no page. `first` and `last` (from 0, -1 the last page) choose a
    // range of pages.
    bool paint(QPagedPaintDevice& device, int first = 0, int last = -1) const;
    // One page onto a painter whose device has the page's paper, origin at
    // the paper's corner; `dpiX` and `dpiY` are the device's resolution.
    static void paintPage(QPainter& painter, const PrintPage& page, qreal dpiX, qreal dpiY);

    bool writePdf(const QString& path) const;
    // Through the printer as it is set up, with its page range (from 1) when
    // one is chosen; it prints on the whole sheet.
    bool print(QPrinter& printer) const;
    // On the printer of that name; an empty name is the document's printer,
    // and failing that the system's default one.
    bool printTo(const QString& printerName = QString()) const;
    // Asks for the printer and the pages in the print dialog; false when the
    // user cancels or printing fails.
    bool printWithDialog(QWidget* parent = nullptr) const;

private:
    const PrintDocument& m_document;
};
