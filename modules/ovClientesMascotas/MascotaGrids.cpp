#include "MascotaGrids.h"

#include "G.h"
#include "GridPrint.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "TransactionScope.h"
#include "CUniversal.h"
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

} // namespace

MascotaGrids::MascotaGrids(QWidget* card, QWidget* pesoPage, QWidget* prodServPage, std::function<qint32()> petId,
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
    m_bar = new CGridBar(m_prodServPage, bar, CGridBar::AllImages());
    ImgGd_NR = m_bar->Images();
    connect(m_bar, &CGridBar::evtImageClick, this, &MascotaGrids::ImgGd_NR_MouseDown);
    connect(m_bar, &CGridBar::evtPrint, this, &MascotaGrids::printList);
    bar->addStretch();
    lblGd_ProdServ = new QLabel(m_prodServPage);
    lblGd_ProdServ->setObjectName(QStringLiteral("lblGd_ProdServ"));
    bar->addWidget(lblGd_ProdServ);
    prodServ->addLayout(bar);
}

void MascotaGrids::setupCommon(CGrid* gd)
{
    CUniversal& u = G::Universal();
    gd->setEditableCells(true);
    gd->setEnable_Internal_FFO_Operations(true);
    gd->setPrioritizeEdition(true);
    gd->setDirectory_For_Export(G::gsExportPath);
    gd->setPath(ap_Excel, u.File_IniRead(G::gsIniPath, QStringLiteral("Applications"), QStringLiteral("Excel")));
    gd->setPath(ap_Word, u.File_IniRead(G::gsIniPath, QStringLiteral("Applications"), QStringLiteral("Word")));
    gd->setPath(ap_IExplorer,
                u.File_IniRead(G::gsIniPath, QStringLiteral("Applications"), QStringLiteral("InternetExplorer")));
}

void MascotaGrids::SetupGrids()
{
    try {
        gd_Peso = new CGrid(this);
        gd_ProdServ = new CGrid(this);
        connectGrids();

        gd_Peso->Setup(gdPeso);
        setupCommon(gd_Peso);
        // F12 opens the grid's options only on the page that holds it.
        gd_Peso->nInTab = 2;
        gd_Peso->setColsRequired(QStringLiteral("2,3"));
        gd_Peso->setBorder(0);
        gd_Peso->setColsCtlType(QStringLiteral("nlmt"));
        gd_Peso->setColsMaxLength(QStringLiteral("10,10,50"));
        gd_Peso->setColsWidthPercent(QStringLiteral("0,15,15,70"));

        gd_ProdServ->Setup(gridProductosServicios);
        setupCommon(gd_ProdServ);
        gd_ProdServ->setColsCtlType(QStringLiteral("nlst"));
        gd_ProdServ->setColsWidthPercent(QStringLiteral("7,15,32,46"));
        gd_ProdServ->setColsMaxLength(QStringLiteral("10,10,50,50"));
        // The item under the pointer in the list is the one a click picks:
        // kept as it is highlighted, since the grid writes the row as soon
        // as the pick lands in the cell.
        if (QComboBox* combo = gd_ProdServ->cb()) {
            connect(combo, &QComboBox::highlighted, this, &MascotaGrids::productoElegido);
            connect(combo, qOverload<int>(&QComboBox::activated), this, &MascotaGrids::productoElegido);
        }
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::SetupGrids"));
    }
}

void MascotaGrids::connectGrids()
{
    connect(gd_Peso, &CGrid::evtBuildSQL, this, [this](QString& RV_sSQL, QString&) {
        try {
            RV_sSQL = PesoSql(m_petId());
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("Mascota::gd_Peso_evtBuildSQL"));
        }
    });
    connect(gd_ProdServ, &CGrid::evtBuildSQL, this, [this](QString& RV_sSQL, QString&) {
        try {
            RV_sSQL = ProdServSql(m_petId());
        } catch (const Q4Error&) {
            G::ErrorLog(QStringLiteral("Mascota::gd_ProdServ_evtBuildSQL"));
        }
    });
    connect(gd_Peso, &CGrid::evtRecInsert, this, &MascotaGrids::gd_Peso_evtRecInsert);
    connect(gd_Peso, &CGrid::evtRecEdit, this, &MascotaGrids::gd_Peso_evtRecEdit);
    connect(gd_Peso, &CGrid::evtRecDelete, this, &MascotaGrids::gd_Peso_evtRecDelete);
    connect(gd_ProdServ, &CGrid::evtRecInsert, this, &MascotaGrids::gd_ProdServ_evtRecInsert);
    connect(gd_ProdServ, &CGrid::evtRecEdit, this, &MascotaGrids::gd_ProdServ_evtRecEdit);
    connect(gd_ProdServ, &CGrid::evtRecDelete, this, &MascotaGrids::gd_ProdServ_evtRecDelete);
    connect(gd_ProdServ, &CGrid::evtComboDropDown, this, &MascotaGrids::gd_ProdServ_evtComboDropDown);
    m_bar->setGrid(gd_ProdServ);
    m_bar->setRecordLabel(lblGd_ProdServ, recInfoGap);
}

QString MascotaGrids::PesoSql(qint32 nIdMascota)
{
    return QStringLiteral("SELECT DISTINCT  ") + QStringLiteral(" nIdMascotaPeso AS [Id], ")
           + QStringLiteral(" dPeso AS [Fecha], ") + QStringLiteral(" nPeso AS [Peso],")
           + QStringLiteral(" sObservaciones AS [Observaciones]") + QStringLiteral(" FROM MascotasPesos ")
           + QStringLiteral(" WHERE nIdMascota=") + QString::number(nIdMascota);
}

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

void MascotaGrids::Display(bool bEnabled)
{
    for (CGrid* gd : {gd_Peso, gd_ProdServ}) {
        gd->setEnabled(bEnabled);
        gd->SendData_Db_To_Grid();
    }
}

void MascotaGrids::CleanAll()
{
    m_eleccion = {};
    for (CGrid* gd : {gd_Peso, gd_ProdServ}) {
        gd->CleanAll();
        gd->setEnabled(false);
    }
}

void MascotaGrids::gd_Peso_evtRecInsert(qint32, bool& RV_bSuccess)
{
    const qint32 id = gd_Peso->SendData_GridRow_To_Db(QStringLiteral("MascotasPesos"), QString(),
                                                      QStringLiteral("nIdMascota"), QString::number(m_petId()));
    RV_bSuccess = id > 0;
    if (RV_bSuccess)
        gd_Peso->setnId(rp_Current, id);
}

void MascotaGrids::gd_Peso_evtRecEdit(qint32, qint32, bool& RV_bSuccess)
{
    RV_bSuccess = gd_Peso->SendData_GridRow_To_Db(QStringLiteral("MascotasPesos"), QStringLiteral("nIdMascotaPeso=")
                                                      + QString::number(gd_Peso->nId(rp_Current)))
                  >= 0;
}

void MascotaGrids::gd_Peso_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = G::Ado().RecDelete(QStringLiteral("MascotasPesos"),
                                     QStringLiteral("nIdMascotaPeso=") + QString::number(gd_Peso->nId(rp_Current)));
}

void MascotaGrids::gd_ProdServ_evtComboDropDown(qint32)
{
    QComboBox* combo = gd_ProdServ->cb();
    if (!combo)
        return;
    gd_ProdServ->Combo_FillControl2(QStringLiteral("SELECT * FROM ProductosServicios"),
                                    QStringLiteral("sProductoServicio"), QStringLiteral("nIdProductoServicio"), false);
}

void MascotaGrids::productoElegido(int nIndex)
{
    QComboBox* combo = gd_ProdServ->cb();
    if (!combo || nIndex < 0)
        return;
    m_eleccion = {gridProductosServicios->Row(), combo->itemData(nIndex).toInt(), combo->itemText(nIndex)};
}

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

void MascotaGrids::gd_ProdServ_evtRecInsert(qint32 nRow, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    if (productoSinElegir(nRow, 0))
        return;
    const qint32 id = gd_ProdServ->SendData_GridRow_To_Db(
        QStringLiteral("MascotasProdServ"), QString(), QStringLiteral("nIdMascota,nIdProductoServicio"),
        QString::number(m_petId()) + QLatin1Char(',') + QString::number(productoDeFila(nRow)), productoExpr);
    RV_bSuccess = id > 0;
    if (RV_bSuccess) {
        m_eleccion = {};
        gd_ProdServ->setnId(rp_Current, id);
    }
}

void MascotaGrids::gd_ProdServ_evtRecEdit(qint32 nRow, qint32, bool& RV_bSuccess)
{
    RV_bSuccess = false;
    const qint32 idFila = gd_ProdServ->nId(rp_Current);
    if (productoSinElegir(nRow, idFila))
        return;
    const QString where = QStringLiteral("nIdMascotasProdServ=") + QString::number(idFila);
    const qint32 producto = productoDeFila(nRow);
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    if (gd_ProdServ->SendData_GridRow_To_Db(QStringLiteral("MascotasProdServ"), where, QString(), QString(),
                                            productoExpr)
        < 0)
        return;
    if (producto > 0)
        ado.RecUpdate(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdProductoServicio"),
                      QString::number(producto), where);
    scope.Commit();
    m_eleccion = {};
    RV_bSuccess = true;
}

void MascotaGrids::gd_ProdServ_evtRecDelete(qint32, bool& RV_bSuccess)
{
    RV_bSuccess = G::Ado().RecDelete(QStringLiteral("MascotasProdServ"), QStringLiteral("nIdMascotasProdServ=")
                                                                             + QString::number(gd_ProdServ->nId(rp_Current)));
}

void MascotaGrids::ImgGd_NR_MouseDown(qint32 nIndex)
{
    try {
        m_bar->Run(qint16(nIndex));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Mascota::ImgGd_NR_MouseDown"));
    }
}

void MascotaGrids::printList()
{
    GridPrint::ToViewer(*gd_ProdServ, m_card,
                        G::Ado().Translate(QStringLiteral("Productos y Servicios para")) + QLatin1Char(' ') + m_petName());
}
