#pragma once

#include <QString>
#include <QStringList>

// The reminder another program hands over on the command line: field 3 the
// text, field 4 the day yyyymmdd, field 5 the minute hhmm. It is added before
// the list opens, and the list selects it at its first activation.
namespace RecordatoriosArgumentos {

// The longest reminder text the table keeps.
constexpr int kMaxTexto = 100;

struct Recordatorio
{
    QString sTexto;
    qint32 dAviso = 0;
    qint32 hAviso = 0;
    // Only a day and a minute both above 0 make a reminder.
    bool Valido() const { return dAviso > 0 && hAviso > 0; }
};

// The reminder of the fields of a command line (split at "|"); the text cut
// to kMaxTexto characters, a day or minute that reads as no number 0.
Recordatorio DeCampos(const QStringList& fields);

// The values of RecInsert for the fields "sRecordatorio,dAviso,hAviso".
QString ValoresInsert(const Recordatorio& r);

// Reads the session's command line and adds its reminder when valid,
// keeping its id in G::gnIdRecordatorioNuevo; the id, 0 when nothing was
// added.
qint32 Leer();

} // namespace RecordatoriosArgumentos
