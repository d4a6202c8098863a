#pragma once

#include <QString>

// The diary's statements, built from the screen's state alone: every value
// a literal through sqlQuote.
namespace DietarioSql {

// The filters of the diary; a range is applied only with both ends given
// (-1: the field is empty), the kind of subject only when one is chosen.
struct Filtro
{
    qint32 nIdEmpleado = 0;
    qint32 nIdTipoAsunto = 0;
    QString sCliente;
    QString sMascota;
    qint32 dDesde = -1;
    qint32 dHasta = -1;
    qint32 hDesde = -1;
    qint32 hHasta = -1;
};

// The grid's statement: the appointments of the employee under the filters,
// with the ids of the pet and the client as the last two (hidden) columns.
QString Build(const Filtro& f);
// Its condition, without WHERE.
QString Where(const Filtro& f);

// The active owners of a pet of that name, by name, for the Cliente cell list.
QString ClientesDeMascota(const QString& sMascota);
// The pet of that name and its owner of that name: nIdMascota, nIdCliente.
QString MascotaDeCliente(const QString& sMascota, const QString& sCliente);

} // namespace DietarioSql
