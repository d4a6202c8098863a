// The error report: advice for known failures, the block appended beside
// the ini file, the question and the upload to a real FTP server on
// 127.0.0.1 (the system's pyftpdlib), the trace, the masking of passwords
// and the error chain. Boxes cannot be answered on the offscreen platform:
// the library logs them, and the tests read that log.
#include "CAdo.h"
#include "CEntry.h"
#include "CFtp.h"
#include "CMail.h"
#include "CUniversal.h"

#include "ServicesFixture.h"

#include "IniFile.h"
#include "LibraryState.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TestDatabases.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// ------------------------------------------------------------ the log

// What the library logged while a test ran: the boxes it could not show.
class LogCapture
{
public:
    LogCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::collect);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }

    static QString all() { return s_messages.join(QLatin1Char('\n')); }
    static bool has(const QString& text) { return all().contains(text); }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages << message; }

    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

// ------------------------------------------------------------ FTP server

// The server reads the account from its standard input, so the password
// shows on no command line.
const char* const serverScript = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home = sys.argv[1]
user = sys.stdin.readline().rstrip("\n")
password = sys.stdin.readline().rstrip("\n")
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever(handle_exit=True)
)PY";

class FtpServer
{
public:
    ~FtpServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start(const QString& user, const QString& password)
    {
        const QString script = m_dir.filePath(QStringLiteral("server.py"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(serverScript) < 0)
            return false;
        file.close();
        QDir().mkpath(home());
        m_process.start(QStringLiteral("/usr/bin/python3"), {script, home()});
        if (!m_process.waitForStarted(10000))
            return false;
        m_process.write((user + QLatin1Char('\n') + password + QLatin1Char('\n')).toUtf8());
        QDeadlineTimer deadline(20000);
        QByteArray out;
        while (!out.contains('\n') && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        m_port = quint16(out.trimmed().toUInt());
        return m_port != 0;
    }

    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// ------------------------------------------------------------ fixture

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ReportTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        LibraryState::instance() = LibraryState();
        m_savedAnswer = Notice::unattendedAnswer();
        m_savedVersion = QCoreApplication::applicationVersion();
        QLocale::setDefault(QLocale(QStringLiteral("es_ES")));
    }

    void TearDown() override
    {
        Notice::setUnattendedAnswer(m_savedAnswer);
        QCoreApplication::setApplicationVersion(m_savedVersion);
        ServicesTest::TearDown();
    }

    // The program's start-up: an ini file with those Console keys, then the
    // library entry.
    void startProgram(const QString& debug, const std::optional<QString>& errorReportFtp = std::nullopt)
    {
        IniFile ini(iniPath());
        ini.setValue(QStringLiteral("Console"), QStringLiteral("Debug"), debug);
        if (errorReportFtp)
            ini.setValue(QStringLiteral("Console"), QStringLiteral("ErrorReportFtp"), *errorReportFtp);
        ASSERT_TRUE(ini.save());
        m_entry.Setup(QCoreApplication::instance(), iniPath());
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("Orvela.ini")); }
    QString reportPath() const { return m_dir.filePath(QStringLiteral("ErrorReport.txt")); }
    QString reportText() const { return readText(reportPath()); }

    QTemporaryDir m_dir;
    CEntry m_entry;
    CUniversal m_u;
    LogCapture m_log;

private:
    QMessageBox::StandardButton m_savedAnswer = QMessageBox::No;
    QString m_savedVersion;
};

const QString kQuestionTitle = QStringLiteral("Informe de Errores (");
const QString kSendFailed = QStringLiteral("Se ha producido un error al enviar el informe.");

// ------------------------------------------------------------ the block

TEST_F(ReportTest, BlockHasItsElevenLinesBesideTheIniFile)
{
    startProgram(QStringLiteral("0"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.2.17"));
    const QString before = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HHmm"));
    const quint8 result = m_u.App_ErrorReport(
        Q4Error(errObjectNotSet, QStringLiteral("Variable de objeto no establecida"), QStringLiteral("ovClientes")),
        QStringLiteral("Cliente::Save"), QStringLiteral("nIdCliente=12\r\nsCliente=Ana"), QStringLiteral("Clinica Sol"));
    const QString after = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HHmm"));
    EXPECT_EQ(result, 0);

    const QString report = reportText();
    ASSERT_TRUE(report.endsWith(QStringLiteral("\r\n\r\n"))) << report.toStdString();
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    // Eleven lines (the caller's text here spans two) and the end of the file.
    ASSERT_EQ(lines.size(), 13) << report.toStdString();
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(lines[0], QStringLiteral("[EXE: ") + program + QStringLiteral(" 3.2.17 DLL: 1.0.0]"));
    EXPECT_EQ(lines[1], QStringLiteral("Máquina: ") + ComputerNameRead());
    EXPECT_EQ(lines[2], QStringLiteral("SistOper: ") + m_u.OS_WindowsVersion());
    EXPECT_EQ(lines[3], QStringLiteral("Recursos: -1%"));
    ASSERT_TRUE(lines[4].startsWith(QStringLiteral("Fecha: ")));
    const QString stamp = lines[4].mid(7);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8} \\d{4}$")).match(stamp).hasMatch()) << stamp.toStdString();
    EXPECT_TRUE(stamp >= before && stamp <= after) << stamp.toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("Origen: ovClientes"));
    EXPECT_EQ(lines[6], QStringLiteral("Proced: Cliente::Save"));
    EXPECT_EQ(lines[7], QStringLiteral("Control: "));
    EXPECT_EQ(lines[8], QStringLiteral("Error: 91 Variable de objeto no establecida"));
    EXPECT_EQ(lines[9], QStringLiteral("nIdCliente=12"));
    EXPECT_EQ(lines[10], QStringLiteral("sCliente=Ana"));
    EXPECT_EQ(lines[11], QString());
    EXPECT_EQ(lines[12], QString());
    EXPECT_FALSE(LogCapture::has(kQuestionTitle)) << "debug level 0 asks nothing";

    // The file only grows: a second block follows the first whole.
    m_u.App_ErrorReport(Q4Error(errFileNotFound, QStringLiteral("No se ha encontrado el archivo")),
                        QStringLiteral("Mascota::Load"));
    const QString both = reportText();
    EXPECT_TRUE(both.startsWith(report));
    EXPECT_TRUE(both.mid(report.size()).startsWith(QStringLiteral("[EXE: ")));
    EXPECT_TRUE(both.endsWith(QStringLiteral("Proced: Mascota::Load\r\nControl: \r\nError: 53 No se ha encontrado el archivo\r\n\r\n\r\n")))
        << both.toStdString();
}

TEST_F(ReportTest, ReportsTheErrorInFlightInsideTheHandler)
{
    startProgram(QStringLiteral("0"));
    quint8 result = 9;
    try {
        throw Q4Error(errTypeMismatch, QStringLiteral("No coinciden los tipos"), QStringLiteral("Q4Objects"));
    } catch (const Q4Error&) {
        result = m_u.App_ErrorReport(QStringLiteral("Factura::Calcular"), QStringLiteral("nLinea=3"));
    }
    EXPECT_EQ(result, 0);
    const QString report = reportText();
    EXPECT_TRUE(report.contains(QStringLiteral("Origen: Q4Objects\r\nProced: Factura::Calcular\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("Error: 13 No coinciden los tipos\r\nnLinea=3\r\n")));
}

TEST_F(ReportTest, NothingHappensBeforeSetUpOrForTheErrorNeverReported)
{
    m_entry.Setup(nullptr, iniPath());
    EXPECT_EQ(m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save")), 0);
    EXPECT_FALSE(QFile::exists(reportPath()));

    startProgram(QStringLiteral("2"));
    EXPECT_EQ(m_u.App_ErrorReport(Q4Error(-2147352560, QStringLiteral("x")), QStringLiteral("Cliente::Save")), 1);
    EXPECT_FALSE(QFile::exists(reportPath()));
    EXPECT_EQ(LogCapture::all(), QString()) << "no box either";
}

// ------------------------------------------------------------ advice

TEST_F(ReportTest, KnownFailuresGetAdviceAndNoReport)
{
    startProgram(QStringLiteral("2"));
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    const struct
    {
        qint32 number;
        const char* title;
        const char* text;
    } cases[] = {
        {1001, "ER1", "No es posible trabajar con MsXml porque no tiene\r\nlas versiones adecuadas"},
        {429, "ER2", "Alguna de las librerías específicas del programa\r\nno es de la versión adecuada"},
        {7, "ER3", "Su ordenador ha quedado sin recursos. Por favor,\r\ncierre otros programas"},
        {727, "ER3", "Su ordenador ha quedado sin recursos."},
        {743, "ER3", "Su ordenador ha quedado sin recursos."},
        {-2147467259, "ER4", "No se puede conectar a la base de datos.\r\nCompruebe:\r\n-Los valores del ini."},
        {440, "ER5", "Alguna de las dll/ocx que usa la aplicación no es de\r\nla versión adecuada"},
        {372, "ER5", "Alguna de las dll/ocx"},
        {3219, "ER6", "Existe una falta de compatibilidad entre las dll del MDAC."},
        {484, "ER7", "Problemas al obtener información de la impresora del sistema.\r\nAsegúrese"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(m_u.App_ErrorReport(Q4Error(c.number, QStringLiteral("fallo")), QStringLiteral("Cliente::Save")), 0);
        EXPECT_TRUE(LogCapture::has(QString::fromLatin1(c.title) + QStringLiteral(" - ") + QString::fromUtf8(c.text)))
            << c.number << ": " << LogCapture::all().toStdString();
        EXPECT_FALSE(LogCapture::has(kQuestionTitle)) << c.number;
        EXPECT_FALSE(QFile::exists(reportPath())) << c.number;
    }

    // A number next to them gets the report.
    m_u.App_ErrorReport(Q4Error(430, QStringLiteral("fallo")), QStringLiteral("Cliente::Save"));
    EXPECT_TRUE(reportText().contains(QStringLiteral("Error: 430 fallo")));
}

TEST_F(ReportTest, AdviceSpeaksTheSessionLanguage)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    CAdo ado;
    ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
    ado.Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ("
                               "'Alguna de las librerías específicas del programa//no es de la versión adecuada o no "
                               "se encuentra//correctamente registrada en el sistema.', "
                               "'A library of the program//is not of the right version.', '')"));
    IniFile ini(iniPath());
    ini.setValue(QStringLiteral("Console"), QStringLiteral("Debug"), QStringLiteral("0"));
    ASSERT_TRUE(ini.save());
    m_entry.Setup(QCoreApplication::instance(), iniPath());
    ASSERT_EQ(ado.Lang(), QStringLiteral("en"));

    m_u.App_ErrorReport(Q4Error(429, QStringLiteral("x")), QStringLiteral("Cliente::Save"));
    EXPECT_TRUE(LogCapture::has(QStringLiteral("ER2 - A library of the program\r\nis not of the right version.")))
        << LogCapture::all().toStdString();
}

// ------------------------------------------------------------ control line

TEST_F(ReportTest, ControlLineNamesTheFocusedControlOfTheActiveForm)
{
    startProgram(QStringLiteral("0"));
    QMainWindow host;
    auto* area = new QMdiArea;
    host.setCentralWidget(area);
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("Cliente"));
    auto* name = new QLineEdit(card);
    name->setObjectName(QStringLiteral("txtNombre_TX"));
    area->addSubWindow(card)->show();
    host.show();
    QApplication::setActiveWindow(&host);
    area->setActiveSubWindow(area->subWindowList().first());
    name->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &host);

    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save"));
    EXPECT_TRUE(reportText().contains(QStringLiteral("\r\nControl: txtNombre_TX\r\n"))) << reportText().toStdString();

    // While a form loads its controls are not the user's yet.
    QFile::remove(reportPath());
    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Form_Load"));
    EXPECT_TRUE(reportText().contains(QStringLiteral("\r\nControl: \r\n"))) << reportText().toStdString();
}

// ------------------------------------------------------------ passwords

TEST_F(ReportTest, NoPasswordReachesTheFile)
{
    startProgram(QStringLiteral("2"));
    m_entry.Settings_Ftp(QStringLiteral("informes:ftp-S3creto@ftp.clinica.test"));
    m_entry.Settings_Email(QStringLiteral("smtp.clinica.test"), QStringLiteral("recepcion"), QStringLiteral("m41l-Secreto"));

    const QString description = QStringLiteral(
        "CAdo::Connection Provider=SQLOLEDB;User ID=sa;Password=s3cr3t;Data Source=srv -> ");
    const QString detail = QStringLiteral(
        "SQL=UPDATE Usuarios SET sClave = 'n''ueva' WHERE sUsuario = 'ana'\r\n"
        "SQL=INSERT INTO Usuarios (sUsuario, [sClave], nIdSucursal) VALUES ('luis', 'p@ss, (1)', 1)\r\n"
        "SQL=UPDATE ConfiguracionSucursales SET sValor = 'correoPw9' WHERE sDato = 'sEmailPwd'\r\n"
        "MdfPwd=xyzzy42\r\n"
        "ftp://informes:urlPass77@ftp.clinica.test/\r\n"
        "La cuenta del servidor ftp-S3creto y la del correo m41l-Secreto");
    m_u.App_ErrorReport(Q4Error::traced(errSyntax, description, QStringLiteral("uid=sa;pwd=other1")),
                        QStringLiteral("CAdo::Setup"), detail, QStringLiteral("Clinica"));
    m_u.App_Trace(QStringLiteral("ovClientes"), QStringLiteral("G"), QStringLiteral("Init"),
                  QStringLiteral("Conectando con Password=traza123;Server=srv"));

    const QString report = reportText();
    ASSERT_FALSE(report.isEmpty());
    for (const char* secret : {"s3cr3t", "n''ueva", "ueva", "p@ss", "correoPw9", "xyzzy42", "urlPass77", "ftp-S3creto",
                               "m41l-Secreto", "other1", "traza123"})
        EXPECT_FALSE(report.contains(QString::fromLatin1(secret))) << secret << "\n" << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("User ID=sa;Password=****;Data Source=srv -> ")));
    EXPECT_TRUE(report.contains(QStringLiteral("SET sClave = '****' WHERE sUsuario = 'ana'")));
    EXPECT_TRUE(report.contains(QStringLiteral("VALUES ('luis', '****', 1)")));
    EXPECT_TRUE(report.contains(QStringLiteral("SET sValor = '****' WHERE sDato = 'sEmailPwd'")));
    EXPECT_TRUE(report.contains(QStringLiteral("MdfPwd=****\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("ftp://informes:****@ftp.clinica.test/")));
    EXPECT_TRUE(report.contains(QStringLiteral("Origen: uid=sa;pwd=****\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("|G|Init|Conectando con Password=****;Server=srv\r\n")));
    EXPECT_FALSE(LogCapture::has(QStringLiteral("S3creto")));
}

TEST_F(ReportTest, PasswordsTheSessionsObjectsHoldAreHiddenInEveryForm)
{
    startProgram(QStringLiteral("0"));
    CMail mail;
    mail.setPassword(QStringLiteral("Smtp-Zx81"));
    CFtp ftp;
    ftp.OpenConnection(QStringLiteral("127.0.0.1:1"), QStringLiteral("informes"), QStringLiteral("Ftp Qw77"));
    CAdo ado;
    ado.Setup(0, TestDatabases::newSqliteFile(), QStringLiteral("sa"), QStringLiteral("Db-Kp42"));

    const QString smtpBase64 = QString::fromLatin1(QByteArrayLiteral("Smtp-Zx81").toBase64());
    const QString detail = QStringLiteral(
                               "password: Smtp-Zx81\r\n"
                               "{\"user\":\"ana\",\"password\":\"Json-Vb11\"}\r\n"
                               "Clave de acceso: Clave-Mn33\r\n"
                               "Contraseña: 'Quoted-Ty55'\r\n"
                               "530 PASS Echo-Gh66 rejected\r\n"
                               "AUTH PLAIN AGFuYQBTbXRwLVp4ODE=\r\n"
                               "334 ")
        + smtpBase64
        + QStringLiteral("\r\n"
                         "the server said Ftp Qw77 twice: Ftp Qw77\r\n"
                         "Data Source=srv;Db-Kp42 in a chain");
    m_u.App_ErrorReport(Q4Error(errSyntax, QStringLiteral("Login failed: Smtp-Zx81")), QStringLiteral("Mail::Send"),
                        detail);

    const QString report = reportText();
    ASSERT_FALSE(report.isEmpty());
    for (const QString& secret : {QStringLiteral("Smtp-Zx81"), QStringLiteral("Json-Vb11"), QStringLiteral("Clave-Mn33"),
                                  QStringLiteral("Quoted-Ty55"), QStringLiteral("Echo-Gh66"),
                                  QStringLiteral("AGFuYQBTbXRwLVp4ODE="), smtpBase64, QStringLiteral("Qw77"),
                                  QStringLiteral("Db-Kp42")})
        EXPECT_FALSE(report.contains(secret)) << secret.toStdString() << "\n" << report.toStdString();
    // What is not a password stays readable.
    EXPECT_TRUE(report.contains(QStringLiteral("\"user\":\"ana\",\"password\":\"****\""))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("530 PASS **** rejected")));
    EXPECT_TRUE(report.contains(QStringLiteral("Contraseña: '****'")));
    EXPECT_TRUE(report.contains(QStringLiteral("Data Source=srv;**** in a chain")));
    EXPECT_FALSE(ftp.GetLastErrorMessage().contains(QStringLiteral("Qw77")));
}

// ------------------------------------------------------------ the chain

[[noreturn]] void openDatabase()
{
    try {
        try {
            throw Q4Error(errUnspecified, QStringLiteral("unable to open database file"), QStringLiteral("SQLite"));
        } catch (const Q4Error& e) {
            RaiseWithContext(QStringLiteral("CAdo::Connection"), e.Description(), e);
        }
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::Setup"), QString(), e);
    }
}

[[noreturn]] void readClients()
{
    try {
        throw Q4Error(errNoTable, QStringLiteral("no such table: Clientes"), QStringLiteral("SQLite"));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("CAdo::GetRs"), e.Description() + QStringLiteral("  SQL=SELECT * FROM Clientes"), e);
    }
}

TEST_F(ReportTest, ALaterErrorCarriesOnlyItsOwnChain)
{
    startProgram(QStringLiteral("0"));
    QString first;
    try {
        openDatabase();
    } catch (const Q4Error& e) {
        first = e.Description();
        // Reported through the handler as the programs do (the advice for a
        // failed connection would write nothing, so the report is of 91).
        m_u.App_ErrorReport(Q4Error::traced(errObjectNotSet, e.Description(), e.Source()), QStringLiteral("G::Init"));
    }
    EXPECT_EQ(first, QStringLiteral("CAdo::Setup  -> CAdo::Connection unable to open database file -> "));

    QString second;
    try {
        readClients();
    } catch (const Q4Error& e) {
        second = e.Description();
        m_u.App_ErrorReport(QStringLiteral("Cliente::Load"));
    }
    EXPECT_EQ(second, QStringLiteral("CAdo::GetRs no such table: Clientes  SQL=SELECT * FROM Clientes -> "));

    const QString report = reportText();
    const qsizetype secondBlock = report.indexOf(QStringLiteral("Proced: Cliente::Load"));
    ASSERT_GT(secondBlock, 0) << report.toStdString();
    const QString last = report.mid(secondBlock);
    EXPECT_TRUE(last.contains(QStringLiteral("Error: ") + QString::number(errNoTable)
                              + QStringLiteral(" CAdo::GetRs no such table: Clientes  SQL=SELECT * FROM Clientes -> \r\n")));
    EXPECT_FALSE(last.contains(QStringLiteral("CAdo::Setup")));
    EXPECT_FALSE(last.contains(QStringLiteral("CAdo::Connection")));
}

// ------------------------------------------------------------ trace

TEST_F(ReportTest, TraceLinesOnlyAtLevelTwo)
{
    startProgram(QStringLiteral("1"));
    m_u.App_Trace(QStringLiteral("ovCaja"), QStringLiteral("Caja"), QStringLiteral("Cerrar"), QStringLiteral("paso 1"));
    EXPECT_FALSE(QFile::exists(reportPath()));

    startProgram(QStringLiteral("2"));
    m_u.App_Trace(QStringLiteral("ovCaja"), QStringLiteral("Caja"), QStringLiteral("Cerrar"), QStringLiteral("paso 1"));
    m_u.App_Trace(QStringLiteral("ovCaja"), QStringLiteral("Caja"), QStringLiteral("Cerrar"), QStringLiteral("paso 2"));
    const QStringList lines = reportText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << reportText().toStdString();
    const QRegularExpression trace(QStringLiteral("^Trace: \\d{12}\\|ovCaja\\|Caja\\|Cerrar\\|paso (\\d)$"));
    EXPECT_EQ(trace.match(lines[0]).captured(1), QStringLiteral("1")) << lines[0].toStdString();
    EXPECT_EQ(trace.match(lines[1]).captured(1), QStringLiteral("2")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());
}

TEST_F(ReportTest, TraceIntoAFolderThatIsNotThereFails)
{
    const QString missing = m_dir.filePath(QStringLiteral("no-such-folder/Orvela.ini"));
    m_entry.Setup(QCoreApplication::instance(), m_dir.filePath(QStringLiteral("Orvela.ini")));
    LibraryState::instance().debugLevel = 2;
    LibraryState::instance().iniPath = missing;
    try {
        m_u.App_Trace(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"));
        ADD_FAILURE() << "no error";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), 75);
    }
}

// ------------------------------------------------------------ question

TEST_F(ReportTest, AnsweringNoWritesTheBlockAndSendsNothing)
{
    FtpServer server;
    ASSERT_TRUE(server.start(QStringLiteral("informes"), QStringLiteral("clave")));
    startProgram(QStringLiteral("1"), QStringLiteral("informes:clave@") + server.address());
    Notice::setUnattendedAnswer(QMessageBox::No);

    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save"),
                        QString(), QStringLiteral("Clinica"));
    EXPECT_TRUE(reportText().contains(QStringLiteral("Proced: Cliente::Save")));
    EXPECT_TRUE(LogCapture::has(kQuestionTitle)) << LogCapture::all().toStdString();
    EXPECT_TRUE(LogCapture::has(QStringLiteral("¿Desea enviarnos el informe de error?")));
    EXPECT_FALSE(LogCapture::has(kSendFailed));
    EXPECT_TRUE(QDir(server.home()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ReportTest, AnUnwritableFileStillAsks)
{
    startProgram(QStringLiteral("1"));
    LibraryState::instance().iniPath = m_dir.filePath(QStringLiteral("no-such-folder/Orvela.ini"));
    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save"));
    EXPECT_TRUE(LogCapture::has(kQuestionTitle));
}

// ------------------------------------------------------------ upload

TEST_F(ReportTest, YesUploadsTheWholeFileToTheIniAccount)
{
    // A password with "@" in it: the host follows the last "@".
    const QString password = QStringLiteral("p@ss:w0rd@1");
    FtpServer server;
    ASSERT_TRUE(server.start(QStringLiteral("informes"), password));
    startProgram(QStringLiteral("1"), QStringLiteral("informes:") + password + QLatin1Char('@') + server.address());
    Notice::setUnattendedAnswer(QMessageBox::Yes);

    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("primero")), QStringLiteral("Cliente::Save"),
                        QString(), QStringLiteral("Clinica Sol/Luna"));
    m_u.App_ErrorReport(Q4Error(errFileNotFound, QStringLiteral("segundo")), QStringLiteral("Mascota::Load"),
                        QString(), QStringLiteral("  Clinica Sol/Luna\\Este\x07  "));
    EXPECT_FALSE(LogCapture::has(kSendFailed)) << LogCapture::all().toStdString() << server.errors().toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Both landed in the root folder; no folder was made of the name.
    QDir home(server.home());
    EXPECT_EQ(home.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(home.entryList(QDir::Files),
              (QStringList{QStringLiteral("ErrorReport Clinica Sol_Luna.txt"),
                           QStringLiteral("ErrorReport Clinica Sol_Luna_Este_.txt")}));
    const QString local = reportText();
    EXPECT_EQ(readText(home.filePath(QStringLiteral("ErrorReport Clinica Sol_Luna_Este_.txt"))), local)
        << "the whole file, every block";
    EXPECT_TRUE(local.contains(QStringLiteral("primero")) && local.contains(QStringLiteral("segundo")));
    EXPECT_FALSE(LogCapture::has(password));
}

TEST_F(ReportTest, SettingsFtpOverridesTheIniAccountAndNamesWithoutCompany)
{
    FtpServer server;
    ASSERT_TRUE(server.start(QStringLiteral("soporte"), QStringLiteral("s0porte")));
    startProgram(QStringLiteral("2"), QStringLiteral("0"));
    m_entry.Settings_Ftp(QStringLiteral("soporte:s0porte@") + server.address());
    Notice::setUnattendedAnswer(QMessageBox::Yes);

    m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save"));
    EXPECT_FALSE(LogCapture::has(kSendFailed)) << LogCapture::all().toStdString();
    EXPECT_EQ(QDir(server.home()).entryList(QDir::Files), QStringList{QStringLiteral("ErrorReport.txt")});
}

TEST_F(ReportTest, AFailedUploadWarnsTheUser)
{
    FtpServer server;
    ASSERT_TRUE(server.start(QStringLiteral("informes"), QStringLiteral("buena")));
    Notice::setUnattendedAnswer(QMessageBox::Yes);

    // A wrong password, no account at all ("0") and an account without a
    // host.
    for (const QString& account : {QStringLiteral("informes:mala-clave@") + server.address(), QStringLiteral("0"),
                                   QStringLiteral("informes:mala-clave@")}) {
        LogCapture log;
        startProgram(QStringLiteral("1"), account);
        m_u.App_ErrorReport(Q4Error(errObjectNotSet, QStringLiteral("x")), QStringLiteral("Cliente::Save"));
        EXPECT_TRUE(LogCapture::has(QStringLiteral("Aviso - ") + kSendFailed)) << account.toStdString() << "\n"
                                                                                  << LogCapture::all().toStdString();
        EXPECT_FALSE(LogCapture::has(QStringLiteral("mala-clave")));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(QDir(server.home()).entryList(QDir::Files).isEmpty());
}

} // namespace
