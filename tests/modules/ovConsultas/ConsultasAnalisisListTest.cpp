#include "ConsultasFixture.h"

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

using ListWithAnalysesSheet = ConsultasFixture;

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The analyses button's empty row opens the analyses sheet itself on the
// new consultation, under its lock; the sheet closed without a type takes
// the consultation with it and gives the lock back.
TEST_P(ListWithAnalysesSheet, TheListOpensTheAnalysesSheetOnANewConsultation)
{
    Mainform host([]() -> QWidget* { return new Consultas; });
    host.resize(1000, 650);
    host.show();
    settle();
    auto* list = qobject_cast<Consultas*>(host.MainScreen());
    ASSERT_NE(list, nullptr);
    list->cboMascota_SN->setEditText(QStringLiteral("Toby"));
    list->dm->RedefinirClientes();
    ASSERT_EQ(list->cboCliente_SN->currentText(), QStringLiteral("Ana Ruiz"));
    QTest::mouseClick(list->opEsp[0], Qt::LeftButton);
    settle();

    FlexGrid& fg = *list->gdConsultas;
    const QPoint emptyRow = fg.cellRect(fg.Rows() - 1, 1).center();
    QTest::mouseClick(&fg, Qt::LeftButton, {}, emptyRow);
    QTest::mouseDClick(&fg, Qt::LeftButton, {}, emptyRow);
    settle();

    QPointer<CnsAnalisis> sheet = qobject_cast<CnsAnalisis*>(list->Sheet());
    ASSERT_NE(sheet, nullptr);
    const qint32 id = G::gnIdConsulta;
    ASSERT_GT(id, 0);
    EXPECT_EQ(sheet->IdConsulta(), id);
    EXPECT_EQ(sheet->Especie(), QStringLiteral("Canina"));
    const QString where = QStringLiteral("nIdConsulta=") + QString::number(id);
    EXPECT_TRUE(text(QStringLiteral("SELECT sLock FROM Consultas WHERE ") + where)
                    .startsWith(ComputerNameRead() + QLatin1Char('|')));

    sheet->frm()->FormUnload();
    QTest::qWaitFor([&sheet]() {
        settle();
        return sheet.isNull();
    });
    ASSERT_TRUE(sheet.isNull());
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("Consultas"), where), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ListWithAnalysesSheet, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
