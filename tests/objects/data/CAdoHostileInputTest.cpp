// Hostile statements and values through the data object on both engines:
// each runs as written or fails with a clear error, and nothing is stored
// cut or changed without a word.
#include "CAdo.h"
#include "Currency.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Private-use code points, so no ordinary text contains them. The cases below plant them bare,
// reversed, and as open, index, close, the shape a marked literal takes.
const QChar open(0xE000);
const QChar close(0xE001);
const QChar nul(u'\0');

// A statement that never returns would hold the whole test run: past a
// generous bound the process ends, naming the statement.
class HangGuard
{
public:
    // The watcher thread keeps its own copy of the name and a pointer to this object, so the guard
    // has to stay in place until its destructor has joined the thread.
    explicit HangGuard(std::string what)
        : m_watch([this, what = std::move(what)] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate covers a spurious wake-up and a notify that comes before the wait
            // starts. False comes back only if the flag is still unset after 20 seconds.
            if (!m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_finished; })) {
                std::fprintf(stderr, "no return from: %s\n", what.c_str());
                // A thread stuck inside a call cannot be stopped or unwound from here, so the
                // process ends at once, without destructors or exit handlers, with status 3.
                std::_Exit(3);
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            // Setting the flag under the mutex closes the gap between the watcher testing the flag
            // and going to sleep; without it the notify could be lost and the join would last the
            // full bound.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        // The lock is already released, so the woken watcher can take it at once. The join must
        // follow, because destroying a joinable thread terminates the program and the watcher
        // still uses the members.
        m_done.notify_one();
        m_watch.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last on purpose: members are built in declaration order, so the mutex, the
    // condition and the flag exist before the thread starts to use them.
    std::thread m_watch;
};

// GoogleTest builds a new fixture for each test, so every test starts from its own pair of
// databases holding the same table and one row. A test may change that row without affecting
// another test.
class HostileInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (CAdo* ado : engines())
            ado->setLang(QStringLiteral("es"));
        // Type 0 opens the embedded SQLite engine and type 1 below the PostgreSQL server. A failed
        // ASSERT here leaves SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(embedded.Setup(0, TestDatabases::newSqliteFile()));
        const QString db = TestDatabases::newPgDatabase();
        ASSERT_FALSE(db.isEmpty());
        const auto s = TestDatabases::pgServer();
        // The server connection takes database and server name in one string, joined by a vertical
        // bar.
        ASSERT_TRUE(server.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
        for (CAdo* ado : engines()) {
            // The same statement goes to both engines. The column widths and types are what the
            // value tests probe: sCliente holds 20 characters, nVisitas is 32 bits wide and
            // nPlazas 16.
            ado->Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, "
                                        "sLock NVARCHAR(50), sCliente NVARCHAR(20), xCodigo NVARCHAR(10), "
                                        "mNotas NTEXT, nSaldo MONEY, fPeso FLOAT, nVisitas INT, nPlazas SMALLINT, dAlta DATETIME, "
                                        "bActivo BIT)"));
            // This first row receives key 1, and the tests rely on it: they edit "nIdCliente = 1"
            // and expect a count of 1 afterwards. Columns not named here, such as mNotas, start as
            // Null.
            ado->Execute(QStringLiteral("INSERT INTO Clientes (sCliente, bActivo) VALUES ('Begoña', TRUE)"));
        }
    }

    // The order matters: index 0 is the embedded engine and index 1 the server, and the failure
    // messages label results by that position. The pointers refer to fixture members, so they
    // outlast the returned array.
    std::array<CAdo*, 2> engines() { return {&embedded, &server}; }

    static QString text(const char16_t* s) { return QString::fromUtf16(s); }

    // Gives the first column of the first row, or an invalid QVariant when there are no rows. A
    // Q4Error from the query passes through to the caller, which is how the tests see a refused
    // statement.
    static QVariant firstValue(CAdo& ado, const QString& sql)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(sql, rs);
        // The value is taken out before the record set is closed.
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
    // An opening mark directly followed by a closing one, with no index between them.
    const QString marks = QString(open) + QString(close);
    // In the COUNT case 'x' is literal 0. If the typed marks were taken for it, the condition
    // would read 5 OR 'x' = 'x', match the row and return 1 instead of failing. In the last DELETE
    // case a statement cut at the NUL would lose its WHERE and empty the table.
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
        // The NUL is spelled out because the guard prints a C string, which would end at it. The
        // replacement works on a copy, as it changes the string in place.
        const std::string shown = QString(c.sql).replace(nul, QStringLiteral("<NUL>")).toStdString();
        // One guard spans the whole case: the rewriting, both engines and the row counts share the
        // 20 seconds.
        const HangGuard guard(shown);
        // Where nothing is rewritten the text comes back as it was.
        if (!c.sql.contains(QLatin1String("IIF"))) {
            // This call stands outside the try block, so the rewriting must also hand back
            // statements with a NUL unchanged; their refusal is expected later, when they are run.
            EXPECT_EQ(server.SQL_Mutate(c.sql), c.sql) << shown;
        }
        for (CAdo* ado : engines()) {
            const std::string where = shown + (ado == &server ? " (server)" : " (embedded)");
            try {
                const QVariant v = firstValue(*ado, c.sql);
                // Getting here means the statement ran, which is a failure for a case that has no
                // expected result.
                EXPECT_TRUE(c.result.isValid()) << "ran: " << where;
                // Compared as text, so the integer type an engine returns for a number does not
                // matter.
                EXPECT_EQ(v.toString(), c.result.toString()) << where;
            } catch (const Q4Error& e) {
                EXPECT_FALSE(c.result.isValid()) << where << ": " << e.Description().toStdString();
                // Only the NUL cases pin down the error number and text. For the other refusals
                // any Q4Error will do, since the wording is left to the engine.
                if (c.nulError) {
                    EXPECT_EQ(e.Number(), errSyntax) << where;
                    EXPECT_TRUE(e.Description().contains(QLatin1String("NUL character"))) << where;
                }
            }
            // Checked after success and failure alike: a DELETE that got through in part would
            // show up here as a missing row.
            EXPECT_EQ(ado->GetCount(QStringLiteral("Clientes")), 1) << where;
        }
    }
}

TEST_F(HostileInput, ValueListsKeepQuotedCommasAndRefuseOtherCounts)
{
    for (CAdo* ado : engines()) {
        const char* where = ado == &server ? "server" : "embedded";
        // The comma inside the double quotes belongs to the first value, so the list holds two
        // values for two columns. A split at every comma would give three.
        const qint32 id = ado->RecInsert(QStringLiteral("Clientes"), QStringLiteral("sCliente,xCodigo"),
                                         QStringLiteral("\"Pérez, Juan\",'B'"));
        // The key built from this id selects the row for the rest of the loop, so there is no
        // point in going on without it.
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

        // Too few values, too many, and a text without quotes whose comma splits it in two:
        // "Pérez" and "Juan" for a single column.
        const std::pair<const char*, const char*> mismatched[] = {
            {"sCliente,xCodigo", "'a'"},
            {"sCliente", "'a','b'"},
            {"sCliente", "Pérez, Juan"},
        };
        for (const auto& [fields, values] : mismatched) {
            // The count is taken afresh for each pair, because the row inserted above is still in
            // the table.
            const qint32 before = ado->GetCount(QStringLiteral("Clientes"));
            try {
                ado->RecInsert(QStringLiteral("Clientes"), QString::fromUtf8(fields), QString::fromUtf8(values));
                ADD_FAILURE() << "stored " << values << " in " << fields << " (" << where << ")";
            } catch (const Q4Error& e) {
                EXPECT_EQ(e.Number(), errSubscriptOutOfRange) << where;
                EXPECT_TRUE(e.Description().contains(QLatin1String("values for"))) << e.Description().toStdString();
            }
            EXPECT_EQ(ado->GetCount(QStringLiteral("Clientes")), before) << where;
            // The update path has to refuse the same lists. The key is valid here, so the count
            // mismatch is what must raise the error.
            EXPECT_THROW(ado->RecUpdate(QStringLiteral("Clientes"), QString::fromUtf8(fields),
                                        QString::fromUtf8(values), key),
                         Q4Error)
                << where;
        }
        // Still the text from the successful update, which shows that none of the refused updates
        // reached the row.
        EXPECT_EQ(ado->GetValue(QStringLiteral("Clientes"), key, QStringLiteral("sCliente")).toString(),
                  QStringLiteral("O\"Neil, A"))
            << where;
    }
}

// How one engine took a value: the text it reads back, or the error.
struct Taken
{
    QString stored;
    // Zero means the value was accepted. Both tests that fill this in set it only from a caught
    // Q4Error, so stored stays empty when it is not zero.
    qint32 error = 0;
    QString description;
};

// Lets GoogleTest messages print a Taken directly. A NUL is shown as a visible mark so that it
// cannot hide in the log.
std::ostream& operator<<(std::ostream& os, const Taken& t)
{
    return os << (t.error ? "error " + std::to_string(t.error) + " " + t.description.toStdString()
                          : "stored " + QString(t.stored).replace(QChar(u'\0'), QStringLiteral("<NUL>")).toStdString());
}

// Turns a value into one fixed text per type, so that results from both engines can be compared
// with each other and with the literals in the case tables.
QString readBack(const QVariant& v)
{
    // Four decimals is the full precision of Currency: the largest raw value, 9223372036854775807,
    // reads 922337203685477.5807.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toString(4);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Null gets a text of its own, so a value silently dropped to Null cannot pass for an empty
    // string or for the expected value.
    return vbIsNull(v) ? QStringLiteral("<null>") : v.toString();
}

// Values the columns refuse on the server are refused on the embedded engine
// with the same error, whether they come as literals through Execute,
// RecInsert and RecUpdate or bound through an edited record (form binding).
TEST_F(HostileInput, HostileValuesAreStoredAsTypedOrRefusedAlikeOnBothEngines)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xB6");  // one character, two UTF-16 units
    // Twenty characters just fill sCliente and twenty-one are one too many. The emoji cases show
    // that characters are counted, not UTF-16 units: 20 of them take 40 units and must still fit.
    const QString x20(20, QLatin1Char('x'));
    const QString x21(21, QLatin1Char('x'));
    // Adds the outer quotes but does not double inner ones, so it suits only text without a single
    // quote. The case with inner quotes is written out by hand.
    const auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    struct Case
    {
        const char* column;
        QString literal;  // as written in SQL
        QVariant bound;   // as a form binds it
        QString stored;   // read back; empty: refused with `error`
        qint32 error = 0;
        const char* description = nullptr;
    };
    // Most cases sit right at a limit: 922337203685478 is just above the largest Currency, and
    // 2147483648 is one above the largest 32-bit integer. 1E309 exceeds what a double can hold, so
    // its bound form is infinity. Any non-zero number in bActivo, such as 99999, reads back as
    // True.
    const Case cases[] = {
        {"nSaldo", QStringLiteral("922337203685477.5807"),
         QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::max())),
         QStringLiteral("922337203685477.5807")},
        {"nSaldo", QStringLiteral("-922337203685477.5808"),
         QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::min())),
         QStringLiteral("-922337203685477.5808")},
        {"nSaldo", QStringLiteral("1E20"), 1e20, QString(), errDataOverflow, kNumericFieldOverflow},
        {"nSaldo", QStringLiteral("922337203685478"), 922337203685478.0, QString(), errDataOverflow,
         kNumericFieldOverflow},
        {"fPeso", QStringLiteral("1E309"), std::numeric_limits<double>::infinity(), QString(), errDataOverflow,
         kNumericFieldOverflow},
        {"nVisitas", QStringLiteral("2147483648"), qint64(2147483648LL), QString(), errDataOverflow,
         kNumericFieldOverflow},
        {"nVisitas", QStringLiteral("-2147483649"), qint64(-2147483649LL), QString(), errDataOverflow,
         kNumericFieldOverflow},
        {"nVisitas", QStringLiteral("2147483647"), 2147483647, QStringLiteral("2147483647")},
        {"dAlta", QStringLiteral("'not a date'"), QStringLiteral("not a date"), QString(), errCantConvert,
         kDataTypeMismatch},
        {"dAlta", QStringLiteral("'2024-02-30'"), QStringLiteral("2024-02-30"), QString(), errCantConvert,
         kDataTypeMismatch},
        {"dAlta", QStringLiteral("'2024-03-15 10:30:00'"), QDateTime(QDate(2024, 3, 15), QTime(10, 30)),
         QStringLiteral("2024-03-15 10:30:00")},
        {"sCliente", quoted(x20), x20, x20},
        {"sCliente", quoted(x21), x21, QString(), errDataOverflow, kFieldTooSmall},
        {"sCliente", quoted(emoji.repeated(20)), emoji.repeated(20), emoji.repeated(20)},
        {"sCliente", quoted(emoji.repeated(21)), emoji.repeated(21), QString(), errDataOverflow, kFieldTooSmall},
        {"sCliente", QStringLiteral("'a, \"b\" ''c'''"), QStringLiteral("a, \"b\" 'c'"), QStringLiteral("a, \"b\" 'c'")},
        {"bActivo", QStringLiteral("99999"), 99999, QStringLiteral("True")},
        {"bActivo", QStringLiteral("0"), 0, QStringLiteral("False")},
    };

    // Runs one write together with its read-back and records the text or the Q4Error. Other
    // exceptions are not caught, so they fail the test instead of counting as a refusal.
    const auto taken = [](const std::function<QVariant()>& write) {
        Taken t;
        try {
            t.stored = readBack(write());
        } catch (const Q4Error& e) {
            t.error = e.Number();
            t.description = e.Description();
        }
        return t;
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        for (const char* path : {"Execute", "RecInsert", "RecUpdate", "bound"}) {
            const QLatin1String how(path);
            Taken results[2];
            for (int e = 0; e < 2; ++e) {
                CAdo& ado = *engines()[e];
                const QString key = QStringLiteral("nIdCliente = 1");
                // The column is emptied first, so a value left by the previous path cannot be
                // mistaken for one stored by this path.
                ado.Execute(QStringLiteral("UPDATE Clientes SET ") + column + QStringLiteral(" = NULL WHERE nIdCliente = 1"));
                results[e] = taken([&]() -> QVariant {
                    if (how == QLatin1String("Execute")) {
                        ado.Execute(QStringLiteral("UPDATE Clientes SET ") + column + QStringLiteral(" = ") + c.literal
                                    + QStringLiteral(" WHERE nIdCliente = 1"));
                    } else if (how == QLatin1String("RecInsert")) {
                        // The insert makes a row of its own, which is read by its new key and
                        // deleted again, so the count below is 1 whether the insert was accepted
                        // or refused.
                        const qint32 id = ado.RecInsert(QStringLiteral("Clientes"), column, c.literal);
                        const QString added = QStringLiteral("nIdCliente = %1").arg(id);
                        const QVariant v = firstValue(ado, QStringLiteral("SELECT ") + column
                                                               + QStringLiteral(" FROM Clientes WHERE ") + added);
                        ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE ") + added);
                        return v;
                    } else if (how == QLatin1String("RecUpdate")) {
                        ado.RecUpdate(QStringLiteral("Clientes"), column, c.literal, key);
                    } else {
                        auto rs = std::make_shared<AdoRecordset>();
                        rs->setCursorLocation(adUseClient);
                        rs->Open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"), ado.GetConnection(),
                                 adOpenKeyset, adLockOptimistic, adCmdText);
                        // Either the assignment or the Update may throw. The pending edit is
                        // dropped before the record set goes away, and the error is rethrown for
                        // the surrounding helper to record.
                        try {
                            rs->Fields(column).setValue(c.bound);
                            rs->Update();
                        } catch (...) {
                            rs->CancelUpdate();
                            throw;
                        }
                    }
                    // Execute, RecUpdate and the bound edit all write row 1 and share this
                    // read-back; the insert path has already returned.
                    return firstValue(ado, QStringLiteral("SELECT ") + column
                                               + QStringLiteral(" FROM Clientes WHERE nIdCliente = 1"));
                });
                EXPECT_EQ(ado.GetCount(QStringLiteral("Clientes")), 1) << "nothing half written";
            }
            const std::string where = std::string(c.column) + " = " + c.literal.toStdString() + " via " + path;
            // Holds for the bound path too: wherever a value is refused, both engines must report
            // the same number.
            EXPECT_EQ(results[0].error, results[1].error) << where << "\n embedded: " << results[0]
                                                          << "\n server: " << results[1];
            for (const Taken& t : results) {
                if (c.stored.isEmpty()) {
                    // A bound value may be refused before it reaches the engine.
                    if (how != QLatin1String("bound")) {
                        EXPECT_EQ(t.error, c.error) << where << ": " << t;
                    }
                    EXPECT_NE(t.error, 0) << where << ": " << t;
                    // The text is compared only when the number is the expected one, because a
                    // bound value refused earlier may carry a different error with its own
                    // wording.
                    if (t.error == c.error && c.description) {
                        EXPECT_TRUE(t.description.contains(QLatin1String(c.description))) << where << ": " << t;
                    }
                } else {
                    EXPECT_EQ(t.error, 0) << where << ": " << t;
                    EXPECT_EQ(t.stored.toStdString(), c.stored.toStdString()) << where;
                }
            }
        }
    }
}

// A fraction written into a whole-number column is rounded half to even and
// a date outside the years 100 to 9999 is refused with an overflow, on both
// engines and by every way a program writes a value.
TEST_F(HostileInput, FractionsRoundHalfToEvenAndDatesKeepToTheirYearsOnBothEngines)
{
    struct Case
    {
        const char* column;
        const char* literal;  // as written in SQL; nullptr: bound only
        QVariant bound;       // as a record set or a parameter takes it; invalid: literal only
        const char* stored;   // read back; nullptr: refused with an overflow
    };
    // An invalid QVariant. The loop at the end tests isValid() and skips the bound ways for these
    // cases.
    const QVariant literalOnly;
    // Builds a date value from its parts; the time defaults to midnight.
    const auto at = [](int y, int m, int d, int h = 0, int min = 0, int sec = 0) {
        return QVariant(QDateTime(QDate(y, m, d), QTime(h, min, sec)));
    };
    // Rounding comes before the range check: 32767.5 goes to the even 32768 and overflows a
    // SMALLINT, while -32767.5 goes to -32768 and fits. Date numbers count days from 1899-12-30,
    // and the fraction is the time of day even below zero, so -657434.5 is noon on 0100-01-01 and
    // not the day before. 2958466 would be the first day of year 10000.
    const Case cases[] = {
        {"nVisitas", "2.5", 2.5, "2"},
        {"nVisitas", "3.5", 3.5, "4"},
        {"nVisitas", "-2.5", -2.5, "-2"},
        {"nVisitas", "0.5", 0.5, "0"},
        {"nVisitas", "-0.5", -0.5, "0"},
        {"nVisitas", "2.4999", 2.4999, "2"},
        {"nVisitas", "25E-1", literalOnly, "2"},
        {"nVisitas", "'2.5'", literalOnly, "2"},
        {"nVisitas", "2147483647.5", 2147483647.5, nullptr},
        {"nPlazas", "2.5", 2.5, "2"},
        {"nPlazas", "3.5", 3.5, "4"},
        {"nPlazas", "-2.5", -2.5, "-2"},
        {"nPlazas", "0.5", 0.5, "0"},
        {"nPlazas", "-0.5", -0.5, "0"},
        {"nPlazas", "32767.5", 32767.5, nullptr},
        {"nPlazas", "-32767.5", -32767.5, "-32768"},
        {"dAlta", "45000.5", 45000.5, "2023-03-15 12:00:00"},
        {"dAlta", "-657434", -657434.0, "0100-01-01 00:00:00"},
        {"dAlta", "-657434.5", -657434.5, "0100-01-01 12:00:00"},
        {"dAlta", "-657435", -657435.0, nullptr},
        {"dAlta", "2958465.5", 2958465.5, "9999-12-31 12:00:00"},
        {"dAlta", "2958466", 2958466.0, nullptr},
        {"dAlta", "-700000", -700000.0, nullptr},
        {"dAlta", "1E300", 1e300, nullptr},
        {"dAlta", "-1E300", -1e300, nullptr},
        {"dAlta", "'0100-01-01'", at(100, 1, 1), "0100-01-01 00:00:00"},
        {"dAlta", "'0099-12-31 23:59:59'", at(99, 12, 31, 23, 59, 59), nullptr},
        {"dAlta", "'9999-12-31 23:59:59'", at(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
        {"dAlta", "'10000-01-01'", at(10000, 1, 1), nullptr},
        {"dAlta", "'0001-01-01'", literalOnly, nullptr},
    };

    // Each way writes the value into the row of key 1, or into a new row,
    // and gives the key of the row written.
    const QString key = QStringLiteral("nIdCliente = 1");
    using Write = std::function<qint32(CAdo&, const QString& column, const Case&)>;
    // Writes through a client-side record set, either into row 1 or into a new row, and returns
    // the key of the row written.
    const auto editRow = [](CAdo& ado, const QString& column, const QVariant& value, bool addNew) {
        auto rs = std::make_shared<AdoRecordset>();
        rs->setCursorLocation(adUseClient);
        rs->Open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"), ado.GetConnection(), adOpenKeyset,
                 adLockOptimistic, adCmdText);
        try {
            if (addNew) {
                rs->AddNew();
                rs->Fields(QStringLiteral("sCliente")).setValue(QStringLiteral("nuevo"));
            }
            rs->Fields(column).setValue(value);
            rs->Update();
        } catch (...) {
            // Drops the half-made edit or new row before the error goes on to the caller.
            rs->CancelUpdate();
            throw;
        }
        rs->Close();
        // The new row has the highest key, because keys are handed out in rising order and nothing
        // else writes to this database.
        return addNew ? ado.GetMax(QStringLiteral("Clientes"), QStringLiteral("nIdCliente")) : 1;
    };
    // Ways that put the literal into the SQL text. Each returns the key of the row it wrote, and a
    // key other than 1 tells the caller there is a new row to remove.
    const std::pair<const char*, Write> literalWays[] = {
        {"Execute",
         [&](CAdo& ado, const QString& column, const Case& c) {
             ado.Execute(QStringLiteral("UPDATE Clientes SET %1 = %2 WHERE %3").arg(column, QLatin1String(c.literal), key));
             return 1;
         }},
        {"RecInsert",
         [](CAdo& ado, const QString& column, const Case& c) {
             return ado.RecInsert(QStringLiteral("Clientes"), column, QLatin1String(c.literal));
         }},
        {"RecUpdate",
         [&](CAdo& ado, const QString& column, const Case& c) {
             ado.RecUpdate(QStringLiteral("Clientes"), column, QLatin1String(c.literal), key);
             return 1;
         }},
        {"INSERT SELECT",
         [](CAdo& ado, const QString& column, const Case& c) {
             // Here the value is an expression in a select list instead of a VALUES list, so it
             // reaches the column by another route and must be rounded or refused in the same way.
             ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, %1) SELECT sCliente, %2 FROM Clientes WHERE "
                                        "nIdCliente = 1")
                             .arg(column, QLatin1String(c.literal)));
             return ado.GetMax(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"));
         }},
    };
    // Ways that pass the value as a QVariant, outside the SQL text: as a statement parameter, or
    // through an edited or an added record.
    const std::pair<const char*, Write> boundWays[] = {
        {"parameter",
         [&](CAdo& ado, const QString& column, const Case& c) {
             qint64 affected = 0;
             ado.GetConnection()->Execute(QStringLiteral("UPDATE Clientes SET %1 = ? WHERE %2").arg(column, key),
                                          QVector<QVariant>{c.bound}, affected);
             return 1;
         }},
        {"Update", [&](CAdo& ado, const QString& column, const Case& c) { return editRow(ado, column, c.bound, false); }},
        {"AddNew", [&](CAdo& ado, const QString& column, const Case& c) { return editRow(ado, column, c.bound, true); }},
    };

    // Makes one write on one engine and reads back the row whose key the write returned. Resetting
    // the column stands outside the try block, so a failure there is not taken for a refusal of
    // the value.
    const auto run = [&](CAdo& ado, const Case& c, const Write& write) {
        const QString column = QString::fromLatin1(c.column);
        ado.Execute(QStringLiteral("UPDATE Clientes SET %1 = NULL WHERE %2").arg(column, key));
        Taken t;
        try {
            const qint32 id = write(ado, column, c);
            const QString row = QStringLiteral("nIdCliente = %1").arg(id);
            t.stored = readBack(firstValue(ado, QStringLiteral("SELECT %1 FROM Clientes WHERE %2").arg(column, row)));
            // A row added by this way is removed, since the next case expects to find row 1 alone.
            if (id != 1)
                ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE ") + row);
        } catch (const Q4Error& e) {
            t.error = e.Number();
            t.description = e.Description();
        }
        return t;
    };
    // Each engine is held to the expected result itself, so agreement between the two follows
    // without comparing them.
    const auto check = [&](const Case& c, const char* way, const Write& write) {
        const std::string where = std::string(c.column) + " = "
            + (c.literal ? std::string(c.literal) : readBack(c.bound).toStdString()) + " via " + way;
        for (CAdo* ado : engines()) {
            const Taken t = run(*ado, c, write);
            const std::string on = where + (ado == &embedded ? " on the embedded engine" : " on the server");
            if (c.stored) {
                EXPECT_EQ(t.error, 0) << on << ": " << t;
                EXPECT_EQ(t.stored.toStdString(), c.stored) << on;
            } else {
                // A refusal must be an overflow whichever way the value came. The text is not
                // checked, only printed on failure.
                EXPECT_EQ(t.error, errDataOverflow) << on << ": " << t;
            }
            EXPECT_EQ(ado->GetCount(QStringLiteral("Clientes")), 1) << on << ": nothing half written";
        }
    };
    for (const Case& c : cases) {
        if (c.literal) {
            for (const auto& [way, write] : literalWays)
                check(c, way, write);
        }
        if (c.bound.isValid()) {
            for (const auto& [way, write] : boundWays)
                check(c, way, write);
        }
    }
}

// A record copied with a changed value stores the same on both engines.
TEST_F(HostileInput, RecordCopiedWithAChangedValueIsStoredAlikeOnBothEngines)
{
    // No expected results are listed: the test asks only that both engines end with the same
    // stored text or the same error number.
    const std::pair<const char*, const char*> changes[] = {
        {"nVisitas", "2.5"}, {"nVisitas", "3.5"}, {"nPlazas", "-2.5"}, {"nPlazas", "0.5"},
        {"dAlta", "45000"},  {"dAlta", "-700000"}, {"dAlta", "1E300"},
    };
    for (const auto& [column, value] : changes) {
        Taken results[2];
        for (int i = 0; i < 2; ++i) {
            CAdo& ado = *engines()[i];
            try {
                // The copy comes from row 1 with one column replaced, and the returned key is used
                // to read the new row and then delete it.
                const qint32 id = ado.SendData_Rs_To_Db(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"),
                                                        QLatin1String(column), QLatin1String(value));
                const QString row = QStringLiteral("nIdCliente = %1").arg(id);
                results[i].stored = readBack(firstValue(
                    ado, QStringLiteral("SELECT %1 FROM Clientes WHERE %2").arg(QLatin1String(column), row)));
                ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE ") + row);
            } catch (const Q4Error& e) {
                results[i].error = e.Number();
            }
        }
        const std::string where = std::string(column) + " = " + value;
        EXPECT_EQ(results[0].error, results[1].error) << where << "\n embedded: " << results[0]
                                                      << "\n server: " << results[1];
        // After a refusal on both engines the two texts are empty and equal, so this comparison
        // matters when the copy was stored.
        EXPECT_EQ(results[0].stored.toStdString(), results[1].stored.toStdString()) << where;
    }
}

// A NUL inside a value: a statement cannot hold it, a bound value is kept
// whole where the engine can store it and refused where it cannot.
TEST_F(HostileInput, NulInsideAValueIsStoredWholeOrRefused)
{
    const QString value = QStringLiteral("a") + nul + QStringLiteral("b");
    for (CAdo* ado : engines()) {
        auto rs = std::make_shared<AdoRecordset>();
        rs->setCursorLocation(adUseClient);
        rs->Open(QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 1"), ado->GetConnection(), adOpenKeyset,
                 adLockOptimistic, adCmdText);
        // Assigning the text must succeed on both engines, as this line is outside any try block;
        // the server's refusal is expected at Update.
        rs->Fields(QStringLiteral("mNotas")).setValue(value);
        // Reads through a new query, so it shows what the database holds and not the pending value
        // in the open record set.
        const auto notes = [&] {
            return firstValue(*ado, QStringLiteral("SELECT mNotas FROM Clientes WHERE nIdCliente = 1"));
        };
        if (ado == &embedded) {
            rs->Update();
            // The whole string is compared, length included, so a text cut to "a" at the NUL would
            // fail.
            EXPECT_EQ(notes().toString(), value);
        } else {
            try {
                rs->Update();
                ADD_FAILURE() << "the server stored a text with a NUL";
            } catch (const Q4Error& e) {
                EXPECT_EQ(e.Number(), errCantConvert);
                EXPECT_TRUE(e.Description().contains(QLatin1String("NUL character")));
            }
            // Discards the refused edit. The column must then still be Null, as SetUp gave it no
            // value.
            rs->CancelUpdate();
            EXPECT_TRUE(vbIsNull(notes()));
        }
        // Written as a literal, the same text has to be refused on both engines, including the
        // embedded one that has just stored it as a bound value.
        EXPECT_THROW(ado->RecUpdate(QStringLiteral("Clientes"), QStringLiteral("mNotas"),
                                    QStringLiteral("'a") + nul + QStringLiteral("b'"), QStringLiteral("nIdCliente = 1")),
                     Q4Error);
    }
}

} // namespace
