#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The day grid of the pop-up calendar without its window: six weeks from a
// Monday, the days of the shown month enabled and written with two digits,
// those of the months around it disabled and written without a leading
// zero; each cell has a text line and a background that the owner of the
// calendar may mark.
class CalendGrid
{
public:
    static constexpr int kCells = 42;

    struct Cell
    {
        QString day;            // the first line: "01" … "31", or "27" for a neighbour's day
        QString text;           // the second line
        bool enabled = false;
        std::optional<QColor> background; // none: the button face
        int dayNumber() const { return day.toInt(); }
        QString caption() const { return day + QStringLiteral("\r\n") + text; }
    };

    const Cell& cell(int index) const { return m_cells.at(size_t(index)); }

    // Writes the days of month/year into the cells; marks and backgrounds
    // stay as they are. Months outside 1 to 12 are refused (error 5).
    void fill(int month, int year);
    // Every background back to the button face; the texts stay.
    void cleanAll();

    // The enabled cell that shows the day, or kCells when none does.
    int cellOfDay(int day) const;

    // One day: its text (an empty one clears the line) and, when a colour
    // text is given, the background of that colour number (no number: black).
    void markByDay(const QString& day, const QString& text, const QString& colorNumber);
    // Ranges from/to, "|"-separated lists when the from text holds a "|":
    // the text only when not blank, the colour only when above 0. A from or
    // to that is no number raises a type mismatch (13), lists shorter than
    // the from list a subscript error (9); ranges before stay marked.
    void markByRange(const QString& fromDay, const QString& toDay, const QString& text, const QString& colorNumber);

    // A colour number as the suite writes them: red in the low byte.
    static QColor colorOfNumber(qint64 number);

    static int daysInMonth(int month, int year);

private:
    void markRange(const QString& from, const QString& to, const QString& text, const QString& color);
    void setDayText(Cell& cell, const QString& text);

    std::array<Cell, kCells> m_cells;
};
