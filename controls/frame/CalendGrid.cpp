/*
 * Lays out a month on a fixed grid of 42 cells and marks single days or ranges of days with text
 * and colour. fill comes first: the look-ups and marks find their cells by the enabled flag and by
 * the number read back from the day text that it writes. It also empties the cell texts, while
 * backgrounds stay until cleanAll removes them or a new mark replaces them.
 */
#include "CalendGrid.h"

#include "Q4Error.h"
#include "VbConvert.h"

#include <QDate>

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

int CalendGrid::daysInMonth(int month, int year)
{
    return QDate(year, month, 1).daysInMonth();
}

// The lowest byte is red, the next green, the third blue, and higher bits are ignored: 255 gives
// pure red, 65280 pure green.
QColor CalendGrid::colorOfNumber(qint64 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

void CalendGrid::fill(int month, int year)
{
    if (month < 1 || month > 12)
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    const QDate first(year, month, 1);
    const int days = first.daysInMonth();
    const int daysBefore = first.addMonths(-1).daysInMonth();
    const int lead = first.dayOfWeek() - 1; // Monday 0 … Sunday 6
    int index = 0;
    // For a month that starts on a Wednesday lead is 2, so after a 31-day month the cells show 30
    // and 31. With a Monday start the loop does not run.
    for (int d = daysBefore - lead + 1; d <= daysBefore; ++d, ++index) {
        m_cells[size_t(index)].day = QString::number(d);
        m_cells[size_t(index)].enabled = false;
    }
    for (int d = 1; d <= days; ++d, ++index) {
        m_cells[size_t(index)].day = twoDigits(d);
        m_cells[size_t(index)].enabled = true;
    }
    // The lead and the month take at most 6 + 31 = 37 cells, so at least five are left for the
    // next month.
    for (int d = 1; index < kCells; ++d, ++index) {
        m_cells[size_t(index)].day = QString::number(d);
        m_cells[size_t(index)].enabled = false;
    }
    for (Cell& cell : m_cells)
        cell.text.clear();
}

void CalendGrid::cleanAll()
{
    for (Cell& cell : m_cells)
        cell.background.reset();
}

int CalendGrid::cellOfDay(int day) const
{
    for (int i = 0; i < kCells; ++i) {
        if (m_cells[size_t(i)].enabled && m_cells[size_t(i)].dayNumber() == day)
            return i;
    }
    // One past the last index, so a caller must test for it before passing the result to cell().
    return kCells;
}

void CalendGrid::setDayText(Cell& cell, const QString& text)
{
    cell.day = twoDigits(cell.dayNumber());
    cell.text = text;
}

void CalendGrid::markByDay(const QString& day, const QString& text, const QString& colorNumber)
{
    const int d = int(vbVal(day.left(2)));
    for (Cell& cell : m_cells) {
        if (!cell.enabled || cell.dayNumber() != d)
            continue;
        setDayText(cell, text);
        if (!colorNumber.isEmpty())
            cell.background = colorOfNumber(qint64(vbVal(colorNumber)));
    }
}

void CalendGrid::markByRange(const QString& fromDay, const QString& toDay, const QString& text,
                             const QString& colorNumber)
{
    if (fromDay.isEmpty())
        return;
    if (!fromDay.contains(QLatin1Char('|'))) {
        markRange(fromDay, toDay, text, colorNumber);
        return;
    }
    const QChar bar(QLatin1Char('|'));
    const QStringList froms = fromDay.split(bar);
    const QStringList tos = toDay.split(bar);
    const QStringList texts = text.split(bar);
    const QStringList colors = colorNumber.split(bar);
    for (qsizetype i = 0; i < froms.size(); ++i) {
        // An empty list text still splits into one empty entry, so it serves a single range and
        // throws at the second.
        if (i >= tos.size() || i >= texts.size() || i >= colors.size())
            throw Q4Error(errSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        markRange(froms.at(i), tos.at(i), texts.at(i), colors.at(i));
    }
}

void CalendGrid::markRange(const QString& from, const QString& to, const QString& text, const QString& color)
{
    double first = 0;
    double last = 0;
    if (!vbLocaleNumber(from, first) || !vbLocaleNumber(to, last))
        throw Q4Error(errTypeMismatch, QStringLiteral("Type mismatch"));
    const qint64 colorValue = qint64(vbVal(color));
    for (Cell& cell : m_cells) {
        const int d = cell.dayNumber();
        // Both ends belong to the range. They are compared as doubles, so a start of 1.5 marks
        // from day 2.
        if (!cell.enabled || d < first || d > last)
            continue;
        if (!text.trimmed().isEmpty())
            setDayText(cell, text);
        if (colorValue > 0)
            cell.background = colorOfNumber(colorValue);
    }
}
