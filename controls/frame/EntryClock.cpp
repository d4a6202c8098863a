#include "EntryClock.h"

namespace {

QDateTime& fixedMoment()
{
    static QDateTime moment;
    return moment;
}

} // namespace

QDateTime EntryClock::now()
{
    const QDateTime& fixed = fixedMoment();
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

void EntryClock::setFixed(const QDateTime& moment)
{
    fixedMoment() = moment;
}
