/*
 * Drives the purchase list from its filters and opens the work that starts from a row. Filter
 * changes reach Redisplay, which has the grid load again; BuildList supplies the query from a
 * snapshot of the controls. The tools read the current row's item or supplier id and start another
 * program, open a child screen through showChild, or hand the list's query to ComprasOperaciones.
 * Database errors caught here end in ComprasOperaciones::Fallo. The reception context in G has to
 * be set before AbrirRecepcion creates its screen.
 */
#include "Compras.h"
#include "ui_Compras.h"

#include "ComprasOperaciones.h"
#include "GCompras.h"
#include "Pedidos.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "Q4Error.h"
#include "VbConvert.h"
#include "WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

Compras::Compras(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Compras>())
{
    setObjectName(QStringLiteral("Compras"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Compras"));

    // A read-only list: no consult, edit, insertion or deletion.
    const QList<qint16> bar = {CGridBar::gbi_Redisplay, CGridBar::gbi_Options, CGridBar::gbi_Left, CGridBar::gbi_Right,
                               CGridBar::gbi_Down,      CGridBar::gbi_Up,      CGridBar::gbi_Print};
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->lGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    DeclareGrid({m_ui->GridCompras, ComprasSql::ColsCtlType(), ComprasSql::ColsWidthPercent(), nullptr, true, true});
    SetupTools(m_ui->toolsRow, {
        {QStringLiteral("Proveedor_NA"), QStringLiteral("Ir al Proveedor elegido"), QChar(), [this] { MostrarProveedor(); }},
        {QStringLiteral("ProdServ_NA"), QStringLiteral("Ir al Producto/Servicio elegido"), QChar(),
         [this] { MostrarProdServ(); }},
        {QStringLiteral("Albaran_NA"), QStringLiteral("Albaranes"), QChar(), [this] { MostrarRecepcion(true); }},
        {QStringLiteral("Factura_NA"), QStringLiteral("Facturas"), QChar(), [this] { MostrarRecepcion(false); }},
        {QStringLiteral("PreparacionAutomaticaPedidos_NA"), QStringLiteral("Preparación Automática de Pedidos"), QChar(),
         [this] { PreparacionAutomaticaPedidos(); }},
        {QStringLiteral("Pedidos_NA"), QStringLiteral("Pedidos"), QChar(), [this] { MostrarPedidos(); }},
    });
    connectFilters();
}

// Defined here, where Ui::Compras is a complete type, because the unique_ptr in the header sees a
// forward declaration and could not delete it there.
Compras::~Compras() = default;

// Every filter change shows the list again: a click on a box, a choice in
// a combo, leaving a combo or a text.
void Compras::connectFilters()
{
    for (QComboBox* combo : {m_ui->cboProveedor_SN, m_ui->cboTipo_SN}) {
        // The signal activated answers to the user's choice and stays silent for setCurrentIndex,
        // so emptying the combos in FirstActivation does not reload the list.
        connect(combo, qOverload<int>(&QComboBox::activated), this, &Compras::Redisplay);
        // A combo that is not editable has no line edit and gives null here.
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &Compras::Redisplay);
    }
    for (QCheckBox* box : {m_ui->ckBajoMinimos_TX, m_ui->ckLuzAguaTelefono_TX})
        connect(box, &QCheckBox::clicked, this, &Compras::Redisplay);
    for (QLineEdit* text : {m_ui->txtProdServ_TX, m_ui->txtStockDesde_NU, m_ui->txtStockHasta_NU, m_ui->txtPvd_MN})
        connect(text, &QLineEdit::editingFinished, this, &Compras::Redisplay);
}

void Compras::Redisplay()
{
    if (gd)
        gd->SendData_Db_To_Grid();
}

ComprasFiltro Compras::FiltroActual() const
{
    ComprasFiltro f;
    f.sProveedor = m_ui->cboProveedor_SN->currentText();
    f.sProdServ = m_ui->txtProdServ_TX->text();
    f.sTipo = m_ui->cboTipo_SN->currentText();
    f.sStockDesde = m_ui->txtStockDesde_NU->text();
    f.sStockHasta = m_ui->txtStockHasta_NU->text();
    // A price limit that does not parse after Fmt_Nu becomes the default Currency value instead of
    // stopping the list.
    Currency limit;
    if (!Currency::tryParse(vbText(G::Universal().Fmt_Nu(m_ui->txtPvd_MN->text(), 0, true)), QLatin1Char('.'), limit))
        limit = Currency();
    f.nPvdMenor = limit;
    f.bBajoMinimos = m_ui->ckBajoMinimos_TX->isChecked();
    f.bLuzAguaTelefono = m_ui->ckLuzAguaTelefono_TX->isChecked();
    return f;
}

bool Compras::LuzAguaTelefono() const
{
    return m_ui->ckLuzAguaTelefono_TX->isChecked();
}

ListScreen::ListQuery Compras::BuildList()
{
    // Both texts come from one reading of the controls, so the query and its condition describe
    // the same filters.
    const ComprasFiltro f = FiltroActual();
    return {ComprasSql::Build(f), ComprasSql::Where(f), QString()};
}

void Compras::ListLoaded()
{
    connect(gd, &CGrid::evtDblClick, this, [this](bool bOverTitles) {
        if (!bOverTitles)
            MostrarPedidos();
    });
}

// Fills the two filter combos, clears them and then loads the list. The clearing comes before the
// load because FiltroActual reads the combos' text, and a supplier left chosen by the filling
// would narrow the first list.
bool Compras::FirstActivation()
{
    try {
        CAdo& ado = G::Ado();
        ado.FillControl2(m_ui->cboProveedor_SN, ComprasSql::ProveedoresActivos(), QStringLiteral("sProveedor"),
                         QStringLiteral("nIdProveedor"));
        ado.FillControl2(m_ui->cboTipo_SN, ComprasSql::Tipos(), QStringLiteral("sTipoProdServ"),
                         QStringLiteral("nIdTipoProdServ"));
        for (QComboBox* combo : {m_ui->cboProveedor_SN, m_ui->cboTipo_SN}) {
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
        gd->SendData_Db_To_Grid();
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(Where("Form_Activate"), e);
    }
    return true;
}

qint32 Compras::IdProdServ()
{
    return SelectedId(QStringLiteral("IdProdServ"));
}

qint32 Compras::IdProveedor()
{
    return SelectedId(QStringLiteral("IdProveedor"));
}

QString Compras::Remitente()
{
    return ComprasOperaciones::Remitente();
}

qint32 Compras::Luz_Agregar()
{
    try {
        // Goods listed, or no current item, give 0 and insert nothing.
        if (!LuzAguaTelefono() || IdProdServ() <= 0)
            return 0;
        return ComprasOperaciones::LuzAgregar(IdProdServ(), Remitente());
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(Where("Luz_Agregar"), e);
    }
}

// Shows a screen in the main form when this list sits inside one; otherwise the cast gives null
// and that step is skipped. FormChild_Show and the activation run in both cases.
void Compras::showChild(QWidget* screen)
{
    if (auto* host = qobject_cast<Mainform*>(window()))
        host->ShowScreen(screen);
    frm()->FormChild_Show(screen);
    screen->activateWindow();
}

void Compras::MostrarPedidos()
{
    if (!gd || gd->EmptyGrid())
        return;
    Pedidos::Contexto ctx;
    ctx.nIdProveedor = IdProveedor();
    ctx.bLuzAguaTelefono = LuzAguaTelefono();
    ctx.bProveedorDeServicios = ctx.bLuzAguaTelefono;
    ctx.sRemitente = Remitente();
    auto* screen = new Pedidos(ctx);
    // Pedidos asks for the receiving screen through this signal, so the connection is made before
    // the screen is shown. That route enters AbrirRecepcion directly and leaves the G values
    // alone, unlike MostrarRecepcion.
    connect(screen, &Pedidos::evtRecibir, this, &Compras::AbrirRecepcion);
    showChild(screen);
}

void Compras::MostrarProdServ()
{
    const qint32 id = IdProdServ();
    if (id > 0)
        G::ShellMod(QStringLiteral("ovProductosServicios"), QString::number(id));
}

// The row's own supplier, not the first of its name.
void Compras::MostrarProveedor()
{
    const qint32 id = IdProveedor();
    if (id > 0)
        G::ShellMod(QStringLiteral("ovProveedores"), QString::number(id));
}

// From the list: the row's own supplier, no order.
void Compras::MostrarRecepcion(bool bAlbaran)
{
    if (!gd || gd->EmptyGrid())
        return;
    // Zeroing both order values drops any order chosen by an earlier reception, which would
    // otherwise still be in these shared variables when the new screen is created.
    G::nIdProveedorCompra = IdProveedor();
    G::dPedidoRecibir = 0;
    G::nPedidoRecibir = 0;
    G::bRecibirComoAlbaran = bAlbaran;
    AbrirRecepcion(bAlbaran);
}

void Compras::AbrirRecepcion(bool bAlbaran)
{
    // An unset RecepcionScreen and one that returns null are treated alike: a status text and no
    // screen.
    QWidget* screen = RecepcionScreen ? RecepcionScreen(bAlbaran) : nullptr;
    if (!screen) {
        Status(QStringLiteral("Esta opción no está disponible en esta instalación."));
        return;
    }
    showChild(screen);
}

void Compras::PreparacionAutomaticaPedidos()
{
    try {
        if (!gd || gd->EmptyGrid()) {
            G::Msg(G::msg_Info, QStringLiteral("No hay artículos listados."));
            return;
        }
        if (LuzAguaTelefono()) {
            G::Msg(G::msg_Info, QStringLiteral("No puede efectuar la preparación para servicios como Luz, Teléfono, etc"));
            return;
        }
        if (!G::Msg(G::msg_Confirm, QStringLiteral("Esto preparará pedidos para todos los artículos//cuyo stock actual "
                                                   "sea inferior al mínimo.//¿Está seguro de proceder?"))
                 .toBool())
            return;
        {
            // The inner block ends the wait cursor before the closing message, and on an exception
            // before Fallo runs.
            WaitCursor wait;
            // The query is run again rather than the grid read, so quantities follow the stock at
            // this moment and not the figures on display.
            ComprasOperaciones::PrepararPedidos(sSQL_Last, Remitente());
        }
        G::Msg(G::msg_Info, QStringLiteral("Los pedidos han sido actualizados."));
    } catch (const Q4Error& e) {
        ComprasOperaciones::Fallo(Where("PreparacionAutomaticaPedidos"), e);
    }
}
