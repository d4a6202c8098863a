#include "AdoPagedRecordset.h"

#include "AdoConnection.h"
#include "AdoPagedSql.h"
#include "Q4Error.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

const char* const noCurrentRecord =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.";
const char* const objectClosed = "Operation is not allowed when the object is closed.";
const char* const itemNotFound =
    "Item cannot be found in the collection corresponding to the requested name or ordinal.";

qint32 firstNumber(const AdoResult& r)
{
    if (r.rows.isEmpty() || r.rows.first().isEmpty())
        return 0;
    return qint32(r.rows.first().first().toLongLong());
}

// A table name no other record set of the program uses: a name used again
// would meet statements the engine keeps for the table of that name before.
QString newKeptTableName()
{
    static std::atomic<quint64> next{1};
    return QStringLiteral("q_kept_") + QString::number(next++);
}

// A key's value as an SQL literal both engines read as the value itself;
// an empty text for Null. False for a value of another kind (a date, a
// yes/no, bytes), whose literal would not compare as the stored value does.
bool keyLiteral(const QVariant& v, QString& literal)
{
    literal.clear();
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        literal = QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        return true;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        literal = v.toString();
        return true;
    case QMetaType::Double:
        if (!qIsFinite(v.toDouble()))
            return false;
        literal = QString::number(v.toDouble(), 'g', 17);
        return true;
    default:
        return false;
    }
}

// The keys of the first row of a result as literals; false when the result
// has no row or a key of another kind (`usable` then says which).
bool rowKeys(const AdoResult& r, QStringList& keys, bool& usable)
{
    keys.clear();
    usable = true;
    if (r.rows.isEmpty())
        return false;
    for (const QVariant& v : r.rows.first()) {
        QString literal;
        if (!keyLiteral(v, literal)) {
            usable = false;
            return false;
        }
        keys << literal;
    }
    return true;
}

} // namespace

AdoPagedRecordset::AdoPagedRecordset(qint32 pageSize, int pagesKept)
    : m_pageSize(qMax(pageSize, 1)), m_pagesKept(qMax(pagesKept, 3))
{
}

AdoPagedRecordset::~AdoPagedRecordset()
{
    try {
        dropKeptRows(std::exchange(m_keptTable, QString()));
    } catch (const Q4Error&) {
        // Nothing to raise to from here: a temporary table left behind goes
        // with the connection that made it.
    }
}

void AdoPagedRecordset::Open(const QString& source, AdoConnection* activeConnection)
{
    openWith(source, activeConnection, -1);
}

void AdoPagedRecordset::Open(const QString& source, AdoConnection* activeConnection, qint32 recordCount)
{
    openWith(source, activeConnection, qMax(recordCount, 0));
}

void AdoPagedRecordset::openWith(const QString& source, AdoConnection* connection, qint32 knownCount)
{
    Close();
    if (!connection)
        throw Q4Error(errObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    const QString native = connection->nativeSql(source);
    const AdoPagedSql::Query query(native, m_lastQuery);
    m_lastQuery = query;
    const AdoResult described = connection->describeNative(AdoPagedSql::columnsSql(native));
    qint32 count = 0;
    const int columnCount = int(described.columns.size());
    const qint64 held = 2 * qint64(m_pageSize);
    qint64 counted = -1;
    bool pagesRead = false;
    if (knownCount < 0 && mayBeHeldByFirstPages(connection, query)) {
        if (!m_lastFitFirstPages)
            counted = firstNumber(connection->executeNative(AdoPagedSql::countSql(query)));
        if (m_lastFitFirstPages || counted <= held) {
            // -1 also when rows were added since the count.
            counted = readFirstPages(connection, query, columnCount);
            pagesRead = true;
        }
    }
    if (pagesRead && counted >= 0) {
        count = qint32(counted);
    } else if (shouldKeep(connection, query, columnCount)) {
        // Pages of the query itself would not match the table's order among
        // equal keys.
        m_pages.clear();
        m_pagesRead = 0;
        const QString table = newKeptTableName();
        count = qint32(connection->keepRows(table, native));
        m_keptTable = table;
    } else if (knownCount >= 0) {
        count = knownCount;
    } else if (counted >= 0) {
        count = qint32(counted);
    } else {
        if (!pagesRead)
            counted = readFirstPages(connection, query, columnCount);
        count = counted >= 0 ? qint32(counted) : firstNumber(connection->executeNative(AdoPagedSql::countSql(query)));
    }
    m_lastFitFirstPages = count <= held;
    m_connection = connection;
    m_source = source;
    m_native = native;
    m_query = query;
    m_columns = described.columns;
    m_count = count;
    m_position = 0;
    m_open = true;
}

// The first two pages, the ones a display shows first with their neighbour,
// are read with one row more than they hold: a result that fits in them is
// counted by that read alone. A condition that no index serves (a typed
// prefix matched without regard to case) then costs one scan, not a count's
// scan and the window's. An engine that can stop part way reads the query
// in its full order with no limit to keep, the same rows as the window's.
// Gives -1 when the result does not fit.
qint64 AdoPagedRecordset::readFirstPages(AdoConnection* connection, const AdoPagedSql::Query& query, int columnCount)
{
    const qint64 held = 2 * qint64(m_pageSize);
    std::optional<AdoResult> first = connection->executeNativeFirstRows(query.fullyOrdered(columnCount), held + 1);
    const AdoResult r =
        first ? std::move(*first) : connection->executeNative(AdoPagedSql::windowSql(query, columnCount, 0, held + 1));
    ++m_pagesRead;
    keepPage(1, r.rows, m_pageSize);
    keepPage(0, r.rows, 0);
    return r.rows.size() <= held ? r.rows.size() : -1;
}

// A sorted result that fits in the first two pages is held by their read
// whole: no plan to look at, no table to fill and drop for it, and no count
// when it is read first. A larger one read so would pay its sort once more
// before it is counted or kept. A record set opened again (a list shown
// anew for another pet or filter) mostly gives a result of the size it gave
// last: after a result that did not fit, the rows are counted first,
// without their sort, and read only when they fit.
bool AdoPagedRecordset::mayBeHeldByFirstPages(AdoConnection* connection, const AdoPagedSql::Query& query) const
{
    return m_keeping == Keeping::WhenSorted && !connection->inTransaction() && query.hasOrderBy();
}

bool AdoPagedRecordset::shouldKeep(AdoConnection* connection, const AdoPagedSql::Query& query, int columnCount) const
{
    switch (m_keeping) {
    case Keeping::Always: return true;
    case Keeping::Never: return false;
    case Keeping::WhenSorted: break;
    }
    // A table made inside a transaction goes with its rollback, under the
    // pages still to be read: the windows then read the query itself.
    if (connection->inTransaction() || !query.hasOrderBy())
        return false;
    // The plan of a first window, not of the whole query: for all its rows
    // an engine may rather sort than walk an index that serves a window.
    return connection->sortsWholeResult(
        AdoPagedSql::windowSql(query, columnCount, 0, qint64(m_pageSize) * m_pagesKept));
}

void AdoPagedRecordset::dropKeptRows(const QString& table)
{
    if (AdoConnection* c = ActiveConnection(); c && !table.isEmpty() && c->State() == adStateOpen)
        c->dropKeptRows(table);
}

void AdoPagedRecordset::Close()
{
    // The record set is closed even when its table cannot be dropped.
    const QString kept = std::exchange(m_keptTable, QString());
    m_open = false;
    m_source.clear();
    m_native.clear();
    m_query = {};
    m_columns.clear();
    m_fieldByName.clear();
    m_pages.clear();
    m_keyed = {};
    m_keyedMade = false;
    m_count = 0;
    m_position = 0;
    m_pagesRead = 0;
    dropKeptRows(kept);
}

qint32 AdoPagedRecordset::State() const
{
    return m_open ? adStateOpen : adStateClosed;
}

AdoConnection* AdoPagedRecordset::ActiveConnection() const
{
    return static_cast<AdoConnection*>(m_connection.data());
}

AdoConnection* AdoPagedRecordset::requireConnection() const
{
    AdoConnection* c = ActiveConnection();
    if (!c)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    return c;
}

void AdoPagedRecordset::requireOpen(const char* /*operation*/) const
{
    if (!m_open)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
}

bool AdoPagedRecordset::Eof() const
{
    requireOpen("EOF");
    return m_count == 0 || m_position >= m_count;
}

bool AdoPagedRecordset::Bof() const
{
    requireOpen("BOF");
    return m_count == 0 || m_position < 0;
}

qint32 AdoPagedRecordset::AbsolutePosition() const
{
    requireOpen("AbsolutePosition");
    if (m_position < 0 || m_position >= m_count)
        return -1;
    return qint32(m_position + 1);
}

void AdoPagedRecordset::setAbsolutePosition(qint32 position)
{
    requireOpen("AbsolutePosition");
    if (position < 1 || position > m_count)
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    m_position = position - 1;
}

void AdoPagedRecordset::MoveFirst()
{
    requireOpen("MoveFirst");
    m_position = 0;
}

void AdoPagedRecordset::MoveLast()
{
    requireOpen("MoveLast");
    if (m_count == 0)
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    m_position = m_count - 1;
}

void AdoPagedRecordset::MoveNext()
{
    if (Eof())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    ++m_position;
}

void AdoPagedRecordset::MovePrevious()
{
    if (Bof())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    --m_position;
}

void AdoPagedRecordset::Move(qint32 numRecords)
{
    requireOpen("Move");
    if (numRecords == 0)
        return;
    place(m_position + numRecords);
}

void AdoPagedRecordset::place(qint64 position)
{
    if (position < -1 || position > m_count)
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    m_position = position;
}

int AdoPagedRecordset::fieldIndex(QStringView name) const
{
    // Made when first asked for: a list opened again for every change of
    // its filter mostly reads its fields by number.
    if (m_fieldByName.isEmpty()) {
        for (int i = int(m_columns.size()) - 1; i >= 0; --i)
            m_fieldByName.insert(m_columns[i].name.toLower(), i);
    }
    auto it = m_fieldByName.constFind(name.toString().toLower());
    return it == m_fieldByName.constEnd() ? -1 : it.value();
}

const QVector<AdoRow>& AdoPagedRecordset::page(qint64 index) const
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first == index) {
            m_pages.splice(m_pages.begin(), m_pages, it);
            return m_pages.front().second;
        }
    }
    // The pages on either side come with it: a query sorted by a column
    // without an index costs its sort whatever the number of rows it gives.
    const qint64 first = qMax<qint64>(0, index - 1);
    const qint64 last = index + 1;
    const AdoResult r = readWindow(first * m_pageSize, (last - first + 1) * m_pageSize);
    ++m_pagesRead;
    for (qint64 p = last; p >= first; --p) {
        if (p == index)
            continue;
        keepPage(p, r.rows, (p - first) * m_pageSize);
    }
    keepPage(index, r.rows, (index - first) * m_pageSize);
    return m_pages.front().second;
}

AdoResult AdoPagedRecordset::readWindow(qint64 offset, qint64 count) const
{
    AdoConnection* c = requireConnection();
    if (keepsRows())
        return c->executeNative(AdoPagedSql::keptWindowSql(m_keptTable, FieldCount(), offset, count));
    // A window in the second half is read from the end, in the order turned
    // round: an index that serves the order serves it backwards, and no
    // engine walks the rows before the window to skip them.
    const qint64 end = qMin<qint64>(offset + count, m_count);
    if (offset > m_count / 2 && end > offset) {
        const QString backwards = AdoPagedSql::reversedWindowSql(m_native, FieldCount(), m_count - end, end - offset);
        if (!backwards.isEmpty()) {
            AdoResult r = c->executeNative(backwards);
            std::reverse(r.rows.begin(), r.rows.end());
            return r;
        }
    }
    return c->executeNative(AdoPagedSql::windowSql(m_query, FieldCount(), offset, count));
}

void AdoPagedRecordset::keepPage(qint64 index, const QVector<AdoRow>& rows, qint64 from) const
{
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
        if (it->first == index) {
            m_pages.erase(it);
            break;
        }
    }
    m_pages.emplace_front(index, rows.mid(qMin<qint64>(from, rows.size()), m_pageSize));
    while (int(m_pages.size()) > m_pagesKept)
        m_pages.pop_back();
}

const AdoRow& AdoPagedRecordset::currentRow() const
{
    requireOpen("Fields");
    if (m_position < 0 || m_position >= m_count)
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    const QVector<AdoRow>& rows = page(m_position / m_pageSize);
    const qint64 inPage = m_position % m_pageSize;
    // Rows deleted since the count leave the page short.
    if (inPage >= rows.size())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    return rows[inPage];
}

QVariant AdoPagedRecordset::Value(int field) const
{
    requireOpen("Fields");
    if (field < 0 || field >= FieldCount())
        throw Q4Error(3265, QLatin1String(itemNotFound));
    return currentRow().value(field);
}

QVariant AdoPagedRecordset::Value(const QString& fieldName) const
{
    requireOpen("Fields");
    const int i = fieldIndex(fieldName);
    if (i < 0)
        throw Q4Error(3265, QLatin1String(itemNotFound));
    return Value(i);
}

qint32 AdoPagedRecordset::Find(const QString& criterion, qint32 after)
{
    requireOpen("Find");
    if (m_count == 0)
        return 0;
    AdoConnection* c = requireConnection();
    const QString probe = c->nativeSql(QStringLiteral("SELECT * FROM q_paged WHERE ") + criterion);
    const QString condition = AdoPagedSql::conditionOf(probe);
    if (condition.isEmpty())
        throw Q4Error(errSyntax, QStringLiteral("Syntax error in the search condition: ") + criterion);
    if (keepsRows())
        return findKept(c, condition, after);
    qint32 found = 0;
    if (findByCounting(c, condition, after, found))
        return found;
    return findByFlags(c, condition, after);
}

// The matches looked up by the query's order keys: the first match at or
// after the row at `after` and the rows before it counted, so that an index
// that serves the order serves the find and no row is read in order. Among
// rows with the same keys the query's own order decides, read for that
// group alone. False when the order cannot be taken apart; the caller then
// reads the matches of every row.
bool AdoPagedRecordset::findByCounting(AdoConnection* c, const QString& condition, qint32 after, qint32& found) const
{
    if (!m_keyedMade) {
        QStringList names;
        for (const AdoColumn& column : m_columns)
            names << column.name;
        m_keyed = AdoPagedSql::keyedQuery(m_native, names);
        m_keyedMade = true;
    }
    if (m_keyed.keys.isEmpty())
        return false;
    found = 0;
    try {
        QStringList first;
        bool usable = true;
        if (!rowKeys(c->executeNative(AdoPagedSql::firstKeysSql(m_keyed, condition, QString())), first, usable))
            return !usable ? false : true;
        if (after >= 1 && after < m_count) {
            QStringList anchor;
            if (!rowKeys(c->executeNative(AdoPagedSql::keysAtSql(m_keyed, after)), anchor, usable) && !usable)
                return false;
            if (!anchor.isEmpty()) {
                const QString notBefore = QLatin1Char('(') + AdoPagedSql::keysEqual(m_keyed, anchor) + QStringLiteral(" OR ")
                    + AdoPagedSql::keysAfter(m_keyed, anchor) + QLatin1Char(')');
                QStringList next;
                if (rowKeys(c->executeNative(AdoPagedSql::firstKeysSql(m_keyed, condition, notBefore)), next, usable)) {
                    if (const qint64 at = firstMatchInGroup(c, next, condition, after)) {
                        found = qint32(at);
                        return true;
                    }
                    QStringList later;
                    const QString beyond = AdoPagedSql::keysAfter(m_keyed, next);
                    if (rowKeys(c->executeNative(AdoPagedSql::firstKeysSql(m_keyed, condition, beyond)), later, usable)) {
                        found = qint32(firstMatchInGroup(c, later, condition, 0));
                        return true;
                    }
                }
                if (!usable)
                    return false;
            }
        }
        found = qint32(firstMatchInGroup(c, first, condition, 0));
        return true;
    } catch (const Q4Error&) {
        // A query the counting statements cannot be built around (a key
        // that names a column of the query's own select list in another
        // way): every row's match is read instead, which raises the
        // query's own error if it has one.
        found = 0;
        return false;
    }
}

// The position of the first row after `floor` among the rows with the keys
// `keys` that meets `condition`; 0 when none does.
qint64 AdoPagedRecordset::firstMatchInGroup(AdoConnection* c, const QStringList& keys, const QString& condition,
                                            qint64 floor) const
{
    const qint64 before = firstNumber(c->executeNative(AdoPagedSql::countWhereSql(m_keyed, AdoPagedSql::keysBefore(m_keyed, keys))));
    const AdoResult r = c->executeNative(
        AdoPagedSql::groupMatchesSql(m_keyed, keys, condition, c->nativeTextAggregate(QStringLiteral("%1"))));
    const QString flags = r.rows.isEmpty() || r.rows.first().isEmpty() ? QString() : r.rows.first().first().toString();
    const qsizetype at = flags.indexOf(QLatin1Char('1'), qMax<qint64>(0, floor - before));
    return at < 0 ? 0 : before + at + 1;
}

qint32 AdoPagedRecordset::findKept(AdoConnection* connection, const QString& condition, qint32 after) const
{
    QStringList fields;
    for (const AdoColumn& column : m_columns)
        fields << column.name;
    const qint64 from = qBound(qint64(0), qint64(after), qint64(m_count));
    qint32 found = firstNumber(connection->executeNative(AdoPagedSql::keptFindSql(m_keptTable, fields, condition, from)));
    if (found == 0 && from > 0)
        found = firstNumber(connection->executeNative(AdoPagedSql::keptFindUpToSql(m_keptTable, fields, condition, from)));
    return found;
}

qint32 AdoPagedRecordset::findByFlags(AdoConnection* c, const QString& condition, qint32 after) const
{
    const AdoResult r = c->executeNative(
        AdoPagedSql::matchesSql(m_native, FieldCount(), condition, c->nativeTextAggregate(QStringLiteral("%1"))));
    const QString flags = r.rows.isEmpty() || r.rows.first().isEmpty() ? QString() : r.rows.first().first().toString();
    qsizetype at = flags.indexOf(QLatin1Char('1'), qBound(qsizetype(0), qsizetype(after), flags.size()));
    if (at < 0)
        at = flags.indexOf(QLatin1Char('1'));
    return at < 0 ? 0 : qint32(at + 1);
}
