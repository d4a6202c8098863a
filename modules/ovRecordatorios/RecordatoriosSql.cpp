/*
 * Writes the reminders list's SELECT, whose column order the screen's grid settings rely on.
 */
#include "RecordatoriosSql.h"

namespace RecordatoriosSql {

QString Where(const Filtro& f)
{
    // With bSoloHoy set and dHoy 20240315 this gives dAviso=20240315; with it off, dHoy is ignored
    // and Build adds no WHERE.
    return f.bSoloHoy ? QStringLiteral("dAviso=") + QString::number(f.dHoy) : QString();
}

QString Build(const Filtro& f)
{
    QString sql = QStringLiteral("SELECT Recordatorios.nIdRecordatorio AS [Id], ")
                  + QStringLiteral(" Recordatorios.dAviso AS [Fecha], ") + QStringLiteral(" Recordatorios.hAviso AS [Hora], ")
                  + QStringLiteral(" Recordatorios.sRecordatorio AS [Tema] ") + QStringLiteral(" FROM Recordatorios ");
    const QString where = Where(f);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

} // namespace RecordatoriosSql
