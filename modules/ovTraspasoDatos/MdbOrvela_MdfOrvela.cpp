/*
 * Replaces the server's tables with the rows of an embedded database file, one transaction per
 * table. Traspasar opens the file, lists the server's tables, asks for consent when clinic data is
 * found, and runs TraspasarTabla for each named table. That method pulls slices of rows through
 * Lectura and hands them to insertarLote, which converts each value by its column's name and
 * writes many rows per statement. Failures travel up as Q4Error, while m_claveFallida and
 * m_motivoSinOrigen carry the details into the Resultado that Mensaje puts into words.
 * TraspasarTabla needs the source connection that abrirOrigen sets up and cerrarOrigen ends.
 */
#include "MdbOrvela_MdfOrvela.h"

#include "InitialData.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Currency.h"
#include "Q4Error.h"
#include "SecretRegistry.h"
#include "TransactionScope.h"
#include "VbVariant.h"

#include <cmath>

namespace {

// The server takes at most 65535 bound values in one statement.
constexpr qsizetype kValoresPorSentencia = 30000;
// Rows read from the file at a time: a large table is never held whole.
constexpr qint32 kFilasPorLectura = 5000;

// A closing bracket inside the name is doubled so that it cannot end the quoting: a]b becomes
// [a]]b].
QString bracketed(const QString& name)
{
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
}

// Same idea with double quotes: a"b becomes "a""b". Serves both the table names of the file's SQL
// and the path in its connection string.
QString doubleQuoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// A number as its column stores it: whole numbers as integers, others with
// every decimal they have.
QVariant plainNumber(double d)
{
    // Infinity and NaN have no column value to go to, so they become 0.
    if (!std::isfinite(d))
        return qlonglong(0);
    // Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing: 12.0 goes
    // out as the integer 12, while 12.5 stays a double.
    if (std::floor(d) == d && std::fabs(d) < 9.0e15)
        return qlonglong(d);
    return d;
}

// Numbers, ids, dates (yyyymmdd) and times (hhmm): an empty or
// non-numeric value is 0.
QVariant numberValue(const QVariant& v)
{
    // An amount is passed on untouched, so its decimals never go through a double.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v;
    if (vbIsWholeNumberType(v))
        return v.toLongLong();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return qlonglong(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(v.toDouble());
    default: {
        QString text = v.toString().trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? plainNumber(d) : QVariant(qlonglong(0));
    }
    }
}

QVariant textValue(const QVariant& v)
{
    return v.toString();
}

// Yes/no: 0 when the value equals zero, else 1.
QVariant yesNoValue(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return qint32(v.toBool() ? 1 : 0);
    // Currency is not one of the plain number types tested here, so it is named apart; any nonzero
    // amount, negative ones too, is 1.
    if (vbIsNumberType(v) || v.metaType() == QMetaType::fromType<Currency>())
        return qint32(numberValue(v).toDouble() != 0 ? 1 : 0);
    const QString text = v.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return qint32(0);
    bool ok = false;
    const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Only text that reads as zero is a no: "0,0" gives 0, while "2" and a word such as "abc" give
    // 1.
    return qint32(ok && d == 0 ? 0 : 1);
}

// A value of the file as the server column of that name takes it, by the
// first letter of the name; a column of no known kind keeps its value. A
// Null stays Null in every kind: an empty date is no date 0, and an unknown
// amount no amount 0.
QVariant valueFor(const QString& column, const QVariant& v)
{
    if (!v.isValid() || vbIsNull(v))
        return QVariant();
    // An empty name has no first letter to read, so it is given character 0 and falls to the
    // default. The letters are matched in lower case only: a name that starts with N keeps its
    // value as it came.
    switch (column.isEmpty() ? QChar().unicode() : column.at(0).unicode()) {
    case 'n':
    case 'd':
    case 'h':
        return numberValue(v);
    case 's':
    case 'm':
        return textValue(v);
    case 'b':
        return yesNoValue(v);
    default:
        return v;
    }
}

// A Null key is spelled out, because an empty m_claveFallida means that no row is known and
// Mensaje then leaves the key out.
QString keyText(const QVariant& v)
{
    return !v.isValid() || vbIsNull(v) ? QStringLiteral("Null") : v.toString();
}

} // namespace

// The rows of one table of the file, a slice at a time in the file's own
// order, without holding the whole table.
struct MdbOrvela_MdfOrvela::Lectura
{
    Lectura(AdoConnection& o, const QString& t)
        : origen(o)
        , tabla(t)
    {
    }

    // Held by reference: the connection must stay open for as long as slices are read.
    AdoConnection& origen;
    QString tabla;
    // The rowid of the last row handed out; the next slice starts just after it.
    qint64 ultima = 0;
    bool terminada = false;
    QVector<AdoColumn> columnas;

    // Pages by rowid instead of by offset, so no earlier row is walked again. With 12000 rows
    // numbered from 1, the slices start after 0, 5000 and 10000; the third brings 2000 rows and
    // ends the reading.
    QVector<AdoRow> Siguientes()
    {
        if (terminada)
            return {};
        const AdoResult r = origen.executeNative(
            QStringLiteral("SELECT rowid AS orvela_pos, * FROM %1 WHERE rowid > %2 ORDER BY rowid LIMIT %3")
                .arg(doubleQuoted(tabla))
                .arg(ultima)
                .arg(kFilasPorLectura));
        // The leading orvela_pos is this query's own and no column of the table. It is cut from
        // the columns here and from each row below, so that both keep the same positions. The
        // columns are known even when the table has no rows.
        if (columnas.isEmpty())
            columnas = r.columns.mid(1);
        QVector<AdoRow> filas;
        filas.reserve(r.rows.size());
        for (const AdoRow& row : r.rows) {
            ultima = row.first().toLongLong();
            filas.append(row.mid(1));
        }
        // A slice that is not full is the last. A table of exactly 5000 rows takes one more query,
        // which comes back empty.
        terminada = r.rows.size() < kFilasPorLectura;
        return filas;
    }
};

MdbOrvela_MdfOrvela::MdbOrvela_MdfOrvela(CAdo& destino, QObject* parent)
    : QObject(parent)
    , m_destino(destino)
{
}

MdbOrvela_MdfOrvela::~MdbOrvela_MdfOrvela()
{
    cerrarOrigen();
}

QString MdbOrvela_MdfOrvela::tr_(const QString& sEspanol)
{
    return m_destino.Translate(sEspanol);
}

void MdbOrvela_MdfOrvela::abrirOrigen(const QString& sRuta)
{
    // A second call starts afresh: the connection of an earlier file is closed first.
    cerrarOrigen();
    // The connection stays local until its tables are listed. If opening or listing raises,
    // m_origen is still empty and no half-opened source is left behind.
    auto origen = std::make_unique<AdoConnection>();
    origen->setCursorLocation(adUseClient);
    origen->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + doubleQuoted(sRuta)
                 + QStringLiteral(";Mode=Read"));
    m_tablasOrigen.clear();
    // The fourth restriction is the table type: views and system tables stay out of the list.
    AdoRecordsetPtr rs = origen->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), QStringLiteral("TABLE")});
    for (; !rs->Eof(); rs->MoveNext())
        m_tablasOrigen.append(rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString());
    rs->Close();
    m_origen = std::move(origen);
}

// Does nothing harmful when no source is open, which Traspasar relies on after a failed
// abrirOrigen.
void MdbOrvela_MdfOrvela::cerrarOrigen()
{
    if (m_origen && m_origen->State() != adStateClosed)
        m_origen->Close();
    m_origen.reset();
}

// True when the transfer may go on: either no clinic data was found or the user agreed.
bool MdbOrvela_MdfOrvela::confirmaDatosClinica(const QStringList& tablas)
{
    const InitialData::ClinicData found = InitialData::Find(*m_destino.GetConnection(), tablas);
    if (!found.any())
        return true;
    const QString texto = tr_(QStringLiteral("La base de datos del servidor contiene datos de la clínica"))
        + QStringLiteral(": %1 ").arg(found.clients) + tr_(QStringLiteral("clientes")) + QStringLiteral(", %1 ").arg(found.invoices)
        + tr_(QStringLiteral("facturas")) + QStringLiteral(".\n")
        + tr_(QStringLiteral("El traspaso los sustituye por los de la base de datos de origen.")) + QLatin1Char('\n')
        + tr_(QStringLiteral("¿Desea continuar?"));
    // Without a question set the answer counts as No, so existing data is not replaced unasked.
    return m_pregunta && m_pregunta(texto);
}

// Writes the rows from desde up to, not including, hasta. It either returns with all of them
// written or throws; it never commits, and undoing the work is left to the caller's transaction.
void MdbOrvela_MdfOrvela::insertarLote(const QString& sTabla, const QVector<AdoColumn>& columnas,
                                       const QVector<AdoRow>& filas, qsizetype desde, qsizetype hasta)
{
    QStringList nombres;
    for (const AdoColumn& c : columnas)
        nombres.append(bracketed(c.name));
    // One mark per column: three columns give "(?,?,?)".
    QString marcas = QStringLiteral("(?");
    for (qsizetype k = 1; k < columnas.size(); ++k)
        marcas += QStringLiteral(",?");
    marcas += QLatin1Char(')');
    const QString cabecera = QStringLiteral("INSERT INTO ") + bracketed(sTabla) + QLatin1Char('(')
        + nombres.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");

    // The values lie flat, row after row, in the order of the marks. A row shorter than the column
    // list is filled up with Null, so that the count of values matches the count of marks.
    const auto valores = [&](qsizetype from, qsizetype to) {
        QVector<QVariant> v;
        v.reserve((to - from) * columnas.size());
        for (qsizetype i = from; i < to; ++i) {
            const AdoRow& fila = filas[i];
            for (qsizetype k = 0; k < columnas.size(); ++k)
                v.append(valueFor(columnas[k].name, k < fila.size() ? fila[k] : QVariant()));
        }
        return v;
    };
    // Two rows of three columns end in "VALUES (?,?,?),(?,?,?)".
    const auto sentencia = [&](qsizetype n) {
        QString sql = cabecera;
        sql.reserve(cabecera.size() + n * (marcas.size() + 1));
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            sql += marcas;
        }
        return sql;
    };

    AdoConnection* destino = m_destino.GetConnection();
    qint64 afectadas = 0;
    try {
        destino->Execute(sentencia(hasta - desde), valores(desde, hasta), afectadas);
        return;
    } catch (const Q4Error&) {
        // The statement failed alone; row by row tells which row the
        // database refuses and why.
    }
    for (qsizetype i = desde; i < hasta; ++i) {
        try {
            destino->Execute(sentencia(1), valores(i, i + 1), afectadas);
        } catch (const Q4Error&) {
            // The first column is taken as the key of the row. The rethrow carries the database's
            // own text up to Traspasar.
            m_claveFallida = filas[i].isEmpty() ? QString() : keyText(filas[i].first());
            throw;
        }
    }
    // Here each row went in by itself, yet the batch was refused. Throwing makes the caller's
    // transaction undo them, and m_claveFallida stays empty because no single row is to blame.
    throw Q4Error(errUnspecified, QStringLiteral("MdbOrvela_MdfOrvela::insertarLote ") + sTabla
                                      + QStringLiteral(": the rows were refused together but taken one by one"));
}

bool MdbOrvela_MdfOrvela::TraspasarTabla(const QString& sTabla)
{
    // Both belong to one table only; left over, they would explain the next table's failure with
    // this one's details.
    m_claveFallida.clear();
    m_motivoSinOrigen.clear();
    if (!m_tablasOrigen.contains(sTabla, Qt::CaseInsensitive)) {
        m_motivoSinOrigen = tr_(QStringLiteral("no existe en la base de datos de origen"));
        return false;
    }
    // The file's table is read before anything of the server's is touched.
    Lectura lectura(*m_origen, sTabla);
    QVector<AdoRow> filas;
    try {
        // An error in this first slice only skips the table, since nothing has been deleted yet.
        // An error in a later slice leaves the loop below as an exception and rolls the table
        // back.
        filas = lectura.Siguientes();
    } catch (const Q4Error& e) {
        m_motivoSinOrigen = e.Description();
        return false;
    }
    const QVector<AdoColumn> columnas = lectura.columnas;
    // The row limit gives way to the limit of bound values: with 500 rows per batch, 80 columns
    // allow 30000 / 80 = 375 rows, while 20 columns would allow 1500 and stay at 500. The lower
    // bound of 1 keeps the loop below moving.
    const qsizetype porLote =
        qMax<qsizetype>(1, qMin<qsizetype>(m_filasPorLote, kValoresPorSentencia / qMax<qsizetype>(1, columnas.size())));

    // Everything up to Commit stands or falls together: an exception on the way leaves the table
    // with its old rows.
    TransactionScope scope(m_destino);
    m_destino.Execute(QStringLiteral("DELETE FROM ") + bracketed(sTabla));
    // SQL Server takes explicit values for an identity column only while this is on, and for one
    // table per session at a time, so it is switched off before the next table.
    m_destino.Execute(QStringLiteral("SET IDENTITY_INSERT ") + bracketed(sTabla) + QStringLiteral(" ON"));
    // A source table without rows skips the loop, and the server's table ends up empty and counts
    // as copied.
    while (!filas.isEmpty()) {
        for (qsizetype i = 0; i < filas.size(); i += porLote)
            insertarLote(sTabla, columnas, filas, i, qMin(i + porLote, filas.size()));
        filas = lectura.Siguientes();
    }
    m_destino.Execute(QStringLiteral("SET IDENTITY_INSERT ") + bracketed(sTabla) + QStringLiteral(" OFF"));
    scope.Commit();
    return true;
}

MdbOrvela_MdfOrvela::Resultado MdbOrvela_MdfOrvela::Traspasar(const QString& sRutaOrigen)
{
    Resultado r;
    try {
        abrirOrigen(sRutaOrigen);
    } catch (const Q4Error& e) {
        cerrarOrigen();
        r.estado = Resultado::OrigenIlegible;
        r.error = SecretRegistry::Mask(e.Description());
        return r;
    }
    QStringList tablas;
    try {
        tablas = m_destino.GetTableNames();
        // The first entry is not a table, which is why mid(1) is used below, so one entry or none
        // means no tables. Past this check ultimo is at least 1, and the percentage can divide by
        // it.
        if (tablas.size() <= 1) {
            cerrarOrigen();
            r.estado = Resultado::SinTablas;
            return r;
        }
        if (!confirmaDatosClinica(tablas.mid(1))) {
            cerrarOrigen();
            r.estado = Resultado::Cancelado;
            return r;
        }
    } catch (const Q4Error& e) {
        cerrarOrigen();
        r.estado = Resultado::Fallido;
        r.error = SecretRegistry::Mask(e.Description());
        // If listing the tables was what failed, this list is empty.
        r.sinTocar = tablas.mid(1);
        return r;
    }

    const qsizetype ultimo = tablas.size() - 1;
    const QString copiando = QLatin1Char(' ') + tr_(QStringLiteral("Copiando->")) + QLatin1Char(' ');
    for (qsizetype i = 0; i <= ultimo; ++i) {
        const QString& tabla = tablas[i];
        // Sent before the table is copied: with four tables the steps are 0, 25, 50, 75 and 100,
        // and 100 means that the last one is starting.
        Q_EMIT Progreso(qint32(i * 100 / ultimo), copiando + tabla);
        if (tabla.isEmpty())
            continue;
        try {
            if (TraspasarTabla(tabla))
                r.copiadas.append(tabla);
            else
                r.sinOrigen.append(tabla + QStringLiteral(": ") + SecretRegistry::Mask(m_motivoSinOrigen));
        } catch (const Q4Error& e) {
            // Tables copied earlier were committed on their own and stay copied. The failed one is
            // named apart and is not among the untouched.
            r.estado = Resultado::Fallido;
            r.tablaFallida = tabla;
            r.claveFallida = m_claveFallida;
            r.error = SecretRegistry::Mask(e.Description());
            r.sinTocar = tablas.mid(i + 1);
            break;
        }
    }
    cerrarOrigen();
    // estado still has its starting value here unless a table failed, so the skipped tables alone
    // decide.
    if (r.estado != Resultado::Fallido)
        r.estado = r.sinOrigen.isEmpty() ? Resultado::Traspasado : Resultado::ConOmisiones;
    return r;
}

QString MdbOrvela_MdfOrvela::Mensaje(const Resultado& r)
{
    const QString nl = QStringLiteral("\n");
    const auto lista = [this](const QStringList& tablas) {
        return tablas.isEmpty() ? tr_(QStringLiteral("ninguna")) : tablas.join(QStringLiteral(", "));
    };
    switch (r.estado) {
    case Resultado::Traspasado:
        return tr_(QStringLiteral("La información ha sido traspasada."));
    case Resultado::ConOmisiones:
        return tr_(QStringLiteral("La información ha sido traspasada, salvo estas tablas, que han quedado como estaban"))
            + QStringLiteral(":\n") + r.sinOrigen.join(nl);
    case Resultado::Fallido: {
        QString texto;
        // No table name means that the failure came before the first table, while listing the
        // tables or looking for clinic data.
        if (!r.tablaFallida.isEmpty()) {
            texto = tr_(QStringLiteral("No se ha podido traspasar la tabla")) + QLatin1Char(' ') + r.tablaFallida;
            if (!r.claveFallida.isEmpty())
                texto += QStringLiteral(" (") + tr_(QStringLiteral("clave de origen")) + QLatin1Char(' ') + r.claveFallida
                    + QLatin1Char(')');
            texto += QStringLiteral(":\n") + r.error + nl + tr_(QStringLiteral("La tabla ha quedado como estaba.")) + nl;
        } else {
            texto = tr_(QStringLiteral("No se ha podido iniciar el traspaso")) + QStringLiteral(":\n") + r.error + nl;
        }
        // The skipped tables are listed with the unreached ones, each still carrying its reason.
        return texto + tr_(QStringLiteral("Tablas traspasadas")) + QStringLiteral(": ") + lista(r.copiadas) + nl
            + tr_(QStringLiteral("Tablas sin traspasar, que han quedado como estaban")) + QStringLiteral(": ")
            + lista(r.sinTocar + r.sinOrigen) + nl
            + tr_(QStringLiteral("Corrija el dato y vuelva a iniciar el traspaso: empezará por la primera tabla."));
    }
    case Resultado::OrigenIlegible:
        return tr_(QStringLiteral("No se puede abrir la base de datos de origen")) + QStringLiteral(":\n") + r.error + nl
            + tr_(QStringLiteral("No se ha modificado ninguna tabla."));
    case Resultado::SinTablas:
        return tr_(QStringLiteral("La base de datos del servidor no tiene tablas: no hay nada que traspasar."));
    case Resultado::Cancelado:
        return tr_(QStringLiteral("No se ha traspasado nada: la base de datos del servidor no se ha modificado."));
    }
    return QString();
}
