#pragma once

#include "CAdo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// An embedded database file and a server database, both with the suite's
// whole schema, made as the database tool makes them: the file empty, the
// server with the initial data set a new server database receives.
class TraspasoDatabases
{
public:
    TraspasoDatabases();

    // The file's path and an open connection to it; Close before a copy,
    // as the suite's programs are closed when a clinic moves.
    QString sourceFile() const { return m_sourceFile; }
    CAdo& source();
    void closeSource();
    // The server database behind CAdo, as the programs reach it.
    CAdo& target() { return *m_target; }
    QString targetName() const { return m_targetName; }

    // Every row of a query on the target as "v1|v2|...", in the query's order.
    QStringList targetRows(const QString& sql);
    // The file's bytes and the names in its folder.
    QByteArray sourceBytes() const;
    QStringList sourceFolder() const;

    static bool ready(QString& why);

private:
    QTemporaryDir m_dir;
    QString m_sourceFile;
    QString m_targetName;
    std::unique_ptr<CAdo> m_source;
    std::unique_ptr<CAdo> m_target;
};
