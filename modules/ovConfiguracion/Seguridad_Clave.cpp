#include "Seguridad_Clave.h"
#include "ui_Seguridad_Clave.h"

#include "BoundQuery.h"
#include "G.h"

#include "CAdo.h"
#include "Frm.h"
#include "PasswordHash.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QLineEdit>

Seguridad_Clave::Seguridad_Clave(qint32 nIdUsuario, QWidget* parent)
    : SmallDialog(parent), m_ui(std::make_unique<Ui::Seguridad_Clave>()), m_nIdUsuario(nIdUsuario)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Seguridad_Clave"));
    setupSmallFrame(m_ui->lblTitle, m_ui->TitleBarClose_NA, {m_ui->Aceptar_BT});
    m_ui->Usuario->setText(QString::number(nIdUsuario));
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Aceptar_BT"))
            Aceptar();
    });
}

Seguridad_Clave::~Seguridad_Clave() = default;

void Seguridad_Clave::Form_Load()
{
    frm()->setReturnIsTab(G::gbReturnIsTab);
    // A first password needs no current one.
    const bool hasPassword = !storedPassword().isEmpty();
    m_ui->lblClave->setVisible(hasPassword);
    m_ui->txtClave_TX->setVisible(hasPassword);
}

void Seguridad_Clave::Form_Activate()
{
    (m_ui->txtClave_TX->isVisibleTo(this) ? m_ui->txtClave_TX : m_ui->txtNuevaClave_TX)->setFocus();
}

QString Seguridad_Clave::storedPassword() const
{
    return vbText(BoundQuery::FirstValue(QStringLiteral("SELECT sClave FROM Usuarios WHERE nIdUsuario = ?"),
                                         {m_nIdUsuario}));
}

bool Seguridad_Clave::ComprobarClave()
{
    const QString stored = storedPassword();
    return stored.isEmpty() || PasswordHash::verify(stored, m_ui->txtClave_TX->text());
}

bool Seguridad_Clave::Aceptar()
{
    if (!ComprobarClave()) {
        G::Msg(G::msg_Error, QStringLiteral("La contraseña no es la correcta."));
        m_ui->txtClave_TX->setFocus();
        return false;
    }
    const QString nueva = m_ui->txtNuevaClave_TX->text();
    if (nueva.trimmed().isEmpty()) {
        G::Msg(G::msg_Error, QStringLiteral("No puede ingresar una clave vacía!"));
        m_ui->txtNuevaClave_TX->setFocus();
        return false;
    }
    TransactionScope scope(G::Ado());
    BoundQuery::Execute(QStringLiteral("UPDATE Usuarios SET sClave = ?, bClave = ? WHERE nIdUsuario = ?"),
                        {PasswordHash::hash(nueva), true, m_nIdUsuario});
    scope.Commit();
    m_ui->txtClave_TX->clear();
    m_ui->txtNuevaClave_TX->clear();
    accept();
    return true;
}
