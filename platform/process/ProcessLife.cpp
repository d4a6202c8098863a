#include "ProcessLife.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace {

// Field 22 of /proc/<pid>/stat, the start time in clock ticks since boot.
// The name in field 2 may hold blanks and parentheses, so the fields are
// counted from the last ")".
qint64 startTimeFromStat(const QByteArray& stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    constexpr int kStateField = 0;      // field 3
    constexpr int kStartTimeField = 19; // field 22
    if (fields.size() <= kStartTimeField)
        return -1;
    const QByteArray& state = fields.at(kStateField);
    if (state == "Z" || state == "X")
        return -1;
    bool ok = false;
    const qint64 start = fields.at(kStartTimeField).toLongLong(&ok);
    return ok ? start : -1;
}

} // namespace

namespace ProcessLife {

qint64 startTime(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    return startTimeFromStat(stat.readAll());
}

qint64 ownStartTime()
{
    static const qint64 own = startTime(qint64(::getpid()));
    return own;
}

bool isRunning(qint64 pid, qint64 expectedStart)
{
    const qint64 start = startTime(pid);
    return start >= 0 && (expectedStart < 0 || start == expectedStart);
}

} // namespace ProcessLife
