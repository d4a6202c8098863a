/*
 * Reads, selects and moves between the grid's rows, keeping three things in step: the current row
 * of m_fg, the position of m_rs and m_selectedRecPos. Page_RowSelect is where they meet: it marks
 * the row, copies its cells to m_rowContents and fetches a neighbouring page when the selection
 * reaches an edge. nId_Go and ScrollData arrive there by relative moves. nId may walk through the
 * shared recordset to find an id, so it notes the position first and restores it before returning.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Q4Controls;

QString CGrid::CellText(qint32 nRow, QVariant vColTitleOrNumber)
{
    if (!m_fg || m_fg->Rows() == 0)
        return QString();
    if (!ColNumber_Transform(vColTitleOrNumber))
        return QString();
    // Row -1 stands for the current row. ColNumber_Transform has by now turned a title into its
    // column number in the same variable.
    return m_fg->TextMatrix(nRow == -1 ? m_fg->Row() : nRow, vColTitleOrNumber.toInt());
}

void CGrid::setCellText(qint32 nRow, QVariant vColTitleOrNumber, const QString& sText)
{
    if (!m_fg || !ColNumber_Transform(vColTitleOrNumber))
        return;
    m_fg->setTextMatrix(nRow == -1 ? m_fg->Row() : nRow, vColTitleOrNumber.toInt(), sText);
}

QVariant CGrid::RowContents(QVariant vColTitleOrNumber)
{
    try {
        // Called without a column, it gives the whole row as it was copied at the last selection,
        // not as the cells read now.
        if (!vColTitleOrNumber.isValid())
            return m_rowContents;
        ColNumber_Transform(vColTitleOrNumber);
        const qint32 col = vColTitleOrNumber.toInt();
        if (col < 0 || col >= m_rowContents.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        return m_rowContents[col];
    } catch (const Q4Error& e) {
        raise(QStringLiteral("RowContents(Get)"), e);
    }
}

void CGrid::setRowContents(QVariant vColTitleOrNumber, const QVariant& vValue)
{
    try {
        requireSetup();
        ColNumber_Transform(vColTitleOrNumber);
        const qint32 col = vColTitleOrNumber.toInt();
        if (col < 0 || col >= m_rowContents.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        // The cell and the copy are both written, so that RowContents gives the new value without
        // another selection.
        m_fg->setTextMatrix(m_fg->Row(), col, vbText(vValue));
        m_rowContents[col] = vValue;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("RowContents(Let)"), e);
    }
}

qint32 CGrid::Row() const
{
    return m_fg ? m_fg->Row() : 0;
}

qint32 CGrid::Rows() const
{
    return m_fg ? m_fg->Rows() : 0;
}

void CGrid::RowRemove(qint32 nIndex)
{
    if (m_fg)
        m_fg->RemoveItem(nIndex);
}

qint32 CGrid::positionInRecordset() const
{
    return m_rs && m_rs->State() == adStateOpen ? m_rs->AbsolutePosition() : -1;
}

void CGrid::restorePosition(qint32 pos)
{
    if (!m_rs || m_rs->State() != adStateOpen || m_rs->AbsolutePosition() == pos)
        return;
    // A position below 1 is no record, and the recordset is then sent past its end. With 20
    // records and record 5 current, it moves 20 - 5 + 1 = 16 forward, to 21, one after the last.
    if (pos >= 1)
        m_rs->setAbsolutePosition(pos);
    else if (m_rs->RecordCount() > 0)
        m_rs->Move(qint32(m_rs->RecordCount() - m_rs->AbsolutePosition() + 1));  // back to EOF
}

qint32 CGrid::nId(eRecPos Pos)
{
    const qint32 remembered = positionInRecordset();
    try {
        if (!m_fg || m_fg->Rows() == 0)
            return 0;
        qint32 id = 0;
        auto cellId = [this](qint32 row) { return qint32(vbVal(m_fg->TextMatrix(row, 1))); };
        switch (Pos) {
        case rp_Current: id = cellId(m_fg->Row()); break;
        case rp_FirstInPage: id = cellId(m_fg->FixedRows()); break;
        // Steps back over the blank row that closes the page: with 12 rows, 0 is the header, 11
        // the blank one and 10 the last record.
        case rp_LastInPage: id = cellId(m_fg->Rows() - 2); break;
        case rp_FirstInRs:
        case rp_LastInRs:
            if (m_rs && m_rs->State() == adStateOpen && m_rs->RecordCount() > 0) {
                Pos == rp_FirstInRs ? m_rs->MoveFirst() : m_rs->MoveLast();
                id = qint32(vbVal(vbText(m_rs->Value(0))));
            }
            break;
        case rp_MaxInRs:
        case rp_MinInRs: {
            // Asked of the database with the grid's own FROM and WHERE, not of m_rs, so a record
            // added after m_rs was opened is found as well. The lookup after an insert relies on
            // this.
            QString sql = m_sql;
            const QString from = db().SQL_GetPart(sql, sp_From);
            const QString where = db().SQL_GetPart(sql, sp_Where);
            const QVariant field = ColsDbFlds_Get(0);
            id = Pos == rp_MaxInRs ? db().GetMax(from, field, where) : db().GetMin(from, field, where);
            break;
        }
        }
        restorePosition(remembered);
        return id;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("nId"), e);
    }
}

void CGrid::setnId(eRecPos Pos, qint32 nNewId)
{
    if (Pos != rp_Current) {
        Notice::show(QMessageBox::Warning, QStringLiteral("CGrid::nId(Let)"),
                     CEntry::Translate(QStringLiteral("Operación no permitida.")));
        return;
    }
    // Changes only the text of the id cell; no record is written.
    if (m_fg && m_fg->Rows() > 0)
        m_fg->setTextMatrix(m_fg->Row(), 1, QString::number(nNewId));
}

void CGrid::nId_Go(eGoTo nPos, qint32 nId_Selected)
{
    if (!m_fg)
        return;
    switch (nPos) {
    case go_Selected: FFO_Find(1, QString::number(nId_Selected), false, false); break;
    // A step off either end needs no check here, because Page_RowSelect turns a row outside the
    // grid into row 1.
    case go_Next: Page_RowSelect(m_fg->Row() + 1); break;
    case go_Prev: Page_RowSelect(m_fg->Row() - 1); break;
    case go_FirstInPage: Page_RowSelect(1); break;
    case go_LastInPage: Page_RowSelect(m_fg->Rows() - 2); break;
    case go_FirstInRs: Page_Movement(36); break;
    case go_LastInRs: Page_Movement(35); break;
    }
}

void CGrid::Page_RowSelect(qint32 nRow)
{
    try {
        if (!m_fg || m_fg->Rows() < 2)
            return;
        const qint32 count = RecordsQy();
        // Kept between 1 and the number of records, which may have shrunk since the last
        // selection; with no records it ends at 0.
        if (m_selectedRecPos == 0)
            m_selectedRecPos = 1;
        if (m_selectedRecPos > count)
            m_selectedRecPos = count;
        qint32 row = nRow;
        // One pass wipes the old marker from column 0 and, for nRow -1, finds the row that shows
        // the remembered record.
        for (qint32 r = 1; r < m_fg->Rows(); ++r) {
            m_fg->setTextMatrix(r, 0, QString());
            if (nRow == -1 && m_fg->RowData(r) == m_selectedRecPos && m_selectedRecPos > 0)
                row = r;
        }
        if (row < 1 || row > m_fg->Rows() - 1)
            row = 1;
        const bool redraw = m_fg->Redraw();
        m_fg->setRedraw(false);
        m_fg->setRow(row);
        // RowData is the record's position in the recordset, or 0 for a row without a record. On
        // such a row neither m_rs nor m_selectedRecPos moves, so the last real record stays
        // remembered.
        const qint64 data = m_fg->RowData(row);
        if (data > 0 && m_rs && m_rs->State() == adStateOpen && !m_rs->Eof() && data <= count)
            m_rs->setAbsolutePosition(qint32(data));
        if (data != 0)
            m_selectedRecPos = qint32(data);
        RowMarker_Draw(FocusInAnyGridCtl());
        m_rowContents = QVariantList(m_fg->Cols());
        for (qint32 c = 1; c < m_fg->Cols(); ++c)
            m_rowContents[c] = m_fg->TextMatrix(row, c);
        if (!m_fg->RowIsVisible(row))
            m_fg->setTopRow(row);

        // Row 1 fetches earlier records if its own is not the first. At the bottom, with 10 rows
        // per page, the fetch comes on row 11: of 13 rows when a blank one closes the page, of 12
        // when not. Both cases pass row 10 for the new page, 13 - 3 or 12 - 2.
        const qint32 rows = m_fg->Rows();
        if (row == 1 && m_fg->RowData(1) > 1) {
            Page_Display(-3, 2, m_sql);
        } else if (!m_dontPutLastEmptyRow && rows == row + 2 && row == m_rowsPerPage + 1) {
            Page_Display(-2, rows - 3, m_sql);
        } else if (m_dontPutLastEmptyRow && rows == row + 1 && row == m_rowsPerPage + 1) {
            Page_Display(-2, rows - 2, m_sql);
        }
        Q_UNUSED(redraw);
        m_fg->setRedraw(true);
        Throw_RecInfo();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Page_RowSelect"), e);
    }
}

void CGrid::ScrollData(qint16 nDirection)
{
    if (m_inScrollData || !m_fg)
        return;
    // The loop below handles events, and those could call this method again; the flag turns such
    // calls away.
    m_inScrollData = true;
    try {
        do {
            if (nDirection == 1 || nDirection == 2) {
                m_fg->setRedraw(false);
                m_fg->setScrollBars(3);
                if (nDirection == 1 && m_fg->LeftCol() + 1 < m_fg->Cols())
                    m_fg->setLeftCol(m_fg->LeftCol() + 1);
                else if (nDirection == 2 && m_fg->FixedCols() < m_fg->LeftCol())
                    m_fg->setLeftCol(m_fg->LeftCol() - 1);
                m_fg->setScrollBars(0);
                m_fg->setRedraw(true);
                // Leaves the loop, so a sideways scroll moves one column per call even while the
                // button is held.
                break;
            }
            if (nDirection == 3) {
                const bool lastRow = m_fg->Row() == m_fg->Rows() - 1;
                if (m_dontPutLastEmptyRow && lastRow) {
                    QCoreApplication::processEvents();
                    QCoreApplication::processEvents();
                } else if (nId(rp_Current) > 0) {
                    nId_Go(go_Next);
                }
            } else if (nDirection == 4) {
                nId_Go(go_Prev);
            }
            // Needed for the button's release to be noticed: while it stays down, the loop keeps
            // moving row by row and the screen follows.
            QCoreApplication::processEvents();
        } while (QGuiApplication::mouseButtons() & Qt::LeftButton);
    } catch (const Q4Error& e) {
        m_inScrollData = false;
        raise(QStringLiteral("ScrollData"), e);
    }
    m_inScrollData = false;
}
