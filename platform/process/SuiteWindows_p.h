#pragma once

#include "SuiteWindows.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What lies in the registry folder for one process: "<pid>.entry" (the
// entry as JSON, written whole through a rename) and "<pid>.sock" (its
// request socket). The start time of the process (from /proc) is kept with
// the entry, so that a later process that got the same id is not mistaken
// for the one that registered.
struct SuiteRegistryRecord
{
    SuiteWindowEntry entry;
    qint64 startTime = -1;

    static QString entryPath(qint64 pid);
    static QString socketPath(qint64 pid);

    // The kernel's start time of a running process; -1 for a process that
    // does not exist or has ended and waits to be reaped.
    static qint64 processStartTime(qint64 pid);

    static std::optional<SuiteRegistryRecord> read(const QString& path);
    bool write() const;
    bool isLive() const { return startTime >= 0 && processStartTime(entry.pid) == startTime; }

    // Removes the entry and the socket of a process that has ended.
    static void removeFiles(qint64 pid);
};

// The one-line requests a program takes on its socket.
inline const QByteArray kRequestActivate = QByteArrayLiteral("activate");
inline const QByteArray kRequestClose = QByteArrayLiteral("close");
// "message " and the text in UTF-8 as base64; the receiver answers one line.
inline const QByteArray kRequestMessage = QByteArrayLiteral("message ");
inline const QByteArray kReplyStored = QByteArrayLiteral("stored");
inline const QByteArray kReplyRefused = QByteArrayLiteral("refused");
// Long enough for the longest message request.
constexpr qint64 kMaxRequestLength = 512;
