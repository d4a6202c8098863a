// Hostile statements and values through the data object on both engines:
// each runs as written or fails with a clear error, and nothing is stored
// cut or changed without a word.
#include "CAdo.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

const QChar open(0xE000);
const QChar close(0xE001);
const QChar nul(u'\0');

class HostileInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (CAdo* ado : engines())
            ado->setLang(QStringLiteral("es"));
        ASSERT_TRUE(embedded.Setup(0, TestDatabases::newSqliteFile()));
        const QString db = TestDatabases::newPgDatabase();
        ASSERT_FALSE(db.isEmpty());
        const auto s = TestDatabases::pgServer();
        ASSERT_TRUE(server.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
        for (CAdo* ado : engines()) {
            ado->Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, "
                                        "sLock NVARCHAR(50), sCliente NVARCHAR(20), xCodigo NVARCHAR(10), "
                                        "mNotas NTEXT, nSaldo MONEY, fPeso FLOAT, nVisitas INT, dAlta DATETIME, "
                                        "bActivo BIT)"));
            ado->Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Begoña', TRUE)"));
        }
    }

    std::array<CAdo*, 2> engines() { return {&embedded, &server}; }

    static QString text(const char16_t* s) { return QString::fromUtf16(s); }

    static QVariant firstValue(CAdo& ado, const QString& sql)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(sql, rs);
        const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
        rs->Close();
        return v;
    }

    CAdo embedded;
    CAdo server;
};

// The rewriting marks literals with private-use characters; none typed in a
// statement, in a literal, a comment or bare, may hang it or forge a literal.
TEST_F(HostileInput, StatementsWithMaskCharactersOrNulRunAsWrittenOrFail)
{
    struct Case
    {
        QString sql;
        QVariant result;  // the first value; invalid: the statement must fail
        bool nulError = false;
    };
    const QString marks = QString(open) + QString(close);
    const Case cases[] = {
        {QStringLiteral("SELECT '") + marks + QStringLiteral("x' AS s"), marks + QStringLiteral("x")},
        {QStringLiteral("SELECT '") + open + QStringLiteral("0") + close + QStringLiteral("' AS s"),
         QString(open) + QStringLiteral("0") + close},
        {QStringLiteral("SELECT 1 AS n -- ") + open + QStringLiteral(" note"), 1},
        {QStringLiteral("SELECT 1 AS n /* ") + open + QStringLiteral("0") + close + QStringLiteral(" */"), 1},
        {QStringLiteral("SELECT 1 AS n -- ") + close + open, 1},
        {QStringLiteral("SELECT 1 AS n ") + open, QVariant()},
        {QStringLiteral("SELECT 1 AS n ") + close, QVariant()},
        // Raw marks around an index must not come out as the literal 'x'.
        {QStringLiteral("SELECT COUNT(*) AS n FROM Clientes WHERE nIdCliente = 5 OR ") + open + QStringLiteral("0")
             + close + QStringLiteral(" = 'x'"),
         QVariant()},
        // The line break ends the comment inside IIF, and stays.
        {QStringLiteral("SELECT IIF(nIdCliente = 1 -- c\n, 7, 8) AS n FROM Clientes"), 7},
        {QStringLiteral("SELECT IIF(nIdCliente = 1, 7 -- c\n, 8) AS n FROM Clientes"), 7},
        {QStringLiteral("SELECT 1") + nul, QVariant(), true},
        {nul + QStringLiteral("SELECT 1"), QVariant(), true},
        {QStringLiteral("SELECT 'a") + nul + QStringLiteral("b' AS s"), QVariant(), true},
        {QStringLiteral("SELECT 1 AS n -- ") + nul, QVariant(), true},
        {QStringLiteral("DELETE FROM Clientes") + nul, QVariant(), true},
        {QStringLiteral("DELETE FROM Clientes") + nul + QStringLiteral(" WHERE nIdCliente = 0"), QVariant(), true},
    };
    for (const Case& c : cases) {
        const std::string shown = QString(c.sql).replace(nul, QStringLiteral("<NUL>")).toStdString();
        // Where nothing is rewritten the text comes back as it was.
        if (!c.sql.contains(QLatin1String("IIF")))
            EXPECT_EQ(server.SQL_Mutate(c.sql), c.sql) << shown;
        for (CAdo* ado : engines()) {
            const std::string where = shown + (ado == &server ? " (server)" : " (embedded)");
            try {
                const QVariant v = firstValue(*ado, c.sql);
                EXPECT_TRUE(c.result.isValid()) << "ran: " << where;
                EXPECT_EQ(v.toString(), c.result.toString()) << where;
            } catch (const Q4Error& e) {
                EXPECT_FALSE(c.result.isValid()) << where << ": " << e.Description().toStdString();
                if (c.nulError) {
                    EXPECT_EQ(e.Number(), errSyntax) << where;
                    EXPECT_TRUE(e.Description().contains(QLatin1String("NUL character"))) << where;
                }
            }
            EXPECT_EQ(ado->GetCount(QStringLiteral("Clientes")), 1) << where;
        }
    }
}

TEST_F(HostileInput, ValueListsKeepQuotedCommasAndRefuseOtherCounts)
{
    for (CAdo* ado : engines()) {
        const char* where = ado == &server ? "server" : "embedded";
        const qint32 id = ado->RecInsert(QStringLiteral("Clientes"), QStringLiteral("sCliente,xCodigo"),
                                         QStringLiteral("\"Pérez, Juan\",'B'"));
        ASSERT_GT(id, 0) << where;
        const QString key = QStringLiteral("nIdCliente = ") + QString::number(id);
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("sCliente")).toString(),
                  QStringLiteral("Pérez, Juan"))
            << where;
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("xCodigo")).toString(),
                  QStringLiteral("B"))
            << where;
        // Each kind of quote is an ordinary character inside the other.
        EXPECT_EQ(ado->RecUpdate(QStringLiteral("Clientes"), QStringLiteral("sCliente,xCodigo"),
                                 QStringLiteral("'O\"Neil, A', \"it's, B\""), key),
                  1)
            << where;
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("sCliente")).toString(),
                  QStringLiteral("O\"Neil, A"))
            << where;
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("xCodigo")).toString(),
                  QStringLiteral("it's, B"))
            << where;

        const std::pair<const char*, const char*> mismatched[] = {
            {"sCliente,xCodigo", "'a'"},
            {"sCliente", "'a','b'"},
            {"sCliente", "Pérez, Juan"},
        };
        for (const auto& [fields, values] : mismatched) {
            const qint32 before = ado->GetCount(QStringLiteral("Clientes"));
            try {
                ado->RecInsert(QStringLiteral("Clientes"), QString::fromUtf8(fields), QString::fromUtf8(values));
                ADD_FAILURE() << "stored " << values << " in " << fields << " (" << where << ")";
            } catch (const Q4Error& e) {
                EXPECT_EQ(e.Number(), errSubscriptOutOfRange) << where;
                EXPECT_TRUE(e.Description().contains(QLatin1String("values for"))) << e.Description().toStdString();
            }
            EXPECT_EQ(ado->GetCount(QStringLiteral("Clientes")), before) << where;
            EXPECT_THROW(ado->RecUpdate(QStringLiteral("Clientes"), QString::fromUtf8(fields),
                                        QString::fromUtf8(values), key),
                         Q4Error)
                << where;
        }
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("sCliente")).toString(),
                  QStringLiteral("O\"Neil, A"))
            << where;
    }
}

} // namespace
