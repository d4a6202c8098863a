// A second program of the suite on the same database, for the tests of
// record locks between processes:
//
//   lock   <engine> <source> <table> <count> <computer> <startAtMs>
//       runs as the computer <computer> (a host name of its own) and, from
//       the moment <startAtMs> (milliseconds since the epoch), locks the
//       records 1 to <count> one after the other; prints one letter per
//       record, "L" locked or "R" refused, and keeps its connection until
//       its input ends.
//   hold   <engine> <source> <table> <id>
//       another program of this computer: locks the record <id>, prints
//       "L" (or "R" when refused) and holds it until its input ends, then
//       releases it and prints "released".
//   insert <engine> <source> <table> <count> <tag> <startAtMs>
//       adds <count> records with sCliente "<tag>-<n>" through RecInsert;
//       prints "failures=<n>" and ends with 1 when any failed.
//
// Engine 1 takes the server login from ORVELA_TEST_PG_USER and
// ORVELA_TEST_PG_PASSWORD, never from the command line.

#include "CAdo.h"
#include "Q4Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// A host name of its own, in a UTS namespace of its own: the program is
// another computer to the lock stamps. Runs before any thread exists, which
// a user namespace (the way for a user who is not root) requires.
bool becomeComputer(const char* name)
{
    if (unshare(CLONE_NEWUTS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWUTS) != 0) {
        std::fprintf(stderr, "E:cannot take a host name of its own: %s\n", std::strerror(errno));
        return false;
    }
    if (sethostname(name, std::strlen(name)) != 0) {
        std::fprintf(stderr, "E:sethostname: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

void waitUntil(qint64 startAtMs)
{
    const qint64 wait = startAtMs - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(quint64(wait));
}

bool setUp(CAdo& ado, qint16 engine, const QString& source)
{
    ado.setLang(QStringLiteral("0"));
    if (engine == 0)
        return ado.Setup(0, source);
    return ado.Setup(1, source, qEnvironmentVariable("ORVELA_TEST_PG_USER"),
                     qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD"));
}

} // namespace

int hold(qint16 engine, const QString& source, const QString& table, qint32 id)
{
    CAdo ado;
    if (!setUp(ado, engine, source)) {
        std::fprintf(stderr, "E:setup\n");
        return 2;
    }
    const bool locked = ado.RecLock(table, id, true, false);
    std::printf("%s\n", locked ? "L" : "R");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    if (locked)
        ado.RecLock(table, id, false, false);
    std::printf("released\n");
    return 0;
}

int main(int argc, char** argv)
{
    if (argc == 6 && QByteArray(argv[1]) == "hold") {
        QCoreApplication app(argc, argv);
        try {
            return hold(qint16(QByteArray(argv[2]).toInt()), QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]),
                        QByteArray(argv[5]).toInt());
        } catch (const Q4Error& e) {
            std::fprintf(stderr, "E:%s\n", qPrintable(e.Description()));
            return 2;
        }
    }
    if (argc != 8) {
        std::fprintf(stderr, "E:usage\n");
        return 2;
    }
    const QByteArray mode = argv[1];
    if (mode == "lock" && !becomeComputer(argv[6]))
        return 3;
    QCoreApplication app(argc, argv);
    const qint16 engine = qint16(QByteArray(argv[2]).toInt());
    const QString source = QString::fromUtf8(argv[3]);
    const QString table = QString::fromUtf8(argv[4]);
    const qint64 startAt = QByteArray(argv[7]).toLongLong();
    try {
        CAdo ado;
        if (!setUp(ado, engine, source)) {
            std::fprintf(stderr, "E:setup\n");
            return 2;
        }
        if (mode == "lock") {
            const int count = QByteArray(argv[5]).toInt();
            QByteArray answers;
            waitUntil(startAt);
            for (qint32 id = 1; id <= count; ++id)
                answers += ado.RecLock(table, id, true, false) ? 'L' : 'R';
            std::printf("%s\n", answers.constData());
            std::fflush(stdout);
            // A program that ended would leave its locks to the others on
            // the server: the answers of all count while all still run.
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            return 0;
        }
        const int count = QByteArray(argv[5]).toInt();
        const QString tag = QString::fromUtf8(argv[6]);
        int failures = 0;
        waitUntil(startAt);
        for (int n = 0; n < count; ++n) {
            try {
                const QString value = QLatin1Char('\'') + tag + QLatin1Char('-') + QString::number(n) + QLatin1Char('\'');
                if (ado.RecInsert(table, QStringLiteral("sCliente"), value) <= 0)
                    ++failures;
            } catch (const Q4Error& e) {
                ++failures;
                std::fprintf(stderr, "E:%s\n", qPrintable(e.Description()));
            }
        }
        std::printf("failures=%d\n", failures);
        return failures ? 1 : 0;
    } catch (const Q4Error& e) {
        std::fprintf(stderr, "E:%s\n", qPrintable(e.Description()));
        return 2;
    }
}
