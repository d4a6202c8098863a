/*
 * Paints the grid's cells and row marker, decides whether the current cell may be edited, and
 * writes a finished edit back into its cell. Outside editing, rows are banded by the values of one
 * column, and the colours of the first two rows are remembered so that the bands don't jump when
 * the list moves by one record. Edits go through a text box or combo laid over the cell, and
 * Fusion closes it and stores its content.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "VbConvert.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace {

const QColor white(0xFF, 0xFF, 0xFF);
// The two colours of the grid's cells outside editing: the light one of
// every cell and of one band, the highlight of the other band.
const QColor colour3DLight(0xE3, 0xE3, 0xE3);
const QColor colour3DHighlight(0xF7, 0xF7, 0xF7);

QColor otherBand(const QColor& c)
{
    return c == colour3DHighlight ? colour3DLight : colour3DHighlight;
}

} // namespace

void CGrid::setRowsColorAltern(QVariant vColTitleOrNumber)
{
    // A title is handed to ColNumber_Transform before toInt reads the column. Column 0 turns the
    // bands off.
    if (vColTitleOrNumber.metaType().id() == QMetaType::QString)
        ColNumber_Transform(vColTitleOrNumber);
    m_rowsColorAltern = vColTitleOrNumber.toInt();
}

void CGrid::RowMarker_Draw(bool bActive)
{
    if (!m_fg || m_fg->Rows() == 0)
        return;
    const qint32 row = m_fg->Row();
    if (m_editing) {
        m_fg->setTextMatrix(row, 0, QString());
        return;
    }
    m_fg->setTextMatrix(row, 0, bActive ? QStringLiteral("8") : QStringLiteral("0"));
    // The font setters take no coordinates and act on the current cell, so the current column
    // moves to 0 first and stays there afterwards. In Marlett, a Windows symbol font, "8" shows as
    // an arrow.
    m_fg->setCol(0);
    m_fg->setCellFontBold(true);
    m_fg->setCellFontName(QStringLiteral("Marlett"));
}

void CGrid::CellsBackColor_Apply()
{
    if (!m_fg)
        return;
    m_fg->setRedraw(false);
    const QColor c = m_editing ? white : colour3DLight;
    // Neither the title row nor the grid's last row is painted.
    for (qint32 r = 1; r <= m_fg->Rows() - 2; ++r) {
        for (qint32 col = m_fg->FixedCols(); col < m_fg->Cols(); ++col)
            m_fg->setCellBackColorAt(r, col, c);
    }
    m_fg->setRedraw(true);
}

void CGrid::RowsColorAltern_Draw()
{
    try {
        if (!m_fg || m_fg->Rows() == 0 || m_editing || m_rowsColorAltern == 0)
            return;
        const qint32 bandCol = m_rowsColorAltern;
        m_fg->setRedraw(false);
        const qint64 firstData = m_fg->RowData(1);
        QColor start = colour3DLight;
        // RowData holds the record's position. One higher than before means that the old second
        // row is now first, so it brings its colour along: after rows A, B in light and highlight,
        // a step down starts with B in highlight.
        if (m_bandFirstColor.isValid() && firstData == m_bandFirstRowData + 1) {
            start = m_bandSecondColor;
        } else if (m_bandFirstColor.isValid() && firstData == m_bandFirstRowData - 1) {
            // One lower means that a new record came in above the old first row. It shares that
            // row's colour if the values match and takes the opposite one if not.
            start = m_fg->TextMatrix(1, bandCol) == m_bandFirstValue ? m_bandFirstColor : otherBand(m_bandFirstColor);
        }
        start = start == colour3DHighlight ? colour3DHighlight : colour3DLight;
        const QColor second = otherBand(start);
        // The first row takes the start colour, which carries the band of the
        // previous draw over a one-record move; each change of value flips it.
        QString last;
        QColor current = start;
        bool firstRow = true;
        for (qint32 r = 1; r <= m_fg->Rows() - 2; ++r) {
            const QString text = m_fg->TextMatrix(r, bandCol);
            if (firstRow) {
                current = start;
                firstRow = false;
            } else if (text != last) {
                current = current == start ? second : start;
            }
            for (qint32 c = m_fg->FixedCols(); c < m_fg->Cols(); ++c)
                m_fg->setCellBackColorAt(r, c, current);
            last = text;
            if (r == 1) {
                m_bandFirstRowData = m_fg->RowData(1);
                m_bandFirstColor = current;
                m_bandFirstValue = text;
            } else if (r == 2) {
                m_bandSecondColor = current;
                m_bandSecondValue = text;
            }
        }
        m_bandLastValue = last;
        m_bandLastColor = current;
        // Until some draw has had a second row, the first row's colour stands in for the second's.
        if (!m_bandSecondColor.isValid())
            m_bandSecondColor = m_bandFirstColor;
        m_fg->setRedraw(true);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("RowsColorAltern_Draw"), e);
    }
}

// True when the locks leave the current cell open. A single blank lock means no locks at all, and
// an excluded column is open whatever the locks hold. Otherwise one lock column that is empty, "0"
// or the "no" text is enough.
bool CGrid::EmptyColLocks_InRow()
{
    if (!m_fg || m_fg->Rows() == 0)
        return false;
    if (m_vColsLocks.size() == 1 && m_vColsLocks.first().trimmed().isEmpty())
        return true;
    for (const QString& excluded : std::as_const(m_vColsLocksExcluded)) {
        if (!excluded.trimmed().isEmpty() && qint32(vbVal(excluded)) == m_fg->Col())
            return true;
    }
    for (const QString& lock : std::as_const(m_vColsLocks)) {
        const QString text = m_fg->TextMatrix(m_fg->Row(), qint32(vbVal(lock)));
        if (text.isEmpty() || text == QLatin1String("0") || text == m_no)
            return true;
    }
    return false;
}

bool CGrid::CurrentCellEditable()
{
    return m_editing && EmptyColLocks_InRow() && !ColsDisabled_Check() && !EmptyColsRequiredToOpenCell_InRow();
}

// Does nothing unless the editing frame is visible, so callers can run it before any refill or
// repaint.
void CGrid::Fusion()
{
    try {
        if (!m_frameCk || !m_frameCk->isVisible() || !m_fg)
            return;
        const qint32 row = m_fg->Row();
        const qint32 col = m_fg->Col();
        QString text;
        bool changed = false;
        if (m_tb && m_tb->isVisible()) {
            const QString typed = m_tb->text();
            const bool accepted = completeByKind(col);
            // Read again because completeByKind may have rewritten the box; `typed` keeps the
            // original entry for the notice.
            text = m_tb->text();
            if (!accepted) {
                // Nothing is written; what the cell shows is for correcting.
                m_frameCk->hide();
                m_fg->setTextMatrix(row, col, text);
                setBorder(m_border);
                noticeDateRefused(typed);
                return;
            }
            changed = text != m_fg->TextMatrix(row, col);
        } else if (m_cb && m_cb->isVisible()) {
            text = m_cb->currentText();
            // A combo text that differs only in case doesn't count as a change.
            changed = text.compare(m_fg->TextMatrix(row, col), Qt::CaseInsensitive) != 0;
        }
        m_frameCk->hide();
        // Emptying a required column is dropped and the cell keeps its old text.
        if (changed && (!text.isEmpty() || !ColRequired(col))) {
            m_fg->setTextMatrix(row, col, text);
            if (col < m_rowContents.size())
                m_rowContents[col] = text;
            // Column 1 is read after the new text is in place, so an edit of column 1 itself
            // counts in this choice.
            Throw_RecOperation(m_fg->TextMatrix(row, 1).isEmpty() ? 0 : 2);
        }
        setBorder(m_border);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Fusion"), e);
    }
}
