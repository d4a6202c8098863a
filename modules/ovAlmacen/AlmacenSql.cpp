/*
 * Writes the SQL text of the stock list and of the two picker lists; nothing here runs a query.
 * Build assembles the statement around Where, which turns each filter that is set into one more
 * AND condition, and both take the pending-units expression from Pendientes, so the Pedidos column
 * and its filter count units the same way. Stock bounds go through Bound, which writes a number
 * whatever was typed, while name filters go through startsWith, which escapes wildcards and quotes
 * the text.
 */
#include "AlmacenSql.h"

#include "SqlToken.h"

namespace {

// The typed text matched as it is, at the start of the column: every
// character that either engine's LIKE reads as a wildcard, a digit or a
// list (% _ * ? # [ ]), and the escape itself, follows the escape "!". On
// the server the pattern right after LIKE has its "*" turned into "%", as
// Access SQL wants: there the pattern follows an empty text, and keeps its
// "*".
QString startsWith(const QString& column, const QString& typed, qint16 nEngine)
{
    static const QString special = QStringLiteral("%_*?#[]!");
    QString pattern;
    bool escaped = false;
    for (const QChar c : typed) {
        if (special.contains(c)) {
            pattern += QLatin1Char('!');
            escaped = true;
        }
        pattern += c;
    }
    const QString after = nEngine != 0 && typed.contains(QLatin1Char('*')) ? QStringLiteral("'' + ") : QString();
    // The closing % is added after the escaping loop, so it stays a wildcard: typing a*b gives the
    // pattern a!*b%, which finds names beginning with a*b.
    return QStringLiteral(" AND (") + column + QStringLiteral(" LIKE ") + after + sqlQuote(pattern + QStringLiteral("%"))
           + (escaped ? QStringLiteral(" ESCAPE '!'") : QString()) + QStringLiteral(")");
}

} // namespace

namespace AlmacenSql {

// An order line with no delivery note has NULL in bStockActualizado after the left join; the
// comparison is then not true, so both forms fall to nUnidades and the line counts as pending.
QString Pendientes(qint16 nEngine)
{
    if (nEngine != 0)
        return QStringLiteral("CASE WHEN ProvAlbaranes.bStockActualizado=1 THEN 0 ELSE ProvCompras.nUnidades END");
    return QStringLiteral("IIF(ProvAlbaranes.bStockActualizado=true,0,ProvCompras.nUnidades)");
}

// Reads the longest numeric start and ignores the rest: " -12.5kg" gives -12.5, ".5" gives 0.5,
// and "-" alone gives nothing. A comma ends the number, so "10,5" gives 10.
std::optional<double> LeadingNumber(const QString& sText)
{
    qsizetype i = 0;
    while (i < sText.size() && sText[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < sText.size() && (sText[i] == QLatin1Char('-') || sText[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < sText.size() && sText[i] >= QLatin1Char('0') && sText[i] <= QLatin1Char('9'))
        ++i, ++digits;
    if (i < sText.size() && sText[i] == QLatin1Char('.')) {
        const qsizetype point = i++;
        qsizetype decimals = 0;
        while (i < sText.size() && sText[i] >= QLatin1Char('0') && sText[i] <= QLatin1Char('9'))
            ++i, ++decimals;
        // A point with no digit after it is given back, so "5." is converted as "5".
        if (decimals == 0)
            i = point;
        digits += decimals;
    }
    if (digits == 0)
        return std::nullopt;
    return sText.mid(start, i - start).toDouble();
}

QString Bound(const QString& sText)
{
    // QString::number ignores the user's locale, so the decimal mark cannot turn into a comma
    // inside the SQL.
    return QString::number(LeadingNumber(sText).value_or(0.0), 'g', 15);
}

QString Where(const AlmacenFiltro& f)
{
    QString where = QStringLiteral(" (ProductosServicios.bActivo<>0) AND (ProductosServicios.bProducto<>0) ");
    where += QStringLiteral(" AND (ProductosServicios.nStockActual BETWEEN ") + Bound(f.sStockDesde)
             + QStringLiteral(" AND ") + Bound(f.sStockHasta) + QStringLiteral(")");
    if (f.bBajoMinimos)
        where += QStringLiteral(" AND (ProductosServicios.nStockMinimo>ProductosServicios.nStockActual)");
    // A count never entered may be 0 or NULL, and both mean without inventory. A negative count
    // meets neither condition and shows only under inv_Todos.
    if (f.nInventario == AlmacenFiltro::inv_Sin)
        where += QStringLiteral(" AND (ProductosServicios.nInventario=0 OR ProductosServicios.nInventario IS NULL)");
    else if (f.nInventario == AlmacenFiltro::inv_Con)
        where += QStringLiteral(" AND (ProductosServicios.nInventario>0)");
    if (!f.sProveedor.isEmpty())
        where += startsWith(QStringLiteral("Proveedores.sProveedor"), f.sProveedor, f.nEngine);
    if (!f.sProdServ.isEmpty())
        where += startsWith(QStringLiteral("ProductosServicios.sProductoServicio"), f.sProdServ, f.nEngine);
    if (!f.sTipo.isEmpty())
        where += startsWith(QStringLiteral("TipoProdServ.sTipoProdServ"), f.sTipo, f.nEngine);
    // This tests order lines before they are grouped: a product stays if at least one line is
    // pending, and one without order lines drops out because its units are NULL.
    if (f.bPedidos)
        where += QStringLiteral(" AND (") + Pendientes(f.nEngine) + QStringLiteral(")>0");
    return where;
}

QString Build(const AlmacenFiltro& f)
{
    // The joins repeat a product for each of its order lines and the grouping folds them back into
    // one row: with 5 units pending on one line and 4 already received on another, Pedidos is 5. A
    // column added to the SELECT without an aggregate must also be added to the GROUP BY.
    return QStringLiteral("SELECT "
                          " ProductosServicios.nIdProductoServicio AS [Id], "
                          " ProductosServicios.sCodigo AS [Código], "
                          " ProductosServicios.sProductoServicio AS [Producto Servicio], "
                          " TipoProdServ.sTipoProdServ AS [Tipo], "
                          " Proveedores.sProveedor AS [Proveedor], "
                          " ProductosServicios.sObservaciones AS [Observaciones], "
                          " ProductosServicios.nStockActual AS [Stock], "
                          " ProductosServicios.nStockMinimo AS [Mínimo], "
                          " SUM(")
           + Pendientes(f.nEngine)
           + QStringLiteral(") AS [Pedidos], "
                            " ProductosServicios.nInventario AS [Inventario] "
                            " FROM ((((ProductosServicios "
                            " LEFT JOIN TipoProdServ ON TipoProdServ.nIdTipoProdServ=ProductosServicios.nIdTipoProdServ) "
                            " LEFT JOIN Proveedores ON Proveedores.nIdProveedor=ProductosServicios.nIdProveedor) "
                            " LEFT JOIN ProvCompras ON ProvCompras.nIdProductoServicio=ProductosServicios.nIdProductoServicio) "
                            " LEFT JOIN ProvAlbaranes ON ProvAlbaranes.nIdAlbaran=ProvCompras.nIdAlbaran) "
                            " WHERE ")
           + Where(f)
           + QStringLiteral(" GROUP BY ProductosServicios.nIdProductoServicio,ProductosServicios.sCodigo,"
                            "ProductosServicios.sProductoServicio,TipoProdServ.sTipoProdServ,Proveedores.sProveedor,"
                            "ProductosServicios.sObservaciones,ProductosServicios.nStockActual,"
                            "ProductosServicios.nStockMinimo,ProductosServicios.nInventario");
}

QString ListaProveedores()
{
    return QStringLiteral("SELECT sProveedor,nIdProveedor FROM Proveedores WHERE bActivo=true ORDER BY sProveedor");
}

QString ListaTipos()
{
    return QStringLiteral("SELECT sTipoProdServ,nIdTipoProdServ FROM TipoProdServ ORDER BY sTipoProdServ");
}

} // namespace AlmacenSql
