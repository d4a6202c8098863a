#pragma once

#include "AdoRecordset.h"

#include <QString>

#include <functional>

class CAdo;

// Waiting for what another computer keeps locked. The engine waits a while
// by itself and then gives up with the lock's time-out (errLockTimeout); the
// user chooses to wait again or to give up, and is asked only while the
// data object has no transaction open, so that no question ever keeps the
// database waiting.
namespace LockWait {

// Runs `attempt`, which opens and ends its own TransactionScope on `ado`,
// until it gets through. When it ends in the lock's time-out, its scope has
// rolled back and the user is asked `sQuestion` (Yes/No): Yes runs it again,
// No gives up (False). Inside a transaction of `ado` opened before the call
// nothing is asked: the time-out is raised on, for the owner of that
// transaction to roll back and ask. Every other error and exception is
// raised on unchanged.
bool Retry(CAdo& ado, const QString& sQuestion, const std::function<void()>& attempt);

// A record set whose rows the open transaction keeps from other writers
// until it ends (a row lock on the server, the write lock of the embedded
// engine).
AdoRecordsetPtr OpenLocked(CAdo& ado, const QString& sql);

} // namespace LockWait
