#include "BaseDatos_Limpiar.h"
#include "ui_BaseDatos_Limpiar.h"

#include "ConfiguracionSql.h"

#include "G.h"

#include "AdoConnection.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "Frm.h"
#include "PasswordHash.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"
#include "WaitCursor.h"

#include <QDir>
#include <QFile>

namespace {

const char* const kActividad[] = {
    "CnsAnalisisConsulta", "CnsCardiologia",   "CnsDermatologia",   "CnsHospitalizacion",
    "CnsHospitalizacionTratamiento", "CnsOdontologia", "CnsOftalmologia", "Consultas",
    "Dietario",            "Facturas",         "FacturasItems",     "Imagenes",
    "ProvAlbaranes",       "ProvAlbaranesItems", "ProvCompras",     "ProvFacturas",
    "ProvFacturasItems",   "Recordatorios",    "SalaEspera",        "Vacunaciones",
    "FacturasCobros",      "ApuntesCaja",      "ProvFacturasPagos", "MascotasProdServ",
    "Fax",                 "Sms",              "Email",             "PeluqueriaSesiones",
    "PeluqueriaSesionesServicios"};

QStringList lista(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

} // namespace

BaseDatos_Limpiar::BaseDatos_Limpiar(QWidget* parent)
    : SmallDialog(parent), m_ui(std::make_unique<Ui::BaseDatos_Limpiar>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("BaseDatos_Limpiar"));
    setupSmallFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, {m_ui->Aceptar_BT});
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Aceptar_BT"))
            Aceptar();
    });
    // The new Admin password is asked only when Admin is made again.
    connect(m_ui->ckConfiguracion, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(m_ui->lblClaveAdmin), static_cast<QWidget*>(m_ui->txtClaveAdmin),
                           static_cast<QWidget*>(m_ui->lblClaveAdmin2), static_cast<QWidget*>(m_ui->txtClaveAdmin2)})
            w->setVisible(on);
    });
}

BaseDatos_Limpiar::~BaseDatos_Limpiar() = default;

void BaseDatos_Limpiar::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
}

void BaseDatos_Limpiar::Setup(AdoConnection* cn, qint16 nEngine)
{
    m_cn = cn;
    m_engine = nEngine;
}

QString BaseDatos_Limpiar::SQL_Mutate(const QString& sSQL) const
{
    return ConfiguracionSql::Dialecto(sSQL, m_engine);
}

// The first column of the first row as text, empty when there is none.
QString BaseDatos_Limpiar::EjecutarSql(const QString& sSQL, const QVector<QVariant>& parameters)
{
    qint64 affected = 0;
    AdoRecordsetPtr rs = m_cn->Execute(SQL_Mutate(sSQL), parameters, affected);
    QString first;
    if (rs && rs->State() != adStateClosed) {
        if (!rs->Eof())
            first = vbText(rs->Fields(0).Value());
        rs->Close();
    }
    return first;
}

void BaseDatos_Limpiar::reiniciaClaves(const QString& sTabla)
{
    EjecutarSql(ConfiguracionSql::ReiniciarClaves(sTabla, m_engine == 1 ? QString() : G::Ado().GetColumnNames(sTabla, 0),
                                                  m_engine));
    m_vaciadas << sTabla;
}

// A table this database does not have has nothing to empty.
void BaseDatos_Limpiar::VaciarTablas(const QStringList& tablas)
{
    for (const QString& t : tablas) {
        if (!m_tablasExistentes.contains(t, Qt::CaseInsensitive))
            continue;
        EjecutarSql(ConfiguracionSql::Vaciar(t));
        reiniciaClaves(t);
    }
}

qint32 BaseDatos_Limpiar::sucursalActiva() const
{
    return qint32(vbVal(m_ui->txtSucActiva->text()));
}

// Deleting the other branches' settings or making Admin of a branch that
// has none would leave a clinic with no branch to work in.
bool BaseDatos_Limpiar::compruebaSucursal(qint32 nSucursal)
{
    if (G::Ado().GetCount(QStringLiteral("ConfiguracionSucursales"),
                          QStringLiteral("nIdSucursal=") + QString::number(nSucursal))
        > 0)
        return true;
    G::Msg(G::msg_Error, G::Ado().Translate(QStringLiteral("La sucursal activa no tiene datos de configuración:"))
                             + QLatin1Char(' ') + QString::number(nSucursal));
    m_ui->txtSucActiva->setFocus();
    return false;
}

bool BaseDatos_Limpiar::compruebaClave()
{
    if (!m_ui->ckConfiguracion->isChecked())
        return true;
    const QString clave = m_ui->txtClaveAdmin->text();
    if (clave.isEmpty()) {
        G::Msg(G::msg_Error, QStringLiteral("Escriba la clave del usuario Admin."));
    } else if (clave != m_ui->txtClaveAdmin2->text()) {
        G::Msg(G::msg_Error, QStringLiteral("Las dos claves escritas no coinciden."));
    } else {
        return true;
    }
    m_ui->txtClaveAdmin->setFocus();
    return false;
}

QString BaseDatos_Limpiar::queSeBorra(qint32 nSucursal) const
{
    CAdo& ado = G::Ado();
    QStringList what;
    what << ado.Translate(QStringLiteral("Los contadores de facturas y de documentos de proveedores vuelven a 1."));
    if (m_ui->ckClientes->isChecked())
        what << ado.Translate(QStringLiteral("Se borran los clientes, sus mascotas, sus pesos y sus fotos."));
    if (m_ui->ckProveedores->isChecked())
        what << ado.Translate(QStringLiteral("Se borran los proveedores y los productos y servicios."));
    if (m_ui->ckClinicasRef->isChecked())
        what << ado.Translate(QString::fromUtf8("Se borran las clínicas de referencia y los empleados."));
    if (m_ui->ckSucursalesAdicionales->isChecked())
        what << ado.Translate(QStringLiteral("Se borran la configuración, los contadores y los usuarios de las "
                                             "sucursales distintas de la")) + QLatin1Char(' ')
                    + QString::number(nSucursal) + QLatin1Char('.');
    if (m_ui->ckConfiguracion->isChecked())
        what << ado.Translate(QString::fromUtf8("Se borran todos los usuarios y queda sólo el usuario Admin."));
    if (m_ui->ckRestoTablas->isChecked())
        what << ado.Translate(QStringLiteral("Se borran las consultas, facturas, cobros, caja, compras, agenda, "
                                             "mensajes, imágenes e historiales."));
    return ado.Translate(QStringLiteral("Esta operación no se puede deshacer.")) + QLatin1Char('\n')
        + what.join(QLatin1Char('\n')) + QLatin1Char('\n')
        + ado.Translate(QString::fromUtf8("¿Desea continuar?"));
}

bool BaseDatos_Limpiar::Aceptar()
{
    if (!m_cn)
        return false;
    const qint32 sucursal = sucursalActiva();
    if (!compruebaSucursal(sucursal) || !compruebaClave())
        return false;
    if (!G::MsgConfirmDefaultNo(queSeBorra(sucursal)))
        return false;
    QVector<Archivos> archivos;
    {
        WaitCursor wait;
        if (!LimpiezaDatos(sucursal, archivos))
            return false;
        borraArchivos(archivos);
    }
    G::Reiniciar(true, true);
    return true;
}

bool BaseDatos_Limpiar::LimpiezaDatos(qint32 nSucursal, QVector<Archivos>& archivos)
{
    m_tablasExistentes = G::Ado().GetTableNames();
    m_vaciadas.clear();
    try {
        TransactionScope scope(G::Ado());
        pasos(nSucursal, archivos);
        scope.Commit();
        return true;
    } catch (const Q4Error& e) {
        archivos.clear();
        // The server's key numbering is not part of a transaction: set it
        // again past the keys the rollback kept.
        if (m_engine == 1)
            for (const QString& t : std::as_const(m_vaciadas))
                try {
                    EjecutarSql(ConfiguracionSql::ReiniciarClaves(t, QString(), m_engine));
                } catch (const Q4Error&) {
                }
        G::Msg(G::msg_Error, G::Ado().Translate(QStringLiteral("No se ha limpiado la base de datos: no se ha cambiado nada."))
                                 + QLatin1Char('\n') + QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        return false;
    }
}

void BaseDatos_Limpiar::pasos(qint32 nSucursal, QVector<Archivos>& archivos)
{
    for (const char* id : {"Factura", "ProvAlbaran", "ProvFactura"})
        EjecutarSql(ConfiguracionSql::ContadorReiniciado(QString::fromLatin1(id)));
    if (m_ui->ckClientes->isChecked()) {
        VaciarTablas(lista({"Clientes", "Mascotas", "MascotasPesos"}));
        archivos.push_back({G::gsPicsPath, {QStringLiteral("MAS")}});
    }
    if (m_ui->ckProveedores->isChecked())
        VaciarTablas(lista({"Proveedores", "ProductosServicios"}));
    if (m_ui->ckClinicasRef->isChecked())
        VaciarTablas(lista({"ClinicasRef", "Empleados"}));
    if (m_ui->ckSucursalesAdicionales->isChecked()) {
        for (const QString& sql : ConfiguracionSql::BorrarOtrasSucursales(nSucursal))
            EjecutarSql(sql);
    }
    if (m_ui->ckConfiguracion->isChecked())
        configuracion(nSucursal);
    if (m_ui->ckRestoTablas->isChecked()) {
        for (const QString& sql : ConfiguracionSql::TotalesACero())
            EjecutarSql(sql);
        QStringList tablas;
        for (const char* t : kActividad)
            tablas << QString::fromLatin1(t);
        VaciarTablas(tablas);
        archivos.push_back({QDir(G::gsDataPath).filePath(QStringLiteral("History")), {QStringLiteral("*.rtf")}});
        archivos.push_back({G::gsPicsPath, lista({"IMG", "DER", "ODO", "OFa", "OFb", "OFc", "OFd"})});
        archivos.push_back({QDir(G::gsDataPath).filePath(QStringLiteral("FaxEnv")), {}});
    }
}

// The Master group, a first cash box and one user Admin of the active
// branch, whose password is stored hashed.
void BaseDatos_Limpiar::configuracion(qint32 nSucursal)
{
    QString grupo = EjecutarSql(ConfiguracionSql::GrupoMaster());
    if (grupo.isEmpty()) {
        EjecutarSql(ConfiguracionSql::NuevoGrupoMaster());
        grupo = EjecutarSql(ConfiguracionSql::GrupoMaster());
    }
    QString caja = EjecutarSql(ConfiguracionSql::PrimeraCaja());
    if (caja.isEmpty()) {
        reiniciaClaves(QStringLiteral("TipoCaja"));
        EjecutarSql(ConfiguracionSql::NuevaCaja(), {QString::fromUtf8("Clínica")});
        caja = EjecutarSql(ConfiguracionSql::PrimeraCaja());
    }
    if (grupo.isEmpty() || caja.isEmpty())
        throw Q4Error(errUnspecified, G::Ado().Translate(QString::fromUtf8("No se ha podido crear el grupo Master o la caja.")),
                      QStringLiteral("BaseDatos_Limpiar::LimpiezaDatos"));
    VaciarTablas({QStringLiteral("Usuarios")});
    const qint32 nCaja = caja.toInt();
    qint64 added = 0;
    m_cn->Execute(SQL_Mutate(ConfiguracionSql::NuevoAdmin()),
                  {true, nSucursal, grupo.toInt(), QStringLiteral("Admin"), nCaja, nCaja, nCaja, nCaja, true,
                   PasswordHash::hash(m_ui->txtClaveAdmin->text())},
                  added);
    if (added != 1)
        throw Q4Error(errUnspecified, G::Ado().Translate(QStringLiteral("No se ha podido crear el usuario Admin.")),
                      QStringLiteral("BaseDatos_Limpiar::LimpiezaDatos"));
}

// Run once the clean-up is committed: a file that cannot go (in use) stays,
// the data it belonged to is gone already.
void BaseDatos_Limpiar::borraArchivos(const QVector<Archivos>& archivos)
{
    for (const Archivos& a : archivos) {
        QDir dir(a.sCarpeta);
        if (!dir.exists())
            continue;
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            bool match = a.prefijos.isEmpty();
            for (const QString& p : a.prefijos) {
                if (p.startsWith(QLatin1Char('*')) ? f.fileName().endsWith(p.mid(1), Qt::CaseInsensitive)
                                                   : f.fileName().startsWith(p, Qt::CaseInsensitive))
                    match = true;
            }
            if (match)
                QFile::remove(f.absoluteFilePath());
        }
    }
}
