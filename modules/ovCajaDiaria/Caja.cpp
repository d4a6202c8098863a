/*
 * Runs the cash journal screen: it reads the filter controls into a CajaFiltro, has CajaDiariaSql
 * turn that into a condition, and lists the entries that meet it. Filter changes and successful
 * writes come back to redisplay, which makes the grid ask for its data again. Reports are built as
 * InformeTexts and shown by CajaDiariaInformes, while closing a box goes through
 * CajaDiariaOperaciones. The full report, the close and the balance regeneration need one chosen
 * box, which cajaElegida checks first; the date change, the regeneration and the extra boxes are
 * also limited by esMaestro.
 */
#include "Caja.h"
#include "ui_Caja.h"

#include "CajaDiariaInformes.h"
#include "CajaDiariaOperaciones.h"
#include "Caja_Cliente.h"
#include "Caja_Operacion.h"
#include "Caja_Traspaso.h"

#include "Conta.h"
#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr qint32 kRojo = 255;
constexpr qint32 kAzul = 16711680;

} // namespace

Caja::Caja(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Caja>())
{
    setObjectName(QStringLiteral("Caja"));
    // This creates the widgets, so it has to come before the grid, the tools and the filter
    // connections that use them.
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Caja Diaria"));

    // A read-only journal: no consult, edit, insertion or deletion.
    const QList<qint16> bar = {CGridBar::gbi_Redisplay, CGridBar::gbi_Options, CGridBar::gbi_Left,
                               CGridBar::gbi_Right,     CGridBar::gbi_Down,    CGridBar::gbi_Up,
                               CGridBar::gbi_Print};
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->LGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    DeclareGrid({m_ui->gdMovimientos, QStringLiteral("nnttlttmtmt"), QStringLiteral("5,5,15,17,11,8,17,10,12,0,0"),
                 nullptr, false, true});
    declareTools();
    connectFilters();
}

Caja::~Caja() = default;

void Caja::declareTools()
{
    // The last three entries have a letter but no name or caption. Their handlers check the user's
    // group themselves, so the letter does nothing for other users.
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("InformeCajaCompleto_NA"), QStringLiteral("Informe de Caja Completo"), QChar(),
         [this]() { InformeCajaCompleto(); }},
        {QStringLiteral("Resumen_NA"), QStringLiteral("Resumen de Caja"), QChar(), [this]() { Resumen(); }},
        {QStringLiteral("Cierre_NA"), QStringLiteral("Cierre de Caja"), QChar(), [this]() { CerrarCaja(); }},
        {QStringLiteral("Traspaso_NA"), QStringLiteral("Traspaso Cajas"), QChar(),
         [this]() {
             Caja_Traspaso dialog(this, bIncluirCajasExtra);
             abrir(dialog);
         }},
        {QStringLiteral("PagoCliente_NA"), QStringLiteral("Pagos de Clientes [Ctl+C]"), QLatin1Char('C'),
         [this]() {
             Caja_Cliente dialog(this);
             abrir(dialog);
         }},
        {QStringLiteral("Operaciones_NA"), QStringLiteral("Operaciones de Caja [Ctl+O]"), QLatin1Char('O'),
         [this]() {
             Caja_Operacion dialog(this);
             abrir(dialog);
         }},
        {QString(), QString(), QLatin1Char('X'), [this]() { cambiarFecha(); }},
        {QString(), QString(), QLatin1Char('G'), [this]() { regenerarSaldo(); }},
        {QString(), QString(), QLatin1Char('E'), [this]() { mostrarCajasExtra(); }},
    });
}

// The connection is made before exec because entries are announced while the dialog is still open;
// with several movements in a row, the journal follows each one. exec returns only when the dialog
// closes, so the caller's local dialog outlives its use.
void Caja::abrir(CajaDialogo& dialog)
{
    connect(&dialog, &CajaDialogo::apunteEscrito, this, &Caja::MostrarUltimo);
    dialog.exec();
}

// Every filter shows the list again, but for the first entry number: the
// list waits for the second.
void Caja::connectFilters()
{
    // These signals come from the user's actions and not from setting values in code, so
    // InicializarControles can fill the controls without starting a query for each one.
    connect(m_ui->cboCaja_TX, qOverload<int>(&QComboBox::activated), this, &Caja::redisplay);
    connect(m_ui->ckCajasCerradas_TX, &QCheckBox::clicked, this, &Caja::redisplay);
    connect(m_ui->lsTipos_TX, &QListWidget::itemClicked, this, &Caja::redisplay);
    for (QLineEdit* text : {m_ui->txtApunteHasta_NU, m_ui->txtFechaDesde_LD, m_ui->txtFechaHasta_LD})
        connect(text, &QLineEdit::editingFinished, this, &Caja::redisplay);
    connect(m_ui->ckMarcarTodos_TX, &QCheckBox::clicked, this, &Caja::marcarTodos);
}

void Caja::redisplay()
{
    try {
        if (gd)
            gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtBuildSQL"));
        G::EndProgram(1);
    }
}

void Caja::marcarTodos(bool bChecked)
{
    // Selecting items in code does not raise itemClicked, so the list is shown again once after
    // the loop and not once per type.
    for (int i = 0; i < m_ui->lsTipos_TX->count(); ++i)
        m_ui->lsTipos_TX->item(i)->setSelected(bChecked);
    redisplay();
}

// Each group of controls has its own try block: a failure is logged and the remaining groups are
// still filled, and unlike in redisplay the program goes on.
void Caja::InicializarControles()
{
    CAdo& ado = G::Ado();
    try {
        m_ui->lsTipos_TX->clear();
        ado.FillControl2(m_ui->lsTipos_TX, CajaDiariaSql::TiposMovimiento(), QStringLiteral("sTipoMovimiento"),
                         QStringLiteral("nIdTipoMovimiento"));
        m_ui->lsTipos_TX->clearSelection();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("InicializarControles"));
    }
    try {
        m_ui->cboCaja_TX->clear();
        // The entry for all boxes carries the data 0, the same value IdCaja gives when nothing is
        // selected, so both cases read as no particular box.
        m_ui->cboCaja_TX->addItem(ado.Translate(QStringLiteral("Todas")), 0);
        ado.FillControl2(m_ui->cboCaja_TX, CajaDiariaSql::CajasSucursal(G::gnIdSucursal, bIncluirCajasExtra),
                         QStringLiteral("sTipoCaja"), QStringLiteral("nIdTipoCaja"), true);
        m_ui->cboCaja_TX->setCurrentIndex(0);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("InicializarControles"));
    }
    try {
        // Both dates start at today, so the journal opens on a single day.
        const QString today = G::Universal().Time_Today();
        m_ui->txtFechaDesde_LD->setText(today);
        m_ui->txtFechaHasta_LD->setText(today);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("InicializarControles"));
    }
}

qint32 Caja::IdCaja() const
{
    return m_ui->cboCaja_TX->currentIndex() < 0 ? 0 : m_ui->cboCaja_TX->currentData().toInt();
}

CajaFiltro Caja::FiltroActual() const
{
    CUniversal& u = G::Universal();
    CajaFiltro f;
    f.sCaja = m_ui->cboCaja_TX->currentText();
    f.sTodas = G::Ado().Translate(QStringLiteral("Todas"));
    f.nIdCaja = IdCaja();
    f.bIncluirCerradas = m_ui->ckCajasCerradas_TX->isChecked();
    f.bIncluirCajasExtra = bIncluirCajasExtra;
    f.bAccesoInterSuc = G::gbAccesoInterSuc;
    f.nIdSucursal = G::gnIdSucursal;
    f.sApunteDesde = m_ui->txtApunteDesde_NU->text();
    f.sApunteHasta = m_ui->txtApunteHasta_NU->text();
    f.dDesde = u.Fmt_DateTime(efd_Date_StrToNum, m_ui->txtFechaDesde_LD->text()).toInt();
    f.dHasta = u.Fmt_DateTime(efd_Date_StrToNum, m_ui->txtFechaHasta_LD->text()).toInt();
    // With no type selected, tipos stays empty; the ids come from each item's UserRole data and
    // not from its text.
    for (int i = 0; i < m_ui->lsTipos_TX->count(); ++i) {
        if (m_ui->lsTipos_TX->item(i)->isSelected())
            f.tipos << m_ui->lsTipos_TX->item(i)->data(Qt::UserRole).toInt();
    }
    return f;
}

ListScreen::ListQuery Caja::BuildList()
{
    // The same condition is used inside the statement and handed over beside it, so it is computed
    // once and the two cannot differ.
    const QString where = CajaDiariaSql::GetWhere(FiltroActual());
    return {CajaDiariaSql::Journal(where), where, QString()};
}

void Caja::ListLoaded()
{
    InicializarControles();
    // The sum is over every row the query meets, not the page shown.
    connect(gd, &CGrid::evtRecInfo, this, [this](qint32, qint32, qint32, qint32) {
        try {
            // The statistics are computed again each time the grid reports its records, so the
            // total follows the filters; they must be refreshed before the Importe sum is read.
            gd->ColStats_SetAll();
            m_ui->lblSaldo->setText(
                G::Universal().Fmt_Nu(gd->ColStats(QStringLiteral("Importe"), cs_Sum), 2).toString());
        } catch (const Q4Error&) {
            G::ErrorLog(Where("gd_evtRecInfo"));
            G::EndProgram(1);
        }
    });
}

bool Caja::FirstActivation()
{
    redisplay();
    return true;
}

void Caja::MostrarUltimo()
{
    // The list is loaded again first, so that the move to the last record can reach the new entry.
    // The filters may leave the grid empty even after a write, and then there is no record to go
    // to.
    redisplay();
    if (gd && !gd->EmptyGrid())
        gd->nId_Go(go_LastInRs);
}

bool Caja::cajaElegida()
{
    // The combo was filled with the translated word, so the comparison must translate it too. The
    // id test also refuses a combo with no selection.
    if (m_ui->cboCaja_TX->currentText() != G::Ado().Translate(QStringLiteral("Todas")) && IdCaja() != 0)
        return true;
    Status(QStringLiteral("Debe seleccionar una caja!"), true, kRojo, 200);
    frm()->Focus(m_ui->cboCaja_TX, true);
    return false;
}

void Caja::Resumen()
{
    // The summary takes the journal's current filters and needs no chosen box, unlike the full
    // report, which covers one box's open entries.
    CajaDiariaInformes::Mostrar(CajaDiariaInformes::Resumen(CajaDiariaSql::GetWhere(FiltroActual())),
                                Where("Frm_evtToolClick"), this);
}

void Caja::InformeCajaCompleto()
{
    Status(QStringLiteral("Preparando informe. Un momento por favor..."), true);
    if (!cajaElegida())
        return;
    InformeTexts texts;
    try {
        texts = CajaDiariaOperaciones::InformeCompleto(IdCaja(), m_ui->cboCaja_TX->currentText());
    } catch (const Q4Error& e) {
        G::ErrorLog(Where("InformeCajaCompleto"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
    frm()->Sb_PanelClear();
    CajaDiariaInformes::Mostrar(texts, Where("InformeCajaCompleto"), this);
}

// The close is bounded by the last open entry when it starts: an entry
// another computer writes meanwhile stays open for the next closing report.
void Caja::CerrarCaja()
{
    if (!cajaElegida())
        return;
    // Declining here leaves the box untouched, while declining the later question about printing
    // only skips the report and the close still goes ahead.
    if (!G::Msg(G::msg_Confirm, QStringLiteral("¿Esta seguro de querer cerrar la caja?")).toBool())
        return;
    try {
        // Box and limit are read once and serve both the report and the close. If the last open
        // entry is 120 and entry 121 is written while the report is on screen, the close still
        // receives 120, so what was printed is what gets closed.
        const qint32 box = IdCaja();
        const qint32 hasta = CajaDiariaOperaciones::UltimoAbierto(box);
        if (G::Msg(G::msg_Confirm, QStringLiteral("¿Desea imprimir previamente el informe de caja completo?")).toBool()) {
            const InformeTexts texts =
                CajaDiariaOperaciones::InformeCompleto(box, m_ui->cboCaja_TX->currentText(), hasta);
            CajaDiariaInformes::Mostrar(texts, Where("InformeCajaCompleto"), this);
        }
        CajaDiariaOperaciones::CerrarCaja(box, hasta, G::gnWorkDate);
    } catch (const Q4Error& e) {
        G::ErrorLog(Where("Frm_evtToolClick"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
    redisplay();
    Status(QStringLiteral("La caja ha sido cerrada"), true, kAzul, 300);
}

// The single gate for the three letter-only tools; a new restricted tool should call it too, since
// declaring the tool restricts nothing.
bool Caja::esMaestro() const
{
    return G::gnIdUsuarioGrupo == 1;
}

void Caja::cambiarFecha()
{
    if (!esMaestro() || !gd || gd->EmptyGrid())
        return;
    try {
        // The list is loaded again only when the call returns true; otherwise the journal keeps
        // its current rows and position.
        if (Conta::Modificar_FechaApunteCaja(SelectedId(QStringLiteral("Id"))))
            redisplay();
    } catch (const Q4Error& e) {
        G::ErrorLog(Where("evtKeyDown"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void Caja::regenerarSaldo()
{
    if (!esMaestro() || !cajaElegida())
        return;
    try {
        Conta::Regenerar_Saldo(qint16(IdCaja()), 0, true);
        redisplay();
    } catch (const Q4Error& e) {
        G::ErrorLog(Where("evtKeyDown"), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

void Caja::mostrarCajasExtra()
{
    if (!esMaestro())
        return;
    // The flag is set before the controls are filled because the query for the box list reads it.
    // Refilling also resets the filters: the box goes back to all, the dates to today, and the
    // selected types are cleared.
    bIncluirCajasExtra = true;
    InicializarControles();
    redisplay();
}
