/*
 * Shows a report, or a document drawn into vp, in a modal preview window and prints, exports,
 * mails or faxes it. showXml finds the template, sets its statements, fields, labels and logo,
 * lays it out into m_reportPages, draws those pages into vp and runs the dialog. Tool clicks and
 * Ctrl letters arrive in Frm_evtToolClick; printing and PDF work from vp, while text, HTML and RTF
 * take the laid-out pages of a loaded report. Finishing the dialog runs unload, which empties this
 * state, so it has to be filled again before the next use.
 */
#include "Viewer.h"

#include "WaitCursor.h"

#include "G.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Frm.h"
#include "ImageBox.h"
#include "Notice.h"
#include "PrintPreview.h"
#include "PrintRenderer.h"
#include "Q4Error.h"
#include "ReportError.h"
#include "ReportExport.h"
#include "RtfWriter.h"
#include "ToolIcons.h"
#include "Twips.h"
#include "VbConvert.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The window's size in twips.
constexpr int kWidthTwips = 9480;
// A twip is 1/1440 of an inch, so at 96 dpi the window measures 632 by 479 pixels.
constexpr int kHeightTwips = 7185;
// The logo's place in a report.
constexpr qreal kLogoWidth = 9800;
constexpr qreal kLogoHeight = 1155;
constexpr qint32 kArchiveAttribute = 32;
constexpr int kToolSize = 28;

// Errors after which ShowXml goes on with what follows: a missing file, a
// file that cannot be written, a field the report lacks, and the engine's
// own error of that kind.
bool resumable(const Q4Error& e)
{
    switch (e.Number()) {
    case errFileNotFound:
    case reportErrFileWrite:
    case reportErrUnknownField:
    case 1006:
        return true;
    default:
        return false;
    }
}

// One seam serves the whole process: setting it changes ShowXml for every Viewer, until it is set
// again.
Viewer::ShowXmlSeam& showXmlSeam()
{
    static Viewer::ShowXmlSeam seam;
    return seam;
}

QString translated(const QString& text)
{
    return G::Ado().Translate(text);
}

// A day-first date of a yyyymmdd field (month first in English), empty when
// the field is.
QString dateExpression(const QString& field, bool monthFirst)
{
    // For 20240315 the pieces are 15, 03 and 2024, which gives 15/03/2024, or 03/15/2024 with the
    // month first. An empty field leaves only the two slashes, and the iif below turns that "//"
    // into an empty text.
    const QString first = monthFirst ? QStringLiteral(",5,2) & \"/\" & mid(") : QStringLiteral(",7,2) & \"/\" & mid(");
    const QString second = monthFirst ? QStringLiteral(",7,2) & \"/\" & mid(") : QStringLiteral(",5,2) & \"/\" & mid(");
    const QString joined = QStringLiteral("mid(") + field + first + field + second + field + QStringLiteral(",1,4)");
    return QStringLiteral("iif(") + joined + QStringLiteral("=\"//\",\"\",") + joined + QStringLiteral(")");
}

// The column a calculated field shows: the whole text, or the column of a
// "Table.column" name, the way a template names a column that the tables
// of a join share (Mascotas.dAlta beside Clientes.dAlta).
QString shownColumn(const QString& text)
{
    // The pattern covers the whole text, with or without brackets: "[Mascotas].[dAlta]" gives
    // dAlta, while an expression such as "a.b + 1" does not match and is returned whole.
    static const QRegularExpression qualified(
        QStringLiteral("^\\[?[A-Za-z_][A-Za-z0-9_]*\\]?\\.\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?$"));
    const QRegularExpressionMatch match = qualified.match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

} // namespace

Viewer::Viewer(QWidget* parent)
    : ScreenDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Viewer"));
    setWindowTitle(QStringLiteral("Presentación Preliminar"));
    setModal(true);
    // The suite's own title bar: caption, close button and the tool images
    // that raise evtToolClick.
    setWindowFlag(Qt::FramelessWindowHint);
    frm()->setTitlebar_Left(ToolIcons::pixmap(QStringLiteral("TitlebarLeft"), QSize(96, kToolSize)));
    frm()->setTitlebar_Center(ToolIcons::pixmap(QStringLiteral("TitlebarCenter"), QSize(16, kToolSize)));
    frm()->setTitlebar_Right(ToolIcons::pixmap(QStringLiteral("TitlebarRight"), QSize(128, kToolSize)));
    buildControls();
    connect(frm(), &Frm::evtToolClick, this, &Viewer::Frm_evtToolClick);
    connect(frm(), &Frm::evtKeyEscape, this, &Viewer::Frm_evtKeyEscape);
    // Clean-up hangs on finished, so it has already run when exec returns to showXml.
    connect(this, &QDialog::finished, this, &Viewer::unload);
}

Viewer::~Viewer() = default;

// The tools along the top edge, left to right as the window names them,
// and the preview under them.
void Viewer::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(6);
    // The object names given here are the ones Frm_evtToolClick compares, so a renamed tool must
    // change in both places. No click is connected here; it comes in through the frame's signal.
    const auto tool = [&](const char* name, const char* tip) {
        auto* image = new ImageBox(this);
        image->setObjectName(QString::fromLatin1(name));
        image->setToolTip(QString::fromUtf8(tip));
        image->setFixedSize(kToolSize, kToolSize);
        image->setStretch(true);
        image->setCursor(Qt::PointingHandCursor);
        tools->addWidget(image);
        return image;
    };
    tool("DirIzq_NA", "Página anterior");
    m_lblPage = new QLabel(this);
    m_lblPage->setObjectName(QStringLiteral("lblPage_NA"));
    m_lblPage->setFrameShape(QFrame::Box);
    m_lblPage->setAlignment(Qt::AlignCenter);
    // Room for four digits on each side keeps the tools beside the label from shifting as page
    // numbers grow.
    m_lblPage->setMinimumWidth(m_lblPage->fontMetrics().horizontalAdvance(QStringLiteral("9999/9999")) + 12);
    m_lblPage->setFixedHeight(kToolSize);
    // A QLabel has no clicked signal, so its mouse release is caught in eventFilter.
    m_lblPage->installEventFilter(this);
    tools->addWidget(m_lblPage);
    tool("DirDer_NA", "Página Siguiente");
    tool("Fax_NA", "Enviar el documento por fax [Ctl+F]");
    tool("EMail_NA", "Enviar el documento por correo electrónico [Ctl+M]");
    tool("Print_NA", "Enviar el documento a la impresora [Ctl+P]");
    m_export = tool("Export_NA", "Exportar [Ctl+E]");
    tool("Zoom_NA", "Zoom [Ctl+Z]");
    tools->addStretch();
    layout->addLayout(tools);

    m_preview = new PrintPreview(vp, this);
    m_preview->setObjectName(QStringLiteral("vp"));
    layout->addWidget(m_preview, 1);
    // Whatever moves the preview, a tool or the mouse on the document, the page label and the zoom
    // in the status bar follow from this one signal.
    connect(m_preview, &PrintPreview::previewChanged, this, [this] {
        ShowPageLabel();
        showZoomInStatus();
    });
}

void Viewer::Form_Load()
{
    resize(Twips::toPixelsX(this, kWidthTwips), Twips::toPixelsY(this, kHeightTwips));
    // The centre is worked out from the window's own rectangle, so the resize has to come first.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Viewer::Form_Activate()
{
    try {
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms && !isMaximized())
            showMaximized();
        // A document tagged "List" is shown without the export tool; unload makes the tool visible
        // again for the next use.
        m_export->setVisible(vp.tag() != QLatin1String("List"));
        ShowPageLabel();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Viewer::Form_Activate"));
        G::EndProgram(1);
    }
}

void Viewer::showEvent(QShowEvent* event)
{
    ScreenDialog::showEvent(event);
    // showXml draws into vp before the window is shown, so the preview picks the pages up here.
    refreshPreview();
}

bool Viewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblPage && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblPage_NA_Click();
        return true;
    }
    return ScreenDialog::eventFilter(watched, event);
}

void Viewer::refreshPreview()
{
    // A document still open for drawing is ended first, so that the preview shows it complete.
    if (vp.isOpen())
        vp.endDoc();
    m_preview->updatePreview();
    ShowPageLabel();
}

// ---- ShowXml ------------------------------------------------------------------

QString Viewer::ShowXml(QString& sFileName, QString& sSubreports, QString& sRecordsource, QString& sLabels,
                        QString& sLabelsValues)
{
    // Splitting an empty text would give a list with one empty string; an empty list is needed for
    // the isEmpty tests in showXml to skip the labels.
    const auto split = [](const QString& text) {
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('|'));
    };
    return showXml(sFileName, split(sSubreports), split(sRecordsource), split(sLabels), split(sLabelsValues),
                   sRecordsource);
}

QString Viewer::ShowXml(QString& sFileName, const QStringList& subreports, const QStringList& recordSources,
                        const QStringList& labels, const QStringList& labelValues)
{
    // The joined text serves only the error log. The statements themselves stay apart, so a "|"
    // inside one does not cut it in two, as it would in the overload that splits.
    return showXml(sFileName, subreports, recordSources, labels, labelValues,
                   recordSources.join(QLatin1Char('|')));
}

void Viewer::setShowXmlSeam(ShowXmlSeam seam)
{
    showXmlSeam() = std::move(seam);
}

QString Viewer::showXml(QString& sFileName, const QStringList& subreports, const QStringList& recordSources,
                        const QStringList& labels, const QStringList& labelValues, const QString& sRecordsourceText)
{
    // With a seam set, the request is handed to it and nothing is loaded or shown.
    if (const ShowXmlSeam& seam = showXmlSeam()) {
        seam({sFileName, subreports, recordSources, labels, labelValues});
        return QString();
    }
    // With neither a file nor a report name there is nothing to load, and the call ends without a
    // message.
    if (sFileName.isEmpty() && subreports.join(QString()).isEmpty())
        return QString();
    try {
        WaitCursor wait;
        CUniversal& universal = G::Universal();
        // A report in the Custom folder takes precedence over one of the same name directly in the
        // reports folder.
        QString path = G::gsReportsPath + QStringLiteral("/Custom/") + sFileName;
        if (!universal.File_Exists(path, 0, true)) {
            path = G::gsReportsPath + QLatin1Char('/') + sFileName;
            if (sFileName.isEmpty() || !universal.File_Exists(path, 0, true)) {
                // The wait cursor is taken off before a message that waits for the user.
                wait.restore();
                G::Msg(G::msg_Error, QStringLiteral("No se ha podido encontrar el informe en la carpeta Data/Reports."));
                return QString();
            }
        }
        // The caller's variable is changed: it now holds the full path of the file chosen.
        sFileName = path;
        if (m_vsr.IsBusy())
            return QString();

        // The last name is the main report and those before it are its subreports: with
        // "Lineas|Factura", Factura is loaded and Lineas is looked for among its fields. The
        // record sources follow the same order. An empty list gives an empty name here.
        m_vsr.Load(path, subreports.value(subreports.size() - 1));
        Report& report = m_vsr.report();
        report.DataSource().RecordSource =
            recordSources.isEmpty() ? QString() : G::Ado().SQL_Mutate(recordSources.last());
        // This runs before the main report's labels are filled further down, so their values are
        // neither translated nor stripped of "&".
        prepareFields(report, false);
        report.DataSource().ConnectionString = G::Ado().sConnectionString;
        m_vsr.setConnection(G::Ado().GetConnection());

        for (int i = 0; i < report.Fields().Count(); ++i) {
            Report* subreport = report.Fields().Item(i).Subreport();
            if (!subreport)
                continue;
            // The loop stops one short of the end, since the last name is the main report.
            for (qsizetype k = 0; k + 1 < subreports.size(); ++k) {
                if (subreport->Name() != subreports[k])
                    continue;
                // Statements are paired with subreports by position. With "A|B|Main" and a single
                // statement, B at position 1 has none, and the error is raised.
                if (k >= recordSources.size())
                    throw Q4Error(errSubscriptOutOfRange,
                                  QStringLiteral("Viewer::ShowXml No record source for the subreport %1")
                                      .arg(subreports[k]));
                subreport->DataSource().RecordSource = G::Ado().SQL_Mutate(recordSources[k]);
                subreport->DataSource().ConnectionString = report.DataSource().ConnectionString;
                if (!labels.isEmpty())
                    fillLabels(*subreport, labels, labelValues);
                prepareFields(*subreport, true);
            }
        }
        // The logo goes in before the main report's labels, so a label named Logo with a picture
        // of its own replaces it.
        placeLogo();
        if (!labels.isEmpty())
            fillLabels(report, labels, labelValues);
        // The pages are laid out in this call, so every change to fields, labels and logo must
        // come before it, and drawPages, which draws the result, after it.
        keepPlainText();
        m_preview->setZoomPercent(isMaximized() ? 100 : 75);
        ReportEngine::drawPages(vp, m_reportPages);
        vp.setTitle(report.Name());
        if (isVisible())
            refreshPreview();
        // exec holds the call until the user closes the window, so the wait cursor must go first.
        // A window already visible was refreshed above and is not run a second time.
        wait.restore();
        if (!isVisible())
            exec();
    } catch (const Q4Error& e) {
        onShowXmlError(e, sRecordsourceText);
    }
    // The result is an empty string on every path; the report's plain text is left in
    // sUltimoXmlEmitido.
    return QString();
}

void Viewer::onShowXmlError(const Q4Error& e, const QString& sRecordsource)
{
    // An error that gets this far has already left showXml's try block, so the rest of that call,
    // exec included, is skipped. The steps that carry on after such an error catch it themselves:
    // fillLabels, placeLogo and keepPlainText.
    if (resumable(e)) {
        qWarning().noquote() << "Viewer::ShowXml" << e.Number() << e.Description();
        return;
    }
    if (e.Number() == reportErrNoPrinter) {
        G::Msg(G::msg_Error, QStringLiteral("No hay conexión con la impresora"));
        return;
    }
    if (e.Number() == 1001)
        return;
    G::ErrorLog(QStringLiteral("Viewer::ShowXml"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description()
                                                       + QLatin1Char('\n') + QStringLiteral("sRecordsource: ")
                                                       + sRecordsource);
    G::EndProgram(1);
}

// Yes/no and date fields show as the clinic reads them; captions in the
// session's language, without their access-key marks.
void Viewer::prepareFields(Report& report, bool subreport)
{
    // The quotes belong to the text, because it is pasted into the field's expression as a string
    // literal.
    const QString yes = translated(QStringLiteral("\"Sí\""));
    const QString no = translated(QStringLiteral("\"No\""));
    const bool monthFirst = G::Ado().Lang() == QLatin1String("en");
    for (int i = 0; i < report.Fields().Count(); ++i) {
        ReportField& field = report.Fields().Item(i);
        const QString text = field.Text();
        if (field.Calculated()) {
            const QString column = shownColumn(text);
            // Only the first letter decides, and its case counts: bPagado becomes
            // iif(bPagado,"Sí", "No"), a column starting with d becomes a date, and other
            // calculated fields keep their expression. The full text, table name included, goes
            // into the new expression.
            if (column.startsWith(QLatin1Char('b')))
                field.setText(QStringLiteral("iif(") + text + QLatin1Char(',') + yes + QStringLiteral(", ") + no
                              + QLatin1Char(')'));
            else if (column.startsWith(QLatin1Char('d')))
                field.setText(dateExpression(text, monthFirst));
        } else if (subreport) {
            // The mark is removed before the lookup here and after it in the main report: "&Total"
            // is looked up as "Total" in a subreport and as "&Total" in the main one.
            field.setText(translated(QString(text).remove(QLatin1Char('&'))));
        } else {
            field.setText(translated(text).remove(QLatin1Char('&')));
        }
    }
}

// A value is a picture when it names a file that reads as one; anything
// else is text, except in a field made for a picture, which then stays empty.
void Viewer::fillLabels(Report& report, const QStringList& labels, const QStringList& values)
{
    // Labels and values are paired by position, and whatever the longer list has left over is
    // ignored.
    for (qsizetype i = 0; i < labels.size() && i < values.size(); ++i) {
        try {
            ReportField& field = report.Fields().Item(labels[i]);
            const QString& value = values[i];
            if (ReportField::isPictureFile(value)) {
                field.setPicture(value);
            } else {
                field.setPicture(QImage());
                field.setText(field.isPictureField() ? QString() : value);
            }
        } catch (const Q4Error& e) {
            // A label the report has no field for is skipped, and the loop goes on with the next
            // one.
            if (!resumable(e))
                throw;
        }
    }
}

void Viewer::placeLogo()
{
    const QString path = G::gsDataPath + QStringLiteral("/LogoDocumentos.bmp");
    // A missing logo file only brings up a message; the report goes on without it.
    if (!G::Universal().File_Exists(path, kArchiveAttribute, true)) {
        G::Msg(G::msg_Info, QStringLiteral("Archivo gráfico inexistente.//Debe crear el archivo LogoDocumentos.bmp.//"
                                           "Luego guardelo en la carpeta ")
                                + path);
        return;
    }
    try {
        ReportField& logo = m_vsr.Fields().Item(QStringLiteral("Logo"));
        logo.setPicture(path);
        logo.setLeft(0);
        logo.setTop(0);
        logo.setWidth(kLogoWidth);
        logo.setHeight(kLogoHeight);
    } catch (const Q4Error& e) {
        // A template with no field named Logo is accepted as it is.
        if (!resumable(e))
            throw;
    }
}

// The report as plain text, through a file of this call alone.
void Viewer::keepPlainText()
{
    // The pages are stored before anything is written, so a failure with the text file still
    // leaves them for the preview and the exports.
    m_reportPages = m_vsr.layoutPages();
    try {
        QTemporaryFile file(QDir(QDir::tempPath())
                                .filePath(QStringLiteral("Tempfile_%1_XXXXXX.txt").arg(G::gnIdUsuario)));
        if (!file.open())
            throw Q4Error(reportErrFileWrite,
                          QStringLiteral("Viewer::ShowXml %1 (%2)").arg(file.errorString(), file.fileTemplate()));
        // Opening has created the file under a unique name; it is closed so that the engine can
        // write to it by name. QTemporaryFile removes it at the end of this block, so the text is
        // read back before that.
        file.close();
        ReportEngine::writeFile(m_reportPages, m_vsr.report().Name(), file.fileName(), ReportEngine::FormatPlainText);
        sUltimoXmlEmitido = G::Universal().File_GetInString(file.fileName());
    } catch (const Q4Error& e) {
        if (!resumable(e))
            throw;
    }
}

// ---- the window's tools ------------------------------------------------------------

void Viewer::Frm_evtToolClick(QString& sControlName)
{
    try {
        const QString& t = sControlName;
        // A tool comes in by its image's name or by its Ctrl letter in capitals; a name that
        // matches no branch does nothing.
        if (t == QLatin1String("Print_NA") || t == QLatin1String("P")) {
            printDocument();
        } else if (t == QLatin1String("DirIzq_NA")) {
            m_preview->setCurrentPage(m_preview->currentPage() - 1);
            ShowPageLabel();
        } else if (t == QLatin1String("DirDer_NA")) {
            m_preview->setCurrentPage(m_preview->currentPage() + 1);
            ShowPageLabel();
        } else if (t == QLatin1String("Export_NA") || t == QLatin1String("E")) {
            exportDocument();
        } else if (t == QLatin1String("Zoom_NA") || t == QLatin1String("Z")) {
            zoomDocument();
        } else if (t == QLatin1String("EMail_NA") || t == QLatin1String("M")) {
            sendByMail();
        } else if (t == QLatin1String("Fax_NA") || t == QLatin1String("F")) {
            sendByFax();
        }
    } catch (const Q4Error& e) {
        // No printer is a state of the computer, not a fault of the program.
        if (e.Number() == reportErrNoPrinter) {
            G::Msg(G::msg_Error, QStringLiteral("No hay conexión con la impresora"));
            return;
        }
        // Any other error that reaches this point is logged and ends the program, so a tool whose
        // failure should be survivable has to catch it itself, as the RTF export does.
        G::ErrorLog(QStringLiteral("Viewer::Frm_evtToolClick"), QString());
        G::EndProgram(1);
    }
}

void Viewer::Frm_evtKeyEscape()
{
    frm()->FormUnload();
}

void Viewer::lblPage_NA_Click()
{
    const std::optional<QString> answer = Notice::input(QStringLiteral("Ir a página..."),
                                                        QStringLiteral("Escriba el número de página al cual desea ir."));
    if (!answer)
        return;
    const int count = m_preview->pageCount();
    if (count > 0) {
        // The number is clamped first and rounded after: with 12 pages, "0" goes to 1, "2.6" to 3
        // and "99" to 12. A text that is no number counts as 0 and goes to page 1. The test for a
        // count above zero keeps the upper bound from falling below the lower one.
        const double wanted = std::round(qBound(1.0, vbVal(*answer), double(count)));
        m_preview->setCurrentPage(int(wanted));
    }
    ShowPageLabel();
}

QString Viewer::pageLabelText() const
{
    return m_lblPage->text();
}

void Viewer::ShowPageLabel()
{
    m_lblPage->setText(QStringLiteral("%1/%2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

void Viewer::showZoomInStatus()
{
    // Two decimals at most: 66.6667 shows as 66.67 and 75 as plain 75.
    const double zoom = std::round(m_preview->zoomPercent() * 100.0) / 100.0;
    frm()->Sb_PanelText_Set(1, QStringLiteral("Zoom ") + QString::number(zoom) + QLatin1Char('%'));
}

void Viewer::printDocument()
{
    const QString device = QPrinterInfo::defaultPrinterName();
    // Printing goes straight to the default printer without asking. No default printer and a
    // refused job raise the same error, which Frm_evtToolClick answers with a message instead of
    // ending the program.
    if (device.isEmpty())
        throw Q4Error(reportErrNoPrinter, QStringLiteral("Viewer::printDocument No printer"));
    vp.setPrinterName(device);
    if (!PrintRenderer(vp).printTo(device))
        throw Q4Error(reportErrNoPrinter, QStringLiteral("Viewer::printDocument The printer %1 refused").arg(device));
}

void Viewer::zoomDocument()
{
    const QString prompt = translated(QStringLiteral("Escriba el porcentaje 1-100 de zoom a aplicar.")) + QStringLiteral("\n\n")
                           + translated(QStringLiteral("Nota: Recuerde que también puede cambiar el tamaño de la vista "
                                                       "preliminar, haciendo doble click con el botón derecho o el "
                                                       "izquierdo sobre el documento."));
    const std::optional<QString> answer =
        Notice::input(QStringLiteral("Zoom"), prompt, QString::number(std::round(m_preview->zoomPercent())));
    // The text is tested before it is converted, because vbVal would turn a word into 0; a
    // cancelled box, a word, zero and a negative number all leave the zoom as it was.
    if (!answer || !vbIsNumeric(*answer))
        return;
    const double zoom = vbVal(*answer);
    if (zoom <= 0)
        return;
    m_preview->setZoomPercent(zoom);
    showZoomInStatus();
}

void Viewer::exportDocument()
{
    // With this option the user only confirms and picks a file; unload switches it off again, so
    // it has to be set for each showing.
    if (bExportOnlyPdf) {
        if (!G::Msg(G::msg_Confirm, QStringLiteral("¿Desea exportar a pdf?")).toBool())
            return;
        const QString file = chooseExportFile(QStringLiteral("pdf"), QStringLiteral("Pdf (*.pdf)"));
        if (!file.isEmpty())
            writePdf(file);
        return;
    }
    const std::optional<QString> answer =
        Notice::input(translated(QStringLiteral("Seleccione la exportación a realizar")),
                      QStringLiteral("1. PDF\n2. TXT\n3. RTF\n4. HTML\n"));
    if (!answer)
        return;
    // Only the leading number counts, so "2" and "2. TXT" both choose text; an empty answer gives
    // 0 and exports nothing.
    switch (int(vbVal(*answer))) {
    case 1:
        if (const QString file = chooseExportFile(QStringLiteral("pdf"), QStringLiteral("Pdf (*.pdf)")); !file.isEmpty())
            writePdf(file);
        break;
    case 2:
        if (const QString file = chooseExportFile(QStringLiteral("txt"), QStringLiteral("Text (*.txt)")); !file.isEmpty())
            writeEngineFile(file, ReportEngine::FormatPlainText);
        break;
    case 3:
        if (const QString file = chooseExportFile(QStringLiteral("rtf"), QStringLiteral("RichText (*.rtf)"));
            !file.isEmpty()) {
            // A failed RTF export leaves only a warning in the log, unlike the other formats,
            // whose errors go up to Frm_evtToolClick.
            try {
                writeRtf(file);
            } catch (const Q4Error& e) {
                qWarning().noquote() << "Viewer::Export RTF" << e.Number() << e.Description();
            }
        }
        break;
    case 4:
        if (const QString file = chooseExportFile(QStringLiteral("htm"), QStringLiteral("Html (*.htm)")); !file.isEmpty())
            writeEngineFile(file, ReportEngine::FormatHtml);
        break;
    default:
        break;
    }
}

QString Viewer::chooseExportFile(const QString& extension, const QString& filter)
{
    QDir().mkpath(G::gsExportPath);
    QString file;
    if (Notice::canShowBoxes()) {
        QFileDialog dialog(this, QString(), G::gsExportPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(extension);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().first();
    } else {
        // Where no box can be shown, the answer is taken as a path: a relative one is placed in
        // the export folder, and the extension is added only when there is none, so "informe"
        // becomes informe.pdf and "informe.txt" stays. An empty result means that the user gave
        // up, and the callers then write nothing.
        file = Notice::input(filter, G::gsExportPath).value_or(QString());
        if (!file.isEmpty()) {
            file = QDir(G::gsExportPath).absoluteFilePath(file);
            if (QFileInfo(file).suffix().isEmpty())
                file += QLatin1Char('.') + extension;
        }
    }
    return file;
}

QVector<PrintPage> Viewer::documentPages() const
{
    // A loaded report hands over the pages laid out for it; a document that a program drew
    // straight into vp has none of these, so its pages are collected one by one.
    if (m_vsr.isLoaded() && !m_reportPages.isEmpty())
        return m_reportPages;
    QVector<PrintPage> pages;
    for (int i = 0; i < vp.pageCount(); ++i)
        pages << vp.page(i);
    return pages;
}

void Viewer::writePdf(const QString& path)
{
    // The document is ended before it is written, since a page may still be open for drawing.
    if (vp.isOpen())
        vp.endDoc();
    if (!PrintRenderer(vp).writePdf(path))
        throw Q4Error(reportErrFileWrite, QStringLiteral("Viewer::writePdf The file cannot be written (%1)").arg(path));
}

void Viewer::writeEngineFile(const QString& path, qint16 format)
{
    ReportEngine::writeFile(documentPages(), vp.title(), path, format);
}

void Viewer::writeRtf(const QString& path)
{
    const std::unique_ptr<QTextDocument> document = ReportExport::textDocument(documentPages());
    if (!RtfWriter::writeFile(*document, path))
        throw Q4Error(reportErrFileWrite, QStringLiteral("Viewer::writeRtf The file cannot be written (%1)").arg(path));
}

void Viewer::sendByMail()
{
    QDir().mkpath(G::gsExportPath);
    // The user's number in the name keeps the files of different users apart; a later document of
    // the same user takes the same name.
    const QString file = G::gsExportPath + QStringLiteral("/Documento") + QString::number(G::gnIdUsuario)
                         + QStringLiteral(".pdf");
    writePdf(file);
    // The file is left in place, because the mail program is given its path and not its contents.
    G::ShellMod(QStringLiteral("ovEmail"), file);
}

// The fax program reads the document as PDF from a file without extension.
void Viewer::sendByFax()
{
    QDir().mkpath(G::gsExportPath);
    const QString file = G::gsExportPath + QStringLiteral("/FaxView") + QString::number(G::gnIdUsuario);
    writePdf(file);
    G::ShellMod(QStringLiteral("ovFax"), file);
}

// Everything starts afresh at the next use, as a window that was unloaded.
void Viewer::unload()
{
    bExportOnlyPdf = false;
    m_vsr.Unload();
    m_reportPages.clear();
    // A fresh document is assigned into vp, and the preview is then told to redraw, or it would go
    // on showing the old pages. sUltimoXmlEmitido is not cleared, so the caller can still read the
    // text after the window has closed.
    vp = PrintDocument();
    m_preview->updatePreview();
    m_export->setVisible(true);
}
