/*
 * Drives the consultations list through its widgets inside a real main window and checks what
 * reaches the database. It filters by pet, opens the analyses sheet from the grid's empty row,
 * closes it once untouched and once with a type chosen, and compares row counts and stored fields
 * after each step. The untouched pass comes first, so its unchanged count is the baseline the
 * second pass adds one row to.
 */
#include "ConsultasFixture.h"
#include "TestWidgets.h"

#include "CnsAnalisis.h"
#include "Consultas.h"
#include "GConsultas.h"

#include "CSearch.h"
#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "VbConvert.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestWidgets::child;

using ListWithAnalysesSheet = ConsultasFixture;

// processEvents alone does not deliver deferred deletes, so they are sent explicitly; otherwise a
// closed sheet would stay alive. Several rounds run because handling one event can post others.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The analyses button's empty row opens the analyses sheet itself on a new
// consultation of the picked pet. Closed without a type it leaves nothing;
// a type chosen writes the consultation once, under its lock, and names it
// when the sheet closes.
TEST_P(ListWithAnalysesSheet, TheListOpensTheAnalysesSheetOnANewConsultation)
{
    Mainform host([]() -> QWidget* { return new Consultas; });
    host.resize(1000, 650);
    host.show();
    settle();
    auto* list = qobject_cast<Consultas*>(host.MainScreen());
    ASSERT_NE(list, nullptr);
    child<QComboBox>(list, "cboMascota_SN")->setEditText(QStringLiteral("Toby"));
    list->dm->RedefinirClientes();
    ASSERT_EQ(child<QComboBox>(list, "cboCliente_SN")->currentText(), QStringLiteral("Ana Ruiz"));
    QTest::mouseClick(child<QAbstractButton>(list, "opEsp", 0), Qt::LeftButton);
    settle();

    // The empty row is the grid's last, hence Rows() - 1. The result is a null pointer when the
    // list's current sheet is not an analyses sheet, which the callers assert on before using it.
    const auto openNew = [list]() {
        FlexGrid& fg = *child<FlexGrid>(list, "gdConsultas");
        const QPoint emptyRow = fg.cellRect(fg.Rows() - 1, 1).center();
        QTest::mouseClick(&fg, Qt::LeftButton, {}, emptyRow);
        QTest::mouseDClick(&fg, Qt::LeftButton, {}, emptyRow);
        settle();
        return QPointer<CnsAnalisis>(qobject_cast<CnsAnalisis*>(list->Sheet()));
    };
    // Takes the pointer by reference because QPointer turns null once the sheet is destroyed, and
    // that is the sign of a finished close. If that does not happen before the wait times out, the
    // result is false.
    const auto closeSheet = [](QPointer<CnsAnalisis>& sheet) {
        sheet->frm()->FormUnload();
        QTest::qWaitFor([&sheet]() {
            settle();
            return sheet.isNull();
        });
        return sheet.isNull();
    };
    const qint64 before = G::Ado().GetCount(QStringLiteral("Consultas"), QString());

    QPointer<CnsAnalisis> sheet = openNew();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->IdConsulta(), 0);
    EXPECT_EQ(sheet->Especie(), QStringLiteral("Canina"));
    ASSERT_TRUE(closeSheet(sheet));
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Consultas"), QString()), before);

    sheet = openNew();
    ASSERT_NE(sheet, nullptr);
    auto* tipos = TestWidgets::child<QComboBox>(sheet, "cboTipoAnalisis_SC");
    tipos->setCurrentIndex(tipos->findText(QStringLiteral("Hemograma")));
    // Called twice on purpose: the second call must find the consultation already written, so the
    // count below is before + 1 and not before + 2.
    sheet->Display();
    sheet->Display();
    const qint32 id = sheet->IdConsulta();
    ASSERT_GT(id, 0);
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Consultas"), QString()), before + 1);
    const QString where = QStringLiteral("nIdConsulta=") + QString::number(id);
    EXPECT_TRUE(text(QStringLiteral("SELECT sLock FROM Consultas WHERE ") + where)
                    .startsWith(ComputerNameRead() + QLatin1Char('|')));
    EXPECT_EQ(text(QStringLiteral("SELECT nIdMascota FROM Consultas WHERE ") + where), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT nEspecialidad FROM Consultas WHERE ") + where), QStringLiteral("0"));
    ASSERT_TRUE(closeSheet(sheet));
    EXPECT_EQ(text(QStringLiteral("SELECT sObservaciones FROM Consultas WHERE ") + where), QStringLiteral("Hemograma"));
    EXPECT_EQ(text(QStringLiteral("SELECT sLock FROM Consultas WHERE ") + where).trimmed(), QString());
    EXPECT_EQ(G::gnIdConsulta, id);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListWithAnalysesSheet, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
