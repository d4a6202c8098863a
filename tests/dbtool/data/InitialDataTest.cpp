// The initial data sets and the translation rows: what the files hold, the
// fill mode run as an installer runs it, and the same load on both engines.

#include "DbToolTestSupport.h"

#include "Ado.h"
#include "DbTool.h"
#include "InitialData.h"
#include "L.h"
#include "MailDefaults.h"
#include "TranslationRows.h"

#include "TestDatabases.h"

#include "AdoConnection.h"
#include "Q4Error.h"
#include "VbVariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds a single quote, a double quote and a semicolon, characters that could end a text, a
// statement or an ini value too early if a step did not quote them. Its way runs from the ini file
// through the program into an INSERT and back out of the database.
const QString kPassword = QStringLiteral("pw'of;the\"clinic");

using Counts = QMap<QString, int>;

// The key list of the translations holds 1253 rows; the screens add their
// own keys after it.
constexpr int kKeyListRows = 1253;

int translatorRows()
{
    return TranslationRows::All().size();
}

// Rows per table of the two sets; Translator's are the same in both, those of
// the translation file (see counted()).
const Counts kSpanish = {
    {"Accesos", 22},          {"AccesosGrupos", 110},       {"Clientes", 3},        {"ClinicasRef", 2},
    {"CnsAnalisis", 107},     {"ConfiguracionEmpresa", 1},  {"ConfiguracionSucursales", 25},
    {"Contadores", 3},        {"Empleados", 2},             {"Mascotas", 2},        {"MascotasPesos", 3},
    {"ProductosServicios", 19}, {"Proveedores", 8},         {"TipoAnalisis", 15},   {"TipoAsunto", 4},
    {"TipoCaja", 4},          {"TipoCaracter", 4},          {"TipoCliente", 2},     {"TipoCobro", 4},
    {"TipoEspecie", 9},       {"TipoEstadoSalaEspera", 2},  {"TipoImagen", 3},      {"TipoMovimiento", 8},
    {"TipoProdServ", 10},     {"TipoRaza", 51},             {"Translator", 0},   {"Usuarios", 1},
    {"UsuariosGrupos", 5},
};
// The English set grants no rights to a group it does not create: 22 rows
// for group 1 and 22 for each of the groups 9, 10 and 11.
const Counts kEnglish = {
    {"Accesos", 22},          {"AccesosGrupos", 88},        {"Clientes", 3},        {"ClinicasRef", 2},
    {"CnsAnalisis", 107},     {"ConfiguracionEmpresa", 1},  {"ConfiguracionSucursales", 25},
    {"Contadores", 3},        {"Dietario", 1},              {"Empleados", 2},       {"Mascotas", 2},
    {"MascotasPesos", 3},     {"ProductosServicios", 17},   {"Proveedores", 4},     {"TipoAnalisis", 15},
    {"TipoAsunto", 3},        {"TipoCaja", 4},              {"TipoCaracter", 4},    {"TipoCliente", 2},
    {"TipoCobro", 4},         {"TipoEspecie", 9},           {"TipoEstadoSalaEspera", 2}, {"TipoImagen", 3},
    {"TipoMovimiento", 8},    {"TipoProdServ", 10},         {"TipoRaza", 51},       {"Translator", 0},
    {"Usuarios", 2},          {"UsuariosGrupos", 4},
};

// Replaces the 0 that both tables hold for Translator. Doing it here, and not in the initialisers,
// keeps TranslationRows from being called during static initialisation, before main().
Counts counted(Counts counts)
{
    counts[QStringLiteral("Translator")] = translatorRows();
    return counts;
}

// EXPECT is used since ASSERT cannot return from a function that has a result. A statement that
// fails to parse is still counted, under whatever table name row then holds.
Counts countsOf(const QStringList& statements)
{
    Counts counts;
    for (const QString& s : statements) {
        InitialData::Row row;
        EXPECT_TRUE(InitialData::ParseInsert(s, row)) << s.toStdString();
        ++counts[row.table];
    }
    return counts;
}

// Keeps NULL apart from an empty text: in a joined row an empty sClave shows as two bars side by
// side, as in "1|Admin|1||false|1|1", and a NULL one as the word NULL.
QString text(const QVariant& v)
{
    return vbIsNull(v) ? QStringLiteral("NULL") : v.toString();
}

// Rows of a query, values joined by "|".
QStringList rows(DbTool& tool, const QString& sql)
{
    // Rows stay in the order the engine gives them, unlike databaseContent(), which sorts, so an
    // expectation over several rows leans on the order of its query.
    QStringList out;
    AdoRecordsetPtr rs = tool.Connection()->Execute(sql);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs->FieldCount(); ++i)
            fields << text(rs->Fields(i).Value());
        out << fields.join(QLatin1Char('|'));
    }
    rs->Close();
    return out;
}

// Leaves empty tables out, and the expected maps do not name them either. Comparing whole maps
// thus also shows that a table the set does not mention got no rows.
Counts databaseCounts(DbTool& tool)
{
    Counts counts;
    // Called on a temporary, asKeyValueRange() takes the map into the range, so it lives until the
    // loop ends.
    for (const auto& [table, content] : DbToolTest::databaseContent(tool).asKeyValueRange()) {
        if (!content.isEmpty())
            counts[table] = int(content.size());
    }
    return counts;
}

Counts lowerCase(const Counts& c)
{
    Counts out;
    for (const auto& [table, n] : c.asKeyValueRange())
        out[table.toLower()] = n;
    return out;
}

// An install root with the built program in Exe and its ini file in Data.
class InstallRoot
{
public:
    // EXPECT because ASSERT does not compile in a constructor. The permissions are copied so that
    // the copy can be executed, and the ini file is closed when the constructor ends, before a
    // test can start the program. Lang is es in every root, yet the tests get different sets from
    // it: the set follows the locale given to fill().
    InstallRoot()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Orvela/Data"));
        QFile::copy(QStringLiteral(DBUPGRADE_PROGRAM), program());
        QFile::setPermissions(program(), QFile::permissions(QStringLiteral(DBUPGRADE_PROGRAM)));
        QFile ini(dataFolder() + QStringLiteral("/Orvela.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\r\nDataPath=" + dataFolder().toUtf8() + "\r\nEngine=0\r\n[DefaultMail]\r\nPassword="
                  + kPassword.toUtf8() + "\r\n[Console]\r\nLang=es\r\n");
    }

    QString program() const { return m_dir.filePath(QStringLiteral("Orvela/Exe/DbUpgrade")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("Orvela/Data")); }
    // fill() has this file written by a separate process and inspector() opens it in the test; the
    // two meet only here, so the name has to be the one the program uses under DataPath.
    QString databaseFile() const { return dataFolder() + QStringLiteral("/Orvela.mdb"); }
    QString installedDataFolder() const { return m_dir.filePath(QStringLiteral("Orvela/Exe/schema")); }

    using Outcome = DbToolTest::ToolRun;

    // "F:" with the user locale given by LANG.
    Outcome fill(const QString& locale) const
    {
        // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG for messages. If one of them
        // were set on the machine that runs the tests, it could hide the locale under test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), locale);
        // The program is the copy, but its libraries come from the folder of the built one, since
        // the constructor copies the executable alone.
        return DbToolTest::runTool(program(), {QStringLiteral("F:")}, m_dir.path(),
                                   QFileInfo(QStringLiteral(DBUPGRADE_PROGRAM)).absolutePath(), env);
    }

    // Looks at the database without running the program. A failed open is recorded by
    // DbToolTest::open(), and the tool is returned all the same. The tool should go before the
    // InstallRoot, whose temporary folder is deleted with it; declaring it after root gives that
    // order.
    std::unique_ptr<DbTool> inspector() const
    {
        auto tool = std::make_unique<DbTool>(m_dir.filePath(QStringLiteral("Orvela/Exe")));
        tool->unattended = true;
        DbToolTest::open(*tool, DbTool::engAccess, databaseFile());
        return tool;
    }

private:
    QTemporaryDir m_dir;
};

void execute(DbTool& tool, const QString& sql)
{
    Ado ado(tool);
    ASSERT_EQ(ado.ExecuteScript(sql), Ado::SuccessText()) << sql.toStdString();
}

} // namespace

// ---- the files --------------------------------------------------------------------

TEST(DataFiles, LanguageCodesChooseTheSet)
{
    // Case does not matter, and Portuguese shares the Spanish set; a code that is neither falls to
    // English.
    for (const char* code : {"es", "ES", "pt", "Pt"})
        EXPECT_EQ(InitialData::DataSetCode(QLatin1String(code)), QStringLiteral("es")) << code;
    for (const char* code : {"en", "fr", "de", "", "c"})
        EXPECT_EQ(InitialData::DataSetCode(QLatin1String(code)), QStringLiteral("en")) << code;
    EXPECT_EQ(InitialData::FileName(QStringLiteral("es")), QStringLiteral("initial-es.data"));
    EXPECT_TRUE(InitialData::Available());
}

TEST(DataFiles, EachSetHoldsTheRowsOfEveryTable)
{
    // Whole maps are compared, so a row in an unexpected table fails as much as a wrong count. The
    // Spanish 110 for AccesosGrupos is 22 accesses times 5 groups.
    EXPECT_EQ(countsOf(InitialData::Load(QStringLiteral("es"))), counted(kSpanish));
    EXPECT_EQ(countsOf(InitialData::Load(QStringLiteral("en"))), counted(kEnglish));
}

TEST(DataFiles, NoPasswordInClearAndTheMailAccountFromTheSettings)
{
    const MailDefaults mail{QStringLiteral("smtp.example.org"), QStringLiteral("clinic"), kPassword};
    for (const char* code : {"es", "en"}) {
        QMap<QString, QString> settings;
        for (const QString& s : InitialData::Load(QLatin1String(code), mail)) {
            InitialData::Row row;
            ASSERT_TRUE(InitialData::ParseInsert(s, row));
            // indexOf() gives -1 for a column the statement does not name, and that is no valid
            // index, so ask only for columns that the table's INSERTs carry. The lambda refers to
            // row and belongs to this one statement.
            const auto value = [&](const char* column) { return row.values[row.columns.indexOf(QLatin1String(column))]; };
            if (row.table == QLatin1String("Usuarios")) {
                const QVariant clave = value("sClave");
                // Both forms occur in the sets: Admin has an empty sClave, miller in the English
                // one has NULL.
                EXPECT_TRUE(vbIsNull(clave) || clave.toString().isEmpty()) << s.toStdString();
                EXPECT_EQ(value("bClave").toInt(), 0);
            }
            if (row.table == QLatin1String("ConfiguracionSucursales"))
                settings[value("sDato").toString()] = value("sValor").toString();
        }
        EXPECT_EQ(settings.value(QStringLiteral("sEmailSvr")), mail.server) << code;
        EXPECT_EQ(settings.value(QStringLiteral("sEmailUsr")), mail.user) << code;
        // The quotes of the value were doubled: the statement read back
        // gives the password exactly.
        EXPECT_EQ(settings.value(QStringLiteral("sEmailPwd")), kPassword) << code;
    }
    // The files carry only the placeholder.
    for (const QString& file : {InitialData::FileName(QStringLiteral("es")), InitialData::FileName(QStringLiteral("en"))})
        EXPECT_FALSE(InitialData::ReadDataFile(file).contains(MailDefaults::Read(QString()).password)) << file.toStdString();
}

TEST(DataFiles, TranslationRowsFollowTheKeyList)
{
    const QVector<TranslationRow> all = TranslationRows::All();
    // Guards the fixed positions read below, the highest being index 1252; a shorter list ends the
    // test here instead of being read past its end.
    ASSERT_GE(all.size(), kKeyListRows);
    QMap<QString, int> keys;
    for (int i = 0; i < kKeyListRows; ++i)
        ++keys[all[i].sEspanol];
    // 1253 rows with 1222 different keys leave 31 surplus rows. The next check counts keys, not
    // rows: only 27 keys repeat, so at least one of them stands there more than twice. Keys that
    // differ in case count as different here.
    EXPECT_EQ(keys.size(), 1222);
    int repeated = 0;
    for (int n : keys)
        repeated += n > 1 ? 1 : 0;
    EXPECT_EQ(repeated, 27);
    // A key added after the list is one the list lacks, and it is added once.
    QSet<QString> lowered;
    for (auto k = keys.keyBegin(); k != keys.keyEnd(); ++k)
        lowered.insert(k->toLower());
    // From here on case is ignored. Each key joins the set after its check, so a second copy
    // further down is caught too, even if only its case differs.
    for (int i = kKeyListRows; i < all.size(); ++i) {
        const QString key = all[i].sEspanol.toLower();
        EXPECT_FALSE(lowered.contains(key)) << all[i].sEspanol.toStdString();
        lowered.insert(key);
    }

    for (const TranslationRow& r : all) {
        const std::string where = r.sEspanol.toStdString();
        // Only the key has to be free of outer blanks. Translations may keep theirs, like the
        // Portuguese "Humor vítreo " in the samples.
        EXPECT_EQ(r.sEspanol, r.sEspanol.trimmed()) << where;
        // Length is counted in UTF-16 units. Without single quotes a text can stand in an SQL
        // literal as it is; sample 39 passes because its "Clinic`s" has a backquote there.
        for (const QString& t : {r.sEspanol, r.sEnglish, r.sPortugues}) {
            EXPECT_FALSE(t.trimmed().isEmpty()) << where;
            EXPECT_LE(t.size(), 255) << where;
            EXPECT_FALSE(t.contains(QLatin1Char('\'')) || t.contains(QLatin1Char(';'))) << where;
        }
        // A text broken into lines is broken the same way in every language.
        EXPECT_EQ(r.sEnglish.count(QLatin1String("//")), r.sEspanol.count(QLatin1String("//"))) << where;
        EXPECT_EQ(r.sPortugues.count(QLatin1String("//")), r.sEspanol.count(QLatin1String("//"))) << where;
    }

    // Rows by their place in the list, texts exactly as stored.
    const struct
    {
        // Counts from 1, so position 1253 is index 1252, the last row of the key list. The direct
        // indices after the loop count from 0.
        int position;
        const char* es;
        const char* en;
        const char* pt;
    } samples[] = {
        {1, "gestión integral de clínicas veterinarias", "veterinary practice management software",
         "gestão integral de clínicas veterinárias"},
        {2, "Fecha", "Date", "Data"},
        {39, "F2 - Módulos generales de la clínica", "F2 - Clinic`s general modules", "F2 - Módulos gerais da clinica"},
        {75, "Fecha &Alta", "Date &Reg.", "&Prim. Cons."},
        {167, "H", "F", "F"},
        {347, "Fondo y Vítreo", "Vitreous Humor", "Humor vítreo "},
        {528, "\\M Nueva.doc", "\\P New.doc", "\\M Nova.doc"},
        {884, "La ruta de Word es incorrecta", "Incorrect path to Word", "Caminho incorrecto para o Word"},
        {892, "-> El valor para esta variable no se encuentra en la tabla. Variable/Tabla:",
         " -> Value for this variable cannot be found in table. Variable/Table: ",
         " -> O valor desta variável não pode ser encontrado nesta tabela. Variavel/Tabela: "},
        {905, "La siguiente tabla no tiene campo sLock:", "The following table has no sLock field: ",
         "A tabela não contém o campo sLock: "},
        {971, "Concepto", "Concepto", "Conceito"},
        {1193, "\"Sí\"", "\"Yes\"", "\"Sim\""},
        {1201, "Diferencia Entradas\\Salidas", "Difference Income\\Outgoings", "Diferença Entradas\\Saídas"},
        {1253, "Archivo no disponible actualmente.", "File not currently available.", "Arquivo não disponivel actualmente."},
    };
    for (const auto& s : samples) {
        const TranslationRow& r = all[s.position - 1];
        EXPECT_EQ(r.sEspanol, QString::fromUtf8(s.es)) << s.position;
        EXPECT_EQ(r.sEnglish, QString::fromUtf8(s.en)) << s.position;
        EXPECT_EQ(r.sPortugues, QString::fromUtf8(s.pt)) << s.position;
    }
    // The keys with quotes inside stand whole.
    EXPECT_EQ(all[838].sEspanol, QString::fromUtf8("Debe elegir un ítem de la lista de \"Productos Seleccionados\"."));
    EXPECT_TRUE(all[893].sEspanol.endsWith(QString::fromUtf8("Ayuda de Windows \"Instalar impresoras\"")));
}

TEST(DataFiles, ParseKeepsEveryCharacterOfATextAndNamesBrokenLines)
{
    // The semicolons in the comment and in the quoted text must not end a statement, the backslash
    // is no escape character, and a line break inside quotes is kept as CR LF. The comment and the
    // blank line give no statement, so only the two INSERTs come back.
    const QStringList s = InitialData::Parse(QStringLiteral("-- a comment; with a semicolon\n"
                                                            "INSERT INTO T (a, b)  VALUES(1, 'O''Neil \"the cat\"; \\x');\n"
                                                            "\n"
                                                            "INSERT INTO T (a, b)  VALUES(-2, 'two\r\nlines');\r\n"),
                                             QStringLiteral("test"));
    ASSERT_EQ(s.size(), 2);
    InitialData::Row row;
    ASSERT_TRUE(InitialData::ParseInsert(s[0], row));
    EXPECT_EQ(row.table, QStringLiteral("T"));
    EXPECT_EQ(row.columns, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(row.values[1].toString(), QStringLiteral("O'Neil \"the cat\"; \\x"));
    // row still holds the first statement. Reading -2 from values[0], and not 1, shows that
    // ParseInsert() replaces the old values instead of adding to them.
    ASSERT_TRUE(InitialData::ParseInsert(s[1], row));
    EXPECT_EQ(row.values[0].toLongLong(), -2);
    EXPECT_EQ(row.values[1].toString(), QStringLiteral("two\r\nlines"));

    for (const auto& [broken, line] : {std::pair{"INSERT INTO T (a)  VALUES(1);\nINSERT INTO T (a)  VALUES('x);\n", 2},
                                       std::pair{"INSERT INTO T (a)  VALUES(1);\n\nINSERT INTO T (a)  VALUES(2)\n", 3}}) {
        try {
            InitialData::Parse(QLatin1String(broken), QStringLiteral("broken.data"));
            ADD_FAILURE() << broken;
        } catch (const Q4Error& e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("broken.data:%1:").arg(line))) << e.Description().toStdString();
        }
    }
}

// ---- the fill mode -------------------------------------------------------------------

TEST(FillMode, NewRootInSpanish)
{
    InstallRoot root;
    // The root holds no database yet, so this run has to create the file and its tables as well as
    // fill them.
    const InstallRoot::Outcome o = root.fill(QStringLiteral("es_ES.UTF-8"));
    ASSERT_EQ(o.exitCode, 0) << o.errors.toStdString();
    EXPECT_FALSE(o.errors.contains(kPassword));
    auto tool = root.inspector();
    EXPECT_EQ(databaseCounts(*tool), lowerCase(counted(kSpanish)));

    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdAcceso, sLock, sAcceso FROM Accesos WHERE nIdAcceso IN (1, 22)")),
              (QStringList{QStringLiteral("1|NULL|ovClientesMascotas"), QStringLiteral("22|NULL|ovConsultas")}));
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sUsuarioGrupo FROM UsuariosGrupos ORDER BY nIdUsuarioGrupo")),
              (QStringList{QStringLiteral("Master"), QStringLiteral("Consultorio"), QString::fromUtf8("Administración"),
                           QStringLiteral("Tienda"), QString::fromUtf8("Recepción")}));
    // None of the 110 rows of the Spanish set denies a right; the English set does hold denials.
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT COUNT(*) FROM AccesosGrupos WHERE bAcceso = 0")), QStringList{"0"});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdUsuario, sUsuario, nIdUsuarioGrupo, sClave, bClave, "
                                         "nCajaPara_Facturas, nCajaPara_SalidasCaja FROM Usuarios")),
              QStringList{QStringLiteral("1|Admin|1||false|1|1")});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdContador, nIdSucursal, sId, nContador FROM Contadores ORDER BY 1")),
              (QStringList{QStringLiteral("1|0|ProvFactura|1"), QStringLiteral("2|0|ProvAlbaran|1"),
                           QStringLiteral("3|0|Factura|1")}));
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sTipoEspecie FROM TipoEspecie WHERE nIdTipoEspecie = 7")),
              QStringList{QString::fromUtf8("Pájaros")});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sTipoMovimiento, sSubcuenta, bEntrada FROM TipoMovimiento "
                                         "WHERE nIdTipoMovimiento = 8")),
              QStringList{QStringLiteral("INGRESOS VARIOS|57200002|true")});
    // The texts are compared as stored, with leading blanks and uneven separators, and with two
    // kinds of missing value: sUnidades of Calcio Corregido is empty while its sClave is NULL.
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdTipoAnalisis, sDeterminacion, sValorPerros, sValorGatos, sUnidades, "
                                         "sClave FROM CnsAnalisis WHERE nIdAnalisis IN (10, 62, 63, 76) ORDER BY nIdAnalisis")),
              (QStringList{QStringLiteral("1|Fosfatasa Alcalina (ALP)| 35 - 161|10 - 80|U/L|ALP"),
                           QStringLiteral("1|Calcio|10 - 12.2|8.3 - 10-2|mg/dL|NULL"),
                           QStringLiteral("1|Calcio Corregido| 8,9 - 13,3|||NULL"),
                           QStringLiteral("7|Tiroxina T 4|C 7,1-35,6|NULL|ng/ml|NULL")}));
    // Type 6 is asked for but gives no line: no analysis belongs to it, and GROUP BY makes no
    // group where there are no rows.
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdTipoAnalisis, COUNT(*) FROM CnsAnalisis WHERE nIdTipoAnalisis IN (1, 6, 15) "
                                         "GROUP BY nIdTipoAnalisis ORDER BY 1")),
              (QStringList{QStringLiteral("1|33"), QStringLiteral("15|13")}));
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sEnglish, sPortugues FROM Translator WHERE sEspanol = 'Fecha'")),
              QStringList{QStringLiteral("Date|Data")});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sValor FROM ConfiguracionSucursales WHERE sDato = 'sEmailPwd'")),
              QStringList{kPassword});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdCliente FROM Clientes WHERE bOcasional <> 0")), QStringList{"1"});
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdProductoServicio FROM ProductosServicios WHERE bActivo = 0")),
              QStringList{"19"});

    // New rows get the keys above the seeded ones.
    execute(*tool, QStringLiteral("INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('Nuevo')"));
    // The set seeds 5 groups with their own keys; the next one must be 6 and not clash with them.
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdUsuarioGrupo FROM UsuariosGrupos WHERE sUsuarioGrupo = 'Nuevo'")),
              QStringList{"6"});
}

TEST(FillMode, EveryLocaleButSpanishAndPortugueseGetsTheEnglishSet)
{
    for (const char* locale : {"en_US.UTF-8", "fr_FR.UTF-8", "C"}) {
        InstallRoot root;
        const InstallRoot::Outcome o = root.fill(QLatin1String(locale));
        ASSERT_EQ(o.exitCode, 0) << locale << ": " << o.errors.toStdString();
        auto tool = root.inspector();
        EXPECT_EQ(databaseCounts(*tool), lowerCase(counted(kEnglish))) << locale;
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdUsuario, sUsuario, nIdUsuarioGrupo, sClave, bClave, "
                                             "bAccesoInterUsr FROM Usuarios ORDER BY 1")),
                  (QStringList{QStringLiteral("1|Admin|1||false|false"), QStringLiteral("2|miller|9|NULL|false|true")}))
            << locale;
        // Group 11 has no granted right and so no line. 22 + 2 + 1 = 25 of the 88 rows are
        // granted, the other 63 are not.
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdUsuarioGrupo, COUNT(*) FROM AccesosGrupos WHERE bAcceso <> 0 "
                                             "GROUP BY nIdUsuarioGrupo ORDER BY 1")),
                  (QStringList{QStringLiteral("1|22"), QStringLiteral("9|2"), QStringLiteral("10|1")}));
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sTipoEspecie FROM TipoEspecie WHERE nIdTipoEspecie = 7")),
                  QStringList{QStringLiteral("Birds")});
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sDeterminacion FROM CnsAnalisis WHERE nIdAnalisis = 61")),
                  QStringList{QStringLiteral("Distemper")});
        // The translations are the same rows whatever the set.
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sEnglish, sPortugues FROM Translator WHERE sEspanol = 'H'")),
                  QStringList{QStringLiteral("F|F")});
        // The seeded group keys are 1, 9, 10 and 11, so the next is 12: numbering follows the
        // highest key, not the 4 rows.
        execute(*tool, QStringLiteral("INSERT INTO UsuariosGrupos (sUsuarioGrupo) VALUES ('New')"));
        EXPECT_EQ(rows(*tool, QStringLiteral("SELECT nIdUsuarioGrupo FROM UsuariosGrupos WHERE sUsuarioGrupo = 'New'")),
                  QStringList{"12"});
    }
    InstallRoot portuguese;
    ASSERT_EQ(portuguese.fill(QStringLiteral("pt_BR.UTF-8")).exitCode, 0);
    EXPECT_EQ(databaseCounts(*portuguese.inspector()), lowerCase(counted(kSpanish)));
}

TEST(FillMode, RefusesADatabaseWithClinicData)
{
    {
        // Only the sample rows: filling again is harmless.
        InstallRoot root;
        ASSERT_EQ(root.fill(QStringLiteral("es_ES.UTF-8")).exitCode, 0);
        // The second run replaces the samples: the counts stay those of one load instead of
        // doubling.
        const InstallRoot::Outcome again = root.fill(QStringLiteral("es_ES.UTF-8"));
        EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
        EXPECT_EQ(databaseCounts(*root.inspector()), lowerCase(counted(kSpanish)));
    }
    // held is what the message must report, the clinic's own rows only; clients and invoices are
    // the totals that must remain. A fourth client gives 1 held and 4 in all, a renamed sample 1
    // held but still 3, so the number of rows alone cannot decide.
    const struct
    {
        const char* statement;
        const char* held;
        int clients;
        int invoices;
    } clinicData[] = {
        {"INSERT INTO Clientes (sCliente) VALUES ('Pérez, Ana')", "1 clientes y 0 facturas", 4, 0},
        // A sample client renamed is the clinic's own.
        {"UPDATE Clientes SET sCliente = 'López, Luis' WHERE nIdCliente = 2", "1 clientes y 0 facturas", 3, 0},
        {"INSERT INTO Facturas (nIdCliente) VALUES (1)", "0 clientes y 1 facturas", 3, 1},
    };
    for (const auto& c : clinicData) {
        InstallRoot root;
        ASSERT_EQ(root.fill(QStringLiteral("es_ES.UTF-8")).exitCode, 0);
        execute(*root.inspector(), QString::fromUtf8(c.statement));

        const InstallRoot::Outcome o = root.fill(QStringLiteral("es_ES.UTF-8"));
        EXPECT_EQ(o.exitCode, 1) << c.statement;
        EXPECT_TRUE(o.errors.contains(QString::fromUtf8("contiene datos de la clínica: ") + QLatin1String(c.held)))
            << o.errors.toStdString();
        EXPECT_TRUE(o.errors.contains(QStringLiteral("No se han cargado los datos iniciales"))) << o.errors.toStdString();
        // The clinic's rows are still there.
        const Counts counts = databaseCounts(*root.inspector());
        // databaseCounts() omits empty tables, and value() turns a missing one into 0, which is
        // what the first two cases expect for facturas.
        EXPECT_EQ(counts.value(QStringLiteral("clientes")), c.clients) << c.statement;
        EXPECT_EQ(counts.value(QStringLiteral("facturas")), c.invoices) << c.statement;
    }
}

TEST(FillMode, ARefusedStatementUndoesTheWholeLoad)
{
    InstallRoot root;
    ASSERT_EQ(root.fill(QStringLiteral("es_ES.UTF-8")).exitCode, 0);
    {
        auto tool = root.inspector();
        // A mark the data set does not hold: there key 7 is 'Pájaros'. Had the table been emptied
        // and refilled with the same set, the counts would match all the same and only this name
        // would show it. The inner block ends the tool before the next run.
        execute(*tool, QStringLiteral("UPDATE TipoEspecie SET sTipoEspecie = 'Aves' WHERE nIdTipoEspecie = 7"));
    }
    // An installed data set takes precedence over the one the tool carries;
    // this one names a column that does not exist in its second row.
    QDir().mkpath(root.installedDataFolder());
    QFile broken(root.installedDataFolder() + QStringLiteral("/initial-es.data"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("-- broken\n"
                 "INSERT INTO TipoEspecie (nIdTipoEspecie, sLock, sTipoEspecie)  VALUES(1, NULL, 'Canina');\n"
                 "INSERT INTO TipoEspecie (nIdTipoEspecie, sLock, sNoSuchColumn)  VALUES(2, NULL, 'Felina');\n"
                 "INSERT INTO TipoEspecie (nIdTipoEspecie, sLock, sTipoEspecie)  VALUES(3, NULL, 'Equina');\n");
    // Flushes the text to disk; the program reads it in another process while broken is still in
    // scope.
    broken.close();

    const InstallRoot::Outcome o = root.fill(QStringLiteral("es_ES.UTF-8"));
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.errors.contains(QStringLiteral("ha rechazado 1 de"))) << o.errors.toStdString();
    EXPECT_TRUE(o.errors.contains(QStringLiteral("Primer error: "))) << o.errors.toStdString();
    // Statements are counted, not lines: the comment does not count, so the row on the third line
    // is number 2.
    EXPECT_TRUE(o.errors.contains(QStringLiteral("Sentencia 2 del conjunto: INSERT INTO TipoEspecie (nIdTipoEspecie, sLock, "
                                                 "sNoSuchColumn)")))
        << o.errors.toStdString();
    // Nothing was emptied and nothing added.
    auto tool = root.inspector();
    // Two of the three statements are valid, yet TipoEspecie must keep its 9 rows: the emptying
    // and the accepted rows are undone together.
    EXPECT_EQ(databaseCounts(*tool), lowerCase(counted(kSpanish)));
    EXPECT_EQ(rows(*tool, QStringLiteral("SELECT sTipoEspecie FROM TipoEspecie WHERE nIdTipoEspecie = 7")),
              QStringList{QStringLiteral("Aves")});
}

// ---- both engines ------------------------------------------------------------------

TEST(BothEngines, TheSameSetGivesTheSameRows)
{
    for (const char* language : {"es", "en"}) {
        // Indexed by the engine value itself, 0 for engAccess and 1 for engSqlServer.
        QMap<QString, QStringList> content[2];
        for (qint16 engine : {DbTool::engAccess, DbTool::engSqlServer}) {
            QTemporaryDir dir;
            QDir(dir.path()).mkpath(QStringLiteral("Orvela/Exe"));
            DbTool tool(dir.filePath(QStringLiteral("Orvela/Exe")));
            tool.unattended = true;
            ASSERT_TRUE(DbToolTest::open(tool, engine,
                                         engine == DbTool::engAccess ? TestDatabases::newSqliteFile()
                                                                     : TestDatabases::newPgDatabase()));
            Ado ado(tool);
            // The database is new and empty; Fill() needs the tables that this call creates.
            ASSERT_TRUE(L::EsquemaCrearSiNueva(tool, ado));
            const qint32 written = InitialData::Fill(tool, ado, QLatin1String(language));
            EXPECT_EQ(written, int(InitialData::Load(QLatin1String(language)).size()));
            content[engine] = DbToolTest::databaseContent(tool);
            // The key numbering goes on above the seeded keys on the server too.
            execute(tool, QStringLiteral("INSERT INTO TipoRaza (nIdTipoEspecie, sTipoRaza) VALUES (1, 'Nueva')"));
            // 51 breeds are seeded, so 52 comes next. A PostgreSQL sequence does not move when
            // rows bring their own keys; left alone it would start from numbers already taken.
            EXPECT_EQ(rows(tool, QStringLiteral("SELECT nIdTipoRaza FROM TipoRaza WHERE sTipoRaza = 'Nueva'")),
                      QStringList{"52"})
                << engine;
        }
        // The names are compared first, then the rows table by table, so a failure says which
        // table differs. databaseContent() has sorted rows and fields, so the engines' own order
        // does not count.
        EXPECT_EQ(content[0].keys(), content[1].keys()) << language;
        for (const QString& table : content[0].keys())
            EXPECT_EQ(content[0][table], content[1][table]) << language << " " << table.toStdString();
        // Two empty databases would be equal too; the known size shows that there was something to
        // compare.
        EXPECT_EQ(content[1].value(QStringLiteral("translator")).size(), translatorRows());
    }
}
