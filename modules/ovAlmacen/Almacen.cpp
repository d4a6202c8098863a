/*
 * Runs the stock list screen: filters narrow the products shown, and the one value the user can
 * change is a product's inventory count. A filter signal leads to redisplay, which reloads the
 * grid; BuildList reads the widgets afresh through FiltroActual and turns them into the AlmacenSql
 * statements. InventoryCount writes a count in its own transaction, then reloads the grid and
 * returns to the same product.
 */
#include "Almacen.h"
#include "ui_Almacen.h"

#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

// setupUi must come first, since the later steps use the widgets it creates.
Almacen::Almacen(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Almacen>())
{
    setObjectName(QStringLiteral("Almacen"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Almacén"));
    m_ui->FrGral_0->setObjectName(QStringLiteral("FrGral"));
    m_ui->FrGral_0->setProperty("Index", 0);

    // No add, delete or consult: the list only takes inventory counts.
    const QList<qint16> bar = {CGridBar::gbi_Redisplay, CGridBar::gbi_Options, CGridBar::gbi_Edit,
                               CGridBar::gbi_Left,      CGridBar::gbi_Right,   CGridBar::gbi_Down,
                               CGridBar::gbi_Up,        CGridBar::gbi_Print};
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, bar, m_ui->LGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(bar.size()), 12);
    DeclareGrid({m_ui->grid, QStringLiteral("ntttttnnnn"), QStringLiteral("5,7,16,0,20,16,9,9,9,9"), nullptr, false,
                 true});
    connectFilters();
}

// Defined here, where ui_Almacen.h makes Ui::Almacen a complete type, which the unique_ptr needs
// to delete it.
Almacen::~Almacen() = default;

// Every filter change shows the list again: a choice in a combo, a click on
// a box or an option, leaving a combo, the product text or a bound.
void Almacen::connectFilters()
{
    for (QComboBox* combo : {m_ui->cboProveedor_SN, m_ui->cboTipo_SN}) {
        // activated fires on the user's choice and not when code sets the index, so
        // FirstActivation can reset the combos without reloading the list. A combo that isn't
        // editable has no line edit, hence the test below.
        connect(combo, qOverload<int>(&QComboBox::activated), this, &Almacen::redisplay);
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &Almacen::redisplay);
    }
    for (QCheckBox* box : {m_ui->ckBajoMinimos_TX, m_ui->ckPedidos_TX})
        connect(box, &QCheckBox::clicked, this, &Almacen::redisplay);
    // clicked fires just for the option pressed; toggled would also fire for the one switched off
    // and load the list twice.
    for (QRadioButton* option : {m_ui->opConInventario_TX, m_ui->opSinInventario_TX, m_ui->opTodos_TX})
        connect(option, &QRadioButton::clicked, this, &Almacen::redisplay);
    for (QLineEdit* text : {m_ui->txtProdServ_TX, m_ui->txtStockDesde_NU, m_ui->txtStockHasta_NU})
        connect(text, &QLineEdit::editingFinished, this, &Almacen::redisplay);
}

void Almacen::redisplay()
{
    // Without a grid the change needs no action, as the next load reads the filters from the
    // widgets.
    if (gd)
        gd->SendData_Db_To_Grid();
}

// Takes a snapshot of the filter widgets. Texts go as typed, stock bounds included, with no check
// here. The engine travels along because the statement builders receive nothing but this filter.
AlmacenFiltro Almacen::FiltroActual() const
{
    AlmacenFiltro f;
    f.sProveedor = m_ui->cboProveedor_SN->currentText();
    f.sProdServ = m_ui->txtProdServ_TX->text();
    f.sTipo = m_ui->cboTipo_SN->currentText();
    f.sStockDesde = m_ui->txtStockDesde_NU->text();
    f.sStockHasta = m_ui->txtStockHasta_NU->text();
    f.bBajoMinimos = m_ui->ckBajoMinimos_TX->isChecked();
    f.bPedidos = m_ui->ckPedidos_TX->isChecked();
    f.nInventario = m_ui->opConInventario_TX->isChecked()   ? AlmacenFiltro::inv_Con
                    : m_ui->opSinInventario_TX->isChecked() ? AlmacenFiltro::inv_Sin
                                                            : AlmacenFiltro::inv_Todos;
    f.nEngine = G::Ado().Engine();
    return f;
}

ListScreen::ListQuery Almacen::BuildList()
{
    // One snapshot serves both statements, so the list and its condition can't come from different
    // filter values.
    const AlmacenFiltro f = FiltroActual();
    ListQuery query{AlmacenSql::Build(f), AlmacenSql::Where(f), QString()};
    negativeStockNotice();
    return query;
}

// Products below zero stock stay out of the list under any bounds the
// user is likely to type; the status bar says they exist.
void Almacen::negativeStockNotice()
{
    // Counts over the whole product table, whatever the filters say.
    const bool negative =
        G::Ado().GetCount(QStringLiteral("ProductosServicios"), QStringLiteral("nStockActual<0")) > 0;
    if (negative)
        Status(QStringLiteral("Algunos productos no fueron listados porque tienen stock menor a cero."));
    else if (m_negativeNotice)
        frm()->Sb_PanelClear(1);
    // Remembers whether the notice was given, so panel 1 is cleared once, by the first list after
    // the negative stock is gone. Later lists leave the panel alone.
    m_negativeNotice = negative;
}

// Must run once per grid: a second connection would ask for the count twice on each edit. The edit
// event receives its result through RV_bSuccess, while a double click has nowhere to report one
// and is ignored over the titles or on an empty grid.
void Almacen::ListLoaded()
{
    connect(gd, &CGrid::evtRecEdit, this, [this](qint32, qint32, bool& RV_bSuccess) { RV_bSuccess = InventoryCount(); });
    connect(gd, &CGrid::evtDblClick, this, [this](bool bOverTitles) {
        if (!bOverTitles && !gd->EmptyGrid())
            InventoryCount();
    });
}

// Fills the combos before the first load. A failure is logged and the function still returns true,
// leaving the screen open with whatever was loaded.
bool Almacen::FirstActivation()
{
    try {
        CAdo& ado = G::Ado();
        ado.FillControl2(m_ui->cboProveedor_SN, AlmacenSql::ListaProveedores(), QStringLiteral("sProveedor"),
                         QStringLiteral("nIdProveedor"));
        ado.FillControl2(m_ui->cboTipo_SN, AlmacenSql::ListaTipos(), QStringLiteral("sTipoProdServ"),
                         QStringLiteral("nIdTipoProdServ"));
        for (QComboBox* combo : {m_ui->cboProveedor_SN, m_ui->cboTipo_SN}) {
            // Filling may leave an entry selected. FiltroActual reads the visible text, so both
            // index and text are cleared for the first list to start with no supplier or type.
            combo->setCurrentIndex(-1);
            combo->setEditText(QString());
        }
        gd->SendData_Db_To_Grid();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
    return true;
}

// The count goes into nInventario only, as a whole number; the stock is
// never touched. An answer in which no number can be read stores nothing,
// so the last count is not lost to a typing slip.
bool Almacen::InventoryCount()
{
    // The result says whether the edit was dealt with, not whether a count was stored: cancelling,
    // a blank answer and an unreadable one all return true. False means no product was selected or
    // an error was logged.
    try {
        const qint32 id = gd->nId();
        if (id <= 0)
            return false;
        CAdo& ado = G::Ado();
        const std::optional<QString> answer =
            Notice::input(ado.Translate(QStringLiteral("Inventario")),
                          ado.Translate(QStringLiteral("Ingrese la cantidad para Inventario...")),
                          gd->CellText(-1, QStringLiteral("Inventario")));
        if (!answer || answer->trimmed().isEmpty())
            return true;
        const std::optional<double> count = AlmacenSql::LeadingNumber(*answer);
        if (!count) {
            G::Msg(G::msg_Info, QStringLiteral("La cantidad ingresada no es un número. No se ha guardado el inventario."));
            return true;
        }
        {
            // The block closes the transaction before the grid is read again. If the update
            // throws, Commit is not reached and the old count stays.
            TransactionScope scope(ado);
            // llround takes halves away from zero, so 2.5 is stored as 3 and -2.5 as -3.
            ado.RecUpdate(QStringLiteral("ProductosServicios"), QStringLiteral("nInventario"),
                          QString::number(std::llround(*count)),
                          QStringLiteral("nIdProductoServicio=") + QString::number(id));
            scope.Commit();
        }
        gd->RefreshData();
        // The reload can move or drop rows, so the product is found again by the id taken before
        // the question.
        gd->nId_Go(go_Selected, id);
        return true;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtRecEdit"));
        return false;
    }
}
