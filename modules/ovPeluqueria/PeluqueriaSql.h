#pragma once

#include <QString>

// The statements of the grooming program, from ids alone.
namespace PeluqueriaSql {

// The sessions of one pet, oldest first: id, date, time, groomer, status,
// invoice and description.
QString Sesiones(qint32 nIdMascota);
// The list's condition, without WHERE.
QString SesionesWhere(qint32 nIdMascota);

// The column of the client's tariff price: nPvp1 to nPvp3; any other or an
// empty tariff takes the first.
QString TarifaColumn(const QString& sTarifa);

// The condition that picks the active grooming items: a type named by the
// translated word or by the Spanish one.
QString GroomingItemsWhere(const QString& sTranslatedType);

} // namespace PeluqueriaSql
