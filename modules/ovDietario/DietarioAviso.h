#pragma once

#include <QString>

// The reminder the diary proposes for an appointment and hands over to the
// reminders program on its command line.
namespace DietarioAviso {

struct Momento
{
    qint32 dAviso = 0; // yyyymmdd
    qint32 hAviso = 0; // hhmm
    bool operator==(const Momento&) const = default;
};

// Half an hour before the appointment, counted in minutes: before 00:30 it
// falls on the day before. A day that is no date stays 0.
Momento Propuesta(qint32 dAsunto, qint32 hAsunto);

// The proposed text: "(", the pet, " - ", the client, ") " and the subject.
QString Texto(const QString& sMascota, const QString& sCliente, const QString& sAsunto);

// The argument text of the reminders program: the text, "|", the day, "|",
// the minute. The command line is one "|"-separated line: a "|" in the text
// becomes "/" and a line break a blank, so the day and the minute keep
// their places.
QString Argumentos(const QString& sTexto, qint32 dAviso, qint32 hAviso);

} // namespace DietarioAviso
