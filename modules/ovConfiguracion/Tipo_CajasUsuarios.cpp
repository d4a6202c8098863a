#include "Tipo_CajasUsuarios.h"
#include "ui_Tipo_CajasUsuarios.h"

#include "ConfiguracionSql.h"

#include "G.h"

#include "CAdo.h"
#include "FormControl.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>

Tipo_CajasUsuarios::Tipo_CajasUsuarios(QWidget* parent)
    : CardScreen(parent), m_ui(std::make_unique<Ui::Tipo_CajasUsuarios>())
{
    setObjectName(QStringLiteral("Tipo_CajasUsuarios"));
    m_ui->setupUi(this);
    SetupRecord(QStringLiteral("Usuarios"), QStringLiteral("nIdUsuario"), m_ui->lblId);
    SetupTools(m_ui->toolsRow, {{QStringLiteral("Save_NA"), QStringLiteral("Guardar datos"), QLatin1Char('G'),
                                 [this]() { SaveFormValues(); }}});
    m_ui->toolsRow->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        boxes()[i]->installEventFilter(this);
        connect(boxes()[i], &QLineEdit::textEdited, this, [this, i]() { m_edited[i] = true; });
    }
    connect(m_ui->cboUsuarios_TX, qOverload<int>(&QComboBox::activated), this, [this]() { cboUsuarios_TX_Click(); });
    connect(m_ui->lstTipoCaja_TX, &QListWidget::itemClicked, this, [this]() { frm()->DataAltered(true); });
    connect(frm(), &Frm::evtButtonPressed, this, [this](QString& name) {
        if (name == QLatin1String("Arrastrar_BT"))
            Arrastrar_BT();
    });
}

Tipo_CajasUsuarios::~Tipo_CajasUsuarios() = default;

void Tipo_CajasUsuarios::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(windowTitle()));
        frm()->setReturnIsTab(false);
        CargaCombos();
        m_loading = false;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::Form_Load"));
    }
}

void Tipo_CajasUsuarios::Form_Activate()
{
    if (frm()->FormCurrentState() != fcs_Loaded)
        return;
    try {
        G::SetupStatusBar(frm());
        if (G::gbExpandedForms)
            window()->showMaximized();
        frm()->DataAltered(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::Form_Activate"));
    }
}

std::array<QLineEdit*, 4> Tipo_CajasUsuarios::boxes() const
{
    return {m_ui->txtApunte0_NU, m_ui->txtApunte1_NU, m_ui->txtApunte2_NU, m_ui->txtApunte3_NU};
}

void Tipo_CajasUsuarios::CargaCombos()
{
    CAdo& ado = G::Ado();
    try {
        ado.FillControl2(m_ui->lstTipoCaja_TX, ConfiguracionSql::CajasDeSucursal(G::gnIdSucursal),
                         QStringLiteral("sTipoCaja"), QStringLiteral("nIdTipoCaja"), false, true, QString(), true);
        // The number to type stands in front of each name.
        FormControl list(m_ui->lstTipoCaja_TX);
        for (int i = 0; i < list.listCount(); ++i)
            m_ui->lstTipoCaja_TX->item(i)->setText(QString::number(list.itemData(i)) + QStringLiteral(" - ") + list.listText(i));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::CargaCombos"));
    }
    try {
        ado.FillControl2(m_ui->cboUsuarios_TX, ConfiguracionSql::UsuariosDeSucursal(G::gnIdSucursal),
                         QStringLiteral("sUsuario"), QStringLiteral("nIdUsuario"), false, false, QString(), true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::CargaCombos"));
    }
    if (m_ui->cboUsuarios_TX->count() == 0)
        return;
    m_ui->cboUsuarios_TX->setCurrentIndex(0);
    DisplayInForm(qint32(FormControl(m_ui->cboUsuarios_TX).itemData(0)));
}

void Tipo_CajasUsuarios::cboUsuarios_TX_Click()
{
    if (m_loading)
        return;
    try {
        m_cajaNoExiste = false;
        frm()->Sb_PanelText_Set(1, QString());
        DisplayInForm(qint32(FormControl(m_ui->cboUsuarios_TX).itemData(m_ui->cboUsuarios_TX->currentIndex())));
        frm()->DataAltered(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::cboUsuarios_TX_Click"));
    }
}

bool Tipo_CajasUsuarios::DisplayInForm(qint32 nId)
{
    try {
        setCurrentId(nId);
        m_edited = {};
        return G::Ado().SendData_Db_To_Frm(this, ConfiguracionSql::CajasDeUsuario(nId));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo_CajasUsuarios::DisplayInForm"));
        return false;
    }
}

void Tipo_CajasUsuarios::CleanFields()
{
    setCurrentId(0);
    for (QLineEdit* box : boxes())
        box->setText(QStringLiteral("0"));
}

bool Tipo_CajasUsuarios::boxOfBranch(const QString& sBox) const
{
    bool ok = false;
    const qint32 nBox = sBox.trimmed().toInt(&ok);
    if (!ok)
        return false;
    const AdoRows rows = G::Ado().GetRows(ConfiguracionSql::CajaDeSucursal(nBox, G::gnIdSucursal));
    return !rows.isEmpty() && !rows.first().isEmpty();
}

bool Tipo_CajasUsuarios::CompruebaCaja(int nBox)
{
    QLineEdit* box = boxes()[nBox];
    m_edited[nBox] = false;
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("0"));
    if (boxOfBranch(box->text())) {
        frm()->Sb_PanelText_Set(1, QString());
        m_cajaNoExiste = false;
        return true;
    }
    Status(QStringLiteral("La caja introducida no existe!"), true, 255);
    box->setFocus();
    m_cajaNoExiste = true;
    return false;
}

bool Tipo_CajasUsuarios::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < 4; ++i)
            if (watched == boxes()[i] && m_edited[i])
                CompruebaCaja(i);
    return CardScreen::eventFilter(watched, event);
}

void Tipo_CajasUsuarios::Arrastrar_BT()
{
    if (m_cajaNoExiste)
        return;
    for (int i = 1; i < 4; ++i)
        boxes()[i]->setText(boxes()[0]->text());
}

bool Tipo_CajasUsuarios::SaveFormValues()
{
    if (CurrentId() <= 0)
        return false;
    return Save();
}

// Each of the four boxes is checked here, whatever the last box left said.
bool Tipo_CajasUsuarios::SaveAllowed()
{
    for (QLineEdit* box : boxes()) {
        if (!boxOfBranch(box->text())) {
            G::Msg(G::msg_Info, QStringLiteral("Hay alguna caja no existente."));
            return false;
        }
    }
    return true;
}

QString Tipo_CajasUsuarios::BindingSql(qint32 nId, bool) const
{
    return ConfiguracionSql::CajasDeUsuario(nId);
}
