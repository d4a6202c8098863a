/*
 * Keeps one opener for each pop-up tool in a single shared record and passes the form and field on
 * to it. Until its opener is set, a tool does nothing and reports false; setting it again replaces
 * the earlier one.
 */
#include "CBoxPopups.h"

namespace {

struct Openers
{
    CBoxPopups::Opener macro;
    CBoxPopups::Opener calendar;
    CBoxPopups::Opener calculator;
};

Openers& openers()
{
    // Built on first use, so openers can be set even while other static objects are being
    // constructed.
    static Openers instance;
    return instance;
}

bool open(const CBoxPopups::Opener& opener, QWidget* form, QWidget* field)
{
    if (!opener)
        return false;
    opener(form, field);
    return true;
}

} // namespace

void CBoxPopups::setMacroOpener(Opener opener)
{
    openers().macro = std::move(opener);
}

void CBoxPopups::setCalendarOpener(Opener opener)
{
    openers().calendar = std::move(opener);
}

void CBoxPopups::setCalculatorOpener(Opener opener)
{
    openers().calculator = std::move(opener);
}

bool CBoxPopups::openMacro(QWidget* form, QWidget* field)
{
    return open(openers().macro, form, field);
}

bool CBoxPopups::openCalendar(QWidget* form, QWidget* field)
{
    return open(openers().calendar, form, field);
}

bool CBoxPopups::openCalculator(QWidget* form, QWidget* field)
{
    return open(openers().calculator, form, field);
}
