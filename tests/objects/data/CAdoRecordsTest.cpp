// Record locks and record writes of the data object, on the SQLite file and
// on the PostgreSQL test cluster, and between real processes.
#include "AdoConnection.h"
#include "AdoEngine.h"
#include "CAdo.h"
#include "MTasks.h"
#include "ProcessLife.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Clientes must stay first, because the process tests create that table alone through schema[0].
// Its three records start with the lock values Null, empty and one blank. Tipos has no sLock on
// purpose, and the unique index on sDeterminacion makes duplicates fail. The keys follow the
// insertion order, and the tests use them as literal numbers, so a new or moved INSERT changes
// expected ids and counts.
const char* const schema[] = {
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(100), "
    "nSaldo FLOAT, bActivo BIT, dAlta INT, xCodigo NVARCHAR(20), hVisita INT)",
    "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdCliente INT, "
    "sMascota NVARCHAR(50), bActivo BIT)",
    "CREATE TABLE CnsAnalisis (nIdCnsAnalisis INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "nIdTipoAnalisis INT, sDeterminacion NVARCHAR(50), sUnidades NVARCHAR(20))",
    "CREATE UNIQUE INDEX idx_CnsAnalisis_Det ON CnsAnalisis (sDeterminacion)",
    "CREATE TABLE Tipos (nIdTipo INT IDENTITY(1,1) PRIMARY KEY, sTipo NVARCHAR(20))",
    "INSERT INTO Clientes (sLock, sCliente, nSaldo, bActivo, dAlta, xCodigo, hVisita) "
    "VALUES (NULL, 'Begoña', 10.5, 1, 20240315, 'A''B, C', 930)",
    "INSERT INTO Clientes (sLock, sCliente, bActivo) VALUES ('', 'Álvaro', 0)",
    "INSERT INTO Clientes (sLock, sCliente, bActivo) VALUES (' ', 'carmen', 1)",
    "INSERT INTO Mascotas (nIdCliente, sMascota, bActivo) VALUES (1, 'Toby', 1)",
    "INSERT INTO Mascotas (nIdCliente, sMascota, bActivo) VALUES (1, 'Luna', 1)",
    "INSERT INTO Mascotas (nIdCliente, sMascota, bActivo) VALUES (2, 'Kira', 1)",
    "INSERT INTO Tipos (sTipo) VALUES ('uno')",
};

// The warnings of the process while a test runs: the library's message boxes
// go there on the offscreen platform.
class WarningLog
{
public:
    WarningLog()
    {
        s_lines.clear();
        // While a log lives, messages of other types are dropped rather than passed on to the
        // previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                s_lines << message;
        });
    }
    // Logs must end in the reverse order of their creation, otherwise an older handler is put back
    // too early.
    ~WarningLog() { qInstallMessageHandler(m_previous); }

    // Counts messages, not occurrences: a message that contains the part twice adds 1.
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& line : std::as_const(s_lines))
            n += line.contains(part) ? 1 : 0;
        return n;
    }
    const QStringList& lines() const { return s_lines; }

private:
    // Static because a message handler is a plain function pointer, and a lambda can become one
    // only without captures. All logs therefore share this list, and creating a second one empties
    // what the first has gathered.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// Gives the file path for engine 0 and "database|server" for engine 1. The child programs receive
// the same text as an argument, so parent and children open the same database.
QString source(int engine, const QString& fileOrDatabase)
{
    return engine == 0 ? fileOrDatabase
                       : fileOrDatabase + QLatin1Char('|') + TestDatabases::pgServer().serverName();
}

bool setUpDataObject(CAdo& ado, int engine, const QString& fileOrDatabase)
{
    if (engine == 0)
        return ado.Setup(0, fileOrDatabase);
    const auto server = TestDatabases::pgServer();
    return ado.Setup(1, source(1, fileOrDatabase), server.user, server.password);
}

// The parameter is the engine: 0 for the SQLite file, 1 for PostgreSQL. A test gets a new database
// on each run, which is what allows literal ids and counts.
class CAdoRecordsTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ado.setLang(QStringLiteral("es"));
        where = GetParam() == 0 ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
        ASSERT_FALSE(where.isEmpty());
        ASSERT_TRUE(setUpDataObject(ado, GetParam(), where));
        for (const char* sql : schema)
            ado.Execute(QString::fromUtf8(sql));
    }

    // A table other than the first two is taken to have the key nIdCnsAnalisis, so reading the
    // lock of a further table needs a branch here. A Null lock comes back as empty text.
    QString lockOf(const QString& table, qint32 id)
    {
        const QString key = table == QLatin1String("Clientes") ? QStringLiteral("nIdCliente")
                          : table == QLatin1String("Mascotas") ? QStringLiteral("nIdMascota")
                                                               : QStringLiteral("nIdCnsAnalisis");
        return ado.GetValue(table, key + QStringLiteral(" = ") + QString::number(id), QStringLiteral("sLock"))
            .toString();
    }

    // Writes the stamp directly, without RecLock, to imitate any holder. Quotes are doubled so
    // that a name such as O'PC stays inside its SQL literal.
    void setLock(qint32 id, const QString& stamp)
    {
        ado.Execute(QStringLiteral("UPDATE Clientes SET sLock = '") + QString(stamp).replace(QLatin1Char('\''), QStringLiteral("''"))
                    + QStringLiteral("' WHERE nIdCliente = ") + QString::number(id));
    }

    // This computer, the date, the time and this program (its id and start).
    static QRegularExpression ownStamp()
    {
        // Matches for example "PC|20240131|0945|4321-777", with or without a session at the end
        // such as "|s88". The computer name is escaped because a dot or another special character
        // in it would otherwise act as a pattern.
        return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(ComputerNameRead())
                                  + QStringLiteral("\\|\\d{8}\\|\\d{4}\\|")
                                  + QString::number(QCoreApplication::applicationPid())
                                  + QStringLiteral("-\\d+(\\|s\\d+)?$"));
    }

    CAdo ado;
    QString where;
};

TEST_P(CAdoRecordsTest, AFreeRecordIsLockedWithThisComputersStamp)
{
    // Null, empty and one blank are all free.
    for (qint32 id : {1, 2, 3}) {
        EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), id, true)) << id;
        const QString stamp = lockOf(QStringLiteral("Clientes"), id);
        EXPECT_TRUE(ownStamp().match(stamp).hasMatch()) << stamp.toStdString();
        // The date is compared but not the time, since the minute may turn between the lock and
        // this check.
        EXPECT_EQ(stamp.section('|', 1, 1), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    }
    // A second lock from the same computer is granted and writes a fresh stamp.
    setLock(1, ComputerNameRead() + QStringLiteral("|20000101|0000"));
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true));
    // The stamp set above has the short form without a program and an old date, so a changed date
    // shows that the lock was written again and not just granted.
    EXPECT_NE(lockOf(QStringLiteral("Clientes"), 1).section('|', 1, 1), QStringLiteral("20000101"));

    // The release writes one blank, also over another computer's stamp.
    setLock(2, QStringLiteral("OTRO-PC|20240131|0945"));
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 2, false));
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), 2), QStringLiteral(" "));

    // No record: nothing is touched, not even the table.
    EXPECT_TRUE(ado.RecLock(QStringLiteral("NoExiste"), 0, true));
    // Id 0 is answered with true before the table matters: the same missing table with id 1 raises
    // an error in MissingRecordsTablesAndLockColumns.
    EXPECT_FALSE(ado.TransactionOn());
}

TEST_P(CAdoRecordsTest, ARecordHeldElsewhereIsRefusedWithOneMessage)
{
    struct Case { QString stamp; QString shown; };
    // A stamp with a readable date and time is shown formatted, so 20240131|0945 becomes
    // 31/01/2024 09:45. If those fields cannot be read, the whole stamp appears unchanged,
    // separators included.
    const Case cases[] = {
        {QStringLiteral("OTRO-PC|20240131|0945"), QStringLiteral("OTRO-PC 31/01/2024 09:45")},
        // A computer whose name begins with this one's is another computer.
        {ComputerNameRead() + QStringLiteral("0|20240131|0945"), ComputerNameRead() + QStringLiteral("0 31/01/2024 09:45")},
        // Stamps of other software are shown as they are.
        {QStringLiteral("bloqueado por otro programa"), QStringLiteral("bloqueado por otro programa")},
        {QStringLiteral("OTRO|ayer"), QStringLiteral("OTRO|ayer")},
    };
    for (const Case& c : cases) {
        setLock(1, c.stamp);
        // Created after the stamp is set and anew for each case, so the counts below belong to
        // this one attempt.
        WarningLog log;
        EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), 1, true)) << c.stamp.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Aviso")), 1);
        EXPECT_EQ(log.count(QStringLiteral("Este registro está siendo utilizado por otro usuario. Nombre pc / Abierto "
                                           "desde: ")
                            + c.shown),
                  1)
            << log.lines().join('\n').toStdString();
        // A refused attempt must leave the holder's stamp as it was, or the holder would lose the
        // record to a mere try.
        EXPECT_EQ(lockOf(QStringLiteral("Clientes"), 1), c.stamp);
    }
    WarningLog quiet;
    // The last case's stamp still holds the record, so this is refused too; the fourth argument,
    // false, suppresses the message but not the result.
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));
    EXPECT_TRUE(quiet.lines().isEmpty());

    // The own computer's stamp, however its other fields look, is free.
    setLock(1, ComputerNameRead() + QStringLiteral("|sin fecha"));
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true));
}

// Stamps of this computer: another program that still runs holds the
// record as another computer would; a program that has ended holds nothing.
TEST_P(CAdoRecordsTest, AnotherProgramOfThisComputerHoldsTheRecordWhileItRuns)
{
    // A real process gives an id that the system reports as running. It has to outlive the loop
    // below, which is why it sleeps for a minute.
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    const qint64 pid = running.processId();
    const qint64 start = ProcessLife::startTime(pid);
    ASSERT_GE(start, 0);
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    // QProcess gives 0 as the id of a process that is over, and then 999999 is used. The case
    // below adds the start time 1, so a running program that happened to have this id would also
    // need that start to count as the holder.
    const qint64 endedPid = ended.processId() > 0 ? ended.processId() : 999999;

    const QString here = ComputerNameRead() + QStringLiteral("|20240131|0945|");
    // With a sleeper of id 4321 started at 777, "4321-777" and a bare "4321" are refused, while
    // "4321-778" is granted. This program's own id is granted even with a start that does not
    // match, and a program field that is no number holds nothing.
    const struct { QString stamp; bool granted; } cases[] = {
        {here + QString::number(pid) + QLatin1Char('-') + QString::number(start), false},
        {here + QString::number(pid), false},  // the id alone where the column had no room
        // The same id with another start time: the holder ended, the kernel gave its id again.
        {here + QString::number(pid) + QLatin1Char('-') + QString::number(start + 1), true},
        {here + QString::number(endedPid) + QStringLiteral("-1"), true},
        {here + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-1"), true},  // this program
        {ComputerNameRead() + QStringLiteral("|20240131|0945"), true},  // written before stamps named the program
        {here + QStringLiteral("x-y"), true},
    };
    for (const auto& c : cases) {
        setLock(1, c.stamp);
        WarningLog log;
        EXPECT_EQ(ado.RecLock(QStringLiteral("Clientes"), 1, true), c.granted) << c.stamp.toStdString();
        // A grant replaces the old stamp with this program's and shows nothing; a refusal keeps
        // the stamp and explains itself once.
        if (c.granted) {
            EXPECT_TRUE(ownStamp().match(lockOf(QStringLiteral("Clientes"), 1)).hasMatch());
            EXPECT_TRUE(log.lines().isEmpty());
        } else {
            EXPECT_EQ(lockOf(QStringLiteral("Clientes"), 1), c.stamp);
            // Named like another computer, with the way to clear a lock left behind.
            EXPECT_EQ(log.count(QStringLiteral("Nombre pc / Abierto desde: ") + ComputerNameRead()
                                + QStringLiteral(" 31/01/2024 09:45\r\nSi el programa que lo tiene abierto ya no está "
                                                 "en marcha, puede quitar el bloqueo en Configuración, Base de Datos, "
                                                 "Quitar Bloqueos.")),
                      1)
                << log.lines().join('\n').toStdString();
        }
    }
    // Ended and waited for here, because a QProcess destroyed while its program runs kills it with
    // a warning.
    running.kill();
    running.waitForFinished();
}

TEST_P(CAdoRecordsTest, MissingRecordsTablesAndLockColumns)
{
    WarningLog log;
    qint32 missing = 999;
    // A record that does not exist is a quiet false, unlike a record held by somebody else, which
    // is a false with a message.
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), missing, true));
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_FALSE(ado.TransactionOn());

    // A table without the lock column gives false and a message. A table that does not exist
    // raises an error instead, as the block below shows.
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Tipos"), 1, true));
    EXPECT_EQ(log.count(QStringLiteral("CAdo::RecLock - La siguiente tabla no tiene campo sLock: Tipos")), 1);

    try {
        ado.RecLock(QStringLiteral("NoExiste"), 1, true);
        FAIL() << "a missing table was not reported";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::RecLock "))) << e.Description().toStdString();
        // The description also carries the arguments of the call on lines of their own, with
        // booleans written as True or False.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("\r\nbLock: True")));
    }
    // Nothing was left open: the next lock works.
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true));
}

TEST_P(CAdoRecordsTest, MinusOneCreatesALockedRecord)
{
    // The id is both input and output: -1 asks for a new record, and RecLock writes the new key
    // back. The schema adds three Mascotas, so the next key is 4.
    qint32 id = -1;
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Mascotas"), id, true));
    EXPECT_EQ(id, 4);
    EXPECT_TRUE(ownStamp().match(lockOf(QStringLiteral("Mascotas"), id)).hasMatch());
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas")), 4);
}

TEST_P(CAdoRecordsTest, RecInsertAddsAFreeRecordWithItsValues)
{
    // This list splits into three values, not four, because the comma in 'Glucosa, en ayunas' is
    // inside quotes. The blanks outside the quotes do not become part of the stored text.
    const qint32 id = ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("nIdTipoAnalisis,sDeterminacion,sUnidades"),
                                    QStringLiteral("3, 'Glucosa, en ayunas' ,'mg/dl'"));
    EXPECT_EQ(id, 1);
    const QString row = QStringLiteral("nIdCnsAnalisis = 1");
    EXPECT_EQ(ado.GetValue(QStringLiteral("CnsAnalisis"), row, QStringLiteral("nIdTipoAnalisis")).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(ado.GetValue(QStringLiteral("CnsAnalisis"), row, QStringLiteral("sDeterminacion")).toString(),
              QStringLiteral("Glucosa, en ayunas"));
    EXPECT_EQ(ado.GetValue(QStringLiteral("CnsAnalisis"), row, QStringLiteral("sUnidades")).toString(),
              QStringLiteral("mg/dl"));
    // RecInsert locks the record it adds and releases it at the end, so the lock holds one blank
    // and not this computer's stamp.
    EXPECT_EQ(lockOf(QStringLiteral("CnsAnalisis"), 1), QStringLiteral(" "));
    EXPECT_EQ(ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Urea'")), 2);

    // A table without a lock column: one message, -1, no record.
    WarningLog log;
    // Callers must test for -1 here: a missing lock column raises no error, in contrast to the
    // failures of the next test.
    EXPECT_EQ(ado.RecInsert(QStringLiteral("Tipos"), QStringLiteral("sTipo"), QStringLiteral("'dos'")), -1);
    EXPECT_EQ(log.count(QStringLiteral("no tiene campo sLock")), 1);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Tipos")), 1);
}

// The record that the lock adds, its values and the release are one
// transaction: a failure leaves no empty record stamped by this computer.
TEST_P(CAdoRecordsTest, AFailedRecInsertLeavesNoRecord)
{
    // Gives the second failing case something to collide with, and sets the count of 1 that must
    // hold after each failure.
    ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Urea'"));
    const struct { const char* fields; const char* values; } failing[] = {
        {"nIdTipoAnalisis,sNoExiste", "1,'x'"},       // a column the table lacks
        {"sDeterminacion", "'Urea'"},                 // a duplicate of a unique value
        {"nIdTipoAnalisis,sDeterminacion", "1"},      // fewer values than fields
    };
    for (const auto& f : failing) {
        try {
            ado.RecInsert(QStringLiteral("CnsAnalisis"), QString::fromUtf8(f.fields), QString::fromUtf8(f.values));
            ADD_FAILURE() << f.fields << " was inserted";
        } catch (const Q4Error& e) {
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::RecInsert "))) << e.Description().toStdString();
            // RecInsert writes the values through RecUpdate, after the lock has added the record.
            // At the moment of failure an empty record therefore exists, and only the rollback
            // removes it.
            EXPECT_TRUE(e.Description().contains(QStringLiteral("CAdo::RecUpdate"))) << e.Description().toStdString();
        }
        EXPECT_EQ(ado.GetCount(QStringLiteral("CnsAnalisis")), 1) << f.fields;
        // A transaction left open would also swallow the next case, whose work would then belong
        // to it.
        EXPECT_FALSE(ado.TransactionOn());
    }
    // On PostgreSQL 'Urea' took 1 and the three failures used up 2, 3 and 4, so this record gets
    // 5. In the SQLite file the rollback frees the number, and the record gets 2.
    EXPECT_EQ(ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Creatinina'")),
              GetParam() == 0 ? 2 : 5);  // the server's identity does not give back the numbers of rolled back rows
}

TEST_P(CAdoRecordsTest, InsideTheCallersTransactionTheWorkIsTheCallers)
{
    ado.Transaction(db_BeginTrans);
    qint32 id = -1;
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Mascotas"), id, true));
    const qint32 inserted =
        ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Urea'"));
    EXPECT_GT(inserted, 0);
    // Neither call may commit or roll back a transaction it did not begin. Had one of them done
    // so, the rollback below could not undo both records.
    EXPECT_TRUE(ado.TransactionOn());
    ado.Transaction(db_RollbackTrans);
    // Back to the three Mascotas of the schema and to an empty CnsAnalisis: the record added by
    // the lock and the one added by RecInsert are both gone.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas")), 3);
    EXPECT_EQ(ado.GetCount(QStringLiteral("CnsAnalisis")), 0);
}

TEST_P(CAdoRecordsTest, RecUpdateAndRecDelete)
{
    // A quoted comma belongs to its value; the server gets 1/0 for true/false.
    EXPECT_EQ(ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sCliente, bActivo"),
                            QStringLiteral("'Pérez, Juan', false"), QStringLiteral("nIdCliente = 1")),
              1);
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("sCliente")).toString(),
              QStringLiteral("Pérez, Juan"));
    // Álvaro was inactive from the start, and record 1 joins him through the update above, which
    // makes 2.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("bActivo = 0")), 2);
    // More values than fields run nothing (a comma cut a value); no
    // condition means every record.
    EXPECT_THROW(ado.RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("bActivo"), QStringLiteral("false, 7")),
                 Q4Error);
    // Still 0, because the lists are compared before any SQL runs. Executing the part that fits
    // would have switched off all three records, as the next call does.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas"), QStringLiteral("bActivo = 0")), 0);
    EXPECT_EQ(ado.RecUpdate(QStringLiteral("Mascotas"), QStringLiteral("bActivo"), QStringLiteral("false")), 3);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas"), QStringLiteral("bActivo = 0")), 3);
    // Fewer values than fields run nothing.
    try {
        ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sCliente,dAlta"), QStringLiteral("'x'"),
                      QStringLiteral("nIdCliente = 1"));
        ADD_FAILURE() << "a short value list ran";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::RecUpdate ")));
    }
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("sCliente = 'x'")), 0);
    try {
        ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sNoExiste"), QStringLiteral("1"));
        ADD_FAILURE() << "an unknown column was updated";
    } catch (const Q4Error& e) {
        // The error quotes the statement as it was built. It has no WHERE because the call gave no
        // condition.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("  SQL=UPDATE Clientes SET sNoExiste=1")))
            << e.Description().toStdString();
    }

    // Toby and Luna belong to client 1 and go; Kira belongs to client 2 and remains.
    EXPECT_TRUE(ado.RecDelete(QStringLiteral("Mascotas"), QStringLiteral("nIdCliente = 1")));
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas")), 1);
    // Unlike RecUpdate, where a missing condition means the whole table, RecDelete refuses an
    // empty one, so a condition that was lost on the way cannot empty a table.
    EXPECT_THROW(ado.RecDelete(QStringLiteral("Mascotas"), QString()), Q4Error);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Mascotas")), 1);
}

TEST_P(CAdoRecordsTest, SendDataRsToDbCopiesRecordsWithOverrides)
{
    // With no source records the result is 0 and nothing is added, so 0 cannot be mistaken for a
    // new key.
    EXPECT_EQ(ado.SendData_Rs_To_Db(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 999")), 0);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), 3);

    // Another computer's stamp on the source must neither stop the copy nor travel with it; the
    // lock of record 4 is checked further down.
    setLock(1, QStringLiteral("OTRO-PC|20240131|0945"));
    // Records 1 and 2 become 4 and 5, and the result is the key of the last copy. The two
    // overrides replace the copied values in both, while the other fields come from the source.
    const qint32 last = ado.SendData_Rs_To_Db(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente <= 2 ORDER BY nIdCliente"),
                                              QStringLiteral("sCliente, dAlta"), QStringLiteral("'Copia, S.L.', 20250102"));
    EXPECT_EQ(last, 5);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("sCliente = 'Copia, S.L.' AND dAlta = 20250102")), 2);
    // The copy of the first record keeps its other values: the text of an
    // unknown prefix with its quote and comma, the number of an unknown
    // prefix as a number; and it is free.
    const QString copy = QStringLiteral("nIdCliente = 4");
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), copy, QStringLiteral("xCodigo")).toString(), QStringLiteral("A'B, C"));
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), copy, QStringLiteral("hVisita")).toString(), QStringLiteral("930"));
    // Comparing inside SQL shows that the copy stored 10.5 as a number, whatever the decimal sign
    // of the language in use.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 4 AND nSaldo = 10.5 AND bActivo <> 0")),
              1);
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), 4), QStringLiteral(" "));
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 5"), QStringLiteral("xCodigo")),
              QVariant(QString()));  // Null stays Null

    // One copy that fails adds none of them.
    ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Urea'"));
    // Two records with different unique values. The copy below overrides just sUnidades, so it
    // repeats sDeterminacion and the unique index rejects it.
    ado.RecInsert(QStringLiteral("CnsAnalisis"), QStringLiteral("sDeterminacion"), QStringLiteral("'Sodio'"));
    try {
        ado.SendData_Rs_To_Db(QStringLiteral("SELECT * FROM CnsAnalisis"), QStringLiteral("sUnidades"),
                              QStringLiteral("'mmol/l'"));
        ADD_FAILURE() << "duplicates of a unique value were copied";
    } catch (const Q4Error& e) {
        // This member reports itself with the prefix Expediente and not CAdo like the others; the
        // test compares the text literally.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Expediente::SendData_Rs_To_Db n: ")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("\r\nSQL=SELECT * FROM CnsAnalisis")));
    }
    EXPECT_EQ(ado.GetCount(QStringLiteral("CnsAnalisis")), 2);
    EXPECT_FALSE(ado.TransactionOn());
}

// The names become part of the test names, so a single engine can be chosen with a gtest filter.
// Gtest requires them to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, CAdoRecordsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Sqlite") : std::string("Postgres");
                         });

// ---- several programs at once ----------------------------------------------

class ProcessesTest : public ::testing::TestWithParam<int>
{
protected:
    // Starts the child with its input left open; a child told to hold a record goes on until that
    // input closes. The caller owns the process, and destroying the pointer ends a child that
    // still runs.
    std::unique_ptr<QProcess> start(const QStringList& arguments)
    {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QStringLiteral(ORVELA_RECLOCK_CHILD));
        child->setArguments(arguments);
        child->start();
        EXPECT_TRUE(child->waitForStarted(10000));
        return child;
    }

    // Closes the child's input, which lets a holder end normally, then expects exit code 0. The
    // result is just the output not yet read, so a line already taken with readLine does not
    // appear again. A killed child must not go through here, as it would fail the exit checks.
    static QString finish(QProcess& child)
    {
        child.closeWriteChannel();
        EXPECT_TRUE(child.waitForFinished(120000));
        const QString err = QString::fromUtf8(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    }

    // An absolute moment on the clock, passed as text, lets children that start at different
    // speeds begin their work together.
    static QString startAt(int delayMs)
    {
        return QString::number(QDateTime::currentMSecsSinceEpoch() + delayMs);
    }
};

// Two computers lock the same free records at the same moments (both go
// through the same records in step): each record goes to exactly one of
// them, and holds the winner's stamp.
TEST_P(ProcessesTest, OfTwoComputersLockingAFreeRecordAtOnceExactlyOneWins)
{
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    const QString where = GetParam() == 0 ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
    ASSERT_FALSE(where.isEmpty());
    ASSERT_TRUE(setUpDataObject(ado, GetParam(), where));
    ado.Execute(QString::fromUtf8(schema[0]));
    constexpr int records = 300;
    // One transaction around the inserts means a single commit instead of 300. The records leave
    // sLock out, so they begin as Null and free.
    ado.Transaction(db_BeginTrans);
    for (int r = 1; r <= records; ++r)
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('registro %1')").arg(r));
    ado.Transaction(db_CommitTrans);

    // One and a half seconds give both children time to start and connect before the common
    // moment. If one began late, the other would take the first records unopposed and there would
    // be little contest.
    const QString at = startAt(1500);
    const QStringList names{QStringLiteral("ORVELA-A"), QStringLiteral("ORVELA-B")};
    std::vector<std::unique_ptr<QProcess>> children;
    for (const QString& name : names)
        children.push_back(start({QStringLiteral("lock"), QString::number(GetParam()), source(GetParam(), where),
                                  QStringLiteral("Clientes"), QString::number(records), name, at}));
    // Each answers while the other still runs, then both end.
    QStringList answers;
    for (auto& child : children) {
        // Waits for a complete line, but stops if the child ends early. Its answer is then empty
        // and fails the size check below instead of blocking the test.
        while (!child->canReadLine() && child->state() == QProcess::Running)
            child->waitForReadyRead(120000);
        answers << QString::fromUtf8(child->readLine()).trimmed();
    }
    // The answer line has been read already, so anything left in the output is unexpected.
    for (auto& child : children)
        EXPECT_EQ(finish(*child), QString());
    // An answer has one character per record, L for a granted lock. The loop below indexes up to
    // 299, so the size must be right before it runs.
    ASSERT_EQ(answers[0].size(), records) << answers[0].toStdString();
    ASSERT_EQ(answers[1].size(), records) << answers[1].toStdString();

    const AdoRows stamps = ado.GetRows(QStringLiteral("SELECT nIdCliente, sLock FROM Clientes ORDER BY nIdCliente"));
    // GetRows is indexed by column first and record second: stamps[1][r] is the sLock of record r
    // + 1.
    ASSERT_EQ(stamps.size(), 2);
    int both = 0, none = 0, wrongStamp = 0;
    for (int r = 0; r < records; ++r) {
        const bool a = answers[0][r] == QLatin1Char('L');
        const bool b = answers[1][r] == QLatin1Char('L');
        both += a && b;
        none += !a && !b;
        // The stamp is compared just where exactly one side won. If only the first child reports L
        // for a record, its first field must be ORVELA-A.
        if (a != b && stamps[1][r].toString().section('|', 0, 0) != names[a ? 0 : 1])
            ++wrongStamp;
    }
    EXPECT_EQ(both, 0) << "records locked by both computers";
    EXPECT_EQ(none, 0) << "records locked by neither";
    EXPECT_EQ(wrongStamp, 0);
}

// Two copies of a program on this computer: the second is refused the
// record the first holds; once the first is killed, its stamp stays but
// holds nothing. A copy that ends normally gives the record back.
TEST_P(ProcessesTest, AKilledCopyOnThisComputerLeavesNoLockBehind)
{
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    const QString where = GetParam() == 0 ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
    ASSERT_FALSE(where.isEmpty());
    ASSERT_TRUE(setUpDataObject(ado, GetParam(), where));
    ado.Execute(QString::fromUtf8(schema[0]));
    for (int r = 0; r < 2; ++r)
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('uno')"));
    // Returns once the child has printed L, so the record is locked by then; without that wait the
    // checks would race with the child. The lock lasts as long as the returned process is kept.
    const auto holder = [&](qint32 id) {
        auto child = start({QStringLiteral("hold"), QString::number(GetParam()), source(GetParam(), where),
                            QStringLiteral("Clientes"), QString::number(id)});
        EXPECT_TRUE(child->waitForReadyRead(60000));
        EXPECT_EQ(QString::fromUtf8(child->readLine()).trimmed(), QStringLiteral("L"));
        return child;
    };
    const auto stampOf = [&](qint32 id) {
        return ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = ") + QString::number(id),
                            QStringLiteral("sLock"))
            .toString();
    };

    auto first = holder(1);
    const QString stamp = stampOf(1);
    EXPECT_EQ(stamp.section('|', 0, 0), ComputerNameRead());
    // The fourth field is the program's id and start, such as 4321-777; the part before the dash
    // must be the child's id.
    EXPECT_EQ(stamp.section('|', 3, 3).section('-', 0, 0), QString::number(first->processId()));
    // 50 is the width of the sLock column.
    EXPECT_LE(stamp.size(), 50);
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));
    EXPECT_EQ(stampOf(1), stamp);
    first->kill();
    // The kill is only a request until the process has really ended. Trying the lock before that
    // could still find the holder running.
    EXPECT_TRUE(first->waitForFinished(10000));
    // A killed program cannot clean up, so its stamp is still there. The grant that follows must
    // therefore come from seeing that the program is gone, not from an empty lock.
    EXPECT_EQ(stampOf(1), stamp);
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));

    auto second = holder(2);
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), 2, true, false));
    // The end of its input tells the child to stop holding and leave normally, which it confirms
    // with the word released.
    second->closeWriteChannel();
    EXPECT_EQ(finish(*second), QStringLiteral("released"));
    EXPECT_EQ(stampOf(2), QStringLiteral(" "));
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 2, true, false));
}

// On the server a lock names its holder's database session: once the server
// has ended that session the record is free to any other connection, though
// the program that held it still runs.
TEST_P(ProcessesTest, OnTheServerALockWhoseHoldersSessionEndedIsFree)
{
    // An SQLite file has no server and so no sessions that could end on their own.
    if (GetParam() != 1)
        GTEST_SKIP() << "the server's sessions";
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    const QString where = TestDatabases::newPgDatabase();
    ASSERT_TRUE(setUpDataObject(ado, 1, where));
    ado.Execute(QString::fromUtf8(schema[0]));
    ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('uno')"));
    auto holder = start({QStringLiteral("hold"), QStringLiteral("1"), source(1, where), QStringLiteral("Clientes"),
                         QStringLiteral("1")});
    ASSERT_TRUE(holder->waitForReadyRead(60000));
    ASSERT_EQ(QString::fromUtf8(holder->readLine()).trimmed(), QStringLiteral("L"));
    // Shows that the lock holds while the session lives; otherwise the grant at the end would
    // prove nothing.
    EXPECT_FALSE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));

    const QString stamp =
        ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("sLock")).toString();
    // The fifth field names the session, for example s4321.
    const QString session = stamp.section('|', 4, 4);
    ASSERT_TRUE(session.startsWith(QLatin1Char('s'))) << stamp.toStdString();
    AdoEngine* engine = ado.GetConnection()->engine();
    // Drops the leading s and passes the rest through a number, so that nothing but a number
    // enters the SQL below.
    const QString pid = QString::number(session.mid(1).toLongLong());
    // The second argument makes the server wait up to 10000 milliseconds for the session to end,
    // instead of returning as soon as the signal is sent.
    engine->executeNative(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
    // Confirms that the session has left the server's list before the lock is tried again.
    ASSERT_EQ(engine->executeNative(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid))
                  .rows.first()
                  .value(0)
                  .toLongLong(),
              0);
    // The holder's process is still alive, so the grant below can come only from the ended
    // session.
    EXPECT_EQ(holder->state(), QProcess::Running);
    EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));
    holder->kill();
    holder->waitForFinished();
}

// A computer whose name leaves no room for the program in the column: the
// name is cut, the program is kept, and the stamp fits.
TEST_P(ProcessesTest, ALongComputerNameIsCutToKeepTheProgram)
{
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    const QString where = GetParam() == 0 ? TestDatabases::newSqliteFile() : TestDatabases::newPgDatabase();
    ASSERT_FALSE(where.isEmpty());
    ASSERT_TRUE(setUpDataObject(ado, GetParam(), where));
    ado.Execute(QString::fromUtf8(schema[0]));
    ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('uno')"));
    // The name has 38 characters. With a date, a time and three separators, as in
    // "|20240131|0945|", that is already 53, over the 50 of the column before the program is
    // added.
    const QString name = QStringLiteral("recepcion-clinica-veterinaria-norte-02");
    // There is no other child to meet, so the start moment is now.
    auto child = start({QStringLiteral("lock"), QString::number(GetParam()), source(GetParam(), where),
                        QStringLiteral("Clientes"), QStringLiteral("1"), name, startAt(0)});
    EXPECT_EQ(finish(*child), QStringLiteral("L"));
    const QString stamp =
        ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("sLock")).toString();
    EXPECT_LE(stamp.size(), 50) << stamp.toStdString();
    // The name is cut at its end, so what remains must still be the beginning of the full name.
    EXPECT_TRUE(name.startsWith(stamp.section('|', 0, 0))) << stamp.toStdString();
    EXPECT_FALSE(stamp.section('|', 3, 3).isEmpty()) << stamp.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ProcessesTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Sqlite") : std::string("Postgres");
                         });

// Eight programs add a thousand records each to one file at the same time:
// writers wait for each other, none fails and nothing is lost.
TEST(SqliteWritersTest, EightProgramsWritingAtOnceLoseNothing)
{
    const QString file = TestDatabases::newSqliteFile();
    {
        // This block closes the parent's connection once the table exists, so that the eight
        // children have the file to themselves.
        CAdo ado;
        ado.setLang(QStringLiteral("0"));
        ASSERT_TRUE(ado.Setup(0, file));
        ado.Execute(QString::fromUtf8(schema[0]));
    }
    constexpr int programs = 8;
    constexpr int records = 1000;
    // A common start one second ahead makes the programs compete for the file from their first
    // record.
    const QString at = QString::number(QDateTime::currentMSecsSinceEpoch() + 1000);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int p = 0; p < programs; ++p) {
        auto child = std::make_unique<QProcess>();
        // The label, p0 to p7, marks which program wrote a record; the counts at the end depend on
        // it.
        child->start(QStringLiteral(ORVELA_RECLOCK_CHILD),
                     {QStringLiteral("insert"), QStringLiteral("0"), file, QStringLiteral("Clientes"),
                      QString::number(records), QStringLiteral("p%1").arg(p), at});
        ASSERT_TRUE(child->waitForStarted(10000));
        children.push_back(std::move(child));
    }
    for (auto& child : children) {
        // Four minutes, because a writer also spends time waiting for the other seven.
        ASSERT_TRUE(child->waitForFinished(240000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().left(2000).toStdString();
        // A child counts its own failed inserts and prints the sum, so an insert that failed shows
        // here as well as in the totals.
        EXPECT_EQ(QString::fromUtf8(child->readAllStandardOutput()).trimmed(), QStringLiteral("failures=0"));
    }
    CAdo ado;
    ado.setLang(QStringLiteral("0"));
    ASSERT_TRUE(ado.Setup(0, file));
    // 8 programs with 1000 records each make 8000.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), programs * records);
    for (int p = 0; p < programs; ++p) {
        // GetCount takes a derived table in place of a table name. For program 3 it counts the
        // distinct names that begin with "p3-"; 1000 of them mean that no record was lost,
        // overwritten or written twice in place of another.
        EXPECT_EQ(ado.GetCount(QStringLiteral("(SELECT DISTINCT sCliente FROM Clientes WHERE sCliente LIKE 'p%1-*') AS t")
                                   .arg(p)),
                  records)
            << p;
    }
    // After all inserts no record may still carry a program's stamp.
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("sLock <> ' '")), 0);
}

} // namespace
