#pragma once

#include "ScreenForm.h"

#include "PrintDocument.h"
#include "ReportEngine.h"

#include <QString>
#include <QStringList>

#include <functional>

class ImageBox;
class PrintPreview;
class Q4Error;
class QLabel;
class Report;

// The preview window of every program ("Presentación Preliminar"). ShowXml
// renders a report template with data and label values into the preview
// and shows the window modally; callers that draw a document themselves
// (a printed grid list, the clinical history) draw into `vp` and show the
// window. The user pages, zooms, prints, exports (PDF, text, RTF, HTML)
// and hands the document to the e-mail or fax program.
class Viewer : public ScreenDialog
{
    Q_OBJECT

public:
    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // Export to PDF only; set before ShowXml or a show, reset at unload.
    bool bExportOnlyPdf = false;
    // The plain text of the last report ShowXml showed.
    QString sUltimoXmlEmitido;
    // The document the preview shows; its tag "List" marks a drawn list.
    PrintDocument vp;

    // The template (Custom sub-folder of the Reports folder first), the
    // names of the subreports and last the report's own, their SQL texts in
    // the same places, and the names and values of the fields to fill, each
    // "|"-separated; returns (always empty) when the window has closed. On
    // success sFileName holds the path of the template used.
    QString ShowXml(QString& sFileName, QString& sSubreports, QString& sRecordsource, QString& sLabels,
                    QString& sLabelsValues);
    // The same with the lists already split, so that texts and SQL holding
    // "|" reach the report whole.
    QString ShowXml(QString& sFileName, const QStringList& subreports, const QStringList& recordSources,
                    const QStringList& labels = QStringList(), const QStringList& labelValues = QStringList());

    // What one ShowXml call was given, its lists split.
    struct ShowXmlCall
    {
        QString sFileName;
        QStringList subreports;
        QStringList recordSources;
        QStringList labels;
        QStringList labelValues;
    };
    using ShowXmlSeam = std::function<void(const ShowXmlCall&)>;
    // While a seam is set, every ShowXml of the process hands it its call
    // and returns at once, rendering and showing nothing: how the tests read
    // what a screen prints without a modal window. Empty to take it away.
    static void setShowXmlSeam(ShowXmlSeam seam);

    // The tools of the window by image name or Ctrl letter.
    void Frm_evtToolClick(QString& sControlName);
    void Frm_evtKeyEscape();
    // The page label's click: asks for a page.
    void lblPage_NA_Click();

    ReportEngine& Vsr() { return m_vsr; }
    PrintPreview* preview() const { return m_preview; }
    QString pageLabelText() const;
    // Shows the document again after a caller drew into vp.
    void refreshPreview();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QString showXml(QString& sFileName, const QStringList& subreports, const QStringList& recordSources,
                    const QStringList& labels, const QStringList& labelValues, const QString& sRecordsourceText);
    void prepareFields(Report& report, bool subreport);
    void fillLabels(Report& report, const QStringList& labels, const QStringList& values);
    void placeLogo();
    void keepPlainText();
    // The policy of ShowXml for an error that ended the call: a message, the
    // error log and the end of the program, or nothing.
    void onShowXmlError(const Q4Error& e, const QString& sRecordsource);

    void ShowPageLabel();
    void showZoomInStatus();
    void printDocument();
    void exportDocument();
    void zoomDocument();
    void sendByMail();
    void sendByFax();
    // A file to write, chosen in the save dialog (the unattended input
    // without a display); empty when cancelled.
    QString chooseExportFile(const QString& extension, const QString& filter);
    void writePdf(const QString& path);
    void writeEngineFile(const QString& path, qint16 format);
    void writeRtf(const QString& path);
    QVector<PrintPage> documentPages() const;
    void unload();

    ReportEngine m_vsr;
    QVector<PrintPage> m_reportPages;
    PrintPreview* m_preview = nullptr;
    QLabel* m_lblPage = nullptr;
    ImageBox* m_export = nullptr;
};
