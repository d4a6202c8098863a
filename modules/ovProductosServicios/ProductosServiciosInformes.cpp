/*
 * Prepares and shows the printed report of one product. ProductosServiciosTexts only assembles the
 * report file, the report name and its query, without touching the database, and
 * ProductosServicios passes the three to a Viewer.
 */
#include "ProductosServiciosInformes.h"

#include "G.h"
#include "Viewer.h"

#include "Q4Error.h"

namespace ProductosServiciosInformes {

InformeTexts ProductosServiciosTexts(qint32 nIdProductoServicio)
{
    InformeTexts texts;
    texts.sFileName = QStringLiteral("ProductosServicios.xml");
    texts.reports = QStringList{QStringLiteral("ProductosServicios")};
    // One record source for the one report named above. The LEFT JOINs keep the product's row even
    // when its supplier, type or species is unset or no longer found; inner joins would leave the
    // report empty in that case.
    texts.recordSources = QStringList{
        QStringLiteral("SELECT ProductosServicios.*,"
                       " Proveedores.sProveedor,TipoEspecie.sTipoEspecie,TipoProdServ.sTipoProdServ"
                       " FROM ((ProductosServicios"
                       " LEFT JOIN Proveedores ON ProductosServicios.nIdProveedor=Proveedores.nIdProveedor)"
                       " LEFT JOIN TipoProdServ ON ProductosServicios.nIdTipoProdServ=TipoProdServ.nIdTipoProdServ)"
                       " LEFT JOIN TipoEspecie ON ProductosServicios.nIdTipoEspecie=TipoEspecie.nIdTipoEspecie"
                       " WHERE ProductosServicios.nIdProductoServicio = ")
        + QString::number(nIdProductoServicio)};
    return texts;
}

void ProductosServicios(qint32 nIdProductoServicio, QWidget* parent)
{
    try {
        InformeTexts texts = ProductosServiciosTexts(nIdProductoServicio);
        Viewer viewer(parent);
        viewer.ShowXml(texts.sFileName, texts.reports, texts.recordSources);
    } catch (const Q4Error& e) {
        // The error's number and description are logged before EndProgram is called with 1, so a
        // failed report does not return the user to the card as other errors there do.
        G::ErrorLog(QStringLiteral("Informes::ProductosServicios"),
                    QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

} // namespace ProductosServiciosInformes
