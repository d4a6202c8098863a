#pragma once

#include <QString>
#include <QVector>

// The state of the journal's filters, as the screen holds it when the list
// is built.
struct CajaFiltro
{
    QString sCaja;          // the box list's text
    QString sTodas;         // the translated "Todas" the list begins with
    qint32 nIdCaja = 0;     // the selected box's id (0 for "Todas")
    bool bIncluirCerradas = false;
    bool bIncluirCajasExtra = false;
    bool bAccesoInterSuc = false;
    qint32 nIdSucursal = 0;
    QString sApunteDesde = QStringLiteral("1");
    QString sApunteHasta = QStringLiteral("99999");
    qint32 dDesde = 0;      // yyyymmdd, 0 when the field holds no date
    qint32 dHasta = 0;
    QVector<qint32> tipos;  // the selected movement types, in list order
};

// The cash desk's statements, built from values alone.
namespace CajaDiariaSql {

// The journal's condition, without WHERE.
QString GetWhere(const CajaFiltro& f);
// The journal's statement over that condition.
QString Journal(const QString& sWhere);

// A typed entry number as a whole number: its leading digits, 0 when none.
qint32 WholeNumber(const QString& sText);

// The lists of the box and type fields.
QString TiposMovimiento();
QString CajasSucursal(qint32 nIdSucursal, bool bIncluirCajasExtra);
QString TiposSucursal(qint32 nIdSucursal, bool bEntrada);
QString TiposEntrada();
QString ClientesActivos();
QString CajasTraspaso(qint32 nIdSucursal);

// Open entries of a box, up to the entry nHasta (no bound when 0).
QString AbiertosCaja(qint32 nIdCaja, qint32 nHasta = 0);

} // namespace CajaDiariaSql
