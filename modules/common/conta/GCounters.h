#pragma once

#include <QString>

#include <functional>

class CAdo;

namespace G {

// Runs a document's transaction (`attempt` opens, writes and commits it)
// until it gets through: while another computer keeps the counters (on the
// embedded engine, the whole database) longer than the engine waits, the
// attempt rolls back and then the user chooses to wait again or to give up
// (False).
bool RetryWhileCounterHeld(CAdo& ado, const std::function<void()>& attempt);

// The next number of a numbered kind of document ("Factura") of the
// signed-in user's branch, advancing the stored counter by one in a single
// locked step of the caller's transaction (its first write, so that a
// document rolled back gives its number back). 0 when the branch has no
// counter of that name; nothing is then written. When another computer
// holds the counter longer than the engine waits, the user chooses to wait
// again or give up; giving up raises error 3260 and writes nothing. Inside
// the caller's transaction nothing is asked: the lock's time-out is raised,
// for the caller to roll back and ask (RetryWhileCounterHeld).
qint32 IncreaseCounter(const QString& sId);

} // namespace G
