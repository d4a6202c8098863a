// The analyses sheet on both engines: the column widths by species and the
// type's flags, the result rows a chosen type creates once, the grid's new,
// deleted and edited rows, the deletion of a type with the consultations
// derived from it, and what closing the sheet writes in each way of opening.
#include "CnsAnalisis.h"
#include "ConsultasInformes.h"
#include "TestWidgets.h"
#include "ViewerRecorder.h"
#include "ConsultasFixture.h"

#include "GConsultas.h"

#include "G.h"

#include "CGrid.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Notice.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <memory>

namespace {

// The sheet's list of analysis types.
QComboBox* tipos(const CnsAnalisis& sheet)
{
    return TestWidgets::child<QComboBox>(sheet, "cboTipoAnalisis_SC");
}

// ---- column widths ----------------------------------------------------------

struct ColsCase
{
    // widths has nine percentages, for grid columns 1 to 9: the two ids (0), determination, unit,
    // dogs' value, cats' value, technique, result and observations. The flags say whether the type
    // shows technique and observations.
    const char* especie;
    bool tecnica;
    bool observaciones;
    const char* widths;
};

// A species without reference values frees its 11 parts. With both flags set the observations take
// them (24 becomes 35); with technique alone they are split between technique and result (20 and
// 23 become 26 and 28). Spanish and English names both count, but "canina" in lower case and
// "Felina " with a space match neither.
const ColsCase colsCases[] = {
    {"Canina", true, true, "0,0,25,10,11,0,15,15,24"},
    {"Canine", true, false, "0,0,36,10,11,0,20,23,0"},
    {"Felina", false, true, "0,0,25,10,0,11,0,20,34"},
    {"Feline", false, false, "0,0,33,10,0,11,0,46,0"},
    {"Equina", true, true, "0,0,25,10,0,0,15,15,35"},
    {"Equina", true, false, "0,0,36,10,0,0,26,28,0"},
    {"", false, true, "0,0,25,10,0,0,0,20,45"},
    {"canina", false, false, "0,0,33,10,0,0,0,57,0"},
    {"Felina ", true, true, "0,0,25,10,0,0,15,15,35"},
};

TEST(CnsAnalisisCols, WidthsFollowTheSpeciesExactlyAndTheTypesFlags)
{
    for (const ColsCase& c : colsCases) {
        // A static function of three values, so this test needs neither a sheet nor a database.
        const QString widths = CnsAnalisis::DefinirCols(QString::fromUtf8(c.especie), c.tecnica, c.observaciones);
        EXPECT_EQ(widths.toStdString(), c.widths) << c.especie << " " << c.tecnica << c.observaciones;
        // The widths are shares of the grid and must fill it exactly: 25+10+11+15+15+24 is 100 in
        // the first case.
        int sum = 0;
        for (const QString& w : widths.split(QLatin1Char(',')))
            sum += w.toInt();
        EXPECT_EQ(sum, 100) << c.especie;
    }
}

// ---- the sheet -----------------------------------------------------------------

class CnsAnalisisSheet : public ConsultasFixture
{
protected:
    // An nIdConsulta of 0 opens a consultation that has no row yet. nIdMascota matters for such a
    // new one: a test that opens a stored consultation of pet 2 leaves it at 1 and still gets the
    // cats' sheet.
    std::unique_ptr<CnsAnalisis> open(qint32 nIdConsulta, eRecOperation operation, qint32 nIdMascota = 1)
    {
        auto sheet = std::make_unique<CnsAnalisis>(contexto(nIdConsulta, operation, nIdMascota));
        sheet->resize(800, 520);
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }

    // Chooses by type id, which findData turns into a position in the list; an unknown id gives -1
    // and so no choice. Display() is then called openly, so that the tests do not depend on which
    // signal of the list the sheet follows.
    static void choose(CnsAnalisis& sheet, qint32 nIdTipo)
    {
        tipos(sheet)->setCurrentIndex(tipos(sheet)->findData(nIdTipo));
        sheet.Display();
    }

    // Closing comes first because the sheet writes its last changes then. The pointer is taken by
    // reference and is null afterwards, ready for another open().
    static void close(std::unique_ptr<CnsAnalisis>& sheet)
    {
        sheet->close();
        sheet.reset();
    }

    // Counts the results of a consultation, of all types when nIdTipo is 0. The LEFT JOIN keeps a
    // result whose determination is gone from the catalogue in that total; asking for a type
    // leaves it out.
    qint32 resultados(qint32 nIdConsulta, qint32 nIdTipo = 0)
    {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM CnsAnalisisConsulta LEFT JOIN CnsAnalisis ON "
                                     "CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis WHERE nIdConsulta=")
                      + QString::number(nIdConsulta);
        if (nIdTipo > 0)
            sql += QStringLiteral(" AND CnsAnalisis.nIdTipoAnalisis=") + QString::number(nIdTipo);
        return number(sql);
    }

    // 1 while the consultation exists, 0 once it has been deleted or when it was never written.
    qint32 consultas(qint32 nIdConsulta)
    {
        return number(QStringLiteral("SELECT COUNT(*) FROM Consultas WHERE nIdConsulta=") + QString::number(nIdConsulta));
    }

    // Selects the grid row that shows the determination.
    static QString widths(CnsAnalisis& sheet)
    {
        // The grid separates its widths with ";" and DefinirCols with ",", so they are brought to
        // one form for comparing.
        return sheet.gd->ColsWidthPercent().replace(QLatin1Char(';'), QLatin1Char(','));
    }

    // Finding the row also selects it, so a caller can go on with CellText(-1, ...), which reads
    // the current row. When nothing matches, the result is -1 and the selection stays as it was.
    static qint32 rowOf(CnsAnalisis& sheet, const QString& sDeterminacion)
    {
        for (qint32 row = 1; row < sheet.gd->Rows(); ++row) {
            if (sheet.gd->CellText(row, 3) == sDeterminacion) {
                sheet.gd->Page_RowSelect(row);
                return row;
            }
        }
        return -1;
    }
};

TEST_P(CnsAnalisisSheet, ATypeChosenTwiceCreatesItsResultRowsOnceAndAnotherTypeAddsItsOwn)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Insert);
    EXPECT_EQ(sheet->Especie(), QStringLiteral("Canina"));
    // Both types are offered, but none is chosen as long as the consultation has no results.
    EXPECT_EQ(tipos(*sheet)->count(), 2);
    EXPECT_EQ(tipos(*sheet)->currentIndex(), -1);

    choose(*sheet, 1);
    // The second choice finds the three rows made by the first and must not add three more.
    choose(*sheet, 1);
    EXPECT_EQ(resultados(consulta, 1), 3);
    EXPECT_EQ(sheet->gd->RecordsQy(), 3);
    // A dog's sheet: the dogs' reference values, both flags of the type shown.
    EXPECT_EQ(widths(*sheet), QStringLiteral("0,0,25,10,11,0,15,15,24"));

    choose(*sheet, 2);
    EXPECT_EQ(resultados(consulta, 2), 2);
    EXPECT_EQ(resultados(consulta, 1), 3);
    // Type 2 shows no technique. Of its 15 parts the result gets 5 (15 becomes 20) and the
    // observations 10 (24 becomes 34).
    EXPECT_EQ(widths(*sheet), QStringLiteral("0,0,25,10,11,0,0,20,34"));
    close(sheet);
    // Closing names the consultation after the type chosen last, although it holds results of
    // both.
    EXPECT_EQ(text(QStringLiteral("SELECT sObservaciones FROM Consultas WHERE nIdConsulta=") + QString::number(consulta)),
              QStringLiteral("Hemograma"));
}

TEST_P(CnsAnalisisSheet, AnExistingConsultationOpensOnItsTypeWithItsResults)
{
    // Pet 2 is a cat, and determinations 4 and 5 belong to type 2.
    const qint32 consulta = addConsulta(2, 0, QStringLiteral("Hemograma"));
    addResultado(consulta, 4, QStringLiteral("7,1"));
    addResultado(consulta, 5, QStringLiteral("12"));
    auto sheet = open(consulta, rop_Edit);
    EXPECT_EQ(tipos(*sheet)->currentText(), QStringLiteral("Hemograma"));
    ASSERT_EQ(sheet->gd->RecordsQy(), 2);
    ASSERT_GT(rowOf(*sheet, QStringLiteral("Hematíes")), 0);
    // Row -1 is the current row, the one rowOf has just selected.
    EXPECT_EQ(sheet->gd->CellText(-1, 8), QStringLiteral("7,1"));
    // A cat's sheet: the cats' reference values only.
    EXPECT_EQ(widths(*sheet), CnsAnalisis::DefinirCols(QStringLiteral("Felina"), false, true));
}

// One way of opening and closing the sheet, with what must be left in Consultas. withResults
// stores a result of type 2 before the opening; observaciones is compared only when the row stays.
struct CierreCase
{
    const char* name;
    eRecOperation operation;
    bool chooseType;
    bool withResults;
    bool rowStays;
    const char* observaciones;
};

// "Revisión" is the text each stored consultation begins with. A chosen type replaces it when the
// sheet is edited, and nothing replaces it in a consult, even when results of a type are there.
const CierreCase cierreCases[] = {
    {"NewWithoutTypeLeavesNothing", rop_Insert, false, false, false, ""},
    {"NewWithTypeIsNamed", rop_Insert, true, false, true, "Bioquímica"},
    {"EditedWithoutTypeStays", rop_Edit, false, false, true, "Revisión"},
    {"EditedWithTypeIsNamed", rop_Edit, true, false, true, "Bioquímica"},
    {"ConsultedWritesNothing", rop_Consult, false, false, true, "Revisión"},
    {"ConsultedWithResultsWritesNothing", rop_Consult, false, true, true, "Revisión"},
};

// A new consultation (rop_Insert) exists only once the sheet has written
// something of it: a sheet closed without a type leaves no row behind.
TEST_P(CnsAnalisisSheet, ClosingWritesTheTypeAndANewConsultationLeavesNothingUnlessWritten)
{
    for (const CierreCase& c : cierreCases) {
        SCOPED_TRACE(c.name);
        const bool nueva = c.operation == rop_Insert;
        // Taken before addConsulta, so it serves as a base only for the new consultations, which
        // the sheet itself has to add.
        const qint32 before = number(QStringLiteral("SELECT COUNT(*) FROM Consultas"));
        qint32 consulta = nueva ? 0 : addConsulta(1, 0, QStringLiteral("Revisión"));
        if (c.withResults)
            addResultado(consulta, 4);
        auto sheet = open(consulta, c.operation);
        if (c.chooseType)
            choose(*sheet, 1);
        // Read before the closing, which destroys the sheet. When a type was chosen this is the id
        // its first write received.
        if (nueva)
            consulta = sheet->IdConsulta();
        close(sheet);
        if (nueva)
            EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas")), before + (c.rowStays ? 1 : 0));
        // For the sheet closed without a type this confirms that no row goes by its id either.
        EXPECT_EQ(consultas(consulta), c.rowStays ? 1 : 0);
        if (c.rowStays) {
            EXPECT_EQ(text(QStringLiteral("SELECT sObservaciones FROM Consultas WHERE nIdConsulta=")
                           + QString::number(consulta)),
                      QString::fromUtf8(c.observaciones));
        }
    }
    // A consult shows the stored type but leaves the observations alone.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas WHERE sObservaciones='Hemograma'")), 0);
}

// The first write of a new consultation (its type chosen, or a result row)
// adds its row under this computer's lock, with the working date, the pet
// and its client; later writes use the same row.
TEST_P(CnsAnalisisSheet, ANewConsultationIsWrittenOnceByItsFirstWrite)
{
    const qint32 before = number(QStringLiteral("SELECT COUNT(*) FROM Consultas"));
    auto sheet = open(0, rop_Insert, 2);
    EXPECT_EQ(sheet->Especie(), QStringLiteral("Felina"));
    // Opening the sheet writes nothing yet.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas")), before);
    choose(*sheet, 2);
    const qint32 consulta = sheet->IdConsulta();
    ASSERT_GT(consulta, 0);
    // The second write finds the row of the first: same id, and only one consultation more than
    // before.
    choose(*sheet, 1);
    EXPECT_EQ(sheet->IdConsulta(), consulta);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM Consultas")), before + 1);
    // Two results of type 2 and three of type 1, all in the one consultation.
    EXPECT_EQ(resultados(consulta), 5);
    const QString where = QStringLiteral(" FROM Consultas WHERE nIdConsulta=") + QString::number(consulta);
    // The date is read and compared as a number, the form in which G::gnWorkDate holds it.
    EXPECT_EQ(number(QStringLiteral("SELECT dConsulta") + where), G::gnWorkDate);
    EXPECT_EQ(number(QStringLiteral("SELECT nIdMascota") + where), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT nIdCliente") + where),
              number(QStringLiteral("SELECT nIdCliente FROM Mascotas WHERE nIdMascota=2")));
    EXPECT_EQ(number(QStringLiteral("SELECT nEspecialidad") + where), 0);
    // The lock begins with the computer's name and a bar while the sheet is open. Closing must
    // free it; an empty and a blank lock both count as free.
    EXPECT_TRUE(text(QStringLiteral("SELECT sLock") + where).startsWith(ComputerNameRead() + QLatin1Char('|')));
    close(sheet);
    EXPECT_EQ(text(QStringLiteral("SELECT sLock") + where).trimmed(), QString());

    // A result row typed before any type was chosen writes the consultation too.
    sheet = open(0, rop_Insert);
    CGrid& gd = *sheet->gd;
    const qint32 last = gd.Rows() - 1;
    gd.Page_RowSelect(last);
    gd.setCellText(last, 3, QStringLiteral("Calcio"));
    bool ok = false;
    // Emits the grid's insert signal directly. The handler answers through ok, which starts as
    // false, so a signal nobody handles fails the assertion.
    emit gd.evtRecInsert(last, ok);
    ASSERT_TRUE(ok);
    const qint32 segunda = sheet->IdConsulta();
    // A higher id than the first one: the second sheet added its own consultation and did not go
    // on with the closed one.
    ASSERT_GT(segunda, consulta);
    EXPECT_EQ(resultados(segunda), 1);
    close(sheet);
}

TEST_P(CnsAnalisisSheet, ANewRowKeepsItsReferenceValuesAndAQuoteAsTyped)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Insert);
    choose(*sheet, 1);
    CGrid& gd = *sheet->gd;
    const qint32 last = gd.Rows() - 1;
    gd.Page_RowSelect(last);
    // The cells go to columns 3 to 9 in this order, so the result with the apostrophe lands in
    // column 8. The cats' value is filled in although a dog's sheet gives that column no width; it
    // must be stored all the same.
    const QStringList cells = {QStringLiteral("Calcio"), QStringLiteral("mg/dl"), QStringLiteral("9 - 11.5"),
                               QStringLiteral("8 - 10.5"), QStringLiteral("Espectrometría"),
                               QStringLiteral("10.2 (d'alta)"), QStringLiteral("En ayunas")};
    for (qint32 i = 0; i < cells.size(); ++i)
        gd.setCellText(last, 3 + i, cells[i]);
    bool ok = false;
    emit gd.evtRecInsert(last, ok);
    ASSERT_TRUE(ok);
    // After the insert the row carries its two keys: column 1 the determination in the catalogue,
    // column 2 this consultation's result.
    const QString id = gd.CellText(last, 1);
    EXPECT_EQ(text(QStringLiteral("SELECT sDeterminacion FROM CnsAnalisis WHERE nIdAnalisis=") + id),
              QStringLiteral("Calcio"));
    EXPECT_EQ(text(QStringLiteral("SELECT sValorPerros FROM CnsAnalisis WHERE nIdAnalisis=") + id),
              QStringLiteral("9 - 11.5"));
    EXPECT_EQ(text(QStringLiteral("SELECT sValorGatos FROM CnsAnalisis WHERE nIdAnalisis=") + id),
              QStringLiteral("8 - 10.5"));
    // The new determination joins the type chosen on the sheet.
    EXPECT_EQ(text(QStringLiteral("SELECT nIdTipoAnalisis FROM CnsAnalisis WHERE nIdAnalisis=") + id),
              QStringLiteral("1"));
    const QString ac = gd.CellText(last, 2);
    EXPECT_EQ(text(QStringLiteral("SELECT sResultado FROM CnsAnalisisConsulta WHERE nIdAnalisisConsulta=") + ac),
              QStringLiteral("10.2 (d'alta)"));
    EXPECT_EQ(text(QStringLiteral("SELECT nIdConsulta FROM CnsAnalisisConsulta WHERE nIdAnalisisConsulta=") + ac),
              QString::number(consulta));
}

// One grid row lies over two tables. The reference value belongs to the catalogue and is shared by
// the consultations that use the determination; the result belongs to this consultation alone.
TEST_P(CnsAnalisisSheet, AnEditedRowRewritesItsResultAndTheCatalogue)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Edit);
    choose(*sheet, 1);
    const qint32 row = rowOf(*sheet, QStringLiteral("Urea"));
    ASSERT_GT(row, 0);
    sheet->gd->setCellText(row, 5, QStringLiteral("21 - 60"));
    sheet->gd->setCellText(row, 8, QStringLiteral("44"));
    bool ok = false;
    // The signal names column 8 only, but the change in column 5 has to be stored too, so the
    // handler writes the whole row.
    emit sheet->gd->evtRecEdit(row, 8, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(text(QStringLiteral("SELECT sValorPerros FROM CnsAnalisis WHERE nIdAnalisis=2")), QStringLiteral("21 - 60"));
    EXPECT_EQ(text(QStringLiteral("SELECT sResultado FROM CnsAnalisisConsulta WHERE nIdAnalisis=2 AND nIdConsulta=")
                   + QString::number(consulta)),
              QStringLiteral("44"));
    // Still three results: the edit rewrote one and added none.
    EXPECT_EQ(resultados(consulta, 1), 3);
}

TEST_P(CnsAnalisisSheet, DeletingARowAsksFirstAndOnYesRemovesTheDeterminationEverywhere)
{
    const qint32 otra = addConsulta(2);
    // Another consultation with a result for the same determination, Glucosa, which makes two
    // results of it in all.
    addResultado(otra, 1, QStringLiteral("90"));
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Edit);
    choose(*sheet, 1);
    const qint32 row = rowOf(*sheet, QStringLiteral("Glucosa"));
    ASSERT_GT(row, 0);

    Notice::setUnattendedAnswer(QMessageBox::No);
    NoticeLog log;
    // Starts as true, so that the refusal has to come from the handler.
    bool ok = true;
    emit sheet->gd->evtRecDelete(row, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.contains(QStringLiteral("todas las consultas"))) << log.text().toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsAnalisis WHERE nIdAnalisis=1")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsAnalisisConsulta WHERE nIdAnalisis=1")), 2);

    Notice::setUnattendedAnswer(QMessageBox::Yes);
    // Yes takes the determination from the catalogue and its result from both consultations. Of
    // the three results of type 1 this one had, two remain.
    emit sheet->gd->evtRecDelete(row, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsAnalisis WHERE nIdAnalisis=1")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsAnalisisConsulta WHERE nIdAnalisis=1")), 0);
    EXPECT_EQ(resultados(consulta, 1), 2);
}

TEST_P(CnsAnalisisSheet, DeletingATypeTakesTheConsultationsDerivedFromItAndLeavesTheOthers)
{
    // Seven consultations around type 1, Bioquímica. Two derive from it: the one with its results
    // alone and its name, and the one with its name and no results. The others stay: one with
    // results of both types, one without results under another name, one of speciality 2 in spite
    // of its name, and one with results of type 2 alone.
    const qint32 soloBioquimica = addConsulta(1, 0, QStringLiteral("Bioquímica"));
    addResultado(soloBioquimica, 1);
    addResultado(soloBioquimica, 2);
    const qint32 ambos = addConsulta(1, 0, QStringLiteral("Hemograma"));
    addResultado(ambos, 3);
    addResultado(ambos, 4);
    const qint32 sinResultados = addConsulta(2, 0, QStringLiteral("Bioquímica"));
    const qint32 otraSinResultados = addConsulta(2, 0, QStringLiteral("Orina"));
    const qint32 cardiologia = addConsulta(1, 2, QStringLiteral("Bioquímica"));
    const qint32 soloHemograma = addConsulta(2, 0, QStringLiteral("Hemograma"));
    addResultado(soloHemograma, 5);

    // Asked before anything is deleted, so the selection is checked apart from the deletion.
    EXPECT_EQ(CnsAnalisis::ConsultasDerivadas(1, QStringLiteral("Bioquímica")),
              (QVector<qint32>{soloBioquimica, sinResultados}));

    // The sheet stands on a consultation that the deletion must leave, so it can go on being used
    // afterwards.
    auto sheet = open(soloHemograma, rop_Edit);
    tipos(*sheet)->setCurrentIndex(tipos(*sheet)->findData(1));
    // TipoAnalisis(0) deletes the type chosen in the list, and TipoAnalisis(1) adds one.
    sheet->TipoAnalisis(0);
    EXPECT_EQ(consultas(soloBioquimica), 0);
    EXPECT_EQ(consultas(sinResultados), 0);
    EXPECT_EQ(resultados(soloBioquimica), 0);
    for (qint32 stays : {ambos, otraSinResultados, cardiologia, soloHemograma})
        EXPECT_EQ(consultas(stays), 1) << stays;
    // The consultation with both types loses its result of type 1 and keeps the one of type 2.
    EXPECT_EQ(resultados(ambos), 1);
    EXPECT_EQ(resultados(soloHemograma), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CnsAnalisis WHERE nIdTipoAnalisis=1")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM TipoAnalisis WHERE nIdTipoAnalisis=1")), 0);
    // The deleted type also leaves the list, and the sheet is then without a choice.
    EXPECT_EQ(tipos(*sheet)->count(), 1);
    EXPECT_EQ(tipos(*sheet)->currentIndex(), -1);
}

TEST_P(CnsAnalisisSheet, DeletingATypeAsksFirstAndWantsATypeChosen)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Edit);
    {
        NoticeLog log;
        Notice::setUnattendedAnswer(QMessageBox::Yes);
        // No type is chosen yet, so even with Yes as the standing answer there is only a notice.
        sheet->TipoAnalisis(0);
        EXPECT_TRUE(log.contains(QStringLiteral("Debe elegir un tipo de análisis a eliminar"))) << log.text().toStdString();
    }
    // Now a type is chosen and the answer is No: both types stay.
    Notice::setUnattendedAnswer(QMessageBox::No);
    tipos(*sheet)->setCurrentIndex(tipos(*sheet)->findData(2));
    sheet->TipoAnalisis(0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM TipoAnalisis")), 2);

    // Queues a single answer for the name. The first call uses it up, so the next one finds none.
    Notice::setUnattendedInputs({QStringLiteral("Orina d'Or")});
    sheet->TipoAnalisis(1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM TipoAnalisis WHERE sTipoAnalisis='Orina d''Or'")), 1);
    EXPECT_EQ(tipos(*sheet)->count(), 3);
    sheet->TipoAnalisis(1);  // no answer left: cancelled, nothing added
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM TipoAnalisis")), 3);
}

TEST_P(CnsAnalisisSheet, AConsultShowsTheSheetDisabledAndCreatesNoRows)
{
    const qint32 consulta = addConsulta(1, 0, QStringLiteral("Revisión"));
    auto sheet = open(consulta, rop_Consult);
    EXPECT_FALSE(tipos(*sheet)->isEnabled());
    // Display() is called in spite of the disabled list, so it is the consult itself that keeps
    // rows from being made and not just the greyed control.
    choose(*sheet, 1);
    EXPECT_EQ(resultados(consulta), 0);
}

TEST_P(CnsAnalisisSheet, AColumnHiddenOnTheGridStaysHiddenForTheTypeAtTheNextOpening)
{
    const qint32 primera = addConsulta(1);
    auto sheet = open(primera, rop_Edit);
    choose(*sheet, 1);
    sheet->gd->setColWidth(7, 0);  // Técnica
    // The refresh is the point at which the hidden column is stored, as a cleared flag of the
    // type.
    sheet->gd->RefreshData();
    // The flag may read "False" or "0", so both are accepted, in lower case.
    const QString tecnica = text(QStringLiteral("SELECT bTecnica FROM TipoAnalisis WHERE nIdTipoAnalisis=1")).toLower();
    EXPECT_TRUE(tecnica == QLatin1String("false") || tecnica == QLatin1String("0")) << tecnica.toStdString();
    close(sheet);

    // Another consultation of the same pet: the column is still hidden because the flag belongs to
    // the type and not to the consultation.
    const qint32 segunda = addConsulta(1);
    sheet = open(segunda, rop_Edit);
    choose(*sheet, 1);
    // The same widths as for a type that never showed its technique: the hidden column's share is
    // given to the others.
    EXPECT_EQ(widths(*sheet), QStringLiteral("0,0,25,10,11,0,0,20,34"));
    EXPECT_EQ(sheet->gd->ColsHidden(7), QStringLiteral("1"));
}

TEST_P(CnsAnalisisSheet, ThePrintToolShowsTheAnalysesReportOfTheConsultationAndChosenType)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Edit);
    choose(*sheet, 2);
    // Has to exist before the tool runs, since it catches the call that would show the report.
    ViewerRecorder recorder;
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("P")));
    ASSERT_EQ(recorder.calls().size(), 1);
    // The expected report comes from the same function as the real one. What is tested is that the
    // sheet hands over the right consultation, type id and type name, not the wording of the
    // report.
    const ConsultaInforme expected = ConsultasInformes::AnalisisTexts(consulta, 2, QStringLiteral("Hemograma"));
    EXPECT_EQ(recorder.last().sFileName, expected.texts.sFileName);
    EXPECT_EQ(recorder.last().recordSources, expected.texts.recordSources);
    EXPECT_EQ(recorder.last().labelValues, expected.texts.labelValues);
}

TEST_P(CnsAnalisisSheet, ADatabaseErrorEndsTheProgramThroughTheErrorReport)
{
    const qint32 consulta = addConsulta(1);
    auto sheet = open(consulta, rop_Insert);
    // Takes away the table the results go to, so that choosing a type must fail in the database.
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("DROP TABLE CnsAnalisisConsulta")));
    tipos(*sheet)->setCurrentIndex(0);
    try {
        sheet->Display();
        // Reached only if Display() returns as though nothing had happened.
        ADD_FAILURE() << "went on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    // The exception must not leave a wait cursor behind: no override cursor may remain after it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    sheet.release()->deleteLater();  // its closing write has no table to go to
}

// Names the two runs Embedded and Server instead of 0 and 1 in the test output.
INSTANTIATE_TEST_SUITE_P(Engines, CnsAnalisisSheet, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace

namespace {

// The sheet as a person sees it, in Spanish and in English with the suite's
// translations: every caption of its frame and bar fits its widget, and with
// ORVELA_GRAB_DIR set the two looks are saved there as PNG files.
class CnsAnalisisLook : public CnsAnalisisSheet
{
};

// Runs the Translator inserts of the translations file and skips its other lines. Each statement
// has to stand whole on one line, because the file is split at the line ends.
void loadTranslations()
{
    QFile file(QStringLiteral(ORVELA_TRANSLATIONS_DATA));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // The line is trimmed first, so that the one character cut off is the closing semicolon
        // and not a carriage return.
        if (line.startsWith(QLatin1String("INSERT INTO Translator")))
            G::Ado().Execute(line.trimmed().chopped(1));
    }
}

TEST_P(CnsAnalisisLook, CaptionsFitInSpanishAndEnglish)
{
    loadTranslations();
    const qint32 consulta = addConsulta(1, 0, QStringLiteral("Bioquímica"));
    // Stored results of type 1 let the sheet open with that type and three rows, without a choice
    // being made.
    addResultado(consulta, 1, QStringLiteral("92"));
    addResultado(consulta, 2, QStringLiteral("31"));
    addResultado(consulta, 3, QStringLiteral("1.1"));
    for (const char* lang : {"es", "en"}) {
        // The language is set before the sheet is built, and a new sheet is built for each
        // language.
        G::Ado().setLang(QString::fromLatin1(lang));
        auto sheet = open(consulta, rop_Edit);
        EXPECT_EQ(sheet->gd->RecordsQy(), 3);
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                // A label narrower than its size hint would cut its text. Hidden and empty labels
                // are passed over, as they show nothing.
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            }
        }
        EXPECT_GE(tipos(*sheet)->width(), tipos(*sheet)->sizeHint().width());
        if (lang == QLatin1String("en")) {
            // The tooltip must no longer be the Spanish one, which proves that the translations
            // took effect and that English captions were really measured.
            EXPECT_NE(sheet->ImgGd_NR[0]->toolTip(), QStringLiteral("Redesplegar"));
        }
        const QString dir = qEnvironmentVariable("ORVELA_GRAB_DIR");
        // Without the variable no picture is written. With it, the folder has to exist already,
        // because save() creates none and would return false.
        if (!dir.isEmpty()) {
            EXPECT_TRUE(sheet->grab().save(dir + QStringLiteral("/CnsAnalisis_") + QString::fromLatin1(lang) +
                                           QStringLiteral(".png")));
        }
        sheet->close();
    }
}

// Runs with the parameter 0 only: what is measured here is the width of captions, not what an
// engine stores.
INSTANTIATE_TEST_SUITE_P(Engines, CnsAnalisisLook, ::testing::Values(0));

} // namespace
