/*
 * Shows a document in an embedded preview widget that calls back for its pages: paintRequested
 * leads to render(), which paints the document as it is at that moment.
 */
#include "PrintPreview.h"

#include "PrintDocument.h"
#include "PrintRenderer.h"

#include <QPrintPreviewWidget>
#include <QVBoxLayout>

PrintPreview::PrintPreview(const PrintDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_printer(QPrinter::HighResolution)
{
    if (!document.printerName().isEmpty())
        m_printer.setPrinterName(document.printerName());
    // The view is both owned by m_view and a child of this widget; members go before the base
    // class deletes its children, so it is deleted once.
    m_view = std::make_unique<QPrintPreviewWidget>(&m_printer, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view.get());
    connect(m_view.get(), &QPrintPreviewWidget::paintRequested, this, &PrintPreview::render);
    connect(m_view.get(), &QPrintPreviewWidget::previewChanged, this, &PrintPreview::previewChanged);
}

// Defined here because unique_ptr needs the view's complete type to delete it.
PrintPreview::~PrintPreview() = default;

int PrintPreview::currentPage() const
{
    return m_view->currentPage();
}

void PrintPreview::setCurrentPage(int page)
{
    m_view->setCurrentPage(page);
}

int PrintPreview::pageCount() const
{
    return m_view->pageCount();
}

qreal PrintPreview::zoomPercent() const
{
    return m_view->zoomFactor() * 100.0;
}

void PrintPreview::setZoomPercent(qreal percent)
{
    m_view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // Bounded as a percentage, then divided: 1000 is held at 800 and becomes factor 8.0.
    m_view->setZoomFactor(qBound(smallestZoomPercent, percent, largestZoomPercent) / 100.0);
}

void PrintPreview::updatePreview()
{
    m_view->updatePreview();
}

bool PrintPreview::print()
{
    return PrintRenderer(m_document).print(m_printer);
}

void PrintPreview::render(QPrinter* target)
{
    target->setFullPage(true);
    PrintRenderer(m_document).paint(*target);
}
