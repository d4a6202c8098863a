/*
 * Builds and tears down the session in which the viewer tests run, inside the test process itself.
 * The constructor makes the folders, points the globals of G at them, writes the ini file, opens
 * the database, fills the base tables and finally redirects program end and messages; later steps
 * use what earlier ones set, so the order matters. The other methods put templates, pictures and
 * recorders where the viewer looks for them, or run the viewer and close it again. The globals,
 * the data object and the list of notices belong to the process, so sessions must follow one
 * another and not overlap.
 */
#include "ViewerFixture.h"

#include "G.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "CEntry.h"
#include "Notice.h"
#include "TestDatabases.h"
#include "TestWaits.h"

#include "Q4Controls/CEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Guards the list of notices, because Qt may call a message handler from whichever thread logs.
QMutex noticesMutex;
QStringList notices;
// Set by the constructor and put back by the destructor. A second session alive at the same time
// would store collectNotices here, and the handler would then forward to itself.
QtMessageHandler previousHandler = nullptr;

// Sorts the process's log: text that begins with a box title is kept for takeNotices, and
// everything but warnings is also passed on. The match is on the start of the message, so a title
// in the middle of a log line does not count.
void collectNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The boxes of G::Msg, as Notice writes them without a display.
    static const QStringList titles{QStringLiteral("Aviso - "), QStringLiteral("Error - "),
                                    QStringLiteral("Confirmación - ")};
    if (std::any_of(titles.cbegin(), titles.cend(), [&](const QString& t) { return message.startsWith(t); })) {
        // Held just while the list grows; the lock is released before the message is passed on, so
        // a previous handler that takes its time does not block other threads here.
        QMutexLocker lock(&noticesMutex);
        notices << message;
    }
    // Warnings end here, so they do not fill the test output; those that are boxes have already
    // been stored above.
    if (previousHandler && type != QtWarningMsg)
        previousHandler(type, context, message);
}

} // namespace

// Takes engine 0 for a new SQLite file and another value for a new database on the PostgreSQL test
// server.
ViewerSession::ViewerSession(int engine, const QString& lang)
{
    const QString root = m_root.path();
    // mkpath creates missing parents too, so Data/Reports/Custom also yields Data and
    // Data/Reports.
    for (const char* folder : {"Exe", "Data/Reports/Custom", "Export"})
        QDir().mkpath(root + QLatin1Char('/') + QString::fromLatin1(folder));
    G::gsRootPath = root;
    G::gsDataPath = root + QStringLiteral("/Data");
    G::gsReportsPath = G::gsDataPath + QStringLiteral("/Reports");
    G::gsExePath = root + QStringLiteral("/Exe");
    G::gsExportPath = root + QStringLiteral("/Export");
    G::gsIniPath = G::gsDataPath + QStringLiteral("/Orvela.ini");
    G::gsUser = QStringLiteral("Admin");
    // The same id as the Admin row inserted into Usuarios below, which puts the session's user in
    // group 1.
    G::gnIdUsuario = 7;
    G::gnWorkDate = 20240315;
    G::gbExpandedForms = false;
    G_reports = G::gsReportsPath;
    // The file must exist and be closed, and so written out, before Setup receives its path.
    QFile ini(G::gsIniPath);
    ini.open(QIODevice::WriteOnly);
    ini.write("[Console]\nDebug=0\n");
    ini.close();

    // The settings entry sets the language of the user's locale: the test's comes after it.
    G::Entry().Setup(QCoreApplication::instance(), G::gsIniPath);
    G::Ado().setLang(lang);
    bool opened = false;
    if (engine == 0) {
        opened = G::Ado().Setup(0, TestDatabases::newSqliteFile());
    } else {
        const QString db = TestDatabases::newPgDatabase();
        const auto s = TestDatabases::pgServer();
        // The database name and the server travel in one string, "name|server". An empty name
        // means no database could be made; the && then skips Setup and opened stays false.
        opened = !db.isEmpty() && G::Ado().Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password);
    }
    // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor cannot use
    // it. The failure is recorded and the constructor goes on.
    EXPECT_TRUE(opened);
    // Comes after the data object is open, since the controls receive a pointer to it along with
    // the forms and the ini path.
    G::ControlsEntry().Setup(QCoreApplication::instance(), QGuiApplication::primaryScreen(), &G::Forms(), G::gsIniPath,
                             &G::Ado());
    // Translator is filled but not created here, so it must already exist at this point. "&Nombre"
    // and "Nombre" have different English texts, "&Name" and "Name (plain)", so a test can tell
    // which of the two was looked up.
    for (const char* sql : {
             "CREATE TABLE Usuarios (nIdUsuario INT PRIMARY KEY, sUsuario NVARCHAR(50), nIdUsuarioGrupo SMALLINT)",
             "INSERT INTO Usuarios (nIdUsuario, sUsuario, nIdUsuarioGrupo) VALUES (7, 'Admin', 1)",
             "CREATE TABLE Accesos (nIdAcceso INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sAcceso NVARCHAR(50))",
             "CREATE TABLE AccesosGrupos (nIdAccesoGrupo INT IDENTITY(1,1) PRIMARY KEY, nIdUsuarioGrupo SMALLINT, "
             "nIdAcceso INT, bAcceso BIT)",
             "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('\"Sí\"', '\"Yes\"', '\"Sim\"')",
             "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('\"No\"', '\"No\"', '\"Não\"')",
             "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('&Nombre', '&Name', '&Nome')",
             "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Nombre', 'Name (plain)', 'Nome')",
         })
        G::Ado().Execute(QString::fromUtf8(sql));
    // Turns the end of the program into an exception that carries the code, so a test can catch it
    // and the test process goes on.
    G::setEndHandler([](int code) { throw ProgramEnded{code}; });
    Notice::setUnattendedInputs({});
    // With no one to press a button, a question is answered No unless the test sets another
    // answer.
    Notice::setUnattendedAnswer(QMessageBox::No);
    // Installed last, so what the set-up logs is not collected; the call after it drops notices
    // left by an earlier session.
    previousHandler = qInstallMessageHandler(collectNotices);
    takeNotices();
}

ViewerSession::~ViewerSession()
{
    // Undone before the connection is closed, so messages from the closing go to the usual
    // handler.
    qInstallMessageHandler(previousHandler);
    G::setEndHandler({});
    // The process keeps one data object: closed and without its string, the
    // next session's Setup opens it again.
    G::Ado().Connection(cn_Close);
    G::Ado().GetConnection()->setConnectionString(QString());
}

// Splits at line feeds and form feeds, then drops what is blank. "A   B\n\n\fC" is cut into "A
// B", two empty pieces and "C", and gives "A B" and "C".
QStringList lines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
        if (!line.simplified().isEmpty())
            out << line.simplified();
    }
    return out;
}

// Replaces a file of the same name, since opening with WriteOnly truncates it. The text is written
// out when f goes out of scope, so the returned path can be used at once.
QString ViewerSession::writeTemplate(const QString& name, const QString& xml, bool custom) const
{
    const QString path = G_reports + (custom ? QStringLiteral("/Custom/") : QStringLiteral("/")) + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(xml.toUtf8());
    return path;
}

void ViewerSession::installSuiteTemplates() const
{
    const QDir suite(QStringLiteral(ORVELA_REPORTS_DIR "/Reports"));
    // QFile::copy does not overwrite, so a template the test wrote earlier under the same name
    // stays in place of the suite's.
    for (const QString& name : suite.entryList({QStringLiteral("*.xml")}, QDir::Files))
        QFile::copy(suite.filePath(name), G_reports + QLatin1Char('/') + name);
}

void ViewerSession::installLogo() const
{
    // Goes to the data folder, not to the reports folder beside the templates.
    QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/LogoDocumentos.bmp"), G::gsDataPath + QStringLiteral("/LogoDocumentos.bmp"));
}

void ViewerSession::installRecorder(const QString& name)
{
    // The map owns the recorder for as long as the session lives; installing the same name again
    // replaces the earlier object.
    m_programs[name] = std::make_unique<FakeProgram>(G::gsExePath, name);
}

// Gives an empty text when no recorder of that name was installed, so an empty result does not by
// itself show that the program was started without arguments.
QString ViewerSession::recordedCommandLine(const QString& name) const
{
    const auto fake = m_programs.find(name);
    return fake == m_programs.end() ? QString() : fake->second->argumentText(5000).trimmed();
}

QString ViewerSession::picture(const QString& name) const
{
    const QString path = root() + QLatin1Char('/') + name;
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The format is named, so the file is a PNG whatever extension the caller chose.
    image.save(path, "PNG");
    return path;
}

bool ViewerSession::showXml(Viewer& viewer, QString& file, const QStringList& subreports, const QStringList& sql,
                            const QStringList& labels, const QStringList& values, const std::function<void()>& whileOpen)
{
    bool shown = false;
    // Queued before ShowXml because that call does not return while the window is open; the timer
    // then fires inside the window's event loop. If no window opens, the lambda runs from
    // processEvents below instead: shown is false, but whileOpen is still called. It uses local
    // variables by reference, so it has to run before this function returns.
    QTimer::singleShot(0, &viewer, [&] {
        shown = viewer.isVisible();
        if (whileOpen)
            whileOpen();
        // Ends the window's loop, which lets ShowXml return; whileOpen must therefore have
        // finished its checks by now.
        viewer.done(0);
    });
    viewer.ShowXml(file, subreports, sql, labels, values);
    // A timer that did not fire while a window was open must not fire in the next call.
    QCoreApplication::processEvents();
    return shown;
}

QStringList ViewerSession::takeNotices()
{
    QMutexLocker lock(&noticesMutex);
    // Copied and emptied under one lock, so a notice logged from another thread lands either in
    // this result or in the next one, and is not lost between the two steps.
    QStringList out = notices;
    notices.clear();
    return out;
}

// To be called by tests that need these tables, after the constructor has opened the database.
void ViewerSession::createClientAndInvoiceTables()
{
    // The rows refer to each other by literal ids, so they count on empty tables whose identities
    // start at 1; a new row is best added after the existing ones. Luna has no chip, breed or
    // birth date, which gives the reports empty values to deal with. The item lines add up: 2
    // units at 25 make a base of 50, 4 % of it is 2, and the total is 52.
    const char* statements[] = {
        "CREATE TABLE TipoCliente (nIdTipoCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoCliente NVARCHAR(50))",
        "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), bActivo BIT, "
        "sCliente NVARCHAR(100), sDni NVARCHAR(50), sDomicilio NVARCHAR(100), sPoblacion NVARCHAR(50), "
        "sProvincia NVARCHAR(50), sCodigoPostal NVARCHAR(10), sTelefono1 NVARCHAR(15), sTelefono2 NVARCHAR(15), "
        "sEMail NVARCHAR(50), nIdTipoCliente INT, dAlta INT, mNotas NTEXT, nSaldo FLOAT)",
        "CREATE TABLE TipoEspecie (nIdTipoEspecie INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoEspecie NVARCHAR(50))",
        "CREATE TABLE TipoRaza (nIdTipoRaza INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdTipoEspecie INT, "
        "sTipoRaza NVARCHAR(50))",
        "CREATE TABLE TipoCaracter (nIdTipoCaracter INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoCaracter NVARCHAR(50))",
        "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), bActivo BIT, nIdCliente INT, "
        "sChip NVARCHAR(50), sMascota NVARCHAR(50), nIdTipoRaza INT, nIdTipoEspecie INT, sColor NVARCHAR(50), "
        "sSexo NVARCHAR(10), dNacimiento INT, nIdTipoCaracter INT)",
        "CREATE TABLE Facturas (nIdFactura INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nPo_1 FLOAT, nPo_2 FLOAT, "
        "nPo_3 FLOAT, dFactura INT, nIdCliente INT, sFactura NVARCHAR(20), sCliente NVARCHAR(100), nBi_Total FLOAT, "
        "nIm_Total FLOAT, nDescuento FLOAT, sDni NVARCHAR(50), sDomicilio NVARCHAR(100), nBi_1 FLOAT, nIm_1 FLOAT, "
        "nBi_2 FLOAT, nIm_2 FLOAT, nBi_3 FLOAT, nIm_3 FLOAT)",
        "CREATE TABLE ProductosServicios (nIdProductoServicio INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
        "sCodigo NVARCHAR(20), sProductoServicio NVARCHAR(50))",
        "CREATE TABLE FacturasItems (nIdFacturaItem INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdFactura INT, "
        "nPvp FLOAT, nBaseImp FLOAT, nPorcIpto FLOAT, nImpuestos FLOAT, nTotal FLOAT, nIdProductoServicio INT, "
        "nUnidades FLOAT)",
        "INSERT INTO TipoCliente (sTipoCliente) VALUES ('Particular')",
        "INSERT INTO Clientes (bActivo, sCliente, sDni, sDomicilio, sPoblacion, sProvincia, sCodigoPostal, sTelefono1, "
        "sEMail, nIdTipoCliente, dAlta, mNotas, nSaldo) VALUES (TRUE, 'Begoña Ruiz', '12345678Z', 'Calle Mayor 1', "
        "'Alcalá', 'Madrid', '28801', '600111222', 'bego@example.org', 1, 20230510, 'Prefiere citas de tarde', 1250.5)",
        "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Canina')",
        "INSERT INTO TipoRaza (nIdTipoEspecie, sTipoRaza) VALUES (1, 'Mastín')",
        "INSERT INTO TipoCaracter (sTipoCaracter) VALUES ('Tranquilo')",
        "INSERT INTO Mascotas (bActivo, nIdCliente, sChip, sMascota, nIdTipoRaza, nIdTipoEspecie, sSexo, dNacimiento, "
        "nIdTipoCaracter) VALUES (TRUE, 1, '941000012345678', 'Toby', 1, 1, 'M', 20190301, 1)",
        "INSERT INTO Mascotas (bActivo, nIdCliente, sMascota, nIdTipoEspecie, sSexo, nIdTipoCaracter) "
        "VALUES (FALSE, 1, 'Luna', 1, 'H', 1)",
        "INSERT INTO Facturas (nPo_1, nPo_2, nPo_3, dFactura, nIdCliente, sFactura, sCliente, nBi_Total, nIm_Total, "
        "nDescuento, sDni, sDomicilio, nBi_1, nIm_1, nBi_2, nIm_2, nBi_3, nIm_3) VALUES (4, 10, 21, 20240315, 1, "
        "'F-2024-0007', 'Begoña Ruiz', 150, 19.5, 0, '12345678Z', 'Calle Mayor 1', 50, 2, 50, 5, 50, 10.5)",
        "INSERT INTO ProductosServicios (sCodigo, sProductoServicio) VALUES ('VAC01', 'Vacuna rabia')",
        "INSERT INTO ProductosServicios (sCodigo, sProductoServicio) VALUES ('PIE02', 'Pienso 3 kg')",
        "INSERT INTO ProductosServicios (sCodigo, sProductoServicio) VALUES ('CON03', 'Consulta')",
        "INSERT INTO FacturasItems (nIdFactura, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, nIdProductoServicio, "
        "nUnidades) VALUES (1, 50, 50, 21, 10.5, 60.5, 3, 1)",
        "INSERT INTO FacturasItems (nIdFactura, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, nIdProductoServicio, "
        "nUnidades) VALUES (1, 25, 50, 4, 2, 52, 2, 2)",
        "INSERT INTO FacturasItems (nIdFactura, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, nIdProductoServicio, "
        "nUnidades) VALUES (1, 50, 50, 10, 5, 55, 1, 1)",
    };
    // Run in order, tables before their rows. ASSERT leaves this function at the first failure and
    // prints the statement, but the calling test goes on unless it checks for the failure itself.
    for (const char* sql : statements)
        ASSERT_TRUE(G::Ado().Execute(QString::fromUtf8(sql))) << sql;
}
