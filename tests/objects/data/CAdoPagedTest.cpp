// The paged record set against a whole read of the same query on both
// engines: the same rows at the same positions and the same count, whichever
// way the cursor walks, and a find that matches as the grid's find does.
#include "CAdo.h"
#include "Q4Error.h"
#include "TestDatabases.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace {

QString rowText(const AdoRow& row)
{
    QStringList cells;
    for (const QVariant& v : row)
        cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return cells.join(QLatin1Char('|'));
}

using Keeping = AdoPagedRecordset::Keeping;

// The clients and their pets on the engine of the parameter.
template <typename Param>
class PagedFixture : public ::testing::TestWithParam<Param>
{
protected:
    virtual int engine() const = 0;

    void SetUp() override
    {
        ado.setLang(QStringLiteral("es"));
        if (engine() == 0) {
            ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        } else {
            const QString db = TestDatabases::newPgDatabase();
            ASSERT_FALSE(db.isEmpty());
            const auto s = TestDatabases::pgServer();
            ASSERT_TRUE(ado.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
        }
        ado.Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sCliente NVARCHAR(100), sPoblacion NVARCHAR(50), nSaldo FLOAT, bActivo BIT)"));
        ado.Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "nIdCliente INT, sMascota NVARCHAR(50))"));
        const char* towns[] = {"Vigo", "Lugo", "Ourense", "Vigo"};
        for (int i = 1; i <= 23; ++i) {
            const QString name = i == 7 ? QStringLiteral("O''Neill") : QStringLiteral("Cliente %1").arg(i, 2, 10, QLatin1Char('0'));
            ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, nSaldo, bActivo) VALUES ('%1', '%2', %3, %4)")
                            .arg(name, QLatin1String(towns[i % 4]))
                            .arg(i % 5 * 1.5)
                            .arg(i % 3 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
            for (int p = 0; p < i % 3; ++p)
                ado.Execute(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (%1, 'Pet %1-%2')").arg(i).arg(p));
        }
    }

    QStringList wholeRead(const QString& sql)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(sql, rs);
        QStringList rows;
        for (; !rs->Eof(); rs->MoveNext()) {
            AdoRow row;
            for (int f = 0; f < rs->FieldCount(); ++f)
                row << rs->Fields(f).Value();
            rows << rowText(row);
        }
        return rows;
    }

    CAdo ado;
};

// Each engine with the rows read from the query a window at a time and with
// the rows kept once in a table.
class PagedRecordset : public PagedFixture<std::tuple<int, Keeping>>
{
protected:
    int engine() const override { return std::get<0>(GetParam()); }

    std::shared_ptr<AdoPagedRecordset> newPaged(qint32 pageSize, int pagesKept) const
    {
        auto paged = std::make_shared<AdoPagedRecordset>(pageSize, pagesKept);
        paged->setKeeping(std::get<1>(GetParam()));
        return paged;
    }
};

// Each engine with the record set choosing by itself.
class PagedKeeping : public PagedFixture<int>
{
protected:
    int engine() const override { return GetParam(); }
};

TEST_P(PagedRecordset, GivesTheWholeReadRowsAtTheirPositions)
{
    const QString queries[] = {
        // Joins repeat the first field, once per pet.
        QStringLiteral("SELECT Clientes.nIdCliente AS [Id], Clientes.sCliente AS [Cliente], Mascotas.sMascota AS [Mascota] "
                       "FROM Clientes LEFT JOIN Mascotas ON Clientes.nIdCliente = Mascotas.nIdCliente "
                       "ORDER BY Clientes.sCliente, Mascotas.sMascota"),
        QStringLiteral("SELECT DISTINCT Clientes.nIdCliente AS [Id], Clientes.sCliente AS [Cliente] "
                       "FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = Mascotas.nIdCliente ORDER BY Clientes.sCliente"),
        QStringLiteral("SELECT TOP 11 nIdCliente AS [Id], sCliente AS [Cliente], nSaldo AS [Saldo] FROM Clientes "
                       "ORDER BY nSaldo DESC, nIdCliente"),
        QStringLiteral("SELECT sPoblacion AS [Poblacion], COUNT(*) AS [Clientes], SUM(nSaldo) AS [Saldo] FROM Clientes "
                       "GROUP BY sPoblacion ORDER BY sPoblacion"),
        QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente], bActivo AS [Activo] FROM Clientes"),
        QStringLiteral("SELECT nIdCliente AS [Id] FROM Clientes WHERE sCliente = 'nobody'"),
    };
    for (const QString& sql : queries) {
        SCOPED_TRACE(sql.toStdString());
        const QStringList whole = wholeRead(sql);
        auto paged = newPaged(4, 2);
        ASSERT_EQ(ado.GetRsPaged(sql, paged), !whole.isEmpty());
        ASSERT_EQ(paged->RecordCount(), whole.size());
        QStringList forward;
        for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
            forward << rowText(paged->currentRow());
        EXPECT_EQ(forward, whole);
        // Backwards and by jumps the pages are read again, out of order.
        for (qint32 pos = paged->RecordCount(); pos >= 1; pos -= 3) {
            paged->setAbsolutePosition(pos);
            EXPECT_EQ(rowText(paged->currentRow()), whole[pos - 1]) << pos;
            EXPECT_EQ(paged->AbsolutePosition(), pos);
        }
    }
}

// A result counted by the first read and one counted by a count statement:
// the same rows either side of the two pages that read holds.
TEST_P(PagedRecordset, CountsAResultAroundTheSizeOfTheFirstPages)
{
    for (const int last : {0, 1, 9, 10, 11, 23}) {
        const QString sql = QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente] FROM Clientes "
                                           "WHERE nIdCliente <= %1 ORDER BY sCliente").arg(last);
        SCOPED_TRACE(sql.toStdString());
        const QStringList whole = wholeRead(sql);
        auto paged = newPaged(5, 3);
        ado.GetRsPaged(sql, paged);
        ASSERT_EQ(paged->RecordCount(), whole.size());
        QStringList forward;
        for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
            forward << rowText(paged->currentRow());
        EXPECT_EQ(forward, whole);
    }
}

// The second half of a list is read from its end in the order turned round:
// every direction, NULLS and bracketed expressions must turn exactly.
TEST_P(PagedRecordset, ReadsTheSecondHalfBackwardsInTheSameOrder)
{
    ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, nSaldo, bActivo) VALUES ('Sin saldo', NULL, NULL, FALSE)"));
    ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, nSaldo, bActivo) VALUES ('sin SALDO', 'vigo', NULL, TRUE)"));
    const QString orders[] = {
        QStringLiteral("nSaldo DESC, sPoblacion, sCliente"),
        QStringLiteral("sPoblacion ASC, nSaldo DESC, sCliente DESC"),
        QStringLiteral("(nSaldo * 2 + 1) DESC, sCliente, sPoblacion"),
        QStringLiteral("sCliente DESC, sPoblacion DESC"),
    };
    for (const QString& order : orders) {
        const QString sql = QStringLiteral("SELECT sPoblacion AS [Poblacion], nSaldo AS [Saldo], sCliente AS [Cliente] "
                                           "FROM Clientes ORDER BY ") + order;
        SCOPED_TRACE(sql.toStdString());
        const QStringList whole = wholeRead(sql);
        auto paged = newPaged(3, 3);
        ado.GetRsPaged(sql, paged);
        ASSERT_EQ(paged->RecordCount(), whole.size());
        QStringList backwards;
        for (paged->MoveLast(); !paged->Bof(); paged->MovePrevious())
            backwards.prepend(rowText(paged->currentRow()));
        EXPECT_EQ(backwards, whole);
    }
}

TEST_P(PagedRecordset, ReadsOnlyThePagesTheCursorReaches)
{
    auto paged = newPaged(5, 3);
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente] FROM Clientes ORDER BY sCliente"), paged);
    // Read from the query, the first pages come with the open, which counts
    // by them when the result fits.
    const int atOpen = paged->keepsRows() ? 0 : 1;
    EXPECT_EQ(paged->pagesRead(), atOpen);
    paged->MoveLast();
    EXPECT_EQ(paged->Value(QStringLiteral("Cliente")).toString(), QStringLiteral("O'Neill"));
    paged->MovePrevious();
    paged->MoveFirst();
    EXPECT_EQ(paged->Value(0).toInt(), 1);
    EXPECT_EQ(paged->pagesRead(), atOpen + 2);
    paged->Move(22);
    EXPECT_EQ(paged->pagesRead(), atOpen + 2);  // the last page is still kept
    EXPECT_TRUE(paged->Eof() == false);
    paged->MoveNext();
    EXPECT_TRUE(paged->Eof());
    EXPECT_THROW(paged->Value(0), Q4Error);
    EXPECT_THROW(paged->Value(QStringLiteral("nothing")), Q4Error);
}

TEST_P(PagedRecordset, FindsLikeTheGridFromTheRowAfterAndWraps)
{
    auto paged = newPaged(4, 2);
    const QString sql = QStringLiteral("SELECT Clientes.nIdCliente AS [Id], Clientes.sCliente AS [Cliente], Mascotas.sMascota AS [Mascota], "
                                       "Clientes.nSaldo AS [Saldo] FROM Clientes LEFT JOIN Mascotas ON "
                                       "Clientes.nIdCliente = Mascotas.nIdCliente ORDER BY Clientes.sCliente, Mascotas.sMascota");
    ado.GetRsPaged(sql, paged);
    const QStringList whole = wholeRead(sql);
    auto positionOf = [&](const QString& start) {
        for (int i = 0; i < whole.size(); ++i)
            if (whole[i].section(QLatin1Char('|'), 1, 1).startsWith(start, Qt::CaseInsensitive))
                return i + 1;
        return 0;
    };
    struct Case
    {
        const char* criterion;
        qint32 after;
        qint32 expected;  // -1: the first position of "cliente 1" rows after `after`
    };
    const qint32 first11 = positionOf(QStringLiteral("Cliente 11"));
    const qint32 oneill = positionOf(QStringLiteral("O'"));
    const Case cases[] = {
        {"[Cliente] LIKE 'CLIENTE 11%'", 0, first11},
        {"[Cliente] LIKE 'cliente 11%'", first11, first11 + 1},       // client 11 has two pets: the next row
        {"[Cliente] LIKE 'CLIENTE 11%'", first11 + 1, first11},       // wraps to the first
        {"[Cliente] LIKE 'O''NEILL'", qint32(whole.size()), oneill},          // an apostrophe, from the end
        {"[Cliente] LIKE '%NEI%'", 0, oneill},
        {"[Mascota] LIKE 'PET 5-1%'", 0, positionOf(QStringLiteral("Cliente 05")) + 1},
        {"[Saldo] = 6", 0, positionOf(QStringLiteral("Cliente 04"))},
        {"[Cliente] LIKE 'NOBODY%'", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.criterion);
        EXPECT_EQ(paged->Find(QString::fromUtf8(c.criterion), c.after), c.expected);
    }
    EXPECT_THROW(paged->Find(QStringLiteral("[Missing] = 1"), 0), Q4Error);
}

// Orders with ties, Nulls, names told apart by case or accent only, and a
// key that is no field: from every row, a find gives the first match after it
// in the order the record set walks, wrapping, as the engine's own WHERE
// picks the matches.
TEST_P(PagedRecordset, FindsTheFirstMatchAfterEveryRowWhateverTheOrder)
{
    ado.Execute(QStringLiteral("CREATE TABLE Fichas (nIdFicha INT IDENTITY(1,1) PRIMARY KEY, sNombre NVARCHAR(50), "
                               "sPoblacion NVARCHAR(50), nSaldo FLOAT)"));
    const char* const rows[][3] = {
        {"'ana'", "'Vigo'", "2.5"},      {"'Ana'", "'vigo'", "NULL"},    {"'ANA'", "NULL", "2.5"},
        {"'Ángel'", "'Lugo'", "-1"},     {"'angel'", "'Lugo'", "2.5"},   {"NULL", "'Vigo'", "0.1"},
        {"'Álvaro'", "NULL", "NULL"},    {"'alvaro'", "'Ourense'", "-1"}, {"NULL", "NULL", "2.5"},
        {"'Íñigo'", "'Vigo'", "0.1"},    {"'iñigo'", "'Lugo'", "7"},     {"'Zoe'", "'Ourense'", "2.5"},
        {"'zoe'", "'VIGO'", "7"},        {"'O''Neill'", "'Lugo'", "-1"}, {"'Ana María'", "'Vigo'", "0.1"},
    };
    for (const auto& r : rows)
        ado.Execute(QStringLiteral("INSERT INTO Fichas (sNombre, sPoblacion, nSaldo) VALUES (%1, %2, %3)")
                        .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])));
    const QString select = QStringLiteral("SELECT nIdFicha AS [Id], sNombre AS [Nombre], sPoblacion AS [Poblacion], "
                                          "nSaldo AS [Saldo] FROM Fichas ");
    const char* const orders[] = {
        "ORDER BY sNombre",
        "ORDER BY sNombre DESC",
        "ORDER BY sPoblacion, sNombre DESC",
        "ORDER BY nSaldo DESC, sPoblacion",
        "ORDER BY 3 DESC, 4",
        "ORDER BY nSaldo * 2, sNombre",
    };
    // The find's criterion on the fields, and the same on the table's columns.
    const char* const criteria[][2] = {
        {"[Nombre] LIKE 'ANA%'", "sNombre LIKE 'ANA%'"},
        {"[Nombre] LIKE 'ÁNGEL'", "sNombre LIKE 'ÁNGEL'"},
        {"[Nombre] LIKE '%I%'", "sNombre LIKE '%I%'"},
        {"[Poblacion] LIKE 'VIGO%'", "sPoblacion LIKE 'VIGO%'"},
        {"[Saldo] = 2.5", "nSaldo = 2.5"},
        {"[Id] = 9", "nIdFicha = 9"},
        {"[Nombre] LIKE 'NADIE%'", "sNombre LIKE 'NADIE%'"},
    };
    for (const char* order : orders) {
        const QString sql = select + QString::fromUtf8(order);
        SCOPED_TRACE(sql.toStdString());
        auto paged = newPaged(4, 2);
        ASSERT_TRUE(ado.GetRsPaged(sql, paged));
        QList<int> ids;
        for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
            ids << paged->currentRow().value(0).toInt();
        ASSERT_EQ(ids.size(), 15);
        for (const auto& c : criteria) {
            SCOPED_TRACE(c[0]);
            QSet<int> matching;
            auto rs = std::make_shared<AdoRecordset>();
            if (ado.GetRs(QStringLiteral("SELECT nIdFicha FROM Fichas WHERE ") + QString::fromUtf8(c[1]), rs))
                for (; !rs->Eof(); rs->MoveNext())
                    matching << rs->Fields(0).Value().toInt();
            for (qint32 after = 0; after <= ids.size(); ++after) {
                qint32 expected = 0;
                for (qint32 step = 1; step <= ids.size() && expected == 0; ++step) {
                    const qint32 at = (after + step - 1) % qint32(ids.size()) + 1;
                    if (matching.contains(ids[at - 1]))
                        expected = at;
                }
                EXPECT_EQ(paged->Find(QString::fromUtf8(c[0]), after), expected) << "after " << after;
            }
        }
    }
}

TEST_P(PagedRecordset, CountsInTheBackgroundAndRaisesAFailedCount)
{
    auto paged = newPaged(4, 2);
    EXPECT_TRUE(ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id] FROM Clientes"), paged, true));
    EXPECT_EQ(paged->RecordCount(), 23);
    EXPECT_THROW(ado.GetRsPaged(QStringLiteral("SELECT nNothing AS [Id] FROM Nowhere"), paged, true), Q4Error);
}

// An order that no index gives is sorted once and kept; the table goes
// with Close, with a new Open and with the record set.
TEST_P(PagedKeeping, KeepsTheRowsOfAWholeSortInATableOfItsOwn)
{
    const QString keptTables = engine() == 0
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE 'q_kept_%'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname LIKE 'pg_temp%' "
                         "AND tablename LIKE 'q_kept_%'");
    auto paged = std::make_shared<AdoPagedRecordset>(4, 2);
    auto probe = std::make_shared<AdoPagedRecordset>(4, 2);
    auto kept = [&] {
        return probe->ActiveConnection()->executeNative(keptTables).rows.value(0).value(0).toInt();
    };
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id] FROM Clientes"), probe);
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id] FROM Clientes"), paged);
    EXPECT_FALSE(paged->keepsRows());
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id], sPoblacion AS [Poblacion] FROM Clientes ORDER BY sPoblacion"), paged);
    EXPECT_TRUE(paged->keepsRows());
    EXPECT_EQ(paged->RecordCount(), 23);
    EXPECT_EQ(kept(), 1);
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id], sCliente AS [Cliente] FROM Clientes ORDER BY sPoblacion DESC"), paged);
    EXPECT_EQ(kept(), 1);
    paged->Close();
    EXPECT_EQ(kept(), 0);
    ado.GetRsPaged(QStringLiteral("SELECT nIdCliente AS [Id] FROM Clientes ORDER BY nSaldo"), paged);
    EXPECT_EQ(kept(), 1);
    paged.reset();
    EXPECT_EQ(kept(), 0);
}

// A sorted result that the first two pages hold is read by them alone, in
// the order of the whole read, and needs no table; one row more is kept.
TEST_P(PagedKeeping, HoldsASortedResultOfTwoPagesWithoutATable)
{
    const QString sorted = QStringLiteral("SELECT nIdCliente AS [Id], sPoblacion AS [Poblacion] FROM Clientes "
                                          "WHERE nIdCliente <= %1 ORDER BY sPoblacion, nIdCliente");
    const int twoPages = 8;
    auto paged = std::make_shared<AdoPagedRecordset>(4, 2);
    ado.GetRsPaged(sorted.arg(twoPages), paged);
    EXPECT_FALSE(paged->keepsRows());
    ASSERT_EQ(paged->RecordCount(), twoPages);
    QStringList rows;
    for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
        rows << rowText(paged->currentRow());
    EXPECT_EQ(rows, wholeRead(sorted.arg(twoPages)));
    EXPECT_EQ(paged->pagesRead(), 1);
    qint32 third = 0;
    while (third < rows.size() && !rows[third].startsWith(QLatin1String("3|")))
        ++third;
    ASSERT_LT(third, rows.size());
    EXPECT_EQ(paged->Find(QStringLiteral("[Id] = 3"), 0), third + 1);
    ado.GetRsPaged(sorted.arg(twoPages + 1), paged);
    EXPECT_TRUE(paged->keepsRows());
    EXPECT_EQ(paged->RecordCount(), twoPages + 1);
}

// One record set opened again and again for results of changing sizes
// (the list of one pet after another's) gives each whole, whichever it
// read first: the rows or their count.
TEST_P(PagedKeeping, OpenedAgainGivesEachResultWhateverTheSizeBefore)
{
    const QString sorted = QStringLiteral("SELECT nIdCliente AS [Id], sPoblacion AS [Poblacion] FROM Clientes "
                                          "WHERE nIdCliente <= %1 ORDER BY sPoblacion, nIdCliente");
    const int twoPages = 8;
    const int sizes[] = {twoPages + 3, 2, twoPages, twoPages + 1, 0, twoPages + 3, twoPages};
    auto paged = std::make_shared<AdoPagedRecordset>(4, 2);
    for (int size : sizes) {
        SCOPED_TRACE(size);
        const QString sql = sorted.arg(size);
        const QStringList whole = wholeRead(sql);
        ASSERT_EQ(whole.size(), size);
        ado.GetRsPaged(sql, paged);
        EXPECT_EQ(paged->keepsRows(), size > twoPages);
        ASSERT_EQ(paged->RecordCount(), size);
        QStringList rows;
        for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
            rows << rowText(paged->currentRow());
        EXPECT_EQ(rows, whole);
        if (size <= twoPages)
            EXPECT_EQ(paged->pagesRead(), 1) << "held by the one read of the first pages";
    }
}

// A table made in a transaction would go with its rollback, under the pages
// still to be read: inside one the windows read the query.
TEST_P(PagedKeeping, KeepsNoRowsInsideATransactionAndReadsOnAfterItsRollback)
{
    const QString sql = QStringLiteral("SELECT nIdCliente AS [Id], sPoblacion AS [Poblacion] FROM Clientes ORDER BY sPoblacion, nIdCliente");
    const QStringList whole = wholeRead(sql);
    auto paged = std::make_shared<AdoPagedRecordset>(4, 2);
    ado.Transaction(db_BeginTrans);
    ado.GetRsPaged(sql, paged);
    EXPECT_FALSE(paged->keepsRows());
    ado.Transaction(db_RollbackTrans);
    QStringList rows;
    for (paged->MoveFirst(); !paged->Eof(); paged->MoveNext())
        rows << rowText(paged->currentRow());
    EXPECT_EQ(rows, whole);
}

INSTANTIATE_TEST_SUITE_P(Engines, PagedRecordset,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(Keeping::Never, Keeping::Always)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "Embedded" : "Server")
                                 + (std::get<1>(info.param) == Keeping::Always ? "Kept" : "Windows");
                         });

INSTANTIATE_TEST_SUITE_P(Engines, PagedKeeping, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
