#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <list>

// Translations of queries that differ only in their literals, kept by the
// query's shape with its literals lifted out (SqliteLiteralLift): a lookup
// run with a new key each time is translated once. A translation is kept
// only when it can stand for every statement of its shape, and the least
// recently used goes first.
class SqliteTranslationCache
{
public:
    explicit SqliteTranslationCache(qsizetype capacity = 256);

    // The translated shape kept for `shape` lifted with values of the kinds
    // of `values` (whole numbers or texts); nullptr when none is kept.
    const QString* find(const QString& shape, const QVector<QVariant>& values);
    // Keeps `nativeShape`, the translation of a statement of `shape` with
    // `values` and lifted again to `nativeValues`, when those are `values`
    // in the same order, no two of them alike (so each can be told by its
    // place), and the translation read none of them. Gives whether it did.
    bool remember(const QString& shape, const QVector<QVariant>& values, const QString& nativeShape,
                  const QVector<QVariant>& nativeValues, bool readLiteralValue);
    void clear();
    qsizetype size() const { return m_index.size(); }

private:
    struct Entry
    {
        QString key;
        QString nativeShape;
    };
    using List = std::list<Entry>;

    static QString keyOf(const QString& shape, const QVector<QVariant>& values);

    qsizetype m_capacity;
    List m_entries;  // most recent first
    QHash<QString, List::iterator> m_index;
};
