#include "GCounters.h"

#include "G.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "TransactionScope.h"

#include <limits>
#include <memory>
#include <optional>

namespace G {

namespace {

constexpr qint32 errCounterNotTaken = 3260;

QString counterWhere(const QString& sId)
{
    return QStringLiteral("sId=") + sqlQuote(sId) + QStringLiteral(" AND nIdSucursal=") + QString::number(gnIdSucursal);
}

qint64 storedNumber(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? 0 : qint64(text.toDouble());
}

// One locked read and write of the counter row, in a scope of its own (a
// savepoint of the caller's transaction): the row lock is taken by the read
// itself and kept until the caller's transaction ends, so no other
// connection reads the value before this one's increase is committed or
// rolled back. Empty when the row has gone since it was found.
std::optional<qint32> advanceOnce(CAdo& ado, qint32 key)
{
    TransactionScope scope(ado);
    auto rs = std::make_shared<AdoRecordset>();
    rs->setCursorLocation(adUseClient);
    rs->Open(ado.SQL_Mutate(QStringLiteral("SELECT * FROM Contadores WHERE nIdContador=") + QString::number(key)),
             ado.GetConnection(), adOpenDynamic, adLockPessimistic, adCmdText);
    if (rs->Eof()) {
        rs->Close();
        return std::nullopt;
    }
    const qint64 current = storedNumber(rs->Fields(QStringLiteral("nContador")).Value());
    if (current >= std::numeric_limits<qint32>::max())
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    rs->Fields(QStringLiteral("nContador")).setValue(QVariant(qint32(current + 1)));
    rs->Update();
    rs->Close();
    scope.Commit();
    return qint32(current);
}

} // namespace

qint32 IncreaseCounter(const QString& sId)
{
    try {
        CAdo& ado = G::Ado();
        const qint32 key = qint32(storedNumber(ado.GetValue(QStringLiteral("Contadores"), counterWhere(sId))));
        if (key == 0)
            return 0;
        for (;;) {
            try {
                return advanceOnce(ado, key).value_or(0);
            } catch (const Q4Error& e) {
                if (e.Number() != errLockTimeout)
                    throw;
            }
            // Asked with the counter's scope rolled back: nothing of this
            // attempt keeps the row or the database locked meanwhile.
            if (!Msg(msg_Confirm,
                     QStringLiteral("Otro equipo está usando el contador de documentos. ¿Desea esperar de nuevo?"))
                     .toBool())
                throw Q4Error(errCounterNotTaken,
                              ado.Translate(QStringLiteral("No se ha podido obtener el número del documento.")));
        }
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("G::IncreaseCounter"), QString(), e);
    }
}

} // namespace G
