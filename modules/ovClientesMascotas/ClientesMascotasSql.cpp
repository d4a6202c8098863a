/*
 * Builds the SQL texts for the main list, the lookup lists and a client's history; it runs no
 * query itself. For the list, Build puts the columns, joins and order around the condition that
 * Where makes from the filter. Text values go through sqlQuote, and ids are written from integers.
 * The pieces rely on their leading and trailing spaces to join into valid SQL, so keep those when
 * editing.
 */
#include "ClientesMascotasSql.h"

#include "SqlToken.h"

#include <QStringList>

namespace {

// Clauses passed here start with a space and carry no AND of their own; it is added only when
// something stands before them.
void addClause(QString& where, const QString& clause)
{
    if (!where.isEmpty())
        where += QStringLiteral(" AND");
    where += clause;
}

QString equals(const QString& column, const QString& cell)
{
    return QStringLiteral(" ") + column + QStringLiteral("=") + sqlQuote(cell);
}

// Unlike equals, the result brings its own AND, so it is appended directly and Where has to trim
// it when it comes first.
QString startsWith(const QString& column, const QString& typed)
{
    return QStringLiteral(" AND ") + column + QStringLiteral(" LIKE ") + sqlQuote(typed + QStringLiteral("%"));
}

// A list of values as " column IN ('a','b')"; one value (or none, an
// empty cell) as the plain comparison.
QString equalsAny(const QString& column, const QStringList& cells)
{
    // value(0) gives an empty string for an empty list, where indexing would fail. So {} compares
    // with an empty text, {'a'} gives column='a', and {'a','b'} gives column IN ('a','b').
    if (cells.size() <= 1)
        return equals(column, cells.value(0));
    QStringList literals;
    for (const QString& cell : cells)
        literals << sqlQuote(cell);
    return QStringLiteral(" ") + column + QStringLiteral(" IN (") + literals.join(QLatin1Char(','))
           + QStringLiteral(")");
}

// Field and heading of the list's 17 columns. The order is shared with the type and width strings
// in ClientesMascotas::buildControls, and the headings are the titles by which cells are looked up
// there.
const char* const columns[][2] = {
    {"Clientes.nIdCliente", "IdC"},        {"Clientes.sCliente", "Cliente"},
    {"Clientes.bActivo", "C Act"},         {"Clientes.sDomicilio", "Domicilio"},
    {"Clientes.sPoblacion", "Población"},  {"Clientes.sProvincia", "Provincia"},
    {"Clientes.sTelefono1", "Teléfono"},   {"Clientes.sEmail", "E-Mail"},
    {"TipoCliente.sTipoCliente", "C Tipo"}, {"Mascotas.nIdMascota", "IdM"},
    {"Mascotas.sMascota", "Mascota"},      {"Mascotas.bActivo", "M Act"},
    {"Mascotas.sChip", "Chip"},            {"TipoEspecie.sTipoEspecie", "Especie"},
    {"TipoRaza.sTipoRaza", "Raza"},        {"Mascotas.sSexo", "Sexo"},
    {"Mascotas.bRecibeCorreo", "Correo"},
};

QString columnList()
{
    QStringList parts;
    for (const auto& c : columns)
        parts << QStringLiteral(" ") + QString::fromUtf8(c[0]) + QStringLiteral(" AS [") + QString::fromUtf8(c[1])
                     + QStringLiteral("]");
    return parts.join(QLatin1Char(',')) + QStringLiteral(" ");
}

} // namespace

namespace ClientesMascotasSql {

// Gives the condition without the word WHERE, or an empty string when nothing is filtered.
QString Where(const ClientesMascotasFiltro& f)
{
    QString where;
    if (!f.bInactivos)
        addClause(where, QStringLiteral(" Clientes.bActivo=true"));
    if (f.bTipo)
        addClause(where, equals(QStringLiteral("TipoCliente.sTipoCliente"), f.sTipo));
    if (f.bPoblacion)
        addClause(where, equals(QStringLiteral("Clientes.sPoblacion"), f.sPoblacion));
    if (f.bProvincia)
        addClause(where, equals(QStringLiteral("Clientes.sProvincia"), f.sProvincia));
    if (f.bEspecie)
        addClause(where, equals(QStringLiteral("TipoEspecie.sTipoEspecie"), f.sEspecie));
    if (f.bRaza)
        addClause(where, equals(QStringLiteral("TipoRaza.sTipoRaza"), f.sRaza));
    if (f.bSexo)
        addClause(where, equalsAny(QStringLiteral("Mascotas.sSexo"), f.sSexos));
    if (!f.sMascota.isEmpty())
        where += startsWith(QStringLiteral("Mascotas.sMascota"), f.sMascota);
    if (!f.sCliente.isEmpty())
        where += startsWith(QStringLiteral("Clientes.sCliente"), f.sCliente);
    // Happens when a name is the first condition. With inactive clients included and "Pe" typed
    // for the client, the text is " AND Clientes.sCliente LIKE 'Pe%'"; dropping 4 characters
    // leaves " Clientes.sCliente LIKE 'Pe%'".
    if (where.startsWith(QLatin1String(" AND")))
        where.remove(0, 4);
    return where;
}

QString Build(const ClientesMascotasFiltro& f)
{
    QString sql = QStringLiteral("SELECT DISTINCT ");
    // The limit counts joined rows, not clients: a client with three pets takes three of the ten.
    // No space is needed after the number, as columnList starts with one.
    if (f.nTamano == 2)
        sql += QStringLiteral("Top 10");
    else if (f.nTamano == 1)
        sql += QStringLiteral("Top 50");
    sql += columnList();
    // The left joins keep clients without pets, with empty pet columns; a filter on a pet column
    // drops them again. Each of the four joins closes one of the four opening parentheses, so a
    // further join needs another pair.
    sql += QStringLiteral(" FROM ((((Clientes "
                          " LEFT JOIN Mascotas    ON Clientes.nIdCliente=Mascotas.nIdCliente)"
                          " LEFT JOIN TipoCliente ON Clientes.nIdTipoCliente=TipoCliente.nIdTipoCliente)"
                          " LEFT JOIN TipoEspecie ON TipoEspecie.nIdTipoEspecie=Mascotas.nIdTipoEspecie)"
                          " LEFT JOIN TipoRaza    ON TipoRaza.nIdTipoRaza=Mascotas.nIdTipoRaza)");
    const QString where = Where(f);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY Clientes.nIdCliente DESC");
    return sql;
}

QString TiposCliente()
{
    return QStringLiteral("SELECT nIdTipoCliente,sTipoCliente FROM TipoCliente ORDER BY sTipoCliente");
}

// Takes all active employees; the query has no condition on their job.
QString Veterinarios()
{
    return QStringLiteral("SELECT nIdEmpleado,sEmpleado FROM Empleados WHERE bActivo=true");
}

QString Caracteres()
{
    return QStringLiteral("SELECT nIdTipoCaracter,sTipoCaracter FROM TipoCaracter");
}

QString Razas()
{
    return QStringLiteral("SELECT nIdTipoRaza,sTipoRaza FROM TipoRaza ORDER BY sTipoRaza");
}

QString ClinicasRemitentes()
{
    return QStringLiteral("SELECT nIdClinica,sClinica FROM ClinicasRef WHERE bActivo=true ORDER BY sClinica");
}

// Inactive clients are included, unlike in the main list's default.
QString Clientes()
{
    return QStringLiteral("SELECT nIdCliente,sCliente FROM Clientes ORDER BY sCliente");
}

QString Traducciones(const QString& sEspanol)
{
    return QStringLiteral("SELECT sEnglish, sPortugues FROM Translator WHERE sEspanol=") + sqlQuote(sEspanol);
}

// Returns the history query for the mode and, through the pointers that are not null, its column
// types and widths. An unknown mode returns an empty string and leaves both outputs unchanged.
QString Historial(int nModo, qint32 nIdCliente, QString* pTypes, QString* pWidths)
{
    const QString id = QString::number(nIdCliente);
    const auto set = [&](const char* types, const char* widths) {
        if (pTypes)
            *pTypes = QString::fromLatin1(types);
        if (pWidths)
            *pWidths = QString::fromLatin1(widths);
    };
    if (nModo == hm_Consultas) {
        set("nltt", "10,15,30,45");
        return QStringLiteral("SELECT DISTINCT  Consultas.nIdConsulta AS [Id], Consultas.dConsulta AS [Fecha],"
                              " Mascotas.sMascota AS [Mascota], Consultas.sObservaciones AS [Observaciones]"
                              " FROM (Consultas  LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota)"
                              " WHERE Consultas.nIdCliente=")
               + id;
    }
    if (nModo == hm_Facturas) {
        set("nltm", "10,15,30,45");
        return QStringLiteral("SELECT DISTINCT nIdFactura AS [Id], dFactura AS [Fecha], sFactura AS [Factura],"
                              " nTotal-nDescuento AS [Total] FROM Facturas  WHERE nIdCliente=")
               + id;
    }
    if (nModo == hm_FacturadoPagado) {
        set("nlmmm", "10,15,25,25,25");
        // Payments are summed per invoice, so the other selected fields must appear in GROUP BY.
        // With a total of 120, a discount of 20 and payments of 60 and 30, Facturado is 100,
        // Pagado 90 and Diferencia -10: a negative figure is still owed.
        return QStringLiteral("SELECT DISTINCT  Facturas.nIdFactura AS [Id], Facturas.dFactura AS [Fecha],"
                              " nTotal - nDescuento AS [Facturado], SUM(nImporte) AS [Pagado],"
                              " SUM(nImporte) - (nTotal - nDescuento) AS [Diferencia]"
                              " FROM (Facturas  LEFT JOIN FacturasCobros ON FacturasCobros.nIdFactura=Facturas.nIdFactura)"
                              " WHERE Facturas.nIdCliente=")
               + id + QStringLiteral(" GROUP BY Facturas.nIdFactura,Facturas.dFactura,nTotal,nDescuento");
    }
    return QString();
}

} // namespace ClientesMascotasSql
