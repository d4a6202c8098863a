// The specialty sheets on both engines: every field of each sheet's table
// written and read back by a new sheet, the lengths, a consult, the combos'
// lists of stored values, the tools, and Escape.
#include "CnsCardiologia.h"
#include "CnsDermatologia.h"
#include "CnsHospitalizacion.h"
#include "CnsOdontologia.h"
#include "CnsOftalmologia.h"
#include "ConsultaSheets.h"
#include "ConsultasInformes.h"
#include "ConsultasFixture.h"
#include "ViewerRecorder.h"

#include "GConsultas.h"

#include "CardLock.h"
#include "G.h"

#include "ImageBox.h"
#include "PictureBox.h"
#include "VbColor.h"

#include "PicFormat32.h"

#include "CGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRadioButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Reads a control as text whatever its kind, so that one loop can compare all the fields of a
// sheet. A check box reads "1" or "0", the spelling valueFor gives it. A null pointer or another
// kind of widget gives an empty string; valueFor never returns one, so a control that is missing
// fails the round trip instead of passing unnoticed.
QString textOf(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

// Counterpart of textOf. Setting a value from code also works on a disabled control, which the
// consult test uses to plant a change that must not be stored. For a combo the edit line is set,
// so the value need not be in its list. A null or unknown widget is skipped silently and shows
// only when it is read back.
void setText(QWidget* w, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(value);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(value);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(value);
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(value == QLatin1String("1"));
}

// A value that fills the field to its limit, with a quote in it; a field
// without limit takes 300 characters; check boxes alternate so that two
// columns swapped show.
QString valueFor(const CampoHoja& campo, int n)
{
    // The number n is the field's position in the sheet's definition, so neighbouring fields get
    // different values. Dates run over the days 10 to 19 (n = 23 gives 13/05/2024), and numbers
    // start at 1, so that a number left at zero shows.
    switch (campo.tipo) {
    case TipoCampo::Casilla:
        return n % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
    case TipoCampo::Fecha:
        return QStringLiteral("%1/05/2024").arg(10 + n % 10);
    case TipoCampo::Numero:
        return QString::number(n + 1);
    default:
        break;
    }
    const int length = HojaEspecialidad::Longitud(campo);
    // The position comes first so that it survives the cut and tells which field a stored text
    // came from: with n = 9 and a limit of 50 the value is 9, O and a quote, then 47 x's.
    const QString head = QString::number(n) + QStringLiteral("O\"");
    return (head + QString(length > 0 ? length : 300, QLatin1Char('x'))).left(length > 0 ? length : 300);
}

using Maker = std::function<HojaEspecialidad*(const ConsultaContexto&)>;

// Gives every sheet class the one signature of Maker, so that open and roundTrip can take the
// sheet as an argument. The raw pointer belongs to the caller; open puts it into a unique_ptr at
// once.
template <class Sheet>
HojaEspecialidad* hoja(const ConsultaContexto& contexto)
{
    return new Sheet(contexto);
}

class HojasEspecialidad : public ConsultasFixture
{
protected:
    // The names the list's pickers give the sheets opened next.
    QString sMascota;
    // Both names are empty unless a test sets them. open copies them into the context, so they
    // have to be set before it is called.
    QString sCliente;

    // The sheet is shown at a fixed size and the pending events are run before it is returned,
    // because the tests type, draw and read visibility on it. Without other arguments the pet is
    // number 1 and a dog. No specialty is passed on to the context, so the test of a new
    // consultation, which needs one, builds its sheet itself.
    std::unique_ptr<HojaEspecialidad> open(const Maker& make, qint32 nIdConsulta, eRecOperation operation,
                                           qint32 nIdMascota = 1, const QString& sEspecie = QStringLiteral("Canina"))
    {
        ConsultaContexto c = contexto(nIdConsulta, operation, nIdMascota);
        c.sEspecie = sEspecie;
        c.sMascota = sMascota;
        c.sCliente = sCliente;
        std::unique_ptr<HojaEspecialidad> sheet(make(c));
        sheet->resize(1100, 720);
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }

    // Counts rather than asks for existence, so that a save which inserts twice shows as 2.
    qint32 rows(const char* table, qint32 nIdConsulta)
    {
        return number(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)
                      + QStringLiteral(" WHERE nIdConsulta=") + QString::number(nIdConsulta));
    }

    // Every field of the sheet filled, saved, and read back by a new sheet.
    void roundTrip(const Maker& make, qint32 nEspecialidad)
    {
        const qint32 consulta = addConsulta(1, nEspecialidad);
        auto sheet = open(make, consulta, rop_Edit);
        // Kept by value because the second loop still walks the fields after the sheet that gave
        // them has been destroyed.
        const DefinicionHoja def = sheet->Definicion();
        int n = 0;
        // n has to advance by one for each field in both loops, in the same order, since the
        // expected value is not remembered but computed again from the position.
        for (const CampoHoja& campo : def.campos)
            setText(sheet->Control(QString::fromLatin1(campo.control)), valueFor(campo, n++));
        ASSERT_TRUE(sheet->Guardar());
        ASSERT_TRUE(sheet->Guardar());  // the second save updates the same row
        EXPECT_EQ(rows(def.tabla, consulta), 1);
        // The first sheet goes before the second is opened: its lock on the consultation is
        // released, and what the next one shows can come only from the database, not from widgets
        // still alive.
        sheet.reset();

        sheet = open(make, consulta, rop_Edit);
        n = 0;
        for (const CampoHoja& campo : def.campos) {
            EXPECT_EQ(textOf(sheet->Control(QString::fromLatin1(campo.control))), valueFor(campo, n++))
                << campo.control << " " << campo.columna;
        }
        // Saving a sheet also sets the pet's last visit to the working date. Tests of refused
        // saves and of consults look at the same column to prove that nothing was written.
        EXPECT_EQ(number(QStringLiteral("SELECT dUltimaVisita FROM Mascotas WHERE nIdMascota=1")), G::gnWorkDate);
    }
};

TEST_P(HojasEspecialidad, CardiologyKeepsEveryFieldOfItsTable)
{
    roundTrip(hoja<CnsCardiologia>, 2);
}

TEST_P(HojasEspecialidad, DermatologyKeepsEveryFieldOfItsTableTheCrossedCombosIncluded)
{
    roundTrip(hoja<CnsDermatologia>, 3);
    // The combo beside " Distribución" edits sDistribucion.
    EXPECT_EQ(text(QStringLiteral("SELECT sDistribucion FROM CnsDermatologia")).left(3), QStringLiteral("9O\""));
}

TEST_P(HojasEspecialidad, OdontologyKeepsEveryFieldOfItsTable)
{
    roundTrip(hoja<CnsOdontologia>, 4);
}

// Text set from code passes by the limit that stops typing, as a long paste would, so 51
// characters reach Guardar in a field of 50. Guardar has to refuse the whole sheet, write no row
// and bring the field's tab to the front. With exactly 50 the same sheet saves.
TEST_P(HojasEspecialidad, ALongerPasteIsRefusedAtSaveAndANewSheetWritesNoRowUntilSaved)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open(hoja<CnsCardiologia>, consulta, rop_Edit);
    // Opening a sheet for editing must not create its row. If it did, a sheet closed without
    // saving would leave an empty row behind.
    EXPECT_EQ(rows("CnsCardiologia", consulta), 0);
    setText(sheet->Control(QStringLiteral("tEcg3_TX")), QString(51, QLatin1Char('e')));
    EXPECT_FALSE(sheet->Guardar());
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);  // the tab of the refused field shows
    EXPECT_EQ(rows("CnsCardiologia", consulta), 0);
    setText(sheet->Control(QStringLiteral("tEcg3_TX")), QString(50, QLatin1Char('e')));
    // The observations of the first tab are a memo: no limit.
    setText(sheet->Control(QStringLiteral("tExploracionObservaciones_TX")), QString(2000, QLatin1Char('m')));
    EXPECT_TRUE(sheet->Guardar());
    EXPECT_EQ(text(QStringLiteral("SELECT mObservaciones FROM CnsCardiologia WHERE nIdConsulta=")
                   + QString::number(consulta)).size(),
              2000);
}

TEST_P(HojasEspecialidad, TypingStopsAtTheFieldsLimit)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open(hoja<CnsCardiologia>, consulta, rop_Edit);
    // The field lies on the second tab, which has to be the current one before it can take the
    // focus and the keystrokes.
    sheet->Tabs()->setCurrentIndex(1);
    auto* field = qobject_cast<QLineEdit*>(sheet->Control(QStringLiteral("tEcg1_TX")));
    field->setFocus();
    // Ten keystrokes more than each limit are typed, 60 for 50 here and 210 for 200 in the memo.
    // The excess is dropped as it is typed, so the user never gets to the refusal at the save.
    QTest::keyClicks(field, QString(60, QLatin1Char('a')));
    EXPECT_EQ(field->text().size(), 50);
    auto* memo = qobject_cast<QPlainTextEdit*>(sheet->Control(QStringLiteral("tDiagnosticoECG_TX")));
    memo->setFocus();
    QTest::keyClicks(memo, QString(210, QLatin1Char('d')));
    EXPECT_EQ(memo->toPlainText().size(), 200);
}

TEST_P(HojasEspecialidad, AConsultShowsTheValuesDisabledWithUsableTabsAndWritesNothing)
{
    const qint32 consulta = addConsulta(1, 2);
    // The row is written directly with SQL, so that the values shown do not depend on the sheet's
    // own save.
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("INSERT INTO CnsCardiologia (nIdConsulta, sRitmo, bTosDiurna) VALUES (")
                                 + QString::number(consulta) + QStringLiteral(", 'Sinusal', TRUE)")));
    auto sheet = open(hoja<CnsCardiologia>, consulta, rop_Consult);
    auto* ritmo = sheet->Control(QStringLiteral("tEcg1_TX"));
    EXPECT_EQ(textOf(ritmo), QStringLiteral("Sinusal"));
    EXPECT_EQ(textOf(sheet->Control(QStringLiteral("kTosDiurna_TX"))), QStringLiteral("1"));
    EXPECT_FALSE(ritmo->isEnabled());
    EXPECT_FALSE(sheet->Control(QStringLiteral("cboTos_TX"))->isEnabled());
    EXPECT_TRUE(sheet->Tabs()->isEnabled());
    // Changing the tab must neither be blocked by the consult nor enable the fields again; hence
    // the second look at the same control afterwards.
    sheet->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    EXPECT_FALSE(ritmo->isEnabled());

    // Plants a change that a user could not type, so that a save slipping through in any of the
    // next steps would show in the stored value.
    setText(ritmo, QStringLiteral("Otro"));
    ViewerRecorder recorder;
    // The true returned by RunTool does not mean that something was saved: in a consult Guardar
    // itself returns false. The proof that nothing was written is the stored text and the pet's
    // last visit, read after the sheet is closed.
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("G")));
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("P")));
    EXPECT_EQ(recorder.calls().size(), 1);  // the report alone
    sheet->close();
    EXPECT_EQ(text(QStringLiteral("SELECT sRitmo FROM CnsCardiologia WHERE nIdConsulta=") + QString::number(consulta)),
              QStringLiteral("Sinusal"));
    EXPECT_NE(number(QStringLiteral("SELECT dUltimaVisita FROM Mascotas WHERE nIdMascota=1")), G::gnWorkDate);
}

TEST_P(HojasEspecialidad, ThePreviewSavesFirstThenShowsTheSheetsReport)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open(hoja<CnsCardiologia>, consulta, rop_Edit);
    setText(sheet->Control(QStringLiteral("cboTos_TX")), QStringLiteral("Seca"));
    // The recorder has to exist before the tool runs in order to catch the report. The test never
    // calls Guardar, so finding the new value in the table shows that the preview saved by itself.
    ViewerRecorder recorder;
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("Informe_NA")));
    ASSERT_EQ(recorder.calls().size(), 1);
    EXPECT_EQ(recorder.last().sFileName, ConsultasInformes::CnsCardiologiaTexts(consulta).texts.sFileName);
    EXPECT_EQ(text(QStringLiteral("SELECT sTos FROM CnsCardiologia WHERE nIdConsulta=") + QString::number(consulta)),
              QStringLiteral("Seca"));
}

TEST_P(HojasEspecialidad, TheCaptionIsThePetAndTheClientCutToThirtyCharacters)
{
    // The limit holds for the whole caption, not for the client's name: "Misi / " takes 7
    // characters, so 23 of the name's 33 are left, which ends it at "Fu".
    sMascota = QStringLiteral("Misi");
    sCliente = QStringLiteral("Ana Ruiz Gómez de la Fuente Larga");
    auto sheet = open(hoja<CnsCardiologia>, addConsulta(2, 2), rop_Edit, 2);
    // The activation is sent by hand, so the test does not depend on the window system giving the
    // sheet the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(sheet.get(), &activate);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Misi / Ana Ruiz Gómez de la Fu"));
}

TEST_P(HojasEspecialidad, EscapeClosesWithoutSavingOrAsking)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open(hoja<CnsCardiologia>, consulta, rop_Edit);
    auto* field = sheet->Control(QStringLiteral("cboPostura_TX"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Decubito"));
    // The key goes to the field that has the focus, not to the sheet, since that is where the user
    // is when pressing it. It still has to close the sheet, with the typed text dropped and no row
    // written.
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(rows("CnsCardiologia", consulta), 0);
}

// The sheet of a new consultation writes nothing until its first save; that
// save writes the consultation (specialty, working date, pet and client) and
// its sheet row once, under this computer's lock, and the sketch under the
// new consultation's number.
TEST_P(HojasEspecialidad, ANewConsultationIsWrittenByTheSheetsFirstSaveOnly)
{
    // Consultation number 0 says that there is none yet; 2 is the pet and 3 the specialty, which
    // the saved row is checked against below.
    const ConsultaContexto nueva = contexto(0, rop_Insert, 2, 3);
    const auto make = [&nueva]() {
        std::unique_ptr<HojaEspecialidad> sheet(new CnsDermatologia(nueva));
        sheet->resize(1100, 720);
        sheet->show();
        QApplication::processEvents();
        return sheet;
    };
    // Counts are compared with those taken before the first sheet opens, so the test does not care
    // how many consultations the fixture has already put in.
    const qint32 before = number(QStringLiteral("SELECT COUNT(*) FROM Consultas"));
    const qint32 sheetRows = number(QStringLiteral("SELECT COUNT(*) FROM CnsDermatologia"));
    auto sheet = make();
    EXPECT_EQ(sheet->IdConsulta(), 0);
    sheet.reset();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas")), before) << "closed unsaved";
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsDermatologia")), sheetRows);
    // A sheet without a consultation has nothing to lock, so closing it unsaved leaves no lock
    // held either.
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());

    sheet = make();
    const CampoHoja* texto = nullptr;
    // The first text field of the definition serves as the sample, so the test names no control or
    // column and goes on working when the sheet's fields are reordered.
    for (const CampoHoja& campo : sheet->Definicion().campos)
        if (!texto && campo.tipo == TipoCampo::Texto)
            texto = &campo;
    ASSERT_NE(texto, nullptr);
    setText(sheet->Control(QString::fromLatin1(texto->control)), QStringLiteral("Prurito"));
    ASSERT_TRUE(sheet->Guardar());
    const qint32 id = sheet->IdConsulta();
    ASSERT_GT(id, 0);
    // After the first save the sheet must keep the number it was given and update from then on. If
    // it still took itself for new, this second save would add another consultation, and the
    // counts below would be one too high.
    ASSERT_TRUE(sheet->Guardar());
    EXPECT_EQ(sheet->IdConsulta(), id);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas")), before + 1);
    EXPECT_EQ(rows("CnsDermatologia", id), 1);
    const QString where = QStringLiteral(" FROM Consultas WHERE nIdConsulta=") + QString::number(id);
    EXPECT_EQ(number(QStringLiteral("SELECT nEspecialidad") + where), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT dConsulta") + where), G::gnWorkDate);
    EXPECT_EQ(number(QStringLiteral("SELECT nIdMascota") + where), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT nIdCliente") + where), nueva.nIdCliente);
    EXPECT_EQ(text(QStringLiteral("SELECT ") + QLatin1String(texto->columna) + QStringLiteral(" FROM CnsDermatologia "
                                                                                        "WHERE nIdConsulta=")
                   + QString::number(id)),
              QStringLiteral("Prurito"));
    // The lock is stored in the consultation's own row as the computer's name, a bar and more
    // text, so only the beginning is compared.
    EXPECT_TRUE(text(QStringLiteral("SELECT sLock") + where).startsWith(ComputerNameRead() + QLatin1Char('|')));
    const QString sketch = ConsultasInformes::Croquis(G::gsPicsPath,
                                                      QString::fromLatin1(sheet->Definicion().croquis[0].prefijo), id);
    // The sketch's path is built from the consultation's number, which is 0 until the save. The
    // sheet therefore has to take up the new number before the sketch is written, or the file
    // would be stored under 0.
    EXPECT_EQ(sheet->CroquisFile(0), sketch);
    EXPECT_TRUE(QFile::exists(sketch));
    EXPECT_EQ(number(QStringLiteral("SELECT dUltimaVisita FROM Mascotas WHERE nIdMascota=2")), G::gnWorkDate);
    sheet.reset();
    // Destroying the sheet gives the lock back. The text is trimmed because only its being blank
    // counts.
    EXPECT_EQ(text(QStringLiteral("SELECT sLock") + where).trimmed(), QString());
}

TEST_P(HojasEspecialidad, CombosListTheTrimmedNonEmptyValuesOfTheirOwnColumn)
{
    // The four rows belong to no consultation and mix the cases: a value with blanks around it, an
    // empty string, a null and plain values, placed differently in the two columns so that a combo
    // reading its neighbour's column shows.
    for (const char* values : {"(NULL, ' Seca ', 'Rosadas')", "(NULL, '', 'Pálidas')", "(NULL, 'Productiva', NULL)",
                               "(NULL, NULL, NULL)"}) {
        ASSERT_TRUE(G::Ado().Execute(QStringLiteral("INSERT INTO CnsCardiologia (nIdConsulta, sTos, sMucosas) VALUES ")
                                     + QString::fromUtf8(values)));
    }
    auto sheet = open(hoja<CnsCardiologia>, addConsulta(1, 2), rop_Edit);
    // Collects a combo's list as a set, so the order is not checked. The current text has to be
    // empty as well: a combo that selected its first entry on filling would put a value into the
    // sheet that nobody chose, and the next save would store it.
    const auto items = [&](const char* name) {
        auto* combo = qobject_cast<QComboBox*>(sheet->Control(QString::fromLatin1(name)));
        QSet<QString> listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        EXPECT_EQ(combo->currentText(), QString()) << name;
        return listed;
    };
    EXPECT_EQ(items("cboTos_TX"), (QSet<QString>{QStringLiteral("Seca"), QStringLiteral("Productiva")}));
    EXPECT_EQ(items("cboMucosas_TX"), (QSet<QString>{QStringLiteral("Rosadas"), QStringLiteral("Pálidas")}));
    // This combo's own column is null in all the rows, so its list stays empty although the table
    // has rows.
    EXPECT_TRUE(items("cboPostura_TX").isEmpty());
}

TEST_P(HojasEspecialidad, OphthalmologyKeepsEveryFieldOfItsTable)
{
    roundTrip(hoja<CnsOftalmologia>, 5);
}

TEST_P(HojasEspecialidad, HospitalisationKeepsEveryFieldOfItsTable)
{
    roundTrip(hoja<CnsHospitalizacion>, 1);
}

// ---- hospitalisation -----------------------------------------------------------

struct DiasCase
{
    const char* ingreso;
    const char* alta;
    // No value means that the days cannot be counted, which is different from 0, a counted result.
    std::optional<qint32> dias;
};

TEST(CnsHospitalizacionDias, BothDaysCountAndATextThatIsNoDateCountsAsEmpty)
{
    // The count is the difference in days plus one. From 30/04 to 02/05 the days 30, 1 and 2 make
    // 3; a discharge on the day before the admission gives 0; 28/02 to 01/03 gives 3 in the leap
    // year 2024. An empty date mask and 31/02 are no dates and give no value.
    const DiasCase cases[] = {
        {"10/05/2024", "10/05/2024", 1},
        {"30/04/2024", "02/05/2024", 3},
        {"10/05/2024", "09/05/2024", 0},
        {"28/02/2024", "01/03/2024", 3},
        {"31/12/2023", "01/01/2024", 2},
        {"10/05/2024", "", std::nullopt},
        {"", "10/05/2024", std::nullopt},
        {"10/05/2024", "  /  /    ", std::nullopt},
        {"31/02/2024", "01/03/2024", std::nullopt},
        {"mañana", "10/05/2024", std::nullopt},
    };
    for (const DiasCase& c : cases) {
        EXPECT_EQ(CnsHospitalizacion::Dias(QString::fromUtf8(c.ingreso), QString::fromUtf8(c.alta)), c.dias)
            << c.ingreso << " - " << c.alta;
    }
}

TEST_P(HojasEspecialidad, TheDaysLabelFollowsTheDatesAndStaysWhenADateIsClearedOrNoDate)
{
    auto made = open(hoja<CnsHospitalizacion>, addConsulta(1, 1), rop_Edit);
    auto* sheet = static_cast<CnsHospitalizacion*>(made.get());
    auto* label = qobject_cast<QLabel*>(sheet->Control(QStringLiteral("lDiasHospitalizado_NU")));
    setText(sheet->Control(QStringLiteral("tIngreso_LD")), QStringLiteral("30/04/2024"));
    setText(sheet->Control(QStringLiteral("tAlta_LD")), QStringLiteral("02/05/2024"));
    // The dates are set from code, so the calculation is called here directly and not through the
    // user's leaving the field.
    sheet->DiasHospitalizado();
    EXPECT_EQ(label->text(), QStringLiteral("3"));
    // Where Dias gives no value the label is left as it is: it keeps the 3 from the last valid
    // pair and is neither cleared nor set to 0.
    for (const char* alta : {"", "99/99/2024"}) {
        setText(sheet->Control(QStringLiteral("tAlta_LD")), QString::fromLatin1(alta));
        sheet->DiasHospitalizado();  // the program goes on
        EXPECT_EQ(label->text(), QStringLiteral("3")) << alta;
    }
}

TEST_P(HojasEspecialidad, TreatmentsAreWrittenByTheGridRefusedWithoutTheirRequiredCellsAndDeletedAfterTheQuestion)
{
    // Suero is entered twice on purpose, as products 1 and 3. The grid holds only the name, so the
    // save has to choose, and the check further down expects 1.
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral(
        "INSERT INTO ProductosServicios (sProductoServicio) VALUES ('Suero'), ('Amoxicilina'), ('Suero')")));
    const qint32 consulta = addConsulta(1, 1);
    auto made = open(hoja<CnsHospitalizacion>, consulta, rop_Edit);
    auto* sheet = static_cast<CnsHospitalizacion*>(made.get());
    CGrid& gd = *sheet->gd;
    // The last row of the grid is the one that takes a new treatment. Columns 2, 3 and 4 hold the
    // date, the hour and the product; the required cells are complete only when the hour is filled
    // in as well.
    const qint32 last = gd.Rows() - 1;
    gd.Page_RowSelect(last);
    gd.setCellText(last, 2, QStringLiteral("10/05/2024"));
    gd.setCellText(last, 4, QStringLiteral("Suero"));
    EXPECT_TRUE(gd.ColRequired_EmptyExists());  // no hour
    gd.setCellText(last, 3, QStringLiteral("09:30"));
    EXPECT_FALSE(gd.ColRequired_EmptyExists());
    const QStringList cells = {QStringLiteral("50 ml/h"), QStringLiteral("38,5"), QStringLiteral("d'urgència"),
                               QStringLiteral("Ayuno")};
    for (qint32 i = 0; i < cells.size(); ++i)
        gd.setCellText(last, 5 + i, cells[i]);
    bool ok = false;
    // The grid's signal is emitted by hand in place of the user's leaving the row. ok is the
    // handler's answer, passed by reference; it starts as false, so a handler that never ran could
    // not pass for a success.
    emit gd.evtRecInsert(last, ok);
    ASSERT_TRUE(ok);
    const QString where = QStringLiteral(" FROM CnsHospitalizacionTratamiento WHERE nIdConsulta=") + QString::number(consulta);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*)") + where), 1);
    // The grid shows 10/05/2024 and 09:30, while the table holds the numbers 20240510 and 930, the
    // hour being 9 * 100 + 30. The hour is compared as a number, so its stored form may differ in
    // leading zeros.
    EXPECT_EQ(text(QStringLiteral("SELECT dEstadia") + where), QStringLiteral("20240510"));
    EXPECT_EQ(text(QStringLiteral("SELECT hEstadia") + where).toInt(), 930);
    EXPECT_EQ(number(QStringLiteral("SELECT nIdProductoServicio") + where), 1);  // the first of that name
    EXPECT_EQ(text(QStringLiteral("SELECT sObservacionesTratamiento") + where), QStringLiteral("d'urgència"));
    made.reset();

    // Escape after the grid wrote the treatment: the treatment stays.
    made = open(hoja<CnsHospitalizacion>, consulta, rop_Edit);
    sheet = static_cast<CnsHospitalizacion*>(made.get());
    ASSERT_GE(sheet->gd->Rows(), 2);
    EXPECT_EQ(sheet->gd->CellText(1, 4), QStringLiteral("Suero"));
    // The grid bar: its images by index, the print shown third, the record label kept up.
    ASSERT_EQ(sheet->ImgGd_NR.size(), 11);
    QLayout* bar = sheet->ImgGd_NR[10]->parentWidget()->layout();
    // Positions count from 0, so 2 is the third place. The print image, number 10 in the list,
    // sits there and pushes image 2 on to position 3, so an index in the list is not a position in
    // the bar.
    EXPECT_EQ(bar->indexOf(sheet->ImgGd_NR[10]), 2);
    EXPECT_EQ(bar->indexOf(sheet->ImgGd_NR[2]), 3);
    EXPECT_TRUE(sheet->lGd->text().startsWith(QStringLiteral("  L: 000"))) << sheet->lGd->text().toStdString();
    sheet->gd->Page_RowSelect(1);
    // Sets in advance the answer to the question the delete asks, since nobody is there to click.
    // ok is still true from the insert, so the handler has to set it to false when the answer is
    // no, and the row has to stay.
    Notice::setUnattendedAnswer(QMessageBox::No);
    emit sheet->gd->evtRecDelete(1, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*)") + where), 1);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    emit sheet->gd->evtRecDelete(1, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*)") + where), 0);
}

// A treatment whose change cannot be written (a date that is none, an
// engine that refuses the table) is not reported as saved and keeps what
// was stored.
TEST_P(HojasEspecialidad, AnEditedTreatmentThatCannotBeWrittenIsNotReportedAsSaved)
{
    const qint32 consulta = addConsulta(1, 1);
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("INSERT INTO CnsHospitalizacionTratamiento (nIdConsulta, dEstadia, "
                                                "hEstadia, sDosis) VALUES (")
                                 + QString::number(consulta) + QStringLiteral(", 20240510, 930, '5 ml')")));
    const QString where = QStringLiteral(" FROM CnsHospitalizacionTratamiento WHERE nIdConsulta=") + QString::number(consulta);
    const struct {
        bool engineRefuses;
        const char* fecha;
        const char* shown;
    } cases[] = {
        {false, "31/02/2024", "Fecha no válida en la columna"},
        {true, "11/05/2024", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fecha);
        // With the table refusing writes and a date that is valid, the failure can come only from
        // the engine and not from the check of the date.
        if (c.engineRefuses)
            refuseWritesTo(QStringLiteral("CnsHospitalizacionTratamiento"));
        auto made = open(hoja<CnsHospitalizacion>, consulta, rop_Edit);
        CGrid& gd = *static_cast<CnsHospitalizacion*>(made.get())->gd;
        ASSERT_GE(gd.Rows(), 2);
        gd.Page_RowSelect(1);
        gd.setCellText(1, 2, QString::fromUtf8(c.fecha));
        gd.setCellText(1, 5, QStringLiteral("9 ml"));
        NoticeLog log;
        // Starts as true, the opposite of what is expected, so that a handler which fails without
        // touching it is caught.
        bool ok = true;
        emit gd.evtRecEdit(1, 5, ok);
        EXPECT_FALSE(ok);
        // An empty text means that no particular message is expected for the case; only the answer
        // and the stored row are checked.
        if (*c.shown) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.shown))) << log.text().toStdString();
        }
        // The dose was a valid change, but it must not be stored on its own: the treatment is
        // written whole or not at all.
        EXPECT_EQ(text(QStringLiteral("SELECT dEstadia") + where), QStringLiteral("20240510"));
        EXPECT_EQ(text(QStringLiteral("SELECT sDosis") + where), QStringLiteral("5 ml"));
    }
}

TEST_P(HojasEspecialidad, ThePetToolStartsTheClientsProgramOnThePet)
{
    auto sheet = open(hoja<CnsHospitalizacion>, addConsulta(2, 1), rop_Edit, 2);
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("Mascotas_NA")));
    // The last part of the command line is the pet's number. The sheet was opened on pet 2 because
    // a tool that passed on the default pet 1 would otherwise go unnoticed.
    EXPECT_EQ(commandLineOf(QStringLiteral("ovClientesMascotas")), QStringLiteral("Admin:|20240315||2"));
}

// ---- sketches -------------------------------------------------------------------

// A stroke with the left button down from `from` to `to`, then released.
void stroke(QWidget* box, QPoint from, QPoint to)
{
    // The moves are built by hand so that they carry the left button as held down. From (60, 60)
    // to (160, 60) the fourth of the eight steps is at (110, 60), the point the tests look at.
    // Equal ends give a single dot.
    QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QMouseEvent move(QEvent::MouseMove, at, box->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
    }
    QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, to);
}

bool reddish(QColor c)
{
    // The bounds are wide because JPEG compression shifts colours: pure red passes, and so does a
    // red slightly changed by being stored.
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// What the box shows at a point: its picture with the drawing over it.
QColor shown(PictureBox* box, QPoint at)
{
    // Strokes live in a layer of their own that is transparent where nothing was drawn. Once a
    // sketch has been saved and reopened, its strokes are part of the picture beneath, so a test
    // that read only the layer would miss them.
    const QColor drawn = box->image().pixelColor(at);
    return drawn.alpha() > 0 ? drawn : box->Picture().toImage().pixelColor(at);
}

TEST_P(HojasEspecialidad, StrokesStayAcrossATabChangeAndTheSaveWritesThemAsAJpeg)
{
    const qint32 consulta = addConsulta(1, 3);
    auto sheet = open(hoja<CnsDermatologia>, consulta, rop_Edit);
    ASSERT_TRUE(sheet->Guardar());  // a stored sketch from now on
    const QString file = sheet->CroquisFile(0);
    // The name is the prefix and the number padded to five digits, with no extension: consultation
    // 12 gives DER00012. For that reason the format is asked of the content and not of the name.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("DER%1").arg(consulta, 5, 10, QLatin1Char('0')));
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(G::gsPicsPath).absoluteFilePath());
    EXPECT_EQ(PicFormat32::FormatOf(file), QStringLiteral("jpeg"));

    sheet->Tabs()->setCurrentIndex(2);
    PictureBox* box = sheet->Croquis(0);
    stroke(box, QPoint(60, 60), QPoint(160, 60));
    EXPECT_TRUE(reddish(shown(box, QPoint(110, 60))));
    // Leaving the tab and coming back must not load the stored file again, which exists since the
    // first save and does not have the stroke yet.
    sheet->Tabs()->setCurrentIndex(0);
    sheet->Tabs()->setCurrentIndex(2);
    EXPECT_TRUE(reddish(shown(box, QPoint(110, 60))));  // not thrown away by a reload
    ASSERT_TRUE(sheet->Guardar());
    const QImage stored = PicFormat32::ReadByContent(file);
    EXPECT_EQ(stored.size(), QSize(420, 330));
    EXPECT_TRUE(reddish(stored.pixelColor(110, 60)));
    // This point lies 40 pixels below the stroke, which shows that only the line is red and not
    // the whole picture.
    EXPECT_FALSE(reddish(stored.pixelColor(110, 100)));
    sheet.reset();

    sheet = open(hoja<CnsDermatologia>, consulta, rop_Edit);
    EXPECT_TRUE(reddish(shown(sheet->Croquis(0), QPoint(110, 60))));
}

TEST_P(HojasEspecialidad, EraseGivesTheBlankOutlineAndEscapeKeepsTheFileAsItWas)
{
    const qint32 consulta = addConsulta(1, 4);
    auto sheet = open(hoja<CnsOdontologia>, consulta, rop_Edit);
    // Taken before anything is drawn, as the reference for what erasing has to bring back.
    const QImage blank = sheet->Croquis(0)->Picture().toImage();
    sheet->Tabs()->setCurrentIndex(1);
    stroke(sheet->Croquis(0), QPoint(30, 30), QPoint(90, 30));
    ASSERT_TRUE(sheet->Guardar());
    QString erase = QStringLiteral("pCroquisBorrar_BT");
    emit sheet->frm()->evtButtonPressed(erase);
    // Both layers are checked: the picture must be the blank outline again and the drawing above
    // it empty.
    EXPECT_EQ(sheet->Croquis(0)->Picture().toImage(), blank);
    EXPECT_FALSE(reddish(shown(sheet->Croquis(0), QPoint(60, 30))));
    // The erasing was never saved, so the file keeps the stroke of the last save. The unique_ptr
    // still holds the sheet after it is closed, which is why it can be asked for the file's path.
    sheet->close();
    EXPECT_TRUE(reddish(PicFormat32::ReadByContent(sheet->CroquisFile(0)).pixelColor(60, 30)));
}

TEST_P(HojasEspecialidad, TheOutlineIsTheCatsOnlyForFelinaOrFelineExactly)
{
    // Each call opens a consultation of its own that has no stored sketch, so the picture shown is
    // the outline chosen by the species.
    const auto outlineFor = [&](const char* especie) {
        auto sheet = open(hoja<CnsDermatologia>, addConsulta(1, 3), rop_Edit, 1,
                          QString::fromUtf8(especie));
        return sheet->Croquis(0)->Picture().toImage();
    };
    const QImage dog = outlineFor("Canina");
    const QImage cat = outlineFor("Felina");
    EXPECT_NE(dog, cat);
    EXPECT_EQ(outlineFor("Feline"), cat);
    // The comparison is exact: a lower-case first letter, a trailing blank or an empty species
    // gives the dog's outline, which also serves for every other animal tried here.
    for (const char* especie : {"", "felina", "Felina ", "Canine", "Equina"})
        EXPECT_EQ(outlineFor(especie), dog) << especie;
}

TEST_P(HojasEspecialidad, ThePensColourAndWidthAndAnActivationBringsBackRedAndNormal)
{
    auto sheet = open(hoja<CnsDermatologia>, addConsulta(1, 3), rop_Edit);
    sheet->Tabs()->setCurrentIndex(2);
    PictureBox* box = sheet->Croquis(0);
    // These numbers have red in the lowest byte and blue in the highest, the reverse of the usual
    // RGB notation: 255 is red, 0xFF0000 blue and 0xFFFF yellow, as the dot drawn further down
    // confirms.
    const qint32 colors[] = {255, 0xFF0000, 65280, 0xFFFF, 0xFF00FF};
    for (int i = 0; i < 5; ++i) {
        sheet->ImCroquis_Click(i);
        EXPECT_EQ(sheet->frm()->CBoxProperty_Get(box, nPbDrawColor).toInt(), colors[i]) << i;
        EXPECT_EQ(sheet->findChild<QFrame*>(QStringLiteral("shColor"))->palette().color(QPalette::Window),
                  VbColor::toQColor(colors[i]));
    }
    // The thick pen comes last again so that it is the one selected when the dot is drawn and the
    // window is activated.
    const std::pair<const char*, int> widths[] = {{"OpLapizGrueso_TX", 10}, {"OpLapizFino_TX", 1},
                                                  {"OpLapizNormal_TX", 5}, {"OpLapizGrueso_TX", 10}};
    for (const auto& [name, width] : widths) {
        sheet->findChild<QRadioButton*>(QString::fromLatin1(name))->click();
        EXPECT_EQ(sheet->frm()->CBoxProperty_Get(box, nPbDrawWidth).toInt(), width) << name;
    }
    sheet->ImCroquis_Click(3);
    // A stroke that ends where it begins leaves one dot. With width 10 around x = 200 it reaches
    // from 195 to 205, and the point checked is the last one on the right.
    stroke(box, QPoint(200, 200), QPoint(200, 200));
    EXPECT_EQ(shown(box, QPoint(205, 200)).rgb(), QColor(255, 255, 0).rgb());  // an 11-pixel dot

    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(sheet.get(), &activate);
    EXPECT_EQ(sheet->frm()->CBoxProperty_Get(box, nPbDrawColor).toInt(), 255);
    EXPECT_EQ(sheet->frm()->CBoxProperty_Get(box, nPbDrawWidth).toInt(), 5);
    // The activation resets the pen but not the radio buttons: the thick one stays checked while
    // the width is back at 5.
    EXPECT_TRUE(sheet->findChild<QRadioButton*>(QStringLiteral("OpLapizGrueso_TX"))->isChecked());
}

TEST_P(HojasEspecialidad, AStoredSketchThatIsNoPictureOpensOnTheBlankOutline)
{
    const qint32 consulta = addConsulta(2, 3);
    // No sheet has saved a sketch yet in this test, so the folder may not exist, and opening the
    // file for writing does not create it.
    QDir().mkpath(G::gsPicsPath);
    QFile broken(ConsultasInformes::Croquis(G::gsPicsPath, QStringLiteral("DER"), consulta));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture at all");
    broken.close();
    auto sheet = open(hoja<CnsDermatologia>, consulta, rop_Edit, 2, QStringLiteral("Felina"));
    // A second consultation of the same pet, without a file, supplies the outline to compare with,
    // so both sheets draw the cat.
    auto blank = open(hoja<CnsDermatologia>, addConsulta(2, 3), rop_Edit, 2, QStringLiteral("Felina"));
    EXPECT_EQ(sheet->Croquis(0)->Picture().toImage(), blank->Croquis(0)->Picture().toImage());
    ASSERT_TRUE(sheet->Guardar());  // and the next save writes a picture again
    EXPECT_EQ(PicFormat32::FormatOf(sheet->CroquisFile(0)), QStringLiteral("jpeg"));
}

TEST_P(HojasEspecialidad, AMissingPicturesFolderIsCreatedAtTheSave)
{
    // The path is changed before the sheet is opened. The test itself never creates this folder,
    // so the picture found at the end proves that the save did.
    G::gsPicsPath = m_root.filePath(QStringLiteral("Data/Nueva/Pics"));
    const qint32 consulta = addConsulta(1, 4);
    auto sheet = open(hoja<CnsOdontologia>, consulta, rop_Edit);
    ASSERT_TRUE(sheet->Guardar());
    EXPECT_EQ(PicFormat32::FormatOf(sheet->CroquisFile(0)), QStringLiteral("jpeg"));
}

TEST_P(HojasEspecialidad, ASketchThatCannotBeWrittenRollsTheSaveBackAndKeepsTheSheetAndItsDrawing)
{
    const qint32 consulta = addConsulta(1, 3);
    auto sheet = open(hoja<CnsDermatologia>, consulta, rop_Edit);
    // A folder with the file's own name makes the writing fail, whoever runs the test and whatever
    // rights they have.
    ASSERT_TRUE(QDir().mkpath(sheet->CroquisFile(0)));  // a folder where the file goes
    setText(sheet->Control(QStringLiteral("tAspecto1_TX")), QStringLiteral("Seca"));
    sheet->Tabs()->setCurrentIndex(2);
    stroke(sheet->Croquis(0), QPoint(60, 60), QPoint(160, 60));
    EXPECT_FALSE(sheet->Guardar());
    // The sketch is part of the save: when it fails, the sheet's row and the pet's last visit must
    // not remain. The sheet stays open with its text and drawing, so the user can try again
    // without loss.
    EXPECT_EQ(rows("CnsDermatologia", consulta), 0);
    EXPECT_NE(number(QStringLiteral("SELECT dUltimaVisita FROM Mascotas WHERE nIdMascota=1")), G::gnWorkDate);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(reddish(shown(sheet->Croquis(0), QPoint(110, 60))));
    EXPECT_EQ(textOf(sheet->Control(QStringLiteral("tAspecto1_TX"))), QStringLiteral("Seca"));
}

TEST_P(HojasEspecialidad, TheFourEyeSketchesStartOnTheirOutlinesAreErasedOneByOneAndStoredEach)
{
    const qint32 consulta = addConsulta(1, 5);
    auto sheet = open(hoja<CnsOftalmologia>, consulta, rop_Edit);
    QVector<QImage> blank;
    for (int i = 0; i < 4; ++i)
        blank << sheet->Croquis(i)->Picture().toImage();
    // Boxes 0 and 1 share one outline, 2 and 3 another. The last comparison makes sure that the
    // two are not simply the same picture.
    EXPECT_EQ(blank[0], blank[1]);
    EXPECT_EQ(blank[2], blank[3]);
    EXPECT_NE(blank[0], blank[2]);
    const char* const prefixes[] = {"OFa", "OFb", "OFc", "OFd"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QFileInfo(sheet->CroquisFile(i)).fileName(),
                  QStringLiteral("%1%2").arg(QLatin1String(prefixes[i])).arg(consulta, 5, 10, QLatin1Char('0')));
        // Boxes 0 and 1 are on tab 2 and the others on tab 3; the box has to be on the current tab
        // to be drawn on.
        sheet->Tabs()->setCurrentIndex(i < 2 ? 2 : 3);
        stroke(sheet->Croquis(i), QPoint(40, 80), QPoint(160, 80));
        EXPECT_TRUE(reddish(shown(sheet->Croquis(i), QPoint(100, 80)))) << i;
    }
    // The second erase image is the right internal box's.
    sheet->Tabs()->setCurrentIndex(2);
    // The four erase images have the same object name, so they are told apart by their Index
    // property and not by the order in which they are found.
    auto erasers = sheet->findChildren<QWidget*>(QStringLiteral("ImBorrar"));
    ASSERT_EQ(erasers.size(), 4);
    for (QWidget* eraser : erasers) {
        if (eraser->property("Index").toInt() == 1)
            QTest::mouseClick(eraser, Qt::LeftButton);
    }
    QApplication::processEvents();
    EXPECT_EQ(sheet->Croquis(1)->Picture().toImage(), blank[1]);
    EXPECT_FALSE(reddish(shown(sheet->Croquis(1), QPoint(100, 80))));
    for (int i : {0, 2, 3})
        EXPECT_TRUE(reddish(shown(sheet->Croquis(i), QPoint(100, 80)))) << i;
    ASSERT_TRUE(sheet->Guardar());
    for (int i = 0; i < 4; ++i) {
        const QImage stored = PicFormat32::ReadByContent(sheet->CroquisFile(i));
        EXPECT_EQ(stored.size(), QSize(200, 160));
        // Only the erased box has lost its stroke, so each sketch went to its own file and none
        // was written over another.
        EXPECT_EQ(reddish(stored.pixelColor(100, 80)), i != 1) << i;
    }

    // Box 2's file gone: its blank outline, the other three as stored.
    const QString second = sheet->CroquisFile(1);
    sheet.reset();
    ASSERT_TRUE(QFile::remove(second));
    sheet = open(hoja<CnsOftalmologia>, consulta, rop_Edit);
    EXPECT_EQ(sheet->Croquis(1)->Picture().toImage(), blank[1]);
    for (int i : {0, 2, 3})
        EXPECT_TRUE(reddish(shown(sheet->Croquis(i), QPoint(100, 80)))) << i;
    ASSERT_TRUE(sheet->Guardar());
    // The next save writes all four sketches, the untouched ones included, so the missing file is
    // there again.
    EXPECT_TRUE(QFile::exists(second));
}

TEST_P(HojasEspecialidad, AConsultGreysTheSketchAndItsPensAndDrawsNothing)
{
    const qint32 consulta = addConsulta(1, 3);
    auto sheet = open(hoja<CnsDermatologia>, consulta, rop_Consult);
    sheet->Tabs()->setCurrentIndex(2);
    PictureBox* box = sheet->Croquis(0);
    // A copy, so that drawing on the box later could not change the reference too.
    const QImage before = box->image().copy();
    for (const char* name : {"pCroquis_DW", "ImCroquis", "OpLapizGrueso_TX", "pCroquisBorrar_BT", "tCroquis0_TX"})
        EXPECT_FALSE(sheet->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(box->image().size(), before.size());
    EXPECT_EQ(box->image().pixelColor(60, 60).rgba(), before.pixelColor(60, 60).rgba());
    EXPECT_FALSE(reddish(shown(box, QPoint(60, 60))));
    QSignalSpy pressed(sheet->frm(), &Frm::evtButtonPressed);
    QTest::mouseClick(sheet->findChild<QWidget*>(QStringLiteral("pCroquisBorrar_BT")), Qt::LeftButton);
    // Gives a press that might be delivered late the time to arrive; without the wait a count of
    // zero would prove little.
    QTest::qWait(50);
    EXPECT_EQ(pressed.count(), 0);
    // In a consult Guardar refuses, and no sketch file is left behind, not even the blank outline.
    EXPECT_FALSE(sheet->Guardar());
    EXPECT_FALSE(QFile::exists(sheet->CroquisFile(0)));
}

// The sheets are only built, never shown, and each is recognised by its object name. The context
// carries nothing but the specialty, which is all that the choice of the class needs.
TEST(ConsultaSheetsTable, EachSpecialtyCodeMakesItsSheet)
{
    const std::pair<qint16, const char*> sheets[] = {{1, "CnsHospitalizacion"}, {2, "CnsCardiologia"},
                                                     {3, "CnsDermatologia"},    {4, "CnsOdontologia"},
                                                     {5, "CnsOftalmologia"}};
    for (const auto& [code, name] : sheets) {
        ASSERT_TRUE(ConsultaSheets::Has(code)) << code;
        ConsultaContexto contexto;
        contexto.nEspecialidad = code;
        std::unique_ptr<CardScreen> sheet(ConsultaSheets::Make(contexto, nullptr));
        EXPECT_EQ(sheet->objectName(), QString::fromLatin1(name));
    }
}

// Each test of the fixture runs twice, and the parameter gives the run its name: 0 ends in
// Embedded and 1 in Server, so a failure tells which engine it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, HojasEspecialidad, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace

namespace {

// Each sheet as a person sees it, in Spanish and in English with the
// suite's translations: every title and check box of every tab fits its
// widget; with ORVELA_GRAB_DIR set each tab is saved there as a PNG file.
class HojasEspecialidadLook : public HojasEspecialidad
{
};

void loadTranslations()
{
    QFile file(QStringLiteral(ORVELA_TRANSLATIONS_DATA));
    // The assertion leaves only this function, and the calling test goes on. Without translations
    // it then fails at the English tab title.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Expects one statement on each line and skips all other lines. Trimming comes first, so
        // that a carriage return is gone before the last character, the one that closes the
        // statement, is cut off.
        if (line.startsWith(QLatin1String("INSERT INTO Translator")))
            G::Ado().Execute(line.trimmed().chopped(1));
    }
}

TEST_P(HojasEspecialidadLook, TitlesAndCheckBoxesFitOnEveryTabInSpanishAndEnglish)
{
    loadTranslations();
    const std::pair<const char*, Maker> sheets[] = {
        {"CnsCardiologia", hoja<CnsCardiologia>},
        {"CnsDermatologia", hoja<CnsDermatologia>},
        {"CnsHospitalizacion", hoja<CnsHospitalizacion>},
        {"CnsOdontologia", hoja<CnsOdontologia>},
        {"CnsOftalmologia", hoja<CnsOftalmologia>},
    };
    const QString dir = qEnvironmentVariable("ORVELA_GRAB_DIR");
    for (const char* lang : {"es", "en"}) {
        G::Ado().setLang(QString::fromLatin1(lang));
        for (const auto& [name, make] : sheets) {
            // The consultation is made with specialty 1 for all five sheets; what opens is decided
            // by the maker and not by the stored code.
            auto sheet = open(make, addConsulta(2, 1), rop_Edit, 2, QStringLiteral("Felina"));
            sheet->resize(1180, 760);
            for (int tab = 0; tab < sheet->Tabs()->count(); ++tab) {
                sheet->Tabs()->setCurrentIndex(tab);
                // The layout has to settle before anything is measured. Controls of the other tabs
                // are not visible and are skipped below, so each tab is made current in turn.
                QApplication::processEvents();
                for (QLabel* label : sheet->findChildren<QLabel*>()) {
                    if (label->isVisible() && !label->text().isEmpty()) {
                        // sizeHint is the width the text asks for, so a narrower label would cut
                        // its title. The text is printed with the language because a title may fit
                        // in one and not in the other.
                        EXPECT_GE(label->width(), label->sizeHint().width())
                            << name << " " << lang << " " << label->text().toStdString();
                    }
                }
                for (QCheckBox* check : sheet->findChildren<QCheckBox*>()) {
                    if (check->isVisible()) {
                        EXPECT_GE(check->width(), check->sizeHint().width())
                            << name << " " << lang << " " << check->text().toStdString();
                    }
                }
                if (!dir.isEmpty()) {
                    EXPECT_TRUE(sheet->grab().save(QStringLiteral("%1/%2_%3_%4.png")
                                                       .arg(dir, QLatin1String(name), QLatin1String(lang))
                                                       .arg(tab)));
                }
            }
            // Makes sure that the translation took effect. If the tabs still had the titles of the
            // definition, the English pass would only measure the Spanish texts a second time.
            if (lang == QLatin1String("en")) {
                EXPECT_NE(sheet->Tabs()->tabText(0), QString::fromUtf8(sheet->Definicion().pestanas[0].titulo)) << name;
            }
        }
    }
}

// A derived fixture is a suite of its own and does not take over the instantiation of its base, so
// these checks run once, with parameter 0, and not for both engines.
INSTANTIATE_TEST_SUITE_P(Engines, HojasEspecialidadLook, ::testing::Values(0));

} // namespace
