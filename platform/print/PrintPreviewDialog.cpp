/*
 * Hooks a document into Qt's preview dialog, whose paintRequested signal makes render() paint the
 * pages on the printer passed along.
 */
#include "PrintPreviewDialog.h"

#include "PrintDocument.h"
#include "PrintRenderer.h"

#include <QPrinter>

PrintPreviewDialog::PrintPreviewDialog(const PrintDocument& document, QWidget* parent)
    : QPrintPreviewDialog(parent), m_document(document)
{
    if (!document.title().isEmpty())
        setWindowTitle(document.title());
    if (!document.printerName().isEmpty())
        printer()->setPrinterName(document.printerName());
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PrintPreviewDialog::render);
}

void PrintPreviewDialog::render(QPrinter* target)
{
    // Item positions count from the paper's corner, so the origin must lie there, not at the
    // printable area.
    target->setFullPage(true);
    PrintRenderer(m_document).paint(*target);
}
