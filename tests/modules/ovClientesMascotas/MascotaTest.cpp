// The pet card on both engines: the sex word across languages, the age, the
// save and its checks, the tools' command lines, the photo and the two
// history grids.
#include "ClinicFixture.h"
#include "ClinicProgram.h"
#include "TestWidgets.h"

#include "ClientesMascotas.h"

#include "Mascota.h"
#include "MascotaGrids.h"

#include "CardLock.h"
#include "ListCards.h"
#include "G.h"
#include "Viewer.h"

#include "CGrid.h"
#include "FlexGrid.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "PicFormat32.h"
#include "VbConvert.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

using TestWidgets::child;

// Run in this order on top of the fixture's tables. The three products get the ids 1 (Vacuna), 2
// and 3 (both Baño), and the tests below count on those numbers; the repeated name is what makes a
// lookup by name ambiguous.
const char* const historyTables[] = {
    "CREATE TABLE MascotasPesos (nIdMascotaPeso INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdMascota INT, "
    "dPeso INT, nPeso FLOAT, sObservaciones NVARCHAR(255))",
    "CREATE TABLE MascotasProdServ (nIdMascotasProdServ INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "dFactura INT, nIdMascota INT, nIdProductoServicio INT, sConclusion NVARCHAR(50), nIdFactura INT)",
    "CREATE TABLE FacturasItems (nIdFacturaItem INT IDENTITY(1,1) PRIMARY KEY, nIdFactura INT)",
    "INSERT INTO ProductosServicios (sProductoServicio) VALUES ('Vacuna')",
    "INSERT INTO ProductosServicios (sProductoServicio) VALUES ('Baño')",
    "INSERT INTO ProductosServicios (sProductoServicio) VALUES ('Baño')",
};

// Adds the pet's history tables to the clinic, along with helpers that open a card and read single
// values back from the database. The tests check what was stored through SQL of their own rather
// than through the card that wrote it.
class MascotaCard : public ClinicFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it provides the connection and the ProductosServicios table that
        // the statements below insert into.
        ClinicFixture::SetUp();
        // A fatal failure in the base only leaves the base's own function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        for (const char* sql : historyTables)
            G::Ado().Execute(QString::fromUtf8(sql));
    }

    // The card as its opener shows it, on pet nId (0: a new pet).
    std::unique_ptr<Mascota> open(qint32 nId)
    {
        // The caller owns the card, and destroying it stands for closing it: the tests reset the
        // pointer to see the lock given back.
        auto card = std::make_unique<Mascota>(nId, cm_Edit);
        card->resize(760, 620);
        card->show();
        // Lets the work posted by showing the card run before a test looks at its fields.
        QApplication::processEvents();
        return card;
    }

    // First column of the first row, as trimmed text. A missing row gives an empty string as well,
    // so an empty result alone does not prove that the row exists.
    QString value(const QString& sql)
    {
        const AdoRows rows = G::Ado().GetRows(sql);
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : vbText(rows[0][0]).trimmed();
    }

    // Reads the value as a number, so the decimal sign of the session's language plays no part; -1
    // stands for no row.
    double number(const QString& sql)
    {
        const AdoRows rows = G::Ado().GetRows(sql);
        return rows.isEmpty() || rows[0].isEmpty() ? -1 : rows[0][0].toDouble();
    }

    // Picks by the id stored with the item, since names can repeat: two breeds are called "Común".
    // An unknown id gives index -1, which leaves nothing selected.
    static void chooseById(QComboBox* combo, qint32 nId)
    {
        combo->setCurrentIndex(combo->findData(nId));
    }
};

// ---- sex ------------------------------------------------------------------

struct SexoCase
{
    // Language of the session that clicks the sex and saves it.
    const char* saved;
    // Language of the later session that opens the pet again.
    const char* opened;
    // True picks opSexo2_TX (Hembra), false opSexo1_TX (Macho).
    bool hembra;
};

TEST_P(MascotaCard, TheCaptionIsInTheSessionsLanguage)
{
    const std::pair<const char*, const char*> cases[] = {{"es", "Mascota"}, {"en", "Pet"}, {"pt", "Mascote"}};
    for (const auto& [lang, caption] : cases) {
        // Set before the card is built, and a new card is opened for each language.
        G::Ado().setLang(QString::fromLatin1(lang));
        auto card = open(3);
        EXPECT_EQ(card->windowTitle(), QString::fromLatin1(caption)) << lang;
    }
    // Back to Spanish, in which most of the expected texts here are written.
    G::Ado().setLang(QStringLiteral("es"));
}

TEST_P(MascotaCard, TheSexWordOfAnyLanguageOpensAsItsOptionAndOnlyAClickRewritesIt)
{
    // For example {"en", "pt", true}: the first card stores "Female"; the second, in Portuguese,
    // opens with the Hembra option checked, and its save must leave "Female" in the row rather
    // than "Fêmea".
    const SexoCase cases[] = {
        {"es", "es", true}, {"es", "en", true}, {"es", "pt", true}, {"en", "es", true}, {"en", "en", true},
        {"en", "pt", true}, {"pt", "es", true}, {"pt", "en", true}, {"pt", "pt", true}, {"es", "en", false},
        {"en", "pt", false}, {"pt", "es", false}, {"en", "en", false},
    };
    CAdo& ado = G::Ado();
    for (const SexoCase& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " -> " + c.opened + (c.hembra ? " H" : " M"));
        ado.setLang(QString::fromLatin1(c.saved));
        {
            // The inner block destroys the first card before the second opens, so the second one
            // reads the stored row and does not meet the first one's lock.
            auto card = open(3);
            (c.hembra ? child<QRadioButton>(card, "opSexo2_TX") : child<QRadioButton>(card, "opSexo1_TX"))->click();
            ASSERT_TRUE(card->Save());
        }
        // Translated while the saving session's language is still set; after the next setLang the
        // expected word would be that of the wrong language.
        const QString word = ado.Translate(c.hembra ? QStringLiteral("Hembra") : QStringLiteral("Macho"));
        ASSERT_EQ(value(QStringLiteral("SELECT sSexo FROM Mascotas WHERE nIdMascota=3")), word);

        ado.setLang(QString::fromLatin1(c.opened));
        auto card = open(3);
        EXPECT_EQ(child<QRadioButton>(card, "opSexo2_TX")->isChecked(), c.hembra);
        EXPECT_EQ(child<QRadioButton>(card, "opSexo1_TX")->isChecked(), !c.hembra);
        // Gives the save something to write without touching the sex, so a changed sSexo could
        // only come from the save rewriting it by itself.
        child<QLineEdit>(card, "txtMascotaColor_TX")->setText(QStringLiteral("Canela"));
        ASSERT_TRUE(card->Save());
        EXPECT_EQ(value(QStringLiteral("SELECT sSexo FROM Mascotas WHERE nIdMascota=3")), word);
    }
    ado.setLang(QStringLiteral("es"));
}

// Blanks around the word and its case do not count: " hembra " is taken as Hembra.
TEST(MascotaSexo, TheStoredWordIsRecognisedWhateverItsCase)
{
    // No database: the Spanish word is known without the translation table.
    EXPECT_TRUE(Mascota::EsHembra(QStringLiteral(" hembra ")));
    // No word at all is not female, which agrees with a new card opening on the Macho option.
    EXPECT_FALSE(Mascota::EsHembra(QString()));
}

// ---- age ------------------------------------------------------------------

TEST_P(MascotaCard, TheAgeIsYearsMonthsAndDaysUpToToday)
{
    struct AgeCase
    {
        const char* lang;
        // Text in the session's own date order, as the card's field would hold it.
        const char* birth;
        // Passed in, so the expected ages do not depend on the computer's clock.
        QDate today;
        const char* label;
    };
    // From 15 March to 10 May the second month is not complete: one month runs to 15 April and 25
    // days are left, hence "1m 25d". From 31 January to 1 March the month ends on 28 February, as
    // there is no 31st, and one day is left. An empty text or one that is no date gives a single
    // blank.
    const AgeCase cases[] = {
        {"es", "15/03/2020", QDate(2023, 5, 20), " 3a 2m 5d "},
        {"es", "15/03/2020", QDate(2023, 5, 10), " 3a 1m 25d "},
        {"es", "31/01/2023", QDate(2023, 3, 1), " 0a 1m 1d "},
        {"en", "03/15/2020", QDate(2023, 5, 20), " 3y 2m 5d "},
        {"es", "", QDate(2023, 5, 20), " "},
        {"es", "no es fecha", QDate(2023, 5, 20), " "},
    };
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(c.birth);
        // The language decides both how the birth text is read (month first in English) and the
        // letter for the years, "y" instead of "a".
        G::Ado().setLang(QString::fromLatin1(c.lang));
        EXPECT_EQ(Mascota::Edad(QString::fromUtf8(c.birth), c.today), QString::fromUtf8(c.label));
    }
    G::Ado().setLang(QStringLiteral("es"));
}

// ---- opening and saving --------------------------------------------------------

TEST_P(MascotaCard, ANewPetOpensEmptyAndItsFirstSaveCreatesTheRowUnderItsLock)
{
    // Id 0 is a pet without a row. The two history grids stay disabled until a save has given the
    // pet an id that their rows can refer to.
    auto card = open(0);
    EXPECT_EQ(child<QLabel>(card, "nIdMascota_Hidden")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QCheckBox>(card, "ckActivo_TX")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(card, "opSexo1_TX")->isChecked());
    EXPECT_EQ(child<QComboBox>(card, "cboCliente_SN")->currentIndex(), -1);
    EXPECT_EQ(child<QLabel>(card, "LblMascota_25")->text(), QStringLiteral(" "));
    EXPECT_FALSE(card->Grids()->gd_Peso->Enabled());
    EXPECT_FALSE(card->Grids()->gd_ProdServ->Enabled());

    NoticeLog log;
    child<QLineEdit>(card, "txtMascotaNombre_TX")->setText(QStringLiteral("Kira"));
    // Only the name is filled in, so the save is refused for want of a client. The count stays at
    // the clinic's four pets, which shows that no half-filled row was left behind.
    EXPECT_FALSE(card->Save());
    EXPECT_TRUE(log.contains(QStringLiteral("Por favor seleccione un cliente válido.")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Mascotas")), QStringLiteral("4"));

    chooseById(child<QComboBox>(card, "cboCliente_SN"), 2);
    ASSERT_TRUE(card->Save());
    const qint32 id = card->IdMascota();
    // The clinic's pets have the ids 1 to 4, so a created one must lie above; the queries below
    // are pointless without a valid id.
    ASSERT_GT(id, 4);
    EXPECT_EQ(value(QStringLiteral("SELECT sMascota FROM Mascotas WHERE nIdMascota=") + QString::number(id)),
              QStringLiteral("Kira"));
    EXPECT_EQ(value(QStringLiteral("SELECT sSexo FROM Mascotas WHERE nIdMascota=") + QString::number(id)),
              QStringLiteral("Macho"));
    // The stamp starts with the computer's name and a bar. The first save has to take the lock
    // itself, because there was no row to lock when the card opened.
    EXPECT_TRUE(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), id)
                    .startsWith(G::Universal().OS_ComputerName() + QLatin1Char('|')));
    EXPECT_TRUE(card->Grids()->gd_Peso->Enabled());
    EXPECT_TRUE(card->Grids()->gd_ProdServ->EmptyGrid());

    // Closing the card gives the lock back, which leaves sLock blank.
    card.reset();
    EXPECT_EQ(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), id), QString());
}

TEST_P(MascotaCard, AnActivePetIsRefusedForAnInactiveClientAndSavedOnceInactive)
{
    // Pet 1 belongs to client 1 and is active. The refused save must leave the old owner in the
    // row, even though the card already shows the new one.
    auto card = open(1);
    chooseById(child<QComboBox>(card, "cboCliente_SN"), 3);  // Berta Gil, inactive
    NoticeLog log;
    EXPECT_FALSE(card->Save());
    EXPECT_TRUE(log.contains(QStringLiteral("No puede guardar una mascota como Activa para un cliente Inactivo.")));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente FROM Mascotas WHERE nIdMascota=1")), QStringLiteral("1"));

    // The chosen client is still in the combo, so unticking this box is the one difference between
    // the refused save and the accepted one.
    child<QCheckBox>(card, "ckActivo_TX")->setChecked(false);
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCliente FROM Mascotas WHERE nIdMascota=1")), QStringLiteral("3"));
    EXPECT_FALSE(vbToBool(G::Ado().GetValue(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota=1"),
                                            QStringLiteral("bActivo"))));
}

TEST_P(MascotaCard, TheSpeciesIsTheBreedsOwnEvenWhenAnotherSpeciesSharesTheBreedName)
{
    // Tom is a cat of the breed "Común" that dogs have too (breed 1).
    auto card = open(4);
    // The blank at the end belongs to the label's text. Tom's breed is number 3, whose species is
    // 2; a lookup by the name "Común" could find breed 1 and show a dog.
    EXPECT_EQ(child<QLabel>(card, "lblEspecie")->text(), QStringLiteral("Gato "));
    EXPECT_EQ(child<QLabel>(card, "nIdTipoEspecie_Hidden")->text(), QStringLiteral("2"));
    // A change that has nothing to do with the breed: the save must write breed 3 and species 2
    // back as they were.
    child<QCheckBox>(card, "ckActivo_TX")->setChecked(false);
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoEspecie FROM Mascotas WHERE nIdMascota=4")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoRaza FROM Mascotas WHERE nIdMascota=4")), QStringLiteral("3"));

    // Breed 1 bears the same name, so only the id tells the two apart. The label has to follow the
    // combo at once, before any save.
    chooseById(child<QComboBox>(card, "cboMascotaRaza_SN"), 1);
    EXPECT_EQ(child<QLabel>(card, "lblEspecie")->text(), QStringLiteral("Perro "));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoEspecie FROM Mascotas WHERE nIdMascota=4")), QStringLiteral("1"));

    // A breed of no species leaves both empty.
    G::Ado().Execute(QStringLiteral("INSERT INTO TipoRaza (sTipoRaza) VALUES ('Mestizo')"));
    // Opened again after the insert so that the combo lists the new breed. The right side is
    // evaluated first: the new card is built while the old one still exists, and the old one is
    // destroyed afterwards.
    card = open(4);
    const int mestizo = child<QComboBox>(card, "cboMascotaRaza_SN")->findText(QStringLiteral("Mestizo"));
    // findText gives -1 for a missing entry, and selecting -1 would empty the species for a
    // different reason than the one tested.
    ASSERT_GE(mestizo, 0);
    child<QComboBox>(card, "cboMascotaRaza_SN")->setCurrentIndex(mestizo);
    EXPECT_EQ(child<QLabel>(card, "lblEspecie")->text(), QString());
    EXPECT_EQ(child<QLabel>(card, "nIdTipoEspecie_Hidden")->text(), QString());
}

TEST_P(MascotaCard, VaccinationsListTheirDatesAndVaccineEvenWhenTheProductIsGone)
{
    // Product 1 is "Vacuna"; no product has the id 99, so the second row must still be listed,
    // with nothing after its two dates. Dates are stored as whole numbers, year first, and shown
    // day first.
    CAdo& ado = G::Ado();
    ado.Execute(QStringLiteral("INSERT INTO Vacunaciones (nIdMascota, nIdProductoServicio, dVacunado, dProximaVacuna) "
                               "VALUES (2, 1, 20240301, 20250301)"));
    ado.Execute(QStringLiteral("INSERT INTO Vacunaciones (nIdMascota, nIdProductoServicio, dVacunado, dProximaVacuna) "
                               "VALUES (2, 99, 20230115, 20240115)"));
    auto card = open(2);
    QStringList items;
    for (int i = 0; i < child<QListWidget>(card, "lsVacunaciones_TX")->count(); ++i)
        items << child<QListWidget>(card, "lsVacunaciones_TX")->item(i)->text();
    // The order of the list is not what is checked here, so both sides are compared sorted.
    items.sort();
    EXPECT_EQ(items, (QStringList{QStringLiteral("01/03/2024 01/03/2025 Vacuna"), QStringLiteral("15/01/2023 15/01/2024 ")}));

    // A pet without vaccinations shows none of pet 2's, so the list is limited to the card's own
    // pet.
    auto none = open(1);
    EXPECT_EQ(child<QListWidget>(none, "lsVacunaciones_TX")->count(), 0);
}

// ---- tools ------------------------------------------------------------------

TEST_P(MascotaCard, EachProgramToolStartsItsProgramWithItsArgumentText)
{
    struct ToolCase
    {
        // Image name or key letter: "F" must do the same as "Facturacion_NA".
        const char* tool;
        const char* program;
        // What follows the part that every program gets; an empty text means that the program gets
        // that part alone.
        const char* arguments;
    };
    // The session user 1 is the employee 1 (Dra. Vidal).
    const ToolCase cases[] = {
        {"Facturacion_NA", "ovFacturacion", "2|||1"},
        {"F", "ovFacturacion", "2|||1"},
        {"ConsultasEspecialidad_NA", "ovConsultas", "2"},
        {"Historial_NA", "ovHistorial", "0|2"},
        {"Dietario_NA", "ovDietario", ""},
        {"Video_NA", "ovVideos", ""},
        {"Imagenes_NA", "ovImagenes", "2"},
    };
    // The card is on pet 2, which is the 2 in the argument texts. Its place differs by program:
    // first for the invoices ("2|||1", with the employee last), second for the history ("0|2").
    auto card = open(2);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.tool);
        const QString program = QString::fromLatin1(c.program);
        // Clears the record of an earlier run. Two of the cases start ovFacturacion, so with the
        // old file in place a tool that started nothing would still pass.
        QFile::remove(QDir(G::gsExePath).filePath(program + QStringLiteral(".args")));
        QString tool = QString::fromLatin1(c.tool);
        card->Frm_evtToolClick(tool);
        EXPECT_EQ(commandLineOf(program), QStringLiteral("Admin:|20240315||") + QString::fromLatin1(c.arguments));
    }

    // The card's tool images run their tools when clicked.
    QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovHistorial.args")));
    // A click on the image must end in the same command line as the tool event raised directly
    // above.
    auto* image = card->findChild<ImageBox*>(QStringLiteral("Historial_NA"));
    ASSERT_NE(image, nullptr);
    QTest::mouseClick(image, Qt::LeftButton);
    EXPECT_EQ(commandLineOf(QStringLiteral("ovHistorial")), QStringLiteral("Admin:|20240315||0|2"));

    // A user without an employee row invoices as employee 0.
    G::gnIdUsuario = 5;
    QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovFacturacion.args")));
    QString tool = QStringLiteral("Facturacion_NA");
    card->Frm_evtToolClick(tool);
    EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")), QStringLiteral("Admin:|20240315||2|||0"));
}

TEST_P(MascotaCard, ToolsOfAnotherRightStartNothing)
{
    // The second insert names right number 1, so it relies on this row being the first in Accesos;
    // bAcceso 0 then denies that right to user group 1.
    G::Ado().Execute(QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovHistorial')"));
    G::Ado().Execute(QStringLiteral("INSERT INTO AccesosGrupos (nIdAcceso, nIdUsuarioGrupo, bAcceso) VALUES (1, 1, 0)"));
    auto card = open(2);
    NoticeLog log;
    QString tool = QStringLiteral("Historial_NA");
    card->Frm_evtToolClick(tool);
    EXPECT_TRUE(log.contains(QStringLiteral("No tiene permiso para realizar esta operación.")));
    // The fake program writes its command line to this file when it runs, so a missing file shows
    // that it was not started.
    EXPECT_FALSE(QFile::exists(QDir(G::gsExePath).filePath(QStringLiteral("ovHistorial.args"))));
}

TEST_P(MascotaCard, TheLabelsRecordSourceIsTheOwnersAddressOnce)
{
    // Two invoices for the same owner: a source that joined the invoices without removing repeats
    // would give the address twice and print two labels.
    G::Ado().Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura) VALUES (1, 20240301)"));
    G::Ado().Execute(QStringLiteral("INSERT INTO Facturas (nIdCliente, dFactura) VALUES (1, 20240302)"));
    const AdoRows rows = G::Ado().GetRows(Mascota::EtiquetaSql(2));
    // The outer size counts columns and the inner one rows, so this is one record of five fields;
    // field 0 is the owner's name and field 3 the town.
    ASSERT_EQ(rows.size(), 5);
    ASSERT_EQ(rows[0].size(), 1);
    EXPECT_EQ(vbText(rows[0][0]), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(vbText(rows[3][0]), QStringLiteral("Vigo"));
}

// ---- in the program ---------------------------------------------------------------

// The pet card the list opened, or nullptr.
Mascota* petCard(ClinicProgram& program)
{
    // Asks the list anew on each call, so it can also tell that a card has gone, when an older
    // pointer to it must no longer be used.
    return qobject_cast<Mascota*>(program.list().Cards()->Card(QStringLiteral("Mascota")));
}

TEST_P(MascotaCard, TheOwnersCardOpensUnderItsLockOrTheCardStaysAsItWas)
{
    ClinicProgram program;
    program.listAll();
    // The row can only be found once listAll has filled the grid. Pet 2 belongs to client 1, the
    // owner locked below.
    ASSERT_TRUE(program.select("IdM", 2));
    program.tool("M");
    Mascota* card = petCard(program);
    ASSERT_NE(card, nullptr);

    lockElsewhere(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 1);
    NoticeLog log;
    QString tool = QStringLiteral("Clientes_NA");
    card->Frm_evtToolClick(tool);
    ClinicProgram::settle();
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    // The same card object must still be open: when the owner's lock is refused, the pet card may
    // not have been closed in advance.
    EXPECT_EQ(petCard(program), card);
    EXPECT_EQ(program.clientCard(), nullptr);

    // A lock of a single blank counts as free, so the second try goes through.
    G::Ado().Execute(QStringLiteral("UPDATE Clientes SET sLock=' ' WHERE nIdCliente=1"));
    card->Frm_evtToolClick(tool);
    ClinicProgram::settle();
    ASSERT_NE(program.clientCard(), nullptr);
    // The pet card has been closed in favour of the owner's, so "card" must not be used from here
    // on; the lock on pet 2 has been given back as well.
    EXPECT_EQ(petCard(program), nullptr);
    EXPECT_EQ(G::gnIdMascota, 2);
    EXPECT_TRUE(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 1)
                    .startsWith(G::Universal().OS_ComputerName() + QLatin1Char('|')));
    EXPECT_EQ(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), 2), QString());
}

TEST_P(MascotaCard, ANewPetClosedAfterItsSaveIsTheListsSelectedRow)
{
    ClinicProgram program;
    program.listAll();
    program.tool("N");
    Mascota* card = petCard(program);
    ASSERT_NE(card, nullptr);
    child<QLineEdit>(card, "txtMascotaNombre_TX")->setText(QStringLiteral("Nala"));
    chooseById(child<QComboBox>(card, "cboCliente_SN"), 1);
    ASSERT_TRUE(card->Save());
    // Read before the card is closed, because closeCard destroys it.
    const qint32 id = card->IdMascota();
    program.closeCard(card);
    EXPECT_EQ(G::gnIdMascota, id);
    // The list was filled before this pet existed, so it has to take in the new row and also move
    // its selection there. Row -1 asks for the current row.
    EXPECT_EQ(program.list().gd->CellText(-1, QStringLiteral("IdM")), QString::number(id));
    EXPECT_EQ(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), id), QString());
}

TEST_P(MascotaCard, CtrlBClosesTheCardForANewSearch)
{
    ClinicProgram program;
    program.listAll();
    ASSERT_TRUE(program.select("IdM", 1));
    program.tool("M");
    Mascota* card = petCard(program);
    ASSERT_NE(card, nullptr);
    // Leaves a text in the list's search box; finding it empty at the end shows that the new
    // search really began.
    child<QLineEdit>(program.list(), "txtFiltroMascota_TX")->setText(QStringLiteral("Toby"));
    QString tool = QStringLiteral("B");
    card->Frm_evtToolClick(tool);
    ClinicProgram::settle();
    // The list may become the active window a little after the posted events are done, so the
    // event loop runs on for a moment before the checks.
    QTest::qWait(50);
    EXPECT_EQ(petCard(program), nullptr);
    // The list, active again, starts the new search: its name boxes emptied.
    EXPECT_FALSE(program.list().bNuevaBusqueda);
    EXPECT_EQ(child<QLineEdit>(program.list(), "txtFiltroMascota_TX")->text(), QString());
    EXPECT_EQ(lockOf(QStringLiteral("Mascotas"), QStringLiteral("nIdMascota"), 1), QString());
}

// The text of the preview a call shows (the preview closed at once), or
// nothing when none is shown.
template <class Call>
std::optional<QString> previewOf(Call call)
{
    std::optional<QString> text;
    // A preview is modal, so call() does not return while it is open. The timer fires inside the
    // preview's own event loop, copies its text and closes it, which lets call() return.
    QTimer::singleShot(0, [&] {
        if (auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget())) {
            text = viewer->sUltimoXmlEmitido;
            viewer->done(0);
        }
    });
    call();
    // When call() shows nothing, the timer is still waiting. It has to fire here, while "text"
    // exists, because its function refers to that local variable.
    QCoreApplication::processEvents();
    return text;
}

TEST_P(MascotaCard, TheLabelPreviewsTheOwnersAddressAndNothingForANewPet)
{
    // The report is read from the test's own temporary folder, so the paths must be set and the
    // file copied before the label is asked for.
    G::gsDataPath = m_root.filePath(QStringLiteral("Data"));
    G::gsReportsPath = m_root.filePath(QStringLiteral("Data/Reports"));
    QDir().mkpath(G::gsReportsPath);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/Etiqueta.xml"),
                            QDir(G::gsReportsPath).filePath(QStringLiteral("Etiqueta.xml"))));
    // A pet without a row has no owner to address, so no preview may appear.
    auto fresh = open(0);
    EXPECT_FALSE(previewOf([&] { fresh->Etiquetas_NA(); }).has_value());

    auto card = open(2);
    const std::optional<QString> label = previewOf([&] { card->Etiquetas_NA(); });
    // Ends the test here if there was no preview, as the loop below reads through the optional.
    ASSERT_TRUE(label.has_value());
    for (const char* text : {"Ana Ruiz", "Vigo", "Pontevedra"})
        EXPECT_TRUE(label->contains(QString::fromUtf8(text))) << text;
}

// ---- photo -------------------------------------------------------------------

TEST_P(MascotaCard, APhotoIsStoredAsJpegAtTheBoxSizeUnderThePetsNumber)
{
    // The number is filled with zeros to five digits, 7 giving 00007; a longer one such as 123456
    // is kept whole and not cut. The name has no extension.
    EXPECT_TRUE(Mascota::FotoPath(7).endsWith(QStringLiteral("/MAS00007")));
    EXPECT_TRUE(Mascota::FotoPath(123456).endsWith(QStringLiteral("/MAS123456")));

    const QString source = m_root.filePath(QStringLiteral("foto.png"));
    // At 4:3 the source has other proportions than the box, so a stored size of 143 by 137 shows
    // that the picture is fitted to the box whatever its shape.
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(source, "PNG"));

    auto card = open(2);
    card->FotoCargar(source);
    const QString photo = QDir(G::gsPicsPath).filePath(QStringLiteral("MAS00002"));
    ASSERT_TRUE(QFile::exists(photo));
    EXPECT_EQ(PicFormat32::FormatOf(photo), QStringLiteral("jpeg"));
    QImageReader reader(photo);
    // The file name has no extension to go by, so the reader must find the format from the
    // content.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.size(), QSize(143, 137));
    EXPECT_FALSE(child<ImageBox>(card, "imgFoto")->Picture().isNull());
    // Exactly one file in the folder: no working copy may be left beside the photo.
    EXPECT_EQ(QDir(G::gsPicsPath).entryList(QDir::Files), QStringList{QStringLiteral("MAS00002")});

    // The same box written at quality 65 gives the same bytes.
    QImage box(143, 137, QImage::Format_RGB32);
    // One plain colour stays the same under scaling, so a box painted directly can match the
    // stored photo byte for byte. With a detailed picture the way of scaling would change the
    // bytes.
    box.fill(Qt::red);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QImageWriter writer(&expected, "jpeg");
    writer.setQuality(65);
    ASSERT_TRUE(writer.write(box));
    QFile stored(photo);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), expected.data());
    // Closed before the photo is deleted below, since Windows can refuse to remove a file that is
    // still open.
    stored.close();

    // A card opened later shows it; deleting removes the file.
    card.reset();
    card = open(2);
    EXPECT_FALSE(child<ImageBox>(card, "imgFoto")->Picture().isNull());
    card->Foto(2);
    EXPECT_FALSE(QFile::exists(photo));
    EXPECT_TRUE(child<ImageBox>(card, "imgFoto")->Picture().isNull());
}

TEST_P(MascotaCard, APhotoNeedsASavedPetAndAPicture)
{
    NoticeLog log;
    // The photo's file name is made from the pet's number, which a new pet does not have yet;
    // hence the notice instead of a photo.
    auto fresh = open(0);
    fresh->Foto(0);
    EXPECT_TRUE(log.contains(QStringLiteral("Debe grabar la ficha antes de cargar la foto.")));

    const QString text = m_root.filePath(QStringLiteral("notas.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    f.close();
    // A saved pet this time, so the content of the file is the only reason left to refuse it.
    // Nothing may be written to the folder of photos.
    auto card = open(2);
    card->FotoCargar(text);
    EXPECT_TRUE(log.contains(QStringLiteral("El archivo elegido no contiene una imagen.")));
    EXPECT_TRUE(QDir(G::gsPicsPath).entryList(QDir::Files).isEmpty());
}

// ---- grids ---------------------------------------------------------------------

// Types a row into a grid's last (empty) row or into row nRow, and commits it.
void typeRow(CGrid& gd, qint32 nRow, const QStringList& cells, qint16 nOperation)
{
    // cells[0] goes to grid column 2, cells[1] to column 3 and so on. A null QString() leaves its
    // cell as it is, while an empty but non-null text would clear it. The operation is 0 to add, 2
    // to edit and 1 to delete.
    FlexGrid* fg = gd.Fg();
    // Throw_RecOperation is not told a row, so the grid's current row has to be set first.
    fg->setRow(nRow);
    for (int i = 0; i < cells.size(); ++i)
        if (!cells[i].isNull())
            fg->setTextMatrix(nRow, i + 2, cells[i]);
    gd.Throw_RecOperation(nOperation);
}

TEST_P(MascotaCard, WeightsAreAddedOnlyCompleteAndEditedAndDeletedForThePet)
{
    auto card = open(2);
    CGrid& gd = *card->Grids()->gd_Peso;
    ASSERT_TRUE(gd.Enabled());
    ASSERT_TRUE(gd.EmptyGrid());

    // The weight is left out, so the row is incomplete and must not reach the table.
    typeRow(gd, gd.Rows() - 1, {QStringLiteral("01/03/2024"), QString(), QStringLiteral("En ayunas")}, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MascotasPesos")), QStringLiteral("0"));

    // The Spanish session writes decimals with a comma: "4,5" has to be stored as the number 4.5.
    typeRow(gd, gd.Rows() - 1, {QStringLiteral("01/03/2024"), QStringLiteral("4,5"), QStringLiteral("En ayunas")}, 0);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MascotasPesos")), QStringLiteral("1"));
    // The date typed day first is looked up as a whole number, year first, which also proves its
    // conversion.
    const QString row = QStringLiteral(" FROM MascotasPesos WHERE nIdMascota=2 AND dPeso=20240301");
    EXPECT_EQ(value(QStringLiteral("SELECT sObservaciones") + row), QStringLiteral("En ayunas"));
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT nPeso") + row), 4.5);
    EXPECT_EQ(gd.RecordsQy(), 1);
    const qint32 id = gd.nId(rp_Current);
    EXPECT_GT(id, 0);

    // Goes to the saved record, so that the edit does not land on the empty last row.
    gd.nId_Go(go_FirstInRs);
    // Only the weight is given. The query still finds the row by its date afterwards, so the
    // untouched cells were kept.
    typeRow(gd, gd.Row(), {QString(), QStringLiteral("4,8"), QString()}, 2);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT nPeso") + row), 4.8);

    gd.nId_Go(go_FirstInRs);
    gd.Throw_RecOperation(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MascotasPesos")), QStringLiteral("0"));
}

TEST_P(MascotaCard, ProductsRowsShowInvoicedAndDeletedProductsAndStoreThePickedOne)
{
    CAdo& ado = G::Ado();
    // Three rows: one already invoiced, one whose product 99 does not exist, and one of pet 1. The
    // card of pet 2 must show the first two and leave out the third.
    ado.Execute(QStringLiteral("INSERT INTO MascotasProdServ (dFactura, nIdMascota, nIdProductoServicio, sConclusion, "
                               "nIdFactura) VALUES (20240301, 2, 1, 'Sin reacción', 9)"));
    ado.Execute(QStringLiteral("INSERT INTO MascotasProdServ (dFactura, nIdMascota, nIdProductoServicio, sConclusion) "
                               "VALUES (20240302, 2, 99, 'Producto borrado')"));
    ado.Execute(QStringLiteral("INSERT INTO MascotasProdServ (dFactura, nIdMascota, nIdProductoServicio) "
                               "VALUES (20240303, 1, 1)"));
    auto card = open(2);
    MascotaGrids& grids = *card->Grids();
    CGrid& gd = *grids.gd_ProdServ;
    ASSERT_EQ(gd.RecordsQy(), 2);
    EXPECT_EQ(grids.lblGd_ProdServ->text(), QStringLiteral(" L: 0001/0002 P: 0001/0001"));
    FlexGrid* fg = gd.Fg();
    QStringList shown;
    // Row 0 holds the headings, so the records start at 1. Columns 2 to 4 are date, product and
    // conclusion; the product that no longer exists leaves its cell empty.
    for (qint32 r = 1; r <= 2; ++r)
        shown << fg->TextMatrix(r, 2) + QLatin1Char('|') + fg->TextMatrix(r, 3) + QLatin1Char('|') + fg->TextMatrix(r, 4);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("01/03/2024|Vacuna|Sin reacción"),
                                  QStringLiteral("02/03/2024||Producto borrado")}));

    // Two entries are called "Baño": the one picked in the combo is stored.
    emit gd.evtComboDropDown(3);
    QComboBox* combo = gd.cb();
    // The index 2 used below is the third entry, expected to be product 3, the second "Baño".
    ASSERT_EQ(combo->count(), 3);
    const qint32 last = gd.Rows() - 1;
    fg->setRow(last);
    // The list's item under the pointer, then the click.
    emit combo->highlighted(2);
    combo->setCurrentIndex(2);
    // The text "Baño" alone fits products 2 and 3; the entry picked in the combo decides, so 3
    // must be stored.
    typeRow(gd, last, {QStringLiteral("05/03/2024"), QStringLiteral("Baño"), QStringLiteral("Bien")}, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdProductoServicio FROM MascotasProdServ WHERE sConclusion='Bien'")),
              QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdMascota FROM MascotasProdServ WHERE sConclusion='Bien'")),
              QStringLiteral("2"));

    // Editing the conclusion keeps the product; a name two entries bear,
    // typed without a pick, is refused.
    const qint32 bien = value(QStringLiteral("SELECT nIdMascotasProdServ FROM MascotasProdServ WHERE sConclusion='Bien'"))
                            .toInt();
    gd.FFO_Find(1, QString::number(bien), true);
    // The edits below write to the current row, so the test stops unless that is the row just
    // added.
    ASSERT_EQ(gd.nId(rp_Current), bien);
    // The product cell is left alone. Its text is still the ambiguous "Baño", so the save must
    // keep the stored id 3 instead of looking the name up again.
    typeRow(gd, gd.Row(), {QString(), QString(), QStringLiteral("Muy bien")}, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdProductoServicio FROM MascotasProdServ WHERE nIdMascotasProdServ=")
                    + QString::number(bien)),
              QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT sConclusion FROM MascotasProdServ WHERE nIdMascotasProdServ=")
                    + QString::number(bien)),
              QStringLiteral("Muy bien"));

    // A name typed in full is its entry when it is the only one of that name.
    typeRow(gd, gd.Row(), {QString(), QStringLiteral("Vacuna"), QString()}, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdProductoServicio FROM MascotasProdServ WHERE nIdMascotasProdServ=")
                    + QString::number(bien)),
              QStringLiteral("1"));
    NoticeLog log;
    // This time the name is typed and nothing is picked, so it fits two products. The whole row is
    // refused: "Cambio", typed along with it, must not be stored either.
    typeRow(gd, gd.Row(), {QString(), QStringLiteral("Baño"), QStringLiteral("Cambio")}, 2);
    EXPECT_TRUE(log.contains(QStringLiteral("No se encontró el valor de la columna")));
    EXPECT_EQ(value(QStringLiteral("SELECT sConclusion FROM MascotasProdServ WHERE nIdMascotasProdServ=")
                    + QString::number(bien)),
              QStringLiteral("Muy bien"));

    // Finds the record again by its id in column 1, so that the delete does not depend on where
    // the refused edit left the grid.
    gd.FFO_Find(1, QString::number(bien), true);
    gd.Throw_RecOperation(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MascotasProdServ WHERE nIdMascotasProdServ=")
                    + QString::number(bien)),
              QStringLiteral("0"));
}

// The first pair of numbers goes after L and the second after P, each filled to four digits: 3 and
// 12 give "0003/0012". Zeros are written out too, so an empty grid still has a full label.
TEST(MascotaGridsText, ThePositionLabelCountsInFourDigits)
{
    EXPECT_EQ(MascotaGrids::RecInfoText(3, 12, 1, 1), QStringLiteral(" L: 0003/0012 P: 0001/0001"));
    EXPECT_EQ(MascotaGrids::RecInfoText(0, 0, 0, 0), QStringLiteral(" L: 0000/0000 P: 0000/0000"));
}

// Runs each MascotaCard test once per engine. The values are written as qint16 because that is the
// parameter type of ClinicFixture.
INSTANTIATE_TEST_SUITE_P(Engines, MascotaCard, ::testing::Values(qint16(0), qint16(1)));

} // namespace
