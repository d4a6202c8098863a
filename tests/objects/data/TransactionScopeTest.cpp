// The transaction of one user action, on both engines: whatever way a scope
// ends without its commit, none of its writes stays; a committed scope keeps
// them all; a scope inside another undoes only its own work.
#include "CAdo.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

class TransactionScopeTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ado.setLang(QStringLiteral("es"));
        if (GetParam() == 0) {
            ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        } else {
            const QString db = TestDatabases::newPgDatabase();
            ASSERT_FALSE(db.isEmpty());
            const auto s = TestDatabases::pgServer();
            ASSERT_TRUE(ado.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
        }
        ado.Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sCliente NVARCHAR(10), bActivo BIT)"));
        ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Ana', TRUE)"));
    }

    qint32 count(const QString& where = QString()) { return ado.GetCount(QStringLiteral("Clientes"), where); }
    void addClient(const QString& name)
    {
        ado.RecInsert(QStringLiteral("Clientes"), QStringLiteral("sCliente,bActivo"),
                      QLatin1Char('\'') + name + QStringLiteral("',TRUE"));
    }
    QString lockOf(qint32 id)
    {
        return vbText(ado.GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=") + QString::number(id),
                                   QStringLiteral("sLock")))
            .trimmed();
    }

    CAdo ado;
};

TEST_P(TransactionScopeTest, EveryWayOutWithoutCommitLeavesNothing)
{
    // The writers that commit alone outside a scope: an insert, an update,
    // a copy, a deletion.
    const auto writeAll = [this]() {
        addClient(QStringLiteral("Bea"));
        ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("bActivo"), QStringLiteral("false"),
                      QStringLiteral("sCliente = 'Ana'"));
        ado.SendData_Rs_To_Db(QStringLiteral("SELECT * FROM Clientes WHERE sCliente = 'Ana'"),
                              QStringLiteral("sCliente"), QStringLiteral("'Copia'"));
        ado.RecDelete(QStringLiteral("Clientes"), QStringLiteral("sCliente = 'Ana'"));
    };

    {  // the scope goes out of reach
        TransactionScope scope(ado);
        writeAll();
        EXPECT_TRUE(ado.TransactionOn());
    }
    EXPECT_FALSE(ado.TransactionOn());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("sCliente = 'Ana' AND bActivo = TRUE")), 1);

    try {  // an exception of the caller's
        TransactionScope scope(ado);
        writeAll();
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(), 1);

    {  // a write the database refuses (the name is longer than its column)
        TransactionScope scope(ado);
        addClient(QStringLiteral("Bea"));
        EXPECT_THROW(addClient(QStringLiteral("Bartolomeo Ignacio")), Q4Error);
        EXPECT_THROW(
            {
                ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sCliente"), QStringLiteral("'Demasiado largo'"),
                              QStringLiteral("sCliente = 'Ana'"));
                scope.Commit();
            },
            Q4Error);
    }
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("sCliente = 'Bea'")), 0);
}

TEST_P(TransactionScopeTest, CommittedScopeKeepsEveryWrite)
{
    {
        TransactionScope scope(ado);
        addClient(QStringLiteral("Bea"));
        addClient(QStringLiteral("Carlos"));
        ado.RecUpdate(QStringLiteral("Clientes"), QStringLiteral("bActivo"), QStringLiteral("false"),
                      QStringLiteral("sCliente = 'Ana'"));
        scope.Commit();
        scope.Commit();  // a second commit does nothing
        EXPECT_FALSE(ado.TransactionOn());
    }
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count(QStringLiteral("bActivo = FALSE")), 1);

    // The old calls keep working outside a scope.
    ado.Transaction(db_BeginTrans);
    addClient(QStringLiteral("Dora"));
    ado.Transaction(db_RollbackTrans);
    ado.Transaction(db_BeginTrans);
    addClient(QStringLiteral("Eva"));
    ado.Transaction(db_CommitTrans);
    EXPECT_EQ(count(QStringLiteral("sCliente IN ('Dora','Eva')")), 1);
}

TEST_P(TransactionScopeTest, InnerScopeRollbackKeepsTheOuterWork)
{
    {
        TransactionScope outer(ado);
        addClient(QStringLiteral("Bea"));
        {
            TransactionScope inner(ado);
            EXPECT_TRUE(inner.IsSavepoint());
            addClient(QStringLiteral("Carlos"));
        }
        EXPECT_TRUE(ado.TransactionOn());
        {
            TransactionScope inner(ado);
            addClient(QStringLiteral("Dora"));
            inner.Commit();
        }
        {  // a refused write inside the inner scope; the outer goes on
            TransactionScope inner(ado);
            addClient(QStringLiteral("Eva"));
            EXPECT_THROW(addClient(QStringLiteral("Bartolomeo Ignacio")), Q4Error);
        }
        addClient(QStringLiteral("Fina"));
        outer.Commit();
    }
    EXPECT_EQ(count(QStringLiteral("sCliente IN ('Ana','Bea','Dora','Fina')")), 4);
    EXPECT_EQ(count(), 4);

    {  // the outer rollback takes a committed inner scope with it
        TransactionScope outer(ado);
        TransactionScope inner(ado);
        addClient(QStringLiteral("Gil"));
        inner.Commit();
    }
    EXPECT_EQ(count(QStringLiteral("sCliente = 'Gil'")), 0);

    {  // the old calls join an open scope; their rollback is refused
        TransactionScope scope(ado);
        ado.Transaction(db_BeginTrans);
        addClient(QStringLiteral("Hugo"));
        ado.Transaction(db_CommitTrans);
        EXPECT_TRUE(ado.TransactionOn());
        EXPECT_THROW(ado.Transaction(db_RollbackTrans), Q4Error);
    }
    EXPECT_EQ(count(QStringLiteral("sCliente = 'Hugo'")), 0);
}

// Whether a scope is open is what the suite checks before a box may wait
// for its answer: the count follows every way a scope ends, a writer's own
// short transaction included, and holds only this thread's scopes.
TEST_P(TransactionScopeTest, TheThreadCountsItsOpenScopesHoweverTheyEnd)
{
    EXPECT_EQ(TransactionScope::OpenOnThisThread(), 0);
    {
        TransactionScope outer(ado);
        {
            TransactionScope inner(ado);
            EXPECT_EQ(TransactionScope::OpenOnThisThread(), 2);
            int elsewhere = -1;
            std::thread([&] { elsewhere = TransactionScope::OpenOnThisThread(); }).join();
            EXPECT_EQ(elsewhere, 0);
            inner.Commit();
            EXPECT_EQ(TransactionScope::OpenOnThisThread(), 1);
        }
        try {
            TransactionScope inner(ado);
            addClient(QStringLiteral("Bartolomeo Ignacio"));
            ADD_FAILURE() << "a name too long was written";
        } catch (const Q4Error&) {
        }
        EXPECT_EQ(TransactionScope::OpenOnThisThread(), 1);
        outer.Rollback();
        EXPECT_EQ(TransactionScope::OpenOnThisThread(), 0);
    }
    EXPECT_THROW(addClient(QStringLiteral("Bartolomeo Ignacio")), Q4Error);
    addClient(QStringLiteral("Bea"));
    EXPECT_EQ(TransactionScope::OpenOnThisThread(), 0);
}

TEST_P(TransactionScopeTest, LockTakenInsideGoesWithTheScope)
{
    {
        TransactionScope scope(ado);
        EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));
        EXPECT_FALSE(lockOf(1).isEmpty());
        qint32 id = -1;
        EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), id, true, false));
        EXPECT_GT(id, 1);
    }
    EXPECT_TRUE(lockOf(1).isEmpty());
    EXPECT_EQ(count(), 1);

    {
        TransactionScope scope(ado);
        EXPECT_TRUE(ado.RecLock(QStringLiteral("Clientes"), 1, true, false));
        scope.Commit();
    }
    EXPECT_FALSE(lockOf(1).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TransactionScopeTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Embedded") : std::string("Server");
                         });

} // namespace
