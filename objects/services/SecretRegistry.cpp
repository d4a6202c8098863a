/*
 * Keeps a process-wide list of secret texts and blanks them out of strings given to Mask. The
 * first accepted Add also installs a Qt message handler, which masks log lines and passes them to
 * the handler it replaced. One mutex guards the list and the handler fields.
 */
#include "SecretRegistry.h"

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

struct Secrets
{
    QMutex mutex;
    QSet<QString> known;
    QStringList longestFirst;  // a password inside another is hidden after it
    QtMessageHandler nextHandler = nullptr;
    bool handlerInstalled = false;
};

Secrets& secrets()
{
    static Secrets s;
    return s;
}

// Log lines of every layer pass the masking before they are written.
void maskingMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString masked = SecretRegistry::Mask(message);
    QtMessageHandler next = nullptr;
    {
        // The lock ends before next is called: the mutex is not recursive, so a handler that calls
        // Mask would block on itself.
        QMutexLocker lock(&secrets().mutex);
        next = secrets().nextHandler;
    }
    if (next) {
        next(type, context, masked);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, masked).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void addForm(Secrets& s, const QString& form)
{
    if (form.size() < SecretRegistry::MinimumLength || s.known.contains(form))
        return;
    s.known.insert(form);
    s.longestFirst.append(form);
    // With "abcd" and "abcdef" known, replacing the shorter first would turn "abcdef" into
    // "****ef".
    std::stable_sort(s.longestFirst.begin(), s.longestFirst.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

} // namespace

void SecretRegistry::Add(const QString& secret)
{
    if (secret.size() < MinimumLength)
        return;
    Secrets& s = secrets();
    bool install = false;
    {
        QMutexLocker lock(&s.mutex);
        addForm(s, secret);
        addForm(s, QString::fromLatin1(secret.toUtf8().toBase64()));
        // Claimed under the lock so that one caller installs: a second install would get this
        // handler back as its own next and recurse without end.
        install = !s.handlerInstalled;
        s.handlerInstalled = true;
    }
    if (install) {
        // Until nextHandler is stored, a message from another thread finds it null and goes to
        // stderr, masked.
        const QtMessageHandler previous = qInstallMessageHandler(maskingMessageHandler);
        QMutexLocker lock(&s.mutex);
        s.nextHandler = previous;
    }
}

QString SecretRegistry::Mask(QString text)
{
    Secrets& s = secrets();
    QMutexLocker lock(&s.mutex);
    for (const QString& secret : std::as_const(s.longestFirst))
        text.replace(secret, MaskedWith());
    return text;
}
