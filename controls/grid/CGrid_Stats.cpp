/*
 * Fetches figures for the columns of the list's current query and hands them out one at a time,
 * and also builds the query of a grid that shows a year, its total and its twelve months.
 * ColStats_SetAll has to run before ColStats, which only reads the array filled there. SQL_Stats
 * titles its month columns 1 to 12, and ColsNumbersAsMonths later replaces those titles in the
 * filled grid.
 */
#include "CGrid.h"

#include "FlexGrid.h"
#include "Q4Controls/CEntry.h"
#include "VbConvert.h"

#include <cmath>

using namespace Q4Controls;

namespace {

// The month columns' titles stay in the suite's own abbreviations.
const char* const monthTitles[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                   "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};

// The data object hands its figures as amounts or texts in the suite's
// number settings.
double figureOf(const QVariant& v)
{
    // SQL gives null for a maximum over no rows; it counts as 0 here, as does a text that does not
    // read as a number.
    if (!v.isValid() || v.isNull())
        return 0;
    double d = 0;
    return vbLocaleNumber(vbText(v), d) ? d : 0;
}

} // namespace

void CGrid::ColStats_SetAll()
{
    try {
        m_colStats.clear();
        QString sql = SQL();
        CAdo& ado = db();
        const QString from = ado.SQL_GetPart(sql, sp_From);
        const QString where = ado.SQL_GetPart(sql, sp_Where);
        const QVariant fields = ColsDbFlds_Get(-1);
        QVector<QVector<QVariant>> figures;
        ado.GetStats(from, where, fields.toStringList(), figures);
        m_colStats.resize(figures.size());
        for (qsizetype k = 0; k < figures.size(); ++k) {
            // ColStats reads these places by the value of eColStats, so GetStats has to deliver
            // its figures in the order of that enum. Figures past the fourth are ignored.
            for (qsizetype f = 0; f < 4 && f < figures[k].size(); ++f)
                m_colStats[k][size_t(f)] = figureOf(figures[k][f]);
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColStats_SetAll"), e);
    }
}

// A title is turned into its column number within the argument itself. Columns count from 1 and
// the array from 0, so column 3 reads element 2. An unknown column, or one without figures yet,
// gives 0, just like a real figure of 0.
double CGrid::ColStats(QVariant vColTitleOrNumber, eColStats DataToGet)
{
    try {
        if (!ColNumber_Transform(vColTitleOrNumber))
            return 0;
        const qint32 c = vColTitleOrNumber.toInt();
        if (c < 1 || c > Cols() || c - 1 >= m_colStats.size() || DataToGet < cs_Max || DataToGet > cs_Count)
            return 0;
        return m_colStats[c - 1][size_t(DataToGet)];
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColStats"), e);
    }
}

QString CGrid::SQL_Stats(const QString& sTable, const QString& sFieldYear, const QString& sFieldMonths,
                         const QString& sWhere, const QString& sOrderBy, const QString& sColsCtlType,
                         qint32 nColsWidthPercent)
{
    try {
        // The fourteen letters stand for year, total and twelve months. The types are set on every
        // call, the rest of the layout only on the first.
        setColsCtlType(sColsCtlType.isEmpty() ? QStringLiteral("nnnnnnnnnnnnnn") : sColsCtlType);
        if (!m_statsGrid) {
            QString widths = QStringLiteral("7");
            for (int i = 0; i < 13; ++i)
                widths += QLatin1Char(',') + QString::number(nColsWidthPercent);
            ColsWidthPercent_Define(widths);
            setDontPutLastEmptyRow(true);
            setColsFixed(3);
            setEditableCells(false);
        }
        const bool embedded = db().Engine() == 0;
        QStringList totals;
        QStringList months;
        for (int m = 1; m <= 12; ++m) {
            const QString c = sFieldMonths + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            // A null month has to count as 0, or the whole sum would be null. With the prefix Mes,
            // month 3 gives ISNULL(Mes03,0) for the total and Mes03 AS [3] for its own column.
            totals << (embedded ? QStringLiteral("IIF(ISNULL(%1),0,%1)").arg(c) : QStringLiteral("ISNULL(%1,0)").arg(c));
            months << c + QStringLiteral(" AS [") + QString::number(m) + QLatin1Char(']');
        }
        m_statsGrid = true;
        return QStringLiteral("SELECT ") + sFieldYear + QStringLiteral(" AS [Año], ") + QStringLiteral(" (")
            + totals.join(QLatin1Char('+')) + QStringLiteral(") AS [Total], ") + months.join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + sTable + QStringLiteral(" WHERE ") + sWhere + QStringLiteral(" ORDER BY ")
            + sOrderBy;
    } catch (const Q4Error& e) {
        raise(QStringLiteral("SQL_Stats"), e);
    }
}

void CGrid::ColsNumbersAsMonths()
{
    try {
        if (!m_fg || m_fg->Rows() == 0)
            return;
        // A title of 3 becomes Mar, while Total is no number and stays. A second run changes
        // nothing, since the month names do not read as numbers either.
        for (qint32 c = 1; c < m_fg->Cols(); ++c) {
            bool ok = false;
            const int month = m_fg->TextMatrix(0, c).trimmed().toInt(&ok);
            if (ok && month >= 1 && month <= 12)
                m_fg->setTextMatrix(0, c, QString::fromLatin1(monthTitles[month - 1]));
        }
    } catch (const Q4Error& e) {
        raise(QStringLiteral("ColsNumbersAsMonths"), e);
    }
}
