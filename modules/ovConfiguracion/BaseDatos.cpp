#include "BaseDatos.h"
#include "ui_BaseDatos.h"

#include "BaseDatos_Limpiar.h"

#include "BoundQuery.h"
#include "G.h"
#include "ScreenTools.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QDir>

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
    if (sBoton == QLatin1String("Bloqueos_BT"))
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
