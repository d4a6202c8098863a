#include "Preferencias.h"
#include "ui_Preferencias.h"

#include "G.h"
#include "SuiteIni.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"

#include <QFileDialog>

namespace {

// What the ini holds as "not set" shows as an empty field.
QString shown(const QString& value)
{
    return value == SuiteIni::kNotSet ? QString() : value;
}

} // namespace

Preferencias::Preferencias(QWidget* parent)
    : ScreenWidget(parent), m_ui(std::make_unique<Ui::Preferencias>()), m_tools(this)
{
    setObjectName(QStringLiteral("Preferencias"));
    m_ui->setupUi(this);
    ElegirArchivo = [](QWidget* parent) { return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("*.*")); };
    m_tools.Setup(m_ui->toolsRow, {{QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"),
                                    QLatin1Char('G'), [this]() { Guardar(); }}});
    connect(frm(), &Frm::evtToolClick, this, [this](QString& name) { m_tools.Run(name); });
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) { Examinar(name); });
    connect(frm(), &Frm::evtKeyEscape, this, [this]() { frm()->FormUnload(); });
}

Preferencias::~Preferencias() = default;

QVector<Preferencias::Aplicacion> Preferencias::aplicaciones() const
{
    return {{QStringLiteral("btnHojaCalculo_BT"), m_ui->lblHojaCalculo, SuiteIni::kExcel},
            {QStringLiteral("btnEditorTexto_BT"), m_ui->lblEditorTexto, SuiteIni::kWord},
            {QStringLiteral("btnNavegador_BT"), m_ui->lblNavegador, SuiteIni::kInternetExplorer},
            {QStringLiteral("btnAcroRead_BT"), m_ui->lblAcroRead, SuiteIni::kAcrobatReader}};
}

void Preferencias::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Preferencias Locales (para este ordenador)")));
        frm()->setReturnIsTab(G::gbReturnIsTab);
        CUniversal& u = G::Universal();
        m_ui->txtWebInicio_HW->setText(shown(SuiteIni::Read(u, G::gsIniPath, SuiteIni::kConsole, SuiteIni::kWebHome)));
        m_ui->ckReturnIsTab_TX->setChecked(
            SuiteIni::Number(SuiteIni::Read(u, G::gsIniPath, SuiteIni::kConsole, SuiteIni::kReturnIsTab)) != 0);
        m_ui->ckFormsExpandidos_TX->setChecked(
            SuiteIni::Number(SuiteIni::Read(u, G::gsIniPath, SuiteIni::kConsole, SuiteIni::kExpandedForms)) != 0);
        CargarAplicaciones();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Preferencias::Form_Load"));
    }
}

void Preferencias::Form_Activate()
{
    try {
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->CBoxProperty_Set(this, bUCase, true);
        // An address with a path is case-sensitive.
        frm()->CBoxProperty_Set(m_ui->txtWebInicio_HW, bUCase, false);
        frm()->DataAltered(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Preferencias::Form_Activate"));
    }
}

void Preferencias::Guardar()
{
    try {
        CUniversal& u = G::Universal();
        const auto flag = [](const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
        u.File_IniWrite(G::gsIniPath, SuiteIni::kConsole, SuiteIni::kWebHome, m_ui->txtWebInicio_HW->text());
        u.File_IniWrite(G::gsIniPath, SuiteIni::kConsole, SuiteIni::kReturnIsTab, flag(m_ui->ckReturnIsTab_TX));
        u.File_IniWrite(G::gsIniPath, SuiteIni::kConsole, SuiteIni::kExpandedForms, flag(m_ui->ckFormsExpandidos_TX));
        frm()->DataAltered(true);
        G::Msg(G::msg_Saved);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Preferencias::Guardar"));
    }
}

void Preferencias::Examinar(const QString& sBoton)
{
    for (const Aplicacion& a : aplicaciones()) {
        if (a.sBoton != sBoton)
            continue;
        const QString file = ElegirArchivo ? ElegirArchivo(this) : QString();
        if (!file.isEmpty())
            a.label->setText(file);
        GuardarAplicaciones();
        return;
    }
}

void Preferencias::CargarAplicaciones()
{
    for (const Aplicacion& a : aplicaciones()) {
        try {
            a.label->setText(shown(SuiteIni::Read(G::Universal(), G::gsIniPath, SuiteIni::kApplications, a.sClave)));
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("frmAplicaciones::CargarAplicaciones"));
        }
    }
}

void Preferencias::GuardarAplicaciones()
{
    for (const Aplicacion& a : aplicaciones()) {
        try {
            G::Universal().File_IniWrite(G::gsIniPath, SuiteIni::kApplications, a.sClave,
                                         a.label->text());
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("frmAplicaciones::GuardarAplicaciones"));
        }
    }
}
