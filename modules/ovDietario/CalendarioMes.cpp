/*
 * Shows one month as a grid of day buttons under a title with two arrows. The chosen date and the
 * month on view are kept apart, so paging with the arrows leaves the choice alone. Setting a date,
 * paging and clicking a day all end in showMonth, which refills the grid and repaints the buttons
 * from it. Only a click on a day emits dayClicked.
 */
#include "CalendarioMes.h"

#include "G.h"

#include "Calend.h"
#include "CAdo.h"
#include "Q4Controls/CEntry.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kWeekDays[] = {"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};

} // namespace

CalendarioMes::CalendarioMes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Calend"));
    // The buttons and the title must exist before setDate, which writes to them through showMonth.
    build();
    setDate(QDate::currentDate());
}

void CalendarioMes::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);
    auto* head = new QHBoxLayout;
    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("cmdMesAnterior"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("cmdMesSiguiente"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    head->addWidget(previous);
    head->addWidget(m_title, 1);
    head->addWidget(next);
    root->addLayout(head);
    connect(previous, &QToolButton::clicked, this, [this] { stepMonth(-1); });
    connect(next, &QToolButton::clicked, this, [this] { stepMonth(1); });

    auto* cells = new QGridLayout;
    cells->setSpacing(1);
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(G::Ado().Translate(QString::fromUtf8(kWeekDays[i])), this);
        label->setAlignment(Qt::AlignCenter);
        cells->addWidget(label, 0, i);
        m_weekDays << label;
    }
    for (int cell = 0; cell < CalendGrid::kCells; ++cell) {
        auto* day = new QToolButton(this);
        day->setObjectName(QStringLiteral("cmdDia"));
        day->setCheckable(true);
        day->setAutoRaise(true);
        day->setMinimumSize(26, 20);
        day->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Row 0 holds the weekday names, so days start at row 1: cell 9 goes to row 2, column 2.
        // Buttons are appended in the same order, which lets m_days and m_grid share one index.
        cells->addWidget(day, 1 + cell / 7, cell % 7);
        connect(day, &QToolButton::clicked, this, [this, cell] { cellClicked(cell); });
        m_days << day;
    }
    root->addLayout(cells, 1);
}

void CalendarioMes::setDate(const QDate& date)
{
    // An invalid date keeps both the current choice and the month on view.
    if (!date.isValid())
        return;
    m_date = date;
    showMonth(date.month(), date.year());
}

void CalendarioMes::showMonth(int month, int year)
{
    m_month = month;
    m_year = year;
    m_grid.fill(month, year);
    // When another month is on view no button is checked, even if it has the same day number.
    const bool thisMonth = m_date.month() == month && m_date.year() == year;
    for (int cell = 0; cell < CalendGrid::kCells; ++cell) {
        const CalendGrid::Cell& c = m_grid.cell(cell);
        QToolButton* day = m_days[cell];
        day->setText(c.day);
        day->setEnabled(c.enabled);
        day->setChecked(thisMonth && c.enabled && c.dayNumber() == m_date.day());
    }
    retitle();
}

void CalendarioMes::retitle()
{
    const QStringList names = Calend::monthNames(Q4Controls::CEntry::Lang());
    m_title->setText(names.value(m_month - 1) + QLatin1Char(' ') + QString::number(m_year));
}

void CalendarioMes::stepMonth(int delta)
{
    // Counting from day 1 avoids the clamping of short months, and addMonths carries the year:
    // December 2023 plus 1 gives January 2024.
    const QDate first = QDate(m_year, m_month, 1).addMonths(delta);
    // Past either end of the year range the arrow does nothing and the month stays.
    if (first.year() < Calend::kFirstYear || first.year() > Calend::kLastYear)
        return;
    showMonth(first.month(), first.year());
}

void CalendarioMes::cellClicked(int cell)
{
    const CalendGrid::Cell& c = m_grid.cell(cell);
    if (!c.enabled)
        return;
    m_date = QDate(m_year, m_month, c.dayNumber());
    // The click has already toggled the checkable button, so clicking the chosen day would leave
    // it unchecked; repainting checks it again and clears the previous one. It also comes before
    // the signal, so listeners find the new state in place.
    showMonth(m_month, m_year);
    emit dayClicked(m_date);
}

void CalendarioMes::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retitle();
    QWidget::changeEvent(event);
}
