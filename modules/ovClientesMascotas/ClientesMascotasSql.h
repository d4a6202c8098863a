#pragma once

#include <QString>
#include <QStringList>

// What the list's query depends on: the boxes, the quick filters with the
// cells of the selected row they take, and the size option.
struct ClientesMascotasFiltro
{
    bool bInactivos = false;
    bool bTipo = false, bPoblacion = false, bProvincia = false;
    bool bEspecie = false, bRaza = false, bSexo = false;
    QString sTipo, sPoblacion, sProvincia, sEspecie, sRaza, sSexo;
    QString sMascota, sCliente;
    int nTamano = 0;  // 0 all, 1 last 50, 2 last 10
};

namespace ClientesMascotasSql {

// The words a pet's sex may be stored as: each session stores the word of
// its own language, so a sex shown in one language stands for the words of
// all three (from the translation table). A text that is no sex word stands
// for itself.
QStringList SexWords(const QString& sSexo);
// The condition of the list, without the keyword WHERE ("" for none).
QString Where(const ClientesMascotasFiltro& f);
// The list's whole statement.
QString Build(const ClientesMascotasFiltro& f);

} // namespace ClientesMascotasSql
