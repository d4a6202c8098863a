#pragma once

#include "CalendGrid.h"

#include <QDate>
#include <QVector>
#include <QWidget>

class QLabel;
class QToolButton;

// The month calendar on the diary's screen: one month as six weeks from a
// Monday (the suite's calendar grid), the month and year with buttons to
// step them; a click on a day of the month picks it. Starts on today.
class CalendarioMes : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarioMes(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    // Shows the month of the date and marks the day, without telling.
    void setDate(const QDate& date);
    // The button of a cell (0 to 41), for the tests and the pointer.
    QToolButton* dayButton(int cell) const { return m_days.value(cell); }
    int cellOfDay(int day) const { return m_grid.cellOfDay(day); }

signals:
    // A day of the shown month was clicked.
    void dayClicked(const QDate& date);

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void showMonth(int month, int year);
    void stepMonth(int delta);
    void cellClicked(int cell);
    void retitle();

    CalendGrid m_grid;
    QDate m_date;
    int m_month = 0;
    int m_year = 0;
    QLabel* m_title = nullptr;
    QVector<QLabel*> m_weekDays;
    QVector<QToolButton*> m_days;
};
