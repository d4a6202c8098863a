/*
 * Turns one loaded report into pages and sends them to a print document or a file. Load has to
 * come first, since layoutPages and both renderers go through report, which throws without one.
 * Render and RenderToFile each lay out anew; drawPages and writeFile are static and need only
 * finished pages, so a caller can lay out once and use the pages several times.
 */
#include "ReportEngine.h"

#include "ReportError.h"
#include "ReportExport.h"
#include "ReportLayout.h"
#include "ReportTemplate.h"

#include "PrintDocument.h"
#include "Q4Error.h"

#include <QSaveFile>

ReportEngine::ReportEngine(QObject* parent) : QObject(parent) {}

ReportEngine::~ReportEngine() = default;

void ReportEngine::Load(const QString& fileName, const QString& reportName)
{
    // When loading throws, neither member has changed, so the earlier report stays loaded under
    // its own file name.
    m_report = ReportTemplate::load(fileName, reportName);
    m_fileName = fileName;
}

void ReportEngine::Unload()
{
    m_report.reset();
    m_fileName.clear();
}

Report& ReportEngine::report()
{
    if (!m_report)
        throw Q4Error(errObjectNotSet, QStringLiteral("ReportEngine::report No report is loaded"));
    return *m_report;
}

QVector<PrintPage> ReportEngine::layoutPages()
{
    Report& loaded = report();
    // The destructor clears the flag on every way out, also when the layout throws. It is set
    // after report(), so a call without a report never marks the engine busy.
    struct BusyFlag
    {
        bool& flag;
        explicit BusyFlag(bool& f) : flag(f) { flag = true; }
        ~BusyFlag() { flag = false; }
    } busy(m_busy);
    ReportLayout layout(m_connection, [this](qsizetype done, qsizetype total) { emit progress(done, total); });
    return layout.run(loaded);
}

void ReportEngine::Render(PrintDocument& document)
{
    // The layout runs before the document is touched, so a failing record source or expression
    // leaves the document as it was.
    const QVector<PrintPage> pages = layoutPages();
    document.setTitle(report().Name());
    drawPages(document, pages);
}

void ReportEngine::RenderToFile(const QString& fileName, qint16 format)
{
    const QVector<PrintPage> pages = layoutPages();
    writeFile(pages, report().Name(), fileName, format);
}

void ReportEngine::writeFile(const QVector<PrintPage>& pages, const QString& title, const QString& fileName,
                             qint16 format)
{
    // Every code other than FormatHtml gives plain text.
    const QString text = format == FormatHtml ? ReportExport::html(pages, title) : ReportExport::plainText(pages);
    QSaveFile file(fileName);
    // QSaveFile replaces the target only in commit, so a failure at any of the three steps keeps
    // an existing file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Q4Error(reportErrFileWrite,
                      QStringLiteral("ReportEngine::RenderToFile %1 (%2)").arg(file.errorString(), fileName));
}

void ReportEngine::drawPages(PrintDocument& document, const QVector<PrintPage>& pages)
{
    if (!pages.isEmpty()) {
        document.setPageSize(pages.first().pageSize);
        document.setOrientation(pages.first().orientation);
        document.setMargins(pages.first().margins);
    }
    document.setHeader(PageBand());
    document.setFooter(PageBand());
    document.startDoc();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const PrintPage& page = pages[p];
        // The first page got its setup before startDoc; a later one sets size and orientation
        // before newPage. Margins come from the first page alone.
        if (p > 0) {
            document.setPageSize(page.pageSize);
            document.setOrientation(page.orientation);
            document.newPage();
        }
        for (const PrintItem& item : page.items) {
            switch (item.kind) {
            case PrintItem::Text:
                document.setFont(item.font);
                document.setTextColor(item.color);
                document.drawText(item.rect, item.text, item.alignment | Qt::AlignTop);
                break;
            case PrintItem::Line:
                document.setPenColor(item.color);
                document.setPenWidth(item.penWidth);
                document.drawLine(item.line);
                break;
            case PrintItem::Rect:
                document.setPenColor(item.color);
                document.setPenWidth(item.penWidth);
                document.drawRect(item.rect, item.fill);
                break;
            case PrintItem::Image:
                document.drawImage(item.rect, item.image);
                break;
            }
        }
    }
    document.endDoc();
}
