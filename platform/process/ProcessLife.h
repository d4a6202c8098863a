#pragma once

#include <QtGlobal>

// Whether a process of this computer still runs. A process id alone is
// reused by the kernel, so a process is named by its id and the kernel's
// start time of it (clock ticks since boot): a later process that got the
// same id has another start time.
namespace ProcessLife {

// The start time of a running process; -1 for a process that does not
// exist or has ended and waits to be reaped.
qint64 startTime(qint64 pid);
// The start time of this process.
qint64 ownStartTime();
// A process with that id runs and, when startTime is not -1, it is the one
// that started then.
bool isRunning(qint64 pid, qint64 startTime = -1);

} // namespace ProcessLife
