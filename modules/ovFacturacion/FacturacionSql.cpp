#include "FacturacionSql.h"

#include "G.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "SqlToken.h"

#include <memory>

namespace FacturacionSql {

Currency held(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return Currency();
    return Currency::fromDouble(value.toDouble());
}

qint32 wholeNumber(const QVariant& value)
{
    return qint32(held(value).rounded(0).raw() / Currency::Scale);
}

qint32 Anadido(qint32 nId, const QString& sTable)
{
    if (nId <= 0)
        throw Q4Error(errUnspecified, QStringLiteral("The record could not be added to %1.").arg(sTable));
    return nId;
}

qint32 Insertar(CAdo& ado, const QString& sTable, const QString& sFlds, const QString& sVals)
{
    return Anadido(ado.RecInsert(sTable, sFlds, sVals), sTable);
}

bool AbrirTransaccion(CAdo& ado, std::optional<TransactionScope>& scope)
{
    for (;;) {
        try {
            scope.emplace(ado);
            return true;
        } catch (const Q4Error& e) {
            if (e.Number() != errLockTimeout)
                throw;
        }
        if (!G::Msg(G::msg_Confirm,
                    QStringLiteral("Otro equipo está usando el contador de documentos. ¿Desea esperar de nuevo?"))
                 .toBool())
            return false;
    }
}

AdoRecordsetPtr openLocked(CAdo& ado, const QString& sql)
{
    auto rs = std::make_shared<AdoRecordset>();
    rs->setCursorLocation(adUseClient);
    rs->Open(ado.SQL_Mutate(sql), ado.GetConnection(), adOpenDynamic, adLockPessimistic, adCmdText);
    return rs;
}

QString CondicionPendientes(qint32 nIdCliente)
{
    return QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdCliente=") + QString::number(nIdCliente);
}

QString ItemsPendientes(qint32 nIdCliente)
{
    return QStringLiteral("SELECT nIdFacturaItem,nUnidades,nPvp,nPorcIpto,nTotal FROM FacturasItems WHERE ")
           + CondicionPendientes(nIdCliente) + QStringLiteral(" ORDER BY nIdFacturaItem");
}

QString ItemsPorIds(const QStringList& ids)
{
    return QStringLiteral("(nIdFactura=0 OR ISNULL(nIdFactura)) AND nIdFacturaItem IN (") + ids.join(QLatin1Char(','))
           + QLatin1Char(')');
}

QString ItemPendiente(qint32 nIdFacturaItem)
{
    return QStringLiteral("nIdFacturaItem=") + QString::number(nIdFacturaItem)
           + QStringLiteral(" AND (nIdFactura=0 OR ISNULL(nIdFactura))");
}

QString HistorialItems(qint32 nIdFactura, qint32 nIdCliente)
{
    return QStringLiteral("SELECT nIdMascota,nIdProductoServicio,sConclusion ") + QStringLiteral(" FROM FacturasItems ")
           + QStringLiteral(" WHERE nIdFactura= ") + QString::number(nIdFactura) + QStringLiteral(" AND nIdCliente=")
           + QString::number(nIdCliente) + QStringLiteral(" ORDER BY nIdFacturaItem");
}

QString VacunasFactura(qint32 nIdFactura)
{
    return QStringLiteral("SELECT FacturasItems.nIdFacturaItem, FacturasItems.nIdProductoServicio, FacturasItems.nIdMascota, ")
           + QStringLiteral("ProductosServicios.nCadencia, Facturas.dFactura ") + QStringLiteral(" FROM ((FacturasItems")
           + QStringLiteral(" INNER JOIN Facturas ON Facturas.nIdFactura=FacturasItems.nIdFactura)")
           + QStringLiteral(" INNER JOIN ProductosServicios ON FacturasItems.nIdProductoServicio=ProductosServicios.nIdProductoServicio)")
           + QStringLiteral(" WHERE ProductosServicios.bVacuna=True") + QStringLiteral(" AND FacturasItems.nIdFactura=")
           + QString::number(nIdFactura) + QStringLiteral(" ORDER BY FacturasItems.nIdFacturaItem");
}

QString RestarStock(qint32 nIdProductoServicio, qint64 nUnidades)
{
    return QStringLiteral("UPDATE ProductosServicios SET nStockActual=ISNULL(nStockActual,0)-") + QString::number(nUnidades)
           + QStringLiteral(" WHERE nIdProductoServicio=") + QString::number(nIdProductoServicio)
           + QStringLiteral(" AND bProducto=True");
}

QString ApuntesDeFactura(const QString& sDocumento, qint16 nIdSucursal)
{
    return QStringLiteral("SELECT ApuntesCaja.nIdCaja, ApuntesCaja.nImporte, ApuntesCaja.nIdTipoMovimiento ")
           + QStringLiteral(" FROM ApuntesCaja ") + QStringLiteral(" WHERE sDocumento=") + sqlQuote(sDocumento)
           + QStringLiteral(" AND nIdCaja IN (SELECT nIdTipoCaja FROM TipoCaja WHERE nIdSucursal=")
           + QString::number(nIdSucursal) + QStringLiteral(") ORDER BY nIdApunte");
}

QString AbonosDeFactura(const QString& sFactura, qint16 nIdSucursal)
{
    return QStringLiteral("sFacturaAbonada=") + sqlQuote(sFactura) + QStringLiteral(" AND nIdSucursal=")
           + QString::number(nIdSucursal);
}

} // namespace FacturacionSql
