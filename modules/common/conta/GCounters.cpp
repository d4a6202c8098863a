#include "GCounters.h"

#include "G.h"
#include "LockWait.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "MTasks.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "StoredNumber.h"
#include "TransactionScope.h"

#include <limits>
#include <optional>

namespace G {

namespace {

constexpr qint32 errCounterNotTaken = 3260;

QString counterWhere(const QString& sId)
{
    return QStringLiteral("sId=") + sqlQuote(sId) + QStringLiteral(" AND nIdSucursal=") + QString::number(gnIdSucursal);
}

// One locked read and write of the counter row, in a scope of its own (a
// savepoint of the caller's transaction): the row lock is taken by the read
// itself and kept until the caller's transaction ends, so no other
// connection reads the value before this one's increase is committed or
// rolled back. Empty when the row has gone since it was found.
std::optional<qint32> advanceOnce(CAdo& ado, qint32 key)
{
    TransactionScope scope(ado);
    AdoRecordsetPtr rs =
        LockWait::OpenLocked(ado, QStringLiteral("SELECT * FROM Contadores WHERE nIdContador=") + QString::number(key));
    if (rs->Eof()) {
        rs->Close();
        return std::nullopt;
    }
    const Currency stored = StoredNumber::held(rs->Fields(QStringLiteral("nContador")).Value());
    if (stored >= Currency::fromInt(std::numeric_limits<qint32>::max()))
        throw Q4Error(errOverflow, QStringLiteral("Overflow"));
    const qint32 current = StoredNumber::wholeNumber(rs->Fields(QStringLiteral("nContador")).Value());
    rs->Fields(QStringLiteral("nContador")).setValue(QVariant(current + 1));
    rs->Update();
    rs->Close();
    scope.Commit();
    return current;
}

} // namespace

bool RetryWhileCounterHeld(CAdo& ado, const std::function<void()>& attempt)
{
    return LockWait::Retry(
        ado, QStringLiteral("Otro equipo está usando el contador de documentos. ¿Desea esperar de nuevo?"), attempt);
}

qint32 IncreaseCounter(const QString& sId)
{
    try {
        CAdo& ado = G::Ado();
        const qint32 key = StoredNumber::wholeNumber(ado.GetValue(QStringLiteral("Contadores"), counterWhere(sId)));
        if (key == 0)
            return 0;
        std::optional<qint32> taken;
        if (!RetryWhileCounterHeld(ado, [&] { taken = advanceOnce(ado, key); }))
            throw Q4Error(errCounterNotTaken,
                          ado.Translate(QStringLiteral("No se ha podido obtener el número del documento.")));
        return taken.value_or(0);
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("G::IncreaseCounter"), QString(), e);
    }
}

} // namespace G
