#include "AdoPagedSql.h"

#include "SqlToken.h"

#include "DecimalText.h"
#include "Q4Error.h"

#include <algorithm>
#include <optional>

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
        // Lengths first: most words of a query are neither.
        if (text.size() == 2 && lastWordText.size() == 5 && text.compare(u"BY", Qt::CaseInsensitive) == 0
            && lastWord >= 0 && lastWordText.compare(u"ORDER", Qt::CaseInsensitive) == 0) {
            found.orderBy = lastWord;
            found.limit = -1;
        } else if (text.size() == 5 && text.compare(u"LIMIT", Qt::CaseInsensitive) == 0) {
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
    s.reserve(columnCount * (descending ? 11 : 6));
    char16_t digits[10];
    char16_t* const end = digits + 10;
    for (int i = 1; i <= columnCount; ++i) {
        s += QLatin1String(", ");
        const char16_t* first = decimalDigitsBefore(end, quint64(i));
        s.append(reinterpret_cast<const QChar*>(first), end - first);
        if (descending)
            s += QLatin1String(" DESC");
    }
    return s;
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where a text differs from an earlier one only in the digits of one number:
// the end of that run of digits in the earlier text. Such a change leaves
// every piece of the statement the kind it was: digits continue a name, a
// number or a literal alike, and no word of the statement's structure holds
// a digit. A date literal near the run is left out, as its length is
// bounded.
std::optional<qsizetype> onlyDigitsChangedUpTo(QStringView earlier, QStringView text)
{
    const qsizetype shorter = qMin(earlier.size(), text.size());
    qsizetype head = std::mismatch(earlier.begin(), earlier.begin() + shorter, text.begin()).first - earlier.begin();
    qsizetype tail = 0;
    while (tail < shorter - head && earlier[earlier.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    while (head > 0 && isAsciiDigit(text[head - 1]))
        --head;
    while (tail > 0 && isAsciiDigit(text[text.size() - tail]))
        --tail;
    const QStringView before = earlier.mid(head, earlier.size() - tail - head);
    const QStringView now = text.mid(head, text.size() - tail - head);
    if (before.isEmpty() || now.isEmpty() || !std::all_of(before.begin(), before.end(), isAsciiDigit)
        || !std::all_of(now.begin(), now.end(), isAsciiDigit))
        return std::nullopt;
    const qsizetype near = qMax<qsizetype>(head - 40, 0);
    if (text.mid(near, head - near).contains(u'#'))
        return std::nullopt;
    return earlier.size() - tail;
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
    const AdoPagedSql::Query q(query);
    hasLimit = q.limit() >= 0;
    return q.fullyOrdered(columnCount);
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

// The items of an order list (the text after ORDER BY): its parts between
// the commas outside parentheses.
QVector<QStringView> orderListItems(QStringView list)
{
    QVector<QStringView> items;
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
            items << list.mid(from, lx.start - from);
            from = lx.start + lx.length;
        }
    }
    items << list.mid(from);
    return items;
}

// The order list run the other way, item by item.
QString reversedOrderList(QStringView list)
{
    QStringList items;
    for (const QStringView item : orderListItems(list))
        items << reversedItem(item);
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

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The top-level SELECT of a query before its order: the offset of its FROM,
// or -1 when it is no plain SELECT (a set operation, DISTINCT, OFFSET).
qsizetype plainSelectFrom(const QString& s, qsizetype end)
{
    SqlLexer lexer(QStringView(s).left(end));
    SqlLexeme lx;
    int depth = 0;
    int words = 0;
    qsizetype from = -1;
    while (lexer.next(lx)) {
        const QStringView text = QStringView(s).mid(lx.start, lx.length);
        if (lx.kind == SqlToken::Symbol) {
            depth += text == u"(" ? 1 : text == u")" ? -1 : 0;
            continue;
        }
        if (lx.kind != SqlToken::Word || depth != 0)
            continue;
        ++words;
        if (words == 1 && text.compare(u"SELECT", Qt::CaseInsensitive) != 0)
            return -1;
        if (words == 2 && text.compare(u"DISTINCT", Qt::CaseInsensitive) == 0)
            return -1;
        for (const char16_t* w : {u"UNION", u"INTERSECT", u"EXCEPT", u"OFFSET", u"FETCH", u"FOR", u"WINDOW"}) {
            if (text.compare(w, Qt::CaseInsensitive) == 0)
                return -1;
        }
        if (from < 0 && text.compare(u"FROM", Qt::CaseInsensitive) == 0)
            from = lx.start;
    }
    return from;
}

struct OrderItem
{
    QString expression;
    bool descending = false;
    bool nullsFirst = true;
};

OrderItem orderItem(QStringView item)
{
    SqlLexer lexer(item);
    SqlLexeme lx;
    int depth = 0;
    qsizetype keyEnd = item.size();
    OrderItem out;
    bool explicitNulls = false;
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
            out.nullsFirst = text.compare(u"FIRST", Qt::CaseInsensitive) == 0;
            explicitNulls = true;
            afterNulls = false;
        } else if (text.compare(u"NULLS", Qt::CaseInsensitive) == 0) {
            keyEnd = qMin(keyEnd, lx.start);
            afterNulls = true;
        } else if (text.compare(u"ASC", Qt::CaseInsensitive) == 0 || text.compare(u"DESC", Qt::CaseInsensitive) == 0) {
            keyEnd = qMin(keyEnd, lx.start);
            out.descending = text.compare(u"DESC", Qt::CaseInsensitive) == 0;
        }
    }
    // Without a word of its own, Null comes first going up and last going
    // down, as both engines order it (the server's statements always say).
    if (!explicitNulls)
        out.nullsFirst = !out.descending;
    out.expression = item.left(keyEnd).trimmed().toString();
    return out;
}

QVector<OrderItem> orderItems(QStringView list)
{
    QVector<OrderItem> items;
    for (const QStringView item : orderListItems(list))
        items << orderItem(item);
    return items;
}

// The column of the query an order item names by number or by its field
// name (both engines take a field name before a table's column); -1 for
// another expression, -2 for a name that more than one field has.
int namedColumn(const QString& expression, const QStringList& columns)
{
    SqlLexer lexer(expression);
    SqlLexeme lx;
    QVector<SqlLexeme> tokens;
    while (lexer.next(lx)) {
        if (lx.kind != SqlToken::Space)
            tokens << lx;
    }
    if (tokens.size() != 1)
        return -1;
    const QStringView text = QStringView(expression).mid(tokens[0].start, tokens[0].length);
    if (tokens[0].kind == SqlToken::Number) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok && n >= 1 && n <= columns.size() ? n - 1 : -2;
    }
    QString name = text.toString();
    if (tokens[0].kind == SqlToken::QuotedName || tokens[0].kind == SqlToken::BracketName)
        name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else if (tokens[0].kind != SqlToken::Word)
        return -1;
    int found = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) {
            if (found >= 0)
                return -2;
            found = i;
        }
    }
    return found;
}

QString keyList(const AdoPagedSql::KeyedQuery& q)
{
    QStringList refs;
    for (const AdoPagedSql::OrderKey& k : q.keys)
        refs << k.ref;
    return refs.join(QStringLiteral(", "));
}

QString keysOrder(const AdoPagedSql::KeyedQuery& q)
{
    QStringList items;
    for (const AdoPagedSql::OrderKey& k : q.keys)
        items << k.ref + (k.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))
                + (k.nullsFirst ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
    return items.join(QStringLiteral(", "));
}

// One key against a value: `before` the rows ahead of it in the order,
// else the rows behind it. An empty literal is Null.
QString keyBeyond(const AdoPagedSql::OrderKey& k, const QString& literal, bool before)
{
    // Whether Null comes on the side asked for.
    const bool nullsOnSide = before ? k.nullsFirst : !k.nullsFirst;
    if (literal.isEmpty())
        return nullsOnSide ? QStringLiteral("1 = 0") : k.ref + QStringLiteral(" IS NOT NULL");
    const bool less = before != k.descending;
    const QString compared = k.ref + (less ? QStringLiteral(" < ") : QStringLiteral(" > ")) + literal;
    return nullsOnSide ? QStringLiteral("(") + k.ref + QStringLiteral(" IS NULL OR ") + compared + QLatin1Char(')') : compared;
}

QString keyEqual(const AdoPagedSql::OrderKey& k, const QString& literal)
{
    return literal.isEmpty() ? k.ref + QStringLiteral(" IS NULL") : k.ref + QStringLiteral(" = ") + literal;
}

// Rows before (or after) a tuple of keys: the first key beyond it, or equal
// with the second beyond, and so on.
QString tupleBeyond(const AdoPagedSql::KeyedQuery& q, const QStringList& literals, bool before)
{
    QStringList alternatives;
    QStringList equalSoFar;
    for (int i = 0; i < q.keys.size(); ++i) {
        QStringList parts = equalSoFar;
        parts << keyBeyond(q.keys[i], literals.value(i), before);
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        equalSoFar << keyEqual(q.keys[i], literals.value(i));
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

namespace AdoPagedSql {

Query::Query(const QString& query) : m_text(trimmedQuery(query))
{
    const TopLevel t = topLevel(m_text);
    m_orderBy = t.orderBy;
    m_limit = t.limit;
}

Query::Query(const QString& query, const Query& earlier) : m_text(trimmedQuery(query))
{
    if (m_text == earlier.m_text) {
        m_orderBy = earlier.m_orderBy;
        m_limit = earlier.m_limit;
        return;
    }
    const std::optional<qsizetype> changedUpTo =
        earlier.m_text.isEmpty() ? std::nullopt : onlyDigitsChangedUpTo(earlier.m_text, m_text);
    if (!changedUpTo) {
        *this = Query(query);
        return;
    }
    // Neither word holds a digit, so each lies before the run or after it.
    const qsizetype shift = m_text.size() - earlier.m_text.size();
    const auto moved = [&](qsizetype offset) { return offset >= *changedUpTo ? offset + shift : offset; };
    m_orderBy = earlier.m_orderBy < 0 ? -1 : moved(earlier.m_orderBy);
    m_limit = earlier.m_limit < 0 ? -1 : moved(earlier.m_limit);
}

const QString& Query::fullyOrdered(int columnCount) const
{
    if (m_orderedColumns == columnCount)
        return m_ordered;
    m_orderedColumns = columnCount;
    if (m_orderBy < 0 || columnCount <= 0) {
        m_ordered = m_text;
        return m_ordered;
    }
    const qsizetype end = m_limit >= 0 ? m_limit : m_text.size();
    const bool descending = lastItemDescending(QStringView(m_text).mid(m_orderBy, end - m_orderBy));
    m_ordered = m_text.left(end).trimmed() + ordinals(columnCount, descending)
        + (m_limit >= 0 ? QLatin1Char(' ') + m_text.mid(end) : QString());
    return m_ordered;
}

QString countSql(const Query& query)
{
    // The order changes no count, and a count without it needs no sort.
    const QString& s = query.text();
    const QString counted = query.orderBy() >= 0
        ? s.left(query.orderBy()).trimmed() + (query.limit() >= 0 ? QLatin1Char(' ') + s.mid(query.limit()) : QString())
        : s;
    return QStringLiteral("SELECT COUNT(*) FROM (") + counted + QStringLiteral(") AS q_paged");
}

QString columnsSql(const QString& query)
{
    const QString inner = trimmedQuery(query);
    const QLatin1StringView head("SELECT * FROM (");
    const QLatin1StringView tail(") AS q_paged LIMIT 0");
    QString s;
    s.reserve(head.size() + inner.size() + tail.size());
    s += head;
    s += inner;
    s += tail;
    return s;
}

QString windowSql(const Query& query, int columnCount, qint64 offset, qint64 count)
{
    const bool hasLimit = query.limit() >= 0;
    const QString& ordered = query.fullyOrdered(columnCount);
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

KeyedQuery keyedQuery(const QString& query, const QStringList& columns)
{
    KeyedQuery q;
    const QString s = trimmedQuery(query);
    const TopLevel t = topLevel(s);
    if (t.orderBy < 0 || t.limit >= 0 || columns.isEmpty())
        return q;
    const qsizetype from = plainSelectFrom(s, t.orderBy);
    if (from < 0)
        return q;
    const QVector<OrderItem> items = orderItems(QStringView(s).mid(orderListStart(s, t.orderBy)));
    QString head = s.left(from).trimmed();
    QVector<OrderKey> keys;
    for (const OrderItem& item : items) {
        if (item.expression.isEmpty())
            return q;
        OrderKey k;
        k.descending = item.descending;
        k.nullsFirst = item.nullsFirst;
        const int column = namedColumn(item.expression, columns);
        if (column == -2)
            return q;
        if (column >= 0) {
            k.ref = quotedName(columns[column]);
        } else {
            k.ref = QStringLiteral("q_k") + QString::number(keys.size() + 1);
            head += QStringLiteral(", ") + item.expression + QStringLiteral(" AS ") + k.ref;
        }
        keys << k;
    }
    q.sql = head + QLatin1Char(' ') + s.mid(from, t.orderBy - from).trimmed();
    q.keys = keys;
    q.fullOrder = keysOrder(q) + ordinals(int(columns.size()), keys.last().descending);
    return q;
}

QString firstKeysSql(const KeyedQuery& q, const QString& condition, const QString& extra)
{
    return QStringLiteral("SELECT ") + keyList(q) + QStringLiteral(" FROM (") + q.sql + QStringLiteral(") AS q_paged WHERE (")
        + condition + QLatin1Char(')') + (extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra)
        + QStringLiteral(" ORDER BY ") + keysOrder(q) + QStringLiteral(" LIMIT 1");
}

QString keysAtSql(const KeyedQuery& q, qint64 position)
{
    return QStringLiteral("SELECT ") + keyList(q) + QStringLiteral(" FROM (") + q.sql + QStringLiteral(") AS q_paged ORDER BY ")
        + keysOrder(q) + QStringLiteral(" LIMIT 1 OFFSET ") + QString::number(qMax<qint64>(position - 1, 0));
}

QString keysBefore(const KeyedQuery& q, const QStringList& literals)
{
    return tupleBeyond(q, literals, true);
}

QString keysAfter(const KeyedQuery& q, const QStringList& literals)
{
    return tupleBeyond(q, literals, false);
}

QString keysEqual(const KeyedQuery& q, const QStringList& literals)
{
    QStringList parts;
    for (int i = 0; i < q.keys.size(); ++i)
        parts << keyEqual(q.keys[i], literals.value(i));
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QString countWhereSql(const KeyedQuery& q, const QString& keyCondition)
{
    return QStringLiteral("SELECT COUNT(*) FROM (") + q.sql + QStringLiteral(") AS q_paged WHERE ") + keyCondition;
}

QString groupMatchesSql(const KeyedQuery& q, const QStringList& literals, const QString& condition, const QString& aggregate)
{
    const QString flag = QStringLiteral("CASE WHEN (") + condition + QStringLiteral(") THEN '1' ELSE '0' END");
    return QStringLiteral("SELECT ") + aggregate.arg(flag) + QStringLiteral(" FROM (SELECT * FROM (") + q.sql
        + QStringLiteral(") AS q_paged WHERE ") + keysEqual(q, literals) + QStringLiteral(" ORDER BY ") + q.fullOrder
        + QStringLiteral(") AS q_group");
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
