// Editing through record sets on both engines: the SQLite file and the
// PostgreSQL test cluster.
#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// One script serves both engines. The tests rely on the identities it yields: the clients get 1, 2
// and 3 in the order of the inserts and Toby gets 1, so the next client is 4 and the next pet 2.
// Client 3 has Null in its name, balance, date and amount.
const char* const schema[] = {
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(100), "
    "nSaldo FLOAT, bActivo BIT, dAlta INT, nImporte MONEY, mNotas NTEXT)",
    "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, nIdCliente INT, sMascota NVARCHAR(50))",
    "INSERT INTO Clientes (sCliente, nSaldo, bActivo, dAlta, nImporte) VALUES ('Begoña', 10.5, 1, 20240315, 12.5)",
    "INSERT INTO Clientes (sCliente, nSaldo, bActivo, dAlta) VALUES ('Álvaro', 0.1, 0, 20231201)",
    "INSERT INTO Clientes (sCliente, nSaldo, bActivo) VALUES (NULL, NULL, 1)",
    "INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')",
};

// Runs each test once per engine, 0 for the SQLite file and 1 for PostgreSQL. SetUp makes a new
// database and fills it before every test, so a test may change records freely and still count on
// the identities of the schema.
class RecordsetEditTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        if (GetParam() == 0)
            file = TestDatabases::newSqliteFile();
        else
            database = TestDatabases::newPgDatabase();
        // Only one of the two names is filled, depending on the engine; with both empty there is
        // nothing to connect to, and the test ends here.
        ASSERT_FALSE(file.isEmpty() && database.isEmpty());
        // Needs the name set above, because connect() reads file or database.
        conn = connect();
        for (const char* sql : schema)
            conn->Execute(QString::fromUtf8(sql));
        // Connected after the schema has run, so its statements are not counted. A test that
        // checks completions sets it to 0 just before the step it watches.
        QObject::connect(conn.get(), &AdoConnection::ExecuteComplete,
                         [this](qint32 affected, const AdoError& error, EventStatusEnum status, AdoRecordset*) {
                             ++completions;
                             lastAffected = affected;
                             lastStatus = status;
                             lastError = error;
                         });
    }

    // Opens one more connection to the same database. SetUp uses it for conn, and the tests use it
    // to play another program that reads or changes the same records.
    std::unique_ptr<AdoConnection> connect() const
    {
        auto c = std::make_unique<AdoConnection>();
        if (GetParam() == 0) {
            c->Open(TestDatabases::jetConnectionString(file));
        } else {
            const TestDatabases::PgServer server = TestDatabases::pgServer();
            c->Open(TestDatabases::sqlServerConnectionString(database), server.user, server.password);
        }
        return c;
    }

    // Opens a record set that can be edited unless another lock is asked for. Without a connection
    // in the last argument it uses conn; a connection given there stays with the caller.
    AdoRecordsetPtr open(const QString& sql, LockTypeEnum lock = adLockOptimistic, AdoConnection* on = nullptr)
    {
        auto rs = std::make_shared<AdoRecordset>();
        // The cursor location has to be chosen while the record set is still closed.
        rs->setCursorLocation(adUseClient);
        rs->Open(sql, on ? on : conn.get(), adOpenKeyset, lock, adCmdText);
        return rs;
    }

    // Asks the database itself with a new statement, so it shows what was really written and not
    // what an open record set holds in memory. It returns the first field of the first record, or
    // an empty QVariant if there is none.
    QVariant value(const QString& sql)
    {
        AdoRecordsetPtr rs = conn->Execute(sql);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    QString file;
    QString database;
    std::unique_ptr<AdoConnection> conn;
    int completions = 0;
    qint32 lastAffected = 0;
    EventStatusEnum lastStatus = adStatusOK;
    AdoError lastError;
};

TEST_P(RecordsetEditTest, UpdateWritesTheChangedColumnsOfTheRecord)
{
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"));
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // A quote, a question mark, a comment mark and a semicolon would each break or change the
    // statement if the text were pasted into it unquoted.
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("O'Brien ? -- ;"));
    rs->Fields(QStringLiteral("nSaldo")).setValue(vbNull());
    rs->Fields(QStringLiteral("bActivo")).setValue(0);
    // Raw 1234567 is 123.4567, so all four decimals have to survive the way to the database and
    // back.
    rs->Fields(QStringLiteral("nImporte")).setValue(QVariant::fromValue(Currency::fromRaw(1234567)));
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    // Until Update the field keeps both values: OriginalValue is what was read, Value is what was
    // set.
    EXPECT_EQ(rs->Fields(QStringLiteral("sCliente")).OriginalValue().toString(), QStringLiteral("Begoña"));
    EXPECT_EQ(rs->Fields(QStringLiteral("sCliente")).Value().toString(), QStringLiteral("O'Brien ? -- ;"));
    // The number 0 was set, but the field gives back a boolean, the type of its column.
    EXPECT_EQ(rs->Fields(QStringLiteral("bActivo")).Value(), QVariant(false));

    completions = 0;
    rs->Update();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // Four columns changed, yet a single completion with one affected record is reported.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(lastStatus, adStatusOK);
    EXPECT_EQ(lastAffected, 1);
    // After the Update the written value becomes the original against which the next edit is
    // compared.
    EXPECT_EQ(rs->Fields(QStringLiteral("sCliente")).OriginalValue().toString(), QStringLiteral("O'Brien ? -- ;"));

    // Reads through a second connection, which sees only what has been committed.
    auto other = connect();
    AdoRecordsetPtr check = other->Execute(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"));
    EXPECT_EQ(check->Fields(QStringLiteral("sCliente")).Value().toString(), QStringLiteral("O'Brien ? -- ;"));
    EXPECT_TRUE(vbIsNull(check->Fields(QStringLiteral("nSaldo")).Value()));
    EXPECT_EQ(check->Fields(QStringLiteral("bActivo")).Value(), QVariant(false));
    EXPECT_EQ(check->Fields(QStringLiteral("nImporte")).Value().value<Currency>(), Currency::fromRaw(1234567));
    // The neighbouring record must be untouched, which shows that the Update was limited by the
    // key.
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 2")).toString(),
              QStringLiteral("Álvaro"));

    // An Update without changes writes nothing; a second edit starts from
    // the values written.
    completions = 0;
    rs->Update();
    EXPECT_EQ(completions, 0);
    rs->Fields(QStringLiteral("nSaldo")).setValue(0.1);
    // A text is accepted for a boolean column and converted; "-1" counts as true.
    rs->Fields(QStringLiteral("bActivo")).setValue(QStringLiteral("-1"));
    rs->Update();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente = 1")).toDouble(), 0.1);
    // Asks for <> 0 rather than a certain number, because true may be stored as 1 or as -1.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE nIdCliente = 1 AND bActivo <> 0")).toInt(), 1);
}

TEST_P(RecordsetEditTest, MovingOnUpdatesAndCancelRestores)
{
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT nIdCliente, sCliente FROM Clientes ORDER BY nIdCliente"));
    rs->Fields(1).setValue(QStringLiteral("Primero"));
    // No Update is called: moving to the next record writes the pending edit by itself.
    rs->MoveNext();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    rs->Fields(1).setValue(QStringLiteral("descartado"));
    rs->CancelUpdate();
    // The record set shows the former value again without being read anew.
    EXPECT_EQ(rs->Fields(1).Value().toString(), QStringLiteral("Álvaro"));
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 1")).toString(),
              QStringLiteral("Primero"));
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 2")).toString(),
              QStringLiteral("Álvaro"));
    // Closing drops an edit that was never updated.
    rs->Fields(1).setValue(QStringLiteral("nunca"));
    rs->Close();
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 2")).toString(),
              QStringLiteral("Álvaro"));
}

TEST_P(RecordsetEditTest, AddNewInsertsTheSetColumnsAndReadsTheIdentityBack)
{
    // The condition is never true, so the result has the columns but no records, and the count of
    // 1 below is the new record alone.
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes WHERE 1 = 0"));
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("Nuevo, S.L."));
    rs->Fields(QStringLiteral("bActivo")).setValue(true);
    rs->Fields(QStringLiteral("nImporte")).setValue(QVariant::fromValue(Currency::fromRaw(99999)));
    completions = 0;
    rs->Update();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(lastAffected, 1);
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // The identity was never set here; the record set has to fetch it from the database after the
    // insert. The schema used 1 to 3, so it is 4.
    const qint32 id = rs->Fields(QStringLiteral("nIdCliente")).Value().toInt();
    EXPECT_EQ(id, 4);
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 4")).toString(),
              QStringLiteral("Nuevo, S.L."));
    EXPECT_EQ(value(QStringLiteral("SELECT bActivo FROM Clientes WHERE nIdCliente = 4")), QVariant(true));
    // A column that was not set stays out of the insert and is Null in the table.
    EXPECT_TRUE(vbIsNull(value(QStringLiteral("SELECT dAlta FROM Clientes WHERE nIdCliente = 4"))));

    // The new record is the current one and can be edited at once.
    rs->Fields(QStringLiteral("dAlta")).setValue(20250101);
    rs->Update();
    EXPECT_EQ(value(QStringLiteral("SELECT dAlta FROM Clientes WHERE nIdCliente = 4")).toInt(), 20250101);

    // A record with no value set takes the table's defaults.
    AdoRecordsetPtr bare = open(QStringLiteral("SELECT nIdMascota, sMascota FROM Mascotas WHERE 1 = 0"));
    bare->AddNew();
    bare->Update();
    EXPECT_EQ(bare->Fields(0).Value().toInt(), 2);
    EXPECT_TRUE(vbIsNull(bare->Fields(1).Value()));

    // A cancelled addition adds nothing and gives the former record back.
    rs->AddNew();
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("cancelado"));
    rs->CancelUpdate();
    // The record set holds only the record added above, so the count falls back from two to one.
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("nIdCliente")).Value().toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 4);
}

TEST_P(RecordsetEditTest, DeleteRemovesRecordsByTheirKey)
{
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente >= 2 ORDER BY nIdCliente"));
    ASSERT_EQ(rs->RecordCount(), 2);
    int deleted = 0;
    while (!rs->Eof()) {
        // The record set stays on the deleted record until it is moved, so the loop needs MoveNext
        // after each Delete and skips nothing.
        rs->Delete();
        EXPECT_THROW(rs->Fields(0).Value(), Q4Error);  // a deleted record has no values
        rs->MoveNext();
        ++deleted;
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente FROM Clientes")).toInt(), 1);
}

TEST_P(RecordsetEditTest, AChangeByAnotherConnectionIsAConcurrencyViolation)
{
    // All three records are read before the other connection changes them, so the record set goes
    // on with old values for each.
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes ORDER BY nIdCliente"));
    auto other = connect();
    other->Execute(QStringLiteral("UPDATE Clientes SET sCliente = 'Cambiado' WHERE nIdCliente = 1"));
    other->Execute(QStringLiteral("UPDATE Clientes SET nSaldo = 7 WHERE nIdCliente = 2"));
    other->Execute(QStringLiteral("DELETE FROM Clientes WHERE nIdCliente = 3"));

    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("Mío"));
    completions = 0;
    // Caught by hand rather than with EXPECT_THROW, because the number and the text of the error
    // are checked too.
    try {
        rs->Update();
        FAIL() << "no concurrency violation";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errConcurrencyViolation);
        EXPECT_EQ(e.Description(), QStringLiteral("Row cannot be located for updating. Some values may have been "
                                                  "changed since it was last read."));
    }
    // A failed Update also reports its completion, with the error status and the same error number
    // as the exception.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(lastStatus, adStatusErrorsOccurred);
    EXPECT_EQ(lastError.Number, errConcurrencyViolation);
    EXPECT_EQ(rs->EditMode(), adEditInProgress);  // still pending: the caller decides
    // The edit has to be dropped before MoveNext below, which would otherwise try to write it
    // again and fail the same way.
    rs->CancelUpdate();
    // The change of the other connection has survived the failed Update.
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 1")).toString(),
              QStringLiteral("Cambiado"));

    // A column the other connection did not change is written: only the
    // changed columns are compared.
    rs->MoveNext();
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("Alvarito"));
    rs->Update();
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 2")).toString(),
              QStringLiteral("Alvarito"));
    // The record set still held 0.1 for this column; writing the whole record would have undone
    // the 7 of the other connection.
    EXPECT_EQ(value(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente = 2")).toInt(), 7);

    // The third record no longer exists in the table, though the record set still shows it, so its
    // Delete finds nothing to remove.
    rs->MoveNext();
    try {
        rs->Delete();
        FAIL() << "deleted a record that was gone";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errConcurrencyViolation);
    }
}

TEST_P(RecordsetEditTest, OriginalsAreFoundWhateverWroteThem)
{
    // Another program wrote Yes as 1 where Jet writes -1: the criterion
    // compares the truth of the value.
    conn->Execute(QStringLiteral("UPDATE Clientes SET bActivo = 1, nImporte = 10.0 / 3 WHERE nIdCliente = 3"));
    // The amount in the table is 10 / 3, while a currency holds only 3.3333. A strict comparison
    // of the two could miss the record.
    AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 3"));
    EXPECT_EQ(rs->Fields(QStringLiteral("bActivo")).Value(), QVariant(true));
    rs->Fields(QStringLiteral("bActivo")).setValue(false);
    // The name and the balance were Null when read. In SQL a comparison with = Null is never true,
    // so the criterion for such originals needs another form.
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("antes Null"));
    rs->Fields(QStringLiteral("nSaldo")).setValue(2.5);
    // A computed amount may hold more decimals than the currency value read.
    rs->Fields(QStringLiteral("nImporte")).setValue(QVariant::fromValue(Currency::fromInt(3)));
    rs->Update();
    // Every new value is part of the condition, so a count of 1 proves them all at once.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE nIdCliente = 3 AND bActivo = 0 AND "
                                   "sCliente = 'antes Null' AND nSaldo = 2.5 AND nImporte = 3"))
                  .toInt(),
              1);
}

TEST_P(RecordsetEditTest, AJoinUpdatesEachTableByItsOwnKey)
{
    AdoRecordsetPtr rs = open(QStringLiteral(
        "SELECT c.nIdCliente, c.sCliente, m.nIdMascota, m.sMascota FROM Clientes c INNER JOIN Mascotas m "
        "ON m.nIdCliente = c.nIdCliente"));
    ASSERT_EQ(rs->RecordCount(), 1);
    // The two fields come from different tables, and one Update has to write both, each found by
    // its own identity in the result.
    rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("Dueña"));
    rs->Fields(QStringLiteral("sMascota")).setValue(QStringLiteral("Tobías"));
    rs->Update();
    // One record in each table, added up in the last completion.
    EXPECT_EQ(lastAffected, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 1")).toString(),
              QStringLiteral("Dueña"));
    EXPECT_EQ(value(QStringLiteral("SELECT sMascota FROM Mascotas WHERE nIdMascota = 1")).toString(),
              QStringLiteral("Tobías"));

    // Without its key in the result a record cannot be found again.
    AdoRecordsetPtr keyless = open(QStringLiteral("SELECT sMascota FROM Mascotas"));
    keyless->Fields(0).setValue(QStringLiteral("x"));
    EXPECT_THROW(keyless->Update(), Q4Error);
    // The refused edit is still pending and is dropped here.
    keyless->CancelUpdate();
}

TEST_P(RecordsetEditTest, ReadOnlyRecordSetsRefuseEditing)
{
    // Runs one edit and expects the refusal, checking the error number and how its text begins.
    // ADD_FAILURE does not end the test, so the remaining edits are still tried.
    auto expectRefused = [](const std::function<void()>& edit) {
        try {
            edit();
            ADD_FAILURE() << "edited a read-only record set";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), 3251);
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Current Recordset does not support updating.")));
        }
    };
    // A record set opened without a stated lock must behave like a read-only one.
    for (LockTypeEnum lock : {adLockReadOnly, adLockUnspecified}) {
        AdoRecordsetPtr rs = open(QStringLiteral("SELECT * FROM Clientes"), lock);
        expectRefused([&] { rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("x")); });
        expectRefused([&] { rs->AddNew(); });
        expectRefused([&] { rs->Delete(); });
        // Refused although nothing is pending, whereas on a record set that can be edited an
        // Update without changes passes silently.
        expectRefused([&] { rs->Update(); });
    }
    // A record set returned by Execute is read-only as well, with no lock named anywhere.
    AdoRecordsetPtr executed = conn->Execute(QStringLiteral("SELECT * FROM Clientes"));
    expectRefused([&] { executed->Fields(0).setValue(5); });
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE sCliente = 'x'")).toInt(), 0);
}

TEST_P(RecordsetEditTest, ParametersAreBoundAndNeverReadAsSql)
{
    qint64 affected = 0;
    // Two values for a statement with three question marks: the one inside quotes is plain text
    // and takes no value. No record has sLock set, so only client 2 matches. The first value would
    // end the statement and drop a table if it were read as SQL.
    const QVector<QVariant> params{QStringLiteral("'); DROP TABLE Mascotas; --"), 2};
    conn->Execute(QStringLiteral("UPDATE Clientes SET sCliente = ? WHERE sLock = '?' OR nIdCliente = ?"), params,
                  affected);
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente = 2")).toString(),
              QStringLiteral("'); DROP TABLE Mascotas; --"));
    // Mascotas still exists and holds its one record.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Mascotas")).toInt(), 1);

    // One value of each kind, with a currency of raw 5, or 0.0005, to show that the smallest
    // decimals are not lost in binding.
    const QVector<QVariant> typed{QVariant::fromValue(Currency::fromRaw(5)), true, vbNull(), 0.25};
    conn->Execute(QStringLiteral("UPDATE Clientes SET nImporte = ?, bActivo = ?, mNotas = ?, nSaldo = ? "
                                 "WHERE nIdCliente = 3"),
                  typed, affected);
    AdoRecordsetPtr rs = conn->Execute(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 3"));
    EXPECT_EQ(rs->Fields(QStringLiteral("nImporte")).Value().value<Currency>(), Currency::fromRaw(5));
    EXPECT_EQ(rs->Fields(QStringLiteral("bActivo")).Value(), QVariant(true));
    EXPECT_TRUE(vbIsNull(rs->Fields(QStringLiteral("mNotas")).Value()));
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("nSaldo")).Value().toDouble(), 0.25);

    // One placeholder and two values: a count that does not match is an error, and the extra value
    // is not ignored.
    EXPECT_THROW(conn->Execute(QStringLiteral("UPDATE Clientes SET sCliente = ?"), {1, 2}, affected), Q4Error);
}

// The names replace the bare indices in the test output. GoogleTest wants them unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsetEditTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Sqlite") : std::string("Postgres");
                         });

// Writers of several programs on one file wait for each other's write lock,
// also when a transaction takes it at its start, instead of failing busy.
TEST(SqliteWritersTest, BeginImmediateWaitsForAnotherWriter)
{
    const QString file = TestDatabases::newSqliteFile();
    AdoConnection first;
    first.Open(TestDatabases::jetConnectionString(file));
    first.Execute(QStringLiteral("CREATE TABLE Notas (nIdNota INT IDENTITY(1,1) PRIMARY KEY, sNota NVARCHAR(20))"));
    // From here until CommitTrans below the first connection is the writer of the file.
    first.BeginTrans();
    first.Execute(QStringLiteral("INSERT INTO Notas (sNota) VALUES ('primera')"));

    std::atomic<bool> began{false};
    std::atomic<bool> failed{false};
    // The second writer has its own thread, because its BeginTrans blocks until the first commits;
    // on one thread the commit would never come. Its connection is opened, used and closed inside
    // the thread.
    std::thread second([&] {
        try {
            AdoConnection conn;
            conn.Open(TestDatabases::jetConnectionString(file));
            // Set after the open and before BeginTrans, so the pause of the main thread starts
            // when the second writer is about to ask for the lock.
            began = true;
            conn.BeginTrans();  // waits until the first writer commits
            conn.Execute(QStringLiteral("INSERT INTO Notas (sNota) VALUES ('segunda')"));
            conn.CommitTrans();
            // Written outside a transaction, so the file must still accept a plain insert once the
            // commit has ended the transaction.
            conn.Execute(QStringLiteral("INSERT INTO Notas (sNota) VALUES ('tercera')"));
        } catch (const Q4Error& e) {
            // An exception that left the thread function would end the whole process, so it is
            // turned into a test failure here.
            failed = true;
            ADD_FAILURE() << e.Description().toStdString();
        }
    });
    while (!began)
        std::this_thread::yield();
    // Leaves the second writer time to reach BeginTrans and wait there, so the insert that follows
    // happens while the other is waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.Execute(QStringLiteral("INSERT INTO Notas (sNota) VALUES ('primera bis')"));
    first.CommitTrans();
    // The thread has to be finished before its result and its records are read.
    second.join();
    EXPECT_FALSE(failed);
    AdoRecordsetPtr rs = first.Execute(QStringLiteral("SELECT sNota FROM Notas ORDER BY nIdNota"));
    QStringList notes;
    for (; !rs->Eof(); rs->MoveNext())
        notes << rs->Fields(0).Value().toString();
    // The identities show the order of the writes: both notes of the first writer come before
    // "segunda", so the second waited for the commit instead of slipping in between.
    EXPECT_EQ(notes, (QStringList{QStringLiteral("primera"), QStringLiteral("primera bis"), QStringLiteral("segunda"),
                                  QStringLiteral("tercera")}));
}

} // namespace
