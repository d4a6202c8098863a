#pragma once

#include "Report.h"

#include "PrintPage.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class AdoConnection;
class PrintDocument;

// The report engine: loads one report of a template, lets the caller
// change its data source and fields, and renders it into a print document
// (for the preview, the printer and PDF) or into a text or HTML file.
// Record sources run, as they are written, on the connection given.
class ReportEngine : public QObject
{
    Q_OBJECT

public:
    // Format codes of RenderToFile.
    enum FileFormat : qint16 { FormatHtml = 1, FormatPlainText = 5 };

    explicit ReportEngine(QObject* parent = nullptr);
    ~ReportEngine() override;

    // True while a render runs (a caller re-entered from its progress).
    bool IsBusy() const { return m_busy; }

    // Loads the report of that name from the template; raises
    // reportErrTemplate when the file or the report cannot be read.
    void Load(const QString& fileName, const QString& reportName);
    bool isLoaded() const { return bool(m_report); }
    void Unload();
    QString FileName() const { return m_fileName; }
    // The loaded report; these raise error 91 when none is loaded.
    Report& report();
    ReportDataSource& DataSource() { return report().DataSource(); }
    ReportFields& Fields() { return report().Fields(); }

    AdoConnection* connection() const { return m_connection; }
    void setConnection(AdoConnection* connection) { m_connection = connection; }

    // Lays the report out and draws its pages into the document, which
    // starts afresh with the report's page setup.
    void Render(PrintDocument& document);
    // Lays the report out and writes it to the file (FormatPlainText or
    // FormatHtml); raises reportErrFileWrite when the file cannot be written.
    void RenderToFile(const QString& fileName, qint16 format);
    // The report laid out, page by page.
    QVector<PrintPage> layoutPages();

    // Writes laid-out pages to a file as RenderToFile does.
    static void writeFile(const QVector<PrintPage>& pages, const QString& title, const QString& fileName,
                          qint16 format);
    // Draws laid-out pages into a document, through its own calls.
    static void drawPages(PrintDocument& document, const QVector<PrintPage>& pages);

Q_SIGNALS:
    // While laying out: records done and their count.
    void progress(qsizetype done, qsizetype total);

private:
    std::unique_ptr<Report> m_report;
    QString m_fileName;
    AdoConnection* m_connection = nullptr;
    bool m_busy = false;
};
