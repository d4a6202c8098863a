/*
 * Checks that a database's rows can be written to a text file of INSERT statements and loaded
 * back. The literal tests call the static formatting functions with no database behind them. The
 * fixture opens a tool on engAccess and builds a helper over it; its tests write, load and empty,
 * then compare what the tables hold. A load empties the tables first and inserts afterwards, all
 * as one unit, so a refused statement must bring the old rows back. Two tests drive the
 * AccessUtils window, and the last one writes a shipped set out again and compares it with its
 * source.
 */
#include "AccessUtils.h"
#include "AccessUtils_helper.h"

#include "DbToolTestSupport.h"
#include "InitialData.h"
#include "MailDefaults.h"
#include "UtilitiesTestSupport.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "Currency.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

#include <limits>

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// ASSERT_TRUE returns from the function it stands in, which has to be void for that. A failure
// here is recorded, but the calling test runs on.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// ---- literals ----------------------------------------------------------------------

struct LiteralCase
{
    const char* what;
    QVariant value;
    // The column's type, which chooses the form: the same QDateTime becomes '2006-02-27 13:45:00'
    // for adDate and 20060227134500, without quotes, for adDBTimeStamp.
    DataTypeEnum type;
    const char* literal;
};

// A decimal that is not negative gets a blank where a negative one has its sign: 12.0 becomes "
// 12.0" and -3.5 stays "-3.5". Decimals keep their point and take no exponent, even at 1e20 and
// 1e-7. In a text the single quote is doubled, while double quotes, line breaks, ';' and '//' go
// in as they are. The digits of a GUID stay in the order of the text, without swapped bytes.
TEST(DataSetLiterals, EveryKindOfValue)
{
    const LiteralCase cases[] = {
        {"null text", vbNull(), adVarWChar, "NULL"},
        {"null number", vbNull(), adInteger, "NULL"},
        {"true", true, adBoolean, "1"},
        {"false", false, adBoolean, "0"},
        {"whole number", 42, adInteger, "42"},
        {"negative whole number", qint64(-7), adBigInt, "-7"},
        {"double 12", 12.0, adDouble, " 12.0"},
        {"negative decimal", -3.5, adDouble, "-3.5"},
        {"decimal", 0.1, adDouble, " 0.1"},
        {"large, no exponent", 1e20, adDouble, " 100000000000000000000.0"},
        {"small, no exponent", 1e-7, adDouble, " 0.0000001"},
        {"whole number in a double column", 3, adDouble, " 3.0"},
        {"currency", QVariant::fromValue(Currency::fromDouble(12.34)), adCurrency, " 12.34"},
        {"quotes", QStringLiteral("O'Neil \"the cat\""), adVarWChar, "'O''Neil \"the cat\"'"},
        {"unicode and breaks", QStringLiteral("Ñandú 中文 😀\r\nfin; // &"), adLongVarWChar,
         "'Ñandú 中文 😀\r\nfin; // &'"},
        {"empty text", QString(), adVarWChar, "''"},
        {"date", QDateTime(QDate(2006, 2, 27), QTime(13, 45)), adDate, "'2006-02-27 13:45:00'"},
        {"timestamp", QDateTime(QDate(2006, 2, 27), QTime(13, 45)), adDBTimeStamp, "20060227134500"},
        {"bytes", QByteArray("\x0a\xff", 2), adVarBinary, "0x0AFF"},
        {"no bytes", QByteArray(), adLongVarBinary, "0x"},
        {"guid", QStringLiteral("{00112233-4455-6677-8899-AABBCCDDEEFF}"), adGUID, "0x00112233445566778899AABBCCDDEEFF"},
        {"short guid", QStringLiteral("{0011}"), adGUID, "0x00"},
        // A value stored unlike its column's type is written as what it is.
        {"text in a number column", QStringLiteral("n/d"), adInteger, "'n/d'"},
        {"fraction in a whole-number column", 2.5, adInteger, " 2.5"},
    };
    for (const LiteralCase& c : cases)
        EXPECT_EQ(AccessUtils_helper::Fmt_Value(c.value, c.type), QString::fromUtf8(c.literal)) << c.what;

    // A type without a literal is an error, never an empty literal.
    EXPECT_THROW(AccessUtils_helper::Fmt_Value(QVariant(1), adVariant), Q4Error);
    EXPECT_THROW(AccessUtils_helper::Fmt_Value(std::numeric_limits<double>::infinity(), adDouble), Q4Error);
}

// Each of these characters becomes one underscore and runs are not merged: the blank and the
// opening parenthesis of "Precio (IVA)" give two underscores in a row.
TEST(DataSetLiterals, NamesLoseBlanksDashesAndParentheses)
{
    EXPECT_EQ(AccessUtils_helper::Str_CleanName(QStringLiteral("Precio (IVA)")), QStringLiteral("Precio__IVA_"));
    EXPECT_EQ(AccessUtils_helper::Str_CleanName(QStringLiteral("Fecha-Alta x")), QStringLiteral("Fecha_Alta_x"));
}

// ---- on a database -------------------------------------------------------------------

class AccessUtilsOnFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.open(DbTool::engAccess));
        helper = std::make_unique<AccessUtils_helper>(*t.tool, *t.ado);
    }

    // Rows whose texts hold what a literal must carry intact.
    void fixture()
    {
        // Six rows in four tables, with the keys left to the database, so the first row of a table
        // gets 1. The first client's note holds a line break and a ';' inside the quotes, where a
        // loader must not end the statement. The amounts need a sign (-2.5) and a small decimal
        // without exponent (0.0000001).
        t.run({
            QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovClientesMascotas')"),
            QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovFacturacion')"),
            QStringLiteral("INSERT INTO ConfiguracionEmpresa (sNombre, sDomicilio) VALUES ('Clínica \"Central\"', NULL)"),
            QStringLiteral("INSERT INTO Clientes (bActivo, bOcasional, sCliente, sDomicilio, mNotas, dAlta, nFacturado, "
                           "nPagado, nSaldo, nPvpUtilizado) VALUES (true, false, 'O''Neil \"the cat\"', "
                           "'Calle Ñandú 5 — 中文 😀', 'línea 1\nlínea 2; fin // & más ''x''', 20060227, 0.1, -2.5, "
                           "0.0000001, 1)"),
            QStringLiteral("INSERT INTO Clientes (bActivo, bOcasional, sCliente, nFacturado) VALUES (false, true, "
                           "'São João', 123456789.125)"),
            QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Fecha', 'Date', 'Data')"),
        });
    }
    QString newDatabaseFile() { return TestDatabases::newSqliteFile(); }

    // Members are destroyed in reverse order, so t stands before helper: the helper goes first,
    // then the tool and connection it was given.
    ToolWithSchema t;
    std::unique_ptr<AccessUtils_helper> helper;
};

TEST_F(AccessUtilsOnFile, WrittenDataSetLoadsIntoAnEmptyDatabaseAsTheSameRows)
{
    fixture();
    const QString file = QDir(t.folder()).filePath(QStringLiteral("initial-es.data"));
    helper->WriteDataSet(file, QStringLiteral("ES"));
    const auto written = DbToolTest::databaseContent(*t.tool);

    const QString text = readFile(file);
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("-- **** Archivo generado por la función AccessUtils_helper:Create_DataXX ****\n")));
    // The breaks on both sides pin the statement to a line of its own. The key is written out, so
    // a loaded row keeps its id, and sLock, which the fixture did not set, appears as NULL.
    EXPECT_TRUE(text.contains(
        QStringLiteral("\nINSERT INTO Accesos (nIdAcceso, sLock, sAcceso)  VALUES(1, NULL, 'ovClientesMascotas');\n")));
    // Tables without rows add no line: only the four that have rows.
    EXPECT_EQ(text.count(QStringLiteral("INSERT INTO ")), 6);

    ToolWithSchema other;
    ASSERT_TRUE(other.open(DbTool::engAccess));
    // A row that the set does not hold. The load has to empty it away, or the loaded content would
    // differ from the written one.
    other.run({QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('sobra')")});
    AccessUtils_helper loader(*other.tool, *other.ado);
    ASSERT_TRUE(loader.UsarDataArchivo(file)) << other.messages().toStdString();
    const auto loaded = DbToolTest::databaseContent(*other.tool);
    EXPECT_EQ(loaded, written);
    EXPECT_EQ(loaded.value(QStringLiteral("clientes")).size(), 2);
}

// Two ways of leaving a secret out: the mail settings go into the file as placeholders and are
// filled in again on loading, while a user's password is dropped and comes back empty. The
// currency shows that an ordinary setting of the same table is written as it is.
TEST_F(AccessUtilsOnFile, DataSetCarriesNoPasswordOrMailAccount)
{
    t.run({QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sEmailPwd', 'Secreto-123')"),
           QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sEmailUsr', 'cuenta@clinica')"),
           QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sMonedaPorDefecto', 'euro')"),
           QStringLiteral("INSERT INTO Usuarios (sUsuario, sClave) VALUES ('admin', 'miClave')")});
    const QString file = QDir(t.folder()).filePath(QStringLiteral("set.data"));
    helper->WriteDataSet(file, QStringLiteral("EN"));
    const QString text = readFile(file);
    EXPECT_FALSE(text.contains(QStringLiteral("Secreto-123")));
    EXPECT_FALSE(text.contains(QStringLiteral("cuenta@clinica")));
    EXPECT_FALSE(text.contains(QStringLiteral("miClave")));
    EXPECT_TRUE(text.contains(QStringLiteral("'sEmailPwd', '${DefaultMail.Password}'")));
    EXPECT_TRUE(text.contains(QStringLiteral("'sMonedaPorDefecto', 'euro'")));

    // Loaded, the settings take the installation's mail account.
    ToolWithSchema other;
    ASSERT_TRUE(other.open(DbTool::engAccess));
    AccessUtils_helper loader(*other.tool, *other.ado);
    ASSERT_TRUE(loader.UsarDataArchivo(file)) << other.messages().toStdString();
    const MailDefaults mail = MailDefaults::Read(other.tool->iniFile);
    EXPECT_EQ(other.rows(QStringLiteral("SELECT sDato, sValor FROM ConfiguracionSucursales ORDER BY nIdDato")),
              (QStringList{QStringLiteral("sEmailPwd|") + mail.password, QStringLiteral("sEmailUsr|") + mail.user,
                           QStringLiteral("sMonedaPorDefecto|euro")}));
    EXPECT_EQ(other.rows(QStringLiteral("SELECT sUsuario, sClave FROM Usuarios")), QStringList{QStringLiteral("admin|")});
}

TEST_F(AccessUtilsOnFile, EmptyingLeavesNoRowAndKeysStartAgainAtOne)
{
    fixture();
    ASSERT_TRUE(helper->LimpiarMdb()) << t.messages().toStdString();
    for (const QString& table : helper->TableNames())
        EXPECT_EQ(t.count(table), 0) << table.toStdString();
    // Two clients were there before, so a key counter that outlived the emptying would give 3 here
    // and not 1.
    t.run({QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('nuevo')")});
    EXPECT_EQ(t.value(QStringLiteral("SELECT nIdCliente FROM Clientes")).toInt(), 1);
}

TEST_F(AccessUtilsOnFile, RefusedStatementsUndoTheEmptyingAndTheLoad)
{
    fixture();
    const auto before = DbToolTest::databaseContent(*t.tool);
    const QString file = QDir(t.folder()).filePath(QStringLiteral("broken.data"));
    // Accepted and refused statements alternate: the second names an unknown table, the fourth an
    // unknown column. Both errors are counted only because the run goes on after the first one.
    // The rollback then has to undo the two good rows and the emptying.
    writeFile(file, QStringLiteral("-- two rows, then two the database refuses\n"
                                   "INSERT INTO Accesos (nIdAcceso, sLock, sAcceso)  VALUES(1, NULL, 'a');\n"
                                   "INSERT INTO Nowhere (nId)  VALUES(1);\n"
                                   "INSERT INTO Accesos (nIdAcceso, sLock, sAcceso)  VALUES(2, NULL, 'b');\n"
                                   "INSERT INTO Accesos (nIdAcceso, sNoColumn)  VALUES(3, 'c');\n"));
    EXPECT_FALSE(helper->UsarDataArchivo(file));
    EXPECT_EQ(DbToolTest::databaseContent(*t.tool), before);
    // One statement for each table to empty, plus the four of the file; its comment line does not
    // count.
    const qsizetype statements = helper->TableNames().size() + 4;
    EXPECT_TRUE(t.messages().contains(
        QStringLiteral("AccessUtils_helper::UsarData: No se ha aplicado ningún cambio.\nErrores: 2 (en %1 sentencias)\n"
                       "Primer error: -2147217865: ")
            .arg(statements)))
        << t.messages().toStdString();
}

TEST_F(AccessUtilsOnFile, ShippedSetsChosenByLanguageAfterEmptying)
{
    t.run({QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente) VALUES (99, 'sobra')")});
    // The code may be in upper or lower case. "pt" brings the same shop client as "es", and "fr"
    // the same as "EN". Each pass after the first finds the rows of the one before, which must
    // give way to its own.
    const struct
    {
        const char* code;
        const char* shopClient;
    } cases[] = {{"pt", "Cliente Tienda"}, {"EN", "Shop Client"}, {"es", "Cliente Tienda"}, {"fr", "Shop Client"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(helper->UsarData(QLatin1String(c.code))) << c.code << t.messages().toStdString();
        // Asks for both the set's client 1 and the surplus row 99, so a single name in the answer
        // also proves that 99 is gone.
        EXPECT_EQ(t.column(QStringLiteral("SELECT sCliente FROM Clientes WHERE nIdCliente IN (1, 99)")),
                  QStringList{QString::fromUtf8(c.shopClient)})
            << c.code;
    }
}

TEST_F(AccessUtilsOnFile, WindowOpensTheFileAndAsksBeforeEmptying)
{
    fixture();
    t.tool->Connection()->Close();
    AccessUtils w(*t.tool, *t.ado);
    EXPECT_FALSE(w.refused());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Utilidades Access"));
    EXPECT_EQ(w.cmdDeleteData->text(), QStringLiteral("Limpiar Mdb"));
    EXPECT_EQ(w.cmdUsarDataEN->text(), QStringLiteral("Usar DataEN"));
    ASSERT_TRUE(t.tool->IsOpen());
    // Unattended the answer is No: nothing is emptied or loaded.
    w.cmdDeleteData->click();
    w.cmdUsarDataES->click();
    EXPECT_EQ(t.count(QStringLiteral("Clientes")), 2);
    EXPECT_EQ(t.tool->messages.size(), 2);
}

TEST(AccessUtilsWindow, RefusesTheServerEngineAndLeavesTheConnection)
{
    ToolWithSchema t;
    t.tool->engine = DbTool::engSqlServer;
    AccessUtils w(*t.tool, *t.ado);
    EXPECT_TRUE(w.refused());
    EXPECT_EQ(t.tool->messages, QStringList{QStringLiteral("DbUpgrade: No puede acceder porque está en Sql-Server")});
    EXPECT_FALSE(t.tool->IsOpen());
    // A refused window must not enter its event loop: exec() returns at once, or the test would
    // wait for a user.
    EXPECT_EQ(w.exec(), QDialog::Rejected);
}

// ---- the shipped sets --------------------------------------------------------------

QStringList statementLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Comment lines are left out, and so are the later lines of a statement whose text holds a
        // line break, on both sides of the comparison alike.
        if (line.startsWith(QLatin1String("INSERT INTO ")))
            lines << line;
    }
    return lines;
}

TEST_F(AccessUtilsOnFile, SetWrittenFromTheShippedSetIsTheShippedSet)
{
    for (const char* code : {"ES", "EN"}) {
        ASSERT_TRUE(helper->UsarData(QLatin1String(code))) << t.messages().toStdString();
        const QString file = QDir(t.folder()).filePath(QStringLiteral("written.data"));
        helper->WriteDataSet(file, QLatin1String(code));
        // The set's rows in the set's order; the translation rows that the
        // fill added come along, in the order of their texts.
        const QStringList shipped = statementLines(
            InitialData::ReadDataFile(InitialData::FileName(InitialData::DataSetCode(QLatin1String(code)))));
        QStringList translations = statementLines(InitialData::ReadDataFile(InitialData::TranslationsFileName()));
        QStringList written = statementLines(readFile(file));
        QStringList writtenTranslations;
        // Runs from the end because takeAt() shifts the entries after i, so those still to visit
        // keep their index. prepend() undoes the backward order.
        for (qsizetype i = written.size() - 1; i >= 0; --i) {
            if (written[i].startsWith(QLatin1String("INSERT INTO Translator ")))
                writtenTranslations.prepend(written.takeAt(i));
        }
        EXPECT_EQ(written, shipped) << code;
        // Sorted on both sides, so translations may come in any order but duplicates still count;
        // the other rows had to match in order too.
        translations.sort();
        writtenTranslations.sort();
        EXPECT_EQ(writtenTranslations, translations) << code;
        // No value of the installation's mail account is written out.
        EXPECT_EQ(readFile(file).count(QStringLiteral("${DefaultMail.Password}")),
                  shipped.join(QLatin1Char('\n')).count(QStringLiteral("${DefaultMail.Password}")));
    }
}

} // namespace
