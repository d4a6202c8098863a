#include "Conta.h"

#include "ContaSql.h"
#include "TaxBuckets.h"

#include "G.h"

#include "AdoField.h"
#include "AdoRecordset.h"
#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "StoredNumber.h"
#include "TransactionScope.h"

#include <QStringList>

#include <algorithm>
#include <memory>

namespace Conta {

namespace {

constexpr qint32 errInvalidCall = 5;

using StoredNumber::held;
using StoredNumber::wholeNumber;

// A yes/no value as either engine gives it ("True"/"False", 1/0, -1).
bool isTrue(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const double n = text.toDouble(&number);
    return number ? n != 0 : text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString quoted(const QString& text)
{
    return sqlQuote(text);
}

QString ratesText(const QVector<Currency>& rates)
{
    QStringList texts;
    for (const Currency& rate : rates)
        texts << rate.toShortString(QLatin1Char('.')) + QLatin1Char('%');
    return texts.join(QStringLiteral(", "));
}

QVector<Currency> distinctRates(const ContaSql::DocumentoLineas& doc)
{
    const AdoRows rows = G::Ado().GetRows(ContaSql::TasasDistintas(doc));
    QVector<Currency> rates;
    if (!rows.isEmpty()) {
        for (const QVariant& value : rows.first()) {
            const Currency rate = held(value);
            if (!rates.contains(rate))
                rates.append(rate);
        }
    }
    std::sort(rates.begin(), rates.end());
    return rates;
}

ContaSql::DocumentoLineas documentOf(qint32 nTipo, qint32 nId)
{
    ContaSql::DocumentoLineas doc = ContaSql::Documento(nTipo, nId);
    if (doc.sTabla.isEmpty())
        throw Q4Error(errInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    return doc;
}

TaxBuckets bucketsOf(const ContaSql::DocumentoLineas& doc, const QVector<Currency>& rates)
{
    TaxBuckets buckets(rates);
    CAdo& ado = G::Ado();
    auto rs = std::make_shared<AdoRecordset>();
    if (ado.GetRs(ado.SQL_Mutate(ContaSql::Lineas(doc)), rs)) {
        for (; !rs->Eof(); rs->MoveNext())
            buckets.Add(held(rs->Fields(QStringLiteral("unidades")).Value()),
                        held(rs->Fields(QStringLiteral("precio")).Value()),
                        held(rs->Fields(QStringLiteral("porcentaje")).Value()));
    }
    if (rs->State() == adStateOpen)
        rs->Close();
    return buckets;
}

void writeHeader(const ContaSql::DocumentoLineas& doc, const Currency (&bases)[3], const Currency (&taxes)[3])
{
    using ContaSql::Importe;
    CAdo& ado = G::Ado();
    QString lines = ContaSql::Lineas(doc);
    const QString where = ado.SQL_GetPart(lines, sp_Where);
    const QStringList values{Importe(bases[0], 4), Importe(taxes[0], 4), Importe(bases[1], 4), Importe(taxes[1], 4),
                             Importe(bases[2], 4), Importe(taxes[2], 4),
                             Importe(bases[0] + bases[1] + bases[2], 4), Importe(taxes[0] + taxes[1] + taxes[2], 4)};
    ado.RecUpdate(doc.sCabecera, QStringLiteral("nBI_1,nIm_1,nBi_2,nIm_2,nBi_3,nIm_3,nBi_Total,nIm_Total"),
                  values.join(QLatin1Char(',')), where);
}

QString userDefaultBoxColumn(qint32 nIdCaja)
{
    switch (nIdCaja) {
    case -1: return QStringLiteral("nCajaPara_Facturas");
    case -2: return QStringLiteral("nCajaPara_PagosClientes");
    case -3: return QStringLiteral("nCajaPara_EntradasCaja");
    case -4: return QStringLiteral("nCajaPara_SalidasCaja");
    default: return {};
    }
}

// The date a user typed, as yyyymmdd; 0 when it is no date.
qint32 typedDate(const QString& text)
{
    return G::Universal().Fmt_DateTime(efd_Date_StrToNum, text).toInt();
}

} // namespace

QVector<Currency> TasasDocumento(qint32 nTipo, qint32 nId)
{
    try {
        return distinctRates(documentOf(nTipo, nId));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::TasasDocumento"), QString(), e);
    }
}

void TotalesPorPorcImpuesto(qint32& nTipo, qint32& nId, Currency& nBi_Total, Currency& nIm_Total, Currency& nTotal,
                            Currency& nPo_1, Currency& nBi_1, Currency& nIm_1, Currency& nPo_2, Currency& nBi_2,
                            Currency& nIm_2, Currency& nPo_3, Currency& nBi_3, Currency& nIm_3)
{
    try {
        const ContaSql::DocumentoLineas doc = documentOf(nTipo, nId);
        const QVector<Currency> rates = distinctRates(doc);
        if (rates.size() > TaxBuckets::Count)
            throw Q4Error(errInvalidCall,
                          G::Ado().Translate(QStringLiteral("El documento tiene más de tres tipos de impuesto:"))
                              + QLatin1Char(' ') + ratesText(rates));
        const TaxBuckets buckets = bucketsOf(doc, rates);
        Currency* po[] = {&nPo_1, &nPo_2, &nPo_3};
        Currency* bi[] = {&nBi_1, &nBi_2, &nBi_3};
        Currency* im[] = {&nIm_1, &nIm_2, &nIm_3};
        bool anyLine = false;
        for (int k = 0; k < TaxBuckets::Count; ++k) {
            const TaxBuckets::Bucket& bucket = buckets.At(k);
            if (!bucket.used)
                continue;
            anyLine = true;
            *po[k] = bucket.rate;
            *bi[k] += bucket.base;
            *im[k] += bucket.tax;
        }
        if (anyLine) {
            nBi_Total += buckets.BaseTotal();
            nIm_Total += buckets.TaxTotal();
            nTotal = nBi_Total + nIm_Total;
        }
        if (!doc.sCabecera.isEmpty())
            writeHeader(doc, {nBi_1, nBi_2, nBi_3}, {nIm_1, nIm_2, nIm_3});
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::TotalesPorPorcImpuesto"), QString(), e);
    }
}

qint32 CajaEfectiva(qint32 nIdCaja)
{
    const QString column = userDefaultBoxColumn(nIdCaja);
    if (nIdCaja >= 0 || column.isEmpty())
        return nIdCaja < 0 ? 0 : nIdCaja;
    return wholeNumber(G::Ado().GetValue(QStringLiteral("Usuarios"),
                                         QStringLiteral("nIdUsuario=") + QString::number(G::gnIdUsuario),
                                         QVariant(column)));
}

qint32 SignoMovimiento(qint32 nIdTipoMovimiento)
{
    const QVariant entrada = G::Ado().GetValue(
        QStringLiteral("TipoMovimiento"), QStringLiteral("nIdTipoMovimiento=") + QString::number(nIdTipoMovimiento),
        QVariant(QStringLiteral("bEntrada")));
    return isTrue(entrada) ? 1 : -1;
}

qint32 Generar_ApunteCaja(qint32 nIdCaja, const QString& sReferencia, const QString& sTitular, qint32 dApunte,
                          qint32 nIdTipoMovimiento, Currency nImporte, const QString& sSubcuenta,
                          const QString& sDocumento, const QString& sObservaciones)
{
    try {
        const qint32 box = CajaEfectiva(nIdCaja);
        // Inside a transaction the caller has announced the box before
        // opening it (AnunciarCajaCero): a box waiting there for its answer
        // would keep the database locked.
        if (!G::Ado().TransactionOn())
            AnunciarCajaCero(box);
        QString holder = sTitular;
        holder.remove(QLatin1Char(','));
        const Currency amount = nImporte * SignoMovimiento(nIdTipoMovimiento);
        const QStringList values{QString::number(box),
                                 quoted(sReferencia.left(16)),
                                 quoted(holder),
                                 QString::number(dApunte),
                                 QString::number(G::gnIdUsuario),
                                 QString::number(nIdTipoMovimiento),
                                 ContaSql::Importe(amount, 2),
                                 quoted(sDocumento),
                                 quoted(sSubcuenta),
                                 quoted(sObservaciones)};
        return G::Ado().RecInsert(QStringLiteral("ApuntesCaja"),
                                  QStringLiteral("nIdCaja,sReferencia,sTitular,dApunte,nIdUsuario,nIdTipoMovimiento,"
                                                 "nImporte,sDocumento,sSubcuenta,sObservaciones"),
                                  values.join(QLatin1Char(',')));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::Generar_ApunteCaja"), QString(), e);
    }
}

qint32 Generar_CobroCliente(qint32 nIdCliente, Currency nImporte, qint32 nIdTipoMovimiento, qint32 nIdTipoCobro,
                            qint32 nIdFactura, qint32 dFactura, const QString& sObservaciones)
{
    try {
        const Currency amount = nImporte * SignoMovimiento(nIdTipoMovimiento);
        const QStringList values{QString::number(nIdFactura), QString::number(dFactura), QString::number(nIdCliente),
                                 ContaSql::Importe(amount, 2), QString::number(nIdTipoCobro),
                                 QString::number(nIdTipoMovimiento), quoted(sObservaciones)};
        return G::Ado().RecInsert(
            QStringLiteral("FacturasCobros"),
            QStringLiteral("nIdFactura,dFactura,nIdCliente,nImporte,nIdTipoCobro,nIdTipoMovimiento,sObservaciones"),
            values.join(QLatin1Char(',')));
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::Generar_CobroCliente"), QString(), e);
    }
}

void AnunciarCajaCero(qint32 nIdCaja)
{
    if (CajaEfectiva(nIdCaja) == 0)
        G::Msg(G::msg_Info, QStringLiteral("Está a punto de añadir un Apunte de Caja para la Caja 0."));
}

void Regenerar_Saldo(qint16 nIdCaja, qint32 dDesde, bool bPreguntar)
{
    try {
        if (bPreguntar && !G::Msg(G::msg_Confirm, QStringLiteral("¿Desea regenerar los saldos?")).toBool())
            return;
        CAdo& ado = G::Ado();
        TransactionScope scope(ado);
        ado.Execute(ContaSql::RegenerarSaldo(nIdCaja, dDesde));
        scope.Commit();
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::Regenerar_Saldo"), QString(), e);
    }
}

void Regenerar_SaldoCliente(qint32 nIdCliente)
{
    try {
        CAdo& ado = G::Ado();
        const QString where = QStringLiteral("nIdCliente=") + QString::number(nIdCliente);
        const Currency paid = Currency::fromDouble(ado.GetSum(QStringLiteral("FacturasCobros"), QStringLiteral("nImporte"), where));
        const Currency discounts = Currency::fromDouble(ado.GetSum(QStringLiteral("Facturas"), QStringLiteral("nDescuento"), where));
        const Currency totals = Currency::fromDouble(ado.GetSum(QStringLiteral("Facturas"), QStringLiteral("nTotal"), where));
        const Currency invoiced = totals - discounts;
        const Currency balance = paid - invoiced;
        const QStringList values{ContaSql::Importe(invoiced, 4), ContaSql::Importe(paid, 4),
                                 ContaSql::Importe(balance, 4)};
        ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("nFacturado,nPagado,nSaldo"),
                      values.join(QLatin1Char(',')), where);
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::Regenerar_SaldoCliente"), QString(), e);
    }
}

bool Modificar_FechaApunteCaja(qint32 nIdApunte)
{
    try {
        if (G::gnIdUsuarioGrupo != 1) {
            G::Msg(G::msg_Info, QStringLiteral("Sólo un usuario de Maestro puede cambiar una fecha de apunte!"));
            return false;
        }
        if (!G::Msg(G::msg_Confirm, QStringLiteral("¿Desea cambiar la fecha del apunte señalado?")).toBool())
            return true;
        CAdo& ado = G::Ado();
        const QString prompt = ado.Translate(QStringLiteral("Indique la nueva fecha.")) + QStringLiteral("\r\n")
                               + ado.Translate(QStringLiteral("Formato de la fecha:xx/xx/xxxx")) + QStringLiteral("\r\n")
                               + ado.Translate(QStringLiteral("Ejemplo:12/01/2050"));
        const std::optional<QString> typed =
            Notice::input(ado.Translate(QStringLiteral("Cambiar Fecha Apunte")), prompt, QString());
        const qint32 date = typed ? typedDate(*typed) : 0;
        if (date <= 0)
            return true;
        // Told only when the entry was there to change.
        if (ado.RecUpdate(QStringLiteral("ApuntesCaja"), QStringLiteral("dApunte"), QString::number(date),
                          QStringLiteral("nIdApunte=") + QString::number(nIdApunte))
            > 0)
            G::Msg(G::msg_Info, QStringLiteral("Fecha cambiada con éxito."));
        return true;
    } catch (const Q4Error& e) {
        RaiseWithContext(QStringLiteral("Conta::Modificar_FechaApunteCaja"), QString(), e);
    }
}

} // namespace Conta
