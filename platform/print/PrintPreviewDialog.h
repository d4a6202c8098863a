#pragma once

#include <QPrintPreviewDialog>

class PrintDocument;

// The ready-made preview window: pages, zoom, page setup and printing
// through the print dialog, over a print document that must outlive it.
class PrintPreviewDialog : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    explicit PrintPreviewDialog(const PrintDocument& document, QWidget* parent = nullptr);

private:
    void render(QPrinter* target);

    const PrintDocument& m_document;
};
