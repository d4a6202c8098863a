#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class CAdo;
class CGrid;
class Q4Error;

// The writes of a grid that edits rows of one table in place, under a fixed
// parent (a pet's weights, a consultation's treatments, the rows of a type
// table). It answers the grid's evtRecInsert, evtRecEdit and evtRecDelete:
//
// - each write runs in one TransactionScope, and the grid hears of success
//   only when every write of the row committed;
// - a refusal (a cell the table cannot take, a check of the screen's) is
//   shown once the transaction is rolled back, never while it is open, so
//   that no other computer waits on a dialog;
// - a deletion takes the row's lock for its time: another computer's lock
//   shows its message and nothing is written (CardLock::RunUnderLock);
// - an engine error rolls the row's writes back and goes to the error log.
//
// By default a new row is the grid's row with the parent's id (and the
// values of NewRowValues), an edit writes the grid's row over its record,
// and a deletion deletes the record. A screen whose rows do more fills the
// hooks of the operation it changes:
//
//     auto* writer = new GridRowWriter(gd, {"MascotasPesos", "nIdMascotaPeso", "nIdMascota",
//                                          [this] { return IdMascota(); }}, this);
//     writer->onDelete.check = [](qint32, qint32) { return G::Msg(G::msg_Confirm).toBool(); };
class GridRowWriter : public QObject
{
    Q_OBJECT

public:
    // A grid write's refusal, shown once no transaction is open any more.
    static void ShowRefusal(const QString& sRefusal);

    // The table of the rows, its key (the grid's nId), the parent's field
    // and its id now (no field: the rows have no parent), and the grid's
    // columns that are not the table's (SendData_GridRow_To_Db).
    struct Rows
    {
        QString sTable;
        QString sKeyField;
        QString sParentField;
        std::function<qint32()> parentId;
        QString sExcludedFlds;
    };
    // A parent that a row's write may have to add first (a card's new
    // record, CardScreen::RecordForWrite): asked inside the transaction of
    // an insert or an edit (0: the row is refused), told of the commit after
    // it (CardScreen::RecordWritten). parentId is then not asked for them.
    struct ParentForWrite
    {
        std::function<qint32(CAdo& ado)> forWrite;
        std::function<void(qint32 nId)> written;
    };

    // What a write did: written (nId: the record the row stands for now, 0
    // when it stays the same), or refused with the text shown after the
    // rollback (empty: the screen has said why already, or nothing is to be
    // said).
    struct Result
    {
        bool bWritten = false;
        qint32 nId = 0;
        QString sRefusal;

        static Result Written(qint32 nId = 0) { return {true, nId, QString()}; }
        static Result Refused(const QString& sText = QString()) { return {false, 0, sText}; }
    };

    // nRow is the grid's row, nId its record (0 for a new row).
    using Check = std::function<bool(qint32 nRow, qint32 nId)>;
    using Write = std::function<Result(CAdo& ado, qint32 nRow, qint32 nId)>;
    using After = std::function<void(qint32 nRow, qint32 nId)>;

    // The hooks of one operation, in their order. check: before the
    // transaction, where the user may be asked or told (False: nothing is
    // written). write: the row's own write, in place of the default. extra:
    // the row's further writes in the same transaction (nId the row's
    // record; a refusal or an error rolls the row back too). after: once
    // committed.
    struct Operation
    {
        Check check;
        Write write;
        Write extra;
        After after;
    };

    GridRowWriter(CGrid* grid, const Rows& rows, QObject* parent);

    Operation onInsert;
    Operation onEdit;
    Operation onDelete;
    ParentForWrite parentForWrite;
    // The further fields and values (Access SQL literals) the new row nRow
    // receives besides the grid's cells and the parent's id.
    std::function<void(qint32 nRow, QString& sFlds, QString& sVals)> NewRowValues;
    // How an engine error is reported (by default the error log, as
    // "<screen>::<grid>_evtRecInsert" and so on).
    std::function<void(const QString& sProcedure, const Q4Error& e)> onError;

    CGrid* Grid() const;
    // The column the grid named for the edit being written.
    qint32 Column() const { return m_column; }
    // Another table for the same grid (a screen that shows one of several).
    void SetRows(const Rows& rows) { m_rows = rows; }

    // The parent of the row being written: the one ParentForWrite gave
    // inside the write's transaction, else parentId's.
    qint32 ParentId() const;

    // The default writes, for a hook that adds to them.
    Result InsertRow(CAdo& ado, qint32 nRow);
    Result EditRow(CAdo& ado, qint32 nId);
    Result DeleteRow(CAdo& ado, qint32 nId);

private:
    enum Kind { Insert, Edit, Delete };
    void run(Kind kind, qint32 nRow, bool& RV_bSuccess);
    Result writeInScope(Kind kind, const Operation& op, qint32 nRow, qint32 nId);
    Result writeRow(Kind kind, const Operation& op, CAdo& ado, qint32 nRow, qint32 nId);
    QString keyCondition(qint32 nId) const;
    QString procedure(Kind kind) const;

    QPointer<CGrid> m_grid;
    Rows m_rows;
    qint32 m_column = 0;
    qint32 m_parentForRow = 0;  // the parent of the row being written
};
