// The journal's condition as a pure function of the filters, and the texts
// of the summary and full reports.
#include "CajaDiariaInformes.h"
#include "CajaDiariaSql.h"

#include <gtest/gtest.h>

namespace {

// An entry counts as open when dCierre is 0 or NULL. The text starts with a blank and follows "
// (nIdApunte > 0) ", which ends in one, so the expected strings hold two blanks at the join.
const char* const kOpen = " AND (ApuntesCaja.dCierre = 0 OR ApuntesCaja.dCierre IS NULL)";

// Baseline that each case copies and then alters. With sCaja equal to sTodas no single box is
// chosen; members not set here keep the defaults of CajaFiltro, which give the entry range 1 to
// 99999 in the expected text.
CajaFiltro todas()
{
    CajaFiltro f;
    f.sCaja = f.sTodas = QStringLiteral("Todas");
    f.nIdSucursal = 1;
    f.dDesde = f.dHasta = 20240315;
    return f;
}

// The comparison is exact, down to double blanks and the order of the conditions, so a harmless
// change of layout in GetWhere fails here too.
TEST(CajaDiariaSql, GetWhereGivesTheConditionOfEachFilterState)
{
    const struct {
        const char* name;
        CajaFiltro f;
        QString expected;
    } cases[] = {
        {"at start", todas(),
         QStringLiteral(" (nIdApunte > 0) ") + kOpen
             + " AND (TipoCaja.bCajaExtra=False) AND (TipoCaja.nIdSucursal = 1)"
               " AND (ApuntesCaja.nIdApunte BETWEEN 1 AND 99999) AND (ApuntesCaja.dApunte BETWEEN 20240315 AND 20240315)"},
        {"one box, closed entries, inter-branch access",
         [] {
             CajaFiltro f = todas();
             // A text other than sTodas makes nIdCaja count, and the condition on extra boxes
             // drops out, so box 3 can be listed. The branch condition goes because of
             // bAccesoInterSuc: the last case also picks a box and keeps it.
             f.sCaja = QStringLiteral("3) Reserva");
             f.nIdCaja = 3;
             f.bIncluirCerradas = true;
             f.bAccesoInterSuc = true;
             return f;
         }(),
         QStringLiteral(" (nIdApunte > 0)  AND (ApuntesCaja.nIdCaja = 3)"
                        " AND (ApuntesCaja.nIdApunte BETWEEN 1 AND 99999) AND (ApuntesCaja.dApunte BETWEEN 20240315 AND 20240315)")},
        {"extra boxes shown, ranges typed loosely, dates not dates, two types",
         [] {
             CajaFiltro f = todas();
             f.bIncluirCajasExtra = true;
             f.nIdSucursal = 2;
             // Loose input still ends as whole numbers in the SQL: " 5.7" becomes 5 and "x"
             // becomes 0. BETWEEN 5 AND 0 is valid and matches no entry.
             f.sApunteDesde = QStringLiteral(" 5.7");
             f.sApunteHasta = QStringLiteral("x");
             f.dDesde = f.dHasta = 0;
             // The types are joined with OR in the order given, 2 before 1, inside one outer
             // bracket, so that the OR cannot loosen the conditions before it.
             f.tipos = {2, 1};
             return f;
         }(),
         QStringLiteral(" (nIdApunte > 0) ") + kOpen
             + " AND (TipoCaja.nIdSucursal = 2) AND (ApuntesCaja.nIdApunte BETWEEN 5 AND 0)"
               " AND (ApuntesCaja.dApunte BETWEEN 0 AND 0) AND  (  (ApuntesCaja.nIdTipoMovimiento = 2) OR "
               " (ApuntesCaja.nIdTipoMovimiento = 1) ) "},
        {"a translated word for all",
         [] {
             CajaFiltro f = todas();
             // sCaja is still "Todas" here, but the test for all boxes compares it with sTodas and
             // not with a fixed word. The two differ, so the filter asks for box 0.
             f.sTodas = QStringLiteral("All");
             f.nIdCaja = 0;
             return f;
         }(),
         QStringLiteral(" (nIdApunte > 0) ") + kOpen
             + " AND (ApuntesCaja.nIdCaja = 0) AND (TipoCaja.nIdSucursal = 1)"
               " AND (ApuntesCaja.nIdApunte BETWEEN 1 AND 99999) AND (ApuntesCaja.dApunte BETWEEN 20240315 AND 20240315)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CajaDiariaSql::GetWhere(c.f).toStdString(), c.expected.toStdString()) << c.name;
}

TEST(CajaDiariaSql, TheFullReportIsBoundToTheOpenEntriesOfTheBoxUpToTheGivenEntry)
{
    const InformeTexts all = CajaDiariaInformes::Completo(1, QStringLiteral("1) Mostrador"), QStringLiteral("100"),
                                                          QStringLiteral("90"));
    EXPECT_EQ(all.sFileName, QStringLiteral("LCajaCompleto.xml"));
    EXPECT_EQ(all.sSubreports(), QStringLiteral("ResumenDetallado|_Principal"));
    // Labels and values are parallel lists split by "|", matched by position: Titulo goes with the
    // box name in capitals, TotalInicio with 100 and TotalFinal with 90.
    EXPECT_EQ(all.sLabels(), QStringLiteral("Titulo|TotalInicio|TotalFinal"));
    EXPECT_EQ(all.sLabelsValues(), QStringLiteral("1) MOSTRADOR|100|90"));
    ASSERT_EQ(all.recordSources.size(), 2);
    EXPECT_TRUE(all.recordSources[0].endsWith(
        QStringLiteral(" WHERE (dCierre=0 OR dCierre IS NULL) AND nIdCaja=1 GROUP BY sReferencia")));
    EXPECT_TRUE(all.recordSources[1].endsWith(QStringLiteral(" WHERE (dCierre=0 OR dCierre IS NULL) AND nIdCaja=1")));

    // The fourth argument caps the entry id, here at 7. Both statements must carry the same cap,
    // and in the grouped one it has to stand before GROUP BY.
    const InformeTexts bound = CajaDiariaInformes::Completo(1, QStringLiteral("1) Mostrador"), QStringLiteral("100"),
                                                            QStringLiteral("90"), 7);
    EXPECT_TRUE(bound.recordSources[0].contains(QStringLiteral("AND nIdCaja=1 AND nIdApunte<=7 GROUP BY")));
    EXPECT_TRUE(bound.recordSources[1].endsWith(QStringLiteral("AND nIdCaja=1 AND nIdApunte<=7")));

    const InformeTexts resumen = CajaDiariaInformes::Resumen(QStringLiteral(" (nIdApunte > 0) "));
    EXPECT_EQ(resumen.sFileName, QStringLiteral("LCajaResumen.xml"));
    EXPECT_EQ(resumen.sSubreports(), QStringLiteral("CajaResumen"));
    // The caller's condition goes in as it stands, with its own outer blanks, hence the two blanks
    // on either side of it.
    EXPECT_TRUE(resumen.recordSources[0].endsWith(QStringLiteral(" WHERE  (nIdApunte > 0)  GROUP BY sTipoMovimiento")));
    EXPECT_TRUE(resumen.labels.isEmpty());
}

} // namespace
