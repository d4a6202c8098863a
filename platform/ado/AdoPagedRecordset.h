#pragma once

#include "AdoColumn.h"
#include "AdoPagedSql.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <list>
#include <memory>

class AdoConnection;

// A read-only cursor over a query that knows how many rows the query gives
// but reads them a page at a time, when the cursor reaches them, keeping the
// few pages read last. Positions are places in the query's own order (its
// rows need no distinct first field: joins repeat it, DISTINCT and GROUP BY
// make their own rows), so a list of any length shows a page without reading
// the rest. Find looks for a row in the database, not among the rows read.
// A query whose order no index gives is sorted once, at Open: its rows are
// kept in that order in a temporary table of the connection, which the
// pages and finds then read by position.
class AdoPagedRecordset
{
public:
    // When Open keeps the rows of a query: when the engine would sort the
    // whole result for every page (the default), always or never.
    enum class Keeping { WhenSorted, Always, Never };

    explicit AdoPagedRecordset(qint32 pageSize = 200, int pagesKept = 6);
    ~AdoPagedRecordset();
    AdoPagedRecordset(const AdoPagedRecordset&) = delete;
    AdoPagedRecordset& operator=(const AdoPagedRecordset&) = delete;

    void setKeeping(Keeping keeping) { m_keeping = keeping; }
    // Whether the rows of the open query are kept in a table.
    bool keepsRows() const { return !m_keptTable.isEmpty(); }

    // Runs `source` (a query in the provider's dialect, as AdoRecordset::Open
    // takes it): counts its rows and learns its columns; the cursor is on the
    // first row.
    void Open(const QString& source, AdoConnection* activeConnection);
    // Opens with a count found already (by an asynchronous count statement).
    void Open(const QString& source, AdoConnection* activeConnection, qint32 recordCount);
    void Close();
    qint32 State() const;
    QString Source() const { return m_source; }
    AdoConnection* ActiveConnection() const;

    bool Eof() const;
    bool Bof() const;
    qint32 RecordCount() const { return m_count; }
    // Position of the current row from 1; -1 at BOF or EOF.
    qint32 AbsolutePosition() const;
    void setAbsolutePosition(qint32 position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(qint32 numRecords);

    qint32 FieldCount() const { return qint32(m_columns.size()); }
    const QVector<AdoColumn>& columns() const { return m_columns; }
    // Index of a field by name without regard to case, -1 when absent.
    int fieldIndex(QStringView name) const;
    // A value of the current row by field index or name; an unknown field
    // raises error 3265, no current row error 3021.
    QVariant Value(int field) const;
    QVariant Value(const QString& fieldName) const;
    const AdoRow& currentRow() const;

    // The position of the first row after `after` (wrapping to the first)
    // whose values meet `criterion`, a condition in the provider's dialect
    // on the record set's field names ("[Nombre] LIKE 'GAR%'"); 0 when no
    // row meets it. The cursor does not move.
    qint32 Find(const QString& criterion, qint32 after);

    // Pages read from the database since Open, for the tests of the cache.
    qint32 pagesRead() const { return m_pagesRead; }

private:
    void openWith(const QString& source, AdoConnection* connection, qint32 knownCount);
    bool mayBeHeldByFirstPages(AdoConnection* connection, const AdoPagedSql::Query& query) const;
    bool shouldKeep(AdoConnection* connection, const AdoPagedSql::Query& query, int columnCount) const;
    qint64 readFirstPages(AdoConnection* connection, const AdoPagedSql::Query& query, int columnCount);
    void dropKeptRows(const QString& table);
    qint32 findKept(AdoConnection* connection, const QString& condition, qint32 after) const;
    qint32 findByFlags(AdoConnection* connection, const QString& condition, qint32 after) const;
    bool findByCounting(AdoConnection* connection, const QString& condition, qint32 after, qint32& found) const;
    qint64 firstMatchInGroup(AdoConnection* connection, const QStringList& keys, const QString& condition,
                             qint64 floor) const;
    AdoConnection* requireConnection() const;
    void requireOpen(const char* operation) const;
    const QVector<AdoRow>& page(qint64 index) const;
    AdoResult readWindow(qint64 offset, qint64 count) const;
    void keepPage(qint64 index, const QVector<AdoRow>& rows, qint64 from) const;
    void place(qint64 position);

    QPointer<QObject> m_connection;
    QString m_source;
    QString m_native;
    // The open query taken apart, for its windows.
    AdoPagedSql::Query m_query;
    // The query of the last opening, kept when the record set closes: the
    // next one mostly differs from it in one number.
    AdoPagedSql::Query m_lastQuery;
    bool m_open = false;
    qint32 m_pageSize;
    int m_pagesKept;
    qint32 m_count = 0;
    qint64 m_position = 0;  // 0..count-1; -1 is BOF, count is EOF
    QVector<AdoColumn> m_columns;
    mutable QHash<QString, int> m_fieldByName;
    Keeping m_keeping = Keeping::WhenSorted;
    // Whether the last result opened fitted in the first two pages; kept
    // from one Open to the next.
    bool m_lastFitFirstPages = false;
    QString m_keptTable;  // empty when the pages are read from the query itself
    // The query's order taken apart for a find, made at the first find.
    mutable AdoPagedSql::KeyedQuery m_keyed;
    mutable bool m_keyedMade = false;

    // Pages read, the one used last at the front.
    mutable std::list<std::pair<qint64, QVector<AdoRow>>> m_pages;
    mutable qint32 m_pagesRead = 0;
};

using AdoPagedRecordsetPtr = std::shared_ptr<AdoPagedRecordset>;
