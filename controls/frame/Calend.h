#pragma once

#include "CalendGrid.h"
#include "ScreenForm.h"

#include <QPointer>
#include <QVector>

class ImageBox;
class PictureBox;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

// The pop-up calendar: one month as six weeks from a Monday, month and year
// lists and a Today button. The day picked is written, as a date text in the
// session's order, into the control that asked for it, and the window
// closes. The form that asked (its owner) is told of every month shown
// through its CalendarMonthChanged, when it has one, and may mark days.
class Calend : public ScreenDialog
{
    Q_OBJECT

public:
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2060;

    explicit Calend(QWidget* parent = nullptr);

    void Setup(QWidget* oFormParent, QWidget* oControl, const QString& sTitle, qint32 dDefault);
    // Selects the year and the month (0 or less: today's) and then the cell
    // of the day, which counts as a click on it; the cell's position, or 42
    // when no cell shows that day. A year or month outside the lists raises
    // error 380.
    qint16 SetDate(qint16 nDay, qint16 nMonth, qint16 nYear);
    void DayColorsAndText_ByDay(const QString& sDay, const QString& sText, const QString& sColorNumber);
    void DayColorsAndText_ByRange(const QString& sFromDay, const QString& sToDay, const QString& sText,
                                  const QString& sColorNumber);
    void CleanAll();
    void FillWeekDays();

    // The calendar of F12 in a date field (or a grid's date cell): opens on
    // the field's date, today's when it holds none, and writes into it.
    static void ShowForField(QWidget* form, QWidget* field);

    // The month names of a language, January first (Spanish for a language
    // the calendar has no names for).
    static QStringList monthNames(const QString& lang);
    // The date text in the session's order.
    static QString dateText(const QDate& date, const QString& lang);

    const CalendGrid& grid() const { return m_grid; }
    QPushButton* dayCell(int index) const { return m_cells.value(index); }
    int shownMonth() const;
    int shownYear() const;
    bool isBig() const { return m_big; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void makeCells();
    QSize cellSize(bool big) const;
    void applyBigLayout();
    void monthChanged();
    void yearSelected();
    void showGrid();
    bool pick(int cell);
    void cellClicked(int cell);
    void writeDate(const QDate& date);
    void today();
    void tellOwner();

    CalendGrid m_grid;
    QPointer<QWidget> m_formParent;
    QPointer<QWidget> m_control;
    qint32 m_default = 0;
    qint16 m_pickedDay = 0;
    bool m_settingDate = false;
    bool m_todayFlag = false;
    bool m_yearSeen = false;
    bool m_big = false;

    QLabel* m_title = nullptr;
    ImageBox* m_close = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    PictureBox* m_today = nullptr;
    QFrame* m_frame = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QVector<QLabel*> m_weekDays;
    QVector<QPushButton*> m_cells;
    QButtonGroup* m_cellGroup = nullptr;
};
