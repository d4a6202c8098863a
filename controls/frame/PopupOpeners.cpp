// F12 in a data-entry field opens the pop-up of its style: the text macros,
// the calendar or the calculator.
#include "CBoxPopups.h"
#include "Calc.h"
#include "Calend.h"
#include "Macro.h"

namespace {

const bool s_openersConnected = [] {
    CBoxPopups::setMacroOpener(&Macro::ShowForField);
    CBoxPopups::setCalendarOpener(&Calend::ShowForField);
    CBoxPopups::setCalculatorOpener(&Calc::ShowForField);
    return true;
}();

} // namespace
