/*
 * Turns a server name as SQL Server clients write it into a host and port, waits for a libpq
 * connection started without blocking, and extracts the server's error when it failed. The three
 * steps share no state of their own; the last two work on the connection the caller passes and
 * keeps.
 */
#include "PgConnect.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <chrono>

namespace {

bool isThisComputer(const QString& host)
{
    return host.isEmpty() || host == QLatin1String(".")
        || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

// "tcp:db1\inst,1433" loses its prefix, gives port 1433 at the comma and host db1 before the
// backslash. "[::1]:5433" gives ::1 and 5433; a bare ::1 has more than one colon and stays whole,
// as its last part is no port.
PgServerAddress PgServerAddress::parse(const QString& server)
{
    QString s = server.trimmed();
    if (s.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        s = s.mid(4);
    QString port;
    const qsizetype comma = s.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = s.mid(comma + 1).trimmed();
        s = s.left(comma).trimmed();
    } else if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = s.mid(close + 1);
            if (rest.startsWith(QLatin1Char(':')))
                port = rest.mid(1);
            s = s.mid(1, close - 1);
        }
    } else if (s.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = s.indexOf(QLatin1Char(':'));
        port = s.mid(colon + 1).trimmed();
        s = s.left(colon).trimmed();
    }
    const qsizetype slash = s.indexOf(QLatin1Char('\\'));
    if (slash >= 0)
        s = s.left(slash);
    if (isThisComputer(s))
        s = QStringLiteral("localhost");
    return {s, port};
}

bool pgWaitForConnection(pg_conn* c, int timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // libpq asks that the first wait be for writing, before PQconnectPoll() has been called at
    // all.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    for (;;) {
        if (status == PGRES_POLLING_OK)
            return true;
        if (status == PGRES_POLLING_FAILED)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // The socket is asked for in each round because libpq may open another one while it
        // connects.
        pollfd pfd{PQsocket(c), short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        const int rc = ::poll(&pfd, 1, int(left.count()));
        if (rc == 0)
            return false;
        if (rc < 0 && errno != EINTR)
            return false;
        status = PQconnectPoll(c);
    }
}

PgConnectFailure pgConnectFailure(pg_conn* c)
{
    static const QRegularExpression re(QStringLiteral("(?:FATAL|ERROR|PANIC):\\s+([0-9A-Z]{5}):\\s+([^\\n]*)"));
    PgConnectFailure f;
    auto it = re.globalMatch(QString::fromUtf8(PQerrorMessage(c)));
    // Later matches overwrite earlier ones, so of several server errors in the message the last is
    // reported.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        f.sqlState = m.captured(1);
        f.message = m.captured(2).trimmed();
    }
    if (f.message.isEmpty())
        f.message = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    return f;
}
