/*
 * Compares the layout of a live database with the one SchemaDefinition describes, reads rows and
 * single values back as text, builds an older layout for upgrade tests and runs the installed
 * program. open() comes first: the helpers that take a DbTool or an Ado work through the
 * connection it leaves in the tool. createOlderLayout() edits copies of the current tables
 * backwards, turns them into statements and sends these with sample rows through run(). The void
 * helpers report with ASSERT, which ends only the helper, so the calling test goes on unless it
 * checks for a fatal failure itself.
 */
#include "DbToolTestSupport.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace DbToolTest {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a connection of its own for one statement and closes it again. Success means
// PGRES_COMMAND_OK, so a statement that returns rows, such as a SELECT, gives false even when the
// server ran it.
bool pgAdmin(const QString& sql)
{
    const TestDatabases::PgServer srv = TestDatabases::pgServer();
    // libpq takes plain char pointers; these named byte arrays own the UTF-8 text and have to stay
    // alive until PQconnectdbParams has returned.
    const QByteArray host = srv.host.toUtf8(), port = QByteArray::number(srv.port), user = srv.user.toUtf8(),
                     password = srv.password.toUtf8();
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {host.constData(), port.constData(), user.constData(), password.constData(), "postgres",
                            nullptr};
    PGconn* c = PQconnectdbParams(keys, values, 0);
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

// Sets the engine before asking for the connection; the connection string and the way the login is
// passed both depend on it. Q4Error alone is turned into a test failure, and the false result lets
// a caller wrap the call in ASSERT_TRUE and stop there.
bool open(DbTool& tool, qint16 engine, const QString& fileOrDatabase)
{
    tool.engine = engine;
    try {
        if (engine == DbTool::engAccess) {
            tool.Connection()->Open(TestDatabases::jetConnectionString(fileOrDatabase));
        } else {
            const TestDatabases::PgServer s = TestDatabases::pgServer();
            tool.Connection()->Open(TestDatabases::sqlServerConnectionString(fileOrDatabase), s.user, s.password);
        }
    } catch (const Q4Error& e) {
        ADD_FAILURE() << "cannot open the test database: " << e.Description().toStdString();
        return false;
    }
    return true;
}

void run(Ado& ado, const QStringList& statements)
{
    for (const QString& s : statements) {
        const QString result = ado.ExecuteScript(s);
        ASSERT_EQ(result, Ado::SuccessText()) << s.toStdString();
    }
}

QVariant value(DbTool& tool, const QString& sql)
{
    AdoRecordsetPtr rs = tool.Connection()->Execute(sql);
    QVariant v;
    if (!rs->Eof())
        v = rs->Fields(0).Value();
    rs->Close();
    return v;
}

// One schema row describes one column, and a table's entry comes into being with its first column.
// Keys are lower case, but ColumnShape::name keeps the database's spelling, which differences()
// needs.
Shape databaseShape(DbTool& tool)
{
    Shape shape;
    AdoRecordsetPtr rs = tool.Connection()->OpenSchema(adSchemaColumns);
    while (!rs->Eof()) {
        ColumnShape c;
        c.name = rs->Fields(QStringLiteral("COLUMN_NAME")).Value().toString();
        c.type = rs->Fields(QStringLiteral("DATA_TYPE")).Value().toInt();
        // A length is kept for adVarWChar alone. schemaShape() leaves size 0 for the other kinds,
        // so a length reported for a memo column must not get in here, or equal columns would
        // differ.
        c.size = c.type == adVarWChar ? rs->Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt() : 0;
        shape[rs->Fields(QStringLiteral("TABLE_NAME")).Value().toString().toLower()][c.name.toLower()] = c;
        rs->MoveNext();
    }
    return shape;
}

// Translates each schema kind into the ADO type that databaseShape() is expected to read back. Key
// and Long both give adInteger, so comparing shapes cannot tell a key column from a plain number.
Shape schemaShape(const SchemaDefinition& schema)
{
    Shape shape;
    for (const SchemaTable& t : schema.tables()) {
        for (const SchemaColumn& col : t.columns) {
            ColumnShape c;
            c.name = col.name;
            switch (col.kind) {
            case SchemaColumnKind::Key:
            case SchemaColumnKind::Long:
                c.type = adInteger;
                break;
            case SchemaColumnKind::Double:
                c.type = adDouble;
                break;
            case SchemaColumnKind::Text:
                c.type = adVarWChar;
                c.size = col.width > 0 ? col.width : SchemaDefinition::defaultTextWidth;
                break;
            case SchemaColumnKind::YesNo:
                c.type = adBoolean;
                break;
            case SchemaColumnKind::Memo:
                c.type = adLongVarWChar;
                break;
            }
            shape[t.name.toLower()][col.name.toLower()] = c;
        }
    }
    return shape;
}

// Compares in both directions: first what is expected against what is there, then the columns and
// tables that are there without being expected. Columns are matched by lower-case name, so their
// order in the table plays no part.
QStringList differences(const Shape& actual, const Shape& expected)
{
    QStringList out;
    const auto describe = [](const ColumnShape& c) {
        return QStringLiteral("%1 type %2 size %3").arg(c.name).arg(c.type).arg(c.size);
    };
    for (auto t = expected.begin(); t != expected.end(); ++t) {
        if (!actual.contains(t.key())) {
            out << QStringLiteral("missing table ") + t.key();
            continue;
        }
        // The subscript of a const QMap returns a copy. The reference keeps that copy alive, so
        // begin() and end() below belong to the same map.
        const auto& have = actual[t.key()];
        for (auto c = t.value().begin(); c != t.value().end(); ++c) {
            // ColumnShape's == ignores the case of names, so the spelling is compared separately:
            // sDNI against sDni, with equal type and size, meet under the key sdni and still give
            // a line.
            if (!have.contains(c.key()))
                out << t.key() + QStringLiteral(": missing ") + describe(c.value());
            else if (!(have[c.key()] == c.value()) || have[c.key()].name != c.value().name)
                out << t.key() + QStringLiteral(": ") + describe(have[c.key()]) + QStringLiteral(", wanted ")
                        + describe(c.value());
        }
        for (auto c = have.begin(); c != have.end(); ++c) {
            if (!t.value().contains(c.key()))
                out << t.key() + QStringLiteral(": unexpected ") + describe(c.value());
        }
    }
    for (auto t = actual.begin(); t != actual.end(); ++t) {
        if (!expected.contains(t.key()))
            out << QStringLiteral("unexpected table ") + t.key();
    }
    return out;
}

// Makes contents comparable across engines: each field becomes name=value, fields are sorted
// within a row and rows within a table, so neither column order nor row order counts. A row with
// nId 2 and sDato NULL reads "nid=2|sdato=NULL". An empty table keeps an entry with an empty list,
// and repeated rows stay repeated.
QMap<QString, QStringList> databaseContent(DbTool& tool)
{
    QMap<QString, QStringList> content;
    AdoRecordsetPtr tables = tool.Connection()->OpenSchema(adSchemaTables);
    QStringList names;
    while (!tables->Eof()) {
        names << tables->Fields(QStringLiteral("TABLE_NAME")).Value().toString();
        tables->MoveNext();
    }
    for (const QString& table : std::as_const(names)) {
        AdoRecordsetPtr rs = tool.Connection()->Execute(QStringLiteral("SELECT * FROM [") + table + QLatin1Char(']'));
        QStringList rows;
        while (!rs->Eof()) {
            QStringList fields;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant v = rs->Fields(i).Value();
                fields << rs->Fields(i).Name().toLower() + QLatin1Char('=')
                        + (vbIsNull(v) ? QStringLiteral("NULL") : v.toString());
            }
            fields.sort();
            rows << fields.join(QLatin1Char('|'));
            rs->MoveNext();
        }
        rows.sort();
        content[table.toLower()] = rows;
    }
    return content;
}

namespace {

SchemaColumn column(const QString& name, SchemaColumnKind kind, int width = 0)
{
    SchemaColumn c;
    c.name = name;
    c.kind = kind;
    c.width = width;
    return c;
}

// Takes the column out of the indexes too, since an index statement naming it would fail on the
// older table. An index may be left with no columns; olderTables() discards those.
void dropColumn(SchemaTable& t, const QString& name)
{
    const int i = t.columnIndex(name);
    ASSERT_GE(i, 0) << t.name.toStdString() << "." << name.toStdString();
    t.columns.remove(i);
    for (SchemaIndex& index : t.indexes)
        index.columns.removeAll(name);
}

// Puts a fresh column in the same position, so the order of the table is kept. Nothing is carried
// over from the current column: kind and width are those given here, and a text column without a
// width gets 0, which schemaShape() reads as the default width.
void renameColumn(SchemaTable& t, const QString& current, const QString& older, SchemaColumnKind kind, int width = 0)
{
    const int i = t.columnIndex(current);
    ASSERT_GE(i, 0) << t.name.toStdString() << "." << current.toStdString();
    t.columns[i] = column(older, kind, width);
}

void narrow(SchemaTable& t, const QString& name, int width)
{
    const int i = t.columnIndex(name);
    ASSERT_GE(i, 0) << t.name.toStdString() << "." << name.toStdString();
    t.columns[i].width = width;
}

// Turns the numbered bands into columns named after a rate and drops nPo_n: n = 2 takes rates[1],
// so nBi_2 becomes nBi_0700 and nIm_2 becomes nIm_0700. The last INSERTs of createOlderLayout()
// use these names.
void taxBandsOlder(SchemaTable& t)
{
    static const char* const rates[] = {"0450", "0700", "1600"};
    for (int n = 1; n <= 3; ++n) {
        const QString band = QString::number(n);
        dropColumn(t, QStringLiteral("nPo_") + band);
        renameColumn(t, QStringLiteral("nBi_") + band, QStringLiteral("nBi_") + QLatin1String(rates[n - 1]),
                     SchemaColumnKind::Double);
        renameColumn(t, QStringLiteral("nIm_") + band, QStringLiteral("nIm_") + QLatin1String(rates[n - 1]),
                     SchemaColumnKind::Double);
    }
}

// The current schema taken back to the layout before the upgrade's steps.
QVector<SchemaTable> olderTables()
{
    QVector<SchemaTable> tables;
    const SchemaDefinition current = SchemaDefinition::load();
    // The loop variable is a copy, so the edits below do not reach the loaded schema.
    for (SchemaTable t : current.tables()) {
        const QString n = t.name;
        if (n == QLatin1String("Email") || n == QLatin1String("PeluqueriaSesiones")
            || n == QLatin1String("PeluqueriaSesionesServicios"))
            continue;
        if (n == QLatin1String("ProvAlbaranes")) {
            dropColumn(t, QStringLiteral("bStockActualizado"));
            t.columns.append(column(QStringLiteral("bSeleccionado"), SchemaColumnKind::YesNo));
            taxBandsOlder(t);
        } else if (n == QLatin1String("Facturas") || n == QLatin1String("ProvFacturas")) {
            taxBandsOlder(t);
        } else if (n == QLatin1String("Empleados")) {
            dropColumn(t, QStringLiteral("bUsaDietario"));
            renameColumn(t, QStringLiteral("sDomicilio"), QStringLiteral("sDireccion"), SchemaColumnKind::Text, 60);
            renameColumn(t, QStringLiteral("sCodigoPostal"), QStringLiteral("sCPostal"), SchemaColumnKind::Text, 5);
            renameColumn(t, QStringLiteral("sDni"), QStringLiteral("sDNI"), SchemaColumnKind::Text, 50);
            narrow(t, QStringLiteral("sTelefono1"), 10);
            narrow(t, QStringLiteral("sTelefono2"), 10);
        } else if (n == QLatin1String("ConfiguracionEmpresa")) {
            dropColumn(t, QStringLiteral("sWebOrvelaUsr"));
            dropColumn(t, QStringLiteral("sWebOrvelaPwd"));
            narrow(t, QStringLiteral("sNombre"), 100);
            narrow(t, QStringLiteral("sDomicilio"), 50);
            narrow(t, QStringLiteral("sPoblacion"), 30);
            narrow(t, QStringLiteral("sProvincia"), 30);
            narrow(t, QStringLiteral("sPais"), 30);
            narrow(t, QStringLiteral("sCodigoPostal"), 5);
        } else if (n == QLatin1String("Clientes")) {
            renameColumn(t, QStringLiteral("sLenguajeCartas"), QStringLiteral("nIdIdioma"), SchemaColumnKind::Long);
            narrow(t, QStringLiteral("sCliente"), 50);
            narrow(t, QStringLiteral("sDomicilio"), 50);
            narrow(t, QStringLiteral("sCodigoPostal"), 5);
            narrow(t, QStringLiteral("sTelefono1"), 10);
            narrow(t, QStringLiteral("sTelefono2"), 10);
        } else if (n == QLatin1String("ClinicasRef")) {
            renameColumn(t, QStringLiteral("sDomicilio"), QStringLiteral("sDireccion"), SchemaColumnKind::Text, 60);
            renameColumn(t, QStringLiteral("sCodigoPostal"), QStringLiteral("sCPostal"), SchemaColumnKind::Text, 5);
            narrow(t, QStringLiteral("sClinica"), 50);
            narrow(t, QStringLiteral("sTelefono"), 10);
        } else if (n == QLatin1String("ApuntesCaja")) {
            narrow(t, QStringLiteral("sDocumento"), 20);
        } else if (n == QLatin1String("Proveedores")) {
            narrow(t, QStringLiteral("sTelefono1"), 10);
            narrow(t, QStringLiteral("sTelefono2"), 10);
            narrow(t, QStringLiteral("sFax"), 10);
            narrow(t, QStringLiteral("sDomicilio"), 50);
        } else if (n == QLatin1String("Translator")) {
            // Goes by position, so it relies on the order of Translator's columns in the schema.
            t.columns.removeLast();
            t.indexes.clear();
        }
        // dropColumn() can take away the only column an index covered. A statement with an empty
        // column list could not run, so such an index is left out; one that still has a column
        // stays.
        QVector<SchemaIndex> kept;
        for (const SchemaIndex& i : t.indexes) {
            if (!i.columns.isEmpty())
                kept.append(i);
        }
        t.indexes = kept;
        tables.append(t);
    }
    SchemaTable languages;
    languages.name = QStringLiteral("Idiomas");
    languages.columns = {column(QStringLiteral("nIdIdioma"), SchemaColumnKind::Key),
                         column(QStringLiteral("sLock"), SchemaColumnKind::Text, 50),
                         column(QStringLiteral("sIdioma"), SchemaColumnKind::Text, 50)};
    tables.append(languages);
    return tables;
}

} // namespace

void createOlderLayout(DbTool& tool, Ado& ado)
{
    QStringList statements;
    for (const SchemaTable& t : olderTables()) {
        statements << SchemaDefinition::createTableStatement(t);
        for (const SchemaIndex& i : t.indexes)
            statements << SchemaDefinition::createIndexStatement(t, i);
    }
    // Only the CREATE statements are in the list yet. The types are rewritten before the INSERTs
    // join it, so the sample texts do not pass through the rewriting.
    for (QString& s : statements) {
        if (tool.engine == DbTool::engAccess)
            ado.SQL_MutateTypes(s);
    }
    // The rows rely on keys counting up from 1 in the order of insertion: Maestro is group 1 and
    // Recepcion 2, Facturacion is access 1 and Estadisticas 3. So the last AccesosGrupos row
    // denies Estadisticas to Recepcion, and inserting the names in another order would change what
    // it means. Ana has 3 as nIdIdioma and Luis NULL, so both cases are present.
    statements << QStringLiteral("INSERT INTO Idiomas (sIdioma) VALUES ('Español')")
               << QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish) VALUES ('Hola', 'Hello')")
               << QStringLiteral("INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Maestro')")
               << QStringLiteral("INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Recepcion')")
               << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('Facturacion')")
               << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovClientesMascotas')")
               << QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('Estadisticas')")
               << QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (1, 1, true)")
               << QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (2, 1, false)")
               << QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (2, 3, false)")
               << QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sNombreSucursal', 'Centro')")
               << QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'sEmailSvr', 'mail.clinica.es')")
               << QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (0, 'nImpuestoAplicable', '16')")
               << QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (2, 'sNombreSucursal', 'Norte')")
               << QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (2, 'nImpuestoAplicable', '7')")
               << QStringLiteral("INSERT INTO ConfiguracionEmpresa (sNombre, sCodigoPostal) VALUES ('Clínica Ñandú', '28001')")
               << QStringLiteral("INSERT INTO Clientes (sCliente, nIdIdioma, sTelefono1) VALUES ('Ana', 3, '600111222')")
               << QStringLiteral("INSERT INTO Clientes (sCliente, nIdIdioma) VALUES ('Luis', NULL)")
               << QStringLiteral("INSERT INTO Empleados (sCategoria, sEmpleado, sDireccion, sCPostal, sDNI) VALUES "
                                 "('Veterinario', 'Eva', 'Calle Mayor 1', '28001', '12345678Z')")
               << QStringLiteral("INSERT INTO Empleados (sCategoria, sEmpleado) VALUES ('Auxiliar', 'Juan')")
               << QStringLiteral("INSERT INTO ClinicasRef (sClinica, sDireccion, sCPostal) VALUES ('Norte', 'Av. Sol 2', '08002')")
               << QStringLiteral("INSERT INTO ApuntesCaja (sDocumento) VALUES ('F-2024-0001')")
               << QStringLiteral("INSERT INTO Proveedores (sFax, sDomicilio) VALUES ('910000000', 'Polígono 3')");
    // The three tables that went through taxBandsOlder(). The amounts agree with the rates in the
    // names: 4.5 % of 10.5 is 0.4725, 7 % of 100 is 7 and 16 % of 20 is 3.2.
    for (const char* table : {"Facturas", "ProvFacturas", "ProvAlbaranes"}) {
        statements << QStringLiteral("INSERT INTO %1 (nBi_0450, nIm_0450, nBi_0700, nIm_0700, nBi_1600, nIm_1600) "
                                     "VALUES (10.5, 0.4725, 100, 7, 20, 3.2)")
                          .arg(QLatin1String(table));
    }
    run(ado, statements);
}

// Works on its own copy of the environment, and the three entries set here win over the caller's.
// LD_LIBRARY_PATH is replaced as a whole, so folders the caller had in it are not searched.
ToolRun runTool(const QString& program, const QStringList& arguments, const QString& workingFolder,
                const QString& libraryFolder, QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ORVELA_DBUPGRADE_NOBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraryFolder);
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setWorkingDirectory(workingFolder);
    p.start(program, arguments);
    ToolRun run;
    // Waits up to 180000 ms, three minutes. waitForFinished() is also false when the program could
    // not be started, so the failure below covers that case as well, and the result keeps exitCode
    // -1 and empty texts.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "DbUpgrade did not finish";
        return run;
    }
    // The exit code means nothing after a crash, so -1 stands for it and cannot be mistaken for a
    // code such as 0 or 1 that the tool returns itself.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.errors = QString::fromUtf8(p.readAllStandardError());
    run.output = QString::fromUtf8(p.readAllStandardOutput());
    return run;
}

} // namespace DbToolTest
