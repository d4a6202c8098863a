/*
 * Shows and edits one client's record, with balances, history and the ways into invoicing, pets,
 * messages and reports. The constructor builds the controls, Form_Load fills the lists and creates
 * the history grid, and DisplayInForm or CleanFields then sets the card to a client or to a blank
 * one. The current id ties it together: 0 stands for a client not yet saved, and the lookups
 * depend on it. The balance field feeds both the debt line and its own colour, while the history
 * combo's index selects the grid's query and what opening a row does.
 */
#include "Cliente.h"
#include "ui_Cliente.h"

#include "ClientesMascotasSql.h"

#include "Informes.h"
#include "GClientesMascotas.h"

#include "CardLock.h"
#include "G.h"
#include "ListCards.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Anything that is not a whole number gives 0, which callers read as "none": a null value and
// "12.5" give 0, " 12 " gives 12.
qint32 toId(const QVariant& v)
{
    bool ok = false;
    const qint32 n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The history modes in the order of the combo, whose index picks the query
// whatever language the captions are shown in.
using ClientesMascotasSql::hm_Consultas;
using ClientesMascotasSql::hm_Facturas;
const char* const historyModes[] = {"Consultas de Mascotas", "Facturas emitidas", "Facturado y Pagado"};

} // namespace

Cliente::Cliente(qint32 nId, eCardMode mode, QWidget* parent)
    : CardScreen(nId, mode, parent), m_ui(std::make_unique<Ui::Cliente>())
{
    setObjectName(QStringLiteral("Cliente"));
    setWindowTitle(QStringLiteral("Cliente"));
    buildControls();
}

Cliente::~Cliente() = default;

// The card's controls come from its form file; the tool images are the
// icon set's, and the two rating sliders a control array. The frame
// translates the captions at load.
void Cliente::buildControls()
{
    m_ui->setupUi(this);
    // Binds a member function to this card, giving SetupTools the call without arguments it takes
    // for a tool.
    const auto run = [this](void (Cliente::*action)()) { return [this, action]() { (this->*action)(); }; };
    SetupTools(m_ui->toolsRow,
               {
                   {QStringLiteral("Email_NA"), QStringLiteral("Enviar E-Mail"), QChar(), run(&Cliente::sendEmail)},
                   {QStringLiteral("Facturacion_NA"), QString::fromUtf8("Facturación [Ctl+F]"), QLatin1Char('F'),
                    run(&Cliente::openInvoicing)},
                   {QStringLiteral("Sms_NA"), QStringLiteral("Enviar sms a este cliente"), QChar(),
                    [this]() {
                        if (IdCliente() == 0 && !m_ui->txtPersTelef2_TX->text().isEmpty())
                            return;
                        G::ShellMod(QStringLiteral("ovSms"),
                                    QStringLiteral("1|Clientes.nIdCliente=") + QString::number(IdCliente()));
                    }},
                   {QStringLiteral("Save_NA"), QStringLiteral("Guardar datos [Ctl+G]"), QLatin1Char('G'),
                    [this]() { Save(); }},
                   {QStringLiteral("InformeCliente_NA"), QStringLiteral("Presentación Preliminar [Ctl+P]"),
                    QLatin1Char('P'),
                    [this]() {
                        // A client not yet saved has no record to report on.
                        if (IdCliente() != 0)
                            Informes::Clientes(IdCliente(), this);
                    }},
                   {QStringLiteral("Mascotas_NA"), QStringLiteral("Ver Mascota [Ctl+M]"), QLatin1Char('M'),
                    run(&Cliente::openPetCard)},
                   {QString(), QString(), QLatin1Char('B'),
                    [this]() {
                        // The signal goes out first, while the card still exists, and only then is
                        // the form unloaded. This item has no name or caption, just the shortcut
                        // key.
                        emit evtNewSearch();
                        frm()->FormUnload();
                    }},
               });

    SetupRecord(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), m_ui->nIdCliente_Hidden);
    setRequiredContainer(m_ui->frDatosCliente);
    // frFacturacion is left out: the balances belong to invoicing.
    setBoundContainers({QStringLiteral("frDatosCliente"), QStringLiteral("frCorreo")});
    const QList<QSlider*> grades = {m_ui->ccrpSliderGrado_0, m_ui->ccrpSliderGrado_1};
    for (int i = 0; i < grades.size(); ++i) {
        // Both sliders end up with the same object name, so the Index property is what tells them
        // apart. The filter installed here lets eventFilter see their key presses.
        grades[i]->setObjectName(QStringLiteral("ccrpSliderGrado"));
        grades[i]->setProperty("Index", i);
        grades[i]->installEventFilter(this);
    }
    // Three lines of notes, whatever the font.
    m_ui->txtPersNotas_TX->setFixedHeight(m_ui->txtPersNotas_TX->fontMetrics().lineSpacing() * 3 + 10);

    // The debt line and the invoicing frame show the same balance, so one replaces the other.
    // clicked answers to clicks and not to setChecked, so a change made in code must set the
    // visibility itself.
    connect(m_ui->ckFacturacion_TX, &QCheckBox::clicked, this, [this](bool checked) {
        m_ui->frFacturacion->setVisible(checked);
        if (checked)
            m_ui->lblDeudor->hide();
        else
            showDebt();
    });
    // textChanged also fires when code sets the text, so the colour follows a reload as well as
    // typing.
    connect(m_ui->txtPersPendiente_MN, &QLineEdit::textChanged, this, &Cliente::balanceColour);
    // activated is emitted only for a user's choice. currentIndexChanged would also fire while
    // cboClienteHistorial_Llenar clears and refills the combo, and would run a query for each
    // change.
    connect(m_ui->cboClienteHistorial_SN, qOverload<int>(&QComboBox::activated), this, [this](int) { historyShow(); });
}

void Cliente::Form_Load()
{
    try {
        setWindowTitle(G::Ado().Translate(QStringLiteral("Cliente")));
        gd_HistorialCliente = new CGrid(this);
        // The grid asks for its statement each time it loads, and this answers through the
        // reference, so the connection has to stay a direct one. Column types and widths change
        // with the mode and are set together with the query; an empty statement leaves them alone.
        connect(gd_HistorialCliente, &CGrid::evtBuildSQL, this, [this](QString& RV_sSQL, QString&) {
            QString types, widths;
            RV_sSQL = ClientesMascotasSql::Historial(m_ui->cboClienteHistorial_SN->currentIndex(), IdCliente(), &types, &widths);
            if (!RV_sSQL.isEmpty()) {
                gd_HistorialCliente->setColsCtlType(types);
                gd_HistorialCliente->setColsWidthPercent(widths);
            }
        });
        connect(gd_HistorialCliente, &CGrid::evtRecEdit, this, &Cliente::gd_evtRecEdit);
        gd_HistorialCliente->Setup(m_ui->GdClienteHistorial);
        gd_HistorialCliente->setEnable_Internal_FFO_Operations(true);
        gd_HistorialCliente->setPrioritizeEdition(true);
        gd_HistorialCliente->setDirectory_For_Export(G::gsExportPath);
        frm()->setReturnIsTab(G::gbReturnIsTab);

        G::Ado().FillControl2(m_ui->cboPersTipo_SN,
                              ClientesMascotasSql::TiposCliente(),
                              QStringLiteral("sTipoCliente"), QStringLiteral("nIdTipoCliente"));
        // These texts must stay equal to the ones CleanFields selects by, or a blank card would
        // find no matching language.
        for (const char* lang : {"Español", "English", "Português"})
            m_ui->cboPersLenguajeCartas_TX->addItem(QString::fromUtf8(lang));
        for (int i = 1; i <= 3; ++i)
            m_ui->cboTarifa_TX->addItem(QString::number(i), i);

        // Comes last because DisplayInForm and CleanFields work on the lists and the grid prepared
        // above.
        ShowStartRecord();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::Form_Load"));
    }
}

void Cliente::FirstActivation()
{
    frm()->DataAltered(true);
    frm()->Sb_PanelText_Set(1, G::Ado().Translate(QStringLiteral("Nueva búsqueda: CTL+B")));
    frm()->CBoxProperty_Set(m_ui->txtPersNombre_TX, bFirstToUCase, true);
}

void Cliente::LaterActivation()
{
    readBalances();
}

// With Return as Tab, Return on a rating slider moves on to the next field.
bool Cliente::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_ui->ccrpSliderGrado_0 || watched == m_ui->ccrpSliderGrado_1) && event->type() == QEvent::KeyPress
        && G::gbReturnIsTab) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Covers the main and the keypad key. Returning true consumes the press, so the slider
        // does not handle it too.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return ScreenWidget::eventFilter(watched, event);
}

qint32 Cliente::IdCliente() const
{
    return CurrentId();
}

// The id is set first because the history query reads it through IdCliente. The debt line and the
// colour come after the record is loaded, since both read the balance from its field.
bool Cliente::DisplayInForm(qint32 nIdCliente)
{
    try {
        setCurrentId(nIdCliente);
        const bool ok = G::Ado().SendData_Db_To_Frm(this, RecordSql(nIdCliente));
        cboClienteHistorial_Llenar();
        showDebt();
        // Needed besides the textChanged connection, which stays silent when the new client's
        // balance text equals the one already shown.
        balanceColour();
        return ok;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::DisplayInForm"));
        return false;
    }
}

// Another screen may have invoiced or taken a payment meanwhile.
void Cliente::readBalances()
{
    const qint32 id = IdCliente();
    if (id <= 0)
        return;
    // Only the invoicing frame is refilled, so edits not yet saved in the rest of the card survive
    // a return to it.
    G::Ado().SendData_Db_To_Frm(this, RecordSql(id), false,
                                {QStringLiteral("frFacturacion")});
    if (!m_ui->ckFacturacion_TX->isChecked())
        showDebt();
}

void Cliente::showDebt()
{
    const double balance = vbVal(m_ui->txtPersPendiente_MN->text());
    if (balance >= 0) {
        m_ui->lblDeudor->hide();
        return;
    }
    // The translation drops the blanks around a text: they are put here.
    m_ui->lblDeudor->setText(G::Ado().Translate(QStringLiteral("ESTE CLIENTE TIENE UNA DEUDA DE")).trimmed()
                             + QLatin1Char(' ') + G::Universal().Fmt_Nu(-balance, 2).toString() + QLatin1Char(' ')
                             + G::Ado().Translate(QStringLiteral("EUROS.")).trimmed());
    // The text is kept up to date even while the invoicing frame is open, but stays hidden then.
    m_ui->lblDeudor->setVisible(!m_ui->ckFacturacion_TX->isChecked());
}

void Cliente::balanceColour()
{
    const bool owes = vbVal(m_ui->txtPersPendiente_MN->text()) < 0;
    // Red for a balance below zero, green for zero and above, the same limit showDebt uses.
    m_ui->txtPersPendiente_MN->setStyleSheet(owes ? QStringLiteral("color: #ff0000")
                                                  : QStringLiteral("color: #008000"));
}

void Cliente::CleanFields()
{
    try {
        m_ui->cboPersTipo_SN->setCurrentIndex(-1);
        m_ui->cboPersTipo_SN->setEditText(QString());
        for (QLineEdit* e : {m_ui->txtPersNombre_TX, m_ui->txtPersDni_TX, m_ui->txtPersDomicilio_TX, m_ui->txtPersCP_TX,
                             m_ui->txtPersEMail_HM, m_ui->txtPersFax_TX, m_ui->txtPersTelef1_TX, m_ui->txtPersTelef2_TX,
                             m_ui->txtPersFAlta_LD, m_ui->txtPersFBaja_LD, m_ui->txtPersFacturado_MN,
                             m_ui->txtPersPagado_MN, m_ui->txtPersPendiente_MN, m_ui->txtCartasEnviadas_NU,
                             m_ui->txtUltimaCarta_LD})
            e->clear();
        m_ui->txtPersNotas_TX->clear();
        // Town and province start from the branch's settings instead of blank.
        m_ui->txtPersPoblacion_TX->setText(G::ConfigSucursal(QStringLiteral("sPoblacionPorDefecto")).toString());
        m_ui->txtPersProvincia_TX->setText(G::ConfigSucursal(QStringLiteral("sProvinciaPorDefecto")).toString());
        m_ui->cboClienteHistorial_SN->clear();
        // The grid is created in Form_Load, so it is still null if the card is cleared before
        // that.
        if (gd_HistorialCliente)
            gd_HistorialCliente->CleanAll();
        m_ui->ckActivo_TX->setChecked(true);
        m_ui->lblDeudor->hide();
        frm()->CBoxProperty_Set(m_ui->cboTarifa_TX, sCboItemToSelect, QStringLiteral("1"));
        // The letters' language starts as the program's own: "pt" selects Português. For a
        // language outside these three none is selected.
        const QString lang = G::Ado().Lang();
        const QString letters = lang == QLatin1String("es")   ? QStringLiteral("Español")
                                : lang == QLatin1String("en") ? QStringLiteral("English")
                                : lang == QLatin1String("pt") ? QStringLiteral("Português")
                                                              : QString();
        if (letters.isEmpty())
            m_ui->cboPersLenguajeCartas_TX->setCurrentIndex(-1);
        else
            frm()->CBoxProperty_Set(m_ui->cboPersLenguajeCartas_TX, sCboItemToSelect, letters);
        CardLock::Of(this)->Release();
        // From here the card counts as unsaved: readBalances does nothing and
        // MascotaParaFacturacion returns 0.
        setCurrentId(0);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::CleanFields"));
    }
}

// A new row starts with the client's name alone. sqlQuote makes it an SQL literal, so an
// apostrophe in the name does not end the text early.
void Cliente::NewRecordValues(QString& sFlds, QString& sVals)
{
    sFlds = QStringLiteral("sCliente");
    sVals = sqlQuote(m_ui->txtPersNombre_TX->text());
}

// The pets of a client made inactive become inactive in the same save.
void Cliente::SaveExtra(CAdo& ado, qint32 nId)
{
    // This works one way only: ticking the client active again leaves the pets as they are.
    if (!m_ui->ckActivo_TX->isChecked())
        ado.RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("bActivo"), QStringLiteral("false"),
                      QStringLiteral("nIdCliente = ") + QString::number(nId));
}

void Cliente::cboClienteHistorial_Llenar()
{
    try {
        m_ui->cboClienteHistorial_SN->clear();
        for (const char* mode : historyModes)
            m_ui->cboClienteHistorial_SN->addItem(G::Ado().Translate(QString::fromUtf8(mode)));
        // Adding the first item to an empty combo selects it, so the index is put back to -1;
        // historyShow then loads nothing until a mode is chosen. The refill for each client shown
        // also drops the mode chosen for the previous one.
        m_ui->cboClienteHistorial_SN->setCurrentIndex(-1);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::cboClienteHistorial_Llenar"));
    }
}

void Cliente::historyShow()
{
    try {
        // Loading makes the grid emit evtBuildSQL, whose handler in Form_Load supplies the
        // statement for the chosen mode.
        if (m_ui->cboClienteHistorial_SN->currentIndex() >= 0)
            gd_HistorialCliente->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::cboClienteHistorial_SN_Click"));
    }
}

void Cliente::gd_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess)
{
    // Set before anything else, so the edit is reported as handled even when an error is logged or
    // the mode, such as "Facturado y Pagado", opens nothing.
    RV_bSuccess = true;
    try {
        const int mode = m_ui->cboClienteHistorial_SN->currentIndex();
        if (mode == hm_Facturas) {
            Informes::Factura(gd_HistorialCliente->nId(), true, this);
        } else if (mode == hm_Consultas) {
            // The consultation's own pet, which need not be the program's.
            const qint32 consulta = gd_HistorialCliente->nId();
            const qint32 mascota =
                toId(G::Ado().GetValue(QStringLiteral("Consultas"),
                                       QStringLiteral("nIdConsulta=") + QString::number(consulta),
                                       QStringLiteral("nIdMascota")));
            // The argument is the pet, a bar and the consultation: pet 12 with consultation 340
            // gives "12|340".
            G::ShellMod(QStringLiteral("ovConsultas"), QString::number(mascota) + QStringLiteral("|")
                                                           + QString::number(consulta));
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Cliente::gd_HistorialCliente_evtRecEdit"));
    }
}

// Prefers the program's current pet, but only if it belongs to this client; otherwise takes
// whichever pet the lookup by client returns. The result is 0 for an unsaved client or one without
// pets, and openPetCard turns that into a new pet card.
qint32 Cliente::MascotaParaFacturacion() const
{
    const qint32 id = IdCliente();
    if (id <= 0)
        return 0;
    CAdo& ado = G::Ado();
    if (G::gnIdMascota > 0) {
        // Without the owner check, a pet left current from another client's card would be used for
        // this client.
        const qint32 owner = toId(ado.GetValue(QStringLiteral("Mascotas"),
                                               QStringLiteral("nIdMascota=") + QString::number(G::gnIdMascota),
                                               QStringLiteral("nIdCliente")));
        if (owner == id)
            return G::gnIdMascota;
    }
    return toId(ado.GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdCliente=") + QString::number(id),
                             QStringLiteral("nIdMascota")));
}

void Cliente::sendEmail()
{
    // The address tested is the one in the field, while the module is told the client by id.
    if (G::Universal().Str_EmailIsValid(m_ui->txtPersEMail_HM->text()))
        G::ShellMod(QStringLiteral("ovEmail"), QStringLiteral("|1|Clientes.nIdCliente=") + QString::number(IdCliente()));
    else
        Status(QStringLiteral("Este cliente no tiene e-mail válido!"), true, 255, 200);
}

void Cliente::openInvoicing()
{
    // Finds the employee linked to the current user; 0 when there is none.
    const qint32 empleado = toId(G::Ado().GetValue(QStringLiteral("Empleados"),
                                                   QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                                   QStringLiteral("nIdEmpleado")));
    // The two middle parts of the argument stay empty: pet 12 and employee 3 give "12|||3".
    G::ShellMod(QStringLiteral("ovFacturacion"),
                QString::number(MascotaParaFacturacion()) + QStringLiteral("|||") + QString::number(empleado));
}

// The card of this client's pet (or a new pet) takes this card's place.
void Cliente::openPetCard()
{
    const qint32 mascota = MascotaParaFacturacion();
    bool opened = false;
    // The receiver answers through the last argument, so it must run before emit returns. If no
    // card was opened, this one stays, and the user is not left without either.
    emit evtOpenCard(QStringLiteral("Mascota"), mascota, mascota > 0 ? cm_Edit : cm_New, opened);
    if (opened)
        frm()->FormUnload();
}
