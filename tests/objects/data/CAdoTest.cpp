#include "CAdo.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The same fixture on both engines: a database with a small Clientes table.
class CAdoTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ado.setLang(QStringLiteral("es"));
        ASSERT_TRUE(open(ado));
        ado.Execute(QStringLiteral(
            "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
            "sCliente NVARCHAR(100), nSaldo FLOAT, bActivo BIT, dAlta INT, mNotas NTEXT)"));
        ado.Execute(QStringLiteral("CREATE TABLE Vacia (nIdVacia INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(20))"));
        const char* rows[] = {
            "INSERT INTO Clientes (sCliente, nSaldo, bActivo, dAlta, mNotas) VALUES ('Begoña', 10.5, 1, 20240315, '0012')",
            "INSERT INTO Clientes (sCliente, nSaldo, bActivo, dAlta) VALUES ('Álvaro', 2.25, 0, 20231201)",
            "INSERT INTO Clientes (sCliente, nSaldo, bActivo, dAlta) VALUES ('carmen', NULL, 1, 20240101)",
            "INSERT INTO Clientes (sCliente, bActivo) VALUES (NULL, 0)",
        };
        for (const char* sql : rows)
            ado.Execute(QString::fromUtf8(sql));
    }

    bool engineServer() const { return GetParam() != 0; }

    bool open(CAdo& target, const QString& password = QString())
    {
        if (GetParam() == 0)
            return target.Setup(0, TestDatabases::newSqliteFile());
        if (database.isEmpty())
            database = TestDatabases::newPgDatabase();
        if (database.isEmpty())
            return false;
        const auto server = TestDatabases::pgServer();
        return target.Setup(1, database + QLatin1Char('|') + server.serverName(), server.user,
                            password.isEmpty() ? server.password : password);
    }

    CAdo ado;
    QString database;
};

TEST_P(CAdoTest, GetValueReadsFieldsAsText)
{
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 3")), QVariant(QStringLiteral("3")));
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("sCliente")),
              QVariant(QStringLiteral("Begoña")));
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 1"), QStringLiteral("mNotas")),
              QVariant(QStringLiteral("0012")));
    // Text comparison ignores case for every letter.
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("sCliente = 'BEGOÑA'"), QStringLiteral("nIdCliente")),
              QVariant(QStringLiteral("1")));
    EXPECT_EQ(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("sCliente = 'álvaro'"), QStringLiteral("nIdCliente")),
              QVariant(QStringLiteral("2")));

    QVariant field = QString();
    ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente = 2"), field);
    EXPECT_EQ(field.toString().toLower(), QStringLiteral("nidcliente"));
}

TEST_P(CAdoTest, GetValueOfNothingFollowsTheFieldType)
{
    struct Case { const char* where; const char* field; QVariant expected; };
    const Case cases[] = {
        {"nIdCliente = 999", "sCliente", QVariant()},
        {"nIdCliente = 999", "nSaldo", QVariant(qint16(0))},
        {"nIdCliente = 999", "bActivo", QVariant(false)},
        {"nIdCliente = 4", "sCliente", QVariant(QString())},
        {"nIdCliente = 3", "nSaldo", QVariant(qint16(0))},
        {"nIdCliente = 4", "bActivo", QVariant(QStringLiteral("False"))},
    };
    for (const Case& c : cases) {
        const QVariant v = ado.GetValue(QStringLiteral("Clientes"), QString::fromUtf8(c.where), QString::fromUtf8(c.field));
        EXPECT_EQ(v.metaType(), c.expected.metaType()) << c.where << " " << c.field;
        EXPECT_EQ(v, c.expected) << c.where << " " << c.field;
    }
}

TEST_P(CAdoTest, CountsMaximaMinimaAndSums)
{
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), 4);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes"), QStringLiteral("bActivo = 1")), 2);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Vacia")), 0);
    EXPECT_EQ(ado.GetMax(QStringLiteral("Clientes")), 4);
    EXPECT_EQ(ado.GetMax(QStringLiteral("Vacia")), 0);
    EXPECT_EQ(ado.GetMin(QStringLiteral("Clientes"), QStringLiteral("dAlta"), QStringLiteral("dAlta > 0")), 20231201);
    QVariant keyName;
    EXPECT_EQ(ado.GetMax(QStringLiteral("Clientes"), keyName, QStringLiteral("bActivo = 1")), 3);
    EXPECT_EQ(keyName.toString(), QStringLiteral("nIdCliente"));
    EXPECT_DOUBLE_EQ(ado.GetSum(QStringLiteral("Clientes"), QStringLiteral("nSaldo")), 12.75);
    EXPECT_DOUBLE_EQ(ado.GetSum(QStringLiteral("Clientes"), QStringLiteral("nSaldo"), QStringLiteral("nIdCliente > 100")), 0.0);
}

TEST_P(CAdoTest, GetStatsFillsTheFiguresAskedFor)
{
    QVector<QVector<QVariant>> stats;
    ado.GetStats(QStringLiteral("Clientes"), QString(), {QStringLiteral("Clientes.nSaldo"), QStringLiteral("sCliente")}, stats);
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0][0].value<Currency>(), Currency::fromDouble(10.5));   // maximum
    EXPECT_EQ(stats[0][1].value<Currency>(), Currency::fromDouble(2.25));   // minimum
    EXPECT_EQ(stats[0][2].value<Currency>(), Currency::fromDouble(12.75));  // sum
    EXPECT_EQ(stats[0][3].value<Currency>(), Currency::fromInt(4));         // rows
    EXPECT_FALSE(stats[1][0].isValid());
    EXPECT_FALSE(stats[1][2].isValid());
    EXPECT_EQ(stats[1][3].value<Currency>(), Currency::fromInt(4));
}

TEST_P(CAdoTest, RecordSets)
{
    auto rs = std::make_shared<AdoRecordset>();
    EXPECT_FALSE(ado.GetRs(QStringLiteral("Vacia"), rs));
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->Close();

    ASSERT_TRUE(ado.GetRs(QStringLiteral("SELECT * FROM Clientes ORDER BY sCliente"), rs));
    EXPECT_EQ(rs->RecordCount(), 4);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Fields(QStringLiteral("SCLIENTE")).Value().toString();
    // Nulls first, then without regard to case.
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Álvaro"), QStringLiteral("Begoña"), QStringLiteral("carmen")}));

    const AdoRows rows = ado.GetRows(QStringLiteral("SELECT nIdCliente, dAlta FROM Clientes WHERE dAlta > 0 ORDER BY nIdCliente"));
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(rows[0].size(), 3);
    EXPECT_EQ(rows[1][0].toInt(), 20240315);
    EXPECT_TRUE(ado.GetRows(QStringLiteral("SELECT * FROM Vacia")).isEmpty());

    AdoRecordsetPtr sums;
    ASSERT_TRUE(ado.GetRsSum(sums, QStringLiteral("Clientes"), QStringLiteral("bActivo = 1"),
                             {QStringLiteral("nSaldo"), QStringLiteral("dAlta")}));
    EXPECT_DOUBLE_EQ(sums->Fields(QStringLiteral("Tot0")).Value().toDouble(), 10.5);
    EXPECT_EQ(sums->Fields(QStringLiteral("Tot1")).Value().toLongLong(), 20240315LL + 20240101LL);
}

TEST_P(CAdoTest, TransactionsCommitAndRollBack)
{
    ado.Transaction(db_CommitTrans);  // nothing open: accepted
    EXPECT_FALSE(ado.TransactionOn());

    ado.Transaction(db_BeginTrans);
    EXPECT_TRUE(ado.TransactionOn());
    EXPECT_TRUE(ado.Execute(QStringLiteral("INSERT INTO Vacia (sNombre) VALUES ('uno')")));
    EXPECT_THROW(ado.Execute(QStringLiteral("INSERT INTO NoSuchTable (x) VALUES (1)")), Q4Error);
    EXPECT_FALSE(ado.bLastQuerySucceded);
    ado.Transaction(db_RollbackTrans);
    EXPECT_FALSE(ado.TransactionOn());
    EXPECT_EQ(ado.GetCount(QStringLiteral("Vacia")), 0);

    ado.Transaction(db_BeginTrans);
    ado.Execute(QStringLiteral("INSERT INTO Vacia (sNombre) VALUES ('dos')"));
    ado.Transaction(db_BeginTrans);  // a second begin commits the first
    ado.Execute(QStringLiteral("INSERT INTO Vacia (sNombre) VALUES ('tres')"));
    ado.Transaction(db_RollbackTrans);
    EXPECT_EQ(ado.GetCount(QStringLiteral("Vacia")), 1);
}

TEST_P(CAdoTest, ErrorsCarryTheProcedureChain)
{
    try {
        ado.Execute(QStringLiteral("SELEC * FROM Clientes"));
        FAIL() << "no error";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::Execute "))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("  SQL=SELEC * FROM Clientes -> ")));
        EXPECT_NE(e.Number(), 0);
    }
    try {
        ado.GetValue(QStringLiteral("NoSuchTable"), QStringLiteral("x = 1"), QStringLiteral("y"));
        FAIL() << "no error";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errNoTable);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::GetValue ")));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("\r\nvFldToGet: y -> ")));
    }
    AdoRecordsetPtr none;
    try {
        ado.GetRs(QStringLiteral("Clientes"), none);
        FAIL() << "no error";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errObjectNotSet);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::GetRs ")));
    }
}

// Whatever member a failure climbs out of, the engine's own reason (or the
// file's) stays in the description, after the member's entry.
TEST_P(CAdoTest, EveryRaisedErrorKeepsTheReasonItWasRaisedFor)
{
    const auto engineReason = [&](const QString& sql) {
        try {
            ado.GetConnection()->Execute(sql);
        } catch (const Q4Error& e) {
            return e.Description();
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return QString();
    };
    const QString noTable = QStringLiteral("SELECT * FROM NoSuchTable");
    const QString tooLong = QString::fromLatin1(kFieldTooSmall);
    const QTemporaryDir dir;
    const QString missingXml = dir.filePath(QStringLiteral("no-existe.xml"));
    const QString brokenXml = dir.filePath(QStringLiteral("roto.xml"));
    QFile broken(brokenXml);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<xml><rs:data><z:row a='1'");
    broken.close();
    AdoRecordsetPtr rs = std::make_shared<AdoRecordset>();

    struct Case
    {
        const char* member;
        std::function<void()> call;
        QString reason;
    };
    const Case cases[] = {
        // reads
        {"GetRows", [&] { ado.GetRows(noTable); }, engineReason(noTable)},
        {"GetRsAsync", [&] { ado.GetRsAsync(noTable); }, engineReason(noTable)},
        {"GetRs", [&] { ado.GetRs(noTable, rs); }, engineReason(noTable)},
        {"GetRsSum", [&] { ado.GetRsSum(rs, QStringLiteral("NoSuchTable"), QString(), {QStringLiteral("nSaldo")}); },
         engineReason(noTable)},
        {"GetCount", [&] { ado.GetCount(QStringLiteral("NoSuchTable")); }, engineReason(noTable)},
        {"GetMax", [&] { ado.GetMax(QStringLiteral("NoSuchTable"), QStringLiteral("nId")); }, engineReason(noTable)},
        {"GetMin", [&] { ado.GetMin(QStringLiteral("NoSuchTable"), QStringLiteral("nId")); }, engineReason(noTable)},
        {"GetSum", [&] { ado.GetSum(QStringLiteral("NoSuchTable"), QStringLiteral("nSaldo")); }, engineReason(noTable)},
        {"GetValue", [&] { ado.GetValue(QStringLiteral("NoSuchTable"), QStringLiteral("nId = 1"), QStringLiteral("x")); },
         engineReason(noTable)},
        {"SendData_Xml_To_Rs", [&] { ado.SendData_Xml_To_Rs(missingXml); }, QStringLiteral("File not found: ") + missingXml},
        {"SendData_Xml_To_Rs", [&] { ado.SendData_Xml_To_Rs(brokenXml); },
         QStringLiteral("Recordset cannot be created. Source XML is incomplete or invalid.")},
        // writes
        {"Execute", [&] { ado.Execute(QStringLiteral("UPDATE Clientes SET nNoColumn = 1")); },
         engineReason(QStringLiteral("UPDATE Clientes SET nNoColumn = 1"))},
        {"RecUpdate",
         [&] { ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sLock"), QLatin1Char('\'') + QString(60, QLatin1Char('x')) + QLatin1Char('\''), QStringLiteral("nIdCliente = 1")); },
         tooLong},
        {"RecUpdate", [&] { ado.RecUpdate(QStringLiteral("NoSuchTable"), QStringLiteral("sX"), QStringLiteral("a")); },
         engineReason(QStringLiteral("UPDATE NoSuchTable SET sX = 'a'"))},
        {"RecDelete", [&] { ado.RecDelete(QStringLiteral("NoSuchTable"), QStringLiteral("nId = 1")); },
         engineReason(QStringLiteral("DELETE FROM NoSuchTable WHERE nId = 1"))},
        {"SendData_Rs_To_Db", [&] { ado.SendData_Rs_To_Db(noTable); }, engineReason(noTable)},
        {"RecInsert", [&] { ado.RecInsert(QStringLiteral("NoSuchTable"), QStringLiteral("sX"), QStringLiteral("'a'")); },
         engineReason(noTable)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ASSERT_FALSE(c.reason.isEmpty());
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Q4Error& e) {
            const QString d = e.Description();
            EXPECT_TRUE(d.startsWith(QLatin1String("CAdo::") + QLatin1String(c.member))
                        || d.startsWith(QLatin1String("Expediente::") + QLatin1String(c.member)))
                << d.toStdString();
            EXPECT_TRUE(d.contains(c.reason)) << d.toStdString() << "\n lacks: " << c.reason.toStdString();
            EXPECT_FALSE(d.endsWith(QLatin1String(" -> ") + c.reason + QLatin1String(" -> "))) << d.toStdString();
        }
    }
}

TEST_P(CAdoTest, AsynchronousOpenCompletesThroughTheEventLoop)
{
    ado.bLastQuerySucceded = false;
    AdoRecordsetPtr rs = ado.GetRsAsync(QStringLiteral("SELECT * FROM Clientes"), true, true);
    EXPECT_TRUE(ado.WaitForCompletion());
    EXPECT_TRUE(ado.bLastQuerySucceded);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(ado.GetRsAsync(QStringLiteral("Clientes")), rs);  // the one class-wide record set

    // A failing statement ends the wait too, with the flag False.
    ado.GetRsAsync(QStringLiteral("SELECT * FROM NoSuchTable"), true, true);
    EXPECT_FALSE(ado.WaitForCompletion());
    EXPECT_EQ(ado.LastCompletionError().Number, errNoTable);
}

TEST_P(CAdoTest, SetupOnceAndTheTranslationTable)
{
    EXPECT_TRUE(ado.TableExists(QStringLiteral("Translator")));
    EXPECT_FALSE(ado.TableExists(QStringLiteral("translator")));
    EXPECT_EQ(ado.GetColumnNames(QStringLiteral("Clientes")), QStringLiteral("nIdCliente"));
    EXPECT_EQ(ado.GetColumnNames(QStringLiteral("Clientes"), 2), QStringLiteral("sCliente"));
    EXPECT_THROW(ado.GetColumnNames(QStringLiteral("Clientes"), 9), Q4Error);
    // A second Setup does not reconnect.
    EXPECT_FALSE(ado.Setup(GetParam(), QStringLiteral("whatever")));
    EXPECT_TRUE(ado.Connection(eConnection(7)));
}

TEST_P(CAdoTest, LanguageZeroLeavesTheTranslationTableAlone)
{
    CAdo other;
    other.setLang(QStringLiteral("0"));
    if (GetParam() == 0) {
        const QString file = TestDatabases::newSqliteFile();
        ASSERT_TRUE(other.Setup(0, file));
        EXPECT_FALSE(other.TableExists(QStringLiteral("Translator")));
    } else {
        const QString db = TestDatabases::newPgDatabase();
        const auto server = TestDatabases::pgServer();
        ASSERT_TRUE(other.Setup(1, db + QLatin1Char('|') + server.serverName(), server.user, server.password));
        EXPECT_FALSE(other.TableExists(QStringLiteral("Translator")));
    }
    other.setLang(QStringLiteral("es"));
}

INSTANTIATE_TEST_SUITE_P(Engines, CAdoTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Embedded") : std::string("Server");
                         });

TEST(CAdoConnection, EmbeddedConnectionStringAndMissingFile)
{
    CAdo ado;
    ado.setLang(QStringLiteral("es"));
    const QString file = TestDatabases::newSqliteFile();
    ASSERT_TRUE(ado.Setup(0, file));
    EXPECT_EQ(ado.sConnectionString, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file + QLatin1Char(';'));
    EXPECT_EQ(ado.Engine(), 0);

    CAdo missing;
    const QString path = TestDatabases::missingSqliteFile();
    try {
        missing.Setup(0, path);
        FAIL() << "opened a missing file";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::Setup  -> CAdo::Connection ")))
            << e.Description().toStdString();
        EXPECT_TRUE(e.Description().endsWith(QStringLiteral(" -> ")));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CAdoConnection, ServerConnectionStringAndWrongLogin)
{
    QString why;
    ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
    const QString db = TestDatabases::newPgDatabase();
    const auto server = TestDatabases::pgServer();

    CAdo ado;
    ado.setLang(QStringLiteral("es"));
    ASSERT_TRUE(ado.Setup(1, db + QLatin1Char('|') + server.serverName(), server.user, server.password));
    EXPECT_EQ(ado.sConnectionString, QStringLiteral("Provider=SQLOLEDB.1;User ID=") + server.user + QStringLiteral(";pwd=")
                                         + server.password + QStringLiteral(";Initial Catalog=") + db
                                         + QStringLiteral(";Server=") + server.serverName());

    // A ";" in the password cannot add connection properties, and the
    // password never shows in the error.
    const QString wrong = QStringLiteral("x;Initial Catalog=postgres");
    CAdo refused;
    try {
        refused.Setup(1, db + QLatin1Char('|') + server.serverName(), server.user, wrong);
        FAIL() << "wrong password accepted";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::Setup  -> CAdo::Connection ")));
        EXPECT_FALSE(e.Description().contains(wrong));
    }
}

} // namespace
