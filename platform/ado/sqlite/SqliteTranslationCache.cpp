/*
 * Keeps translated query shapes in a list, the last used in front, with a hash from key to list
 * entry; the two must change together. remember is the gate: it refuses a translation unless its
 * literals can be matched to the original ones by place alone, so whatever find returns can be
 * filled with new values in their given order.
 */
#include "SqliteTranslationCache.h"

#include <QSet>

namespace {

bool sameValues(const QVector<QVariant>& a, const QVector<QVariant>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The type is compared too, so the number 5 and the text 5 count as different.
        if (a[i].typeId() != b[i].typeId() || a[i] != b[i])
            return false;
    }
    return true;
}

bool allDistinct(const QVector<QVariant>& values)
{
    QSet<QString> seen;
    for (const QVariant& v : values) {
        // The prefix keeps kinds apart: 5 becomes n5 and '5' becomes s5, so the two may stand in
        // one statement.
        const QString key = (v.typeId() == QMetaType::QString ? QLatin1Char('s') : QLatin1Char('n')) + v.toString();
        if (seen.contains(key))
            return false;
        seen.insert(key);
    }
    return true;
}

} // namespace

SqliteTranslationCache::SqliteTranslationCache(qsizetype capacity)
    : m_capacity(qMax<qsizetype>(capacity, 1))
{
    m_index.reserve(m_capacity);
}

// A number and a text in the same place translate apart (a text function
// compared with a number turns into a number), so the kinds are part of
// the key. The key starts with no character a statement can hold.
QString SqliteTranslationCache::keyOf(const QString& shape, const QVector<QVariant>& values)
{
    QString key;
    key.reserve(shape.size() + values.size() + 2);
    key += QChar(u'\0');
    for (const QVariant& v : values)
        key += v.typeId() == QMetaType::QString ? QLatin1Char('s') : QLatin1Char('n');
    key += QChar(u'\0');
    key += shape;
    return key;
}

// The pointer stays good until its entry is replaced, dropped or cleared.
const QString* SqliteTranslationCache::find(const QString& shape, const QVector<QVariant>& values)
{
    const auto it = m_index.constFind(keyOf(shape, values));
    if (it == m_index.constEnd())
        return nullptr;
    const List::iterator entry = it.value();
    if (entry != m_entries.begin())
        m_entries.splice(m_entries.begin(), m_entries, entry);
    return &entry->nativeShape;
}

bool SqliteTranslationCache::remember(const QString& shape, const QVector<QVariant>& values, const QString& nativeShape,
                                      const QVector<QVariant>& nativeValues, bool readLiteralValue)
{
    // With the values 5 and 5 a swap of the two places would go unseen, hence the test for
    // distinct values. A refusal leaves an entry already kept under the same key as it was.
    if (readLiteralValue || values.isEmpty() || !sameValues(values, nativeValues) || !allDistinct(values))
        return false;
    const QString key = keyOf(shape, values);
    const auto existing = m_index.find(key);
    if (existing != m_index.end()) {
        m_entries.erase(existing.value());
        m_index.erase(existing);
    }
    while (!m_entries.empty() && m_index.size() >= m_capacity) {
        // The index goes first, since the key is read from the entry about to be destroyed.
        m_index.remove(m_entries.back().key);
        m_entries.pop_back();
    }
    m_entries.push_front(Entry{key, nativeShape});
    m_index.insert(key, m_entries.begin());
    return true;
}

void SqliteTranslationCache::clear()
{
    m_index.clear();
    m_entries.clear();
}
