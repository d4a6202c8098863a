#include "BaseDatos.h"
#include "ui_BaseDatos.h"

#include "BaseDatos_Limpiar.h"

#include "BoundQuery.h"
#include "G.h"
#include "ScreenTools.h"

#include "SuiteIni.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "CUniversal.h"
#include "FolderZip.h"
#include "Notice.h"
#include "Q4Error.h"
#include "WaitCursor.h"
#include "SuiteWindows.h"
#include "sqlite/SqliteEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char* const kTodas = "TODAS LAS TABLAS";

// Tables whose rows are never locked by a screen.
bool sinBloqueos(const QString& sTabla)
{
    for (const char* t : {"_Updates", "Accesos", "AccesosGrupos"})
        if (sTabla.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The embedded database's file inside the data folder, as the backup holds it.
QString entradaBase(const QString& sDatos)
{
    auto* engine = dynamic_cast<SqliteEngine*>(G::Ado().GetConnection()->engine());
    const QString vivo = QFileInfo(engine ? engine->filePath() : G::gsMdbPath).absoluteFilePath();
    return vivo.startsWith(sDatos + QLatin1Char('/')) ? QDir(sDatos).relativeFilePath(vivo) : QFileInfo(vivo).fileName();
}

// A program of the suite that works on this root's data: one of its Exe
// folder, or one that does not say where it lies.
bool deEstaRaiz(const SuiteWindowEntry& entry)
{
    if (entry.folder.isEmpty())
        return true;
    const QString propia = QFileInfo(G::gsExePath).canonicalFilePath();
    return propia.isEmpty() || QFileInfo(entry.folder).canonicalFilePath() == propia;
}

QString comoNombre(const QString& sTabla)
{
    QString inner = sTabla;
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

} // namespace

BaseDatos::BaseDatos(QWidget* parent) : ScreenWidget(parent), m_ui(std::make_unique<Ui::BaseDatos>())
{
    setObjectName(QStringLiteral("BaseDatos"));
    m_ui->setupUi(this);
    m_ui->Restaurar_BT->setVisible(false);
    ElegirCopia = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QDir(G::gsRootPath).filePath(QStringLiteral("Backup")),
                                            G::Ado().Translate(QStringLiteral("Copias de Seguridad Orvela (*.zip)")));
    };
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) { botonPulsado(name); });
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { frm()->FormUnload(); });
}

BaseDatos::~BaseDatos() = default;

void BaseDatos::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Base de Datos")));
        frm()->setReturnIsTab(G::gbReturnIsTab);
        m_ui->txtRutaDestino_TX->setText(QDir::toNativeSeparators(QDir(G::gsRootPath).filePath(QStringLiteral("Backup"))));
        FillCombos();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("BaseDatos::Form_Load"));
    }
}

void BaseDatos::Form_Activate()
{
    try {
        G::SetupStatusBar(frm());
        if (m_activated)
            return;
        m_activated = true;
        if (G::gbExpandedForms)
            window()->showMaximized();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("BaseDatos::Form_Activate"));
    }
}

void BaseDatos::FillCombos()
{
    m_tablas.clear();
    for (const QString& name : G::Ado().GetTableNames()) {
        const QString t = name.trimmed();
        if (!t.isEmpty() && !sinBloqueos(t))
            m_tablas << t;
    }
    m_ui->cboTablaBloqueada_SN->clear();
    m_ui->cboTablaBloqueada_SN->addItem(G::Ado().Translate(QString::fromLatin1(kTodas)));
    m_ui->cboTablaBloqueada_SN->addItems(m_tablas);
    m_ui->cboTablaBloqueada_SN->setCurrentIndex(-1);
}

void BaseDatos::botonPulsado(const QString& sBoton)
{
    if (sBoton == QLatin1String("Copiar_BT"))
        Copiar();
    else if (sBoton == QLatin1String("Restaurar_BT"))
        Restaurar();
    else if (sBoton == QLatin1String("Bloqueos_BT"))
        QuitarBloqueos();
    else if (sBoton == QLatin1String("TraspasoDatos_BT"))
        G::ShellMod(QStringLiteral("ovTraspasoDatos"), QString());
    else if (sBoton == QLatin1String("LimpiarDatos_BT"))
        LimpiarDatos();
}

void BaseDatos::status(const QString& sSpanish, bool bRojo)
{
    ScreenTools::Status(frm(), sSpanish, bRojo, bRojo ? 255 : 0, 200);
}

// Only a table of the list is touched, and written as a name: whatever else
// is typed in the combo never reaches the statement.
void BaseDatos::QuitarBloqueos()
{
    const QString elegida = m_ui->cboTablaBloqueada_SN->currentText().trimmed();
    QStringList tablas;
    if (elegida == G::Ado().Translate(QString::fromLatin1(kTodas)))
        tablas = m_tablas;
    else
        for (const QString& t : std::as_const(m_tablas))
            if (t.compare(elegida, Qt::CaseInsensitive) == 0)
                tablas << t;
    if (tablas.isEmpty()) {
        status(QStringLiteral("Debe elegir una tabla!"), true);
        return;
    }
    const QString ordenador = m_ui->txtUsuarioBloqueador_TX->text().trimmed();
    for (const QString& t : std::as_const(tablas))
        quitaBloqueos(t, ordenador);
    status(QStringLiteral("Se han eliminado los bloqueos correspondientes."), false);
}

// A stamp is "computer|date|time|process": a computer's stamps are those
// whose first field is its name exactly, so neither a longer name that
// begins with it nor a wildcard in it releases another computer's rows.
void BaseDatos::quitaBloqueos(const QString& sTabla, const QString& sOrdenador)
{
    QString sql = QStringLiteral("UPDATE ") + comoNombre(sTabla) + QStringLiteral(" SET sLock=' ' WHERE sLock<>''");
    QVector<QVariant> values;
    if (!sOrdenador.isEmpty()) {
        const QString prefix = sOrdenador + QLatin1Char('|');
        sql += QStringLiteral(" AND (sLock=? OR LEFT(sLock,") + QString::number(prefix.size()) + QStringLiteral(")=?)");
        values = {sOrdenador, prefix};
    }
    try {
        BoundQuery::Execute(sql, values);
    } catch (const Q4Error&) {
        // A table without locks (no sLock column) has nothing to release.
    }
}

void BaseDatos::LimpiarDatos()
{
    BaseDatos_Limpiar dialog(this);
    dialog.Setup(G::Ado().GetConnection(), G::Ado().Engine());
    dialog.exec();
}

QString BaseDatos::Copiar()
{
    const QString destino = m_ui->txtRutaDestino_TX->text().trimmed();
    if (destino.isEmpty())
        return QString();
    const QString nombre = QStringLiteral("ov") + Ahora().toString(QStringLiteral("yyMMddhhmm"));
    const QString zip = QDir(QDir::fromNativeSeparators(destino)).filePath(nombre + QStringLiteral(".zip"));
    try {
        WaitCursor wait;
        status(QStringLiteral("Realizando copia de seguridad... Espere por favor."), false);
        QCoreApplication::processEvents();
        copia(zip);
    } catch (const Q4Error& e) {
        Notice::show(QMessageBox::Warning, G::Ado().Translate(QStringLiteral("Operación cancelada")),
                     G::Ado().Translate(QStringLiteral("Se ha producido un fallo.")) + QLatin1Char('\n')
                         + e.Description() + QLatin1Char('\n')
                         + G::Ado().Translate(QStringLiteral("Reinicie el servidor y vuelva a intentar.")));
        frm()->Sb_PanelText_Set(1, QString());
        return QString();
    }
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("Nueva copia")) + QStringLiteral(": ") + destino
                                   + QDir::separator() + nombre + QStringLiteral(" !"),
                            true, 0xFF0000);
    return zip;
}

// The whole data folder as "<root folder>/Data/...", so that it is restored
// into the root's parent. The embedded database goes in as a copy taken by
// the engine; on the server its dump db.bak is written into Data first.
void BaseDatos::copia(const QString& sZip)
{
    const QString fuente = QStringLiteral("BaseDatos::Copiar");
    const QDir data(G::gsDataPath);
    if (!data.exists())
        throw Q4Error(errPathNotFound, G::gsDataPath, fuente);
    const QString carpeta = QFileInfo(sZip).path();
    if (!QDir().mkpath(carpeta))
        throw Q4Error(errPathNotFound, carpeta, fuente);
    // The backups hold the settings' passwords: this user's only.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString raiz = QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/");

    QTemporaryDir privada;
    QString vivo;
    QString copiaDb;
    if (G::Ado().Engine() == 1) {
        volcadoServidor(data.filePath(QStringLiteral("db.bak")));
    } else if (auto* engine = dynamic_cast<SqliteEngine*>(G::Ado().GetConnection()->engine())) {
        vivo = QFileInfo(engine->filePath()).absoluteFilePath();
        copiaDb = QDir(privada.path()).filePath(QFileInfo(vivo).fileName());
        QString error;
        if (!privada.isValid() || !engine->copyTo(copiaDb, error))
            throw Q4Error(errUnspecified, error, fuente);
    }

    FolderZip zip(sZip);
    if (!zip.Open())
        throw Q4Error(errUnspecified, zip.ErrorString(), fuente);
    const QStringList journals = {vivo, vivo + QStringLiteral("-wal"), vivo + QStringLiteral("-shm"),
                                  vivo + QStringLiteral("-journal")};
    QDirIterator it(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QFileInfo(it.next()).absoluteFilePath();
        if (!vivo.isEmpty() && journals.contains(file))
            continue;
        if (!zip.AddFile(file, raiz + data.relativeFilePath(file)))
            throw Q4Error(errUnspecified, zip.ErrorString(), fuente);
    }
    if (!copiaDb.isEmpty()) {
        if (!zip.AddFile(copiaDb, raiz + entradaBase(data.absolutePath())))
            throw Q4Error(errUnspecified, zip.ErrorString(), fuente);
    }
    if (!zip.Close())
        throw Q4Error(errUnspecified, zip.ErrorString(), fuente);
}

// The server's dump, by the installation's administrator login when one is
// set, else by the database tool's own login: the database's owner may dump
// it. A dump that failed leaves the previous db.bak, which must not go into
// this backup: the backup stops there.
void BaseDatos::volcadoServidor(const QString& sBak)
{
    CUniversal& u = G::Universal();
    const QString keyFile = G::KeyFilePath();
    QString servidor = SuiteIni::Read(u, G::gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfServer);
    if (servidor == SuiteIni::kNotSet)
        servidor.clear();
    QString base = SuiteIni::Read(u, G::gsIniPath, SuiteIni::kDatabase, SuiteIni::kMdfCatalog);
    if (base == SuiteIni::kNotSet)
        base = SuiteIni::kDefaultCatalog;
    const auto secreto = [&](const QString& sClave) {
        return SuiteIni::ReadSecret(u, G::gsIniPath, SuiteIni::kDatabase, sClave, keyFile, SuiteIni::OlderClear);
    };
    QString usuario = secreto(SuiteIni::kMdfAdminUsr);
    QString clave;
    if (usuario != SuiteIni::kNotSet) {
        clave = secreto(SuiteIni::kMdfAdminPwd);
    } else {
        usuario = secreto(SuiteIni::kSMdfUsr);
        clave = secreto(SuiteIni::kSMdfPwd);
        if (usuario == SuiteIni::kNotSet) {
            usuario = SuiteIni::kDefaultAdminUsr;
            clave = secreto(SuiteIni::kMdfAdminPwd);
        }
    }
    if (clave == SuiteIni::kNotSet)
        clave.clear();
    if (!G::Ado().SqlService(ss_Backup, servidor, base, QString(), QString(), sBak, usuario, clave))
        throw Q4Error(errUnspecified, G::Ado().Translate(QStringLiteral("No se ha podido volcar la base de datos del servidor.")),
                      QStringLiteral("BaseDatos::Copiar"));
}

bool BaseDatos::Restaurar()
{
    try {
        if (G::Ado().Engine() != 0) {
            status(QStringLiteral("Esta operación sólo puede realizarse para Access."), true);
            return false;
        }
        const QString zip = ElegirCopia ? ElegirCopia(this) : QString();
        if (zip.isEmpty())
            return false;
        const qint64 self = QCoreApplication::applicationPid();
        for (const SuiteWindowEntry& entry : SuiteWindows::runningPrograms()) {
            if (entry.pid != self && deEstaRaiz(entry)) {
                avisoRestauracion(QStringLiteral("Cierre los demás programas de Orvela antes de restaurar los datos."));
                return false;
            }
        }
        QCoreApplication::processEvents();
        WaitCursor wait;
        status(QStringLiteral("Realizando restauración... Espere por favor."), false);
        if (!restaura(zip))
            return false;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("BaseDatos::Restaurar"));
        return false;
    }
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("La restauración de datos ha finalizado !")), true,
                            0xFF0000);
    G::Reiniciar(true, true);
    return true;
}

void BaseDatos::avisoRestauracion(const QString& sSpanish, const QString& sDetalle)
{
    frm()->Sb_PanelText_Set(1, QString());
    Notice::show(QMessageBox::Warning, G::Ado().Translate(QStringLiteral("Restaurar")),
                 G::Ado().Translate(sSpanish) + (sDetalle.isEmpty() ? QString() : QLatin1Char('\n') + sDetalle));
}

// Only entries under "<root folder>/Data/" are taken, extracted apart first;
// the backup's database is checked there, and the data folder is then
// swapped whole with the connection closed. The old folder stays until the
// restored one opens: on any failure the old data is back in place.
bool BaseDatos::restaura(const QString& sZip)
{
    const QString raiz = QDir(G::gsRootPath).dirName() + QStringLiteral("/Data/");
    QStringList nombres;
    QString error;
    if (!FolderZip::Entries(sZip, nombres, error)) {
        avisoRestauracion(QStringLiteral("No se ha podido leer la copia de seguridad."), error);
        return false;
    }
    for (const QString& n : std::as_const(nombres)) {
        const bool fuera = !n.startsWith(raiz) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':'))
            || n.split(QLatin1Char('/')).contains(QStringLiteral(".."));
        if (fuera) {
            avisoRestauracion(QStringLiteral("La copia contiene archivos fuera de la carpeta de datos:"), n);
            return false;
        }
    }
    if (nombres.isEmpty()) {
        avisoRestauracion(QStringLiteral("No se ha podido leer la copia de seguridad."), sZip);
        return false;
    }
    QTemporaryDir aparte(QDir(G::gsRootPath).filePath(QStringLiteral("Restaurar-XXXXXX")));
    if (!aparte.isValid() || !FolderZip::ExtractAll(sZip, aparte.path(), error)) {
        avisoRestauracion(QStringLiteral("No se ha podido leer la copia de seguridad."), error);
        return false;
    }
    const QString nueva = QDir(aparte.path()).filePath(raiz);
    const QString datos = QDir(G::gsDataPath).absolutePath();
    if (!SqliteEngine::isSoundDatabase(QDir(nueva).filePath(entradaBase(datos)), error)) {
        avisoRestauracion(QStringLiteral("La copia de seguridad está dañada: se conservan los datos actuales."), error);
        return false;
    }
    if (!conservaIni(datos, nueva, error)) {
        avisoRestauracion(QStringLiteral("No se han podido restaurar los datos: se conservan los anteriores."), error);
        return false;
    }
    const QString vieja = datos + QStringLiteral(".anterior");
    AdoConnection* cn = G::Ado().GetConnection();
    const QString conexion = cn->ConnectionString();
    cn->Close();
    QDir(vieja).removeRecursively();
    const bool apartada = QDir().rename(datos, vieja);
    const bool puesta = apartada && QDir().rename(nueva, datos);
    if (puesta && abre(cn, conexion, error)) {
        QDir(vieja).removeRecursively();
        return true;
    }
    if (puesta)
        QDir().rename(datos, nueva);
    if (apartada)
        QDir().rename(vieja, datos);
    cn->Open(conexion);
    avisoRestauracion(QStringLiteral("No se han podido restaurar los datos: se conservan los anteriores."),
                      error.isEmpty() ? datos : error);
    return false;
}

// The restored folder keeps this root's own settings file when it lies in
// the data folder: the backup's names the folders and logins of the root it
// was taken on, perhaps another one.
bool BaseDatos::conservaIni(const QString& sDatos, const QString& sNueva, QString& sError)
{
    const QString ini = QFileInfo(G::gsIniPath).absoluteFilePath();
    if (!ini.startsWith(sDatos + QLatin1Char('/')) || !QFileInfo(ini).isFile())
        return true;
    const QString destino = QDir(sNueva).filePath(QDir(sDatos).relativeFilePath(ini));
    QDir().mkpath(QFileInfo(destino).path());
    QFile::remove(destino);
    QFile origen(ini);
    if (origen.copy(destino))
        return true;
    sError = ini + QStringLiteral(": ") + origen.errorString();
    return false;
}

bool BaseDatos::abre(AdoConnection* cn, const QString& sConexion, QString& sError)
{
    try {
        cn->Open(sConexion);
        return true;
    } catch (const Q4Error& e) {
        sError = e.Description();
        return false;
    }
}
