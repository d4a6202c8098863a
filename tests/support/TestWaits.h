#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace TestWaits {

// Processes events until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000);

// The whole content of a file, empty when it cannot be read.
QByteArray fileContent(const QString& path);

} // namespace TestWaits
