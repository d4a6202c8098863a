/*
 * Runs the screen where a client's sale lines are typed into a grid, priced, stored and turned
 * into an invoice. The search box resolves the pet and client combos; its signals lead to
 * dm_evtPetChanged, which clears the grid, reloads it and picks the employee and tariff. Leaving a
 * cell goes through priceLine and, for a line already stored, on to gd_evtRecEdit; new lines are
 * stored by gd_evtRecInsert. The list query and the totals share m_nIdCliente, so it has to be
 * renewed before either is computed. Line writes run inside a TransactionScope and report success
 * only after the commit.
 */
#include "Facturacion.h"

#include "GridRowWriter.h"
#include "ui_Facturacion.h"

#include "FacturaInfo.h"
#include "FacturacionEmision.h"
#include "FacturacionListaSql.h"
#include "FacturacionSql.h"
#include "GFacturacion.h"
#include "HistoricoFras.h"

#include "CSearch.h"
#include "G.h"
#include "ToolImage.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "PictureBox.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "StoredNumber.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// Grid columns, the first data column being 1.
constexpr qint32 colFactura = 3;
// These numbers follow the nine entries of the type string and of the widths given to DeclareGrid,
// counted from 1: the product is the fifth, the line total the ninth. setupGrid repeats some of
// them as text ("5", "2,3"), so a moved column has to be changed in all these places.
constexpr qint32 colProducto = 5;
constexpr qint32 colPrecio = 6;
constexpr qint32 colIpto = 7;
constexpr qint32 colUnid = 8;
constexpr qint32 colTotal = 9;

const QString kItems = QStringLiteral("FacturasItems");
// Columns the grid shows from the Facturas table. The row writer is told to leave them out,
// because the row it stores belongs to FacturasItems.
const QString kExcluidas = QStringLiteral("Facturas.dFactura,Facturas.sFactura");

// The decimal sign is fixed to a point because the results are joined with commas into value
// lists: an amount written 12,5 would be read there as two values.
QString sqlNumber(Currency n)
{
    return n.toShortString(QLatin1Char('.'));
}

// With nothing selected the index is -1 and the result is 0, which callers take as no choice.
qint32 itemData(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

} // namespace

FacturacionScreen::FacturacionScreen(QWidget* parent)
    : ListScreen(parent), m_ui(std::make_unique<Ui::Facturacion>())
{
    setObjectName(QStringLiteral("Facturacion"));
    setWindowTitle(QStringLiteral("Facturación"));
    buildControls();
    connect(frm(), &Frm::evtButtonPressed, this, &FacturacionScreen::frm_evtButtonPressed);
}

// Defined here rather than in the header because the unique_ptr needs the complete Ui::Facturacion
// type to delete it.
FacturacionScreen::~FacturacionScreen() = default;

// The controls come from the form file; the tools and the grid's bar are
// added here. The frame translates the captions at load.
void FacturacionScreen::buildControls()
{
    m_ui->setupUi(this);

    declareTools();
    DeclareGridBar(m_ui->gridBar, 0, CGridBar::AllImages(), m_ui->lGd);
    m_ui->gridBar->insertSpacing(int(CGridBar::AllImages().size()), 12);
    DeclareGrid({m_ui->gdFacturacion, QStringLiteral("nlttsmpnm"), QStringLiteral("5,11,10,0,42,10,7,5,10"), nullptr});

    // The filter lets eventFilter see the client combo's focus and key events before the combo
    // handles them.
    m_ui->cboCliente_SN->installEventFilter(this);
    // gd is read when the box is clicked, not when the connection is made. The error is caught
    // here because Qt does not support exceptions that leave a slot.
    connect(m_ui->ckHistorial_TX, &QCheckBox::clicked, this, [this]() {
        try {
            gd->SendData_Db_To_Grid();
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("Facturacion::ckHistorial_TX_Click"));
        }
    });
}

void FacturacionScreen::declareTools()
{
    // ListLoaded and FirstActivation look up Clientes_NA again by name to hide it, and a lookup
    // that finds nothing is skipped silently, so the name must change in all three places. The
    // client is read at the click: client 57 passes "0|57".
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Clientes_NA"), QStringLiteral("Ir al Cliente"), QChar(),
         [this]() { G::ShellMod(QStringLiteral("ovClientesMascotas"), QStringLiteral("0|") + QString::number(IdCliente())); }},
        {QStringLiteral("Estadisticas_NA"), QStringLiteral("Estadísticas"), QChar(),
         [this]() { G::ShellMod(QStringLiteral("ovEstadisticas")); }},
        {QStringLiteral("HistoricoFacturas_NA"), QStringLiteral("Breve histórico de facturas para este Cliente"), QChar(),
         [this]() { HistoricoFacturas_NA_Click(); }},
    });
}

void FacturacionScreen::ListLoaded()
{
    setupGrid();
    // Until this object exists IdCliente and IdMascota answer 0, so code that runs earlier sees no
    // client.
    dm = new CSearch(this);
    dm->Setup(this, m_ui->cboMascota_SN, m_ui->cboCliente_SN);
    connect(dm, &CSearch::ClientesRedefinidos, this, &FacturacionScreen::dm_evtPetChanged);
    // The signal's own flag is ignored: a chosen client counts as found, and dm_evtPetChanged
    // still stops if its id turns out to be 0.
    connect(dm, &CSearch::ClienteElegido, this, [this](bool) { dm_evtPetChanged(true); });
    G::Ado().FillControl2(m_ui->cboEmpleado_SN, FacturacionSql::ComboEmpleados(), QStringLiteral("sEmpleado"),
                          QStringLiteral("nIdEmpleado"), false, false, QString(), false);
    // Filling must not leave an employee preselected; the choice comes from the pet or from the
    // user.
    m_ui->cboEmpleado_SN->setCurrentIndex(-1);
    QWidget* toClient = findChild<QWidget*>(QStringLiteral("Clientes_NA"));
    if (G::gnIdMascota > 0 && toClient)
        toClient->hide();
}

// Lines are written in place; a line must name a product, and a line an
// invoice holds (its date or number shown) is not opened for editing.
void FacturacionScreen::setupGrid()
{
    gd->setEditableCells(true);
    gd->setColsFixed(4);
    gd->setColsRequired(QStringLiteral("5"));
    gd->ColsLocks(QStringLiteral("2,3"), QString());
    // The grid stays closed until dm_evtPetChanged or cboCliente_SN_LostFocus has a client id,
    // since a line cannot be stored without one.
    gd->setEnabled(false);
    connect(gd, &CGrid::evtLeaveCell, this, &FacturacionScreen::gd_evtLeaveCell);
    // Picking a product with the mouse is handled as leaving the product cell, so the price
    // appears at once instead of when the user moves on.
    connect(gd, &CGrid::evtComboClickMouse, this, [this](qint32) { gd_evtLeaveCell(gd->Row(), colProducto); });
    // The product list is queried at each drop-down, so it follows changes made to the catalogue
    // while the screen is open.
    connect(gd, &CGrid::evtComboDropDown, this, [this](qint32 nCol) {
        try {
            if (nCol == colProducto)
                gd->Combo_FillControl2(FacturacionSql::ComboProductos(), QStringLiteral("sProductoServicio"),
                                       QStringLiteral("nIdProductoServicio"), false);
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("Facturacion::gd_evtComboDropDown"));
        }
    });
    connect(gd, &CGrid::evtRecEdit, this, &FacturacionScreen::gd_evtRecEdit);
    connect(gd, &CGrid::evtRecInsert, this, &FacturacionScreen::gd_evtRecInsert);
    connect(gd, &CGrid::evtRecDelete, this, &FacturacionScreen::gd_evtRecDelete);
    connect(gd, &CGrid::evtAfterDisplay, this, &FacturacionScreen::CalcularTotales);
}

// The pet named on the command line opens with its owner, once.
bool FacturacionScreen::FirstActivation()
{
    if (G::gnIdMascota > 0) {
        dm->DefineFrom_nIdMascota(G::gnIdMascota);
        if (QWidget* tool = findChild<QWidget*>(QStringLiteral("Clientes_NA")))
            tool->hide();
        dm_evtPetChanged(true);
    }
    // Reset after use, so code that tests the global later no longer sees the starting pet.
    G::gnIdMascota = 0;
    LlenarComboCajas(false);
    CalcularTotales();
    return true;
}

qint32 FacturacionScreen::IdCliente() const
{
    // Field 3 of the search result is the client id, field 0 the pet id and field 5 the pet's vet.
    // Empty or non-numeric text converts to 0, the value for none.
    return dm ? dm->Dato(3).trimmed().toInt() : 0;
}

qint32 FacturacionScreen::IdMascota() const
{
    return dm ? dm->Dato(0).trimmed().toInt() : 0;
}

qint32 FacturacionScreen::IdEmpleado() const
{
    return frm()->CBoxProperty_Get(m_ui->cboEmpleado_SN, nCboGetItemData).toInt();
}

qint32 FacturacionScreen::IdCaja() const
{
    return itemData(m_ui->cboCaja_SN);
}

ListScreen::ListQuery FacturacionScreen::BuildList()
{
    // Renewed with the query so that CalcularTotales, which reads m_nIdCliente, sums the same
    // client the list shows.
    m_nIdCliente = IdCliente();
    return {FacturacionSql::Items(m_nIdCliente, m_ui->ckHistorial_TX->isChecked()),
            FacturacionSql::ItemsWhere(m_nIdCliente, m_ui->ckHistorial_TX->isChecked()), QString()};
}

void FacturacionScreen::LlenarComboCajas(bool bTodas)
{
    CAdo& ado = G::Ado();
    ado.FillControl2(m_ui->cboCaja_SN, FacturacionSql::ComboCajas(bTodas), QStringLiteral("sTipoCaja"),
                     QStringLiteral("nIdTipoCaja"), true, false, QString(), true);
    // GetRows is indexed by column first, then row: caja[0][0] is the id and caja[1][0] the name.
    // Without a box for the user the combo is left as the fill left it.
    const AdoRows caja = ado.GetRows(FacturacionSql::CajaFacturasUsuario(G::gnIdUsuario));
    if (caja.size() < 2 || caja[0].isEmpty())
        return;
    // The box is selected by its displayed text, so this must match the combo's format exactly: id
    // 3 named "Mostrador" gives "3) Mostrador".
    const QString item = QString::number(caja[0][0].toInt()) + QStringLiteral(") ") + vbText(caja[1][0]).trimmed();
    frm()->CBoxProperty_Set(m_ui->cboCaja_SN, sCboItemToSelect, item);
}

// The employee of a sale is the pet's vet; a pet without one takes the
// employee the starting program named.
void FacturacionScreen::selectEmployeeOfPet()
{
    qint32 employee = dm->Dato(5).trimmed().toInt();
    if (employee <= 0)
        employee = G::gnIdEmpleadoInicio;
    // findData also answers -1 for an employee the combo does not list, which leaves the selection
    // empty just as having no employee does.
    m_ui->cboEmpleado_SN->setCurrentIndex(employee > 0 ? m_ui->cboEmpleado_SN->findData(employee) : -1);
}

void FacturacionScreen::dm_evtPetChanged(bool bFound)
{
    try {
        // The former employee and rows are cleared before the new client is examined, so the exit
        // for a client not found leaves nothing of the previous one on screen.
        m_ui->cboEmpleado_SN->setCurrentIndex(-1);
        m_ui->cboEmpleado_SN->setEditText(QString());
        gd->CleanAll();
        m_nIdCliente = IdCliente();
        // No lines are written for a pet and client the names do not find.
        if (!bFound || m_nIdCliente == 0) {
            gd->setEnabled(false);
            CalcularTotales();
            return;
        }
        gd->setEnabled(true);
        gd->SendData_Db_To_Grid();
        selectEmployeeOfPet();
        // priceLine uses this tariff for each product lookup until the handler next runs with a
        // client found.
        m_nTarifa = qint16(vbText(G::Ado().GetValue(QStringLiteral("Clientes"),
                                                    QStringLiteral("nIdCliente=") + QString::number(m_nIdCliente),
                                                    QStringLiteral("nPvpUtilizado")))
                               .trimmed()
                               .toInt());
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::dm_evtPetChanged"));
    }
}

// Renews the client id and opens or closes the grid accordingly; the rows and the tariff are
// loaded by dm_evtPetChanged.
void FacturacionScreen::cboCliente_SN_LostFocus()
{
    try {
        m_nIdCliente = IdCliente();
        if (m_nIdCliente == 0) {
            gd->setEnabled(false);
            return;
        }
        selectEmployeeOfPet();
        gd->setEnabled(true);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::cboCliente_SN_LostFocus"));
    }
}

bool FacturacionScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->cboCliente_SN) {
        if (event->type() == QEvent::FocusOut) {
            cboCliente_SN_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            // The combo takes the key first; the list follows its new text.
            QTimer::singleShot(0, this, [this]() {
                try {
                    gd->SendData_Db_To_Grid();
                } catch (const Q4Error&) {
                    G::ErrorLog(QStringLiteral("Facturacion::cboCliente_SN_KeyDown"));
                }
            });
        }
    }
    // Handled events are passed on as well; otherwise the combo would lose its keys and focus
    // changes.
    return ListScreen::eventFilter(watched, event);
}

// Leaving the product cell prices the line from the catalogue by the
// client's tariff; leaving any cell recomputes its total from the cells.
void FacturacionScreen::priceLine(qint32 nCol)
{
    using namespace FacturacionPrecios;
    // Price, tax and units are overwritten only when the product cell is left, so a price typed by
    // hand survives moves through the other cells.
    if (nCol == colProducto) {
        const AdoRows rows = G::Ado().GetRows(FacturacionSql::PrecioProducto(gd->CellText(-1, colProducto), m_nTarifa));
        const bool found = rows.size() >= 2 && !rows[0].isEmpty();
        const CeldasProducto cells = CeldasDeProducto(found, found ? StoredNumber::held(rows[0][0]) : Currency(),
                                                      found ? StoredNumber::held(rows[1][0]) : Currency());
        gd->setCellText(-1, colPrecio, cells.sPrecio);
        gd->setCellText(-1, colIpto, cells.sIpto);
        gd->setCellText(-1, colUnid, cells.sUnid);
    }
    // Read back from the cells after the product's values are in them, so the total follows what
    // the user sees, whether it came from the catalogue or was typed.
    const Currency total = TotalLinea(Numero(gd->CellText(-1, colPrecio)), Numero(gd->CellText(-1, colIpto)),
                                      Numero(gd->CellText(-1, colUnid)));
    gd->setCellText(-1, colTotal, Texto2(total));
}

void FacturacionScreen::gd_evtLeaveCell(qint32, qint32 nCol)
{
    try {
        // Pricing comes first because the save below takes its amounts from the cells.
        priceLine(nCol);
        // A line not inserted yet is written by its insertion.
        if (gd->nId(rp_Current) > 0) {
            bool saved = false;
            gd_evtRecEdit(gd->Row(), gd->Col(), saved);
        }
        // The totals are asked for by client, not added up from the grid, so they must follow the
        // save to include this line's change.
        CalcularTotales();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::gd_evtLeaveCell"));
    }
}

FacturacionPrecios::BaseImpuestos FacturacionScreen::lineAmounts()
{
    using namespace FacturacionPrecios;
    // Works from the current cells, so the base and tax stored by an edit or an insertion agree
    // with the price, tax and units on screen.
    return BaseEImpuestos(Numero(gd->CellText(-1, colPrecio)), Numero(gd->CellText(-1, colIpto)),
                          Numero(gd->CellText(-1, colUnid)));
}

// The line is written only while no invoice holds it: another computer may
// have invoiced it since the grid showed it.
void FacturacionScreen::gd_evtRecEdit(qint32, qint32, bool& RV_bSuccess)
{
    // Stays false through each early exit and each caught error; only the commit turns it true.
    RV_bSuccess = false;
    try {
        const qint32 id = gd->nId(rp_Current);
        if (id <= 0)
            return;
        const FacturacionPrecios::BaseImpuestos amounts = lineAmounts();
        CAdo& ado = G::Ado();
        const QString pending = FacturacionSql::ItemPendiente(id);
        // One transaction covers both writes, so the base and tax never change without the rest of
        // the line.
        TransactionScope scope(ado);
        // The condition matches the line only while it is pending, so zero updated rows means an
        // invoice has taken it. The rollback precedes the message, so no transaction stays open
        // while the user reads it.
        if (ado.RecUpdate(kItems, QStringLiteral("nBaseImp,nImpuestos"),
                          sqlNumber(amounts.nBaseImp) + QLatin1Char(',') + sqlNumber(amounts.nImpuestos), pending)
            == 0) {
            scope.Rollback();
            G::Msg(G::msg_Info, QStringLiteral("No es posible modificar un ítem de una factura ya emitida!"));
            refreshLater();
            return;
        }
        QString refusal;
        if (gd->SendData_GridRow_To_Db(kItems, pending, QString(), QString(), kExcluidas, &refusal) < 0) {
            scope.Rollback();
            GridRowWriter::ShowRefusal(refusal);
            return;
        }
        scope.Commit();
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::gd_evtRecEdit"));
    }
}

void FacturacionScreen::gd_evtRecInsert(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    try {
        const qint32 client = IdCliente();
        if (client == 0)
            return;
        // Column 0 is not the product column, so this recomputes the total without fetching the
        // catalogue price over one typed by hand.
        priceLine(0);
        const FacturacionPrecios::BaseImpuestos amounts = lineAmounts();
        TransactionScope scope(G::Ado());
        QString refusal;
        // The added values must keep the order of the added names: client 12 and pet 34 start the
        // list as "12,34,", followed by base and tax.
        const qint32 id = gd->SendData_GridRow_To_Db(
            kItems, QString(), QStringLiteral("nIdCliente,nIdMascota,nBaseImp,nImpuestos"),
            QString::number(client) + QLatin1Char(',') + QString::number(IdMascota()) + QLatin1Char(',')
                + sqlNumber(amounts.nBaseImp) + QLatin1Char(',') + sqlNumber(amounts.nImpuestos),
            kExcluidas, &refusal);
        if (id <= 0) {
            scope.Rollback();
            GridRowWriter::ShowRefusal(refusal);
            return;
        }
        scope.Commit();
        // With an id above 0 the line counts as stored, and gd_evtLeaveCell saves its later
        // changes through gd_evtRecEdit.
        gd->setnId(rp_Current, id);
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::gd_evtRecInsert"));
    }
}

void FacturacionScreen::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    try {
        // A first answer from what the grid shows, before asking the user. EliminarItemPendiente
        // decides on the stored line, and its refusal reloads the list.
        if (!gd->CellText(-1, colFactura).trimmed().isEmpty()) {
            G::Msg(G::msg_Info, QStringLiteral("No es posible eliminar un ítem de una factura ya emitida!"));
            return;
        }
        if (!G::MsgConfirmDefaultNo(QStringLiteral("¿Desea eliminar el ítem seleccionado?")))
            return;
        RV_bSuccess = Facturacion::EliminarItemPendiente(gd->nId(rp_Current));
        if (!RV_bSuccess)
            refreshLater();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::gd_evtRecDelete"));
    }
}

// A line invoiced since the grid showed it is refused; the list then shows
// it as it now is, once the grid's event is over.
void FacturacionScreen::refreshLater()
{
    QPointer<FacturacionScreen> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (self && self->gd)
            self->gd->SendData_Db_To_Grid();
    });
}

void FacturacionScreen::CalcularTotales()
{
    using namespace FacturacionPrecios;
    try {
        const Facturacion::TotalesItems sums = Facturacion::Totales(m_nIdCliente, m_ui->ckHistorial_TX->isChecked());
        m_ui->lblTotalAFacturar_MN->setText(Texto2(sums.nTotal));
        m_ui->lblTotalBI_MN->setText(Texto2(sums.nBase));
        // The tax is the difference of the two displayed figures, so the three labels add up:
        // 12.11 less 10.00 shows 2.11, even where the unrounded tax would show 2.10.
        m_ui->lblTotalIptos_MN->setText(
            Texto2(Numero(m_ui->lblTotalAFacturar_MN->text()) - Numero(m_ui->lblTotalBI_MN->text())));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::CalcularTotales"));
    }
}

void FacturacionScreen::frm_evtButtonPressed(QString& sControlName)
{
    if (sControlName != QLatin1String("GenerarFactura_BT"))
        return;
    if (!frm()->DataRequired(true)) {
        // Waiting events are handled first, so none of them takes the focus away from the employee
        // combo afterwards.
        QCoreApplication::processEvents();
        frm()->Focus(m_ui->cboEmpleado_SN, true);
        return;
    }
    try {
        // If this fails the handler returns, and no invoice is issued from a grid in an unknown
        // state.
        gd->DoAction(CGrid::Consult);
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::Frm_evtButtonPressed"));
        return;
    }
    Generar_Factura();
}

Facturacion::ContextoFactura FacturacionScreen::Contexto() const
{
    return Facturacion::ContextoSesion(IdCliente(), m_ui->cboCliente_SN->currentText(), IdEmpleado(), IdCaja());
}

void FacturacionScreen::Generar_Factura()
{
    const Facturacion::ContextoFactura ctx = Contexto();
    const QString shown = m_ui->cboCliente_SN->currentText();
    // The namespace qualifier selects the issuing function rather than this method of the same
    // name. The callback holds ctx and shown by reference, so it must not be kept beyond this
    // call.
    const Facturacion::Emitida issued = Facturacion::Generar_Factura(
        ctx, [this, &ctx, &shown](Currency) { return FacturaInfo::Preguntar(ctx.nIdCliente, shown, this); }, this);
    // The attached items are no longer pending.
    if (issued.nIdFactura > 0)
        gd->SendData_Db_To_Grid();
}

// The history prints a copy or credits an invoice; a credit note puts its
// lines back among the pending items.
void FacturacionScreen::HistoricoFacturas_NA_Click()
{
    try {
        HistoricoFras::Mostrar(Contexto(), this);
        gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Facturacion::HistoricoFacturas_NA_Click"));
    }
}
