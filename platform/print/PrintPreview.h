#pragma once

#include <QPrinter>
#include <QWidget>

#include <memory>

class PrintDocument;
class QPrintPreviewWidget;

// The pages of a print document on screen, for a window of the caller's to
// hold: paging, zoom in percent and printing on the preview's printer. It
// keeps a reference to the document, which must outlive it; after the
// document changes, updatePreview() shows it again.
class PrintPreview : public QWidget
{
    Q_OBJECT

public:
    explicit PrintPreview(const PrintDocument& document, QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Pages from 1, as the preview counts them.
    int currentPage() const;
    void setCurrentPage(int page);
    int pageCount() const;
    // 100 is the paper's real size on the screen. A zoom is kept between
    // the smallest and the largest one, so that no zoom asks for a page
    // bigger than memory holds.
    static constexpr qreal smallestZoomPercent = 5;
    static constexpr qreal largestZoomPercent = 800;
    qreal zoomPercent() const;
    void setZoomPercent(qreal percent);

    // The printer the preview lays out for and prints on.
    QPrinter& printer() { return m_printer; }
    QPrintPreviewWidget* view() const { return m_view.get(); }

public Q_SLOTS:
    void updatePreview();
    // Prints on the preview's printer; false when it could not.
    bool print();

Q_SIGNALS:
    // The page shown or the zoom changed.
    void previewChanged();

private:
    void render(QPrinter* target);

    const PrintDocument& m_document;
    QPrinter m_printer;
    // Destroyed before the printer it paints on.
    std::unique_ptr<QPrintPreviewWidget> m_view;
};
