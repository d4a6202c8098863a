#pragma once

#include "AdoColumn.h"
#include "AdoField.h"

#include <QHash>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class AdoConnection;

// A client-side cursor over the rows of one result: every row is fetched,
// the cursor moves freely and RecordCount is known.
class AdoRecordset
{
public:
    AdoRecordset();
    ~AdoRecordset();
    AdoRecordset(const AdoRecordset&) = delete;
    AdoRecordset& operator=(const AdoRecordset&) = delete;

    // Runs `source` (a statement, or a table name with adCmdTable) on the
    // connection. With adAsyncExecute in `options` it returns at once: the
    // record set is executing until the connection's completion event.
    void Open(const QString& source, AdoConnection* activeConnection = nullptr,
              CursorTypeEnum cursorType = adOpenUnspecified, LockTypeEnum lockType = adLockUnspecified,
              qint32 options = adOptionUnspecified);
    void Close();
    // Runs the source again on the connection, with the filter when there
    // is one; the cursor is on the first record. A failure raises and leaves
    // the rows as they were.
    void Requery();
    // A condition on the rows, in the engine's SQL as a WHERE takes it: the
    // query runs again with it (an empty one runs it unfiltered). A
    // condition the engine refuses raises, keeping the rows and the filter
    // as they were. A new Open drops the filter.
    QString Filter() const { return m_filter; }
    void setFilter(const QString& condition);
    qint32 State() const { return m_state; }

    AdoConnection* ActiveConnection() const;
    void setActiveConnection(AdoConnection* connection);
    CursorLocationEnum CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(CursorLocationEnum location) { m_cursorLocation = location; }
    CursorTypeEnum CursorType() const { return m_cursorType; }
    LockTypeEnum LockType() const { return m_lockType; }
    QString Source() const { return m_source; }
    // Dynamic properties such as "Update Resync", kept for the callers that set them.
    QVariant Properties(const QString& name) const;
    void setProperties(const QString& name, const QVariant& value);

    bool Eof() const;
    bool Bof() const;
    qint32 RecordCount() const;
    // Position of the current record from 1; -1 at BOF or EOF.
    qint32 AbsolutePosition() const;
    void setAbsolutePosition(qint32 position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(qint32 numRecords);

    // Editing of a record set opened with a lock type other than read-only:
    // AddNew starts a new record, a field's setValue changes the current one,
    // Update writes the change to the record's table (a concurrent change
    // of the same values raises errConcurrencyViolation), CancelUpdate
    // drops it, Delete removes the current record.
    //
    // Update finds the row by its table's key (the engine's primary key,
    // else the table's first column) and, as the default update criteria
    // do, by the original values of the changed columns. A new record is
    // inserted with the columns that were set, and an identity key is read
    // back into its field. Moving to another record updates a pending edit
    // first; Close drops it. A deleted record stays current, without
    // values, until the cursor moves on.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    EditModeEnum EditMode() const;

    qint32 FieldCount() const { return qint32(m_columns.size()); }
    // A field by its index (from 0) or its name, without regard to case;
    // an unknown one raises error 3265.
    AdoField& Fields(const QVariant& nameOrIndex);
    AdoField& Fields(const QString& name);
    AdoField& Fields(int index);
    // Index of a field by name without regard to case, -1 when absent.
    int fieldIndex(QStringView name) const;

    // The remaining rows from the current one: result[field][record];
    // the cursor ends at EOF.
    QVector<QVector<QVariant>> GetRows(qint32 rows = -1);

    const QVector<AdoColumn>& columns() const { return m_columns; }
    const QVector<AdoRow>& rows() const { return m_rows; }

    // Fills the record set with a finished result: used by the connection
    // for statements it ran itself and when an asynchronous open completes.
    void attachResult(AdoResult&& result, AdoConnection* connection, const QString& source);
    void setExecuting(AdoConnection* connection, const QString& source, CursorTypeEnum cursorType,
                      LockTypeEnum lockType);

private:
    friend class AdoField;
    void requireOpen(const char* operation) const;
    void requireCurrent() const;
    void requireUpdatable() const;
    void rebuildFieldIndex();
    void resetEdit();
    void updatePendingEdit();
    void setFieldValue(int index, const QVariant& value);
    QVariant originalFieldValue(int index) const;
    QVector<int> keyColumns(const QString& table) const;
    void runAgain(const QString& filter);
    qint64 updateChangedRecord();
    qint64 insertNewRecord();

    // The connection may go first: the pointer then reads null.
    QPointer<QObject> m_connection;
    AdoConnection* connection() const;
    qint32 m_state = adStateClosed;
    CursorLocationEnum m_cursorLocation = adUseServer;
    CursorTypeEnum m_cursorType = adOpenForwardOnly;
    LockTypeEnum m_lockType = adLockReadOnly;
    QString m_source;
    QString m_filter;
    QVariantMap m_properties;
    QVector<AdoColumn> m_columns;
    QVector<AdoRow> m_rows;
    std::vector<AdoField> m_fields;
    // lower-case name -> first field of that name; made at the first lookup
    // by name, as most record sets are read by position or not at all.
    mutable QHash<QString, int> m_fieldByName;
    // Whether every field name is plain ASCII (-1: not looked at yet).
    mutable qint8 m_asciiNames = -1;
    qsizetype m_position = 0;           // 0..rows-1; -1 is BOF, rows is EOF

    EditModeEnum m_editMode = adEditNone;
    AdoRow m_originalRow;               // the edited record as it was read
    QVector<bool> m_changed;            // per field, while an edit is pending
    qsizetype m_positionBeforeAdd = 0;
    bool m_currentDeleted = false;      // m_position is where the deleted record was
};

using AdoRecordsetPtr = std::shared_ptr<AdoRecordset>;
