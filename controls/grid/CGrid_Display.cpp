/*
 * Fetches the list's records, formats them and shows them one page at a time. Page_Display is the
 * centre: loading, refreshing, paging keys and resizing all reach it, and it works out the first
 * record, fetches if needed and calls fillPage. Each filled row keeps its record's position in
 * RowData, from which paging, banding and the record counter work out where the grid stands. The
 * first-record offset counts from 0 while those positions count from 1, which explains most of the
 * small corrections in the arithmetic.
 */
#include "CGrid.h"

#include "DecimalText.h"
#include "FlexGrid.h"
#include "LocaleSettings.h"
#include "Q4Controls/CEntry.h"
#include "Q4Controls/MTasks.h"
#include "MTasks.h"
#include "VbConvert.h"
#include "VbVariant.h"

#include <QLayout>
#include <QTimer>

#include <cmath>

using namespace Q4Controls;

namespace {

// Zero isn't empty: a number of these types counts as a value, whatever it is.
bool isEmptyValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    // A number always has a text; a text is looked at as it is.
    if (vbIsWholeNumberType(v) || v.typeId() == QMetaType::Double)
        return false;
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->isEmpty();
    return vbText(v).isEmpty();
}

qint64 wholeNumber(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong)
        return *static_cast<const qint64*>(v.constData());
    if (v.typeId() == QMetaType::Int)
        return *static_cast<const int*>(v.constData());
    // A value of another type is read from its text and rounded to the nearest whole number.
    return vbIsWholeNumberType(v) ? v.toLongLong() : qint64(std::llround(vbVal(vbText(v))));
}

// A time kept as hhmm in a number, as "hh:mm".
QString timeText(const QVariant& v)
{
    const qint64 n = wholeNumber(v);
    // Up to four digits, 930 splits into 9 and 30 and gives "09:30".
    if (n >= 0 && n <= 9999) {
        // Every row has one: written digit by digit.
        QString text(5, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        decimalDigitsBefore(out + 2, quint64(n / 100), 2);
        out[2] = u':';
        decimalDigitsBefore(out + 5, quint64(n % 100), 2);
        return text;
    }
    // Longer numbers keep all their hour digits: 12345 gives "123:45".
    const QString digits = n >= 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    return digits.left(digits.size() - 2) + QLatin1Char(':') + digits.right(2);
}

QString numberText(const QVariant& v, float decimals)
{
    return ::Fmt_NuText(v, decimals);
}

// Whether the value's text has the eight characters of a stored day; the
// number of a day is told so without writing it.
bool hasDayLength(const QVariant& v)
{
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        const qint64 n = wholeNumber(v);
        // The minus sign counts as a character, so a negative number needs only seven digits to
        // reach eight.
        return (n >= 10000000 && n <= 99999999) || (n >= -9999999 && n <= -1000000);
    }
    return vbText(v).size() == 8;
}

} // namespace

qint32 CGrid::pageParameter() const
{
    if (!m_fg)
        return 0;
    // Rows are 270 twips high unless the font needs more.
    const qint32 rowHeight = qMax<qint32>(270, m_fg->RowHeight());
    // A height of 5400 twips with rows of 270 gives 20 - 2 = 18. fillPage shows one record more
    // than this figure.
    return m_fg->HeightTwips() / rowHeight - 2;
}

bool CGrid::EmptyGrid() const
{
    return !m_rs || m_rs->State() != adStateOpen || !m_fg || m_fg->Rows() == 0 || m_rs->RecordCount() == 0;
}

qint32 CGrid::RecordsQy() const
{
    return m_rs && m_rs->State() == adStateOpen ? m_rs->RecordCount() : 0;
}

QString CGrid::cellFormat(qint32 col, const QVariant& value) const
{
    switch (ColCtl(col)) {
    case ctl_Check: {
        if (isEmptyValue(value))
            return m_no;
        bool ok = false;
        const bool b = vbToBool(value, &ok);
        // A value that can't be read as a boolean shows as "no".
        return ok && b ? m_yes : m_no;
    }
    case ctl_MonthDate: {
        const QString s = vbText(value);
        // The year comes first in the stored text: 202403 shows as "03/2024". Another length shows
        // nothing.
        return s.size() == 6 ? s.mid(4, 2) + QLatin1Char('/') + s.left(4) : QString();
    }
    case ctl_Date:
        return hasDayLength(value) ? ::Fmt_DateNumText(value, CEntry::Lang()) : QString();
    case ctl_Time: {
        return isEmptyValue(value) ? QString() : timeText(value);
    }
    case ctl_Integer: {
        if (isEmptyValue(value))
            return QString();
        // With a width above 1 in the column's numeric setting, the number is padded with zeros:
        // 42 at width 4 gives "0042". Otherwise it is formatted without decimals.
        const qint32 digits =
            !m_colsNumeric.isEmpty() && col < m_vColsNumeric.size() ? qint32(vbVal(m_vColsNumeric[col])) : 0;
        if (digits > 1)
            return QStringLiteral("%1").arg(qint64(std::llround(vbVal(vbText(value)))), digits, 10, QLatin1Char('0'));
        return numberText(value, 0);
    }
    case ctl_Money:
    case ctl_Decimal2:
        return isEmptyValue(value) ? QString() : numberText(value, 2);
    case ctl_Decimal3:
        return isEmptyValue(value) ? QString() : numberText(value, 3);
    default:
        // Most cells are texts, shown as they are.
        if (value.typeId() == QMetaType::QString)
            return *static_cast<const QString*>(value.constData());
        return value.isNull() ? QString() : vbText(value);
    }
}

void CGrid::SendData_Db_To_Grid()
{
    try {
        requireSetup();
        // An open edit is written back first, while its row is still in the grid.
        Fusion();
        QString sql;
        QString replacing;
        // The receiver fills both texts. If `sql` stays empty, the statement already held is shown
        // again.
        emit evtBuildSQL(sql, replacing);
        setColsDbFlds_Replace(replacing);
        if (!sql.isEmpty()) {
            // The aliases are taken from the statement as it was built, before SQL_Lang changes
            // it.
            ColsAliases_Set(sql);
            setSQL(SQL_Lang(sql));
            m_baseSql = m_sql;
        }
        Page_Display(0, -1, m_sql);
        if (m_colsToGdSize && m_fg->Rows() > 0) {
            qint32 total = 0;
            for (qint32 c = 0; c < m_fg->Cols(); ++c)
                total += m_fg->ColWidth(c);
            // The columns are stretched only when they leave free room beyond the 200 twips that
            // applyColumnWidths also sets aside.
            if (m_fg->WidthTwips() - 200 > total)
                ColsToFullSize();
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SendData_Db_To_Grid"), e);
    }
}

void CGrid::RefreshData()
{
    if (!m_fg)
        return;
    if (vColsAliases.isEmpty() && !m_sql.isEmpty()) {
        ColsAliases_Set(m_sql);
        setSQL(SQL_Lang(m_sql));
    }
    // A filled grid is fetched again at its present position; an empty one starts from the first
    // record.
    if (m_fg->Rows() > 0)
        Page_Display(-1, -1, QString());
    else
        Page_Display(0, -1, m_sql);
}

void CGrid::CleanAll()
{
    // Must come before the rows go, since it writes to the current row.
    Fusion();
    if (m_fg)
        m_fg->setRows(0);
    emit evtRecInfo(0, 0, 0, 0);
}

// Returns true when the settings don't allow a display, after reporting the first reason found. A
// crosstab is excused from the width percentages because applyColumnWidths gives its columns a
// fixed width.
bool CGrid::developerStop(bool transform)
{
    if (m_sql.isEmpty()) {
        GridDevMessage(0, true);
        return true;
    }
    if (!transform && m_colsWidthPercent.isEmpty()) {
        GridDevMessage(3, true);
        return true;
    }
    if (!m_colsNumeric.isEmpty() && m_vColsNumeric.size() < m_fg->Cols() - 1) {
        GridDevMessage(7, true);
        return true;
    }
    return false;
}

void CGrid::fetch(const QString& sql, bool async)
{
    if (m_rs->State() == adStateOpen)
        m_rs->Close();
    emit evtMessageToParent(CEntry::Translate(QStringLiteral("Elaborando Listado...")));
    if (async) {
        // While this is set, Page_Display returns false at once. It is cleared on any exception
        // too, or the grid would refuse every later display.
        m_waitingForFetch = true;
        try {
            db().GetRsPaged(sql, m_rs, true);
        } catch (...) {
            m_waitingForFetch = false;
            throw;
        }
        m_waitingForFetch = false;
    } else {
        db().GetRsPaged(sql, m_rs, false);
    }
    m_rsProgress = m_rs->RecordCount();
    emit evtRsProgress(m_rsProgress);
    emit evtMessageToParent(CEntry::Translate(QStringLiteral("Listado obtenido")));
}

// Shows the page that starts at offset nFirstRec and returns true only if the grid was filled. The
// values -3 and -2 move the start one record back or forward, and -1 fetches again around the
// present position. An empty sSQL with a plain offset pages through the recordset already open.
bool CGrid::Page_Display(qint32 nFirstRec, qint32 nRowToSelect, const QString& sSQL, bool bAsync)
{
    QString field;
    QString value;
    // A display asked for while an earlier one waits for its rows would
    // refill the grid under it.
    if (m_waitingForFetch)
        return false;
    try {
        requireSetup();
        QString sql = sSQL;
        qint32 row = nRowToSelect;
        const qint32 p = m_rowsPerPage > 0 ? m_rowsPerPage : pageParameter();
        if (nFirstRec == -3) {
            m_firstRec -= 1;
        } else if (nFirstRec == -2) {
            m_firstRec += 1;
        } else if (nFirstRec == -1) {
            row = m_fg->Row();
            sql = m_sql;
            const qint32 count = RecordsQy();
            const qint32 pos1 = qint32(m_fg->RowData(1));
            // Near the end the page is pulled back to stay full: with 100 records, a page of 18
            // and record 90 on top, 10 < 18 gives offset 82. With record 40 on top the offset is
            // 39, the same record.
            m_firstRec = count - pos1 < p && p < count ? count - p : pos1 - 1;
        } else {
            m_firstRec = nFirstRec;
        }
        if (!sql.isEmpty())
            setSQL(sql);
        const bool transform = sqlTraits().crosstab;
        bool shown = false;
        if (!developerStop(transform)) {
            emit evtChangeSql(m_sql);
            m_fg->setRedraw(false);
            // A new statement, a relative move or a closed recordset needs a fetch; the paging
            // keys avoid it by passing an offset and no statement.
            if (!sql.isEmpty() || nFirstRec < 0 || m_rs->State() != adStateOpen)
                fetch(m_sql, bAsync);
            const qint32 count = m_rs->RecordCount();
            // A negative row also sends the display back to the first record.
            if (m_firstRec > count || row < 0 || m_firstRec < 0)
                m_firstRec = 0;
            // Each field needs a control type. A crosstab is let through with its types cleared,
            // while another list stops here, with redraw switched on again.
            if (m_rs->FieldCount() > m_colsCtlType.size()) {
                if (!transform) {
                    GridDevMessage(4, true);
                    m_fg->setRedraw(true);
                    emit evtAfterDisplay();
                    return false;
                }
                m_colsCtlType.clear();
                m_colsCtl = {0};
            }
            m_rowsPerPage = pageParameter();
            if (count > 0) {
                m_rs->MoveFirst();
                m_rs->Move(m_firstRec);
            }
            fillPage(transform, row);
            shown = true;
        }
        m_fg->setRedraw(true);
        emit evtAfterDisplay();
        return shown;
    } catch (const Q4Error& e) {
        // Redraw was off during the fill; without this the grid would stay frozen after an error.
        if (m_fg)
            m_fg->setRedraw(true);
        raise(QStringLiteral("Page_Display"), e,
              QStringLiteral("Grid: ") + (m_fg ? m_fg->objectName() : QString()) + QStringLiteral("\r\nSQL=") + m_sql
                  + QStringLiteral("\r\nCONTROL: ") + field + QStringLiteral(" VALOR ASIGNADO: ") + value);
    }
}

// Rebuilds the whole grid from the recordset's current record on, so the caller must have moved
// there and set m_rowsPerPage. Column 0 is the marker and field i - 1 goes to column i.
void CGrid::fillPage(bool transform, qint32 rowToSelect)
{
    const qint32 fields = m_rs->FieldCount();
    m_fg->setCols(fields + 1);
    m_fg->setRows(1);
    // The extra row gives the grid a row beside the title while that one becomes fixed; it is
    // dropped again two lines on.
    m_fg->AddItem(m_defaultDataForLastLine);
    m_fg->setFixedRows(1);
    m_fg->setRows(1);
    if (m_dontPutLastEmptyRow && m_rs->Eof()) {
        // No rows at all, not even titles. Other methods take Rows() == 0 as nothing to work on.
        m_fg->setRows(0);
    } else {
        m_fg->setColWidth(0, 220);
        for (qint32 i = 1; i < m_fg->Cols(); ++i) {
            m_fg->setTextMatrix(0, i, i - 1 < vColsAliases.size() ? vColsAliases[i - 1] : m_rs->columns()[i - 1].name);
            m_fg->setColAlignment(i, ColCtl(i) == ctl_Text || ColCtl(i) == ctl_Combo || ColCtl(i) == ctl_ComboSearch
                                             || ColCtl(i) == ctl_SubAccount
                                         ? FlexGrid::flexAlignLeftCenter
                                         : FlexGrid::flexAlignGeneral);
        }
    }
    const qint32 count = m_rs->RecordCount();
    qint32 added = 0;
    if (m_fg->Rows() > 0) {
        // One record more than m_rowsPerPage; Throw_RecInfo counts pages with the same extra one.
        while (!m_rs->Eof() && added < m_rowsPerPage + 1) {
            const AdoRow& record = m_rs->currentRow();
            const qint32 r = m_fg->Rows();
            m_fg->setRows(r + 1);
            // A record shorter than the field count gets its missing cells formatted from an empty
            // value.
            for (qint32 i = 1; i <= fields; ++i)
                m_fg->setTextMatrix(r, i, i - 1 < record.size() ? cellFormat(i, record.at(i - 1)) : cellFormat(i, QVariant()));
            m_fg->setRowData(r, m_rs->AbsolutePosition());
            m_rs->MoveNext();
            ++added;
            // Reports only whole multiples of ten percent of the full record count: with 50
            // records, every fifth row. 100 is sent as 0.
            if (count > 0 && (100 * added) % count == 0 && ((100 * added / count) % 10) == 0) {
                const qint32 percent = 100 * added / count;
                emit evtProgressPercent(percent == 100 ? 0 : percent);
            }
        }
        if (!m_dontPutLastEmptyRow)
            m_fg->AddItem(m_defaultDataForLastLine);
    }
    if (m_statsGrid)
        ColsNumbersAsMonths();
    applyColumnWidths(transform);
    if (m_colsFixed < m_fg->Cols())
        m_fg->setFixedCols(m_colsFixed);
    if (m_vColsDbFlds.isEmpty())
        ColsDbFlds_AutoSet();
    // The order matters: the bands need the positions stored above, and the counter reads the row
    // that Page_RowSelect has just chosen.
    RowsColorAltern_Draw();
    Page_RowSelect(rowToSelect);
    Throw_RecInfo();
}

void CGrid::applyColumnWidths(bool transform)
{
    if (transform) {
        const qint32 w = m_rs->RecordCount() == 0 ? 1000 : 1500;
        for (qint32 i = 1; i < m_fg->Cols(); ++i)
            m_fg->setColWidth(i, w);
        return;
    }
    // Widths already worked out are reused unless there are too few of them or the columns must
    // follow the grid's size.
    const bool recompute = m_colsWidthApplied.size() < m_vColsWidthPercent.size() + 1 || m_colsToGdSize;
    if (recompute)
        m_colsWidthApplied = QVector<qint32>(m_vColsWidthPercent.size() + 1, 0);
    const double room = m_fg->WidthTwips() - 200 - m_fg->ColWidth(0);
    const WidthPercents& percents = recompute ? widthPercents() : m_widthPercents;
    for (qint32 i = 1; i < m_fg->Cols(); ++i) {
        if (i - 1 >= m_vColsWidthPercent.size())
            break;
        // With 8420 twips of grid and 220 for the marker, 8000 are left, so 25 percent gives 2000.
        if (recompute)
            m_colsWidthApplied[i] = percents.zero[i - 1] ? 0 : qint32(std::lround(room * percents.values[i - 1] / 100.0));
        m_fg->setColWidth(i, m_colsWidthApplied.value(i));
    }
}

// Parsing depends on the locale's separators, so the kept result is valid only while the texts and
// both separators are unchanged. The reference returned is to that kept copy, which a later call
// may rewrite.
const CGrid::WidthPercents& CGrid::widthPercents() const
{
    WidthPercents& p = m_widthPercents;
    const QChar decimalSign = LocaleSettings::decimalSeparator();
    const QChar groupMark = LocaleSettings::thousandsSeparator();
    if (p.texts == m_vColsWidthPercent && p.decimalSign == decimalSign && p.groupMark == groupMark
        && p.values.size() == m_vColsWidthPercent.size())
        return p;
    p = {m_vColsWidthPercent, decimalSign, groupMark, {}, {}};
    for (const QString& text : m_vColsWidthPercent) {
        const QString pct = text.trimmed();
        double percent = 0;
        // The right side runs only if the locale can't read the text: "12,5" then becomes 12.5,
        // and an unreadable text 0.
        vbLocaleNumber(pct, percent) || (percent = QString(pct).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        p.values << percent;
        p.zero << (pct == QLatin1String("0"));
    }
    return p;
}

// The codes are the Windows virtual keys: 36 Home, 35 End, 33 Page Up and 34 Page Down. Another
// key changes nothing.
void CGrid::Page_Movement(qint32 nKeyCode)
{
    try {
        if (!m_fg || m_fg->Rows() == 0)
            return;
        const qint32 count = RecordsQy();
        const qint32 p = m_rowsPerPage;
        const qint32 rows = m_fg->Rows();
        const qint32 pos1 = qint32(m_fg->RowData(1));
        m_fg->setRedraw(false);
        switch (nKeyCode) {
        case 36:
            Page_Display(0, 1, QString());
            break;
        case 35:
            if (count < p + 2)
                Page_Display(0, rows - 2, QString());
            else
                Page_Display(count - p, m_editing ? rows - 2 : rows - 3, QString());
            break;
        case 33:
            // The page above ends just before the present top: with a page of 18 and record 20 on
            // top, offset 0 shows records 1 to 19.
            Page_Display(qMax(0, pos1 - p - 2), 2, QString());
            break;
        case 34:
            // When too little would be left below, the last 18 records are shown instead: with 40
            // records and record 20 on top, 2 < 18 gives offset 22.
            if (count - p - pos1 < p)
                Page_Display(qMax(0, count - p), 2, QString());
            else
                Page_Display(pos1 + p, 2, QString());
            break;
        default:
            break;
        }
        m_fg->setRedraw(true);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Page_Movement"), e);
    }
}

void CGrid::Throw_RecInfo()
{
    try {
        if (EmptyGrid()) {
            emit evtRecInfo(0, 0, 0, 0);
            return;
        }
        const qint32 count = m_rs->RecordCount();
        const qint32 per = m_rowsPerPage + 1;
        // Rounds up: 40 records at 19 a page give 58 / 19 = 3 pages.
        const qint32 pages = per > 0 ? (count + per - 1) / per : 0;
        const qint32 row = m_fg->Row();
        const qint32 above = qint32(m_fg->RowData(row - 1));
        // The position of the row above sets the page: 19 / 19 + 1 = 2 for record 20. On the entry
        // line after the last record, or with no record in row 1, the last page is reported.
        const qint32 page = above == count || m_fg->RowData(1) == 0 ? pages : above / per + 1;
        emit evtRecInfo(qint32(m_fg->RowData(row)), RecordsQy(), page, pages);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("Throw_RecInfo"), e);
    }
}

void CGrid::FgHeightAdjust()
{
    try {
        if (!m_fg || m_fg->RowHeightMin() == 0)
            return;
        // A grid a layout places keeps the height the layout gives it.
        QWidget* container = m_fg->parentWidget();
        if (container && container->layout() && container->layout()->indexOf(m_fg) >= 0)
            return;
        const qint32 h = m_fg->RowHeightMin();
        // Cuts the height to whole rows plus 50 twips: 5000 with rows of 270 becomes 18 * 270 + 50
        // = 4910. Run again, 4910 stays 4910, so each paint can call it.
        m_fg->setHeightTwips(h * (m_fg->HeightTwips() / h) + 50);
    } catch (const Q4Error& e) {
        raise(QStringLiteral("FgHeightAdjust"), e);
    }
}

void CGrid::FormCurrent_Load()
{
    m_formLoaded = true;
}

void CGrid::FormCurrent_Activate()
{
    // Set before the pending refresh, and it also ends the immediate redisplay in
    // FormCurrent_Resize.
    m_formActivated = true;
    PendingRefresh_Apply();
}

void CGrid::FormCurrent_Resize()
{
    // Leaves the new page size to FormCurrent_Paint, which refills the grid only when this flag is
    // set.
    m_resizePending = true;
    if (!m_formActivated && m_fg && m_fg->Rows() > 0 && !m_sql.isEmpty())
        Page_Display(0, 1, QString());
    setEditing(false);
    schedulePaint();
}

void CGrid::FormCurrent_Paint()
{
    if (!m_fg)
        return;
    Fusion();
    // Must come before pageParameter, which works from the adjusted height.
    FgHeightAdjust();
    if (m_fg->Rows() > 0 && m_resizePending && m_rs && m_rs->State() == adStateOpen) {
        m_rowsPerPage = pageParameter();
        const qint32 count = m_rs->RecordCount();
        const qint32 pos1 = qint32(m_fg->RowData(1));
        if (count - pos1 < m_rowsPerPage && m_rowsPerPage < count)
            Page_Display(count - m_rowsPerPage + 1, -1, QString());
        else
            Page_Display(qMax(pos1, 0), -1, QString());
    }
    m_resizePending = false;
    setBorder(m_border);
}
