#include "Empresa.h"
#include "ui_Empresa.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"

namespace {

const QString kEmpresaSql = QStringLiteral("SELECT * FROM ConfiguracionEmpresa");

} // namespace

Empresa::Empresa(QWidget* parent) : CardScreen(parent), m_ui(std::make_unique<Ui::Empresa>())
{
    setObjectName(QStringLiteral("Empresa"));
    m_ui->setupUi(this);
    // The table has one row and no key: the card always holds "record 1".
    SetupRecord(QStringLiteral("ConfiguracionEmpresa"), QString(), nullptr);
    setCurrentId(1);
    m_ui->txtNombreEmpresa_TX->setProperty("CausesValidation", false);
    SetupTools(m_ui->toolsRow,
               {{QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
                 [this]() { Save(); }}});
}

Empresa::~Empresa() = default;

void Empresa::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Empresa")));
        frm()->setReturnIsTab(G::gbReturnIsTab);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Empresa::Form_Load"));
    }
}

void Empresa::Form_Activate()
{
    try {
        G::SetupStatusBar(frm());
        if (m_activated)
            return;
        m_activated = true;
        if (G::gbExpandedForms)
            window()->showMaximized();
        DisplayInForm(1);
        frm()->DataAltered(true);
        m_ui->txtNombreEmpresa_TX->setFocus();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Empresa::Form_Activate"));
    }
}

bool Empresa::DisplayInForm(qint32)
{
    return G::Ado().SendData_Db_To_Frm(this, kEmpresaSql);
}

void Empresa::CleanFields()
{
    frm()->Ctls_Clear();
}

QString Empresa::BindingSql(qint32, bool) const
{
    return kEmpresaSql;
}

void Empresa::AfterSave(qint32, bool)
{
    G::gsCompany = m_ui->txtNombreEmpresa_TX->text();
}
