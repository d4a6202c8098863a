#include "AdoPagedSql.h"

#include "Q4Error.h"
#include "SqlToken.h"

#include <algorithm>

namespace {

using AdoPagedSql::trimmedQuery;

struct TopLevel
{
    qsizetype orderBy = -1;  // offset of the ORDER of the last ORDER BY outside brackets
    qsizetype limit = -1;    // offset of a LIMIT after it (or anywhere, without ORDER BY)
};

TopLevel topLevel(const QString& s)
{
    TopLevel found;
    SqlLexer lexer(s);
    SqlLexeme lx;
    int depth = 0;
    qsizetype lastWord = -1;
    QStringView lastWordText;
    while (lexer.next(lx)) {
        const QStringView text = QStringView(s).mid(lx.start, lx.length);
        if (lx.kind == SqlToken::Symbol) {
            if (text == u"(")
                ++depth;
            else if (text == u")")
                --depth;
            continue;
        }
        if (lx.kind != SqlToken::Word || depth != 0)
            continue;
        if (text.compare(u"BY", Qt::CaseInsensitive) == 0 && lastWord >= 0
            && lastWordText.compare(u"ORDER", Qt::CaseInsensitive) == 0) {
            found.orderBy = lastWord;
            found.limit = -1;
        } else if (text.compare(u"LIMIT", Qt::CaseInsensitive) == 0) {
            found.limit = lx.start;
        }
        lastWord = lx.start;
        lastWordText = text;
    }
    return found;
}

QString ordinals(int columnCount, bool descending)
{
    QString s;
    for (int i = 1; i <= columnCount; ++i)
        s += QStringLiteral(", ") + QString::number(i) + (descending ? QStringLiteral(" DESC") : QString());
    return s;
}

// Whether the last item of an order list runs downwards: the completing
// columns then run the same way, so that an index that serves the order
// (its key and the row's id) serves the completed one too.
bool lastItemDescending(QStringView orderList)
{
    SqlLexer lexer(orderList);
    SqlLexeme lx;
    int depth = 0;
    bool descending = false;
    while (lexer.next(lx)) {
        const QStringView text = orderList.mid(lx.start, lx.length);
        if (lx.kind == SqlToken::Symbol) {
            depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
            if (depth == 0 && text == u",")
                descending = false;
        } else if (lx.kind == SqlToken::Word && depth == 0 && text.compare(u"DESC", Qt::CaseInsensitive) == 0) {
            descending = true;
        }
    }
    return descending;
}

// The query with its order completed by every column, when it has an order.
QString withFullOrder(const QString& query, int columnCount, bool& hasLimit)
{
    const QString s = trimmedQuery(query);
    const TopLevel t = topLevel(s);
    hasLimit = t.limit >= 0;
    if (t.orderBy < 0 || columnCount <= 0)
        return s;
    const qsizetype end = t.limit >= 0 ? t.limit : s.size();
    const bool descending = lastItemDescending(QStringView(s).mid(t.orderBy, end - t.orderBy));
    return s.left(end).trimmed() + ordinals(columnCount, descending) + (t.limit >= 0 ? QLatin1Char(' ') + s.mid(end) : QString());
}

// One item of an order list run the other way: ASC and DESC swap, an item
// without either becomes DESC, and NULLS FIRST and LAST swap with them, so
// the item gives exactly the reverse of its rows on either engine.
QString reversedItem(QStringView item)
{
    SqlLexer lexer(item);
    SqlLexeme lx;
    int depth = 0;
    qsizetype direction = -1;
    qsizetype directionLength = 0;
    qsizetype nulls = -1;
    qsizetype nullsEnd = -1;
    bool nullsFirst = false;
    bool afterNulls = false;
    while (lexer.next(lx)) {
        const QStringView text = item.mid(lx.start, lx.length);
        if (lx.kind == SqlToken::Symbol) {
            depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
            continue;
        }
        if (lx.kind != SqlToken::Word || depth != 0)
            continue;
        if (afterNulls) {
            nullsFirst = text.compare(u"FIRST", Qt::CaseInsensitive) == 0;
            nullsEnd = lx.start + lx.length;
            afterNulls = false;
        } else if (text.compare(u"NULLS", Qt::CaseInsensitive) == 0) {
            nulls = lx.start;
            afterNulls = true;
        } else if (text.compare(u"ASC", Qt::CaseInsensitive) == 0 || text.compare(u"DESC", Qt::CaseInsensitive) == 0) {
            direction = lx.start;
            directionLength = lx.length;
        }
    }
    const bool descending = direction >= 0 && item.mid(direction, directionLength).compare(u"DESC", Qt::CaseInsensitive) == 0;
    const QString turned = descending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const qsizetype keyEnd = direction >= 0 ? direction : nulls >= 0 ? nulls : item.size();
    QString out = item.left(keyEnd).trimmed().toString() + QLatin1Char(' ') + turned;
    if (nulls >= 0 && nullsEnd > nulls)
        out += nullsFirst ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    return out;
}

// The order list (the text after ORDER BY) run the other way, item by item.
QString reversedOrderList(QStringView list)
{
    QStringList items;
    SqlLexer lexer(list);
    SqlLexeme lx;
    int depth = 0;
    qsizetype from = 0;
    while (lexer.next(lx)) {
        const QStringView text = list.mid(lx.start, lx.length);
        if (lx.kind != SqlToken::Symbol)
            continue;
        depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
        if (depth == 0 && text == u",") {
            items << reversedItem(list.mid(from, lx.start - from));
            from = lx.start + lx.length;
        }
    }
    items << reversedItem(list.mid(from));
    return items.join(QStringLiteral(", "));
}

// The offset of the order list: the text after the BY of ORDER BY.
qsizetype orderListStart(const QString& s, qsizetype orderWord)
{
    SqlLexer lexer(QStringView(s).mid(orderWord));
    SqlLexeme lx;
    int words = 0;
    while (lexer.next(lx)) {
        if (lx.kind == SqlToken::Word && ++words == 2)
            return orderWord + lx.start + lx.length;
    }
    return s.size();
}

} // namespace

namespace AdoPagedSql {

QString countSql(const QString& query)
{
    // The order changes no count, and a count without it needs no sort.
    QString s = trimmedQuery(query);
    const TopLevel t = topLevel(s);
    if (t.orderBy >= 0)
        s = s.left(t.orderBy).trimmed() + (t.limit >= 0 ? QLatin1Char(' ') + s.mid(t.limit) : QString());
    return QStringLiteral("SELECT COUNT(*) FROM (") + s + QStringLiteral(") AS q_paged");
}

QString columnsSql(const QString& query)
{
    return QStringLiteral("SELECT * FROM (") + trimmedQuery(query) + QStringLiteral(") AS q_paged LIMIT 0");
}

QString windowSql(const QString& query, int columnCount, qint64 offset, qint64 count)
{
    bool hasLimit = false;
    const QString ordered = withFullOrder(query, columnCount, hasLimit);
    const QString window = QStringLiteral(" LIMIT ") + QString::number(qMax<qint64>(count, 0)) + QStringLiteral(" OFFSET ")
        + QString::number(qMax<qint64>(offset, 0));
    // A query that limits itself (TOP) is read inside its own limit; one
    // without keeps its select list as it is, and with it the column types
    // the engine derives from that list.
    if (hasLimit)
        return QStringLiteral("SELECT * FROM (") + ordered + QStringLiteral(") AS q_paged") + window;
    return ordered + window;
}

QString reversedWindowSql(const QString& query, int columnCount, qint64 offsetFromEnd, qint64 count)
{
    const QString s = trimmedQuery(query);
    const TopLevel t = topLevel(s);
    if (t.orderBy < 0 || t.limit >= 0 || columnCount <= 0)
        return QString();
    const qsizetype listStart = orderListStart(s, t.orderBy);
    const QStringView list = QStringView(s).mid(listStart);
    if (list.trimmed().isEmpty())
        return QString();
    const bool descending = lastItemDescending(list);
    return s.left(listStart) + QLatin1Char(' ') + reversedOrderList(list) + ordinals(columnCount, !descending)
        + QStringLiteral(" LIMIT ") + QString::number(qMax<qint64>(count, 0)) + QStringLiteral(" OFFSET ")
        + QString::number(qMax<qint64>(offsetFromEnd, 0));
}

QString matchesSql(const QString& query, int columnCount, const QString& condition, const QString& aggregate)
{
    bool hasLimit = false;
    const QString ordered = withFullOrder(query, columnCount, hasLimit);
    // An aggregate over the ordered query sees its rows in that order; one
    // character a row costs far less than numbering the rows.
    const QString flag = QStringLiteral("CASE WHEN (") + condition + QStringLiteral(") THEN '1' ELSE '0' END");
    return QStringLiteral("SELECT ") + aggregate.arg(flag) + QStringLiteral(" FROM (") + ordered + QStringLiteral(") AS q_paged");
}

QString conditionOf(const QString& probe)
{
    const QString s = trimmedQuery(probe);
    SqlLexer lexer(s);
    SqlLexeme lx;
    int depth = 0;
    while (lexer.next(lx)) {
        const QStringView text = QStringView(s).mid(lx.start, lx.length);
        if (lx.kind == SqlToken::Symbol) {
            depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
            continue;
        }
        if (lx.kind == SqlToken::Word && depth == 0 && text.compare(u"WHERE", Qt::CaseInsensitive) == 0)
            return s.mid(lx.start + lx.length).trimmed();
    }
    return QString();
}

bool hasOrderBy(const QString& query)
{
    return topLevel(trimmedQuery(query)).orderBy >= 0;
}

QString trimmedQuery(const QString& query)
{
    QString s = query.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.left(s.size() - 1).trimmed();
    return s;
}

QString keptColumnList(int columnCount)
{
    QStringList names;
    for (int i = 1; i <= columnCount; ++i)
        names << QStringLiteral("c") + QString::number(i);
    return names.join(QStringLiteral(", "));
}

void requirePlainName(const QString& table)
{
    const bool plain = !table.isEmpty() && !table.front().isDigit()
        && std::all_of(table.begin(), table.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
           });
    if (!plain)
        throw Q4Error(errSyntax, QStringLiteral("Invalid name of a kept table: ") + table);
}

QString keptWindowSql(const QString& table, int columnCount, qint64 offset, qint64 count)
{
    const qint64 first = qMax<qint64>(offset, 0) + 1;
    const qint64 last = first + qMax<qint64>(count, 0) - 1;
    return QStringLiteral("SELECT ") + keptColumnList(columnCount) + QStringLiteral(" FROM ") + table
        + QStringLiteral(" WHERE q_pos BETWEEN ") + QString::number(first) + QStringLiteral(" AND ") + QString::number(last)
        + QStringLiteral(" ORDER BY q_pos");
}

namespace {

// The kept rows under the query's own field names, for a condition on them.
QString keptAsFields(const QString& table, const QStringList& fields)
{
    QString s = QStringLiteral("SELECT q_pos");
    for (int i = 0; i < fields.size(); ++i) {
        QString quoted = fields[i];
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        s += QStringLiteral(", c") + QString::number(i + 1) + QStringLiteral(" AS \"") + quoted + QLatin1Char('"');
    }
    return s + QStringLiteral(" FROM ") + table;
}

QString keptFind(const QString& table, const QStringList& fields, const QString& condition, const QString& range)
{
    return QStringLiteral("SELECT q_pos FROM (") + keptAsFields(table, fields) + QStringLiteral(") AS q_paged WHERE ") + range
        + QStringLiteral(" AND (") + condition + QStringLiteral(") ORDER BY q_pos LIMIT 1");
}

} // namespace

QString keptFindSql(const QString& table, const QStringList& fields, const QString& condition, qint64 after)
{
    return keptFind(table, fields, condition, QStringLiteral("q_pos > ") + QString::number(qMax<qint64>(after, 0)));
}

QString keptFindUpToSql(const QString& table, const QStringList& fields, const QString& condition, qint64 upTo)
{
    return keptFind(table, fields, condition, QStringLiteral("q_pos <= ") + QString::number(upTo));
}

} // namespace AdoPagedSql
