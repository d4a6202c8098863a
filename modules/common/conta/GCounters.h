#pragma once

#include <QString>

namespace G {

// The next number of a numbered kind of document ("Factura") of the
// signed-in user's branch, advancing the stored counter by one in a single
// locked step of the caller's transaction (its first write, so that a
// document rolled back gives its number back). 0 when the branch has no
// counter of that name; nothing is then written. When another computer
// holds the counter longer than the engine waits, the user chooses to wait
// again or give up; giving up raises error 3260 and writes nothing.
qint32 IncreaseCounter(const QString& sId);

} // namespace G
