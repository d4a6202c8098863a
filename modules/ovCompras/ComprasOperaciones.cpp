/*
 * Carries out the purchasing changes on ProvCompras: adding, removing and issuing lines, and
 * building them from a stock list. Each change runs in its own TransactionScope and counts only
 * after Commit, so an exception on the way leaves nothing half written. Lines are inserted through
 * insertLine, which turns amounts into SQL text and refuses a failed key. Issuing gives the
 * supplier's pending lines an order number, after TasasDeMas has checked the number of tax rates.
 * Q4Error passes up to the caller, except the lock timeout that EmitirPedido answers with a
 * question.
 */
#include "ComprasOperaciones.h"

#include "ComprasSql.h"

#include "Conta.h"
#include "TaxBuckets.h"

#include "G.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace ComprasOperaciones {

namespace {

const QString kLineas = QStringLiteral("ProvCompras");

// Null and blank fields count as the default amount, so an item with no minimum or stock on record
// can still be compared.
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

// The decimal point is fixed because the values are joined with commas in the insert; 12,50 would
// read as two values.
QString amount(Currency c)
{
    return c.toString(2, QLatin1Char('.'));
}

// A key of 0 or less means no row was added; throwing here, before the caller's Commit, abandons
// its whole transaction.
qint32 added(qint32 nId)
{
    if (nId <= 0)
        throw Q4Error(errUnspecified, QStringLiteral("The record could not be added to ProvCompras."));
    return nId;
}

qint32 insertLine(CAdo& ado, qint32 nIdProveedor, qint32 nIdProductoServicio, const ImportesLinea& l,
                  const QString& sRemitente)
{
    const QStringList values{QString::number(nIdProveedor), QString::number(nIdProductoServicio),
                             QString::number(l.nUnidades), amount(l.nPvd), amount(l.nPorcIpto), amount(l.nBaseImp),
                             amount(l.nImpuestos), amount(l.nTotal), sqlQuote(sRemitente)};
    return added(ado.RecInsert(kLineas, ComprasSql::CamposLinea(), values.join(QLatin1Char(','))));
}

qint32 currentSupplier(CAdo& ado, qint32 nIdProductoServicio)
{
    return wholeNumber(ado.GetValue(QStringLiteral("ProductosServicios"),
                                    QStringLiteral("nIdProductoServicio=") + QString::number(nIdProductoServicio),
                                    QVariant(QStringLiteral("nIdProveedor"))));
}

// Keeps every other issuer of an order waiting until this transaction
// ends: the company's row read for update (the whole database is the
// writer's already on the embedded engine).
void waitForOtherIssuers(CAdo& ado)
{
    auto rs = std::make_shared<AdoRecordset>();
    rs->setCursorLocation(adUseClient);
    rs->Open(ado.SQL_Mutate(QStringLiteral("SELECT * FROM ConfiguracionEmpresa")), ado.GetConnection(), adOpenDynamic,
             adLockPessimistic, adCmdText);
    rs->Close();
}

QStringList pendingIds(CAdo& ado, qint32 nIdProveedor)
{
    QStringList ids;
    const AdoRows rows = ado.GetRows(QStringLiteral("SELECT nIdCompra FROM ProvCompras WHERE ")
                                     + ComprasSql::PedidoPendiente(nIdProveedor) + QStringLiteral(" ORDER BY nIdCompra"));
    if (!rows.isEmpty())
        for (const QVariant& v : rows.first())
            ids << QString::number(wholeNumber(v));
    return ids;
}

// One attempt at the issue; nothing when another computer kept the
// numbering longer than the engine waits (rolled back then).
std::optional<Emision> issueOnce(CAdo& ado, qint32 nIdProveedor, qint32 dPedido)
{
    try {
        TransactionScope scope(ado);
        // The wait comes before both readings: were the highest number read first, two computers
        // could both see 41 and issue 42.
        waitForOtherIssuers(ado);
        Emision e;
        const QStringList ids = pendingIds(ado, nIdProveedor);
        e.nPedido = ado.GetMax(kLineas, QVariant(QStringLiteral("nPedido"))) + 1;
        // With no pending lines the update is left out, since many engines reject an empty IN ();
        // the result then carries a number that no line received.
        if (!ids.isEmpty()) {
            // The pending condition is repeated beside the ids, so a line that stopped being
            // pending since the reading is not renumbered.
            e.nLineas = ado.RecUpdate(kLineas, QStringLiteral("dPedido,nPedido"),
                                      QString::number(dPedido) + QLatin1Char(',') + QString::number(e.nPedido),
                                      QStringLiteral("nIdCompra IN (") + ids.join(QLatin1Char(','))
                                          + QStringLiteral(") AND ") + ComprasSql::Pendiente());
        }
        scope.Commit();
        return e;
    } catch (const Q4Error& e) {
        // Only a lock timeout becomes an empty result that can be retried; other errors go on to
        // the caller.
        if (e.Number() != errLockTimeout)
            throw;
    }
    return std::nullopt;
}

} // namespace

void Fallo(const QString& sProcedure, const Q4Error& e)
{
    G::ErrorLog(sProcedure, QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    G::EndProgram(1);
}

// Joins the user's employee name, or the company name when there is none, to the branch phone. The
// final trim removes the two separating spaces when there is no phone.
QString Remitente()
{
    CAdo& ado = G::Ado();
    QString name = vbText(ado.GetValue(QStringLiteral("Empleados"),
                                       QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                       QVariant(QStringLiteral("sEmpleado"))))
                       .trimmed();
    if (name.isEmpty())
        name = G::gsCompany;
    const QString phone = vbText(G::ConfigSucursal(QStringLiteral("sTelefono1"), -1));
    return (name + QStringLiteral("  ") + phone).trimmed();
}

qint32 AgregarLinea(qint32 nIdProveedor, qint32 nIdProductoServicio, const ImportesLinea& importes,
                    const QString& sRemitente)
{
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    const qint32 id = insertLine(ado, nIdProveedor, nIdProductoServicio, importes, sRemitente);
    scope.Commit();
    return id;
}

qint32 LuzAgregar(qint32 nIdProductoServicio, const QString& sRemitente)
{
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    ImportesLinea one;
    one.nUnidades = 1;
    const qint32 id = insertLine(ado, currentSupplier(ado, nIdProductoServicio), nIdProductoServicio, one, sRemitente);
    scope.Commit();
    return id;
}

bool QuitarLinea(qint32 nIdCompra)
{
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    const QString where = QStringLiteral("nIdCompra=") + QString::number(nIdCompra) + QStringLiteral(" AND ")
                          + ComprasSql::Pendiente();
    // Counting with the same condition inside the transaction tells the caller whether there was a
    // line to remove; one no longer pending stays and gives false.
    const bool found = ado.GetCount(kLineas, where) > 0;
    if (found)
        ado.RecDelete(kLineas, where);
    scope.Commit();
    return found;
}

// Runs the list query again, which must return Mínimo, Stock, Pvd, Ipto and IdProdServ. Stock 3
// against a minimum of 10 gives -7 and a line of 7 units; at 1.25 and 21 percent that is a base of
// 8.75, a tax of 1.84 and a total of 10.59. One failed line undoes them all.
qint32 PrepararPedidos(const QString& sSQL, const QString& sRemitente)
{
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    qint32 lines = 0;
    auto rs = std::make_shared<AdoRecordset>();
    if (ado.GetRs(sSQL, rs)) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const Currency minimum = held(rs->Fields(QStringLiteral("Mínimo")).Value());
            const Currency stock = held(rs->Fields(QStringLiteral("Stock")).Value());
            const qint64 difference = ComprasImportes::Unidades(stock - minimum);
            // The difference is already whole, with halves going to the even neighbour: a
            // shortfall of 0.5 becomes 0 and orders nothing, one of 1.5 orders 2.
            if (difference >= 0)
                continue;
            const ImportesLinea l =
                ComprasImportes::Calcular(Currency::fromInt(-difference), held(rs->Fields(QStringLiteral("Pvd")).Value()),
                                          held(rs->Fields(QStringLiteral("Ipto")).Value()));
            const qint32 item = wholeNumber(rs->Fields(QStringLiteral("IdProdServ")).Value());
            insertLine(ado, currentSupplier(ado, item), item, l, sRemitente);
            ++lines;
        }
    }
    if (rs->State() == adStateOpen)
        rs->Close();
    scope.Commit();
    return lines;
}

QString TasasDeMas(qint32 nTipo, qint32 nId)
{
    const QVector<Currency> rates = Conta::TasasDocumento(nTipo, nId);
    if (rates.size() <= TaxBuckets::Count)
        return {};
    QStringList texts;
    for (const Currency& rate : rates)
        texts << rate.toShortString(QLatin1Char(',')) + QLatin1Char('%');
    return G::Ado().Translate(QStringLiteral("El documento tiene más de tres tipos de impuesto")) + QStringLiteral(": ")
           + texts.join(QStringLiteral(", "));
}

Emision EmitirPedido(qint32 nIdProveedor, qint32 dPedido)
{
    CAdo& ado = G::Ado();
    const QString tooMany = TasasDeMas(Conta::di_ComprasSinPedido, nIdProveedor);
    if (!tooMany.isEmpty())
        return {0, 0, tooMany};
    for (;;) {
        if (std::optional<Emision> e = issueOnce(ado, nIdProveedor, dPedido))
            return *e;
        // Asked with the attempt rolled back: nothing is held meanwhile.
        if (!G::Msg(G::msg_Confirm,
                    QStringLiteral("Otro equipo está emitiendo un pedido. ¿Desea esperar de nuevo?"))
                 .toBool())
            return {0, 0, ado.Translate(QStringLiteral("No se ha podido obtener el número del pedido."))};
    }
}

// LineasBorrables decides which of the order's lines may go; the count taken before the delete is
// the result, 0 when none qualifies.
qint32 EliminarPedido(qint32 nPedido)
{
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    const QString where = ComprasSql::LineasBorrables(nPedido);
    const qint32 lines = ado.GetCount(kLineas, where);
    if (lines > 0)
        ado.RecDelete(kLineas, where);
    scope.Commit();
    return lines;
}

} // namespace ComprasOperaciones
