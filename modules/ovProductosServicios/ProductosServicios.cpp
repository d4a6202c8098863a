#include "ProductosServicios.h"
#include "ui_ProductosServicios.h"

#include "GProductosServicios.h"
#include "ProductoServicio.h"

#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QCheckBox>
#include <QLabel>

namespace {

const QString kCard = QStringLiteral("ProductoServicio");
const QString kTable = QStringLiteral("ProductosServicios");

} // namespace

ProductosServicios::ProductosServicios(QWidget* parent)
    : ListScreen(parent), m_ui(std::make_unique<Ui::ProductosServicios>())
{
    setObjectName(QStringLiteral("ProductosServicios"));
    m_ui->setupUi(this);
    setWindowTitle(QStringLiteral("Productos Servicios"));
    m_argumentPending = G::gnIdProductoServicio > 0;

    DeclareGridBar(m_ui->gridBar, 0, CGridBar::AllImages(), m_ui->LGd);
    m_ui->gridBar->insertSpacing(int(CGridBar::AllImages().size()), 12);
    // A read-only list: a double click edits its row, or adds on the empty
    // last row.
    DeclareGrid({m_ui->Grid, QStringLiteral("nttttkn"), QStringLiteral("5,12,25,23,15,8,12"), nullptr, true, true});
    FollowRecordEvents(kCard, kTable,
                       [](qint32 nId, eCardMode mode) -> QWidget* { return new ProductoServicio(nId, mode); });
    for (QCheckBox* box : {m_ui->ckTodos_TX, m_ui->ckLuzAguaTelefono_TX})
        connect(box, &QCheckBox::clicked, this, [this]() { gd->SendData_Db_To_Grid(); });
}

ProductosServicios::~ProductosServicios() = default;

QWidget* ProductosServicios::Card() const
{
    return Cards()->Card(kCard);
}

ProductosServiciosFiltro ProductosServicios::FiltroActual() const
{
    ProductosServiciosFiltro f;
    f.bTodos = m_ui->ckTodos_TX->isChecked();
    f.bLuzAguaTelefono = m_ui->ckLuzAguaTelefono_TX->isChecked();
    f.bArgumentoPendiente = m_argumentPending;
    return f;
}

ListScreen::ListQuery ProductosServicios::BuildList()
{
    const ProductosServiciosFiltro f = FiltroActual();
    return {ProductosServiciosSql::Build(f), ProductosServiciosSql::Where(f), QString()};
}

void ProductosServicios::ListLoaded()
{
    gd->setEditableCells(0);
    connect(gd, &CGrid::evtRecDelete, this, &ProductosServicios::gd_evtRecDelete);
}

// The list is always shown; a product named on the command line is looked
// for among every active row and opened for consultation.
bool ProductosServicios::FirstActivation()
{
    try {
        frm()->CBoxProperty_Set(this, bUCase, true);
        frm()->DataAltered(true);
        gd->SendData_Db_To_Grid();
        gd->Focus(true);
        if (m_argumentPending)
            openNamedProduct(G::gnIdProductoServicio);
    } catch (const Q4Error&) {
        G::ErrorLog(Where("Form_Activate"));
    }
    return true;
}

// The grid's current row is consulted whether or not the id was found
// (an inactive or unknown product leaves the selection where it was).
void ProductosServicios::openNamedProduct(qint32 nId)
{
    m_argumentPending = false;
    gd->nId_Go(go_Selected, nId);
    gd->DoAction(CGrid::Consult);
}

QString ProductosServicios::PrintTitle() const
{
    return QStringLiteral("Productos y Servicios");
}

// Baja makes the product inactive, never deletes it, under the record's
// lock so that a card open on another computer is not undone by its save.
void ProductosServicios::gd_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    try {
        const qint32 id = gd->nId();
        if (id <= 0)
            return;
        if (!G::Msg(G::msg_Confirm).toBool())
            return;
        RV_bSuccess = RecordAction(kTable, id, [id]() {
            G::Ado().RecUpdate(kTable, QStringLiteral("bActivo"), QStringLiteral("false"),
                               QStringLiteral("nIdProductoServicio= ") + QString::number(id));
        });
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_evtRecDelete"));
    }
}
