#pragma once

#include "SqliteStatement.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>

// Prepared statements by the text the caller gave, the least recently used
// dropped first: the programs run the same few statements again and again.
class SqliteStatementCache
{
public:
    explicit SqliteStatementCache(qsizetype capacity = 64);

    // The statement for a text, moved to the front; nullptr when absent.
    SqliteStatement* find(const QString& sql);
    SqliteStatement& insert(const QString& sql, std::unique_ptr<SqliteStatement> statement);
    void clear();
    qsizetype size() const { return m_index.size(); }

private:
    struct Entry
    {
        QString sql;
        std::unique_ptr<SqliteStatement> statement;
    };
    using List = std::list<Entry>;

    qsizetype m_capacity;
    List m_entries;  // most recent first
    QHash<QString, List::iterator> m_index;
};
