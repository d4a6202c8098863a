#include "CGrid.h"

#include "FlexGrid.h"
#include "Q4Controls/MTasks.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include <QGuiApplication>

using namespace Q4Controls;

namespace {

// A number typed by the user, in the suite's number settings, as SQL
// writes it; "0" for a text that is no number.
QString sqlNumber(const QString& text)
{
    double v = 0;
    if (!vbLocaleNumber(text, v))
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

} // namespace

QString CGrid::findCriterion(qint32 col, const QString& text, bool completeWord, bool internalWords) const
{
    const QString field = QLatin1Char('[') + m_fg->TextMatrix(0, col) + QLatin1Char(']');
    const QString upper = text.toUpper();
    switch (ColCtl(col)) {
    case ctl_Text:
    case ctl_Combo:
    case ctl_ComboSearch: {
        QString pattern = upper;
        if (!completeWord)
            pattern = internalWords ? QLatin1Char('%') + upper + QLatin1Char('%') : upper + QLatin1Char('%');
        return field + QStringLiteral(" LIKE ") + sqlQuote(pattern);
    }
    case ctl_Check:
        return field + QStringLiteral(" = ")
            + (upper == QLatin1String("0") || upper == QLatin1String("NO") ? QStringLiteral("0") : QStringLiteral("1"));
    case ctl_MonthDate:
    case ctl_Date:
        return field + QStringLiteral(" = ")
            + QString::number(qint64(vbVal(vbText(MTasks::Fmt_DateTime(efd_Date_StrToNum, text)))));
    case ctl_Time:
        return field + QStringLiteral(" = ")
            + QString::number(qint64(vbVal(vbText(MTasks::Fmt_DateTime(efd_Time_StrToNum, text)))));
    default:
        return field + QStringLiteral(" = ") + sqlNumber(text);
    }
}

qint32 CGrid::FFO_Find(QVariant vColTitleOrNumber, const QString& sText, bool bCompleteWord, bool bInternalWords)
{
    QString criterion;
    qint32 kind = 0;
    try {
        if (EmptyGrid())
            return 0;
        if (!ColNumber_Transform(vColTitleOrNumber))
            return 0;
        const qint32 col = vColTitleOrNumber.toInt();
        if (col < 1 || col >= m_fg->Cols())
            return 0;
        kind = ColCtl(col);
        criterion = findCriterion(col, sText, bCompleteWord, bInternalWords);
        const qint32 after = qint32(m_fg->RowData(m_fg->Row()));
        const qint32 found = m_rs->Find(criterion, after);
        if (found == 0)
            return 0;
        const qint32 n = m_rs->RecordCount();
        const qint32 p = m_rowsPerPage;
        if (n - found + 2 < p)
            Page_Display(qMax(0, n - p), p < n ? p + found - n : found, QString());
        else if (found > 1)
            Page_Display(found - 2, 2, QString());
        else
            Page_Display(0, 1, QString());
        Throw_RecInfo();
        return found;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("FFO_Find"), e,
              QStringLiteral("sWhere: ") + criterion + QStringLiteral("\r\nnColsCtlType(vColTitleOrNumber): ")
                  + QString::number(kind));
    }
}

QVariant CGrid::fieldAt(qint32 pos, qint32 field)
{
    m_rs->setAbsolutePosition(pos);
    return m_rs->Value(field);
}

void CGrid::FFO_OrderBy(qint32 nCol)
{
    try {
        if (RecordsQy() <= 1 || nCol < 1 || nCol >= m_fg->Cols())
            return;
        const qint32 id = nId(rp_Current);
        const qint32 remembered = positionInRecordset();
        const QVariant last = fieldAt(m_rs->RecordCount(), nCol - 1);
        const QVariant first = fieldAt(1, nCol - 1);
        restorePosition(remembered);
        bool ascending = false;
        switch (ColCtl(nCol)) {
        case ctl_Text:
        case ctl_Combo:
        case ctl_ComboSearch:
            ascending = vbText(first).trimmed().compare(vbText(last).trimmed(), Qt::CaseInsensitive) > 0;
            break;
        case ctl_Check: {
            const int f = vbToBool(first) ? -1 : 0;
            const int l = vbToBool(last) ? -1 : 0;
            ascending = f > l;
            break;
        }
        default: ascending = vbVal(vbText(first)) > vbVal(vbText(last)); break;
        }
        const qsizetype top = m_sql.indexOf(QLatin1String(" TOP "), 0, Qt::CaseInsensitive);
        if (top >= 0 && vbVal(m_sql.mid(top + 5).trimmed()) <= RecordsQy())
            return;
        const QString field = ColsDbFlds_Get(nCol - 1).toString();
        const QString sql = SQL_Builder(m_sql, QString(), QString(), field + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
        Page_Display(0, -1, sql);
        FFO_Find(1, QString::number(id), false, false);
        Throw_RecInfo();
    } catch (const Q4Error& e) {
        raise(QStringLiteral("FFO_OrderBy"), e);
    }
}

void CGrid::FFO_Apply(const QString& sTop, const QString& sWhere, const QString& sOrderBy)
{
    // The filter narrows the screen's own condition (a client's invoices,
    // a branch) instead of replacing it, and replaces only an earlier filter.
    const QString base = m_baseSql.isEmpty() ? m_sql : m_baseSql;
    QString baseSql = base;
    const QString own = db().SQL_GetPart(baseSql, sp_Where);
    QString condition = sWhere.trimmed();
    if (!own.isEmpty() && !condition.isEmpty())
        condition = QLatin1Char('(') + own + QStringLiteral(") AND (") + condition + QLatin1Char(')');
    else if (condition.isEmpty())
        condition = own;
    // Built from the screen's SQL, so an empty condition leaves only the screen's own.
    const QString sql = SQL_Builder(base, sTop, condition, sOrderBy);
    Page_Display(0, -1, sql);
}

void CGrid::OrderBy_Remove()
{
    try {
        const qsizetype at = m_sql.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            setSQL(m_sql.left(at));
    } catch (const Q4Error& e) {
        raise(QStringLiteral("OrderBy_Remove"), e);
    }
}

bool CGrid::RowMark_Restore()
{
    if (!m_fg)
        return false;
    const bool paging = m_fg->isKeyDown(33) || m_fg->isKeyDown(34);
    const bool overTitles = (QGuiApplication::mouseButtons() & Qt::LeftButton) && m_fg->MouseRow() == 0;
    if (!paging && !overTitles)
        return false;
    m_rowChangeGuard = true;
    for (qint32 r = 1; r < m_fg->Rows(); ++r) {
        if (!m_fg->TextMatrix(r, 0).isEmpty())
            m_fg->setRow(r);
    }
    m_rowChangeGuard = false;
    if (m_fg->Col() > 0)
        Focus(true);
    return true;
}
