/*
 * Checks that an asynchronous open survives the early end of its record set or its connection, and
 * that Close can follow it at once. The cases select from a table of 2000 records and end one side
 * before the event loop has run.
 */
#include "AdoConnection.h"
#include "TestDatabases.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString filledDatabase()
{
    const QString file = TestDatabases::newSqliteFile();
    AdoConnection conn;
    conn.Open(TestDatabases::jetConnectionString(file));
    conn.Execute(QStringLiteral("CREATE TABLE T (nId COUNTER PRIMARY KEY, sNombre TEXT(20))"));
    // One transaction holds all the inserts, so they are not committed one by one.
    conn.BeginTrans();
    for (int i = 0; i < 2000; ++i)
        conn.Execute(QStringLiteral("INSERT INTO T (sNombre) VALUES ('n%1')").arg(i));
    conn.CommitTrans();
    return file;
}

// A record set or a connection that goes while an asynchronous open runs
// leaves nothing dangling: the completion never reaches freed objects.
TEST(AdoAsync, RecordSetOrConnectionGoingBeforeTheCompletion)
{
    const QString file = filledDatabase();
    AdoConnection conn;
    conn.Open(TestDatabases::jetConnectionString(file));
    {
        AdoRecordset gone;
        gone.Open(QStringLiteral("SELECT * FROM T"), &conn, adOpenKeyset, adLockOptimistic, adAsyncExecute);
    }
    // Gives a completion still in the queue its chance to arrive after the record set is
    // destroyed.
    QCoreApplication::processEvents();

    AdoRecordset orphan;
    {
        AdoConnection shortLived;
        shortLived.Open(TestDatabases::jetConnectionString(file));
        orphan.Open(QStringLiteral("SELECT * FROM T"), &shortLived, adOpenKeyset, adLockOptimistic, adAsyncExecute);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(orphan.State(), adStateClosed);
    // The record set outlives its connection, so it must have let go of the pointer.
    EXPECT_EQ(orphan.ActiveConnection(), nullptr);

    AdoRecordset waited;
    waited.Open(QStringLiteral("SELECT * FROM T"), &conn, adOpenKeyset, adLockOptimistic, adAsyncExecute);
    waited.Close();  // waits for the statement, then closes
    EXPECT_EQ(waited.State(), adStateClosed);
}

} // namespace
