#pragma once

#include <functional>

class QWidget;

// The pop-up tools that F12 opens from a data-entry field: the text macros
// (free-text fields), the calendar (date fields) and the calculator (money
// fields). The windows connect their openers here; each opener shows its
// window modal over the form and writes its result into the field.
class CBoxPopups
{
public:
    using Opener = std::function<void(QWidget* form, QWidget* field)>;

    static void setMacroOpener(Opener opener);
    static void setCalendarOpener(Opener opener);
    static void setCalculatorOpener(Opener opener);

    // False when no window is connected.
    static bool openMacro(QWidget* form, QWidget* field);
    static bool openCalendar(QWidget* form, QWidget* field);
    static bool openCalculator(QWidget* form, QWidget* field);
};
