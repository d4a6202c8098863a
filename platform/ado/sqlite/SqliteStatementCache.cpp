/*
 * Keeps the statements in a list, the last used in front, with a hash from each text to its list
 * entry. Moving an entry by splice leaves list iterators valid, so the hash needs no update then.
 */
#include "SqliteStatementCache.h"

SqliteStatementCache::SqliteStatementCache(qsizetype capacity)
    : m_capacity(capacity)
{
    m_index.reserve(capacity);
}

SqliteStatement* SqliteStatementCache::find(const QString& sql)
{
    const auto it = m_index.constFind(sql);
    if (it == m_index.constEnd())
        return nullptr;
    const List::iterator entry = it.value();
    if (entry != m_entries.begin())
        m_entries.splice(m_entries.begin(), m_entries, entry);
    return entry->statement.get();
}

SqliteStatement& SqliteStatementCache::insert(const QString& sql, std::unique_ptr<SqliteStatement> statement)
{
    const auto existing = m_index.find(sql);
    // Destroys the old statement, so a pointer that find gave for this text ends here.
    if (existing != m_index.end()) {
        m_entries.erase(existing.value());
        m_index.erase(existing);
    }
    while (!m_entries.empty() && m_index.size() >= m_capacity) {
        m_index.remove(m_entries.back().sql);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{sql, std::move(statement)});
    m_index.insert(sql, m_entries.begin());
    return *m_entries.front().statement;
}

void SqliteStatementCache::clear()
{
    m_index.clear();
    m_entries.clear();
}
