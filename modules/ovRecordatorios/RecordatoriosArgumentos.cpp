#include "RecordatoriosArgumentos.h"

#include "GRecordatorios.h"

#include "G.h"

#include "CAdo.h"
#include "SqlToken.h"
#include "TransactionScope.h"
#include "VbConvert.h"

namespace RecordatoriosArgumentos {

namespace {

// A field read as a number, as the suite reads its numeric fields: the
// leading number of the text, 0 when there is none; whole numbers only.
qint32 wholeNumber(const QString& field)
{
    const double v = vbVal(field.trimmed());
    return v >= 1 && v < 2147483648.0 ? qint32(v) : 0;
}

} // namespace

Recordatorio DeCampos(const QStringList& fields)
{
    Recordatorio r;
    r.sTexto = fields.value(3).left(kMaxTexto);
    r.dAviso = wholeNumber(fields.value(4));
    r.hAviso = wholeNumber(fields.value(5));
    return r;
}

QString ValoresInsert(const Recordatorio& r)
{
    return sqlQuote(r.sTexto) + QLatin1Char(',') + QString::number(r.dAviso) + QLatin1Char(',')
           + QString::number(r.hAviso);
}

qint32 Leer()
{
    G::gnIdRecordatorioNuevo = 0;
    const Recordatorio r = DeCampos(G::gsCommandLine.split(QLatin1Char('|')));
    if (!r.Valido())
        return 0;
    CAdo& ado = G::Ado();
    TransactionScope scope(ado);
    const qint32 id = ado.RecInsert(QStringLiteral("Recordatorios"), QStringLiteral("sRecordatorio,dAviso,hAviso"),
                                    ValoresInsert(r));
    scope.Commit();
    G::gnIdRecordatorioNuevo = id;
    return id;
}

} // namespace RecordatoriosArgumentos
