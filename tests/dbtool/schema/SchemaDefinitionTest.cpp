/*
 * Tests the schema definition from its text files through to tables in a live database. The schema
 * files are parsed once into a shared instance, which the file tests compare with fixed
 * expectations and the engine tests turn into CREATE statements. The parser and statement tests
 * instead feed short texts of their own, so their results do not depend on the real schema. On
 * both engines the order is the same: create the tables, compare the columns the engine reports,
 * then insert rows and read them back. The later steps rely on the earlier ones, because rows are
 * read by column position and the key values assume empty tables.
 */
#include "AdoConnection.h"
#include "Q4Error.h"
#include "SchemaDefinition.h"
#include "TestDatabases.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Parses the folder on the first call and returns the same object afterwards, so references and
// pointers into it stay usable for the whole run. If parsing throws, the static stays
// uninitialised and the next call tries again, so a broken schema file shows up as an exception in
// each test that calls this. The folder macro must expand to a string literal, since
// QStringLiteral accepts nothing else.
const SchemaDefinition& sourceSchema()
{
    static const SchemaDefinition schema = SchemaDefinition::fromFolder(QStringLiteral(ORVELA_SCHEMA_SOURCE_DIR));
    return schema;
}

// Turns a missing table into an exception, so callers can chain a column lookup without a null
// check. The exception ends the running test and its text names the table.
const SchemaTable& tableOf(const QString& name)
{
    const SchemaTable* t = sourceSchema().table(name);
    if (!t)
        throw std::runtime_error("no table " + name.toStdString());
    return *t;
}

// Keeps the order of the definition, which lets callers check positions as well as names.
QStringList columnNames(const SchemaTable& t)
{
    QStringList names;
    for (const SchemaColumn& c : t.columns)
        names.append(c.name);
    return names;
}

// Every table the programs of the suite use.
const QStringList expectedTables = {
    "ConfiguracionEmpresa", "ConfiguracionSucursales", "Contadores", "Usuarios", "UsuariosGrupos", "Accesos",
    "AccesosGrupos", "TipoCliente", "TipoEspecie", "TipoRaza", "TipoCaracter", "TipoProdServ", "TipoAnalisis",
    "TipoAsunto", "TipoEstadoSalaEspera", "TipoImagen", "TipoCaja", "TipoMovimiento", "TipoCobro", "Translator",
    "_Updates", "Clientes", "Mascotas", "MascotasPesos", "Vacunaciones", "MascotasProdServ", "Consultas",
    "CnsAnalisis", "CnsAnalisisConsulta", "CnsCardiologia", "CnsDermatologia", "CnsHospitalizacion",
    "CnsHospitalizacionTratamiento", "CnsOdontologia", "CnsOftalmologia", "Imagenes", "Empleados", "ClinicasRef",
    "Facturas", "FacturasItems", "FacturasCobros", "ApuntesCaja", "ProductosServicios", "Proveedores", "ProvCompras",
    "ProvAlbaranes", "ProvAlbaranesItems", "ProvFacturas", "ProvFacturasItems", "ProvFacturasPagos",
    "PeluqueriaSesiones", "PeluqueriaSesionesServicios", "Dietario", "SalaEspera", "Recordatorios", "Fax", "Email",
    "Sms",
};

// ------------------------------------------------------------------ files

TEST(SchemaFilesTest, SourceFilesEmbeddedCopyAndInstalledCopyAgree)
{
    // List equality is sensitive to order: a new table has to be entered in expectedTables at the
    // place where the reader yields it, and a new schema file changes the count of four.
    const SchemaDefinition& source = sourceSchema();
    EXPECT_EQ(source.tableNames(), expectedTables);
    EXPECT_EQ(source.sources().size(), 4);

    // Comparing the generated statements covers tables, columns, kinds, widths and indexes in one
    // go. References leave no trace in the statements, so a difference in those alone would not
    // show here.
    const SchemaDefinition embedded = SchemaDefinition::fromResources();
    EXPECT_EQ(embedded.createStatements(), source.createStatements());
    // The source path tells which copy was read; equal statements alone could not.
    EXPECT_TRUE(embedded.sources().first().startsWith(SchemaDefinition::resourceFolder()));

    // The build puts a copy beside the programs, which load() prefers.
    const SchemaDefinition loaded = SchemaDefinition::load();
    EXPECT_TRUE(loaded.sources().first().startsWith(SchemaDefinition::installedFolder()));
    EXPECT_EQ(loaded.createStatements(), source.createStatements());
}

TEST(SchemaFilesTest, EveryTableHasItsKeyFirstAndTheLockStampSecond)
{
    for (const SchemaTable& t : sourceSchema().tables()) {
        SCOPED_TRACE(t.name.toStdString());
        // The two exception lists overlap only in Translator. ConfiguracionEmpresa has a lock
        // stamp but no key, _Updates has a key but no lock stamp, and Translator has neither.
        const bool keyless = t.name == QLatin1String("ConfiguracionEmpresa") || t.name == QLatin1String("Translator");
        const bool unlocked = t.name == QLatin1String("Translator") || t.name == QLatin1String("_Updates");
        EXPECT_EQ(t.hasKey(), !keyless);
        // Starts at 1 because a key is allowed in column 0 only; whether there is one is settled
        // by hasKey() above.
        for (int i = 1; i < t.columns.size(); ++i)
            EXPECT_NE(t.columns[i].kind, SchemaColumnKind::Key) << t.columns[i].name.toStdString();
        if (t.hasKey()) {
            EXPECT_TRUE(t.columns[0].name.startsWith(QLatin1String("nId")));
        }
        EXPECT_EQ(t.isLockable(), !unlocked);
        if (!unlocked) {
            // The stamp follows the key, or takes its place where there is none: position 0 for
            // ConfiguracionEmpresa and 1 for the other lockable tables.
            const int at = keyless ? 0 : 1;
            // Protects the indexing below. A failure here leaves the whole test, so the tables
            // after this one go unchecked.
            ASSERT_GT(t.columns.size(), at);
            EXPECT_EQ(t.columns[at].name, QStringLiteral("sLock"));
            EXPECT_EQ(t.columns[at].kind, SchemaColumnKind::Text);
            EXPECT_EQ(t.columns[at].width, 50);
        }
    }
}

// The data layer and the tools convert values by the first letter of the
// column name, so the prefix and the stored kind must agree everywhere.
TEST(SchemaFilesTest, ColumnPrefixMatchesItsKind)
{
    for (const SchemaTable& t : sourceSchema().tables()) {
        for (const SchemaColumn& c : t.columns) {
            SCOPED_TRACE((t.name + QLatin1Char('.') + c.name).toStdString());
            // The comparison is case-sensitive, so a name starting with a capital N ends in the
            // default branch and fails.
            switch (c.name.at(0).toLatin1()) {
            case 'n':
                EXPECT_TRUE(c.kind == SchemaColumnKind::Key || c.kind == SchemaColumnKind::Long
                            || c.kind == SchemaColumnKind::Double);
                // A plain number may be fractional, but an id has to be a whole number: nImporte
                // may be DOUBLE, nIdCliente may not.
                if (c.name.startsWith(QLatin1String("nId"))) {
                    EXPECT_NE(c.kind, SchemaColumnKind::Double);
                }
                break;
            case 's':
                // The grooming notes were created as a memo under a text name.
                if (t.name == QLatin1String("PeluqueriaSesiones") && c.name == QLatin1String("sNotas"))
                    EXPECT_EQ(c.kind, SchemaColumnKind::Memo);
                else
                    EXPECT_EQ(c.kind, SchemaColumnKind::Text);
                break;
            case 'b': EXPECT_EQ(c.kind, SchemaColumnKind::YesNo); break;
            // Days and times are both stored as whole numbers, hence a single expected kind for
            // the two prefixes.
            case 'd':
            case 'h': EXPECT_EQ(c.kind, SchemaColumnKind::Long); break;
            case 'm': EXPECT_EQ(c.kind, SchemaColumnKind::Memo); break;
            default: ADD_FAILURE() << "no type prefix";
            }
            if (!c.references.isEmpty()) {
                // A reference is stored as a table name, so it is looked up again here. The
                // assertion has to come before the dereference on the next line.
                const SchemaTable* target = sourceSchema().table(c.references);
                ASSERT_NE(target, nullptr);
                EXPECT_TRUE(target->hasKey()) << "refers to a table without key";
            }
        }
    }
}

struct ColumnCase
{
    const char* table;
    const char* column;
    SchemaColumnKind kind;
    // Compared for Text columns only; the 0 in the rows of other kinds is a filler.
    int width;
};

// What the upgrade run leaves behind: tables it creates, columns it adds,
// renames and widens.
TEST(SchemaFilesTest, HoldsTheSchemaAsTheUpgradeLeavesIt)
{
    using K = SchemaColumnKind;
    const ColumnCase cases[] = {
        {"ProvAlbaranes", "bStockActualizado", K::YesNo, 0},
        {"Empleados", "bUsaDietario", K::YesNo, 0},
        {"ConfiguracionEmpresa", "sWebOrvelaUsr", K::Text, 20},
        {"ConfiguracionEmpresa", "sWebOrvelaPwd", K::Text, 20},
        {"Clientes", "sLenguajeCartas", K::Text, 15},
        {"Clientes", "sCliente", K::Text, 100},
        {"Clientes", "sDomicilio", K::Text, 100},
        {"Clientes", "sCodigoPostal", K::Text, 10},
        {"Clientes", "sTelefono1", K::Text, 15},
        {"Clientes", "sTelefono2", K::Text, 15},
        {"ClinicasRef", "sClinica", K::Text, 100},
        {"ClinicasRef", "sTelefono", K::Text, 15},
        {"ClinicasRef", "sDomicilio", K::Text, 100},
        {"ClinicasRef", "sCodigoPostal", K::Text, 10},
        {"ApuntesCaja", "sDocumento", K::Text, 30},
        {"Empleados", "sDomicilio", K::Text, 100},
        {"Empleados", "sCodigoPostal", K::Text, 10},
        {"Empleados", "sDni", K::Text, 50},
        {"Empleados", "sTelefono1", K::Text, 15},
        {"Proveedores", "sFax", K::Text, 15},
        {"Proveedores", "sDomicilio", K::Text, 100},
        {"ConfiguracionEmpresa", "sNombre", K::Text, 255},
        {"ConfiguracionEmpresa", "sCodigoPostal", K::Text, 10},
        {"Translator", "sEspanol", K::Text, 255},
        {"Email", "sDestinatario", K::Text, 150},
        {"PeluqueriaSesiones", "sTipoAcondicionador", K::Text, 50},
        {"PeluqueriaSesionesServicios", "nPvp3", K::Double, 0},
        {"PeluqueriaSesionesServicios", "sNotasServicio", K::Text, 150},
        // Widths nothing fixes are Access's default.
        {"Clientes", "sPoblacion", K::Text, 255},
        {"Usuarios", "sClave", K::Text, 255},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // A missing table throws from tableOf(), while a missing column gives null and is caught
        // by the assertion below.
        const SchemaColumn* column = tableOf(QString::fromLatin1(c.table)).column(QString::fromLatin1(c.column));
        ASSERT_NE(column, nullptr);
        // The lookup ignores case, so finding the column does not prove its spelling. This
        // comparison does.
        EXPECT_EQ(column->name, QString::fromLatin1(c.column));
        EXPECT_EQ(column->kind, c.kind);
        if (c.kind == K::Text) {
            EXPECT_EQ(column->width, c.width);
        }
    }
    // The three rate-neutral tax bands replace the columns named after rates.
    for (const char* document : {"Facturas", "ProvFacturas", "ProvAlbaranes"}) {
        const SchemaTable& t = tableOf(QString::fromLatin1(document));
        // Three patterns times three numbers gives nine columns per document: n = 2 yields nPo_2,
        // nBi_2 and nIm_2.
        for (int n = 1; n <= 3; ++n) {
            for (const char* band : {"nPo_%1", "nBi_%1", "nIm_%1"}) {
                const SchemaColumn* c = t.column(QString::fromLatin1(band).arg(n));
                // The message prints the raw pattern followed by the number, so "nPo_%12" stands
                // for nPo_2.
                ASSERT_NE(c, nullptr) << document << " " << band << n;
                EXPECT_EQ(c->kind, SchemaColumnKind::Double);
            }
        }
        for (const char* old : {"nBi_0450", "nIm_0450", "nBi_0700", "nIm_0700", "nBi_1600", "nIm_1600"})
            EXPECT_EQ(t.column(QString::fromLatin1(old)), nullptr) << document << " " << old;
    }
    // From here on the names must be absent. Since tableOf() throws for an unknown table, a null
    // result can only mean that the column is gone.
    EXPECT_EQ(tableOf("ProvAlbaranes").column("bSeleccionado"), nullptr);
    EXPECT_EQ(tableOf("Clientes").column("nIdIdioma"), nullptr);
    for (const char* t : {"Empleados", "ClinicasRef"}) {
        EXPECT_EQ(tableOf(t).column("sDireccion"), nullptr);
        EXPECT_EQ(tableOf(t).column("sCPostal"), nullptr);
    }
    EXPECT_EQ(sourceSchema().table("Idiomas"), nullptr);
    const SchemaTable& translator = tableOf("Translator");
    // Has to be fatal, because the next two lines index into the list.
    ASSERT_EQ(translator.indexes.size(), 1);
    EXPECT_EQ(translator.indexes[0].name, QStringLiteral("ov_Translator"));
    EXPECT_EQ(translator.indexes[0].columns, QStringList{"sEspanol"});
}

TEST(SchemaFilesTest, ColumnOrdersTheProgramsRelyOn)
{
    // Several payments per invoice: a key of its own, then the order in which
    // the postings write them.
    EXPECT_EQ(columnNames(tableOf("FacturasCobros")),
              (QStringList{"nIdFacturaCobro", "sLock", "nIdFactura", "dFactura", "nIdCliente", "nImporte",
                           "nIdTipoCobro", "nIdTipoMovimiento", "sObservaciones"}));
    // The launcher reads a reminder by position: 0 key, 2 text, 3 day, 4 time.
    const QStringList reminder = columnNames(tableOf("Recordatorios"));
    // Guards the positions up to 4 read below.
    ASSERT_GE(reminder.size(), 5);
    EXPECT_EQ(reminder[0], QStringLiteral("nIdRecordatorio"));
    EXPECT_EQ(reminder[2], QStringLiteral("sRecordatorio"));
    EXPECT_EQ(reminder[3], QStringLiteral("dAviso"));
    EXPECT_EQ(reminder[4], QStringLiteral("hAviso"));
    // A credit note copies the invoice column by column; the number must come
    // before the cancelled invoice's number.
    const SchemaTable& invoices = tableOf("Facturas");
    // Only the relative order counts, so other columns may stand between the two.
    EXPECT_LT(invoices.columnIndex("sFactura"), invoices.columnIndex("sFacturaAbonada"));
    ASSERT_NE(invoices.column("dFacturaAbonada"), nullptr);
    EXPECT_EQ(invoices.column("dFacturaAbonada")->kind, SchemaColumnKind::Long);
    // The purchasing documents refer to the supplier invoice.
    for (const char* t : {"ProvCompras", "ProvAlbaranes", "ProvFacturasItems", "ProvFacturasPagos"})
        EXPECT_EQ(tableOf(t).column("nIdFactura")->references, QStringLiteral("ProvFacturas")) << t;
    // The same column name leads to two different tables: nIdFactura means a supplier invoice in
    // the purchasing documents above and an entry of Facturas here.
    EXPECT_EQ(tableOf("FacturasItems").column("nIdFactura")->references, QStringLiteral("Facturas"));
    // The clinical sheets find their row by the consultation.
    for (const char* t : {"CnsCardiologia", "CnsDermatologia", "CnsHospitalizacion", "CnsOdontologia",
                          "CnsOftalmologia"}) {
        const SchemaTable& sheet = tableOf(t);
        // Position 2 is the first place after the key (0) and sLock (1), so a column added to a
        // sheet has to go behind nIdConsulta.
        EXPECT_EQ(sheet.columnIndex("nIdConsulta"), 2) << t;
        EXPECT_EQ(sheet.column("nIdConsulta")->references, QStringLiteral("Consultas")) << t;
    }
}

// ------------------------------------------------------------------ reader

struct BrokenCase
{
    const char* text;
    const char* problem;  // part of the message, after "a.schema:<line>: "
    int line;
};

TEST(SchemaParserTest, RejectsBrokenFilesNamingFileAndLine)
{
    // Taken together, the cases show that kinds are case-sensitive ("text" is refused) while
    // table, column and index names clash regardless of case. The widths 0 and 256 are both
    // refused.
    const BrokenCase cases[] = {
        {"nIdX KEY\n", "before the first TABLE", 1},
        {"TABLE A\nnIdA KEY\nsName TEXTO\n", "unknown kind \"TEXTO\"", 3},
        {"TABLE A\nnIdA KEY\nsName text 20\n", "unknown kind \"text\"", 3},
        {"TABLE A\nnIdA KEY\nsName TEXT 0\n", "\"0\" is no text width", 3},
        {"TABLE A\nnIdA KEY\nsName TEXT 256\n", "\"256\" is no text width", 3},
        {"TABLE A\nnIdA KEY\nsName TEXT wide\n", "\"wide\" is no text width", 3},
        {"TABLE A\nnIdA KEY\nnCount LONG 4\n", "unexpected \"4\"", 3},
        {"TABLE A\nsLock TEXT 50\nnIdA KEY\n", "must be the first column", 3},
        {"TABLE A\nnIdA KEY\nsName TEXT\nSNAME TEXT\n", "column SNAME appears twice", 4},
        {"TABLE A\nnIdA KEY\nTABLE a\nnIdB KEY\n", "table a is defined twice (first at a.schema:1)", 3},
        {"TABLE A\nnIdA KEY\nnIdB LONG ->\n", "\"->\" needs the name", 3},
        {"TABLE A\nnIdA KEY\nsB TEXT 10 -> A\n", "only a LONG id column", 3},
        {"TABLE A\nnIdA KEY\nnIdB LONG -> Nowhere\n", "A.nIdB refers to the unknown table Nowhere", 1},
        {"TABLE A\nnIdA KEY\nINDEX i_A nIdA,sName\n", "A has no column \"sName\"", 3},
        {"TABLE A\nnIdA KEY\nINDEX i_A nIdA\nTABLE B\nnIdB KEY\nINDEX I_a nIdB\n", "index name I_a is used twice", 4},
        {"TABLE A\n# nothing yet\nTABLE B\nnIdB KEY\n", "table A has no columns", 1},
        {"TABLE A B\nnIdA KEY\n", "expected TABLE and one table name", 1},
        {"TABLE A\nn-Id KEY\n", "\"n-Id\" is no column name", 2},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The first string is the name that the messages must quote in front of the line
            // number.
            SchemaDefinition::fromTexts({{QStringLiteral("a.schema"), QString::fromLatin1(c.text)}});
            ADD_FAILURE() << "accepted";
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), errInvalidProcedureCall);
            const QString expected = QStringLiteral("SchemaDefinition::parse a.schema:%1: ").arg(c.line);
            EXPECT_TRUE(e.Description().startsWith(expected)) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(c.problem))) << e.Description().toStdString();
        }
    }
}

TEST(SchemaParserTest, ReadsCommentsWidthsAndReferencesAcrossFiles)
{
    // The first text mixes a blank line, indentation by blanks and by a tab, repeated blanks and
    // trailing comments. The second refers to "owner" although the table is written "Owner", and
    // that table is in the other file.
    const SchemaDefinition schema = SchemaDefinition::fromTexts({
        {"1.schema", "# header\n\nTABLE Owner   # owners\n  nIdOwner  KEY\n\tsName TEXT 40 # short\n"},
        {"2.schema", "TABLE Pet\nnIdPet KEY\nnIdOwner LONG -> owner\nsNote TEXT\n"},
    });
    EXPECT_EQ(schema.tableNames(), (QStringList{"Owner", "Pet"}));
    // Two columns from Owner and three from Pet; TABLE lines are not counted.
    EXPECT_EQ(schema.columnCount(), 5);
    const SchemaTable* pet = schema.table(QStringLiteral("PET"));
    ASSERT_NE(pet, nullptr);
    // The source is the file and the line of the TABLE statement.
    EXPECT_EQ(pet->source, QStringLiteral("2.schema:1"));
    // The reference keeps the spelling of the file and is not changed to "Owner", so whoever
    // follows it needs a lookup that ignores case, as table() provides.
    EXPECT_EQ(pet->column(QStringLiteral("nidowner"))->references, QStringLiteral("owner"));
    EXPECT_EQ(schema.table(QStringLiteral("Owner"))->column(QStringLiteral("sName"))->width, 40);
    EXPECT_EQ(pet->column(QStringLiteral("sNote"))->width, SchemaDefinition::defaultTextWidth);
}

TEST(SchemaParserTest, AFolderWithoutSchemaFilesIsAnError)
{
    QTemporaryDir empty;
    QFile other(QDir(empty.path()).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // The content is a valid schema on purpose: if the reader took files of any extension, the
    // call below would succeed and the test would fail.
    other.write("TABLE A\nnIdA KEY\n");
    // Closing flushes the text to disk before the folder is read.
    other.close();
    try {
        SchemaDefinition::fromFolder(empty.path());
        ADD_FAILURE() << "accepted";
    } catch (const Q4Error& e) {
        EXPECT_EQ(e.Number(), errFileNotFound);
        EXPECT_TRUE(e.Description().contains(empty.path()));
    }
}

// The form the database tool translates per engine: keep in step with its
// type translation.
TEST(SchemaStatementTest, WritesTheToolsNeutralDialect)
{
    // Uses each column kind at least once, plus a TEXT without a width, a reference and an index
    // over two columns.
    const SchemaDefinition schema = SchemaDefinition::fromTexts({{"a.schema",
                                                                  "TABLE Agenda\n"
                                                                  "nIdAgenda KEY\n"
                                                                  "sLock TEXT 50\n"
                                                                  "sAsunto TEXT\n"
                                                                  "bHecho YESNO\n"
                                                                  "nImporte DOUBLE\n"
                                                                  "dFecha LONG -> Agenda\n"
                                                                  "mNotas MEMO\n"
                                                                  "INDEX idx_Agenda_dFecha dFecha,sAsunto\n"
                                                                  "TABLE Notas\n"
                                                                  "sTexto TEXT 10\n"}});
    // All tables come before any index, so the Agenda index follows the Notas table. The TEXT
    // without a width becomes nvarchar(255), YESNO gets NOT NULL and a default of 0, and the
    // reference on dFecha produces no foreign key.
    EXPECT_EQ(schema.createStatements(),
              (QStringList{"CREATE TABLE Agenda (nIdAgenda int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                           "sLock nvarchar(50), sAsunto nvarchar(255), bHecho bit NOT NULL DEFAULT 0, "
                           "nImporte float, dFecha int, mNotas ntext)",
                           "CREATE TABLE Notas (sTexto nvarchar(10))",
                           "CREATE INDEX idx_Agenda_dFecha ON Agenda(dFecha,sAsunto)"}));
    // This is just the part between the brackets of CREATE TABLE.
    EXPECT_EQ(SchemaDefinition::columnDefinitions(*schema.table("Notas")), QStringLiteral("sTexto nvarchar(10)"));
}

// ------------------------------------------------------------------ engines

struct ExpectedType
{
    DataTypeEnum type;
    qint32 size;  // 0: whatever the engine reports for the fixed-size type
};

// Maps a column to the ADO type and size an engine should report. Only the memo size differs
// between the engines, so the caller passes it in; Text uses the column's own width.
ExpectedType expectedType(const SchemaColumn& c, qint32 longTextSize)
{
    switch (c.kind) {
    case SchemaColumnKind::Key:
    case SchemaColumnKind::Long: return {adInteger, 4};
    case SchemaColumnKind::Double: return {adDouble, 8};
    case SchemaColumnKind::Text: return {adVarWChar, c.width};
    case SchemaColumnKind::YesNo: return {adBoolean, 2};
    case SchemaColumnKind::Memo: return {adLongVarWChar, longTextSize};
    }
    // Reached only by a kind without a case above. The empty type then makes the comparison in
    // expectSchemaReported() fail until the new kind is mapped.
    return {adEmpty, 0};
}

void createWholeSchema(AdoConnection& conn)
{
    for (const QString& statement : sourceSchema().createStatements()) {
        // Caught per statement, so one failure does not hide the others. A failed CREATE TABLE
        // therefore also brings failures for its indexes, and the first message is the one to
        // read.
        try {
            conn.Execute(statement);
        } catch (const Q4Error& e) {
            ADD_FAILURE() << statement.toStdString() << "\n  " << e.Description().toStdString();
        }
    }
}

// Every table reports every column in order with the type its kind stands for.
void expectSchemaReported(AdoConnection& conn, qint32 longTextSize)
{
    QStringList reported = conn.engine()->tableNames();
    QStringList expected = sourceSchema().tableNames();
    // The engine may list its tables in another order than the files, so both lists are sorted.
    // Equality is still exact, and a surplus table in the database fails too.
    reported.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(reported, expected);
    for (const SchemaTable& t : sourceSchema().tables()) {
        SCOPED_TRACE(t.name.toStdString());
        const QVector<AdoSchemaColumn> columns = conn.engine()->columns(t.name);
        // Returns from this helper only; the calling test goes on to its next step.
        ASSERT_EQ(columns.size(), t.columns.size());
        for (int i = 0; i < columns.size(); ++i) {
            const SchemaColumn& c = t.columns[i];
            const ExpectedType want = expectedType(c, longTextSize);
            EXPECT_EQ(columns[i].name, c.name);
            // Ordinals count from 1, the definition from 0.
            EXPECT_EQ(columns[i].ordinal, i + 1);
            EXPECT_EQ(columns[i].type, want.type) << c.name.toStdString();
            EXPECT_EQ(columns[i].definedSize, want.size) << c.name.toStdString();
        }
    }
}

// A row that names only one column gets its key from the engine and reads
// false, never Null, in every yes/no column.
void expectKeysAndYesNoDefaults(AdoConnection& conn)
{
    for (const SchemaTable& t : sourceSchema().tables()) {
        SCOPED_TRACE(t.name.toStdString());
        const SchemaColumn* text = nullptr;
        // Picks the first text column, sLock in the lockable tables. The other columns are left
        // out of the INSERT, so they have to accept a missing value or have a default.
        for (const SchemaColumn& c : t.columns) {
            if (c.kind == SchemaColumnKind::Text) {
                text = &c;
                break;
            }
        }
        ASSERT_NE(text, nullptr);
        conn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')").arg(t.name, text->name));
        // The second row is the one examined: its key must be 2, which shows that the engine
        // counts up rather than filling in a constant. This requires a table that was empty
        // before.
        conn.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('y')").arg(t.name, text->name));
        const AdoRecordsetPtr rs = conn.Execute(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = 'y'").arg(t.name, text->name));
        ASSERT_FALSE(rs->Eof());
        if (t.hasKey()) {
            EXPECT_EQ(rs->Fields(0).Value().toInt(), 2);
        }
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].kind != SchemaColumnKind::YesNo)
                continue;
            // SELECT * returns the columns in creation order, so the index into the definition
            // also fits the recordset.
            const QVariant v = rs->Fields(i).Value();
            // Null is tested separately because it may convert to false, in which case the next
            // check alone would let it through.
            EXPECT_FALSE(vbIsNull(v)) << t.columns[i].name.toStdString();
            EXPECT_FALSE(v.toBool()) << t.columns[i].name.toStdString();
        }
    }
}

// Reads the catalogue through the SQLite library directly instead of the data layer under test. If
// opening or preparing fails, the set stays empty and no longer equals the schema's set, which
// holds at least ov_Translator.
QSet<QString> sqliteIndexNames(const QString& file)
{
    QSet<QString> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // SQLite stores no SQL text for the indexes it creates itself for key and unique
        // constraints, so the condition leaves only those made by CREATE INDEX.
        if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL", -1, &st,
                               nullptr)
            == SQLITE_OK) {
            // The text pointer is valid only until the next step, and fromUtf8 copies it in time.
            while (sqlite3_step(st) == SQLITE_ROW)
                names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        }
        // Harmless on a null statement, so it also runs after a failed prepare. It must precede
        // the close, which refuses while a statement is still open.
        sqlite3_finalize(st);
    }
    // Also needed after a failed open, since SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return names;
}

// A set loses nothing here, because the parser refuses an index name that is used twice, even
// across tables.
QSet<QString> schemaIndexNames()
{
    QSet<QString> names;
    for (const SchemaTable& t : sourceSchema().tables()) {
        for (const SchemaIndex& i : t.indexes)
            names.insert(i.name);
    }
    return names;
}

TEST(SchemaEngineTest, CreatesTheWholeSchemaOnTheEmbeddedEngine)
{
    const QString file = TestDatabases::newSqliteFile();
    {
        AdoConnection conn;
        conn.Open(TestDatabases::jetConnectionString(file));
        createWholeSchema(conn);
        // The number is the memo size this engine reports; the server test passes a different one.
        expectSchemaReported(conn, 536870910);
        expectKeysAndYesNoDefaults(conn);
        conn.Close();
    }
    // Runs after the inner block so that the connection is closed and destroyed before the file is
    // opened a second time.
    EXPECT_EQ(sqliteIndexNames(file), schemaIndexNames());
}

// The server path of the tool runs the definitions untranslated.
TEST(SchemaEngineTest, CreatesTheWholeSchemaOnTheServerEngine)
{
    const QString database = TestDatabases::newPgDatabase();
    // Without a database the test fails here instead of trying to connect under an empty name.
    ASSERT_FALSE(database.isEmpty());
    const TestDatabases::PgServer server = TestDatabases::pgServer();
    AdoConnection conn;
    conn.Open(TestDatabases::sqlServerConnectionString(database), server.user, server.password);
    // The statements include the indexes, which is why repeating the index statements at the end
    // has to throw.
    createWholeSchema(conn);
    expectSchemaReported(conn, 1073741823);
    expectKeysAndYesNoDefaults(conn);
    // Each index exists: creating it a second time fails.
    for (const QString& statement : sourceSchema().createIndexStatements())
        EXPECT_THROW(conn.Execute(statement), Q4Error) << statement.toStdString();
}

} // namespace
