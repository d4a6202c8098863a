#include "CUniversal.h"

#include "WaitCursor.h"

#include "CUniversal_p.h"
#include "DesktopOpener.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "Notice.h"
#include "OdtMailMerge.h"
#include "VbConvert.h"

#include "CAdo.h"
#include "CMail.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr int kDownloadTimeoutMs = 60000;

// Paths written on Windows still come from data and from the ini file.
QString localPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// The library's screen is the widget application: without one there is
// nothing to own a window.
void requireScreen()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

void showWarning(const QString& text)
{
    Notice::show(QMessageBox::Critical, translateText(QStringLiteral("Aviso")), text);
}

// An interpreter is a path to a program file or a program name on PATH.
QString interpreterProgram(const QString& interpreter)
{
    const QString path = localPath(interpreter);
    if (path.isEmpty())
        return QString();
    if (!path.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(path);
    return FileExistsCheck(path, 0, true) ? QFileInfo(path).absoluteFilePath() : QString();
}

// An address rather than a file: "http://...", "mailto:...".
bool isAddress(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(//|[^/\\\\])"));
    return scheme.match(text).hasMatch();
}

bool openDocumentOrAddress(const QString& target)
{
    return isAddress(target) ? DesktopOpener::openAddress(target) : DesktopOpener::openFile(localPath(target));
}

// ------------------------------------------------------------ help

QString firstExisting(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// The suite's help is a folder of HTML pages: a ".chm" name, as the
// programs still write it, stands for its main page.
QString helpMainPage(const QString& helpFile)
{
    if (!helpFile.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive))
        return helpFile;
    const QString base = helpFile.chopped(4);
    const QString page = firstExisting({base + QStringLiteral(".html"), base + QStringLiteral(".htm"),
                                        base + QStringLiteral("/index.html")});
    return page.isEmpty() ? helpFile : page;
}

// A topic as the programs write it ("::/page.htm#anchor") names a
// page beside the main page and an anchor in it; a topic that names no
// page is an anchor of the main page.
QUrl helpTopicUrl(const QString& mainPage, const QString& topic)
{
    QString rest = topic;
    if (rest.startsWith(QLatin1String("::")))
        rest.remove(0, 2);
    rest = localPath(rest);
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);

    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    QString pagePart = hash >= 0 ? rest.left(hash) : rest;
    QString fragment = hash >= 0 ? rest.mid(hash + 1) : QString();
    QString page = mainPage;
    if (!pagePart.isEmpty()) {
        const QString beside = QFileInfo(mainPage).dir().filePath(pagePart);
        if (QFileInfo(beside).isFile())
            page = beside;
        else if (fragment.isEmpty())
            fragment = pagePart;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

// ------------------------------------------------------------ mail merge

// A Word template's name stands for the OpenDocument template of the same name.
QString letterTemplate(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    static const QStringList wordSuffixes = {QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("dot"),
                                             QStringLiteral("dotx")};
    if (!wordSuffixes.contains(suffix, Qt::CaseInsensitive))
        return path;
    return path.left(path.size() - suffix.size()) + QStringLiteral("odt");
}

// The values as a data file of the merge would hold them: as texts, trimmed.
OdtMailMerge::Records recordsOf(AdoRecordset& rs)
{
    OdtMailMerge::Records records;
    for (int i = 0; i < rs.FieldCount(); ++i)
        records.columns << rs.Fields(i).Name();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << trimSpaces(vbText(rs.Fields(i).Value()));
        records.rows << row;
    }
    return records;
}

// The letters are a new document of their own, in the temporary folder,
// named after the template; it stays when the program ends, for the word
// processor that has it open.
QString writeMergedLetters(const QString& templatePath, const OdtMailMerge::Records& records)
{
    const QString name = QFileInfo(templatePath).completeBaseName() + QStringLiteral("_XXXXXX.odt");
    QTemporaryFile merged(QDir(QDir::tempPath()).filePath(name));
    if (!merged.open())
        throw Q4Error(75, QStringLiteral("Path/File access error: ") + merged.fileTemplate());
    OdtMailMerge::merge(templatePath, records, merged);
    if (!merged.flush())
        throw Q4Error(75, QStringLiteral("Path/File access error: ") + merged.fileName());
    merged.setAutoRemove(false);
    return merged.fileName();
}

// ------------------------------------------------------------ mail

// The library's mail server may name its port ("mail.clinica.es:587").
void applyServerSetting(CMail& mail)
{
    static const QRegularExpression hostAndPort(QStringLiteral("^(.+):(\\d{1,5})$"));
    const QRegularExpressionMatch match = hostAndPort.match(mail.SMTPHost());
    if (!match.hasMatch() || match.captured(1).contains(QLatin1Char(':')))
        return;
    mail.setSMTPHost(match.captured(1));
    mail.setSMTPPort(match.captured(2).toInt());
}

// A part of a "mailto:" address: every line break as CR LF, then encoded
// so that it reaches the mail program as written.
QString mailtoPart(const QString& text, const QByteArray& keep = QByteArray())
{
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return QString::fromLatin1(QUrl::toPercentEncoding(normalised, keep));
}

// ------------------------------------------------------------ folders

// The desktop's counterparts of the special folders; empty for those
// that have none.
QString specialFolder(qint32 folder)
{
    const auto location = [](QStandardPaths::StandardLocation where) {
        return QStandardPaths::writableLocation(where);
    };
    switch (folder) {
    case CUniversal::CSIDL_DESKTOP:
    case CUniversal::CSIDL_DESKTOPDIRECTORY:
        return location(QStandardPaths::DesktopLocation);
    case CUniversal::CSIDL_PERSONAL:
        return location(QStandardPaths::DocumentsLocation);
    case CUniversal::CSIDL_PROGRAMS:
    case CUniversal::CSIDL_STARTMENU:
        return location(QStandardPaths::ApplicationsLocation);
    case CUniversal::CSIDL_STARTUP:
        return location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case CUniversal::CSIDL_FONTS:
        return location(QStandardPaths::FontsLocation);
    case CUniversal::CSIDL_TEMPLATES:
        return location(QStandardPaths::TemplatesLocation);
    case CUniversal::CSIDL_APPDATA:
        return location(QStandardPaths::GenericDataLocation);
    case CUniversal::CSIDL_INTERNET_CACHE:
        return location(QStandardPaths::GenericCacheLocation);
    case CUniversal::CSIDL_DRIVES:
        return QDir::rootPath();
    default:
        return QString();
    }
}

QString browseStart(qint32 topFolder)
{
    for (const QString& folder : {specialFolder(topFolder), specialFolder(CUniversal::CSIDL_DESKTOP)}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

QWidget* dialogOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

// ================================================================ documents

void CUniversal::App_Open_Pdf(const QString& sPathPdf)
{
    requireScreen();
    if (!DesktopOpener::openFile(localPath(sPathPdf)))
        qWarning().noquote() << "App_Open_Pdf: no application opened" << sPathPdf;
}

bool CUniversal::App_Open_OfficeFile(const QString& sPathFile)
{
    static const QStringList officeEndings = {QStringLiteral("doc"), QStringLiteral("odt"), QStringLiteral("xls"),
                                              QStringLiteral("ods")};
    const bool isOfficeFile = std::any_of(officeEndings.cbegin(), officeEndings.cend(),
                                          [&](const QString& ending) { return sPathFile.endsWith(ending); });
    if (!isOfficeFile)
        return true;
    const QString path = localPath(sPathFile);
    if (!QFileInfo(path).isFile()) {
        qWarning().noquote() << "App_Open_OfficeFile: no such file" << sPathFile;
        return false;
    }
    return DesktopOpener::openFile(path);
}

bool CUniversal::App_Open_Document(eShell eInterpreter, const QString& sPathFile, const QString& sPathInterpreter)
{
    const QString file = localPath(sPathFile);
    if (eInterpreter != es_IExplorer && !FileExistsCheck(file, 0, false)) {
        showWarning(translateText(QStringLiteral("Archivo no encontrado.")));
        return false;
    }

    switch (eInterpreter) {
    case es_Word:
    case es_Excel: {
        if (sPathInterpreter.isEmpty())
            return DesktopOpener::openFile(file);
        const QString program = interpreterProgram(sPathInterpreter);
        const bool fileFound = FileExistsCheck(file, 0, true);
        if (!program.isEmpty() && fileFound)
            return DesktopOpener::startProgram(program, {QFileInfo(file).absoluteFilePath()});
        if (program.isEmpty()) {
            const QString message = eInterpreter == es_Word ? QStringLiteral("La ruta de Word es incorrecta:")
                                                            : QStringLiteral("La ruta de Excel es incorrecta:");
            showWarning(translateText(message) + QLatin1Char('\n') + sPathInterpreter);
        } else {
            showWarning(translateText(QStringLiteral("La ruta del archivo elegido es incorrecta!")) + QLatin1Char('\n')
                        + sPathFile);
        }
        return false;
    }
    case es_IExplorer: {
        if (sPathInterpreter.isEmpty())
            return openDocumentOrAddress(sPathFile);
        const QString program = interpreterProgram(sPathInterpreter);
        if (program.isEmpty()) {
            showWarning(translateText(QStringLiteral("La ruta de Internet Explorer es incorrecta:")) + QLatin1Char('\n')
                        + sPathInterpreter);
            return false;
        }
        return DesktopOpener::startProgram(program, {isAddress(sPathFile) ? sPathFile : file});
    }
    }
    return true;
}

void CUniversal::App_HtmlHelp(QWidget* oForm, const QString& sFilePath, QString& sPathTopic)
{
    if (!sPathTopic.isEmpty())
        sPathTopic.prepend(QStringLiteral("::"));
    const QString mainPage = helpMainPage(localPath(sFilePath));
    if (!FileExistsCheck(mainPage, 0, true)) {
        showWarning(translateText(QStringLiteral("Archivo no disponible actualmente.")));
        return;
    }
    const QUrl page = helpTopicUrl(mainPage, sPathTopic);
    if (!DesktopOpener::openAddress(page.toString(QUrl::FullyEncoded)))
        qWarning().noquote() << "App_HtmlHelp: no browser opened" << page.toString();
}

void CUniversal::App_HtmlHelp(QWidget* oForm, const QString& sFilePath, const QString& sPathTopic)
{
    QString topic = sPathTopic;
    App_HtmlHelp(oForm, sFilePath, topic);
}

bool CUniversal::App_MailMerge(const QString& sDocTemplate, const QString& sSQL)
{
    WaitCursor hourglass;
    try {
        CAdo* data = LibraryState::instance().currentDataObject;
        if (!data)
            throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();
        if (!data->GetRs(sSQL, rs))
            return false;
        const QString merged = writeMergedLetters(letterTemplate(localPath(sDocTemplate)), recordsOf(*rs));
        if (!DesktopOpener::openFile(merged)) {
            QFile::remove(merged);
            return false;
        }
        return true;
    } catch (const Q4Error& error) {
        qWarning().noquote() << "App_MailMerge:" << sDocTemplate << "-" << error.Number() << error.Description();
    } catch (const std::exception& error) {
        qWarning().noquote() << "App_MailMerge:" << sDocTemplate << "-" << error.what();
    }
    return false;
}

// ================================================================ mail

bool CUniversal::App_Mail(const QString& sFromAddress, const QString& sToAddress, const QString& sSubject,
                          const QString& sBody, const QString& sAttachments)
{
    CMail mail;
    applyServerSetting(mail);
    mail.setDelimiter(QStringLiteral(";"));
    mail.setUseAuthentication(true);
    mail.setFrom(sFromAddress);
    mail.setSubject(sSubject);
    mail.setMessage(sBody);
    mail.setAttachment(sAttachments);
    mail.setAsHTML(true);
    mail.setRecipient(sToAddress);
    mail.Send();
    const bool failed = mail.bSendFail;
    mail.Disconnect();
    return !failed;
}

void CUniversal::App_MailOutlook(qint32 hwnd, const QString& sToAddress, const QString& sSubject, const QString& sBody,
                                 const QString& sCCAddress, const QString& sBCCAddress)
{
    static const QByteArray addressCharacters = QByteArrayLiteral("@,;+");
    const QString address = QStringLiteral("mailto:") + mailtoPart(sToAddress, addressCharacters)
                          + QStringLiteral("?cc=") + mailtoPart(sCCAddress, addressCharacters)
                          + QStringLiteral("&bcc=") + mailtoPart(sBCCAddress, addressCharacters)
                          + QStringLiteral("&subject=") + mailtoPart(sSubject) + QStringLiteral("&body=")
                          + mailtoPart(sBody);
    if (!DesktopOpener::openAddress(address))
        qWarning().noquote() << "App_MailOutlook: no mail program opened";
}

// ================================================================ folders, printers, downloads

QString CUniversal::File_BrowseForFolder(const QString& Title, ShellVirtualFolders TopFolder, qint32 Flags,
                                         const QString& DefaultFolder)
{
    requireScreen();
    if (!Notice::canShowBoxes()) {
        qWarning().noquote() << "File_BrowseForFolder: no display to ask on -" << Title;
        return QString();
    }
    return QFileDialog::getExistingDirectory(dialogOwner(), Title, browseStart(TopFolder),
                                             QFileDialog::ShowDirsOnly);
}

bool CUniversal::Print_SetPrinterDefault(const QString& sPrinterName)
{
    if (sPrinterName.isEmpty())
        return false;
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!printers.contains(sPrinterName, Qt::CaseSensitive))
        return false;
    LibraryState::instance().printerName = sPrinterName;
    return true;
}

bool CUniversal::Ipc_DownloadFile(const QString& sUrl, const QString& sPathLocal)
{
    const QUrl url(sUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    const QString path = localPath(sPathLocal);
    if (path.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(kDownloadTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    bool writeFailed = false;
    const auto store = [&] {
        const QByteArray chunk = reply->readAll();
        if (!writeFailed && file.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), store);
    // The download blocks the caller as it always did; the program's
    // windows keep painting meanwhile.
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    store();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool arrived = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!arrived || writeFailed) {
        if (!writeFailed)
            qWarning().noquote() << "Ipc_DownloadFile:" << url.toDisplayString() << "-" << reply->errorString();
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// ================================================================ small helpers

QObject* CUniversal::App_ObjByName(QObject* oFormOrFormsCollection, const QString& sObjectName)
{
    if (!oFormOrFormsCollection || sObjectName.isEmpty())
        return nullptr;
    const QList<QObject*> controls = oFormOrFormsCollection->findChildren<QObject*>();
    for (QObject* control : controls) {
        if (control->objectName().compare(sObjectName, Qt::CaseInsensitive) == 0)
            return control;
    }
    return nullptr;
}

QObject* CUniversal::App_ObjByName(const QList<QWidget*>& oFormOrFormsCollection, const QString& sObjectName)
{
    for (QWidget* form : oFormOrFormsCollection) {
        if (form && form->objectName() == sObjectName)
            return form;
    }
    return nullptr;
}

// The steps run from 512 down to 1; each takes the total modulo itself,
// so a total from 1024 up also counts its higher bits at the first step.
bool CUniversal::App_EnumHolds(qint32 nTotalOptions, qint32 nOptionToFind)
{
    qint32 total = nTotalOptions;
    for (qint32 step = 1024; step > 1;) {
        step /= 2;
        if (total % step != total && step == nOptionToFind)
            return true;
        total %= step;
    }
    return false;
}

qint32 CUniversal::App_Color(eColor nColor)
{
    return qint32(nColor);
}
