// The postings and tax totals written on both engines.
#include "ContaFixture.h"

#include "Conta.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"

#include <QMessageBox>

namespace {

// Helpers shared by the posting tests. Amounts are compared as the short text of a Currency, so
// that 10 and 10.00 read from different engines count as equal.
class ContaTest : public ContaFixture
{
protected:
    static Currency money(const char* text)
    {
        Currency c;
        EXPECT_TRUE(Currency::tryParse(QString::fromLatin1(text), QLatin1Char('.'), c)) << text;
        return c;
    }
    static QString shown(Currency c) { return c.toShortString(QLatin1Char('.')); }
    static QString amount(const QString& sql) { return shown(Currency::fromDouble(value(sql).toDouble())); }

    // The values go into the statement as bare SQL text, so an invoice of "NULL" stores a real
    // NULL. The placeholders follow the column order, not the parameter order: invoice is last in
    // the parameter list but fills %2.
    void addItem(int client, const char* units, const char* price, const char* rate, const char* invoice = "0")
    {
        exec(QStringLiteral("INSERT INTO FacturasItems (nIdCliente, nIdFactura, nUnidades, nPvp, nPorcIpto) "
                            "VALUES (%1, %2, %3, %4, %5)")
                 .arg(client)
                 .arg(QString::fromLatin1(invoice), QString::fromLatin1(units), QString::fromLatin1(price),
                      QString::fromLatin1(rate)));
    }

    // The same index in po, b and t belongs to one tax rate: its percentage, its base and its tax.
    // bi, im and total are the sums over the rates.
    struct Totals
    {
        Currency bi, im, total, po[3], b[3], t[3];
    };
    static Totals totalsOf(qint32 kind, qint32 id)
    {
        Totals r;
        Conta::TotalesPorPorcImpuesto(kind, id, r.bi, r.im, r.total, r.po[0], r.b[0], r.t[0], r.po[1], r.b[1], r.t[1],
                                      r.po[2], r.b[2], r.t[2]);
        return r;
    }
};

// The two pending lines give 2 x 10 = 20 at 21%, tax 4.2, and 1 x 5 = 5 at 10%, tax 0.5. Totals
// are therefore 25, 4.7 and 29.7. The 10% line was inserted second but comes out first, since
// buckets are ordered by rate.
TEST_P(ContaTest, PendingItemsSplitByRateInAscendingOrder)
{
    addItem(1, "2", "10.00", "21");
    addItem(1, "1", "5.00", "10", "NULL");   // an empty invoice id is pending too
    addItem(1, "9", "99", "4", "17");        // invoiced already
    addItem(2, "9", "99", "4");              // another client's
    const Totals r = totalsOf(Conta::di_ItemsPendientesCliente, 1);
    EXPECT_EQ(shown(r.po[0]), QStringLiteral("10"));
    EXPECT_EQ(shown(r.b[0]), QStringLiteral("5"));
    EXPECT_EQ(shown(r.t[0]), QStringLiteral("0.5"));
    EXPECT_EQ(shown(r.po[1]), QStringLiteral("21"));
    EXPECT_EQ(shown(r.b[1]), QStringLiteral("20"));
    EXPECT_EQ(shown(r.t[1]), QStringLiteral("4.2"));
    // An unused third bucket reads as zero in all its three values; the expected text is three
    // single zeros joined.
    EXPECT_EQ(shown(r.po[2]) + shown(r.b[2]) + shown(r.t[2]), QStringLiteral("000"));
    EXPECT_EQ(shown(r.bi), QStringLiteral("25"));
    EXPECT_EQ(shown(r.im), QStringLiteral("4.7"));
    EXPECT_EQ(shown(r.total), QStringLiteral("29.7"));
}

// The result has room for three rates, so a fourth raises an error instead of being dropped or
// merged. The message lists the rates in ascending order, whatever the order of insertion.
TEST_P(ContaTest, AFourthRateIsRefusedNamingTheRates)
{
    addItem(1, "1", "10", "21");
    addItem(1, "1", "10", "10");
    addItem(1, "1", "10", "4");
    addItem(1, "1", "10", "0");
    try {
        totalsOf(Conta::di_ItemsPendientesCliente, 1);
        ADD_FAILURE() << "four rates were accepted";
    } catch (const Q4Error& e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Conta::TotalesPorPorcImpuesto"))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("0%, 4%, 10%, 21%"))) << e.Description().toStdString();
    }
    // Rates equal to four decimals share a bucket.
    exec(QStringLiteral("DELETE FROM FacturasItems"));
    addItem(1, "1", "10", "21");
    // 21.00001 becomes 21.0000 at four decimals, so both lines fall in one bucket with base 20 and
    // tax 4.2.
    addItem(1, "1", "10", "21.00001");
    const Totals r = totalsOf(Conta::di_ItemsPendientesCliente, 1);
    EXPECT_EQ(shown(r.b[0]), QStringLiteral("20"));
    EXPECT_EQ(shown(r.t[0]), QStringLiteral("4.2"));
}

// For supplier documents the calculation also writes its result into the header row, so calling it
// changes the database. Invoice 1 has 4 x 2.5 = 10 plus 2.1 tax; the line of invoice 2 is there to
// show that it stays out.
TEST_P(ContaTest, SupplierInvoiceHeaderGetsItsBasesAndTaxes)
{
    exec(QStringLiteral("INSERT INTO ProvFacturas (nIdProveedor) VALUES (3)"));
    exec(QStringLiteral("INSERT INTO ProvFacturasItems (nIdFactura, nUnidades, nPvd, nPorcIpto) VALUES (1, 4, 2.5, 21)"));
    exec(QStringLiteral("INSERT INTO ProvFacturasItems (nIdFactura, nUnidades, nPvd, nPorcIpto) VALUES (2, 1, 50, 21)"));
    const Totals r = totalsOf(Conta::di_FacturaProveedor, 1);
    EXPECT_EQ(shown(r.total), QStringLiteral("12.1"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nBi_1 FROM ProvFacturas WHERE nIdFactura=1")), QStringLiteral("10"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nIm_1 FROM ProvFacturas WHERE nIdFactura=1")), QStringLiteral("2.1"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nBi_Total FROM ProvFacturas WHERE nIdFactura=1")), QStringLiteral("10"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nIm_Total FROM ProvFacturas WHERE nIdFactura=1")), QStringLiteral("2.1"));
    // A delivery note without lines: the header still receives the values passed (0).
    exec(QStringLiteral("INSERT INTO ProvAlbaranes (nBi_1, nBi_Total) VALUES (9, 9)"));
    const Totals empty = totalsOf(Conta::di_Albaran, 1);
    EXPECT_EQ(empty.total, Currency());
    EXPECT_EQ(amount(QStringLiteral("SELECT nBi_1 FROM ProvAlbaranes WHERE nIdAlbaran=1")), QStringLiteral("0"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nBi_Total FROM ProvAlbaranes WHERE nIdAlbaran=1")), QStringLiteral("0"));
}

// A type marked as an entry keeps the sign of the amount; an exit reverses it, so -25 posted as an
// exit is stored as 25. Types 0 and 9 have no row and are treated as exits. Boxes -1 to -4 are
// replaced by the four default boxes of the user's row, here 1 to 4, while 5 is taken as given.
// 0.125 is stored as 0.13, since amounts are held to two decimals with the half going away from
// zero.
TEST_P(ContaTest, CashEntriesTakeTheSignOfTheirTypeAndTheUsersDefaultBox)
{
    struct Case
    {
        qint32 box;
        qint32 type;
        const char* amount;
        const char* storedBox;
        const char* stored;
    };
    const Case cases[] = {
        {5, 2, "25", "5", "-25"},  {5, 2, "-25", "5", "25"}, {5, 1, "25", "5", "25"},
        {5, 0, "25", "5", "-25"},  {5, 9, "25", "5", "-25"}, {-1, 1, "1", "1", "1"},
        {-2, 1, "1", "2", "1"},    {-3, 1, "1", "3", "1"},   {-4, 2, "1", "4", "-1"},
        {5, 1, "0.125", "5", "0.13"},
    };
    for (const Case& c : cases) {
        const qint32 id = Conta::Generar_ApunteCaja(c.box, QStringLiteral("R"), QStringLiteral("H"), 20261231, c.type,
                                                    money(c.amount), QString(), QString(), QString());
        const QString where = QStringLiteral(" FROM ApuntesCaja WHERE nIdApunte=") + QString::number(id);
        EXPECT_EQ(value(QStringLiteral("SELECT nIdCaja") + where), QString::fromLatin1(c.storedBox)) << c.box;
        EXPECT_EQ(amount(QStringLiteral("SELECT nImporte") + where), QString::fromLatin1(c.stored))
            << c.box << " " << c.type << " " << c.amount;
    }
}

// With the default box for client payments set to NULL, box -2 resolves to 0 and the entry is
// still written. The reference is cut to 16 characters. The comma is removed from the holder's
// name but kept in the subaccount and the remarks, and the apostrophe must reach the database
// intact.
TEST_P(ContaTest, CashEntryTextsAndTheBoxZeroNotice)
{
    exec(QStringLiteral("UPDATE Usuarios SET nCajaPara_PagosClientes = NULL"));
    Notice::setUnattendedAnswer(QMessageBox::Ok);
    const qint32 id = Conta::Generar_ApunteCaja(-2, QStringLiteral("12345678901234567890"), QStringLiteral("Ruiz, Ana"),
                                                20261231, 1, money("50"), QStringLiteral("430,1"),
                                                QStringLiteral("Fra.0001/26"), QStringLiteral("O'Neill, pago"));
    const QString where = QStringLiteral(" FROM ApuntesCaja WHERE nIdApunte=") + QString::number(id);
    EXPECT_EQ(value(QStringLiteral("SELECT nIdCaja") + where), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT sReferencia") + where), QStringLiteral("1234567890123456"));
    EXPECT_EQ(value(QStringLiteral("SELECT sTitular") + where), QStringLiteral("Ruiz Ana"));
    EXPECT_EQ(value(QStringLiteral("SELECT sSubcuenta") + where), QStringLiteral("430,1"));
    EXPECT_EQ(value(QStringLiteral("SELECT sDocumento") + where), QStringLiteral("Fra.0001/26"));
    EXPECT_EQ(value(QStringLiteral("SELECT sObservaciones") + where), QStringLiteral("O'Neill, pago"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuario") + where), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT dApunte") + where), QStringLiteral("20261231"));
}

// Box 1 in order of date and then key holds 5, 1, 10, -3, giving balances 5, 6, 16, 13. The rows
// are inserted out of date order so that a sum by key alone would differ.
TEST_P(ContaTest, RunningBalanceByDateThenKeyInOneStatement)
{
    for (const auto& [box, date, amount] : {std::tuple{1, 20260102, "10"}, std::tuple{1, 20260101, "5"},
                                            std::tuple{2, 20260101, "100"}, std::tuple{1, 20260102, "-3"},
                                            std::tuple{1, 20260101, "1"}})
        exec(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, dApunte, nImporte) VALUES (%1, %2, %3)")
                 .arg(box)
                 .arg(date)
                 .arg(QString::fromLatin1(amount)));
    // The third argument asks for confirmation first; the answer No leaves every balance NULL.
    Notice::setUnattendedAnswer(QMessageBox::No);
    Conta::Regenerar_Saldo(1, 0, true);  // declined: nothing changes
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ApuntesCaja WHERE nSaldo IS NOT NULL")), QStringLiteral("0"));
    Conta::Regenerar_Saldo(1, 0, false);
    EXPECT_EQ(column(QStringLiteral("SELECT nSaldo FROM ApuntesCaja WHERE nIdCaja=1 ORDER BY dApunte, nIdApunte")),
              (QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("16"), QStringLiteral("13")}));
    EXPECT_TRUE(value(QStringLiteral("SELECT nSaldo FROM ApuntesCaja WHERE nIdCaja=2")).isEmpty());
    // From a date on, the running total starts again at 0.
    Conta::Regenerar_Saldo(1, 20260102, false);
    EXPECT_EQ(column(QStringLiteral("SELECT nSaldo FROM ApuntesCaja WHERE nIdCaja=1 ORDER BY dApunte, nIdApunte")),
              (QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("7")}));
}

TEST_P(ContaTest, ClientAmountsAndPayments)
{
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Ana')"));
    exec(QStringLiteral("INSERT INTO Clientes (sCliente) VALUES ('Luis')"));
    // A client with neither invoices nor payments gets 0, not NULL or an error from summing no
    // rows.
    Conta::Regenerar_SaldoCliente(2);
    EXPECT_EQ(amount(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente=2")), QStringLiteral("0"));
    const qint32 payment = Conta::Generar_CobroCliente(1, money("50"), 1, 0, 0, 0, QStringLiteral("Pago a Cta."));
    EXPECT_EQ(value(QStringLiteral("SELECT sObservaciones FROM FacturasCobros WHERE nIdFacturaCobro=")
                    + QString::number(payment)),
              QStringLiteral("Pago a Cta."));
    Conta::Generar_CobroCliente(1, money("20"), 2, 0, 0, 0, QString());  // an exit: -20
    exec(QStringLiteral("INSERT INTO Facturas (nIdCliente, nTotal, nDescuento) VALUES (1, 121.5, 1.5)"));
    exec(QStringLiteral("INSERT INTO Facturas (nIdCliente, nTotal, nDescuento) VALUES (1, -20, 0)"));
    Conta::Regenerar_SaldoCliente(1);
    EXPECT_EQ(amount(QStringLiteral("SELECT nFacturado FROM Clientes WHERE nIdCliente=1")), QStringLiteral("100"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nPagado FROM Clientes WHERE nIdCliente=1")), QStringLiteral("30"));
    EXPECT_EQ(amount(QStringLiteral("SELECT nSaldo FROM Clientes WHERE nIdCliente=1")), QStringLiteral("-70"));
}

// The return value tells whether the user's group may change dates, not whether a date was
// changed: group 2 gets false, while group 1 gets true even when the typed text is no date and the
// row stays as it was.
TEST_P(ContaTest, ChangingAnEntrysDate)
{
    exec(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, dApunte, nImporte) VALUES (1, 20260101, 5)"));
    G::gnIdUsuarioGrupo = 2;
    EXPECT_FALSE(Conta::Modificar_FechaApunteCaja(1));
    G::gnIdUsuarioGrupo = 1;
    Notice::setUnattendedInputs({QStringLiteral("no es fecha")});
    EXPECT_TRUE(Conta::Modificar_FechaApunteCaja(1));
    EXPECT_EQ(value(QStringLiteral("SELECT dApunte FROM ApuntesCaja")), QStringLiteral("20260101"));
    // The text is read as day/month/year: 12/01/2050 is 12 January, stored as 20500112.
    Notice::setUnattendedInputs({QStringLiteral("12/01/2050")});
    EXPECT_TRUE(Conta::Modificar_FechaApunteCaja(1));
    EXPECT_EQ(value(QStringLiteral("SELECT dApunte FROM ApuntesCaja")), QStringLiteral("20500112"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ContaTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
