// The documents window on real folders of letter templates: what it lists
// for each language and kind, and letters merged from the listed files and
// read back from the document the desktop was asked to open.
#include "Docs.h"
#include "ViewerFixture.h"

#include "G.h"

#include "CAdo.h"
#include "FakeProgram.h"
#include "OdfPackage.h"
#include "PictureBox.h"
#include "TestWaits.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixture runs these in order on a fresh session. The identity columns number the rows from 1,
// so the client and the vet are both 1, Toby is pet 1 and Perdido is pet 2. Perdido's owner and
// vet are 0, which match no row. Translator is filled but not created here, so the session must
// already have that table. Dates are plain integers, 20190301 for 1 March 2019.
const char* const kTables[] = {
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sCliente NVARCHAR(100), "
    "sDomicilio NVARCHAR(100), sPoblacion NVARCHAR(50), sProvincia NVARCHAR(50), sCodigoPostal NVARCHAR(10), "
    "sTelefono1 NVARCHAR(15), dUltimaCarta INT, nCartasEnviadas INT)",
    "CREATE TABLE Empleados (nIdEmpleado INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sEmpleado NVARCHAR(50), "
    "sNumColegiado NVARCHAR(50))",
    "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdCliente INT, "
    "nIdEmpleado INT, sMascota NVARCHAR(50), sSexo NVARCHAR(20), dNacimiento INT)",
    "CREATE TABLE ConfiguracionEmpresa (sLock NVARCHAR(50), sNombre NVARCHAR(255), sTitulo NVARCHAR(255), "
    "sNif NVARCHAR(50), sDomicilio NVARCHAR(100), sPoblacion NVARCHAR(50), sProvincia NVARCHAR(50), "
    "sPais NVARCHAR(50), sCodigoPostal NVARCHAR(10), sTelefono1 NVARCHAR(50), sTelex NVARCHAR(50), "
    "sFax NVARCHAR(50), sEmail NVARCHAR(100), sWeb NVARCHAR(100), sWebOrvelaUsr NVARCHAR(20), "
    "sWebOrvelaPwd NVARCHAR(20))",
    "INSERT INTO Clientes (sCliente, sDomicilio, sPoblacion, sProvincia, sCodigoPostal, sTelefono1, dUltimaCarta, "
    "nCartasEnviadas) VALUES ('Begoña Ruiz', 'Calle Mayor 1', 'Alcalá', 'Madrid', '28801', '600111222', 20240110, 3)",
    "INSERT INTO Empleados (sEmpleado, sNumColegiado) VALUES ('Dra. Vidal', 'M-4521')",
    "INSERT INTO Mascotas (nIdCliente, nIdEmpleado, sMascota, sSexo, dNacimiento) VALUES (1, 1, 'Toby', 'Macho', 20190301)",
    "INSERT INTO Mascotas (nIdCliente, nIdEmpleado, sMascota, sSexo, dNacimiento) VALUES (0, 0, 'Perdido', 'Hembra', 0)",
    "INSERT INTO ConfiguracionEmpresa (sNombre, sTitulo, sNif, sDomicilio, sPoblacion, sProvincia, sPais, "
    "sCodigoPostal, sTelefono1, sFax, sEmail, sWeb, sWebOrvelaUsr, sWebOrvelaPwd) VALUES ('Clínica Veterinaria Sol', "
    "'Medicina y cirugía', 'B12345678', 'Avenida del Sol 5', 'Getafe', 'Madrid', 'España', '28901', '916000000', "
    "'916000001', 'info@sol.example', 'sol.example', 'cuenta-web', 'clave-web')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Carta', 'Letter', 'Carta')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Aceptar', 'Accept', 'Aceitar')",
    "INSERT INTO Translator (sEspanol, sEnglish, sPortugues) VALUES ('Seleccione el documento a desplegar', "
    "'Select the document to show', 'Seleccione o documento a mostrar')",
};

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so an earlier target goes first. A missing target makes
    // remove return false, which doesn't matter here.
    QFile::remove(to);
    // A fatal assertion leaves only this helper: the test is marked failed, but the caller carries
    // on with its next statement.
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString() << " -> " << to.toStdString();
}

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The text of a merged document's body, tags left out.
QString bodyText(const QString& odt)
{
    // In an ODF package content.xml holds the body. XML entities are not decoded afterwards, so an
    // expected text with an ampersand would have to be written in its escaped form.
    QString xml = QString::fromUtf8(OdfPackage::read(odt).file(QStringLiteral("content.xml")));
    // Paragraph ends become line breaks before the tags go; otherwise the last word of one
    // paragraph would run into the first of the next.
    xml.replace(QRegularExpression(QStringLiteral("</text:p>")), QStringLiteral("\n"));
    xml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return xml;
}

// A Docs folder with the suite's sample letters, a few files that are no
// templates of a kind, a desktop opener on PATH that records the documents
// it is handed, and a temporary folder of the test's own for the letters.
class DocsTest : public ::testing::TestWithParam<int>
{
protected:
    // The test parameter picks the session's engine and lang its language. Checks in this body are
    // EXPECT ones because a fatal assertion can't be used in a constructor.
    explicit DocsTest(const QString& lang = QStringLiteral("es")) : session(GetParam(), lang)
    {
        for (const char* sql : kTables)
            EXPECT_TRUE(G::Ado().Execute(QString::fromUtf8(sql))) << sql;
        // The global path now points at copies under the session's data folder, so tests can add
        // and rename templates without touching the sample letters.
        G::gsDocsPath = G::gsDataPath + QStringLiteral("/Docs");
        const QDir letters(QStringLiteral(ORVELA_LETTERS_DIR));
        for (const QString& language : letters.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QDir().mkpath(docs(language));
            for (const QString& file : QDir(letters.filePath(language)).entryList(QDir::Files))
                copyFile(letters.filePath(language + QLatin1Char('/') + file), docs(language) + file);
        }
        // The same letter under a second name with an upper-case ending. It serves both the
        // listing test and the one where the name "Carta" has a translation.
        const QString sample = docs(QStringLiteral("English")) + QStringLiteral("Vaccination.m.odt");
        copyFile(sample, docs(QStringLiteral("English")) + QStringLiteral("Carta.m.ODT"));
        // Near misses for the listing: a capital kind letter, no kind letter, another ending,
        // something after the ending, and a text file with a valid kind letter. They are empty, as
        // only their names count.
        for (const char* name : {"Aviso.M.odt", "Aviso.odt", "Aviso.m.doc", "Aviso.m.odt.bak", "Notas.q.txt"})
            touch(docs(QStringLiteral("Português")) + QString::fromUtf8(name));
        // A folder whose name would pass as a template's, to show that the listing looks at files
        // alone.
        QDir().mkpath(docs(QStringLiteral("Português")) + QStringLiteral("Pasta.m.odt"));

        QDir(session.root()).mkpath(QStringLiteral("tmp"));
        // qgetenv gives a null array when the variable is unset and an empty one when it is set to
        // nothing; the destructor relies on that difference.
        m_savedTmp = qgetenv("TMPDIR");
        // On Unix Qt takes its temporary folder from TMPDIR. The folder is created first, since
        // files can't be made in one that doesn't exist.
        qputenv("TMPDIR", QFile::encodeName(session.root() + QStringLiteral("/tmp")));
    }

    ~DocsTest() override
    {
        // Testing isNull rather than isEmpty puts an unset variable back to unset and an empty one
        // back to empty, so later tests in the process see the original environment.
        if (m_savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_savedTmp);
    }

    // The result ends in a slash, so callers append a file name directly.
    QString docs(const QString& language) const { return G::gsDocsPath + QLatin1Char('/') + language + QLatin1Char('/'); }

    // The documents handed to the desktop so far, oldest first.
    QStringList opened() const { return documentsOf(m_opener.calls()); }

    // Counts run from the start of the test, not from the last wait: after a second merge the
    // caller asks for 2. Callers check the size before they take an element.
    QStringList waitForOpened(int count) const { return documentsOf(m_opener.waitForCalls(count)); }

    static QStringList documentsOf(const QList<QStringList>& calls)
    {
        QStringList documents;
        // value(0) gives an empty string for a call without arguments, so the result has one entry
        // per call and its size still counts the calls.
        for (const QStringList& call : calls)
            documents << call.value(0);
        return documents;
    }

    // Merges the list's item of that name.
    void accept(Docs& window, const QString& name)
    {
        auto* list = window.findChild<QListWidget*>(QStringLiteral("lst"));
        // Exactly one match is required, so a duplicate or missing entry fails here instead of
        // merging the wrong template.
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->setCurrentItem(items.first());
        // Runs the button's handler directly, so the window need not be shown. The handler works
        // on the current item, which is why that is set first.
        window.Aceptar();
    }

    // The body of the one letter merged from the list's item of that name.
    QString letterOf(qint16 listing, const QString& ref, const QString& name)
    {
        Docs window;
        window.Setup(listing, ref);
        accept(window, name);
        const QStringList letters = waitForOpened(1);
        // ASSERT macros can't be used in a function that returns a value, so the failure is added
        // by hand. As calls add up over a test, this helper suits one letter per test.
        if (letters.size() != 1) {
            ADD_FAILURE() << letters.size() << " documents opened";
            return QString();
        }
        return bodyText(letters.first());
    }

    static void expectAll(const QString& letter, std::initializer_list<const char*> values)
    {
        // Each missing value is reported separately along with the whole letter, so one run shows
        // everything that was not merged.
        for (const char* value : values)
            EXPECT_TRUE(letter.contains(QString::fromUtf8(value))) << value << "\n" << letter.toStdString();
    }

    static QStringList names(Docs& window)
    {
        // The texts keep the order of the rows, so comparing with a list of names also checks the
        // sorting.
        QStringList shown;
        auto* list = window.findChild<QListWidget*>(QStringLiteral("lst"));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        return shown;
    }

    // Must stay declared before m_opener, whose initializer asks the session for its root: members
    // are built in declaration order.
    ViewerSession session;
    // The desktop's opener, recording the documents it is handed.
    FakeProgram m_opener{session.root() + QStringLiteral("/bin"), QStringLiteral("xdg-open"), FakeProgram::FirstOnPath};
    QByteArray m_savedTmp;
};

TEST_P(DocsTest, TheListHoldsTheTemplatesOfTheLanguageAndKind)
{
    // names is what the window shows and files what it would merge, row for row: "Carta.m.ODT" is
    // shown as "Carta" for kind m.
    struct Case
    {
        const char* lang;
        qint16 listing;
        QStringList names;
        QStringList files;
    };
    const Case cases[] = {
        {"es", Docs::dl_Mascota, {"Vacunacion"}, {"Vacunacion.m.odt"}},
        {"es", Docs::dl_Empresa, {"Comunicado", "Peluqueria"}, {"Comunicado.q.odt", "Peluqueria.q.odt"}},
        // The ending in any case; the kind letter only in lower case; folders are no templates.
        {"en", Docs::dl_Mascota, {"Carta", "Vaccination"}, {"Carta.m.ODT", "Vaccination.m.odt"}},
        {"en", Docs::dl_Empresa, {"Grooming", "Notice"}, {"Grooming.q.odt", "Notice.q.odt"}},
        {"pt", Docs::dl_Mascota, {"Vacinacao"}, {"Vacinacao.m.odt"}},
        {"pt", Docs::dl_Empresa, {"Comunicado", "Tosquia"}, {"Comunicado.q.odt", "Tosquia.q.odt"}},
        {"fr", Docs::dl_Mascota, {}, {}},
    };
    for (const Case& c : cases) {
        // The language changes within one session, so it is set before each window is built and a
        // new window is used for every case.
        G::Ado().setLang(QString::fromLatin1(c.lang));
        Docs window;
        window.Setup(c.listing, QStringLiteral("1"));
        EXPECT_EQ(names(window), c.names) << c.lang << " " << c.listing;
        EXPECT_EQ(window.listedFiles(), c.files) << c.lang << " " << c.listing;
    }
}

TEST_P(DocsTest, APetLetterHoldsThePetItsOwnerAndItsVetAndEachAcceptMakesANewOne)
{
    Docs window;
    window.Setup(Docs::dl_Mascota, QStringLiteral("1"));
    accept(window, QStringLiteral("Vacunacion"));
    const QStringList first = waitForOpened(1);
    ASSERT_EQ(first.size(), 1);
    const QString letter = bodyText(first.first());
    // The last line shows that the counter and the date are merged as stored: 3 and 20240110, not
    // one more and not formatted.
    expectAll(letter, {"Begoña Ruiz", "Calle Mayor 1", "28801 Alcalá (Madrid)", "Tel. 600111222",
                       "Toby (Macho, nacido/a el 20190301)", "Dra. Vidal", "colegiado M-4521",
                       "Cliente 1 · Mascota 1 · Carta nº 3 · Última carta 20240110"});
    // 0x00AB is the character «, which must not remain anywhere in the merged text.
    EXPECT_FALSE(letter.contains(QChar(0x00AB))) << letter.toStdString();
    // The template is left as it was, and no data file is written beside it.
    EXPECT_EQ(QDir(docs(QStringLiteral("Español"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("Comunicado.q.odt"), QStringLiteral("Peluqueria.q.odt"),
                           QStringLiteral("Vacunacion.m.odt")}));

    accept(window, QStringLiteral("Vacunacion"));
    const QStringList both = waitForOpened(2);
    ASSERT_EQ(both.size(), 2);
    // Two merges of one template need two paths, or the second would overwrite a letter that may
    // still be open.
    EXPECT_NE(both.at(0), both.at(1));
    // Letters are private to the user.
    EXPECT_EQ(QFile(both.at(1)).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_P(DocsTest, APetWithoutOwnerOrVetStillGivesItsLetter)
{
    // The pet's row must survive the lack of a matching client and vet. The client number comes
    // out empty rather than 0, hence the two spaces after "Cliente", while the birth date 0 is
    // printed as it is.
    expectAll(letterOf(Docs::dl_Mascota, QStringLiteral("2"), QStringLiteral("Vacunacion")),
              {"Perdido (Hembra, nacido/a el 0)", "Cliente  · Mascota 2"});
}

TEST_P(DocsTest, TheClinicsLetterHoldsItsDataButNeverItsWebAccount)
{
    // The statement is checked as well as the letter, because a template that doesn't use those
    // columns would hide the fact that they were fetched.
    EXPECT_FALSE(Docs::MergeSql(Docs::dl_Empresa, QString()).contains(QStringLiteral("sWebOrvela")));
    const QString letter = letterOf(Docs::dl_Empresa, QString(), QStringLiteral("Comunicado"));
    expectAll(letter, {"Clínica Veterinaria Sol", "Medicina y cirugía", "Avenida del Sol 5 · 28901 Getafe (Madrid) · España",
                       "Tel. 916000000 · Fax 916000001 · info@sol.example · sol.example", "N.I.F. B12345678"});
    EXPECT_FALSE(letter.contains(QStringLiteral("cuenta-web")));
    EXPECT_FALSE(letter.contains(QStringLiteral("clave-web")));
}

TEST_P(DocsTest, TheGroomingLetterHoldsTheClinicsData)
{
    const QString letter = letterOf(Docs::dl_Empresa, QString(), QStringLiteral("Peluqueria"));
    expectAll(letter, {"Clínica Veterinaria Sol", "Servicio de peluquería", "Avenida del Sol 5 · 28901 Getafe (Madrid) · España",
                       "Para cambiar la cita llame al 916000000."});
    EXPECT_FALSE(letter.contains(QChar(0x00AB))) << letter.toStdString();
}

// A program's own kind: its letter picks its templates, its statement
// gives the merge's row.
TEST_P(DocsTest, ACallersOwnListingListsItsTemplatesAndMergesItsRows)
{
    copyFile(docs(QStringLiteral("Español")) + QStringLiteral("Comunicado.q.odt"),
             docs(QStringLiteral("Español")) + QStringLiteral("Pedido.p.odt"));
    // The alias gives the client's name under the column name the clinic's row uses, so the copied
    // clinic template can be merged with it.
    const Docs::Listing supplier{QLatin1Char('p'),
                                 QStringLiteral("SELECT sCliente AS sNombre, sDomicilio FROM Clientes WHERE nIdCliente=1")};
    Docs window;
    window.Setup(supplier);
    EXPECT_EQ(names(window), QStringList{QStringLiteral("Pedido")});
    accept(window, QStringLiteral("Pedido"));
    const QStringList letters = waitForOpened(1);
    ASSERT_EQ(letters.size(), 1);
    const QString letter = bodyText(letters.first());
    expectAll(letter, {"Begoña Ruiz", "Calle Mayor 1"});
    // The copied template would name the clinic if the merge still took the clinic's row; its
    // absence shows that the caller's statement was used.
    EXPECT_FALSE(letter.contains(QStringLiteral("Clínica Veterinaria Sol"))) << letter.toStdString();
}

class DocsEnglishTest : public DocsTest
{
protected:
    DocsEnglishTest() : DocsTest(QStringLiteral("en")) {}
};

// The list shows "Carta" for Carta.m.ODT while the session's translation of
// "Carta" is "Letter": the file listed is the one merged.
TEST_P(DocsEnglishTest, TheListedFileIsMergedWhateverItsNameTranslatesTo)
{
    expectAll(letterOf(Docs::dl_Mascota, QStringLiteral("1"), QStringLiteral("Carta")), {"Dear Begoña Ruiz,"});
}

TEST_P(DocsEnglishTest, TheWindowMergesOnItsButtonOrADoubleClickAndEscapeClosesIt)
{
    Docs window;
    window.Setup(Docs::dl_Mascota, QStringLiteral("1"));
    window.show();
    // Keyboard focus is only reported in an active window, so the focus check below depends on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("lst"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Select the document to show"));
    EXPECT_TRUE(list->hasFocus());

    // Without a chosen item the button does nothing.
    auto* button = window.findChild<PictureBox*>(QStringLiteral("Aceptar_BT"));
    // The Tag holds the translated caption: "Aceptar" is "Accept" in the Translator rows.
    EXPECT_EQ(button->property("Tag").toString(), QStringLiteral("Accept"));
    QTest::mouseClick(button, Qt::LeftButton);
    // There is no event to wait for when nothing should happen, so a fixed time is left for a
    // stray document to turn up.
    QTest::qWait(300);
    EXPECT_TRUE(opened().isEmpty());

    // Row 1 is "Vaccination", after "Carta" in row 0.
    list->setCurrentRow(1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(waitForOpened(1).size(), 1);

    // The rectangle is in viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QRect item = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    // Exactly two documents in all: one from the button and one from the double click, none from
    // the single click before it.
    EXPECT_EQ(waitForOpened(2).size(), 2);
    EXPECT_TRUE(window.isVisible());

    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(TestWaits::waitFor([&] { return !window.isVisible(); }, 5000));
}

// Every test runs twice, once per engine, with names ending in Embedded for 0 and Server for 1.
INSTANTIATE_TEST_SUITE_P(Engines, DocsTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });
// Parameterized tests belong to their own fixture class, so the derived one needs its own
// instantiation; the one above doesn't cover it.
INSTANTIATE_TEST_SUITE_P(Engines, DocsEnglishTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
