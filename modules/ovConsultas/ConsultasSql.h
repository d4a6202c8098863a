#pragma once

#include <QString>
#include <QtGlobal>

// The statements of the consultation list: the list of one pet for one
// specialty, the new consultation's row, the sheet table deleted with a
// consultation and the pet's last visit. Pure: no database, no widgets.
namespace ConsultasSql {

// Specialty codes, the index of the list's buttons.
enum eEspecialidad : qint16 {
    esp_Analisis = 0,
    esp_Hospitalizacion = 1,
    esp_Cardiologia = 2,
    esp_Dermatologia = 3,
    esp_Odontologia = 4,
    esp_Oftalmologia = 5,
};
constexpr qint16 kEspecialidades = 6;

bool IsEspecialidad(qint16 nEspecialidad);
// The Spanish name of a specialty (its button's tip), "" for no code.
QString NombreEspecialidad(qint16 nEspecialidad);
// The table that holds a consultation's sheet row(s) of that specialty.
QString SheetTable(qint16 nEspecialidad);

// The list's condition, without WHERE.
QString Where(qint16 nEspecialidad, qint32 nIdMascota);
// The list: id, date and observations of the pet's consultations.
QString Build(qint16 nEspecialidad, qint32 nIdMascota);

// "nIdConsulta=<id>": the condition of one consultation, in its table and
// in its sheet table.
QString ConsultaWhere(qint32 nIdConsulta);

// Fields and values of a new consultation (CAdo::RecInsert).
QString NewFields();
QString NewValues(qint16 nEspecialidad, qint32 nWorkDate, qint32 nIdMascota, qint32 nIdCliente);

// The most observations text the list writes.
constexpr int kObservacionesMax = 150;
// The literal of a typed observation: cut to the most, quotes doubled.
QString ObservacionesLiteral(const QString& sTyped);

} // namespace ConsultasSql
