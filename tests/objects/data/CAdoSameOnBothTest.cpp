// One table of the programs' Access SQL run through the data object on both
// engines against the same fixture: the same rows, values, types and field
// names come back, so a program cannot tell which engine it runs on.
#include "CAdo.h"
#include "Q4Error.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds one query's result as plain values, so the recordset can be closed before the engines are
// compared. names and types run by field number; rows is indexed by record first, then field.
struct Outcome
{
    QStringList names;
    QVector<DataTypeEnum> types;
    QVector<QVector<QVariant>> rows;
};

// Holds the same data object twice, one per engine. GoogleTest builds a new fixture for each test,
// so tests may change rows and tables without disturbing one another.
class SameOnBoth : public ::testing::Test
{
protected:
    void SetUp() override
    {
        embedded.setLang(QStringLiteral("es"));
        server.setLang(QStringLiteral("es"));
        ASSERT_TRUE(embedded.Setup(0, TestDatabases::newSqliteFile()));
        const QString db = TestDatabases::newPgDatabase();
        ASSERT_FALSE(db.isEmpty());
        const auto s = TestDatabases::pgServer();
        // Database and server travel in one argument, joined by '|'. The leading 0 goes with the
        // SQLite file above, the 1 with the PostgreSQL database.
        ASSERT_TRUE(server.Setup(1, db + QLatin1Char('|') + s.serverName(), s.user, s.password));
        // Both engines get the same text in the same order, so a difference found later comes from
        // how the data object handles the statement, not from the fixture.
        for (CAdo* ado : {&embedded, &server}) {
            ado->Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                        "sCliente NVARCHAR(100), sCodigo NVARCHAR(10), nSaldo FLOAT, bActivo BIT, dAlta INT)"));
            ado->Execute(QStringLiteral("CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                        "nIdCliente INT, sMascota NVARCHAR(50))"));
            // Insert order matters: the identity column numbers the clients 1, 2 and 3, and the
            // pets refer to those numbers. Client 2 has no pet, so an inner join drops him, and
            // Carmen's nulls feed the ISNULL queries.
            const char* rows[] = {
                "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('Begoña', 'A012', 10.5, TRUE, 20240315)",
                "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('álvaro', 'B7', 2.25, FALSE, 20231201)",
                "INSERT INTO Clientes (sCliente, sCodigo, nSaldo, bActivo, dAlta) VALUES ('Carmen', NULL, NULL, TRUE, 20240101)",
                "INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')",
                "INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Luna')",
                "INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (3, 'Kira')",
            };
            for (const char* sql : rows)
                ado->Execute(QString::fromUtf8(sql));
        }
    }

    // Copies names and types before reading any row, so even an empty result keeps its field list.
    // Everything is copied out before Close.
    static Outcome run(CAdo& ado, const QString& sql)
    {
        auto rs = std::make_shared<AdoRecordset>();
        ado.GetRs(sql, rs);
        Outcome o;
        for (int f = 0; f < rs->FieldCount(); ++f) {
            o.names << rs->Fields(f).Name();
            o.types << rs->Fields(f).Type();
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            QVector<QVariant> row;
            for (int f = 0; f < rs->FieldCount(); ++f)
                row << rs->Fields(f).Value();
            o.rows << row;
        }
        rs->Close();
        return o;
    }

    // Turns a result into text that can be compared and read in a failure message: a line of
    // names, a line of type numbers, then one line per record. A cell carries its variant type, so
    // the number 1 gives "1:int" and the text gives "1:QString", and the two do not match.
    static std::string show(const Outcome& o)
    {
        QStringList lines{o.names.join(QLatin1Char('|'))};
        QStringList types;
        for (DataTypeEnum t : o.types)
            types << QString::number(int(t));
        lines << types.join(QLatin1Char('|'));
        for (const auto& row : o.rows) {
            QStringList cells;
            // A null is written without its variant type, so nulls that arrive as different types
            // on the two engines still compare equal.
            for (const QVariant& v : row)
                cells << (vbIsNull(v) ? QStringLiteral("<null>") : v.toString() + QLatin1Char(':') + QLatin1String(v.typeName()));
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    CAdo embedded;
    CAdo server;
};

TEST_F(SameOnBoth, QueriesGiveTheSameRowsTypesAndNames)
{
    // Some of the work behind these: 'A012' goes through MID to '012' and through VAL to 12, and
    // 'B7' gives 7. LEFT takes 2024 out of the number 20240315 and compares it with a number. LIKE
    // uses the Access wildcard *, and '*VARO' or 'BEGOÑA' find their rows only if letter case is
    // ignored, also for Ñ.
    const char* queries[] = {
        "SELECT nIdCliente, sCliente FROM Clientes ORDER BY sCliente",
        "SELECT COUNT(*) AS n, SUM(nSaldo) AS total, MAX(dAlta) AS ultima FROM Clientes WHERE bActivo = TRUE",
        "SELECT IIF(bActivo=TRUE,'Sí','No') AS Estado, sCliente FROM Clientes ORDER BY nIdCliente",
        "SELECT sCliente FROM Clientes WHERE UCASE(sCliente) LIKE 'B*' OR sCliente LIKE '*VARO'",
        "SELECT TOP 2 sCliente FROM Clientes ORDER BY dAlta DESC",
        "SELECT sCliente FROM Clientes WHERE ISNULL(sCodigo)",
        "SELECT ISNULL(nSaldo,0) AS saldo FROM Clientes ORDER BY nIdCliente",
        "SELECT VAL(MID(sCodigo,2,3)) AS n FROM Clientes WHERE sCodigo IS NOT NULL ORDER BY nIdCliente",
        "SELECT Clientes.sCliente, Mascotas.sMascota FROM Clientes INNER JOIN Mascotas ON Clientes.nIdCliente = Mascotas.nIdCliente ORDER BY Mascotas.sMascota",
        "SELECT sCliente FROM Clientes WHERE LEFT(dAlta,4)=2024 ORDER BY sCliente",
        "SELECT sCliente FROM Clientes WHERE bActivo <> 0 AND sCliente = 'BEGOÑA'",
        // (yes/no values sort as each original stores them: True first where
        // it is -1, last where it is 1, so no ORDER BY over them here)
        "SELECT DISTINCTROW bActivo FROM Clientes WHERE bActivo = FALSE",
    };
    for (const char* q : queries) {
        const QString sql = QString::fromUtf8(q);
        const Outcome a = run(embedded, sql);
        const Outcome b = run(server, sql);
        EXPECT_EQ(show(a), show(b)) << q;
        // Two empty results would compare equal and prove nothing, so a query must also find
        // something. Checking one side is enough, as the line above compares both.
        EXPECT_FALSE(a.rows.isEmpty()) << q;
    }
}

TEST_F(SameOnBoth, ActionStatementsAndTablesBehaveAlike)
{
    for (CAdo* ado : {&embedded, &server}) {
        // Only Begoña changes, from 10.5 to 11.5: Carmen is active but has no balance, and álvaro
        // is not active.
        ado->Execute(QStringLiteral("UPDATE Clientes SET nSaldo = nSaldo + 1 WHERE bActivo = TRUE AND nSaldo IS NOT NULL"));
        ado->Execute(QStringLiteral("DELETE * FROM Mascotas WHERE sMascota LIKE 'L*'"));
        ado->Execute(QStringLiteral("CREATE TABLE Notas (nIdNota INT IDENTITY(1,1) PRIMARY KEY, sTexto NVARCHAR(50))"));
        ado->Execute(QStringLiteral("ALTER TABLE Notas ADD bLeida BIT"));
        // The word TRUE stands inside a quoted text here. The lookup below expects it back
        // unchanged, so converting the yes/no constant must leave string literals alone.
        ado->Execute(QStringLiteral("INSERT INTO Notas (sTexto) VALUES ('hola, TRUE')"));
    }
    for (const char* q : {"SELECT nSaldo FROM Clientes ORDER BY nIdCliente", "SELECT sMascota FROM Mascotas ORDER BY nIdMascota",
                          "SELECT * FROM Notas"}) {
        const QString sql = QString::fromUtf8(q);
        EXPECT_EQ(show(run(embedded, sql)), show(run(server, sql))) << q;
    }
    for (CAdo* ado : {&embedded, &server}) {
        EXPECT_EQ(ado->GetValue(QStringLiteral("Notas"), QStringLiteral("nIdNota = 1"), QStringLiteral("sTexto")).toString(),
                  QStringLiteral("hola, TRUE"));
        // The INSERT gave bLeida no value, yet the row must be found by FALSE: an unset yes/no
        // column counts as False on both engines.
        EXPECT_EQ(ado->GetValue(QStringLiteral("Notas"), QStringLiteral("bLeida = FALSE"), QStringLiteral("nIdNota")).toString(),
                  QStringLiteral("1"));
        ado->TableDrop(QStringLiteral("Notas"));
        ado->TableDrop(QStringLiteral("Notas"));  // a missing table is no error
        EXPECT_FALSE(ado->TableExists(QStringLiteral("Notas")));
    }
}

TEST_F(SameOnBoth, SchemaServices)
{
    for (CAdo* ado : {&embedded, &server}) {
        const QStringList tables = ado->GetTableNames();
        // The list opens with an empty name. value(0) would give the same for an empty list, which
        // the two checks below rule out.
        EXPECT_EQ(tables.value(0), QString());
        EXPECT_TRUE(tables.contains(QStringLiteral("Clientes")));
        EXPECT_TRUE(tables.contains(QStringLiteral("Translator")));
        EXPECT_EQ(ado->GetColumnQY(QStringLiteral("Clientes")), 7);
        // Numbers count from 0, so sCliente, the third column, is 2. An unknown name yields 0 in
        // its place instead of an error or a shorter list.
        EXPECT_EQ(ado->GetColumnNumsFromColumnNames(QStringLiteral("Clientes"), QStringLiteral("sCliente,sNoHay")),
                  QStringLiteral("2,0"));
        const auto props = ado->GetColumnProperties(QStringLiteral("Clientes"));
        // Fatal on purpose of the indexes below, which would run past the end of a shorter list.
        // Each entry holds name, type and size in that order.
        ASSERT_EQ(props.size(), 7);
        EXPECT_EQ(props[2][0].toString(), QStringLiteral("sCliente"));
        EXPECT_EQ(props[2][1].toInt(), int(adVarWChar));
        EXPECT_EQ(props[2][2].toInt(), 100);
        EXPECT_EQ(props[4][1].toInt(), int(adDouble));
        EXPECT_EQ(props[5][1].toInt(), int(adBoolean));
        // With a SELECT as third argument the new table is filled from it, here with the three
        // clients.
        ado->TableCreate(QStringLiteral("CopiaClientes"), QStringLiteral("Copiar Clientes"),
                         QStringLiteral("SELECT * FROM Clientes"));
        EXPECT_EQ(ado->GetCount(QStringLiteral("CopiaClientes")), 3);
        try {
            ado->TableCreate(QStringLiteral("CopiaClientes"), QStringLiteral("x INT"));
            ADD_FAILURE() << "created a table twice";
        } catch (const Q4Error& e) {
            // The error must name the method and carry the full statement, built from the table
            // name and the column list.
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("CAdo::TableCreate ")));
            EXPECT_TRUE(e.Description().contains(QStringLiteral("SQL=CREATE TABLE CopiaClientes(x INT)")));
        }
        // The same creation that has just thrown succeeds once the last argument is true: the old
        // copy is replaced, leaving the single column x.
        ado->TableCreate(QStringLiteral("CopiaClientes"), QStringLiteral("x INT"), QString(), true);
        EXPECT_EQ(ado->GetColumnQY(QStringLiteral("CopiaClientes")), 1);
    }
}

TEST_F(SameOnBoth, Translation)
{
    for (CAdo* ado : {&embedded, &server}) {
        ado->Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Nombre', 'Name', 'Nome')"));
        ado->setLang(QStringLiteral("es"));
        // The double slash becomes a line break even in Spanish, where the words themselves stay
        // as they are.
        EXPECT_EQ(ado->Translate(QStringLiteral("Aviso//Listo")), QStringLiteral("Aviso\r\nListo"));
        ado->setLang(QStringLiteral("en"));
        // The stored word has neither the space nor the colon, so the lookup must set them aside
        // and put them back around the translation.
        EXPECT_EQ(ado->Translate(QStringLiteral(" Nombre:")), QStringLiteral(" Name:"));
        // A text with no translation still comes back tidied: two leading spaces shrink to one,
        // and the apostrophe and the trailing spaces go.
        EXPECT_EQ(ado->Translate(QStringLiteral("  No hay'  ")), QStringLiteral(" No hay"));
        ado->setLang(QStringLiteral("pt"));
        EXPECT_EQ(ado->Translate(QStringLiteral("Nombre")), QStringLiteral("Nome"));
        ado->setLang(QStringLiteral("fr"));
        // For a language the inserted row has no text for, the answer is the Spanish word. It is
        // found whatever its case and returned as stored, with the capital N.
        EXPECT_EQ(ado->Translate(QStringLiteral("nombre")), QStringLiteral("Nombre"));
        ado->setLang(QStringLiteral("es"));
    }
}

} // namespace
