/*
 * Describes the session sheet as plain texts (a file name, two report names and two queries) and
 * hands them to a viewer. Building the texts touches no database, so they can be had without
 * opening a preview.
 */
#include "PeluqueriaInformes.h"

#include "G.h"
#include "Viewer.h"

#include "Q4Error.h"

namespace PeluqueriaInformes {

InformeTexts PeluqueriaSesionTexts(qint32 nIdSesion)
{
    const QString id = QString::number(nIdSesion);
    InformeTexts texts;
    texts.sFileName = QStringLiteral("PeluqueriaSesion.xml");
    texts.reports = QStringList{QStringLiteral("Pagina1"), QStringLiteral("PeluqueriaSesion")};
    // The first query gives one row per used item, the second the session itself. The LEFT JOINs
    // keep a row whose catalogue item, pet or client is gone, with nulls in the joined columns.
    texts.recordSources = QStringList{
        QStringLiteral("SELECT *  FROM (PeluqueriaSesionesServicios"
                       " LEFT JOIN ProductosServicios ON"
                       " ProductosServicios.nIdProductoServicio=PeluqueriaSesionesServicios.nIdProductoServicio)"
                       " WHERE nIdSesion = ")
            + id,
        QStringLiteral("SELECT *  FROM ((PeluqueriaSesiones "
                       " LEFT JOIN Mascotas ON Mascotas.nIdMascota=PeluqueriaSesiones.nIdMascota)"
                       " LEFT JOIN Clientes ON Clientes.nIdCliente=PeluqueriaSesiones.nIdCliente)"
                       "  WHERE nIdSesion = ")
            + id};
    return texts;
}

void PeluqueriaSesion(qint32 nIdSesion, QWidget* parent)
{
    try {
        InformeTexts texts = PeluqueriaSesionTexts(nIdSesion);
        Viewer viewer(parent);
        viewer.bExportOnlyPdf = true;
        viewer.ShowXml(texts.sFileName, texts.reports, texts.recordSources);
    } catch (const Q4Error& e) {
        // Logged before the program ends, since nothing after EndProgram can be counted on.
        G::ErrorLog(QStringLiteral("Informes::PeluqueriaSesion"),
                    QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
        G::EndProgram(1);
    }
}

} // namespace PeluqueriaInformes
