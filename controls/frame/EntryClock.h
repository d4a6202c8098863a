#pragma once

#include <QDate>
#include <QDateTime>

// Today and the time of day as the data-entry fields read them (the arrow
// step writes today or the current time into an empty field, a short date
// gets the current year). Tests fix the clock to a moment of their own.
class EntryClock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }

    // From now on now() answers this moment; an invalid one goes back to
    // the system clock.
    static void setFixed(const QDateTime& moment);
};
