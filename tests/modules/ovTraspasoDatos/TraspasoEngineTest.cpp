#include "MdbOrvela_MdfOrvela.h"
#include "TraspasoTestSupport.h"

#include "SchemaDefinition.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "TestDatabases.h"
#include "SecretRegistry.h"
#include "VbVariant.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Resultado = MdbOrvela_MdfOrvela::Resultado;

class Traspaso : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!TraspasoDatabases::ready(why))
            FAIL() << why.toStdString();
        db = std::make_unique<TraspasoDatabases>();
    }

    void sourceExecute(const QString& sql) { ASSERT_NO_THROW(db->source().Execute(sql)) << sql.toStdString(); }

    Resultado copy(MdbOrvela_MdfOrvela& engine)
    {
        db->closeSource();
        return engine.Traspasar(db->sourceFile());
    }

    // The first column of a table of the schema: its key, or the first
    // text of a table without one.
    static QString firstColumn(const QString& table)
    {
        const SchemaDefinition schema = SchemaDefinition::load();
        for (const SchemaTable& t : schema.tables()) {
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                return t.columns.first().name;
        }
        return QString();
    }

    // A row of any table of the schema holding only its first column.
    void sourceRow(const QString& table, int key)
    {
        const QString column = firstColumn(table);
        const QString value = column.startsWith(QLatin1Char('n')) ? QString::number(key)
                                                                  : QStringLiteral("'clave %1'").arg(key);
        sourceExecute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + column
                      + QStringLiteral(") VALUES (") + value + QLatin1Char(')'));
    }

    QStringList firstColumnOnTarget(const QString& table)
    {
        return db->targetRows(QStringLiteral("SELECT ") + firstColumn(table) + QStringLiteral(" FROM ") + table
                              + QStringLiteral(" ORDER BY 1"));
    }

    std::unique_ptr<TraspasoDatabases> db;
};

// Each kind of column by its prefix reaches the server as the clinic wrote
// it: texts with quotes and any alphabet, memos with their line breaks,
// amounts to the last decimal, yes and no, an empty text as itself and Null
// as Null, a time as its number. Keys stay, and the next row the
// server numbers itself comes after them; a table without a key column is
// copied all the same. The file is left exactly as it was.
TEST_F(Traspaso, CopiesEveryValueByItsPrefixKeepingKeysAndLeavesTheFileUntouched)
{
    qint64 affected = 0;
    ASSERT_NO_THROW(db->source().GetConnection()->Execute(
        QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente, nSaldo, bActivo, bOcasional, dAlta, dBaja, mNotas, sDni) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {37, QStringLiteral("O'Brien «Ñandú» Ωμέγα 日本"), 12.3475, true, false, 20240315, vbNull(),
         QStringLiteral("línea 1\r\nlínea '2'\nfin"), vbNull()},
        affected));
    sourceExecute(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente, nSaldo, bActivo) VALUES (5, '', -2.5, false)"));
    sourceExecute(QStringLiteral("INSERT INTO Dietario (nIdDietario, dAsunto, hAsunto, sAsunto) VALUES (3, 20240316, 930, 'Vacuna')"));
    sourceExecute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Hola', 'Hello', 'Olá')"));
    db->closeSource();
    const QByteArray before = db->sourceBytes();
    const QStringList folder = db->sourceFolder();

    MdbOrvela_MdfOrvela engine(db->target());
    QSignalSpy progress(&engine, &MdbOrvela_MdfOrvela::Progreso);
    const Resultado r = copy(engine);

    ASSERT_EQ(r.estado, Resultado::Traspasado) << engine.Mensaje(r).toStdString();
    EXPECT_EQ(engine.Mensaje(r), QStringLiteral("La información ha sido traspasada."));
    EXPECT_EQ(db->targetRows(QStringLiteral(
                  "SELECT nIdCliente, sCliente, nSaldo, bActivo, bOcasional, dAlta, dBaja, mNotas, sDni FROM Clientes "
                  "ORDER BY nIdCliente")),
              (QStringList{QStringLiteral("5||-2.5|false|false|Null|Null|Null|Null"),
                           QStringLiteral("37|O'Brien «Ñandú» Ωμέγα 日本|12.3475|true|false|20240315|Null|"
                                          "línea 1\r\nlínea '2'\nfin|Null")}));
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT nIdDietario, dAsunto, hAsunto, sAsunto FROM Dietario")),
              QStringList{QStringLiteral("3|20240316|930|Vacuna")});
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT sEspanol, sEnglish, sPortugues FROM Translator")),
              QStringList{QStringLiteral("Hola|Hello|Olá")});
    // The sample rows the server held are gone with the rest.
    EXPECT_TRUE(db->targetRows(QStringLiteral("SELECT * FROM TipoEspecie")).isEmpty());

    db->target().Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Nuevo')"));
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT nIdCliente FROM Clientes WHERE sCliente = 'Nuevo'")),
              QStringList{QStringLiteral("38")});
    db->target().Execute(QStringLiteral("INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Aves')"));
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT nIdTipoEspecie FROM TipoEspecie")), QStringList{QStringLiteral("1")});

    EXPECT_TRUE(db->sourceBytes() == before) << "the file changed";
    EXPECT_EQ(db->sourceFolder(), folder);

    // n tables, n + 1 steps from 0 to 100, the first without a table.
    const QStringList tables = db->target().GetTableNames();
    ASSERT_EQ(progress.count(), tables.size());
    EXPECT_EQ(progress.first().at(0).toInt(), 0);
    EXPECT_EQ(progress.first().at(1).toString(), QStringLiteral(" Copiando-> "));
    EXPECT_EQ(progress.last().at(0).toInt(), 100);
    EXPECT_EQ(progress.last().at(1).toString(), QStringLiteral(" Copiando-> ") + tables.last());
    for (int i = 1; i < progress.count(); ++i)
        EXPECT_GE(progress.at(i).at(0).toInt(), progress.at(i - 1).at(0).toInt());
}

// A row holding Null in every column that may hold it, of every kind (ids,
// numbers, amounts, dates, times, texts, memos): column by column the
// server holds what the file holds.
TEST_F(Traspaso, NullsStayNullInEveryKindOfColumn)
{
    sourceExecute(QStringLiteral("INSERT INTO Clientes (nIdCliente) VALUES (8)"));
    sourceExecute(QStringLiteral("INSERT INTO Dietario (nIdDietario) VALUES (4)"));
    const auto rowsOf = [](CAdo& ado, const QString& sql) {
        QStringList columns;
        AdoRecordsetPtr rs = ado.GetConnection()->Execute(sql);
        for (int f = 0; f < rs->FieldCount(); ++f) {
            const QVariant v = rs->Fields(f).Value();
            columns << rs->Fields(f).Name() + QLatin1Char('=') + (vbIsNull(v) ? QStringLiteral("Null") : QStringLiteral("value"));
        }
        rs->Close();
        columns.sort(Qt::CaseInsensitive);
        return columns;
    };
    const QStringList queries{QStringLiteral("SELECT * FROM Clientes WHERE nIdCliente = 8"),
                              QStringLiteral("SELECT * FROM Dietario WHERE nIdDietario = 4")};
    QList<QStringList> inFile;
    for (const QString& q : queries)
        inFile << rowsOf(db->source(), q);
    ASSERT_TRUE(inFile[0].contains(QStringLiteral("dBaja=Null")));
    ASSERT_TRUE(inFile[1].contains(QStringLiteral("hAsunto=Null")));

    MdbOrvela_MdfOrvela engine(db->target());
    const Resultado r = copy(engine);
    ASSERT_EQ(r.estado, Resultado::Traspasado) << engine.Mensaje(r).toStdString();
    for (qsizetype i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(rowsOf(db->target(), queries[i]).join(QLatin1Char(' ')).toLower().toStdString(),
                  inFile[i].join(QLatin1Char(' ')).toLower().toStdString());
    }
}

// A table the file lacks is left on the server as it was, the others are
// copied, and the closing words name it instead of claiming everything.
TEST_F(Traspaso, ATableTheFileLacksKeepsItsRows)
{
    const QStringList breeds = db->targetRows(QStringLiteral("SELECT * FROM TipoRaza ORDER BY 1"));
    ASSERT_FALSE(breeds.isEmpty());
    sourceExecute(QStringLiteral("DROP TABLE TipoRaza"));
    sourceRow(QStringLiteral("Clientes"), 9);

    MdbOrvela_MdfOrvela engine(db->target());
    const Resultado r = copy(engine);

    EXPECT_EQ(r.estado, Resultado::ConOmisiones);
    ASSERT_EQ(r.sinOrigen.size(), 1);
    EXPECT_TRUE(r.sinOrigen.first().startsWith(QStringLiteral("TipoRaza: "))) << r.sinOrigen.first().toStdString();
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT * FROM TipoRaza ORDER BY 1")), breeds);
    EXPECT_EQ(firstColumnOnTarget(QStringLiteral("Clientes")), QStringList{QStringLiteral("9")});
    const QString message = engine.Mensaje(r);
    EXPECT_TRUE(message.contains(QStringLiteral("TipoRaza"))) << message.toStdString();
    EXPECT_NE(message, QStringLiteral("La información ha sido traspasada."));
}

// A row the server refuses in the third table: that table goes back to what
// it held, the two before it stay copied, those after it are not touched,
// and the message names the table, the row's key and the server's reason.
// Once the cause is gone a second run copies everything.
TEST_F(Traspaso, ARefusedRowRollsItsTableBackAndStopsUntilMended)
{
    const QStringList tables = db->target().GetTableNames();
    ASSERT_GE(tables.size(), 6);
    const QString third = tables[3];
    QMap<QString, QStringList> before;
    for (int i = 3; i < tables.size(); ++i)
        before[tables[i]] = db->targetRows(QStringLiteral("SELECT * FROM ") + tables[i] + QStringLiteral(" ORDER BY 1"));
    for (int i = 1; i <= 4; ++i) {
        sourceRow(tables[i], 700 + i);
        sourceRow(tables[i], 999);
    }
    // The server refuses key 999 in the third table only.
    const QString key = firstColumn(third);
    const QString refused = key.startsWith(QLatin1Char('n')) ? QStringLiteral("999") : QStringLiteral("'clave 999'");
    db->target().GetConnection()->executeNative(QStringLiteral("ALTER TABLE \"%1\" ADD CONSTRAINT prueba_rechazo CHECK (\"%2\" <> %3)")
                                                    .arg(third, key, refused));

    MdbOrvela_MdfOrvela engine(db->target());
    Resultado r = copy(engine);

    ASSERT_EQ(r.estado, Resultado::Fallido);
    EXPECT_EQ(r.tablaFallida, third);
    EXPECT_EQ(r.claveFallida, key.startsWith(QLatin1Char('n')) ? QStringLiteral("999") : QStringLiteral("clave 999"));
    EXPECT_TRUE(r.error.contains(QStringLiteral("prueba_rechazo"))) << r.error.toStdString();
    EXPECT_EQ(r.copiadas, (QStringList{tables[1], tables[2]}));
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(firstColumnOnTarget(tables[i]).size(), 2) << tables[i].toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(db->targetRows(QStringLiteral("SELECT * FROM ") + it.key() + QStringLiteral(" ORDER BY 1")), it.value())
            << it.key().toStdString();
    const QString message = engine.Mensaje(r);
    for (const QString& part : {third, tables[1], tables[2], QStringLiteral("999"), QStringLiteral("prueba_rechazo")})
        EXPECT_TRUE(message.contains(part)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("La información ha sido traspasada")));

    db->target().GetConnection()->executeNative(QStringLiteral("ALTER TABLE \"%1\" DROP CONSTRAINT prueba_rechazo").arg(third));
    r = engine.Traspasar(db->sourceFile());
    EXPECT_EQ(r.estado, Resultado::Traspasado) << engine.Mensaje(r).toStdString();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(firstColumnOnTarget(tables[i]).size(), 2) << tables[i].toStdString();
}

// Nothing is changed when there is nothing to copy into, when the file is
// no database or is missing, or when the server holds the clinic's own
// clients and the user answers No to the question that says so.
TEST_F(Traspaso, ChangesNothingWhenItCannotOrMayNotCopy)
{
    sourceRow(QStringLiteral("Clientes"), 1);
    db->closeSource();
    db->target().Execute(QStringLiteral("INSERT INTO Clientes (nIdCliente, sCliente) VALUES (500, 'Cliente de la clínica')"));
    const QStringList clients = db->targetRows(QStringLiteral("SELECT nIdCliente, sCliente FROM Clientes ORDER BY 1"));

    QStringList asked;
    MdbOrvela_MdfOrvela engine(db->target());
    engine.setPregunta([&](const QString& text) {
        asked << text;
        return false;
    });
    Resultado r = engine.Traspasar(db->sourceFile());
    EXPECT_EQ(r.estado, Resultado::Cancelado);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral(": 1 "))) << asked.first().toStdString();

    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notas.mdb"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Esto no es una base de datos, aunque lo parezca por su nombre.\n");
    file.close();
    // A password of the session that a database's text quotes is masked.
    const QString secret = QStringLiteral("Clave-Del-Servidor-77");
    SecretRegistry::Add(secret);
    const QString missing = dir.filePath(secret + QStringLiteral(".mdb"));
    for (const QString& path : {text, missing}) {
        r = engine.Traspasar(path);
        EXPECT_EQ(r.estado, Resultado::OrigenIlegible) << path.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(engine.Mensaje(r).contains(r.error));
        EXPECT_FALSE(engine.Mensaje(r).contains(secret)) << engine.Mensaje(r).toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(db->targetRows(QStringLiteral("SELECT nIdCliente, sCliente FROM Clientes ORDER BY 1")), clients);
    EXPECT_EQ(asked.size(), 1);

    // A server database without tables.
    CAdo empty;
    const TestDatabases::PgServer s = TestDatabases::pgServer();
    ASSERT_TRUE(empty.Setup(1, TestDatabases::newPgDatabase() + QLatin1Char('|') + s.serverName(), s.user, s.password));
    // The data object makes its translations table where there is none.
    empty.GetConnection()->executeNative(QStringLiteral("DROP TABLE \"Translator\""));
    MdbOrvela_MdfOrvela none(empty);
    r = none.Traspasar(db->sourceFile());
    EXPECT_EQ(r.estado, Resultado::SinTablas);
    EXPECT_FALSE(engine.Mensaje(r).isEmpty());
    EXPECT_TRUE(empty.GetTableNames().isEmpty());
}

} // namespace
