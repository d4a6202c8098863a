// The translation kept for a query's shape against a fresh translation of
// each statement of that shape: where one is kept it must be exactly the
// fresh one with the statement's own values, and none may be kept where the
// translation read a literal's value or could not tell its literals apart.
#include "sqlite/SqliteDialect.h"
#include "sqlite/SqliteLiteralLift.h"
#include "sqlite/SqliteTranslationCache.h"

#include <gtest/gtest.h>

namespace {

struct Lifted
{
    bool lifted = false;
    QString shape;
    QVector<QVariant> values;
};

Lifted lifted(const QString& sql)
{
    Lifted l;
    l.lifted = SqliteLiteralLift::lift(sql, l.shape, l.values);
    return l;
}

struct CacheCase
{
    const char* first;   // translated and kept when it can be
    const char* second;  // the same shape with other literals
    bool kept;           // whether the second runs as the first's translation
};

TEST(SqliteTranslationCache, AKeptTranslationIsTheFreshOneOfEveryStatementOfItsShape)
{
    SqliteDialect dialect;
    dialect.setYesNoColumns({QStringLiteral("bactivo"), QStringLiteral("clientes.bactivo")});
    const CacheCase cases[] = {
        {"SELECT sCliente FROM Clientes WHERE nIdCliente = 5", "SELECT sCliente FROM Clientes WHERE nIdCliente = 6", true},
        {"SELECT sCliente FROM Clientes WHERE sCliente = 'Ana' AND nIdCliente > 3",
         "SELECT sCliente FROM Clientes WHERE sCliente = 'O''Neill' AND nIdCliente > 9", true},
        {"SELECT [sCliente] FROM [Clientes] WHERE LEFT(sCliente, 1) = 'A' AND sPoblacion = 'Vi' & 'go'",
         "SELECT [sCliente] FROM [Clientes] WHERE LEFT(sCliente, 1) = 'B' AND sPoblacion = 'Lu' & 'go'", true},
        {"SELECT nSaldo FROM Clientes WHERE nIdCliente Mod 7 = 2 AND nSaldo > 10",
         "SELECT nSaldo FROM Clientes WHERE nIdCliente Mod 7 = 1 AND nSaldo > 20", true},
        // Integer division becomes a CAST, inside which nothing is lifted.
        {"SELECT nSaldo FROM Clientes WHERE nSaldo \\ 100 = 3", "SELECT nSaldo FROM Clientes WHERE nSaldo \\ 100 = 4", false},
        {"SELECT 'x' AS k FROM Clientes WHERE nIdCliente = 1", "SELECT 'y' AS k FROM Clientes WHERE nIdCliente = 2", false},
        // A yes/no column compared with a number is rewritten by the value.
        {"SELECT nIdCliente FROM Clientes WHERE bActivo = 0", "SELECT nIdCliente FROM Clientes WHERE bActivo = 1", false},
        {"SELECT nIdCliente FROM Clientes WHERE bActivo = 2", "SELECT nIdCliente FROM Clientes WHERE bActivo = 0", false},
        {"SELECT c.nIdCliente FROM Clientes AS c WHERE Clientes.bActivo <> 1 AND c.nIdCliente = 8",
         "SELECT c.nIdCliente FROM Clientes AS c WHERE Clientes.bActivo <> 0 AND c.nIdCliente = 9", false},
        // A text function compared with a number compares as numbers: a
        // text in that place is another statement.
        {"SELECT sCliente FROM Clientes WHERE LEFT(sCliente, 1) = 5",
         "SELECT sCliente FROM Clientes WHERE LEFT(sCliente, 1) = '5'", false},
        {"SELECT TOP 3 sCliente FROM Clientes WHERE nIdCliente > 5", "SELECT TOP 3 sCliente FROM Clientes WHERE nIdCliente > 7",
         false},
        // Literals the translation adds or that no lift takes.
        {"SELECT sCliente FROM Clientes WHERE bActivo = True AND nIdCliente = 3",
         "SELECT sCliente FROM Clientes WHERE bActivo = True AND nIdCliente = 4", false},
        {"SELECT sCliente FROM Clientes WHERE dAlta = #1/2/2024# AND nIdCliente = 3",
         "SELECT sCliente FROM Clientes WHERE dAlta = #1/3/2024# AND nIdCliente = 4", false},
        // Two alike values cannot be told apart by their places.
        {"SELECT sCliente FROM Clientes WHERE nIdCliente = 5 OR nIdPoblacion = 5",
         "SELECT sCliente FROM Clientes WHERE nIdCliente = 6 OR nIdPoblacion = 7", false},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.first);
        SqliteTranslationCache cache;
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        bool readValue = true;
        const Lifted firstAccess = lifted(first);
        const Lifted firstNative = lifted(dialect.translate(first, &readValue));
        if (firstAccess.lifted && firstNative.lifted)
            cache.remember(firstAccess.shape, firstAccess.values, firstNative.shape, firstNative.values, readValue);
        const Lifted secondAccess = lifted(second);
        const QString* kept = secondAccess.lifted ? cache.find(secondAccess.shape, secondAccess.values) : nullptr;
        EXPECT_EQ(kept != nullptr, c.kept);
        const Lifted fresh = lifted(dialect.translate(second));
        if (kept) {
            EXPECT_EQ(*kept, fresh.shape);
            EXPECT_EQ(secondAccess.values, fresh.values);
        }
    }
}

TEST(SqliteTranslationCache, KeepsTheTranslationsUsedLast)
{
    SqliteTranslationCache cache(2);
    const QVector<QVariant> one{qint64(1)};
    const QVector<QVariant> text{QStringLiteral("a")};
    EXPECT_TRUE(cache.remember(QStringLiteral("A ?"), one, QStringLiteral("a ?"), one, false));
    EXPECT_TRUE(cache.remember(QStringLiteral("B ?"), one, QStringLiteral("b ?"), one, false));
    ASSERT_NE(cache.find(QStringLiteral("A ?"), one), nullptr);
    EXPECT_TRUE(cache.remember(QStringLiteral("C ?"), text, QStringLiteral("c ?"), text, false));
    EXPECT_EQ(cache.size(), 2);
    EXPECT_EQ(cache.find(QStringLiteral("B ?"), one), nullptr);
    EXPECT_EQ(*cache.find(QStringLiteral("A ?"), one), QStringLiteral("a ?"));
    EXPECT_EQ(cache.find(QStringLiteral("C ?"), one), nullptr);  // a number where a text was
    EXPECT_FALSE(cache.remember(QStringLiteral("D ?"), one, QStringLiteral("d ?"), one, true));
    EXPECT_FALSE(cache.remember(QStringLiteral("E ?"), one, QStringLiteral("e ?"), text, false));
}

} // namespace
