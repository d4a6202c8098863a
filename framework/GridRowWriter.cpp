/*
 * Writes the rows of a grid to their table when the grid signals an insert, edit or delete, and
 * answers through the signal's RV_bSuccess. run takes each event along one path: the optional
 * check, the write in writeInScope, then either the refusal or the new id and the after hook.
 * Inserts and edits run in a TransactionScope, deletes under CardLock, and writeRow picks the
 * caller's own write or the default one.
 */
#include "GridRowWriter.h"

#include "CardLock.h"
#include "G.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"
#include "VbConvert.h"

GridRowWriter::GridRowWriter(CGrid* grid, const Rows& rows, QObject* parent)
    : QObject(parent), m_grid(grid), m_rows(rows)
{
    // RV_bSuccess is a reference into the emitting call, so these connections must stay direct; a
    // queued one would answer too late.
    connect(grid, &CGrid::evtRecInsert, this, [this](qint32 nRow, bool& RV_bSuccess) { run(Insert, nRow, RV_bSuccess); });
    connect(grid, &CGrid::evtRecEdit, this,
            [this](qint32 nRow, qint32 nCol, bool& RV_bSuccess) {
                m_column = nCol;
                run(Edit, nRow, RV_bSuccess);
            });
    connect(grid, &CGrid::evtRecDelete, this, [this](qint32 nRow, bool& RV_bSuccess) { run(Delete, nRow, RV_bSuccess); });
}

CGrid* GridRowWriter::Grid() const
{
    return m_grid;
}

QString GridRowWriter::keyCondition(qint32 nId) const
{
    return m_rows.sKeyField + QLatin1Char('=') + QString::number(nId);
}

QString GridRowWriter::procedure(Kind kind) const
{
    // Indexed by Kind, so the order must follow the enum. A parent named "Clientes" with an
    // unnamed grid gives "Clientes::gd_evtRecEdit" for an edit.
    static const char* const events[] = {"_evtRecInsert", "_evtRecEdit", "_evtRecDelete"};
    const QString screen = parent() ? parent()->objectName() : QString();
    const QString grid = m_grid && !m_grid->sControlName.isEmpty() ? m_grid->sControlName : QStringLiteral("gd");
    return screen + QStringLiteral("::") + grid + QLatin1String(events[kind]);
}

void GridRowWriter::run(Kind kind, qint32 nRow, bool& RV_bSuccess)
{
    // Set first so that each early return or error during the write leaves the event refused. The
    // parent id of the previous row is cleared too, or ParentId could give it to this one.
    RV_bSuccess = false;
    m_parentForRow = 0;
    const Operation& op = kind == Insert ? onInsert : kind == Edit ? onEdit : onDelete;
    try {
        // Column 1 holds the row's id; a new row has none and works with 0. A delete without an id
        // ends silently.
        const qint32 nId = kind == Insert ? 0 : qint32(vbVal(m_grid->CellText(nRow, 1)));
        if (kind == Delete && nId <= 0)
            return;
        if (op.check && !op.check(nRow, nId))
            return;
        const Result result = writeInScope(kind, op, nRow, nId);
        // The transaction is over: a refusal may be shown now.
        if (!result.bWritten) {
            ShowRefusal(result.sRefusal);
            return;
        }
        if (result.nId > 0 && result.nId != nId)
            m_grid->setnId(rp_Current, result.nId);
        // Set before the after hook: the row is already written, and an error in the hook does not
        // take that back.
        RV_bSuccess = true;
        if (op.after)
            op.after(nRow, result.nId > 0 ? result.nId : nId);
    } catch (const Q4Error& e) {
        if (onError)
            onError(procedure(kind), e);
        else
            G::ErrorLog(procedure(kind), QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

GridRowWriter::Result GridRowWriter::writeInScope(Kind kind, const Operation& op, qint32 nRow, qint32 nId)
{
    CAdo& ado = G::Ado();
    if (kind == Delete) {
        // Refused by another computer's lock, nothing runs and the result
        // stays refused without a text: RecLock has shown its message.
        Result result;
        CardLock::RunUnderLock(m_rows.sTable, nId, [&]() {
            result = writeRow(kind, op, ado, nRow, nId);
            return result.bWritten;
        });
        return result;
    }
    const bool parentMayBeNew = kind != Delete && bool(parentForWrite.forWrite);
    Result result;
    {
        TransactionScope scope(ado);
        // A parent that may be new is written first and in the same transaction, because the row
        // needs its id. No id means a refusal, and the scope ends without Commit.
        m_parentForRow = parentMayBeNew ? parentForWrite.forWrite(ado) : 0;
        if (parentMayBeNew && m_parentForRow <= 0)
            return Result::Refused();
        result = writeRow(kind, op, ado, nRow, nId);
        if (result.bWritten)
            scope.Commit();
    }
    // Outside the block, so the parent is announced only once the scope has closed with the row
    // written.
    if (result.bWritten && parentMayBeNew && parentForWrite.written)
        parentForWrite.written(m_parentForRow);
    return result;
}

GridRowWriter::Result GridRowWriter::writeRow(Kind kind, const Operation& op, CAdo& ado, qint32 nRow, qint32 nId)
{
    Result result;
    if (op.write)
        result = op.write(ado, nRow, nId);
    else if (kind == Insert)
        result = InsertRow(ado, nRow);
    else if (kind == Edit)
        result = EditRow(ado, nId);
    else
        result = DeleteRow(ado, nId);
    if (!result.bWritten || !op.extra)
        return result;
    // After an insert the extra step gets the new id. If it refuses, its result replaces the
    // row's, and writeInScope does not commit an insert or edit.
    const Result extra = op.extra(ado, nRow, result.nId > 0 ? result.nId : nId);
    return extra.bWritten ? result : extra;
}

qint32 GridRowWriter::ParentId() const
{
    if (m_parentForRow > 0)
        return m_parentForRow;
    return m_rows.parentId ? m_rows.parentId() : 0;
}

GridRowWriter::Result GridRowWriter::InsertRow(CAdo&, qint32 nRow)
{
    QStringList flds;
    QStringList vals;
    if (!m_rows.sParentField.isEmpty()) {
        flds << m_rows.sParentField;
        vals << QString::number(ParentId());
    }
    if (NewRowValues) {
        QString more;
        QString moreVals;
        NewRowValues(nRow, more, moreVals);
        if (!more.isEmpty()) {
            // Both may be comma lists and are added as a pair, so that names and values stay in
            // step: "a,b" with "1,2".
            flds << more;
            vals << moreVals;
        }
    }
    QString refusal;
    const qint32 id = m_grid->SendData_GridRow_To_Db(m_rows.sTable, QString(), flds.join(QLatin1Char(',')),
                                                     vals.join(QLatin1Char(',')), m_rows.sExcludedFlds, &refusal);
    return id > 0 ? Result::Written(id) : Result::Refused(refusal);
}

GridRowWriter::Result GridRowWriter::EditRow(CAdo&, qint32 nId)
{
    QString refusal;
    const qint32 written = m_grid->SendData_GridRow_To_Db(m_rows.sTable, keyCondition(nId), QString(), QString(),
                                                          m_rows.sExcludedFlds, &refusal);
    // 0 counts as written here, unlike in InsertRow, where an id above 0 is needed.
    return written >= 0 ? Result::Written() : Result::Refused(refusal);
}

GridRowWriter::Result GridRowWriter::DeleteRow(CAdo& ado, qint32 nId)
{
    return ado.RecDelete(m_rows.sTable, keyCondition(nId)) ? Result::Written() : Result::Refused();
}

void GridRowWriter::ShowRefusal(const QString& sRefusal)
{
    // A refusal without text stays silent, as after a lock whose message has already been shown.
    if (!sRefusal.isEmpty())
        Notice::show(QMessageBox::Warning, G::Ado().Translate(QStringLiteral("Operación Cancelada")), sRefusal);
}
