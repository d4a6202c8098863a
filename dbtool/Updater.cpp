/*
 * Upgrades the tool's open database in two rounds, the first asking for new tables, the second
 * changing existing tables and their data. Each round fills the tool's shared statement queue and
 * then runs it, so a queue must be run before the next round resets it. A refused statement does
 * not stop the ones after it; it is at most written to the log file. The result therefore tells
 * whether both rounds ran to their end, not whether the database took every statement.
 */
#include "Updater.h"

#include "Ado.h"
#include "DbTool.h"
#include "MailDefaults.h"
#include "TranslationRows.h"
#include "U_PartialCopy.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "SqlToken.h"

#include <QDate>
#include <QFile>

namespace {

constexpr qint64 kMultipleStep = -2147217887;  // 0x80040E21
constexpr qint64 kNoTable = -2147217865;       // 0x80040E37
const QString kMask = QStringLiteral("********");

// Reads the number that opens a failure text: "-2147217865: ..." stops at the colon and gives
// -2147217865. A text that starts with no number gives 0, which matches neither of the codes
// above.
qint64 leadingNumber(const QString& text)
{
    qsizetype end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.left(end).toLongLong();
}

QString slotNumber(int slot)
{
    // Pads to four digits, so slot 7 is logged as "0007"; larger numbers are not cut.
    return QStringLiteral("%1").arg(slot, 4, 10, QLatin1Char('0'));
}

QString masked(QString text, const QString& secret)
{
    // An empty secret has to be left out: an empty search text matches at every position and would
    // scatter the mask through the whole line.
    if (!secret.isEmpty())
        text.replace(secret, kMask);
    return text;
}

} // namespace

Updater::Updater(DbTool& tool, Ado& ado)
    : m_tool(tool)
    , m_ado(ado)
{
}

void Updater::log(const QString& line)
{
    // The result of the write is dropped, so an upgrade goes on even when its log cannot be
    // written.
    U_PartialCopy::File_LineWrite(LogFileName(), line);
}

bool Updater::Actualizar()
{
    if (!m_tool.IsOpen()) {
        m_tool.MsgBox(QStringLiteral("Por favor abra la base de datos previamente."), DbTool::msgExclamation,
                      QStringLiteral("Base de datos cerrada"));
        return false;
    }
    // Log lines are appended, so without this removal the new report would follow that of the
    // previous run.
    if (QFile::exists(LogFileName()))
        QFile::remove(LogFileName());
    const QString rule(81, QLatin1Char('-'));
    log(rule);
    log(QStringLiteral("Db Actualizada el ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" - Listado de Errores"));
    log(rule);

    TablasCrear();
    bool completed = ConsultasEjecutar();
    TablasModificar();
    // The call stands left of the && on purpose: the other way round, a first round that broke off
    // would keep the second from running at all.
    completed = ConsultasEjecutar() && completed;
    m_ado.ZeroLengthFix();
    ColumnChecksAdd();
    return completed;
}

// The tables of a file made before the embedded engine checked column
// values get the checks, once; a table whose rows they refuse is named in
// the log and stays as it was.
void Updater::ColumnChecksAdd()
{
    // Tables on any other engine are left alone.
    if (m_tool.engine != DbTool::engAccess)
        return;
    // Runs after the result of the upgrade is settled, so an error raised here goes to the log and
    // does not turn the run into a failed one.
    try {
        QStringList refused;
        m_tool.Connection()->AddColumnChecks(refused);
        for (const QString& table : std::as_const(refused))
            log(QStringLiteral("Tabla sin comprobaciones de columna: ") + table);
    } catch (const Q4Error& e) {
        log(QString::number(e.Number()) + QStringLiteral(" - ") + e.Description());
    }
}

void Updater::ConsultaAgregar(const QString& statement)
{
    m_tool.queue.Append(statement);
}

void Updater::TablasCrear()
{
    m_tool.queue.Reset();
    QString email = QStringLiteral(
        "nIdEmail int IDENTITY(1,1) NOT NULL, sLock nvarchar(50),nIdUsuario int NULL, dEnvio int NULL, "
        "hEnvio int NULL,sEmail nvarchar(50), sDestinatario nvarchar(150),sAsunto nvarchar(150)");
    QString sessions = QStringLiteral(
        "nIdSesion int IDENTITY(1,1) NOT NULL, sLock nvarchar(50),nIdUsuario int NULL,nIdCliente int NULL,"
        "nIdMascota int NULL, dSesion int NULL, hSesion int NULL,sStatus nvarchar(50), sDescripcion nvarchar(50), "
        "sNotas memo,sFactura nvarchar(50), sCondPiel nvarchar(50),sCorteCabeza nvarchar(50), "
        "sCorteCuerpo nvarchar(50), sCortePatas nvarchar(50),sTratamientoOrejas nvarchar(50), "
        "sTipoShampoo nvarchar(50), sTipoAcondicionador nvarchar(50)");
    QString services = QStringLiteral(
        "nIdSesionServicio int IDENTITY(1,1) NOT NULL, sLock nvarchar(50),nIdSesion int NULL,"
        "nIdProductoServicio int NULL, nPvp1 float, nPvp2 float, nPvp3 float, sNotasServicio nvarchar(150)");
    m_ado.TableCreate(QStringLiteral("Email"), email);
    m_ado.TableCreate(QStringLiteral("PeluqueriaSesiones"), sessions);
    m_ado.TableCreate(QStringLiteral("PeluqueriaSesionesServicios"), services);
}

// Gives each existing branch a setting it does not have yet. The lookups happen now, while the
// queue is being filled; only the INSERT waits for ConsultasEjecutar. A value already set is
// respected and leaves a note in the queue instead.
void Updater::DatoSucursalCrear(const QString& key, const QString& value, bool secret)
{
    const QString table = QStringLiteral("ConfiguracionSucursales");
    // A negative number means the highest branch was not looked up yet. It is kept in the tool, so
    // later calls for other keys can reuse it.
    if (m_tool.highestBranch < 0)
        m_tool.highestBranch = qint16(m_ado.GetMax(table, QStringLiteral("nIdSucursal"), QString()));
    for (qint16 b = 0; b <= m_tool.highestBranch; ++b) {
        const QString branch = QStringLiteral("nIdSucursal=") + QString::number(b);
        // Branch numbers may have gaps. With a highest branch of 3 and rows for 1 and 3 only,
        // numbers 0 and 2 are passed over, as a branch counts as existing only if it has a row
        // here.
        if (m_ado.GetCount(table, branch) <= 0)
            continue;
        const QVariant found =
            m_ado.GetValue2(table, branch + QStringLiteral(" AND sDato=") + sqlQuote(key));
        // A missing row, an empty value and "0" all count as not set.
        if (found.isValid() && !found.toString().isEmpty() && found.toString() != QLatin1String("0")) {
            QString note = QStringLiteral("intentado crear en ") + table + QStringLiteral(" el dato ") + key;
            // The note goes to the log as it stands, so a secret value is left out of its text.
            if (!secret)
                note += QLatin1Char(' ') + value;
            m_tool.queue.Append(QueuedStatement{note, QString(), -1, true});
            continue;
        }
        // A secret value also travels beside the statement, because ConsultasEjecutar needs it to
        // mask the text when it logs a failure.
        m_tool.queue.Append(QueuedStatement{QStringLiteral("INSERT INTO ") + table
                                                + QStringLiteral(" (nIdSucursal,sDato,sValor) VALUES (")
                                                + QString::number(b) + QLatin1Char(',') + sqlQuote(key)
                                                + QLatin1Char(',') + sqlQuote(value) + QStringLiteral(");"),
                                            secret ? value : QString(), -1, false});
    }
}

// Moves a table from tax columns named by rate to numbered bands: for n = 2 it adds nPo_2 and asks
// for nBi_0700 to become nBi_2 and nIm_0700 to become nIm_2. The order of the pairs in the array
// decides the band number, so changing it would put amounts under another band.
void Updater::taxBands(const QString& table)
{
    static const char* const bands[3][2] = {{"nBi_0450", "nIm_0450"}, {"nBi_0700", "nIm_0700"}, {"nBi_1600", "nIm_1600"}};
    for (int n = 1; n <= 3; ++n) {
        const QString band = QString::number(n);
        ConsultaAgregar(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD nPo_") + band
                        + QStringLiteral(" double"));
        m_ado.ColumnRename(table, QLatin1String(bands[n - 1][0]), QStringLiteral("nBi_") + band,
                           QStringLiteral("double"), QString());
        m_ado.ColumnRename(table, QLatin1String(bands[n - 1][1]), QStringLiteral("nIm_") + band,
                           QStringLiteral("double"), QString());
    }
}

void Updater::translationRefill()
{
    ConsultaAgregar(QStringLiteral("DELETE * FROM Translator"));
    // Stays empty when the data file cannot be read, and then no INSERT is queued.
    QVector<TranslationRow> rows;
    try {
        rows = TranslationRows::All();
    } catch (const Q4Error& e) {
        // Like a refused statement: logged, and the upgrade goes on.
        log(e.Description());
    }
    for (const TranslationRow& row : rows) {
        ConsultaAgregar(QStringLiteral("INSERT INTO Translator (sEspanol,sEnglish,sPortugues) VALUES (")
                        + sqlQuote(row.sEspanol) + QLatin1Char(',') + sqlQuote(row.sEnglish) + QLatin1Char(',')
                        + sqlQuote(row.sPortugues) + QLatin1Char(')'));
    }
}

// Queues the second round. The statements run in the order they are queued here, so one that
// relies on a new column or table has to come after the one that makes it.
void Updater::TablasModificar()
{
    // Running a queue does not empty it; without the reset the statements of the first round would
    // run again.
    m_tool.queue.Reset();
    const MailDefaults mail = MailDefaults::Read(m_tool.iniFile);

    ConsultaAgregar(QStringLiteral("ALTER TABLE ProvAlbaranes ADD bStockActualizado BIT"));
    ConsultaAgregar(QStringLiteral("ALTER TABLE ProvAlbaranes DROP COLUMN bSeleccionado"));
    ConsultaAgregar(QStringLiteral("ALTER TABLE Empleados ADD bUsaDietario BIT"));
    // Needs the column that the statement before it adds.
    ConsultaAgregar(QStringLiteral("UPDATE Empleados SET bUsaDietario=true WHERE sCategoria='Veterinario'"));
    DatoSucursalCrear(QStringLiteral("sEmailSvr"), mail.server);
    DatoSucursalCrear(QStringLiteral("sEmailUsr"), mail.user);
    DatoSucursalCrear(QStringLiteral("sEmailPwd"), mail.password, true);
    ConsultaAgregar(QStringLiteral("ALTER TABLE ConfiguracionEmpresa ADD sWebOrvelaUsr nvarchar(20)"));
    ConsultaAgregar(QStringLiteral("ALTER TABLE ConfiguracionEmpresa ADD sWebOrvelaPwd nvarchar(20)"));
    ConsultaAgregar(QStringLiteral("DELETE * FROM ConfiguracionSucursales WHERE sDato='nImpuestoAplicable'"));
    DatoSucursalCrear(QStringLiteral("sMonedaPorDefecto"), QStringLiteral("euro"));
    ConsultaAgregar(QStringLiteral("DROP TABLE Idiomas"));
    m_ado.ColumnRename(QStringLiteral("Clientes"), QStringLiteral("nIdIdioma"), QStringLiteral("sLenguajeCartas"),
                       QStringLiteral("nvarchar"), QStringLiteral("15"));
    ConsultaAgregar(QStringLiteral("UPDATE UsuariosGrupos SET sUsuarioGrupo='Master' WHERE sUsuarioGrupo='Maestro'"));
    // The condition lets the upgrade be repeated: "Email" becomes "ovEmail" once, and a name that
    // already starts with "ov" is left alone.
    ConsultaAgregar(QStringLiteral("UPDATE Accesos SET sAcceso='ov'+sAcceso WHERE LEFT(sAcceso,2)<>'ov'"));
    m_ado.AccessRightAdd(QStringLiteral("ovEstadisticas"));
    m_ado.AccessRightAdd(QStringLiteral("ovEmail"));
    m_ado.AccessRightAdd(QStringLiteral("ovAlmacen"));
    taxBands(QStringLiteral("Facturas"));
    taxBands(QStringLiteral("ProvFacturas"));
    taxBands(QStringLiteral("ProvAlbaranes"));
    // Drop, create, index and, at the end of this method, the rows have to keep this order: the
    // new table cannot be made while the old one exists, and the rows need the new one.
    ConsultaAgregar(QStringLiteral("DROP TABLE Translator"));
    ConsultaAgregar(QStringLiteral(
        "CREATE TABLE Translator( sEspanol nvarchar(255),sEnglish nvarchar(255),sPortugues nvarchar(255) );"));
    m_ado.IndexCreate(QStringLiteral("ov_Translator"), QStringLiteral("Translator"), QStringLiteral("sEspanol"));

    // Queues one column change: the first call below gives "ALTER TABLE Clientes ALTER COLUMN
    // sCliente nvarchar(100)".
    const auto alter = [&](const char* table, const char* column, const char* type) {
        ConsultaAgregar(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3")
                            .arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
    };
    alter("Clientes", "sCliente", "nvarchar(100)");
    alter("Clientes", "sDomicilio", "nvarchar(100)");
    alter("Clientes", "sCodigoPostal", "nvarchar(10)");
    alter("Clientes", "sTelefono1", "nvarchar(15)");
    alter("Clientes", "sTelefono2", "nvarchar(15)");
    alter("ClinicasRef", "sClinica", "nvarchar(100)");
    alter("ClinicasRef", "sTelefono", "nvarchar(15)");
    alter("ApuntesCaja", "sDocumento", "nvarchar(30)");
    m_ado.ColumnRename(QStringLiteral("ClinicasRef"), QStringLiteral("sDireccion"), QStringLiteral("sDomicilio"),
                       QStringLiteral("nvarchar"), QStringLiteral("100"));
    m_ado.ColumnRename(QStringLiteral("ClinicasRef"), QStringLiteral("sCPostal"), QStringLiteral("sCodigoPostal"),
                       QStringLiteral("nvarchar"), QStringLiteral("10"));
    m_ado.ColumnRename(QStringLiteral("Empleados"), QStringLiteral("sDireccion"), QStringLiteral("sDomicilio"),
                       QStringLiteral("nvarchar"), QStringLiteral("100"));
    m_ado.ColumnRename(QStringLiteral("Empleados"), QStringLiteral("sCPostal"), QStringLiteral("sCodigoPostal"),
                       QStringLiteral("nvarchar"), QStringLiteral("10"));
    m_ado.ColumnRename(QStringLiteral("Empleados"), QStringLiteral("sDNI"), QStringLiteral("sDni"),
                       QStringLiteral("nvarchar"), QStringLiteral("50"));
    alter("Empleados", "sTelefono1", "nvarchar(15)");
    alter("Empleados", "sTelefono2", "nvarchar(15)");
    alter("Proveedores", "sTelefono1", "nvarchar(15)");
    alter("Proveedores", "sTelefono2", "nvarchar(15)");
    alter("Proveedores", "sFax", "nvarchar(15)");
    alter("Proveedores", "sDomicilio", "nvarchar(100)");
    alter("ConfiguracionEmpresa", "sNombre", "nvarchar(255)");
    alter("ConfiguracionEmpresa", "sDomicilio", "nvarchar(100)");
    alter("ConfiguracionEmpresa", "sPoblacion", "nvarchar(50)");
    alter("ConfiguracionEmpresa", "sProvincia", "nvarchar(50)");
    alter("ConfiguracionEmpresa", "sPais", "nvarchar(50)");
    alter("ConfiguracionEmpresa", "sCodigoPostal", "nvarchar(10)");
    translationRefill();
}

// Runs the queue from slot 0 upwards and logs what did not go through. Refused statements still
// end in true; false means that an exception broke the run off and the remaining entries were not
// tried.
bool Updater::ConsultasEjecutar()
{
    const StatementQueue& queue = m_tool.queue;
    // A reset queue still counts one slot with an empty text, which would otherwise be handed to
    // the script runner.
    if (queue.IsEmpty())
        return true;
    try {
        // Holds true only for slots whose statement succeeded. Notes, refused and skipped entries
        // stay false, so whatever depends on them is skipped too.
        QVector<bool> done(queue.Count(), false);
        for (int i = 0; i < queue.Count(); ++i) {
            const QueuedStatement& entry = queue.At(i);
            if (entry.note) {
                log(slotNumber(i) + QStringLiteral(": ") + entry.text);
                continue;
            }
            // If slot 11 copies values and slot 12 drops the old column with requiresSlot 11, a
            // refused copy keeps the drop from running and the old values remain.
            if (entry.requiresSlot >= 0 && !done.value(entry.requiresSlot)) {
                log(slotNumber(i) + QStringLiteral(": No se ejecuta: la copia de los valores (")
                    + slotNumber(entry.requiresSlot) + QStringLiteral(") no se ha realizado\r\n      ")
                    + masked(entry.text, entry.secret));
                continue;
            }
            const QString result = m_ado.ExecuteScript(entry.text);
            if (result == Ado::SuccessText()) {
                done[i] = true;
                continue;
            }
            const qint64 number = leadingNumber(result);
            // These two codes are passed over without a log line, but the slot stays not done, so
            // entries that require it are still held back.
            if (number == kMultipleStep || number == kNoTable)
                continue;
            log(slotNumber(i) + QStringLiteral(": ") + masked(result, entry.secret) + QStringLiteral("\r\n      ")
                + masked(entry.text, entry.secret));
        }
    } catch (const std::exception& e) {
        // The cast gives null for other exceptions, whose what() text is shown instead.
        const auto* q4 = dynamic_cast<const Q4Error*>(&e);
        m_tool.MsgBox(q4 ? q4->Description() : QString::fromLocal8Bit(e.what()), DbTool::msgNone,
                      QStringLiteral("ConsultasEjecutar"));
        return false;
    }
    return true;
}
