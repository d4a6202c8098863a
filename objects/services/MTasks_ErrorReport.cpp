// The error chain and the error report of MTasks.
#include "MTasks.h"

#include "WaitCursor.h"

#include "CFtp.h"
#include "CUniversal.h"
#include "CUniversal_p.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "Notice.h"
#include "SecretRegistry.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace {

// The error that a report never records (a cancelled automation call).
constexpr qint32 errIgnoredByReport = -2147352560;

// The library's own version, written into every error report.
const char* const kLibraryVersion = "1.0.0";

const char* const kSendQuestion =
    "Se ha producido un fallo en la aplicación.//En caso de seguir experimentando inconvenientes, por//favor "
    "comuníquese con nuestro departamento técnico.//¿Desea enviarnos el informe de error?//(En caso afirmativo, "
    "desactive el cortafuegos temporalmente)";
const char* const kSendFailed =
    "Se ha producido un error al enviar el informe.//Si tiene un cortafuegos, asegúrese de desactivarlo.";

const QString kMask = QStringLiteral("****");

QString crlf()
{
    return QStringLiteral("\r\n");
}

// ------------------------------------------------------------ advice

// Failures whose cause the user can mend: a box says how, and nothing is
// written or sent.
struct Advice
{
    QList<qint32> numbers;
    const char* text;
    QMessageBox::Icon icon;
    const char* title;
};

const Advice kAdvice[] = {
    {{1001},
     "No es posible trabajar con MsXml porque no tiene//las versiones adecuadas de estas librerías.//Instale y "
     "registre en Windows\\System (para W98)//o en Windows\\System32 (para Xp), los siguientes componentes://"
     "Msxml.dll,Msxml3.dll,Msxml3a.dll,Msxml3r.dll",
     QMessageBox::Information, "ER1"},
    {{429},
     "Alguna de las librerías específicas del programa//no es de la versión adecuada o no se encuentra//"
     "correctamente registrada en el sistema.",
     QMessageBox::Information, "ER2"},
    {{7, 727, 743},
     "Su ordenador ha quedado sin recursos. Por favor,//cierre otros programas y reinicie Windows.",
     QMessageBox::Information, "ER3"},
    {{-2147467259},
     "No se puede conectar a la base de datos.//Compruebe://-Los valores del ini.//-Si la red está operativa.//"
     "-Si el servidor no tiene un cortafuegos bloqueando.//-Si usa SqlServer, vea si está en ejecución.//"
     "-La instalación de JET y MDAC.",
     QMessageBox::Warning, "ER4"},
    {{440, 372},
     "Alguna de las dll/ocx que usa la aplicación no es de//la versión adecuada, no se encuentra en el sistema o//"
     "no está correctamente registrada. Esto puede deberse//a la instalación/desinstalación de otro programa en//"
     "este mismo ordenador.",
     QMessageBox::Information, "ER5"},
    {{3219},
     "Existe una falta de compatibilidad entre las dll del MDAC.//Desinstale el MDAC anterior y reinstale el "
     "adecuado a la//aplicación. Luego reinicie. Si usa W98 y persiste el problema,//instale también DCOM.",
     QMessageBox::Information, "ER6"},
    {{484},
     "Problemas al obtener información de la impresora del sistema.//Asegúrese de que la impresora este conectada.",
     QMessageBox::Information, "ER7"},
};

const Advice* adviceFor(qint32 number)
{
    for (const Advice& advice : kAdvice) {
        if (advice.numbers.contains(number))
            return &advice;
    }
    return nullptr;
}

// ------------------------------------------------------------ the account

struct ReportAccount
{
    QString user;
    QString password;
    QString host;

    // "0" is the ini file's value for "no account".
    bool isSet() const { return !host.isEmpty() && host != QLatin1String("0"); }
};

// A user, ":", a password, "@" and a host. The host follows the last "@",
// so a password may hold "@" itself; the user ends at the first ":".
ReportAccount splitAccount(const QString& destination)
{
    ReportAccount account;
    const qsizetype at = destination.lastIndexOf(QLatin1Char('@'));
    const QString credentials = at < 0 ? destination : destination.left(at);
    const qsizetype colon = credentials.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        account.user = credentials.left(colon);
    if (at < 0) {
        account.host = destination;
        return account;
    }
    account.host = destination.mid(at + 1);
    if (colon >= 0)
        account.password = credentials.mid(colon + 1);
    else
        account.user = credentials;
    return account;
}

// What Settings_Ftp handed over; a program that never called it uploads to
// the installation's account in its ini file ("0": none).
QString reportDestination()
{
    const LibraryState& state = LibraryState::instance();
    if (!state.ftpForErrors.isEmpty())
        return state.ftpForErrors;
    if (state.iniPath.isEmpty())
        return QString();
    return IniFile::readString(state.iniPath, QStringLiteral("Console"), QStringLiteral("ErrorReportFtp"),
                               QStringLiteral("0"));
}

// The company name names a file in the server's root folder: it must not
// reach another folder or carry characters no file name holds.
QString remoteReportName(const QString& companyName)
{
    QString name = companyName;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u < 0x20 || (u >= 0x7f && u < 0xa0))
            c = QLatin1Char('_');
    }
    name = trimSpaces(name);
    return name.isEmpty() ? QStringLiteral("ErrorReport.txt")
                          : QStringLiteral("ErrorReport ") + name + QStringLiteral(".txt");
}

// ------------------------------------------------------------ masking

// A name that stands for a password: Password, pwd, MdfPwd, sEmailPwd,
// passwd, sClave.
const QString& passwordName()
{
    static const QString name =
        QStringLiteral("\\w*(?:pwd|passwd|password|clave|contrase(?:ñ|n)a|senha)\\w*(?: de acceso)?");
    return name;
}

bool isPasswordName(const QString& name)
{
    static const QRegularExpression whole(QStringLiteral("^") + passwordName() + QStringLiteral("$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return whole.match(name).hasMatch();
}

// "name = 'value'" (SQL, quotes doubled inside), "name="value"" and
// "name=value" up to the next ";" (connection texts, ini lines).
QString maskAssignments(QString text)
{
    static const QRegularExpression singleQuoted(
        QStringLiteral("(\\b") + passwordName() + QStringLiteral("\\s*=\\s*)'(?:[^']|'')*'"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doubleQuoted(
        QStringLiteral("(\\b") + passwordName() + QStringLiteral("\\s*=\\s*)\"[^\"]*\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral("(\\b") + passwordName() + QStringLiteral("\\s*=\\s*)(?!['\"\\s])[^;\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(singleQuoted, QStringLiteral("\\1'") + kMask + QLatin1Char('\''));
    text.replace(doubleQuoted, QStringLiteral("\\1\"") + kMask + QLatin1Char('"'));
    text.replace(plain, QStringLiteral("\\1") + kMask);
    return text;
}

// "password: X", "Clave de acceso: 'X'" (messages, headers) and
// {"password":"X"} (JSON); the value of the plain form ends at a blank.
QString maskColonForms(QString text)
{
    static const QRegularExpression json(
        QStringLiteral("(\"") + passwordName() + QStringLiteral("\"\\s*:\\s*)\"(?:[^\"\\\\]|\\\\.)*\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(
        QStringLiteral("(\\b") + passwordName() + QStringLiteral("\\s*:\\s*)(['\"])(?:(?!\\2).)*\\2"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(
        QStringLiteral("(\\b") + passwordName() + QStringLiteral("\\s*:[ \\t]*)(?!['\"\\s])\\S+"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(json, QStringLiteral("\\1\"") + kMask + QLatin1Char('"'));
    text.replace(quoted, QStringLiteral("\\1\\2") + kMask + QStringLiteral("\\2"));
    text.replace(plain, QStringLiteral("\\1") + kMask);
    return text;
}

// What a server echoes of the login it was sent: "530 PASS X",
// "AUTH PLAIN X".
QString maskProtocolEchoes(QString text)
{
    static const QRegularExpression pass(QStringLiteral("(\\bPASS[ \\t]+)\\S+"));
    static const QRegularExpression auth(QStringLiteral("(\\bAUTH[ \\t]+(?:PLAIN|LOGIN)[ \\t]+)\\S+"),
                                         QRegularExpression::CaseInsensitiveOption);
    text.replace(pass, QStringLiteral("\\1") + kMask);
    text.replace(auth, QStringLiteral("\\1") + kMask);
    return text;
}

// "scheme://user:password@host".
QString maskUrlPasswords(QString text)
{
    static const QRegularExpression userInfo(QStringLiteral("(\\b[a-z][a-z0-9+.-]*://[^/\\s:@]*:)[^@\\s/]*@"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(userInfo, QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    return text;
}

struct Span
{
    qsizetype start;
    qsizetype length;
};

// The values of a VALUES list that starts at `from` (just after its "("),
// split at the commas outside quotes and parentheses.
QList<Span> insertValues(const QString& text, qsizetype from)
{
    QList<Span> values;
    qsizetype start = from;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('\'')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\''))
                    ++i;
                else
                    quoted = false;
            }
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            values << Span{start, i - start};
            start = i + 1;
        } else if (c == QLatin1Char(')')) {
            values << Span{start, i - start};
            return values;
        }
    }
    values << Span{start, text.size() - start};
    return values;
}

QString bareColumnName(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"'))))
        name = name.mid(1, name.size() - 2);
    return name;
}

// "INSERT INTO t (a, sClave) VALUES ('x', 'secret')": the values of the
// password columns.
QString maskInsertedPasswords(QString text)
{
    static const QRegularExpression insert(
        QStringLiteral("INSERT\\s+INTO\\s+[^(]*?\\(([^)]*)\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = insert.match(text, from);
        if (!m.hasMatch())
            return text;
        const QStringList columns = m.captured(1).split(QLatin1Char(','));
        const QList<Span> values = insertValues(text, m.capturedEnd());
        for (qsizetype i = std::min(columns.size(), values.size()) - 1; i >= 0; --i) {
            if (!isPasswordName(bareColumnName(columns.at(i))))
                continue;
            // The blanks around the value stay where they were.
            qsizetype start = values.at(i).start;
            qsizetype end = start + values.at(i).length;
            while (start < end && text.at(start).isSpace())
                ++start;
            while (end > start && text.at(end - 1).isSpace())
                --end;
            text.replace(start, end - start, QLatin1Char('\'') + kMask + QLatin1Char('\''));
        }
        from = m.capturedEnd();
    }
}

// Key/value rows ("sDato = 'sEmailPwd'", "VALUES (1, 'MdfPwd', 'x')"): in a
// line that names a password key, every other quoted text is its value.
QString maskKeyValueRows(const QString& text)
{
    static const QRegularExpression literal(QStringLiteral("'((?:[^'\\r\\n]|'')*)'"));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        bool namesPassword = false;
        for (const QRegularExpressionMatch& m : literal.globalMatch(line)) {
            if (isPasswordName(m.captured(1)))
                namesPassword = true;
        }
        if (!namesPassword)
            continue;
        QString masked;
        qsizetype last = 0;
        for (const QRegularExpressionMatch& m : literal.globalMatch(line)) {
            masked += line.mid(last, m.capturedStart() - last);
            masked += isPasswordName(m.captured(1)) || m.captured(1) == kMask ? m.captured(0)
                                                                              : QLatin1Char('\'') + kMask + QLatin1Char('\'');
            last = m.capturedEnd();
        }
        line = masked + line.mid(last);
    }
    return lines.join(QLatin1Char('\n'));
}

// The passwords the library itself and the session's objects hold,
// wherever a text quotes them.
QString maskKnownPasswords(const QString& text)
{
    const LibraryState& state = LibraryState::instance();
    SecretRegistry::Add(splitAccount(state.ftpForErrors).password);
    SecretRegistry::Add(state.mailDefaults.password);
    return SecretRegistry::Mask(text);
}

// ------------------------------------------------------------ the block

struct ReportFacts
{
    qint32 number = 0;
    QString description;  // the error's own, a line break and the caller's text
    QString source;
    QString libraryVersion;
    QString programName;
    QString programVersion;
    QDateTime when;
    QString computerName;
    QString systemName;
    qint32 resources = -1;
};

// Major, minor and revision of a version text, as three numbers.
QString threeNumbers(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(i < parts.size() ? parts.at(i).toUInt() : 0u);
    return numbers.join(QLatin1Char('.'));
}

QString programFileName()
{
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? QCoreApplication::applicationName() : QFileInfo(path).fileName();
}

ReportFacts collectFacts(const QString& detail, const Q4Error& error)
{
    CUniversal universal;
    ReportFacts facts;
    facts.number = error.Number();
    facts.description = error.Description() + crlf() + detail;
    facts.source = error.Source();
    facts.libraryVersion = QString::fromLatin1(kLibraryVersion);
    facts.programName = programFileName();
    facts.programVersion = threeNumbers(QCoreApplication::applicationVersion());
    facts.when = QDateTime::currentDateTime();
    facts.computerName = ComputerNameRead();
    facts.systemName = universal.OS_WindowsVersion();
    facts.resources = universal.OS_SystemResourcesW98(true);
    return facts;
}

QString reportTimestamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMdd HHmm"));
}

// The form the program shows: the active MDI child of a host window, else
// the active window.
QWidget* activeForm()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    if (const QMdiArea* area = window->findChild<QMdiArea*>()) {
        if (QMdiSubWindow* child = area->activeSubWindow())
            return child->widget() ? child->widget() : child;
    }
    return window;
}

// While a form loads, its controls are not yet the user's: no name then.
QString activeControlName(const QString& procedure)
{
    if (procedure.toUpper().endsWith(QLatin1String("FORM_LOAD")))
        return QString();
    const QWidget* form = activeForm();
    if (!form)
        return QString();
    const QWidget* control = form->focusWidget();
    return control && control != form ? control->objectName() : QString();
}

QString reportBlock(const ReportFacts& facts, const QString& procedure, const QString& controlName)
{
    QStringList lines;
    lines << QStringLiteral("[EXE: ") + facts.programName + QLatin1Char(' ') + facts.programVersion
                 + QStringLiteral(" DLL: ") + facts.libraryVersion + QLatin1Char(']');
    lines << QStringLiteral("Máquina: ") + facts.computerName;
    lines << QStringLiteral("SistOper: ") + facts.systemName;
    lines << QStringLiteral("Recursos: ") + QString::number(facts.resources) + QLatin1Char('%');
    lines << QStringLiteral("Fecha: ") + reportTimestamp(facts.when);
    lines << QStringLiteral("Origen: ") + facts.source;
    lines << QStringLiteral("Proced: ") + procedure;
    lines << QStringLiteral("Control: ") + controlName;
    lines << QStringLiteral("Error: ") + QString::number(facts.number) + QLatin1Char(' ') + facts.description;
    // The text ends with a line break and the writing adds one more, so an
    // empty line follows every block.
    return MaskPasswords(lines.join(crlf()) + crlf()) + crlf();
}

// One open, one write and one close per block, so that blocks of several
// programs appending to the same file follow each other whole.
void appendToErrorReport(const QString& block)
{
    QFile file(ErrorReportFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning().noquote() << "ErrorReportBuild: cannot write" << file.fileName() << "-" << file.errorString();
        return;
    }
    const QByteArray bytes = block.toUtf8();
    if (file.write(bytes) != bytes.size())
        qWarning().noquote() << "ErrorReportBuild: incomplete write to" << file.fileName();
}

// ------------------------------------------------------------ sending

bool userWantsToSend(const ReportFacts& facts)
{
    const QString title = translateText(QStringLiteral("Informe de Errores (")) + reportTimestamp(facts.when)
                          + QLatin1Char(')');
    return Notice::ask(QMessageBox::Warning, title, translateText(QString::fromUtf8(kSendQuestion)),
                       QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// The whole file, with every earlier block, into the server's root folder.
bool uploadReport(const ReportAccount& account, const QString& remoteName)
{
    if (!account.isSet()) {
        qWarning().noquote() << "ErrorReportBuild: no error-report account is set";
        return false;
    }
    CFtp ftp;
    // Only the upload's result counts: a failed connection fails it too.
    ftp.OpenConnection(account.host, account.user, account.password);
    const bool sent = ftp.FTPUploadFile(ErrorReportFilePath(), remoteName);
    if (!sent)
        qWarning().noquote() << "ErrorReportBuild: upload failed -" << MaskPasswords(ftp.GetLastErrorMessage());
    return sent;
}

void offerToSend(const ReportFacts& facts, const QString& companyName, WaitCursor& cursor)
{
    if (!userWantsToSend(facts))
        return;
    cursor.show();
    if (!uploadReport(splitAccount(reportDestination()), remoteReportName(companyName)))
        Notice::show(QMessageBox::Warning, translateText(QStringLiteral("Aviso")),
                     translateText(QString::fromUtf8(kSendFailed)));
}

// From the advice on, a failing step is passed over and the next one runs:
// the report must never become a second failure of its own.
template<typename Step>
void tryStep(const char* name, Step step)
{
    try {
        step();
    } catch (const Q4Error& e) {
        qWarning().noquote() << "ErrorReportBuild:" << name << "failed -" << e.Number() << MaskPasswords(e.Description());
    } catch (const std::exception& e) {
        qWarning().noquote() << "ErrorReportBuild:" << name << "failed -" << MaskPasswords(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// ==================================================================== chain

// The chain travels inside the error: an error that arises here starts a
// new one, so a later error never carries the procedures of an earlier.
// The new chain ends with the error's own description, the reason the
// engine or the file system gave, unless the detail already tells it.
void RaiseWithContext(const QString& procedure, const QString& detail, const Q4Error& error)
{
    QString chain = error.Description();
    if (!error.isTraced() && detail.contains(chain))
        chain.clear();
    throw Q4Error::traced(error.Number(), procedure + QLatin1Char(' ') + detail + QStringLiteral(" -> ") + chain,
                          error.Source());
}

// =================================================================== report

quint8 ErrorReportBuild(const QString& procedure, const QString& detail, const QString& extra, const Q4Error& error)
{
    const LibraryState& state = LibraryState::instance();
    if (!state.entrySetUp)
        return 0;
    if (error.Number() == errIgnoredByReport)
        return 1;

    const ReportFacts facts = collectFacts(detail, error);

    if (const Advice* advice = adviceFor(facts.number)) {
        tryStep("advice", [&] {
            Notice::show(advice->icon, QString::fromLatin1(advice->title),
                         translateText(QString::fromUtf8(advice->text)));
        });
        return 0;
    }

    QString controlName;
    tryStep("control", [&] { controlName = activeControlName(procedure); });
    tryStep("write", [&] {
        appendToErrorReport(reportBlock(facts, procedure, controlName));
        QCoreApplication::processEvents();
    });

    WaitCursor cursor(WaitCursor::ws_Later);
    if (state.debugLevel != 0)
        tryStep("send", [&] { offerToSend(facts, extra, cursor); });

    cursor.restore();
    QCoreApplication::processEvents();
    return 0;
}

QString ErrorReportFilePath()
{
    const QString iniPath = LibraryState::instance().iniPath;
    if (iniPath.isEmpty())
        return QString();
    return CUniversal().File_DirsUp(iniPath, 1) + QStringLiteral("/ErrorReport.txt");
}

QString MaskPasswords(const QString& text)
{
    // By value first: a form that ends its value at a blank would leave
    // the rest of a password with blanks unmatched.
    QString masked = maskKnownPasswords(text);
    masked = maskInsertedPasswords(masked);
    masked = maskKeyValueRows(masked);
    masked = maskAssignments(masked);
    masked = maskColonForms(masked);
    masked = maskProtocolEchoes(masked);
    return maskUrlPasswords(masked);
}
