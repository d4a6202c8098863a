#pragma once

#include "BenchClinic.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <libpq-fe.h>

// The test cluster a module benchmark runs its server half on (the
// ORVELA_TEST_PG_* variables of scripts/pg-cluster.sh), and the name of the
// database of its own that it makes there.
struct BenchServer
{
    QString host = qEnvironmentVariable("ORVELA_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    QString port = qEnvironmentVariable("ORVELA_TEST_PG_PORT");
    QString user = qEnvironmentVariable("ORVELA_TEST_PG_USER");
    QString password = qEnvironmentVariable("ORVELA_TEST_PG_PASSWORD");
    QString database = QStringLiteral("orvela_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    bool created = false;

    // Runs sql on database dbname; False (with the server's reason as a
    // warning when bWarn) when it failed.
    bool exec(const QString& dbname, const QString& sql, bool bWarn = true) const
    {
        const QByteArray h = host.toUtf8(), p = port.toUtf8(), u = user.toUtf8(), w = password.toUtf8(),
                         d = dbname.toUtf8();
        const char* keys[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
        const char* values[] = {h.constData(), p.constData(), u.constData(), w.constData(), d.constData(), "disable",
                                nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok && bWarn)
            qWarning("%s", PQerrorMessage(c));
        PQclear(r);
        PQfinish(c);
        return ok;
    }

    // An administration statement (CREATE or DROP DATABASE) on the cluster.
    void admin(const QString& sql) const { exec(QStringLiteral("postgres"), sql, false); }
};

inline BenchServer& server()
{
    static BenchServer s;
    return s;
}

namespace BenchClinic {

// A new database of the test cluster (server().database, dropped by
// RunModuleBenchmarks) with every table of the schema, opened in Spanish on
// G's data object.
inline CAdo& CreateOnServer()
{
    BenchServer& s = server();
    s.admin(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(s.database));
    s.created = true;
    CAdo& ado = G::Ado();
    ado.setLang(QStringLiteral("es"));
    if (!ado.Setup(1, s.database + QLatin1Char('|') + s.host + QLatin1Char(',') + s.port, s.user, s.password))
        qFatal("no connection to the benchmark's database %s", qPrintable(s.database));
    CreateSchema(ado);
    return ado;
}

} // namespace BenchClinic
