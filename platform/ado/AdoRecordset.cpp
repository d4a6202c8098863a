/*
 * Keeps a query's columns and rows in memory and moves a cursor over them. Opening hands the
 * statement to the connection; setExecuting and attachResult are the points where the running
 * state and the finished result are put in. The cursor m_position is zero-based, with -1 standing
 * before the first row and the row count standing after the last, and m_currentDeleted marks that
 * the row it stood on is gone and its follower has moved into that place. The moves settle a
 * pending edit through updatePendingEdit before they change the position, while closing or
 * replacing the rows drops it through resetEdit.
 */
#include "AdoRecordset.h"

#include "AdoConnection.h"
#include "AdoStatementText.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <algorithm>

namespace {

const char* const noCurrentRecord =
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.";
const char* const objectClosed = "Operation is not allowed when the object is closed.";
const char* const itemNotFound =
    "Item cannot be found in the collection corresponding to the requested name or ordinal.";

} // namespace

AdoRecordset::AdoRecordset() = default;
AdoConnection* AdoRecordset::connection() const
{
    // The cast is unchecked, so m_connection must only ever be given an AdoConnection; the setters
    // in this file take that type.
    return static_cast<AdoConnection*>(m_connection.data());
}

AdoConnection* AdoRecordset::ActiveConnection() const
{
    return connection();
}

AdoRecordset::~AdoRecordset()
{
    // An asynchronous open still running would fill a record set that is gone.
    if ((m_state & (adStateExecuting | adStateFetching)) && m_connection)
        connection()->waitForIdle();
}

void AdoRecordset::Open(const QString& source, AdoConnection* activeConnection, CursorTypeEnum cursorType,
                        LockTypeEnum lockType, qint32 options)
{
    if (m_state != adStateClosed)
        throw Q4Error(3705, QStringLiteral("Operation is not allowed when the object is open."));
    // A null argument keeps the connection given earlier through setActiveConnection.
    if (activeConnection)
        m_connection = activeConnection;
    if (!m_connection)
        throw Q4Error(3709,
                      QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in this context."));
    m_filter.clear();
    connection()->openRecordset(*this, source, cursorType, lockType, options);
}

void AdoRecordset::Requery()
{
    runAgain(m_filter);
}

void AdoRecordset::setFilter(const QString& condition)
{
    if (m_state == adStateClosed) {
        m_filter = condition;
        return;
    }
    // The filter is remembered only after the statement has run, so one that raises an error
    // leaves both the old rows and the old filter in place.
    runAgain(condition);
    m_filter = condition;
}

// The rows come into a record set of their own first, so that a refused
// statement leaves these as they were.
void AdoRecordset::runAgain(const QString& filter)
{
    requireOpen("Requery");
    // A result still arriving would otherwise land on top of the rows taken over below.
    if (m_state & (adStateExecuting | adStateFetching))
        connection()->waitForIdle();
    // m_source stays the text without any filter, so each new condition replaces the last one
    // instead of being added to it. A blank filter runs the source as it is.
    const QString source = m_source;
    AdoRecordset fresh;
    fresh.setCursorLocation(m_cursorLocation);
    fresh.Open(filter.trimmed().isEmpty() ? source : sqlWithCondition(source, filter), connection(), m_cursorType,
               m_lockType);
    resetEdit();
    m_currentDeleted = false;
    // Only columns and rows are taken over. The fields are made anew by rebuildFieldIndex, because
    // each one is built with a pointer to its own record set and those of `fresh` would point at
    // the local object.
    m_columns = std::move(fresh.m_columns);
    m_rows = std::move(fresh.m_rows);
    m_state = fresh.m_state;
    fresh.m_state = adStateClosed;
    m_position = 0;
    rebuildFieldIndex();
}

void AdoRecordset::Close()
{
    if (m_state == adStateClosed)
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
    // The wait comes before the clearing, or a late result could fill the record set again after
    // it was closed.
    if ((m_state & (adStateExecuting | adStateFetching)) && m_connection)
        connection()->waitForIdle();
    // A pending edit is dropped: closing never writes.
    resetEdit();
    m_currentDeleted = false;
    m_state = adStateClosed;
    m_columns.clear();
    m_rows.clear();
    m_fields.clear();
    m_fieldByName.clear();
    m_asciiNames = -1;
    m_position = 0;
}

void AdoRecordset::setActiveConnection(AdoConnection* connection)
{
    m_connection = connection;
}

QVariant AdoRecordset::Properties(const QString& name) const
{
    // Names are stored and looked up in lower case, so "Name" and "NAME" are the same property.
    return m_properties.value(name.toLower());
}

void AdoRecordset::setProperties(const QString& name, const QVariant& value)
{
    m_properties.insert(name.toLower(), value);
}

void AdoRecordset::requireOpen(const char* /*operation*/) const
{
    // Tests the bit and not the whole state, so a record set that is open and still executing
    // passes.
    if (!(m_state & adStateOpen))
        throw Q4Error(errObjectClosed, QLatin1String(objectClosed));
}

void AdoRecordset::requireCurrent() const
{
    requireOpen("current");
    if (m_currentDeleted || m_position < 0 || m_position >= m_rows.size())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
}

bool AdoRecordset::Eof() const
{
    requireOpen("EOF");
    // An empty record set is at both ends at once: its position is 0, and Bof answers true for it
    // too.
    return m_rows.isEmpty() || m_position >= m_rows.size();
}

bool AdoRecordset::Bof() const
{
    requireOpen("BOF");
    return m_rows.isEmpty() || m_position < 0;
}

qint32 AdoRecordset::RecordCount() const
{
    requireOpen("RecordCount");
    return qint32(m_rows.size());
}

qint32 AdoRecordset::AbsolutePosition() const
{
    requireOpen("AbsolutePosition");
    if (m_currentDeleted || m_position < 0 || m_position >= m_rows.size())
        return -1;
    // Positions are counted from 1 for callers: index 0 is reported as 1. Before the first row,
    // after the last or on a deleted record the answer is -1.
    return qint32(m_position + 1);
}

void AdoRecordset::setAbsolutePosition(qint32 position)
{
    requireOpen("AbsolutePosition");
    // Checked before the pending edit is settled, so a refused position changes nothing.
    if (position < 1 || position > m_rows.size())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    updatePendingEdit();
    m_currentDeleted = false;
    m_position = position - 1;
}

void AdoRecordset::MoveFirst()
{
    requireOpen("MoveFirst");
    updatePendingEdit();
    m_currentDeleted = false;
    m_position = 0;
}

void AdoRecordset::MoveLast()
{
    requireOpen("MoveLast");
    if (m_rows.isEmpty())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    updatePendingEdit();
    m_currentDeleted = false;
    m_position = m_rows.size() - 1;
}

void AdoRecordset::MoveNext()
{
    requireOpen("MoveNext");
    updatePendingEdit();
    if (m_currentDeleted) {
        // The record after the deleted one already sits at its place.
        m_currentDeleted = false;
        return;
    }
    if (Eof())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    ++m_position;
}

void AdoRecordset::MovePrevious()
{
    requireOpen("MovePrevious");
    updatePendingEdit();
    if (m_currentDeleted) {
        m_currentDeleted = false;
        // The follower sits at the deleted record's index, so the record before it is one lower.
        // With index 2 deleted this goes to 1; with index 0 deleted it goes to -1, which is BOF.
        --m_position;
        return;
    }
    if (Bof())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    --m_position;
}

void AdoRecordset::Move(qint32 numRecords)
{
    requireOpen("Move");
    if (numRecords == 0)
        return;
    updatePendingEdit();
    qsizetype from = m_position;
    // With index 2 deleted, Move(2) counts from 1 and lands on 3, the second record after the
    // deleted one. Going back needs no correction: Move(-1) goes from 2 to 1.
    if (m_currentDeleted && numRecords > 0)
        --from;  // counted from the deleted record, whose follower took its place
    const qsizetype target = from + numRecords;
    // One place beyond either end is allowed, as BOF and EOF; anything further raises an error and
    // leaves the position as it was.
    if (target < -1 || target > m_rows.size())
        throw Q4Error(errNoCurrentRecord, QLatin1String(noCurrentRecord));
    m_currentDeleted = false;
    m_position = target;
}

namespace {

// Folds only A to Z, by adding 32 ("I", 73, becomes "i", 105). Other characters must match
// exactly, which is why fieldIndex comes here only when the name and all column names are ASCII.
bool equalAsciiCaseBlind(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        x = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
        if (x != y)
            return false;
    }
    return true;
}

// The field of that name among plain ASCII names, found in place: the
// first one whose name differs from it only in case.
int asciiFieldIndex(const QVector<AdoColumn>& columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (equalAsciiCaseBlind(columns[i].name, name))
            return i;
    }
    return -1;
}

bool allAscii(const QVector<AdoColumn>& columns)
{
    return std::all_of(columns.cbegin(), columns.cend(),
                       [](const AdoColumn& c) { return QtPrivate::isAscii(QStringView(c.name)); });
}

} // namespace

int AdoRecordset::fieldIndex(QStringView name) const
{
    // A record set is looked up by a few names, mostly once each: among
    // the fields of a table a search in place costs less than making the
    // index by lower case. A name outside ASCII may have another lower case
    // than its letters one by one, and a wide result has the index.
    constexpr qsizetype searchedInPlace = 64;
    if (m_columns.size() <= searchedInPlace && QtPrivate::isAscii(name)) {
        // m_asciiNames is -1 until the names have been examined, then 1 if all are ASCII and 0 if
        // not. Whatever changes m_columns must set it back to -1 and empty m_fieldByName, as
        // rebuildFieldIndex does.
        if (m_asciiNames < 0)
            m_asciiNames = allAscii(m_columns) ? 1 : 0;
        if (m_asciiNames == 1)
            return asciiFieldIndex(m_columns, name);
    }
    if (m_fieldByName.isEmpty()) {
        for (int i = 0; i < m_columns.size(); ++i) {
            const QString key = m_columns[i].name.toLower();
            // The first of several columns with the same name wins, as in the search in place.
            if (!m_fieldByName.contains(key))
                m_fieldByName.insert(key, i);
        }
    }
    auto it = m_fieldByName.constFind(name.toString().toLower());
    return it == m_fieldByName.constEnd() ? -1 : it.value();
}

AdoField& AdoRecordset::Fields(int index)
{
    requireOpen("Fields");
    if (index < 0 || index >= int(m_fields.size()))
        throw Q4Error(3265, QLatin1String(itemNotFound));
    return m_fields[index];
}

AdoField& AdoRecordset::Fields(const QString& name)
{
    requireOpen("Fields");
    const int i = fieldIndex(name);
    if (i < 0)
        throw Q4Error(3265, QLatin1String(itemNotFound));
    return m_fields[i];
}

AdoField& AdoRecordset::Fields(const QVariant& nameOrIndex)
{
    // Numbers are zero-based positions; everything else is looked up as a field name.
    if (vbIsNumberType(nameOrIndex))
        return Fields(nameOrIndex.toInt());
    return Fields(nameOrIndex.toString());
}

// Copies rows from the current position on and leaves the cursor after the last one copied. The
// result is ordered by field first, then row: out[f][r]. A negative `rows` reads to the end. With
// 10 rows, the cursor at index 4 and `rows` 3, indexes 4 to 6 are copied and the cursor ends at 7.
QVector<QVector<QVariant>> AdoRecordset::GetRows(qint32 rows)
{
    requireOpen("GetRows");
    QVector<QVector<QVariant>> out(m_columns.size());
    if (m_position < 0)
        m_position = 0;
    qsizetype end = m_rows.size();
    if (rows >= 0 && m_position + rows < end)
        end = m_position + rows;
    for (int f = 0; f < m_columns.size(); ++f) {
        out[f].reserve(end - m_position);
        for (qsizetype r = m_position; r < end; ++r)
            out[f].append(m_rows[r][f]);
    }
    m_position = end;
    return out;
}

// Must run after m_columns has been replaced, since it makes one field per column. References
// handed out earlier by Fields are no longer valid after it.
void AdoRecordset::rebuildFieldIndex()
{
    m_fields.clear();
    m_fields.reserve(m_columns.size());
    m_fieldByName.clear();
    m_asciiNames = -1;
    for (int i = 0; i < m_columns.size(); ++i)
        m_fields.emplace_back(this, i);
}

void AdoRecordset::setExecuting(AdoConnection* connection, const QString& source, CursorTypeEnum cursorType,
                                LockTypeEnum lockType)
{
    m_connection = connection;
    m_source = source;
    // Unspecified choices are settled here as a static cursor and a read-only lock, and runAgain
    // later opens with these settled values.
    m_cursorType = cursorType == adOpenUnspecified ? adOpenStatic : cursorType;
    m_lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    resetEdit();
    m_currentDeleted = false;
    m_columns.clear();
    m_rows.clear();
    m_fields.clear();
    m_fieldByName.clear();
    m_asciiNames = -1;
    m_position = 0;
    // Open and executing together: requireOpen lets calls through while there are no rows yet, and
    // the executing bit makes Close, runAgain and the destructor wait.
    m_state = adStateOpen | adStateExecuting;
}

void AdoRecordset::attachResult(AdoResult&& result, AdoConnection* connection, const QString& source)
{
    m_connection = connection;
    m_source = source;
    m_columns = std::move(result.columns);
    m_rows = std::move(result.rows);
    m_position = 0;
    resetEdit();
    m_currentDeleted = false;
    rebuildFieldIndex();
    // A statement that returns no rows leaves the record set closed, so reading from it raises the
    // closed-object error. Assigning the whole state also clears the executing bit.
    m_state = result.returnsRows ? adStateOpen : adStateClosed;
}
