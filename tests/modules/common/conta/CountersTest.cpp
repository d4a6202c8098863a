// The document counters on both engines: the number handed out, the row
// left behind, two processes at once and a counter another connection keeps.
#include "ContaFixture.h"

#include "GCounters.h"

#include "G.h"

#include "NoticeLog.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "TransactionScope.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Two branches share the counter name, starting at 7 and 100, so a test can see when the wrong
// branch's row is touched.
class CountersTest : public ContaFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because it creates the Contadores table and sets the session to
        // branch 0.
        ContaFixture::SetUp();
        exec(QStringLiteral("INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (0, 'Factura', 7)"));
        exec(QStringLiteral("INSERT INTO Contadores (nIdSucursal, sId, nContador) VALUES (2, 'Factura', 100)"));
    }
    static QString counterOf(int branch)
    {
        return value(QStringLiteral("SELECT nContador FROM Contadores WHERE sId='Factura' AND nIdSucursal=")
                     + QString::number(branch));
    }
};

// The number returned is the one stored before the call; the row is left with the next. Branch 0
// gives 7 and keeps 8, while branch 2 stays at 100 until the session moves to it.
TEST_P(CountersTest, HandsOutTheStoredNumberAndLeavesTheNextOfTheUsersBranch)
{
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 7);
    EXPECT_EQ(counterOf(0), QStringLiteral("8"));
    EXPECT_EQ(counterOf(2), QStringLiteral("100"));
    G::gnIdSucursal = 2;
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 100);
    EXPECT_EQ(counterOf(2), QStringLiteral("101"));
}

TEST_P(CountersTest, AnEmptyCounterGivesZeroAndLeavesOne)
{
    exec(QStringLiteral("UPDATE Contadores SET nContador=NULL WHERE nIdSucursal=0"));
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 0);
    EXPECT_EQ(counterOf(0), QStringLiteral("1"));
}

// No row is created for an unknown branch or name. The caller gets 0, the same value an empty
// counter gives, so 0 alone does not tell the two apart. The apostrophe in O'Brien must be
// escaped, or the statement would be broken SQL.
TEST_P(CountersTest, ACounterTheBranchHasNotGivesZeroAndWritesNothing)
{
    G::gnIdSucursal = 5;
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 0);
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("O'Brien")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Contadores")), QStringLiteral("2"));
    EXPECT_EQ(counterOf(0), QStringLiteral("7"));
}

// IncreaseCounter takes part in the caller's open transaction. A scope left without Commit rolls
// back, so 7 is handed out again; after Commit the row stays at 8.
TEST_P(CountersTest, ANumberRolledBackWithTheCallersDocumentIsGivenBack)
{
    {
        TransactionScope document(ado());
        EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 7);
    }
    EXPECT_EQ(counterOf(0), QStringLiteral("7"));
    {
        TransactionScope document(ado());
        EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 7);
        document.Commit();
    }
    EXPECT_EQ(counterOf(0), QStringLiteral("8"));
}

// Two takers of 50 numbers from 7 must yield 7 to 106 without gap or repeat and leave 107. The
// numbers are sorted first because the way the processes interleave is not fixed.
TEST_P(CountersTest, TwoProcessesAtOnceGetDistinctConsecutiveNumbers)
{
    constexpr int perProcess = 50;
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, as the taker expects, and not among its arguments.
    env.insert(QStringLiteral("ORVELA_TEST_PASSWORD"), connection().password);
    std::vector<std::unique_ptr<QProcess>> takers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(COUNTER_TAKER),
                 {QString::number(connection().engine), connection().source, connection().user,
                  QString::number(perProcess), go});
        ASSERT_TRUE(p->waitForStarted());
        takers.push_back(std::move(p));
    }
    // Creating this file releases both takers. One still opening its database will find the file
    // there and begin at once.
    QFile(go).open(QIODevice::WriteOnly);
    QList<int> numbers;
    for (auto& p : takers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                numbers << line.trimmed().toInt();
    }
    std::sort(numbers.begin(), numbers.end());
    // The count is asserted before the loop, so a short list stops here instead of showing as a
    // row of shifted numbers.
    ASSERT_EQ(numbers.size(), 2 * perProcess);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers.at(i), 7 + i);
    EXPECT_EQ(counterOf(0), QString::number(7 + 2 * perProcess));
}

// A second connection changes the row and keeps its transaction open. Answering No to the retry
// question makes IncreaseCounter raise 3260, and it must leave no transaction open on its own
// connection.
TEST_P(CountersTest, ACounterKeptElsewhereAsksAndGivingUpRaises3260WritingNothing)
{
    CAdo other;
    ASSERT_TRUE(other.Setup(connection().engine, connection().source, connection().user, connection().password));
    {
        TransactionScope keeping(other);
        other.Execute(QStringLiteral("UPDATE Contadores SET nContador=50 WHERE nIdSucursal=0"));
        Notice::setUnattendedAnswer(QMessageBox::No);
        NoticeLog log;
        try {
            G::IncreaseCounter(QStringLiteral("Factura"));
            ADD_FAILURE() << "a counter kept by another connection was taken";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), 3260);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("G::IncreaseCounter")));
            EXPECT_TRUE(e.Description().contains(QStringLiteral("No se ha podido obtener el número del documento.")));
        }
        EXPECT_TRUE(log.contains(QStringLiteral("Otro equipo está usando el contador de documentos.")));
        EXPECT_FALSE(ado().TransactionOn());
    }
    // The other scope ended without Commit, so its 50 is gone and the counter is 7 again, free to
    // be taken.
    EXPECT_EQ(counterOf(0), QStringLiteral("7"));
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    EXPECT_EQ(G::IncreaseCounter(QStringLiteral("Factura")), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, CountersTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
