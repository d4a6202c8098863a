#pragma once

#include <QString>

class Ado;
class DbTool;

// The upgrade run: brings an existing database, on either engine, up to
// the current schema by an ordered list of statements. Every statement is
// tried; one that fails (also because an earlier run applied it) is written
// to the log "DbUpgrade.txt" in the working folder and the run goes on.
class Updater
{
public:
    static QString LogFileName() { return QStringLiteral("DbUpgrade.txt"); }

    Updater(DbTool& tool, Ado& ado);

    // The whole upgrade. True when every step was tried; false when the
    // database is not open or the run's own bookkeeping failed.
    bool Actualizar();

    // Reset the queue and queue the three table creations, or the ordered
    // steps of the upgrade.
    void TablasCrear();
    void TablasModificar();
    // Appends one statement to the queue.
    void ConsultaAgregar(const QString& statement);
    // Gives every branch the setting `key` with `value` when it has none.
    // A secret value never reaches the log.
    void DatoSucursalCrear(const QString& key, const QString& value, bool secret = false);
    // Runs the queue; false when the run of the queue had to stop.
    bool ConsultasEjecutar();
    // On the embedded engine: the tables made before it checked column
    // values are made again with the checks, once, their rows kept.
    void ColumnChecksAdd();

private:
    void taxBands(const QString& table);
    void translationRefill();
    void log(const QString& line);

    DbTool& m_tool;
    Ado& m_ado;
};
