#pragma once

#include "Currency.h"

#include <QString>

// The statements of the postings and tax totals, as pure functions of their
// values (Access SQL, rewritten by the data object for its engine).
namespace ContaSql {

// The lines table, price column and condition (with the id) of a kind of
// document; empty texts for an unknown kind.
struct DocumentoLineas
{
    QString sTabla;
    QString sPrecio;
    QString sCondicion;
    QString sCabecera;   // the header table written for kinds 3 and 4, else empty
    QString sClave;      // the header's key column
};
DocumentoLineas Documento(qint32 nTipo, qint32 nId);

QString TasasDistintas(const DocumentoLineas& doc);
QString Lineas(const DocumentoLineas& doc);

// The running balance of the entries of a box: each entry's sum of the
// amounts of its box up to itself, by date and then key.
QString RegenerarSaldo(qint16 nIdCaja, qint32 dDesde);

// An amount as a statement writes it: a point, the given decimals.
QString Importe(Currency amount, int decimals);

} // namespace ContaSql
