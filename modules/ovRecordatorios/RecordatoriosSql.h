#pragma once

#include <QString>

// The reminders list's statement, built from the screen's state alone.
namespace RecordatoriosSql {

struct Filtro
{
    // "Hoy únicamente": only the reminders of dHoy (yyyymmdd).
    bool bSoloHoy = false;
    qint32 dHoy = 0;
};

QString Build(const Filtro& f);
// The condition of Build without WHERE; empty for the whole table.
QString Where(const Filtro& f);

} // namespace RecordatoriosSql
