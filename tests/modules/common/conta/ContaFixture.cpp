/*
 * Prepares a fresh database for each test on the engine chosen by the parameter, fills in the user
 * and movement types the tests count on, and sets the session globals. The tests then reach the
 * database through the program's own shared connection, G::Ado(), using the small SQL helpers
 * here. SetUp also keeps the connection details so that a test can open the same database a second
 * time. TearDown closes the shared connection and puts the global handlers back.
 */
#include "ContaFixture.h"

#include "G.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Notice.h"
#include "SchemaDefinition.h"

#include <QMessageBox>

namespace {

const char* const moneyTables[] = {"Usuarios", "TipoMovimiento", "TipoCaja", "ApuntesCaja", "FacturasCobros",
                                   "Clientes", "Facturas", "FacturasItems", "ProvFacturas", "ProvFacturasItems",
                                   "ProvAlbaranes", "ProvAlbaranesItems", "Contadores"};

void createMoneyTables(CAdo& ado)
{
    // The schema is read once per process. A name in moneyTables that the schema lacks creates no
    // table and raises nothing here; it shows up when a statement uses that table.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : moneyTables) {
        for (const SchemaTable& table : schema.tables()) {
            if (table.name == QLatin1String(name))
                ado.Execute(SchemaDefinition::createTableStatement(table));
        }
    }
}

ContaFixture::Connection s_connection;

} // namespace

const ContaFixture::Connection& ContaFixture::connection()
{
    return s_connection;
}

CAdo& ContaFixture::ado()
{
    return G::Ado();
}

void ContaFixture::exec(const QString& sql)
{
    ado().Execute(sql);
}

QString ContaFixture::value(const QString& sql)
{
    const AdoRows rows = ado().GetRows(sql);
    // An empty text stands for no rows as well as for a NULL value.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first().toString();
}

QStringList ContaFixture::column(const QString& sql)
{
    QStringList texts;
    const AdoRows rows = ado().GetRows(sql);
    // GetRows is indexed by field first, then by row, so rows.first() holds the whole first
    // column.
    if (!rows.isEmpty())
        for (const QVariant& v : rows.first())
            texts << v.toString();
    return texts;
}

void ContaFixture::SetUp()
{
    CAdo& db = ado();
    s_connection = Connection{GetParam(), {}, {}, {}};
    if (GetParam() == 0) {
        s_connection.source = TestDatabases::newSqliteFile();
    } else {
        QString why;
        // A failed ASSERT here makes GoogleTest skip the test body, but TearDown still runs, which
        // is why it checks for a null or closed connection.
        ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
        const TestDatabases::PgServer server = TestDatabases::pgServer();
        s_connection.source = TestDatabases::newPgDatabase() + QLatin1Char('|') + server.serverName();
        s_connection.user = server.user;
        s_connection.password = server.password;
    }
    ASSERT_TRUE(db.Setup(s_connection.engine, s_connection.source, s_connection.user, s_connection.password));
    db.setLang(QStringLiteral("es"));
    createMoneyTables(db);
    // The session below relies on this first row of a new table having key 1. The same goes for
    // the two movement types, keys 1 and 2 in the order they are inserted.
    exec(QStringLiteral("INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, nCajaPara_Facturas, "
                        "nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja) "
                        "VALUES ('Admin', 1, 0, 1, 2, 3, 4)"));
    exec(QStringLiteral("INSERT INTO TipoMovimiento (sTipoMovimiento, bEntrada) VALUES ('Entrada', 1)"));
    exec(QStringLiteral("INSERT INTO TipoMovimiento (sTipoMovimiento, bEntrada) VALUES ('Salida', 0)"));
    G::gsUser = QStringLiteral("Admin");
    G::gnIdUsuario = 1;
    G::gnIdSucursal = 0;
    G::gnIdUsuarioGrupo = 1;
    G::gnWorkDate = 20261231;
    G::setEndHandler([](int code) { throw ContaProgramEnded{code}; });
    Notice::setUnattendedAnswer(QMessageBox::Yes);
}

void ContaFixture::TearDown()
{
    G::setEndHandler({});
    Notice::setUnattendedAnswer(QMessageBox::No);
    Notice::setUnattendedInputs({});
    AdoConnection* connection = ado().GetConnection();
    if (connection && connection->State() != adStateClosed)
        connection->Close();
    if (connection)
        connection->setConnectionString(QString());
}
