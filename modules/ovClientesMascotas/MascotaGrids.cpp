/*
 * Builds and runs the two editable grids of the pet's card, the weights and the products or
 * services, including how their rows are written. The constructor creates the widgets on the
 * card's pages; SetupGrids must follow before Display or CleanAll, since it creates the grid
 * objects those two use. Queries and writers ask for the pet's id through a function, so they
 * follow the card. A product row needs an id while its cell shows a name: productoElegido keeps
 * the user's pick, productoDeFila turns it or the name into an id, and the writer's checks refuse
 * a name that stays unresolved.
 */
#include "MascotaGrids.h"

#include "CardScreen.h"
#include "G.h"
#include "GridRowWriter.h"
#include "GridPrint.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The product's column in the products grid (the row header is column 0).
constexpr qint32 colProducto = 3;
const QString productoExpr = QStringLiteral("ProductosServicios.sProductoServicio");
// The products grid's position text has one blank before "L: " and "P: ".
const QString recInfoGap = QStringLiteral(" ");
// The card's grids, by number.
constexpr int kPeso = 0;
// The same number ties together the bar declared in buildPages, the grid declared in SetupGrids
// and the bar fetched in ImgGd_NR_MouseDown; the three have to agree.
constexpr int kProdServ = 1;
constexpr int kBarPictureSize = 20;

} // namespace

// Being a child of the card, the object is deleted with it. The two functions are kept and called
// later, so whatever they capture must live as long as the card.
MascotaGrids::MascotaGrids(CardScreen* card, QWidget* pesoPage, QWidget* prodServPage, std::function<qint32()> petId,
                           std::function<QString()> petName)
    : QObject(card)
    , m_card(card)
    , m_petId(std::move(petId))
    , m_petName(std::move(petName))
    , m_pesoPage(pesoPage)
    , m_prodServPage(prodServPage)
{
    buildPages();
}

MascotaGrids::~MascotaGrids() = default;

// Both pages must already have a vertical layout, so the card runs its setupUi before creating
// this object. The grids are added with stretch 1 and take the free height of their page.
void MascotaGrids::buildPages()
{
    // A header and three rows: the card has to fit a small window.
    constexpr int kGridLeastHeight = 64;
    // The pages' layouts come with the card's form.
    auto* peso = qobject_cast<QVBoxLayout*>(m_pesoPage->layout());
    gdPeso = new FlexGrid(m_pesoPage);
    gdPeso->setObjectName(QStringLiteral("gdPeso"));
    gdPeso->setMinimumHeight(kGridLeastHeight);
    peso->addWidget(gdPeso, 1);

    auto* prodServ = qobject_cast<QVBoxLayout*>(m_prodServPage->layout());
    gridProductosServicios = new FlexGrid(m_prodServPage);
    gridProductosServicios->setObjectName(QStringLiteral("gridProductosServicios"));
    gridProductosServicios->setMinimumHeight(kGridLeastHeight);
    prodServ->addWidget(gridProductosServicios, 1);
    auto* bar = new QHBoxLayout;
    lblGd_ProdServ = new QLabel(m_prodServPage);
    lblGd_ProdServ->setObjectName(QStringLiteral("lblGd_ProdServ"));
    ImgGd_NR = m_card
                   ->DeclareGridBar(kProdServ, {bar, 0, CGridBar::AllImages(), lblGd_ProdServ, [this]() { printList(); },
                                                recInfoGap, kBarPictureSize})
                   ->Images();
    // The stretch takes the spare width, which pushes the position label to the right end of the
    // bar.
    bar->addStretch();
    bar->addWidget(lblGd_ProdServ);
    prodServ->addLayout(bar);
}

void MascotaGrids::SetupGrids()
{
    try {
        // Kinds and widths go by position with the columns of PesoSql: four letters, four widths,
        // and 0 for the id. A column added to the SELECT needs its entry in both texts. The query
        // is built when the grid asks for it, with the pet's id of that moment.
        gd_Peso = m_card->DeclareGrid(kPeso, {gdPeso, QStringLiteral("nlmt"), QStringLiteral("0,15,15,70")},
                                      [this](QString& RV_sSQL, QString&) { RV_sSQL = PesoSql(m_petId()); });
        gd_ProdServ =
            m_card->DeclareGrid(kProdServ, {gridProductosServicios, QStringLiteral("nlst"), QStringLiteral("7,15,32,46")},
                                [this](QString& RV_sSQL, QString&) { RV_sSQL = ProdServSql(m_petId()); });
        // F12 opens the grid's options only on the page that holds it.
        gd_Peso->nInTab = 2;
        gd_Peso->setEditableCells(true);
        gd_Peso->setColsRequired(QStringLiteral("2,3"));
        gd_Peso->setBorder(0);
        gd_Peso->setColsMaxLength(QStringLiteral("10,10,50"));
        gd_ProdServ->setEditableCells(true);
        gd_ProdServ->setColsMaxLength(QStringLiteral("10,10,50,50"));
        connect(gd_ProdServ, &CGrid::evtComboDropDown, this, &MascotaGrids::gd_ProdServ_evtComboDropDown);
        // The item under the pointer in the list is the one a click picks:
        // kept as it is highlighted, since the grid writes the row as soon
        // as the pick lands in the cell.
        if (QComboBox* combo = gd_ProdServ->cb()) {
            connect(combo, &QComboBox::highlighted, this, &MascotaGrids::productoElegido);
            connect(combo, qOverload<int>(&QComboBox::activated), this, &MascotaGrids::productoElegido);
        }
        // Comes last because the writers attach to the grid objects created above.
        setupWriters();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::SetupGrids"));
    }
}

// The weights are the pet's rows as typed. A product row names its entry by
// the combo's pick (productoDeFila), told before the write when it names
// none.
void MascotaGrids::setupWriters()
{
    const auto pet = [this]() { return m_petId(); };
    new GridRowWriter(gd_Peso, {QStringLiteral("MascotasPesos"), QStringLiteral("nIdMascotaPeso"),
                                QStringLiteral("nIdMascota"), pet, QString()},
                      this);
    auto* prodServ = new GridRowWriter(gd_ProdServ, {QStringLiteral("MascotasProdServ"),
                                                     QStringLiteral("nIdMascotasProdServ"), QStringLiteral("nIdMascota"),
                                                     pet, productoExpr},
                                       this);
    // The insert carries the product's id, which the grid itself does not show. An id of 0 means
    // that the cell names no product.
    prodServ->NewRowValues = [this](qint32 nRow, QString& sFlds, QString& sVals) {
        sFlds = QStringLiteral("nIdProductoServicio");
        sVals = QString::number(productoDeFila(nRow));
    };
    // The check answers whether the write may go on, the opposite of productoSinElegir, which is
    // true when the row has to be refused.
    const GridRowWriter::Check picked = [this](qint32 nRow, qint32 nId) { return !productoSinElegir(nRow, nId); };
    // A pick belongs to one write. Kept longer, it could be taken for a later row that has the
    // same number and shows the same name.
    const GridRowWriter::After forgetPick = [this](qint32, qint32) { m_eleccion = {}; };
    prodServ->onInsert.check = picked;
    prodServ->onInsert.after = forgetPick;
    prodServ->onEdit.check = picked;
    // On an edit the product's id is updated apart from the visible cells, and just when one was
    // resolved. If the user changes the conclusion alone and the name cannot be resolved, the
    // stored id stays instead of being replaced by 0.
    prodServ->onEdit.extra = [this](CAdo& ado, qint32 nRow, qint32 nId) {
        const qint32 producto = productoDeFila(nRow);
        if (producto > 0)
            ado.RecUpdate(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdProductoServicio"),
                          QString::number(producto), QStringLiteral("nIdMascotasProdServ=") + QString::number(nId));
        return GridRowWriter::Result::Written();
    };
    prodServ->onEdit.after = forgetPick;
}

QString MascotaGrids::PesoSql(qint32 nIdMascota)
{
    return QStringLiteral("SELECT DISTINCT  ") + QStringLiteral(" nIdMascotaPeso AS [Id], ")
           + QStringLiteral(" dPeso AS [Fecha], ") + QStringLiteral(" nPeso AS [Peso],")
           + QStringLiteral(" sObservaciones AS [Observaciones]") + QStringLiteral(" FROM MascotasPesos ")
           + QStringLiteral(" WHERE nIdMascota=") + QString::number(nIdMascota);
}

// The product has to remain the third column, as colProducto counts on it. The LEFT JOIN keeps
// rows whose catalogue entry is gone, and the last conditions leave the grid empty for a pet
// without an id, even if rows with id 0 exist.
QString MascotaGrids::ProdServSql(qint32 nIdMascota)
{
    return QStringLiteral("SELECT MascotasProdServ.nIdMascotasProdServ AS [Id], ")
           + QStringLiteral(" MascotasProdServ.dFactura AS [Fecha], ")
           + QStringLiteral(" ProductosServicios.sProductoServicio AS [Producto Servicio], ")
           + QStringLiteral(" MascotasProdServ.sConclusion AS [Conclusión] ") + QStringLiteral(" FROM MascotasProdServ ")
           + QStringLiteral(" LEFT JOIN ProductosServicios ON "
                            "ProductosServicios.nIdProductoServicio=MascotasProdServ.nIdProductoServicio")
           + QStringLiteral(" WHERE MascotasProdServ.nIdMascota=") + QString::number(nIdMascota)
           + QStringLiteral(" AND nIdMascota<>0 AND NOT ISNULL(nIdMascota)");
}

QString MascotaGrids::RecInfoText(qint32 nRec, qint32 nRecs, qint32 nPage, qint32 nPages)
{
    return CGridBar::RecInfoText(nRec, nRecs, nPage, nPages, recInfoGap);
}

// Reads both grids for the current pet. Enabling is set here too, which undoes the disabling done
// by CleanAll.
void MascotaGrids::Display(bool bEnabled)
{
    for (CGrid* gd : {gd_Peso, gd_ProdServ}) {
        gd->setEnabled(bEnabled);
        gd->SendData_Db_To_Grid();
    }
}

// Empties the grids and disables them, because without a pet a new row would have no owner. The
// kept pick goes as well, so it cannot reach a row of the next pet.
void MascotaGrids::CleanAll()
{
    m_eleccion = {};
    for (CGrid* gd : {gd_Peso, gd_ProdServ}) {
        gd->CleanAll();
        gd->setEnabled(false);
    }
}

// Fills the list whenever it drops down, so it offers the catalogue as it is at that moment.
void MascotaGrids::gd_ProdServ_evtComboDropDown(qint32)
{
    QComboBox* combo = gd_ProdServ->cb();
    if (!combo)
        return;
    gd_ProdServ->Combo_FillControl2(QStringLiteral("SELECT * FROM ProductosServicios"),
                                    QStringLiteral("sProductoServicio"), QStringLiteral("nIdProductoServicio"), false);
}

// Keeps row, id and text together, since productoDeFila needs all three to tell whether the pick
// still holds. A negative index means no item and leaves the earlier pick in place.
void MascotaGrids::productoElegido(int nIndex)
{
    QComboBox* combo = gd_ProdServ->cb();
    if (!combo || nIndex < 0)
        return;
    m_eleccion = {gridProductosServicios->Row(), combo->itemData(nIndex).toInt(), combo->itemText(nIndex)};
}

// Finds the product id for a row, or 0 for none. The kept pick counts first, if it was made in
// this row and the cell still shows its text: after picking id 15 in row 2, row 2 gives 15 until
// its text changes. Otherwise the name is looked up in the list.
qint32 MascotaGrids::productoDeFila(qint32 nRow) const
{
    const QString shown = gridProductosServicios->TextMatrix(nRow, colProducto);
    if (m_eleccion.nRow == nRow && m_eleccion.nId > 0 && shown == m_eleccion.sText)
        return m_eleccion.nId;
    // A name typed in full stands for its entry only when no other entry
    // of the list bears it.
    QComboBox* combo = gd_ProdServ->cb();
    qint32 found = 0;
    for (int i = 0; combo && i < combo->count(); ++i) {
        if (combo->itemText(i).compare(shown.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // A second match makes the name ambiguous: with ids 4 and 9 under one name, found is 4
        // when 9 turns up, and the answer is 0 instead of a guess.
        if (found > 0)
            return 0;
        found = combo->itemData(i).toInt();
    }
    return found;
}

// A product cell that shows a name no pick of the combo stands behind: two
// catalogue entries may share a name, so a name alone never picks one.
bool MascotaGrids::productoSinElegir(qint32 nRow, qint32 nIdFila) const
{
    const QString shown = gridProductosServicios->TextMatrix(nRow, colProducto).trimmed();
    if (shown.isEmpty() || productoDeFila(nRow) > 0)
        return false;
    // For an existing row the stored name is compared with the shown one. If they are equal, the
    // product was not touched, so edits to other cells pass even when the name is ambiguous. A new
    // row has nothing stored and goes straight to the notice.
    if (nIdFila > 0) {
        const QString stored = vbText(G::Ado().GetValue(
            QStringLiteral("MascotasProdServ LEFT JOIN ProductosServicios ON "
                           "ProductosServicios.nIdProductoServicio=MascotasProdServ.nIdProductoServicio"),
            QStringLiteral("MascotasProdServ.nIdMascotasProdServ=") + QString::number(nIdFila),
            QStringLiteral("sProductoServicio")));
        if (stored.trimmed() == shown)
            return false;
    }
    Notice::show(QMessageBox::Warning, G::Ado().Translate(QStringLiteral("Operación Cancelada")),
                 G::Ado().Translate(QStringLiteral("No se encontró el valor de la columna")) + QLatin1Char(' ')
                     + gridProductosServicios->TextMatrix(0, colProducto) + QStringLiteral(": ") + shown);
    return true;
}

void MascotaGrids::ImgGd_NR_MouseDown(qint32 nIndex)
{
    try {
        m_card->GridBar(kProdServ)->Run(qint16(nIndex));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::ImgGd_NR_MouseDown"));
    }
}

// The title takes the name from the card's field as it stands, including a change not yet saved.
void MascotaGrids::printList()
{
    GridPrint::ToViewer(*gd_ProdServ, m_card,
                        G::Ado().Translate(QStringLiteral("Productos y Servicios para")) + QLatin1Char(' ') + m_petName());
}
