/*
 * Checks the session layer: reading ini settings, asking G for rights, branch settings, messages
 * and captions, narrowing clients by pet name with CSearch, and hosting a main screen in Mainform.
 * The ini tests and the two HostWindow tests need no database. The others run on
 * SessionOnDatabase, whose SetUp opens a new database, creates the fixture tables and sets the
 * session's user and branch, and whose TearDown closes the connection again. They run once on an
 * SQLite file and once on a PostgreSQL server. G and its data object belong to the whole process,
 * so a test that changes a value SetUp does not set puts it back at its end.
 */
#include "FrameworkTestSupport.h"

#include "NoticeLog.h"
#include "ProgramEnded.h"
#include "TestDatabases.h"
#include "TestWaits.h"

#include "CSearch.h"
#include "Mainform.h"
#include "ScreenForm.h"
#include "G.h"
#include "SuiteIni.h"

#include "CAdo.h"
#include "Q4Controls/CEntry.h"
#include "CUniversal.h"
#include "IniFile.h"
#include "LibraryState.h"
#include "Notice.h"
#include "ProtectedValue.h"
#include "Q4Error.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- ini values ------------------------------------------------------------------

struct NumberCase
{
    const char* text;
    double number;
};

class IniNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(IniNumbers, ReadTheLeadingNumber)
{
    // The doubles are compared exactly. That holds for these cases because whole numbers and -3.5
    // have exact binary forms.
    EXPECT_EQ(SuiteIni::Number(QString::fromUtf8(GetParam().text)), GetParam().number);
}

// Reading skips a leading space and stops at the first character that does not fit: " 12abc" gives
// 12, and "16,5" gives 16 because the comma is no decimal separator. A text without a leading
// number gives 0 instead of an error.
INSTANTIATE_TEST_SUITE_P(Texts, IniNumbers,
                         ::testing::Values(NumberCase{"0", 0}, NumberCase{"1", 1}, NumberCase{" 12abc", 12},
                                           NumberCase{"abc", 0}, NumberCase{"-3.5", -3.5}, NumberCase{"16,5", 16}));

struct BooleanCase
{
    const char* text;
    int value;  // 0 false, 1 true, -1 an error
};

class IniBooleans : public ::testing::TestWithParam<BooleanCase>
{
};

// A number is true when it is not zero, so -1 and 2 are as true as 1. The words count in either
// case of letters, but only the English ones: "sí" raises an error and does not read as false.
TEST_P(IniBooleans, AreNumbersOrBooleanWords)
{
    const BooleanCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.value < 0) {
        try {
            SuiteIni::Boolean(text);
            // Reached only when Boolean returned. Without it a missing error would pass unnoticed,
            // since the catch block would simply not run.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const Q4Error& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    } else {
        // The text is streamed into the message because the parameterised test's name does not
        // show which case failed.
        EXPECT_EQ(SuiteIni::Boolean(text), c.value == 1) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, IniBooleans,
                         ::testing::Values(BooleanCase{"0", 0}, BooleanCase{"1", 1}, BooleanCase{"-1", 1},
                                           BooleanCase{"2", 1}, BooleanCase{"True", 1}, BooleanCase{"false", 0},
                                           BooleanCase{"sí", -1}, BooleanCase{"", -1}));

TEST(SuiteIniFile, MissingAndEmptyKeysReadZero)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orvela.ini"));
    // This key is written without a text, while the Engine key read below is never written at all.
    // Both must come back as kNotSet, so a caller cannot tell the two apart.
    IniFile::writeString(ini, SuiteIni::kConsole, SuiteIni::kWebHome, QString());
    CUniversal universal;
    EXPECT_EQ(SuiteIni::Read(universal, ini, SuiteIni::kConsole, SuiteIni::kWebHome), SuiteIni::kNotSet);
    EXPECT_EQ(SuiteIni::Read(universal, ini, SuiteIni::kDatabase, SuiteIni::kEngine), SuiteIni::kNotSet);
    // kNotSet can go straight into Number and gives 0, so numeric settings need no check of their
    // own for a missing key.
    EXPECT_EQ(SuiteIni::Number(SuiteIni::Read(universal, ini, SuiteIni::kDatabase, SuiteIni::kEngine)), 0);
    EXPECT_FALSE(SuiteIni::ReadBoolean(universal, ini, SuiteIni::kConsole, SuiteIni::kExpandedForms));
}

// The last argument of ReadSecret names the older form to assume for a value that is not
// protected. A value already protected is recognised first: kMdfPwd is stored protected and still
// reads right with OlderScrambled.
TEST(SuiteIniFile, SecretsOpenInEveryStoredForm)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orvela.ini"));
    const QString keyFile = ProtectedValue::keyFilePath(dir.path());
    // An ASSERT, because both the protecting and the reading below take this key file; without it
    // the later failures would say nothing useful.
    ASSERT_TRUE(ProtectedValue::ensureKeyFile(keyFile));
    CUniversal universal;
    IniFile::writeString(ini, SuiteIni::kDatabase, SuiteIni::kMdfPwd, ProtectedValue::protect(QStringLiteral("s3creta"), keyFile));
    IniFile::writeString(ini, SuiteIni::kDatabase, SuiteIni::kMdfUsr, universal.Str_Encrypt(QStringLiteral("clinica")));
    IniFile::writeString(ini, SuiteIni::kDatabase, SuiteIni::kSMdfPwd, QStringLiteral("enclaro"));
    // Only the password part of the account is protected; the user before the colon and the host
    // after the last @ stay readable. The password holds an @ itself, so the reader must not split
    // the opened text at the first one.
    IniFile::writeString(ini, SuiteIni::kConsole, SuiteIni::kErrorReportFtp,
                         QStringLiteral("informes:") + ProtectedValue::protect(QStringLiteral("p@ss"), keyFile)
                             + QStringLiteral("@ftp.example.com"));

    EXPECT_EQ(SuiteIni::ReadSecret(universal, ini, SuiteIni::kDatabase, SuiteIni::kMdfPwd, keyFile, SuiteIni::OlderScrambled),
              QStringLiteral("s3creta"));
    EXPECT_EQ(SuiteIni::ReadSecret(universal, ini, SuiteIni::kDatabase, SuiteIni::kMdfUsr, keyFile, SuiteIni::OlderScrambled),
              QStringLiteral("clinica"));
    EXPECT_EQ(SuiteIni::ReadSecret(universal, ini, SuiteIni::kDatabase, SuiteIni::kSMdfPwd, keyFile, SuiteIni::OlderClear),
              QStringLiteral("enclaro"));
    // This key was never written. The result is kNotSet, not the outcome of opening a text that is
    // not there.
    EXPECT_EQ(SuiteIni::ReadSecret(universal, ini, SuiteIni::kDatabase, SuiteIni::kSMdfUsr, keyFile, SuiteIni::OlderClear),
              SuiteIni::kNotSet);
    EXPECT_EQ(SuiteIni::ReadFtpAccount(universal, ini, keyFile), QStringLiteral("informes:p@ss@ftp.example.com"));
    // The older forms were written back protected, and read the same.
    const QString rewritten = IniFile::readString(ini, SuiteIni::kDatabase, SuiteIni::kMdfUsr);
    // It was the ReadSecret call on kMdfUsr above that rewrote the key, so this check must come
    // after that read.
    EXPECT_TRUE(ProtectedValue::isProtected(rewritten));
    // The second read finds a protected value, so it takes another way than the first, although
    // the arguments are the same.
    EXPECT_EQ(SuiteIni::ReadSecret(universal, ini, SuiteIni::kDatabase, SuiteIni::kMdfUsr, keyFile, SuiteIni::OlderScrambled),
              QStringLiteral("clinica"));
    // The whole file is searched, not just the key, so a clear copy left anywhere in it would be
    // found too.
    EXPECT_FALSE(TestWaits::fileContent(ini).contains("enclaro"));
}

// ---- the session on a database -------------------------------------------------

class SessionOnDatabase : public ::testing::TestWithParam<qint16>
{
protected:
    // The parameter picks the engine: 0 opens an SQLite file, any other value the server. The
    // connection must be open before the fixture tables are created on it and the data object is
    // handed to the controls. A failed ASSERT here keeps the test body from running, but TearDown
    // still runs.
    void SetUp() override
    {
        CAdo& ado = G::Ado();
        if (GetParam() == 0) {
            ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        } else {
            QString why;
            // A server that cannot be reached fails the test and does not skip it; the reason
            // comes back in why.
            ASSERT_TRUE(TestDatabases::pgAvailable(why)) << why.toStdString();
            const TestDatabases::PgServer server = TestDatabases::pgServer();
            // For the server, the database name and the server name travel in one text with a bar
            // between them, and the user and password follow as separate arguments.
            ASSERT_TRUE(ado.Setup(1, TestDatabases::newPgDatabase() + QLatin1Char('|') + server.serverName(),
                                  server.user, server.password));
        }
        createFixtureTables(ado);
        G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(),
                                 m_iniFolder.filePath(QStringLiteral("Orvela.ini")), &ado);
        // The tests count on these two values: user 1 belongs to group 1, which has the right to
        // ovConsultas, and branch 2 is the one named "Norte".
        G::gnIdUsuario = 1;
        G::gnIdSucursal = 2;
        // Code that would end the program throws ProgramEnded instead, so it fails the running
        // test and does not take the whole test process down.
        G::setEndHandler([](int code) { throw ProgramEnded{code}; });
        // Questions are answered without a person, and with No unless a test asks for Yes.
        Notice::setUnattendedAnswer(QMessageBox::No);
    }

    // Undoes what outlives the fixture object: the end handler, the answer to questions, which a
    // test may have left at Yes, and the open connection.
    void TearDown() override
    {
        G::setEndHandler({});
        Notice::setUnattendedAnswer(QMessageBox::No);
        // The process keeps its one data object; the next test opens it
        // on a database of its own.
        AdoConnection* connection = G::Ado().GetConnection();
        // A test or a failed SetUp may leave the connection closed already, so the state is asked
        // first.
        if (connection->State() != adStateClosed)
            connection->Close();
        // Cleared once the connection is closed, so that the shared object no longer names this
        // test's database.
        connection->setConnectionString(QString());
    }

    // googletest makes a new fixture object for each test, so each gets an empty ini folder, which
    // is removed along with the object.
    QTemporaryDir m_iniFolder;
};

// Permiso goes from the user to the group and then to the access. A row for the group decides; an
// access that is listed but has no row for the group is refused; an access that is not listed is
// allowed.
TEST_P(SessionOnDatabase, PermisoFollowsTheGroupOfTheUser)
{
    struct Case
    {
        qint32 user;
        const char* access;
        bool allowed;
    };
    const Case cases[] = {
        {1, "ovConsultas", true},      // group 1 has the right
        {6, "ovConsultas", false},     // group 9 has it refused
        {1, "ovCompras", false},       // listed, no row for the group
        {6, "ovFacturacion", true},    // not listed at all
        {1, "ovConsultas' OR '1'='1", true},  // a name like any other: not listed
    };
    for (const Case& c : cases) {
        // Permiso takes the user from this global and not as an argument. It needs no resetting
        // here, because SetUp sets it to 1 for the next test.
        G::gnIdUsuario = c.user;
        EXPECT_EQ(G::Permiso(QString::fromUtf8(c.access)), c.allowed) << c.user << " " << c.access;
    }
}

TEST_P(SessionOnDatabase, ConfigSucursalReadsTheBranchSetting)
{
    // The branch is passed by reference and written back: -1 goes in, the setting of branch 2 is
    // read, and 2 comes out.
    qint16 branch = -1;
    EXPECT_EQ(G::ConfigSucursal(QStringLiteral("sNombreSucursal"), branch).toString(), QStringLiteral("Norte"));
    EXPECT_EQ(branch, 2) << "-1 stands for the user's branch and is set to it";
    // 0 is a branch of its own, "Central", and is not replaced by the user's branch as -1 is.
    EXPECT_EQ(G::ConfigSucursal(QStringLiteral("sNombreSucursal"), qint16(0)).toString(), QStringLiteral("Central"));
    // An unknown setting gives an invalid value and not an empty text, so a caller can tell it
    // from a setting that is blank.
    EXPECT_FALSE(G::ConfigSucursal(QStringLiteral("sNoExiste"), qint16(0)).isValid());
}

TEST_P(SessionOnDatabase, MsgShowsTheFourKinds)
{
    NoticeLog log;
    G::Msg(G::msg_Info, QStringLiteral("Uno"));
    G::Msg(G::msg_Error, QStringLiteral("Dos"));
    // The question goes in empty and Msg fills in its standard question, which the caller can read
    // afterwards.
    QString question;
    // The unattended answer is No, as SetUp left it, and Msg turns it into false. With Yes, set
    // below, the same kind of message gives true.
    EXPECT_FALSE(G::Msg(G::msg_Confirm, question).toBool());
    EXPECT_EQ(question, QStringLiteral("¿Está seguro de realizar la operación?"));
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    EXPECT_TRUE(G::Msg(G::msg_Confirm, QStringLiteral("¿Borrar?")).toBool());
    const QStringList lines = log.lines();
    // An ASSERT, because the at() calls below must not go past the end of the list.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("Aviso - Uno"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Error - Dos"));
    // Only the start is compared for confirmations, so whatever the log writes after the question
    // does not matter here.
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Confirmación - ¿Está seguro de realizar la operación?")));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Confirmación - ¿Borrar?")));
}

TEST_P(SessionOnDatabase, MsgTranslatesIntoTheSessionLanguage)
{
    // The Spanish text is the key of a translation. The heading and the message are looked up
    // separately, which is why "Aviso" needs a row of its own.
    G::Ado().Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES "
                                    "('No tiene permiso para realizar esta operación.', 'You have no permission "
                                    "for this operation.', 'Sem permissão')"));
    G::Ado().Execute(QStringLiteral("INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Aviso', 'Notice', 'Aviso')"));
    G::Ado().setLang(QStringLiteral("en"));
    NoticeLog log;
    G::Msg(G::msg_Info, QStringLiteral("No tiene permiso para realizar esta operación."));
    // Set back before the checks, because the ASSERT below leaves the test when it fails and the
    // shared data object would keep English for the tests that follow.
    G::Ado().setLang(QStringLiteral("es"));
    ASSERT_FALSE(log.lines().isEmpty());
    EXPECT_EQ(log.lines().first(), QStringLiteral("Notice - You have no permission for this operation."));
}

// ---- the client/pet search box --------------------------------------------------

class SearchBox : public SessionOnDatabase
{
protected:
    // The base SetUp comes first because CSearch::Setup fills both lists from the database. The
    // combos are made editable before it, as a QComboBox has a line edit only then, and the tests
    // type and send keys there.
    void SetUp() override
    {
        SessionOnDatabase::SetUp();
        m_pet.setEditable(true);
        m_client.setEditable(true);
        m_search.Setup(&m_form, &m_pet, &m_client);
    }

    // The names are given in the order shown and not sorted, so comparing them checks the order of
    // the owners as well.
    QStringList clients() const
    {
        QStringList names;
        for (int i = 0; i < m_client.count(); ++i)
            names << m_client.itemText(i);
        return names;
    }

    // The form is declared before its children. Members are destroyed in reverse order, so the
    // search box and the combos go first and the form never deletes a combo that is a member.
    QWidget m_form;
    QComboBox m_pet{&m_form};
    QComboBox m_client{&m_form};
    CSearch m_search;
};

TEST_P(SearchBox, SetupFillsBothListsWithActivePets)
{
    QStringList pets;
    for (int i = 0; i < m_pet.count(); ++i)
        pets << m_pet.itemText(i);
    // Sorted because the order of the pet list is not what is checked here.
    pets.sort();
    // Toby is the name of pets of two owners, yet it stands in the list once: the list holds
    // names, not pets.
    EXPECT_EQ(pets, (QStringList{QStringLiteral("D'Artagnan"), QStringLiteral("Toby")}));
    EXPECT_EQ(m_client.count(), 3);
}

TEST_P(SearchBox, APetNameNarrowsTheClientsAndAnEmptyOneShowsAllAgain)
{
    // Setting the edit text from code does not redefine anything by itself, so each step calls
    // RedefinirClientes. That is why three steps give exactly three signals below.
    QSignalSpy redefined(&m_search, &CSearch::ClientesRedefinidos);
    // Typed in small letters on purpose: "toby" must find "Toby" on both engines.
    m_pet.setEditText(QStringLiteral("toby"));
    m_search.RedefinirClientes();
    EXPECT_EQ(clients(), (QStringList{QStringLiteral("Ana Pérez"), QStringLiteral("Luis O'Neill")}));
    EXPECT_EQ(m_client.currentIndex(), 0);

    // A typed apostrophe is part of the name.
    m_pet.setEditText(QStringLiteral("D'Artagnan"));
    m_search.RedefinirClientes();
    EXPECT_EQ(clients(), QStringList{QStringLiteral("Marta Gil")});

    m_pet.setEditText(QString());
    m_search.RedefinirClientes();
    EXPECT_EQ(m_client.count(), 3);
    // With a pet name the first owner is selected; with all clients shown none is, so no client
    // appears chosen that the user did not pick.
    EXPECT_EQ(m_client.currentIndex(), -1);
    EXPECT_EQ(redefined.count(), 3);
    EXPECT_TRUE(redefined.at(0).at(0).toBool());
}

// The owners of a pet are shown anew at every redefinition: the first one
// over a client chosen or typed since, and a shorter or longer list whole.
TEST_P(SearchBox, ARedefinitionShowsTheOwnersAgainOverAChosenOrTypedClient)
{
    const QStringList tobys{QStringLiteral("Ana Pérez"), QStringLiteral("Luis O'Neill")};
    m_pet.setEditText(QStringLiteral("toby"));
    m_search.RedefinirClientes();
    // Chooses the second owner. Redefining with the same pet must bring the selection back to the
    // first, even though the list itself does not change.
    m_client.setCurrentIndex(1);
    m_search.RedefinirClientes();
    EXPECT_EQ(clients(), tobys);
    EXPECT_EQ(m_client.currentIndex(), 0);
    // Typing a text leaves the current index of the combo as it was, so the check that follows
    // reads the text; the index alone would not show the difference.
    m_client.setEditText(QStringLiteral("Nadie"));
    m_search.RedefinirClientes();
    EXPECT_EQ(m_client.currentText(), QStringLiteral("Ana Pérez"));
    // The list goes from two owners to one and back to two, so that neither a leftover nor a
    // missing entry goes unseen.
    m_pet.setEditText(QStringLiteral("D'Artagnan"));
    m_search.RedefinirClientes();
    EXPECT_EQ(clients(), QStringList{QStringLiteral("Marta Gil")});
    EXPECT_EQ(m_client.currentText(), QStringLiteral("Marta Gil"));
    m_pet.setEditText(QStringLiteral("toby"));
    m_search.RedefinirClientes();
    EXPECT_EQ(clients(), tobys);
    EXPECT_EQ(m_client.currentText(), QStringLiteral("Ana Pérez"));
}

TEST_P(SearchBox, KeysInThePetComboRedefineTheClientsUnlessAModifierIsHeld)
{
    QSignalSpy redefined(&m_search, &CSearch::ClientesRedefinidos);
    m_pet.setEditText(QStringLiteral("D'Artagnan"));
    // A release without a press leaves the text alone and still counts as a key. It is sent to the
    // line edit, since that is where the typing in an editable combo arrives.
    QTest::keyRelease(m_pet.lineEdit(), Qt::Key_N);
    EXPECT_EQ(redefined.count(), 1);
    // Ctrl+N: the N is released with Ctrl held, then the Ctrl key itself.
    QTest::keyRelease(m_pet.lineEdit(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(redefined.count(), 1);
    // Shift+N: the N does not count, the Shift key released on its own does.
    QTest::keyRelease(m_pet.lineEdit(), Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(redefined.count(), 2);
    EXPECT_EQ(clients(), QStringList{QStringLiteral("Marta Gil")});

    QSignalSpy chosen(&m_search, &CSearch::ClienteElegido);
    // Sends the signal that a user's choice in the list would send; ClienteElegido must follow it
    // once.
    emit m_client.activated(0);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_P(SearchBox, DatoReadsThePetTheTwoTextsName)
{
    m_pet.setEditText(QStringLiteral("Toby"));
    m_client.setEditText(QStringLiteral("Luis O'Neill"));
    // Two pets of that name and owner: the first row.
    const QStringList expected = {QStringLiteral("2"), QStringLiteral("Toby"), QStringLiteral("Felina"),
                                  QStringLiteral("2"), QStringLiteral("Luis O'Neill"), QStringLiteral("5")};
    // Dato numbers the fields of the pet found: 0 is its id, 1 its name and 4 the name of the
    // owner.
    for (qint16 n = 0; n < 6; ++n)
        EXPECT_EQ(m_search.Dato(n), expected.at(n)) << n;
    // A number past the last field gives an empty text and no error.
    EXPECT_EQ(m_search.Dato(6), QString());

    // Toby is not a pet of Marta Gil, so no row is found. Fields then read "0", even field 4,
    // which otherwise holds a name.
    m_client.setEditText(QStringLiteral("Marta Gil"));
    EXPECT_EQ(m_search.Dato(0), QStringLiteral("0"));
    EXPECT_EQ(m_search.Dato(4), QStringLiteral("0"));
}

TEST_P(SearchBox, DefineFromAPetShowsItsNames)
{
    // Pet 4 only has to set the two texts right: the id read back below agrees with them.
    m_search.DefineFrom_nIdMascota(4);
    EXPECT_EQ(m_pet.currentText(), QStringLiteral("D'Artagnan"));
    EXPECT_EQ(m_client.currentText(), QStringLiteral("Marta Gil"));
    EXPECT_EQ(m_search.Dato(0), QStringLiteral("4"));
}

TEST_P(SessionOnDatabase, CaptionMascotaAddsTheClientAndThePetToTheCaption)
{
    // The new client is expected to get id 4, which the next insert uses, and the new pet id 6,
    // which the table of cases uses. Clients or pets added to the fixture tables can shift both.
    G::Ado().Execute(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Bartolomé de las Casas Albornoz')"));
    G::Ado().Execute(QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota, bActivo) VALUES (4, 'Sultán', 1)"));
    struct Case
    {
        qint32 pet;
        const char* added;  // nullptr: the caption stays as it was
    };
    const Case cases[] = {
        {4, "Marta Gil / D'Artagnan"},
        {6, "Bartolomé de las Casas Albornoz / Sultán"},
        {99, nullptr},
    };
    for (const Case& c : cases) {
        ScreenWidget form;
        form.setWindowTitle(QStringLiteral("Consultas"));
        form.show();
        // Taken after show(), so that the comparison starts from the title as it stands on a
        // visible screen.
        const QString before = form.windowTitle();
        G::gnIdMascota = c.pet;
        G::CaptionMascota(&form);
        if (!c.added) {
            EXPECT_EQ(form.windowTitle(), before);
            continue;
        }
        // The added text is cut at 30 characters. The long client name has 31, so the caption ends
        // in "Alborno" and the pet is not seen at all, while "Marta Gil / D'Artagnan" with 22 fits
        // whole.
        const QString added = QString::fromUtf8(c.added).left(30);
        EXPECT_TRUE(form.windowTitle().startsWith(before)) << form.windowTitle().toStdString();
        EXPECT_TRUE(form.windowTitle().contains(added)) << form.windowTitle().toStdString();
        // The length test is needed for the short case: left(31) of a text of 22 characters is the
        // text itself, which the title rightly contains.
        EXPECT_FALSE(form.windowTitle().contains(QString::fromUtf8(c.added).left(31)) && QString::fromUtf8(c.added).size() > 30);
        form.close();
    }
    // A null form must be accepted and do nothing.
    G::CaptionMascota(nullptr);
    G::gnIdMascota = 0;
}

// A screen captioned at every change of pet shows the last pet only, after
// its own title.
TEST_P(SessionOnDatabase, CaptionMascotaAgainReplacesTheEarlierPet)
{
    ScreenWidget form;
    form.setWindowTitle(QStringLiteral("Consultas"));
    form.show();
    G::gnIdMascota = 4;
    G::CaptionMascota(&form);
    const QString first = form.windowTitle();
    // The same pet once more: the title must come out equal, not with the pet added twice.
    G::gnIdMascota = 4;
    G::CaptionMascota(&form);
    EXPECT_EQ(form.windowTitle(), first);
    G::gnIdMascota = 1;
    G::CaptionMascota(&form);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Consultas"))) << form.windowTitle().toStdString();
    EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("Ana Pérez / Toby"))) << form.windowTitle().toStdString();
    EXPECT_FALSE(form.windowTitle().contains(QStringLiteral("D'Artagnan"))) << form.windowTitle().toStdString();
    // A new title given by the screen itself becomes the base. The next call must add the pet,
    // still number 1, to it and not bring back "Consultas".
    form.setWindowTitle(QStringLiteral("Peluquería"));
    G::CaptionMascota(&form);
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Peluquería - "))) << form.windowTitle().toStdString();
    form.close();
    G::gnIdMascota = 0;
}

TEST_P(SessionOnDatabase, TheStatusBarShowsUserAndWorkingDate)
{
    struct Case
    {
        const char* user;
        qint32 date;
        const char* panel;
    };
    // The user name is cut at 10 characters, so "Administrador1" shows as "Administra". The date
    // is a number of the form year, month, day: 20240115 is written 15/01/2024.
    const Case cases[] = {
        {"Administrador1", 20240115, "Administra 15/01/2024"},
        {"Ana", 20241231, "Ana 31/12/2024"},
        {"Ana", 0, "Ana"},  // a date 0 writes no date
    };
    // Dates day first, as the Spanish session writes them.
    const QString language = LibraryState::instance().languageCode;
    LibraryState::instance().languageCode = QStringLiteral("es");
    for (const Case& c : cases) {
        ScreenWidget form;
        form.show();
        ASSERT_TRUE(form.frm());
        G::gsUser = QString::fromUtf8(c.user);
        G::gnWorkDate = c.date;
        G::SetupStatusBar(form.frm());
        // Trimmed, so that padding around the panel's text does not count.
        EXPECT_EQ(form.frm()->Sb_PanelText_Get(3).trimmed(), QString::fromUtf8(c.panel));
    }
    LibraryState::instance().languageCode = language;
    G::gsUser.clear();
    G::gnWorkDate = 0;
}

TEST_P(SessionOnDatabase, TheSavedNoticeGoesToTheActiveScreenWhateverTheText)
{
    Mainform host([] { return new ScreenWidget; });
    host.show();
    auto* screen = dynamic_cast<ScreenWidget*>(host.MainScreen());
    ASSERT_TRUE(screen);
    // The text given is ignored for this kind of message: "x" goes in and the fixed notice about
    // saved data appears in panel 1 of the active screen.
    G::Msg(G::msg_Saved, QStringLiteral("x"));
    EXPECT_EQ(screen->frm()->Sb_PanelText_Get(1), QStringLiteral(" Los datos han sido guardados."));
    host.close();
    // Handles the events that closing posted while the host and the database of this test still
    // exist.
    QCoreApplication::processEvents();
}

// ---- the host window ----------------------------------------------------------

TEST(HostWindow, CaptionsAndMainScreensFollowTheProgram)
{
    struct Case
    {
        const char* program;
        const char* caption;
        const char* screen;
    };
    // A program without a row gets its own name as the caption and an empty screen name, as
    // ovDesconocido shows.
    const Case cases[] = {
        {"ovConsultas", "Consultas", "Consultas"},        {"ovImagenes", "Imágenes", "Listado"},
        {"ovCajaDiaria", "Caja Diaria", "Caja"},          {"Orvela", "Orvela Windows", "Menu"},
        {"ovTraspasoDatos", "Traspaso de Datos", "TraspasoDatos"}, {"ovDesconocido", "ovDesconocido", ""},
        {"ovPeluqueria", "Peluquería", "Sesiones"},       {"ovProductosServicios", "Productos Servicios", "ProductosServicios"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mainform::HostCaption(QString::fromUtf8(c.program)), QString::fromUtf8(c.caption));
        EXPECT_EQ(Mainform::MainScreenName(QString::fromUtf8(c.program)), QString::fromUtf8(c.screen));
    }
}

// Every program of the suite built on the framework has its row, so that a
// new program finds its caption and main screen already there.
TEST(HostWindow, EveryProgramOfTheSuiteHasItsCaptionAndMainScreen)
{
    QStringList suite;
    for (const char* program :
         {"Orvela", "ovClientesMascotas", "ovConsultas", "ovFacturacion", "ovCajaDiaria", "ovConfiguracion",
          "ovProductosServicios", "ovAlmacen", "ovPeluqueria", "ovCompras", "ovProveedores", "ovProvPagos",
          "ovDietario", "ovSalaEspera", "ovRecordatorios", "ovFax", "ovEmail", "ovCorreo", "ovSms", "ovInternet",
          "ovImagenes", "ovVideos", "ovEmpleados", "ovClinicasRef", "ovEstadisticas", "ovHistorial",
          "ovTraspasoDatos"})
        suite << QString::fromLatin1(program);
    QStringList listed = Mainform::Programs();
    listed.sort();
    suite.sort();
    // Both lists are sorted, so order does not matter, but the match goes both ways: a program
    // added only to Mainform fails here just as one missing from it does.
    EXPECT_EQ(listed, suite);
    for (const QString& program : Mainform::Programs()) {
        // HostCaption gives back the name itself for a program without a caption, so a different
        // text proves that there is one. A caption equal to the program's name would fail here.
        EXPECT_NE(Mainform::HostCaption(program), program) << program.toStdString();
        EXPECT_FALSE(Mainform::MainScreenName(program).isEmpty()) << program.toStdString();
    }
}

TEST_P(SessionOnDatabase, TheHostShowsItsMainScreenInsideOnceLoaded)
{
    for (const bool expanded : {false, true}) {
        G::gbExpandedForms = expanded;
        // Counts the calls of the factory: none while the host is constructed, exactly one once it
        // is shown.
        int made = 0;
        Mainform host([&made] {
            ++made;
            return new QWidget;
        });
        EXPECT_EQ(made, 0) << "the main screen waits for the host's load";
        host.show();
        ASSERT_EQ(made, 1);
        ASSERT_EQ(host.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* window = host.mdiArea()->subWindowList().first();
        EXPECT_EQ(window->widget(), host.MainScreen());
        // The global read at load decides whether the screen fills the host, so it is set before
        // the host is made.
        EXPECT_EQ(window->isMaximized(), expanded);
        EXPECT_EQ(host.ActiveScreen(), host.MainScreen());
        EXPECT_TRUE(host.frm());
        host.close();
        QCoreApplication::processEvents();
    }
    // Set back by hand, because SetUp does not touch this value.
    G::gbExpandedForms = false;
}

const auto engineName = [](const ::testing::TestParamInfo<qint16>& info) {
    // Turns the parameter into the last part of the test's name, which googletest limits to
    // letters, digits and underscores.
    return std::string(info.param == 0 ? "Embedded" : "Server");
};
INSTANTIATE_TEST_SUITE_P(Engines, SessionOnDatabase, ::testing::Values(qint16(0), qint16(1)), engineName);
// SearchBox inherits the fixture but not its tests or its instantiation, so it needs a line of its
// own for its tests to run.
INSTANTIATE_TEST_SUITE_P(Engines, SearchBox, ::testing::Values(qint16(0), qint16(1)), engineName);

} // namespace
