/*
 * Checks two repairs of the data on both engines: rebuilding the access rights of the user groups,
 * and deleting the invoices with the payments, cash entries and totals that depend on them. Each
 * repair applies its statements as one unit, so some tests make a statement fail and compare the
 * rows before and after. The repairs are called directly to check rows and messages, and through
 * the Apply button to check the boxes and the question. The fixture's small functions fill the
 * tables, and a test calls just those it needs.
 */
#include "FixData.h"

#include "UtilitiesTestSupport.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The window with every question answered Yes.
class ConfirmedFixData : public FixData
{
public:
    using FixData::FixData;
    QStringList asked;

protected:
    // The base class answers No when unattended and puts its text among the tool's messages; here
    // the text is kept in asked, so that a test can count the questions.
    bool Confirm(const QString& text, const QString&) override
    {
        asked << text;
        return true;
    }
};

class FixDataOnEngine : public ::testing::TestWithParam<qint16>
{
protected:
    void SetUp() override { ASSERT_TRUE(t.open(GetParam())); }

    void groups(const QVector<qint32>& ids)
    {
        // The ids are set by hand, and arg() replaces %1 in both places: 3 gives (3, 'G3').
        for (const qint32 id : ids)
            t.run({QStringLiteral("INSERT INTO UsuariosGrupos (nIdUsuarioGrupo, sUsuarioGrupo) VALUES (%1, 'G%1')").arg(id)});
    }
    void accesses(int n)
    {
        // The keys are left to the database, which counts from 1, so n modules get the ids 1 to n.
        for (int i = 1; i <= n; ++i)
            t.run({QStringLiteral("INSERT INTO Accesos (sAcceso) VALUES ('ovModulo%1')").arg(i)});
    }
    // Clients with totals, their invoices, items, payments, cash entries,
    // sold items and stock: what deleting the invoices must clear.
    void invoicing()
    {
        // The balance is paid minus invoiced: 100 - 150.5 = -50.5 for Ana and 30 - 20 = 10 for
        // Luis. The rows refer to each other by the keys 1 and 2, which the database gives in the
        // order of insertion, so the order of the statements matters.
        t.run({
            QStringLiteral("INSERT INTO Clientes (sCliente, bActivo, nFacturado, nPagado, nSaldo) VALUES ('Ana', true, 150.5, 100, -50.5)"),
            QStringLiteral("INSERT INTO Clientes (sCliente, bActivo, nFacturado, nPagado, nSaldo) VALUES ('Luis', true, 20, 30, 10)"),
            QStringLiteral("INSERT INTO Mascotas (nIdCliente, sMascota) VALUES (1, 'Toby')"),
            QStringLiteral("INSERT INTO ProductosServicios (sProductoServicio, nStockActual) VALUES ('Vacuna', 12)"),
            QStringLiteral("INSERT INTO ProductosServicios (sProductoServicio, nStockActual) VALUES ('Collar', 3)"),
            QStringLiteral("INSERT INTO Facturas (nIdCliente, nTotal) VALUES (1, 150.5)"),
            QStringLiteral("INSERT INTO Facturas (nIdCliente, nTotal) VALUES (2, 20)"),
            QStringLiteral("INSERT INTO FacturasItems (nIdFactura, nPvp) VALUES (1, 150.5)"),
            QStringLiteral("INSERT INTO FacturasCobros (nIdFactura, nIdCliente, nImporte) VALUES (1, 1, 100)"),
            QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, nImporte) VALUES (1, 100)"),
            QStringLiteral("INSERT INTO MascotasProdServ (nIdMascota, nIdProductoServicio) VALUES (1, 1)"),
        });
    }
    QStringList clientTotals()
    {
        return t.rows(QStringLiteral("SELECT nFacturado, nPagado, nSaldo FROM Clientes ORDER BY nIdCliente"));
    }
    QStringList rights()
    {
        // Sorted by the table's own key, so a comparison also fixes that the rights are written
        // group by group.
        return t.rows(QStringLiteral("SELECT nIdUsuarioGrupo, nIdAcceso, bAcceso FROM AccesosGrupos ORDER BY nIdAccesoGrupo"));
    }

    ToolWithSchema t;
};

// Each test below runs twice, with its parameter handed to open() in SetUp. The lambda puts a
// readable word into the test's name in place of 0 or 1.
INSTANTIATE_TEST_SUITE_P(Engines, FixDataOnEngine, ::testing::Values(qint16(0), qint16(1)),
                         [](const auto& info) { return info.param == 0 ? std::string("Embedded") : std::string("Server"); });

TEST_P(FixDataOnEngine, WindowShowsItsCaptionsAndStartsCleared)
{
    FixData w(*t.tool, *t.ado);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Correcciones de datos"));
    EXPECT_EQ(w.ckReconstruirAccesos->text(), QStringLiteral("Reconstruir Accesos"));
    EXPECT_EQ(w.ckBorrarFacturas->text(), QStringLiteral("Borrar todas las facturas"));
    EXPECT_EQ(w.ckBorrarFacturas->toolTip(), QStringLiteral("Borra todas las facturas que hay en la base de datos"));
    EXPECT_FALSE(w.ckReconstruirAccesos->isChecked());
    EXPECT_FALSE(w.ckBorrarFacturas->isChecked());
}

TEST_P(FixDataOnEngine, RightsAreRebuiltForEveryGroupWithIdsBeyondSixteenBits)
{
    // 70000 and 2147483000 do not fit the 16-bit number the ids once were read as.
    groups({3, 70000, 2147483000});
    accesses(25);
    // Whatever the table held before, a denial among it, is replaced.
    t.run({QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (3, 1, false)"),
           QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (99, 99, true)")});

    FixData w(*t.tool, *t.ado);
    ASSERT_TRUE(w.ReconstruirAccesos()) << t.messages().toStdString();

    // 3 groups by 25 modules make 75 rights, all granted. The denial for group 3 and the right of
    // group 99, which is not among the groups, must be gone. An id cut to 16 bits would show here:
    // 70000 would read as 4464.
    QStringList expected;
    for (const qint32 g : {3, 70000, 2147483000}) {
        for (int a = 1; a <= 25; ++a)
            expected << QStringLiteral("%1|%2|true").arg(g).arg(a);
    }
    EXPECT_EQ(rights(), expected);
}

// Having no group is no error: the old rights are still deleted and the call succeeds.
TEST_P(FixDataOnEngine, NoGroupLeavesNoRights)
{
    accesses(4);
    t.run({QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (1, 1, true)")});
    FixData w(*t.tool, *t.ado);
    ASSERT_TRUE(w.ReconstruirAccesos());
    EXPECT_EQ(t.count(QStringLiteral("AccesosGrupos")), 0);
}

TEST_P(FixDataOnEngine, RefusedInsertRollsTheWholeRebuildBackAndReports)
{
    groups({1, 2});
    accesses(3);
    // The index admits each module once in the whole table. The single old row does not break
    // that, so the index can be made.
    t.run({QStringLiteral("INSERT INTO AccesosGrupos (nIdUsuarioGrupo, nIdAcceso, bAcceso) VALUES (1, 2, false)"),
           // Group 1's rows go in; group 2's three are refused.
           QStringLiteral("CREATE UNIQUE INDEX ux_test ON AccesosGrupos (nIdAcceso)")});
    const QStringList before = rights();

    FixData w(*t.tool, *t.ado);
    EXPECT_FALSE(w.ReconstruirAccesos());
    EXPECT_EQ(rights(), before);
    EXPECT_TRUE(t.messages().contains(QStringLiteral("Fix::ReconstruirAccesos: No se ha aplicado ningún cambio.")))
        << t.messages().toStdString();
    // One DELETE and 2 x 3 INSERTs make 7. The run goes on after the first refusal, or the count
    // of errors would be 1 and not 3.
    EXPECT_TRUE(t.messages().contains(QStringLiteral("Errores: 3 (en 7 sentencias)"))) << t.messages().toStdString();
    EXPECT_TRUE(t.messages().contains(QStringLiteral("Primer error: "))) << t.messages().toStdString();
    // The connection is usable afterwards: nothing was left open.
    EXPECT_EQ(t.ado->ExecuteScript(QStringLiteral("DELETE FROM AccesosGrupos")), Ado::SuccessText());
}

TEST_P(FixDataOnEngine, InvoicesGoAndEveryTotalIsConsistent)
{
    invoicing();
    FixData w(*t.tool, *t.ado);
    ASSERT_TRUE(w.BorrarFacturas()) << t.messages().toStdString();

    for (const char* table : {"Facturas", "FacturasItems", "FacturasCobros", "ApuntesCaja", "MascotasProdServ"})
        EXPECT_EQ(t.count(QLatin1String(table)), 0) << table;
    // No invoice and no payment is left: invoiced, paid and the balance
    // (paid minus invoiced) are all 0.
    EXPECT_EQ(clientTotals(), (QStringList{QStringLiteral("0|0|0"), QStringLiteral("0|0|0")}));
    // The stock is set to 0 as well, from 12 and 3; the clients, pets and products themselves
    // stay.
    EXPECT_EQ(t.column(QStringLiteral("SELECT nStockActual FROM ProductosServicios ORDER BY nIdProductoServicio")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(t.count(QStringLiteral("Clientes")), 2);
    EXPECT_EQ(t.count(QStringLiteral("Mascotas")), 1);
    EXPECT_EQ(t.count(QStringLiteral("ProductosServicios")), 2);
}

TEST_P(FixDataOnEngine, RefusedStatementKeepsEveryInvoiceAndTotal)
{
    invoicing();
    const QStringList totals = clientTotals();
    // The fourth of the seven statements is refused.
    t.run({QStringLiteral("DROP TABLE FacturasCobros")});

    FixData w(*t.tool, *t.ado);
    // The statements before the refused one have already run by then, so finding their rows again
    // shows that they were undone.
    EXPECT_FALSE(w.BorrarFacturas());
    EXPECT_EQ(t.count(QStringLiteral("Facturas")), 2);
    EXPECT_EQ(t.count(QStringLiteral("FacturasItems")), 1);
    EXPECT_EQ(t.count(QStringLiteral("ApuntesCaja")), 1);
    EXPECT_EQ(t.count(QStringLiteral("MascotasProdServ")), 1);
    EXPECT_EQ(clientTotals(), totals);
    EXPECT_TRUE(t.messages().contains(QStringLiteral("Fix::BorrarFacturas: No se ha aplicado ningún cambio.\n"
                                                     "Errores: 1 (en 7 sentencias)\nPrimer error: -2147217865: ")))
        << t.messages().toStdString();
}

TEST_P(FixDataOnEngine, ApplyAsksBeforeDeletingInvoicesAndNoKeepsThem)
{
    invoicing();
    groups({1});
    accesses(2);
    FixData w(*t.tool, *t.ado);
    w.ckReconstruirAccesos->setChecked(true);
    w.ckBorrarFacturas->setChecked(true);
    // The two repairs do not depend on each other: a No to deleting the invoices does not stop the
    // rebuild.
    w.cmdAplicar->click();
    // Unattended the answer is No: the rights are rebuilt, the invoices stay.
    EXPECT_EQ(t.count(QStringLiteral("Facturas")), 2);
    EXPECT_EQ(rights(), (QStringList{QStringLiteral("1|1|true"), QStringLiteral("1|2|true")}));
    EXPECT_TRUE(t.messages().contains(QStringLiteral("Fix::BorrarFacturas: Se borrarán todas las facturas")))
        << t.messages().toStdString();
}

TEST_P(FixDataOnEngine, ApplyWithYesRunsBothRepairs)
{
    invoicing();
    groups({1});
    accesses(1);
    ConfirmedFixData w(*t.tool, *t.ado);
    w.ckBorrarFacturas->setChecked(true);
    w.cmdAplicar->click();
    EXPECT_EQ(w.asked.size(), 1);
    EXPECT_EQ(t.count(QStringLiteral("Facturas")), 0);
    // Rights only when their box is checked.
    EXPECT_EQ(t.count(QStringLiteral("AccesosGrupos")), 0);
    // Now the other way round. The count of questions stays at 1, so rebuilding the rights asks
    // nothing.
    w.ckBorrarFacturas->setChecked(false);
    w.ckReconstruirAccesos->setChecked(true);
    w.cmdAplicar->click();
    EXPECT_EQ(w.asked.size(), 1);
    EXPECT_EQ(rights(), (QStringList{QStringLiteral("1|1|true")}));
}

} // namespace
