/*
 * Tests the module catalogue on its own, then the menu window against a fixture database: keys and
 * list bar entries that start programs, and reminders that may be shown only once. The programs
 * are copies of one test program, installed under the names the menu looks for. Each run leaves a
 * JSON report in a folder passed through the environment, and the tests read that folder to learn
 * what was started and with which session. The session itself lives in the G globals, which the
 * fixture fills before a test body runs. Refusals and reminders are read back from the notice log.
 */
#include "LauncherTestSupport.h"

#include "FakeProgram.h"
#include "FrameworkTestSupport.h"
#include "TestWaits.h"

#include "Menu.h"
#include "Mods.h"

#include "G.h"

#include "CAdo.h"
#include "ProtectedValue.h"
#include "VbConvert.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

namespace {

// ---- the catalogue ------------------------------------------------------------------

TEST(Catalogue, HotKeysComeFromTheDescriptions)
{
    Mods mods;
    mods.CargarCatalogo();
    ASSERT_EQ(mods.Catalogo().size(), 31);
    struct KeyCase
    {
        const char* tecla;
        const char* clave;
    };
    // The lookup takes the key text whole and with its letter case: "M" finds ovClientesMascotas
    // but "m" finds nothing, and "F" is not mixed up with "F1" or "F6". A key without a module
    // gives an empty name.
    const KeyCase keys[] = {
        {"F1", "Ayuda"},           {"F6", "Utilidades"},      {"A", "ovEmpleados"},         {"F", "ovFacturacion"},
        {"M", "ovClientesMascotas"}, {"Y", "ovEmail"},        {"Z", "ZonaClientes"},        {"B", ""},
        {"H", ""},                 {"W", ""},                 {"m", ""},                    {"1", ""},
        {"C", "ovConsultas"},
    };
    for (const KeyCase& k : keys)
        EXPECT_EQ(mods.ModuloPorTecla(QString::fromUtf8(k.tecla)), QString::fromUtf8(k.clave)) << k.tecla;
    EXPECT_EQ(mods.Descripcion(QStringLiteral("Contabilidad")), QStringLiteral("F3 - Módulos contables y de facturación"));
    EXPECT_EQ(mods.Descripcion(QStringLiteral("Manual")), QStringLiteral("Manual del usuario de Orvela Windows."));
    // Module names are matched with their letter case too, so the lower-case spelling counts as
    // unknown and has an empty description.
    EXPECT_EQ(mods.Descripcion(QStringLiteral("contabilidad")), QString());

    Mods added;
    struct AddCase
    {
        const char* description;
        const char* tecla;
    };
    // The expected keys fit one rule: without a hyphen there is no key, otherwise the first two
    // characters after the leading blanks, trimmed. So "  Q - uno" gives "Q", "F12- dos" is cut to
    // "F1", and "X-" keeps its hyphen because that is the second character.
    const AddCase adds[] = {{"  Q - uno", "Q"}, {"F12- dos", "F1"}, {"sin guion", ""}, {"-", "-"}, {"X-", "X-"}};
    for (const AddCase& a : adds) {
        // All five go in under the same name, so last() is the entry just added only as long as a
        // repeated name is not turned away.
        added.AgregarModulo(QStringLiteral("k"), QString::fromUtf8(a.description));
        EXPECT_EQ(added.Catalogo().last().Tecla, QString::fromUtf8(a.tecla)) << a.description;
    }
}

TEST(Catalogue, EveryEntryOfTheListBarHasADescriptionAndAnIcon)
{
    Mods mods;
    mods.CargarCatalogo();
    int entries = 0;
    for (const Menu::Grupo& group : Menu::Grupos()) {
        EXPECT_FALSE(mods.Descripcion(QString::fromUtf8(group.key)).isEmpty()) << group.key;
        for (const Menu::Entrada& entry : group.entradas) {
            ++entries;
            EXPECT_FALSE(mods.Descripcion(QString::fromUtf8(entry.key)).isEmpty()) << entry.key;
            // The leading colon makes this a path in the Qt resources linked into the program, so
            // an icon left out of the resource list fails here by its name.
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/launcher/") + QString::fromLatin1(entry.icon) + QStringLiteral(".svg")))
                << entry.icon;
        }
    }
    // Without this count the test would also pass on an empty list, because the loops above would
    // then check nothing.
    EXPECT_EQ(entries, 25);
}

// ---- the menu on a database ---------------------------------------------------------

class MenuSession : public LauncherSession
{
protected:
    void SetUp() override
    {
        // The base part comes first because root() and idOf() below need the install root and the
        // database it prepares.
        LauncherSession::SetUp();
        m_reports = root() + QStringLiteral("/reports");
        QDir().mkpath(m_reports);
        // A child process gets its environment when it starts, so both variables have to be set
        // before the menu runs a program.
        qputenv("ORVELA_TEST_REPORT_DIR", QFile::encodeName(m_reports));
        qputenv("LD_LIBRARY_PATH", ORVELA_BUILD_LIBRARIES);
        // No sign-in runs here; the globals are set as if one had succeeded. The work date is a
        // number made of year, month and day, so 20240105 is 5 January 2024.
        G::gsUser = QStringLiteral("Hashed");
        G::gsPassword = QString::fromLatin1(kHashedPassword);
        G::gnWorkDate = 20240105;
        G::gnIdUsuario = idOf(QStringLiteral("Hashed"));
        m_menu.show();
    }

    void TearDown() override
    {
        // Hidden before the base part runs, because m_menu is a member and outlives this method.
        m_menu.hide();
        qunsetenv("ORVELA_TEST_REPORT_DIR");
        LauncherSession::TearDown();
    }

    // Puts the test program into the Exe folder under a module's name. QFile::copy does not
    // overwrite, so installing the same name twice in one test fails. The assertion leaves only
    // this helper, and the calling test goes on.
    void install(const QString& program)
    {
        const QString target = G::gsExePath + QLatin1Char('/') + program;
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_FRAMEWORK_TEST_PROGRAM), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Reads the reports written so far, so an empty list can also mean that a program has not
    // finished writing. The dot after the name in the pattern keeps out programs whose names
    // merely begin the same way. A file that is not valid JSON still counts, as an empty object.
    QList<QJsonObject> reportsOf(const QString& program) const
    {
        QList<QJsonObject> found;
        const QDir folder(m_reports);
        for (const QString& name : folder.entryList({program + QStringLiteral(".*.json")}, QDir::Files))
            found << QJsonDocument::fromJson(TestWaits::fileContent(folder.filePath(name))).object();
        return found;
    }

    Menu m_menu;
    QString m_reports;
};

class Keys : public MenuSession
{
};

TEST_P(Keys, KeysAndEntriesStartTheirProgramsWithTheSession)
{
    // ovCompras is installed although it will be refused, so its notice can only come from the
    // missing right. ovDietario is left out on purpose, to get the notice for a missing module.
    for (const char* program : {"ovFacturacion", "ovClientesMascotas", "ovConsultas", "ovCompras"})
        install(QString::fromLatin1(program));
    const qint16 noShift = 0;
    const qint16 shift = 1;
    const qint16 ctrl = 2;
    const qint16 alt = 4;
    struct KeyCase
    {
        qint16 keyCode;
        qint16 shift;
        const char* group;   // the current group after it, nullptr: unchanged
        const char* notice;  // nullptr: none
    };
    // Function keys count up from F1 at 112, so 114 is F3; letters and digits are given by their
    // character codes. The rows share one menu and run in order: a row with no group expects the
    // one left by the row before, so Clínica must last from the second row until F1 is pressed.
    const KeyCase cases[] = {
        {114, noShift, "Contabilidad", nullptr},  // F3 switches only
        {113, ctrl, "Clínica", nullptr},          // F2 whatever the shift state
        {'F', noShift, nullptr, nullptr},         // starts ovFacturacion
        {'M', ctrl, nullptr, nullptr},            // a modifier: nothing
        {'M', shift, nullptr, nullptr},
        {'M', alt, nullptr, nullptr},
        {'M', noShift, nullptr, nullptr},         // starts ovClientesMascotas
        {'B', noShift, nullptr, nullptr},
        {'H', noShift, nullptr, nullptr},
        {'W', noShift, nullptr, nullptr},
        {'5', noShift, nullptr, nullptr},
        {'O', noShift, nullptr, "No tiene permiso para realizar esta operación."},  // ovCompras refused
        {'D', noShift, nullptr, "No se ha podido encontrar el módulo solicitado."},  // ovDietario not built
        {112, noShift, "Ayuda", nullptr},
    };
    for (const KeyCase& c : cases) {
        m_notices.clear();
        const QString before = m_menu.GrupoActual();
        m_menu.TeclaPulsada(c.keyCode, c.shift);
        EXPECT_EQ(m_menu.GrupoActual(), c.group ? QString::fromUtf8(c.group) : before) << c.keyCode;
        // A row without a notice must leave no line containing "Aviso", so an unexpected refusal
        // fails and prints the log.
        if (c.notice)
            EXPECT_TRUE(m_notices.contains(QString::fromUtf8(c.notice))) << c.keyCode;
        else
            EXPECT_FALSE(m_notices.contains(QStringLiteral("Aviso"))) << c.keyCode << m_notices.lines().join('|').toStdString();
    }
    // An entry of the list bar starts its program the same way.
    m_menu.EntradaPulsada(QStringLiteral("ovConsultas"));

    for (const char* program : {"ovFacturacion", "ovClientesMascotas", "ovConsultas"}) {
        // The menu does not wait for the programs it starts, so their reports have to be polled
        // for.
        ASSERT_TRUE(TestWaits::waitFor([&] { return !reportsOf(QString::fromLatin1(program)).isEmpty(); })) << program;
        const QList<QJsonObject> reports = reportsOf(QString::fromLatin1(program));
        // Exactly one report matters most for ovClientesMascotas: M was sent four times, three of
        // them with a modifier, and a second report would mean that a modifier was ignored.
        ASSERT_EQ(reports.size(), 1) << program;
        // The command line carries the user and the work date, with nothing between the colon and
        // the first bar. The password and the user id checked below must therefore reach the
        // program by another way.
        EXPECT_EQ(reports[0][QStringLiteral("commandLine")].toString(), QStringLiteral("Hashed:|20240105||"));
        EXPECT_EQ(reports[0][QStringLiteral("gsPassword")].toString(), QString::fromLatin1(kHashedPassword));
        EXPECT_EQ(reports[0][QStringLiteral("gnIdUsuario")].toInt(), idOf(QStringLiteral("Hashed")));
    }
    // Checked last because a program that never starts cannot be waited for; the waits above give
    // a wrongly started one time to report.
    EXPECT_TRUE(reportsOf(QStringLiteral("ovCompras")).isEmpty());
}

// Sends key events to the widgets instead of calling TeclaPulsada, so it also proves that a key
// pressed inside a list reaches the menu.
TEST_P(Keys, FunctionKeysOfTheScreenSwitchTheGroup)
{
    m_menu.activateWindow();
    QApplication::setActiveWindow(&m_menu);
    QListWidget* list = m_menu.barMenu()->findChild<QListWidget*>(QStringLiteral("Clínica"));
    ASSERT_TRUE(list);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F4);
    EXPECT_EQ(m_menu.GrupoActual(), QStringLiteral("Proveedores"));
    // Switching the group can move the focus, so the second key goes to whichever widget holds it
    // now. Shift is held to show that it does not stop a function key.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(m_menu.GrupoActual(), QStringLiteral("Utilidades"));
}

TEST_P(Keys, ARefusedRightStillShowsTheEntry)
{
    G::gsUser = QStringLiteral("Recepcion");
    G::gnIdUsuario = idOf(QStringLiteral("Recepcion"));
    // With the program in place, only the missing right can stop it.
    install(QStringLiteral("ovConsultas"));
    bool listed = false;
    for (QListWidget* list : m_menu.barMenu()->findChildren<QListWidget*>()) {
        // The module name is kept in the item's user data, so this check does not depend on the
        // caption.
        for (int row = 0; row < list->count(); ++row)
            listed = listed || list->item(row)->data(Qt::UserRole).toString() == QLatin1String("ovConsultas");
    }
    EXPECT_TRUE(listed);
    m_menu.EntradaPulsada(QStringLiteral("ovConsultas"));
    EXPECT_TRUE(m_notices.contains(QStringLiteral("No tiene permiso para realizar esta operación.")));
    EXPECT_TRUE(reportsOf(QStringLiteral("ovConsultas")).isEmpty());
}

TEST_P(Keys, TheCustomerZoneGetsItsAccountEncoded)
{
    // A script takes the browser's place and records its calls; the menu finds it through the ini
    // entry written next.
    const FakeProgram browser(root(), QStringLiteral("navegador.sh"));
    writeIni(QStringLiteral("Applications"), QStringLiteral("InternetExplorer"), browser.path());
    writeIni(QStringLiteral("Applications"), QStringLiteral("ZonaClientes"), QStringLiteral("http://127.0.0.1:9/zona"));

    // Only a user: the message, and nothing opens.
    G::Ado().Execute(QStringLiteral("UPDATE ConfiguracionEmpresa SET sWebOrvelaUsr = 'clinica', sWebOrvelaPwd = ''"));
    m_menu.TeclaPulsada('Z', 0);
    EXPECT_TRUE(m_notices.contains(
        QStringLiteral("Debe añadir un usuario y clave de ingreso web válidos en Configuración/Empresa.")));

    // The key file must exist before protect() uses it, and it must be the file the menu reads, or
    // the stored password could not be turned back into clear text.
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(G::KeyFilePath()));
    const QString stored = ProtectedValue::protect(QStringLiteral("p#ss word&x=1"), G::KeyFilePath());
    qint64 affected = 0;
    G::Ado().GetConnection()->Execute(QStringLiteral("UPDATE ConfiguracionEmpresa SET sWebOrvelaUsr = ?, sWebOrvelaPwd = ?"),
                                      {QStringLiteral("clínica&co"), stored}, affected);
    m_notices.clear();
    m_menu.EntradaPulsada(QStringLiteral("ZonaClientes"));
    ASSERT_EQ(browser.waitForCalls(1, 15000).size(), 1);
    // Both values are percent-encoded as UTF-8: í becomes %C3%AD, & becomes %26, # becomes %23 and
    // a blank %20. Left bare, the & would begin another parameter and the # would cut off the rest
    // of the query.
    EXPECT_EQ(browser.calls().first().value(0),
              QStringLiteral("http://127.0.0.1:9/zona/_page.php?mod=cliente&sUsuario=cl%C3%ADnica%26co"
                             "&sClave=p%23ss%20word%26x%3D1"));
    // The password may not turn up in a notice, neither in clear nor in its encoded form.
    EXPECT_FALSE(m_notices.contains(QStringLiteral("p#ss")));
    EXPECT_FALSE(m_notices.contains(QStringLiteral("p%23ss")));
}

// These tests run on engine 0 only, while the reminders below run on both because the stored mark
// differs between them.
INSTANTIATE_TEST_SUITE_P(Embedded, Keys, ::testing::Values(qint16(0)));

// ---- reminders --------------------------------------------------------------------

class Reminders : public MenuSession
{
protected:
    // Dates are year, month and day in one number, and times are hours times 100 plus minutes: 907
    // is 09:07 and 1430 is 14:30.
    void add(const char* text, qint32 date, qint32 time, bool shown)
    {
        qint64 affected = 0;
        G::Ado().GetConnection()->Execute(
            QStringLiteral("INSERT INTO Recordatorios (sRecordatorio, dAviso, hAviso, bAvisado) VALUES (?, ?, ?, ?)"),
            {QString::fromUtf8(text), date, time, shown ? 1 : 0}, affected);
    }

    // Counts over the whole log, which the reminder tests do not clear, so they compare running
    // totals: 1 after the first poll, 2 after the second.
    int shownCount() const
    {
        int count = 0;
        for (const QString& line : m_notices.lines())
            count += line.contains(QStringLiteral("Recordatorio ")) ? 1 : 0;
        return count;
    }

    // The conversion to bool has to accept the true value of either engine. A text that is not in
    // the table gives false, just like an unmarked reminder.
    bool marked(const char* text) const
    {
        qint64 affected = 0;
        AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
            QStringLiteral("SELECT bAvisado FROM Recordatorios WHERE sRecordatorio = ?"), {QString::fromUtf8(text)},
            affected);
        const bool value = !rs->Eof() && vbToBool(rs->Fields(0).Value());
        rs->Close();
        return value;
    }
};

TEST_P(Reminders, OneDueReminderIsShownOncePerPoll)
{
    add("Vacuna de Toby", 20240105, 907, false);
    add("Ya pasó", 20240105, 906, false);
    add("Llamar a Ana", 20240105, 907, false);
    add("Mostrado", 20240105, 907, true);
    add("Otro día", 20240106, 907, false);
    // At 09:07:42 a reminder for 907 is due, so the seconds play no part. The one for 906 is
    // already too late, and the same minute on the next day does not count.
    m_menu.setClock([] { return QDateTime(QDate(2024, 1, 5), QTime(9, 7, 42)); });

    m_menu.ChequearRecordatorios();
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(m_notices.contains(QStringLiteral("Vacuna de Toby")));
    EXPECT_TRUE(m_notices.contains(QStringLiteral("09:07")));
    EXPECT_TRUE(marked("Vacuna de Toby"));
    // Two reminders fall in this minute, but one poll shows and marks just one; the other stays
    // unmarked for the next poll.
    EXPECT_FALSE(marked("Llamar a Ana"));

    m_menu.ChequearRecordatorios();
    EXPECT_EQ(shownCount(), 2);
    EXPECT_TRUE(m_notices.contains(QStringLiteral("Llamar a Ana")));

    m_menu.ChequearRecordatorios();
    EXPECT_EQ(shownCount(), 2);
    EXPECT_FALSE(marked("Ya pasó"));
    EXPECT_FALSE(marked("Otro día"));

    // The next minute finds nothing either.
    m_menu.setClock([] { return QDateTime(QDate(2024, 1, 5), QTime(9, 8, 0)); });
    m_menu.ChequearRecordatorios();
    EXPECT_EQ(shownCount(), 2);
}

// Two menus on one database take the place of two launchers. Finding and marking are separate
// steps, so both can find the same row, and the result of the mark decides which of them may show
// it.
TEST_P(Reminders, OfTwoLaunchersOnlyTheOneThatMarksShows)
{
    add("Compartido", 20240105, 1430, false);
    const auto clock = [] { return QDateTime(QDate(2024, 1, 5), QTime(14, 30, 5)); };
    m_menu.setClock(clock);
    Menu other;
    other.setClock(clock);
    // Both find it before either marks it.
    const Menu::Recordatorio first = m_menu.RecordatorioPendiente();
    const Menu::Recordatorio second = other.RecordatorioPendiente();
    ASSERT_FALSE(first.nIdRecordatorio.isEmpty());
    ASSERT_EQ(second.nIdRecordatorio, first.nIdRecordatorio);
    EXPECT_TRUE(m_menu.MarcarRecordatorio(first.nIdRecordatorio));
    EXPECT_FALSE(other.MarcarRecordatorio(second.nIdRecordatorio));
    EXPECT_TRUE(marked("Compartido"));
    // The mark is the engine's own true: -1 on the embedded file, 1 on the server.
    qint64 affected = 0;
    // The literal is compared inside the SQL because marked() converts the value to a bool and
    // would hide which number was stored.
    AdoRecordsetPtr rs = G::Ado().GetConnection()->Execute(
        QStringLiteral("SELECT COUNT(*) FROM Recordatorios WHERE bAvisado = ") +
            (G::Ado().Engine() == 0 ? QStringLiteral("-1") : QStringLiteral("1")),
        affected);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 1);
    rs->Close();
}

INSTANTIATE_TEST_SUITE_P(Engines, Reminders, ::testing::Values(qint16(0), qint16(1)));

} // namespace
