#pragma once

#include "Ado.h"
#include "DbTool.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A tool below an install root of its own (Orvela/Exe in a temporary
// folder, with its Data folder and ini file), unattended, and its connection
// open on a new database of the engine with the whole schema.
class ToolWithSchema
{
public:
    ToolWithSchema();
    ~ToolWithSchema();

    // Opens the connection on a new database of the engine and creates the
    // schema; false (after a test failure) when that is not possible.
    bool open(qint16 engine);
    // The same on a given SQLite file, PostgreSQL database.
    bool openOn(qint16 engine, const QString& fileOrDatabase, bool createSchema);

    void run(const QStringList& statements);
    QVariant value(const QString& sql);
    QStringList column(const QString& sql);
    // Every row, its values as texts joined by "|" (NULL for a Null).
    QStringList rows(const QString& sql);
    qint32 count(const QString& table);
    // Every message and question the tool gave, as "title: text".
    QString messages() const { return tool->messages.join(QLatin1Char('\n')); }

    QString root() const { return m_dir.filePath(QStringLiteral("Orvela")); }
    QString folder() const { return m_dir.path(); }

    std::unique_ptr<DbTool> tool;
    std::unique_ptr<Ado> ado;

private:
    QTemporaryDir m_dir;
};
