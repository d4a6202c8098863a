/*
 * Builds the SQL text for the cash desk's journal, its selection lists and its open-entry lookups,
 * without touching the database. GetWhere turns the filter state into a condition that Journal
 * places after its joins; the two belong together, because the condition names columns of the
 * joined TipoCaja table. AbiertosCaja is a condition as well, but for statements on the entries
 * table alone.
 */
#include "CajaDiariaSql.h"

#include <QStringList>

#include <algorithm>

namespace CajaDiariaSql {

namespace {

QString n(qint32 v)
{
    return QString::number(v);
}

} // namespace

// Reads an optional sign and the digits after it, and ignores the rest: "12abc" gives 12, "-" and
// an empty text give 0. Values beyond 32 bits are held at the limit, so 99999999999 becomes
// 2147483647 instead of wrapping round.
qint32 WholeNumber(const QString& sText)
{
    const QString t = sText.trimmed();
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t.at(end).isDigit())
        ++end;
    bool ok = false;
    const qint64 v = t.left(end).toLongLong(&ok);
    if (!ok)
        return 0;
    return qint32(std::clamp<qint64>(v, -2147483647LL, 2147483647LL));
}

QString GetWhere(const CajaFiltro& f)
{
    // This first condition lets the later ones be appended with a leading AND, whichever of them
    // apply.
    QString w = QStringLiteral(" (nIdApunte > 0) ");
    if (!f.bIncluirCerradas)
        w += QStringLiteral(" AND (ApuntesCaja.dCierre = 0 OR ApuntesCaja.dCierre IS NULL)");
    // A chosen box overrides the extra-box setting: that setting is looked at only when the list
    // stands on "Todas".
    if (f.sCaja != f.sTodas)
        w += QStringLiteral(" AND (ApuntesCaja.nIdCaja = ") + n(f.nIdCaja) + QStringLiteral(")");
    else if (!f.bIncluirCajasExtra)
        w += QStringLiteral(" AND (TipoCaja.bCajaExtra=False)");
    // TipoCaja comes in through a left join, so an entry whose box has no row there has a null
    // branch and drops out under this condition.
    if (!f.bAccesoInterSuc)
        w += QStringLiteral(" AND (TipoCaja.nIdSucursal = ") + n(f.nIdSucursal) + QStringLiteral(")");
    w += QStringLiteral(" AND (ApuntesCaja.nIdApunte BETWEEN ") + n(WholeNumber(f.sApunteDesde)) + QStringLiteral(" AND ")
         + n(WholeNumber(f.sApunteHasta)) + QStringLiteral(")");
    // BETWEEN includes both ends, and an upper bound of 0, from a field without a date, matches no
    // entry dated above 0.
    w += QStringLiteral(" AND (ApuntesCaja.dApunte BETWEEN ") + n(f.dDesde) + QStringLiteral(" AND ") + n(f.dHasta)
         + QStringLiteral(")");
    // Types 3 and 7 become ( (type = 3) OR (type = 7) ). The outer parentheses are needed because
    // AND binds tighter than OR; without them type 7 would bypass the other filters. An empty
    // selection adds nothing and so means any type.
    if (!f.tipos.isEmpty()) {
        QStringList parts;
        for (qint32 t : f.tipos)
            parts << QStringLiteral(" (ApuntesCaja.nIdTipoMovimiento = ") + n(t) + QStringLiteral(")");
        w += QStringLiteral(" AND ") + QStringLiteral(" ( ") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(" ) ");
    }
    return w;
}

// Left joins keep an entry in the list when its box, user or movement type has no row; those
// columns are then null.
QString Journal(const QString& sWhere)
{
    return QStringLiteral("SELECT ")
           + QStringLiteral(" ApuntesCaja.nIdApunte AS [Id], ")
           + QStringLiteral(" ApuntesCaja.nIdCaja AS [Caja], ")
           + QStringLiteral(" ApuntesCaja.sReferencia AS [Referencia], ")
           + QStringLiteral(" ApuntesCaja.sTitular AS [Titular/Concepto], ")
           + QStringLiteral(" ApuntesCaja.dApunte AS [Fecha] , ")
           + QStringLiteral(" Usuarios.sUsuario AS [Usuario] , ")
           + QStringLiteral(" TipoMovimiento.sTipoMovimiento AS [Movimiento] , ")
           + QStringLiteral(" ApuntesCaja.nImporte AS [Importe] , ")
           + QStringLiteral(" ApuntesCaja.sDocumento AS [Documento], ")
           + QStringLiteral(" ApuntesCaja.nSaldo AS [Saldo] , ")
           + QStringLiteral(" ApuntesCaja.sObservaciones AS [Observ]")
           + QStringLiteral(" FROM (((ApuntesCaja ")
           + QStringLiteral(" LEFT JOIN TipoCaja ON ApuntesCaja.nIdCaja = TipoCaja.nIdTipoCaja) ")
           + QStringLiteral(" LEFT JOIN Usuarios ON ApuntesCaja.nIdUsuario = Usuarios.nIdUsuario) ")
           + QStringLiteral(" LEFT JOIN TipoMovimiento ON ApuntesCaja.nIdTipoMovimiento = TipoMovimiento.nIdTipoMovimiento) ")
           + QStringLiteral(" WHERE ") + sWhere;
}

QString TiposMovimiento()
{
    return QStringLiteral("SELECT nIdTipoMovimiento,sTipoMovimiento FROM TipoMovimiento");
}

QString CajasSucursal(qint32 nIdSucursal, bool bIncluirCajasExtra)
{
    QString sql = QStringLiteral("SELECT nIdTipoCaja,sTipoCaja FROM TipoCaja WHERE nIdSucursal=") + n(nIdSucursal);
    if (!bIncluirCajasExtra)
        sql += QStringLiteral(" AND bCajaExtra=False");
    return sql;
}

QString TiposSucursal(qint32 nIdSucursal, bool bEntrada)
{
    return QStringLiteral("SELECT nIdTipoMovimiento,sTipoMovimiento FROM TipoMovimiento WHERE bEntrada=")
           + (bEntrada ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" AND nIdSucursal=")
           + n(nIdSucursal);
}

QString TiposEntrada()
{
    return QStringLiteral("SELECT nIdTipoMovimiento,sTipoMovimiento FROM TipoMovimiento WHERE bEntrada=true");
}

QString ClientesActivos()
{
    return QStringLiteral("SELECT Clientes.sCliente,Clientes.nIdCliente FROM Clientes WHERE bActivo=true");
}

// Open means a closing date of 0 or null, so both are tested, in parentheses to keep the box
// condition applied to either. AbiertosCaja(2, 50) ends in nIdCaja=2 AND nIdApunte<=50. Column
// names carry no table, so a join that repeats them would make them ambiguous.
QString AbiertosCaja(qint32 nIdCaja, qint32 nHasta)
{
    QString w = QStringLiteral("(dCierre=0 OR dCierre IS NULL) AND nIdCaja=") + n(nIdCaja);
    if (nHasta > 0)
        w += QStringLiteral(" AND nIdApunte<=") + n(nHasta);
    return w;
}

} // namespace CajaDiariaSql

namespace CajaDiariaSql {

// Selects the same boxes as CajasSucursal without the extra ones.
QString CajasTraspaso(qint32 nIdSucursal)
{
    return QStringLiteral("SELECT nIdTipoCaja,sTipoCaja FROM TipoCaja WHERE bCajaExtra=false AND nIdSucursal=")
           + QString::number(nIdSucursal);
}

} // namespace CajaDiariaSql
