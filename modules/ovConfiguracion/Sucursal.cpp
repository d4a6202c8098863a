#include "Sucursal.h"
#include "ui_Sucursal.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"
#include "WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kTabla = QStringLiteral("ConfiguracionSucursales");
const QString kDato = QStringLiteral("sDato");
const QString kValor = QStringLiteral("sValor");

QString tagOf(const QWidget* w)
{
    return w->property("Tag").toString().trimmed();
}

} // namespace

Sucursal::Sucursal(QWidget* parent) : CardScreen(parent), m_ui(std::make_unique<Ui::Sucursal>())
{
    setObjectName(QStringLiteral("Sucursal"));
    m_ui->setupUi(this);
    SetupTools(m_ui->toolsRow,
               {
                   {QStringLiteral("SucNueva_NA"), QString::fromUtf8("Añadir Sucursal"), QChar(),
                    [this]() { NuevaSucursal(); }},
                   {QStringLiteral("SucPrev_NA"), QStringLiteral("Sucursal Previa"), QChar(),
                    [this]() { SucursalPrevia(); }},
                   {QStringLiteral("SucNext_NA"), QStringLiteral("Sucursal Siguiente"), QChar(),
                    [this]() { SucursalSiguiente(); }},
                   {QStringLiteral("Limpiar_NA"), QStringLiteral("Limpiar [Ctl+L]"), QLatin1Char('L'),
                    [this]() { Limpiar(); }},
                   {QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
                    [this]() { GuardarSucursal(); }},
               });
    connect(m_ui->TabGral, &QTabWidget::tabBarClicked, this, [this](int index) { enfocaPagina(index); });
    m_ui->txtSmsEmailAcuseRecibo_TX->installEventFilter(this);
}

Sucursal::~Sucursal() = default;

void Sucursal::Form_Activate()
{
    try {
        if (m_activated)
            return;
        m_activated = true;
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->DataAltered(true);
        frm()->setReturnIsTab(G::gbReturnIsTab);
        CargarSucursal(0);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Sucursal::Form_Activate"));
    }
}

// Moving between branches drops what was typed, so closing asks nothing either.
void Sucursal::Form_QueryUnload(qint16&, qint16) {}

QString Sucursal::condicion(qint32 nSucursal) const
{
    return QStringLiteral("nIdSucursal=") + QString::number(nSucursal);
}

qint32 Sucursal::ultimaSucursal() const
{
    return G::Ado().GetMax(kTabla, QVariant(QStringLiteral("nIdSucursal")));
}

void Sucursal::CargarSucursal(qint32 nSucursal)
{
    m_sucursal = nSucursal;
    setWindowTitle(G::Ado().Translate(QStringLiteral("Sucursal")) + QLatin1Char(' ') + QString::number(nSucursal));
    G::Ado().SendData_Db_To_Frm_2(this, kTabla, condicion(nSucursal), kDato, kValor);
    frm()->DataAltered(true);
}

bool Sucursal::DisplayInForm(qint32 nId)
{
    CargarSucursal(nId);
    return true;
}

void Sucursal::CleanFields()
{
    Limpiar();
}

bool Sucursal::GuardarSucursal()
{
    try {
        CAdo& ado = G::Ado();
        QStringList warnings;
        {
            TransactionScope scope(ado);
            if (!ado.SendData_Frm_To_Db_2(this, kTabla, condicion(m_sucursal), kDato, kValor, QString(), QString(),
                                          &warnings))
                return false;
            scope.Commit();
        }
        // Told once the transaction has ended: a box waiting for its answer
        // would keep the database from the other computers.
        for (const QString& warning : std::as_const(warnings))
            Notice::show(QMessageBox::Warning, ado.Translate(QStringLiteral("Aviso")), warning);
        frm()->DataAltered(true);
        G::Msg(G::msg_Saved);
        return true;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Sucursal::GuardarSucursal"));
        return false;
    }
}

void Sucursal::SucursalSiguiente()
{
    if (m_sucursal != ultimaSucursal())
        CargarSucursal(m_sucursal + 1);
}

void Sucursal::SucursalPrevia()
{
    if (m_sucursal != 0)
        CargarSucursal(m_sucursal - 1);
}

// The keys of the screen: the Tags of its text boxes, labels and combos.
QStringList Sucursal::claves() const
{
    QStringList keys;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        const QString tag = tagOf(w);
        if (!tag.isEmpty() && !keys.contains(tag))
            keys << tag;
    }
    return keys;
}

bool Sucursal::NuevaSucursal()
{
    WaitCursor wait;
    const qint32 nueva = ultimaSucursal() + 1;
    try {
        TransactionScope scope(G::Ado());
        for (const QString& key : claves()) {
            const qint32 id = G::Ado().RecInsert(kTabla, QStringLiteral("nIdSucursal,sDato,sDescripcion"),
                                                 QString::number(nueva) + QStringLiteral(",'") + key
                                                     + QStringLiteral("','Datos Sucursal'"));
            if (id <= 0)
                throw Q4Error(errUnspecified, G::Ado().Translate(QString::fromUtf8("No se ha podido añadir el dato "))
                                                  + key,
                              QStringLiteral("Sucursal::NuevaSucursal"));
        }
        scope.Commit();
    } catch (const Q4Error& e) {
        // Rolled back whole: the screen stays on the branch shown.
        G::Msg(G::msg_Error, G::Ado().Translate(QString::fromUtf8("No se ha podido añadir la sucursal."))
                                 + QLatin1Char('\n') + QString::number(e.Number()) + QStringLiteral(" ")
                                 + e.Description());
        return false;
    }
    m_sucursal = nueva;
    setWindowTitle(G::Ado().Translate(QStringLiteral("Sucursal")) + QLatin1Char(' ') + QString::number(nueva));
    Limpiar();
    m_ui->txtNombreAgencia_TX->setFocus();
    return true;
}

// The general and default fields only: the SMS and mail accounts usually
// stay the same for a new branch.
void Sucursal::Limpiar()
{
    frm()->Ctls_Clear(QStringLiteral("FraSuc"));
    frm()->Ctls_Clear(QStringLiteral("FraSuc2"));
}

void Sucursal::enfocaPagina(int nPagina)
{
    QWidget* first[] = {m_ui->txtPoblacionDefecto_TX, m_ui->txtSmsRemoteHost_TX, m_ui->txtEmailNombreCuenta_TX};
    if (nPagina >= 0 && nPagina < 3) {
        m_ui->TabGral->setCurrentIndex(nPagina);
        first[nPagina]->setFocus();
    }
}

bool Sucursal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->txtSmsEmailAcuseRecibo_TX && event->type() == QEvent::FocusIn)
        Status(QStringLiteral("Atención: el acuse de recibo cuesta medio crédito adicional."), true, 255, 400);
    return CardScreen::eventFilter(watched, event);
}
