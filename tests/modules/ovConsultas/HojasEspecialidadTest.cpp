// The specialty sheets on both engines: every field of each sheet's table
// written and read back by a new sheet, the lengths, a consult, the combos'
// lists of stored values, the tools, and Escape.
#include "CnsCardiologia.h"
#include "ConsultasInformes.h"
#include "HojasFixture.h"
#include "ViewerRecorder.h"

#include "GConsultas.h"

#include "G.h"

#include "CAdo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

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
    const QString head = QString::number(n) + QStringLiteral("O\"");
    return (head + QString(length > 0 ? length : 300, QLatin1Char('x'))).left(length > 0 ? length : 300);
}

using Maker = std::function<HojaEspecialidad*()>;

class HojasEspecialidad : public HojasFixture
{
protected:
    std::unique_ptr<HojaEspecialidad> open(const Maker& make, qint32 nIdConsulta, eRecOperation operation,
                                           qint32 nIdMascota = 1, const QString& sEspecie = QStringLiteral("Canina"))
    {
        G::gnIdConsulta = nIdConsulta;
        G::gnConsultaOperacion = operation;
        G::gnIdMascota = nIdMascota;
        G::gsEspecieMascota = sEspecie;
        std::unique_ptr<HojaEspecialidad> sheet(make());
        sheet->resize(1100, 720);
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }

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
        const DefinicionHoja def = sheet->Definicion();
        int n = 0;
        for (const CampoHoja& campo : def.campos)
            setText(sheet->Control(QString::fromLatin1(campo.control)), valueFor(campo, n++));
        ASSERT_TRUE(sheet->Guardar());
        ASSERT_TRUE(sheet->Guardar());  // the second save updates the same row
        EXPECT_EQ(rows(def.tabla, consulta), 1);
        sheet.reset();

        sheet = open(make, consulta, rop_Edit);
        n = 0;
        for (const CampoHoja& campo : def.campos) {
            EXPECT_EQ(textOf(sheet->Control(QString::fromLatin1(campo.control))), valueFor(campo, n++))
                << campo.control << " " << campo.columna;
        }
        EXPECT_EQ(number(QStringLiteral("SELECT dUltimaVisita FROM Mascotas WHERE nIdMascota=1")), G::gnWorkDate);
    }
};

TEST_P(HojasEspecialidad, CardiologyKeepsEveryFieldOfItsTable)
{
    roundTrip([] { return new CnsCardiologia; }, 2);
}

TEST_P(HojasEspecialidad, ALongerPasteIsRefusedAtSaveAndANewSheetWritesNoRowUntilSaved)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open([] { return new CnsCardiologia; }, consulta, rop_Edit);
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
    auto sheet = open([] { return new CnsCardiologia; }, consulta, rop_Edit);
    sheet->Tabs()->setCurrentIndex(1);
    auto* field = qobject_cast<QLineEdit*>(sheet->Control(QStringLiteral("tEcg1_TX")));
    field->setFocus();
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
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("INSERT INTO CnsCardiologia (nIdConsulta, sRitmo, bTosDiurna) VALUES (")
                                 + QString::number(consulta) + QStringLiteral(", 'Sinusal', TRUE)")));
    auto sheet = open([] { return new CnsCardiologia; }, consulta, rop_Consult);
    auto* ritmo = sheet->Control(QStringLiteral("tEcg1_TX"));
    EXPECT_EQ(textOf(ritmo), QStringLiteral("Sinusal"));
    EXPECT_EQ(textOf(sheet->Control(QStringLiteral("kTosDiurna_TX"))), QStringLiteral("1"));
    EXPECT_FALSE(ritmo->isEnabled());
    EXPECT_FALSE(sheet->Control(QStringLiteral("cboTos_TX"))->isEnabled());
    EXPECT_TRUE(sheet->Tabs()->isEnabled());
    sheet->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 1);
    EXPECT_FALSE(ritmo->isEnabled());

    setText(ritmo, QStringLiteral("Otro"));
    ViewerRecorder recorder;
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
    auto sheet = open([] { return new CnsCardiologia; }, consulta, rop_Edit);
    setText(sheet->Control(QStringLiteral("cboTos_TX")), QStringLiteral("Seca"));
    ViewerRecorder recorder;
    EXPECT_TRUE(sheet->RunTool(QStringLiteral("Informe_NA")));
    ASSERT_EQ(recorder.calls().size(), 1);
    EXPECT_EQ(recorder.last().sFileName, ConsultasInformes::CnsCardiologiaTexts(consulta).texts.sFileName);
    EXPECT_EQ(text(QStringLiteral("SELECT sTos FROM CnsCardiologia WHERE nIdConsulta=") + QString::number(consulta)),
              QStringLiteral("Seca"));
}

TEST_P(HojasEspecialidad, EscapeClosesWithoutSavingOrAsking)
{
    const qint32 consulta = addConsulta(1, 2);
    auto sheet = open([] { return new CnsCardiologia; }, consulta, rop_Edit);
    auto* field = sheet->Control(QStringLiteral("cboPostura_TX"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Decubito"));
    QTest::keyClick(field, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(rows("CnsCardiologia", consulta), 0);
}

TEST_P(HojasEspecialidad, CombosListTheTrimmedNonEmptyValuesOfTheirOwnColumn)
{
    for (const char* values : {"(NULL, ' Seca ', 'Rosadas')", "(NULL, '', 'Pálidas')", "(NULL, 'Productiva', NULL)",
                               "(NULL, NULL, NULL)"}) {
        ASSERT_TRUE(G::Ado().Execute(QStringLiteral("INSERT INTO CnsCardiologia (nIdConsulta, sTos, sMucosas) VALUES ")
                                     + QString::fromUtf8(values)));
    }
    auto sheet = open([] { return new CnsCardiologia; }, addConsulta(1, 2), rop_Edit);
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
    EXPECT_TRUE(items("cboPostura_TX").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, HojasEspecialidad, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
