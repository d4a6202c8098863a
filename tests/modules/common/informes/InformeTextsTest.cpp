// The texts each printed sheet hands the viewer, built from ids alone; the
// detailed invoice's payment slots by number of payments.
#include "InformeTexts.h"

#include <gtest/gtest.h>

namespace {

// Uses the same "|" as the expected strings, so that a printed list can be held against them
// position by position.
std::string str(const QStringList& list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

// The name is read as UTF-8, and the amount enters as a double that Currency turns into its own
// value, so 33.333 arrives with more than two decimals.
FacturaCobro cobro(const char* tipo, double importe)
{
    return FacturaCobro{QString::fromUtf8(tipo), Currency::fromDouble(importe)};
}

// The order is the contract with the value strings below: four names, four amounts, then the
// total, nine positions in all. An unused slot keeps its place as empty text, which is why no
// payment at all reads as eight bars and "0.00".
const QStringList kSlotLabels = QStringLiteral("sTipoCobro_1|sTipoCobro_2|sTipoCobro_3|sTipoCobro_4|"
                                               "nTipoCobro_1|nTipoCobro_2|nTipoCobro_3|nTipoCobro_4|Pagado")
                                    .split(QLatin1Char('|'));

// Up to four payments take one slot each, in the order given and without merging equal types. From
// five on, the fourth slot holds the sum of the fourth payment and those after it, under the name
// passed in: 40 + 50 gives "Otros" 90.00, and the total stays 150.00.
TEST(InformeTexts, DetailedInvoiceSlotsByNumberOfPayments)
{
    struct Case
    {
        const char* what;
        QVector<FacturaCobro> cobros;
        const char* values; // the label values joined by "|"
    };
    // Two cases fix the arithmetic. Three payments of about a third of 100 are rounded first and
    // then added, 3 x 33.33 = 99.99 and not 100.00. In the reversal the rest is 5 - 5 + 1.25 +
    // 0.75 = 2.00, and 60 + 2 gives 62.00.
    const Case cases[] = {
        {"no payment", {}, "||||||||0.00"},
        {"one", {cobro("Efectivo", 169.5)}, "Efectivo||||169.50||||169.50"},
        {"twice the same type", {cobro("Efectivo", 100), cobro("Efectivo", 69.5)},
         "Efectivo|Efectivo|||100.00|69.50|||169.50"},
        {"a payment of 0 keeps its name", {cobro("Tarjeta", 0), cobro("Efectivo", 20)},
         "Tarjeta|Efectivo||||20.00|||20.00"},
        {"amounts to two decimals, the total of the rounded ones",
         {cobro("Efectivo", 33.333), cobro("Tarjeta", 33.333), cobro("Cheque", 33.334)},
         "Efectivo|Tarjeta|Cheque||33.33|33.33|33.33||99.99"},
        {"four fill the slots",
         {cobro("Efectivo", 10), cobro("Tarjeta", 20), cobro("Cheque", 30), cobro("Transferencia", 40)},
         "Efectivo|Tarjeta|Cheque|Transferencia|10.00|20.00|30.00|40.00|100.00"},
        {"five: the last slot gathers the rest",
         {cobro("Efectivo", 10), cobro("Tarjeta", 20), cobro("Cheque", 30), cobro("Transferencia", 40),
          cobro("Efectivo", 50)},
         "Efectivo|Tarjeta|Cheque|Otros|10.00|20.00|30.00|90.00|150.00"},
        {"seven with a reversal",
         {cobro("Efectivo", 10), cobro("Tarjeta", 20), cobro("Cheque", 30), cobro("Efectivo", 5),
          cobro("Efectivo", -5), cobro("Tarjeta", 1.25), cobro("Tarjeta", 0.75)},
         "Efectivo|Tarjeta|Cheque|Otros|10.00|20.00|30.00|2.00|62.00"},
        {"a rest of 0 shows its name but no amount",
         {cobro("Efectivo", 10), cobro("Tarjeta", 20), cobro("Cheque", 30), cobro("Efectivo", 5), cobro("Efectivo", -5)},
         "Efectivo|Tarjeta|Cheque|Otros|10.00|20.00|30.00||60.00"},
    };
    for (const Case& c : cases) {
        const InformeTexts texts = InformesTexts::Factura(12, true, c.cobros, QStringLiteral("Otros"));
        EXPECT_EQ(texts.sFileName, QStringLiteral("Factura.xml"));
        EXPECT_EQ(texts.reports, QStringList{QStringLiteral("Detallada")});
        EXPECT_EQ(texts.labels, kSlotLabels) << c.what;
        // The list is printed beside the joined text, so that a wrong value can be told from a
        // wrong join.
        EXPECT_EQ(texts.sLabelsValues(), QString::fromUtf8(c.values)) << c.what << ": " << str(texts.labelValues);
    }
}

TEST(InformeTexts, TheNormalInvoiceHasNoLabelsAndEveryInvoiceOneStatementByTaxRate)
{
    // A payment is passed on purpose: the normal invoice must ignore it, not just lack one.
    const InformeTexts normal = InformesTexts::Factura(12, false, {cobro("Efectivo", 5)});
    EXPECT_EQ(normal.reports, QStringList{QStringLiteral("Normal")});
    EXPECT_TRUE(normal.labels.isEmpty());
    EXPECT_TRUE(normal.labelValues.isEmpty());
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(normal.recordSources.size(), 1);
    EXPECT_TRUE(normal.recordSources.first().endsWith(
        QStringLiteral(" WHERE Facturas.nIdFactura = 12 ORDER BY FacturasItems.nPorcIpto ")));
    // The detail flag changes labels and report name but not the statement.
    EXPECT_EQ(InformesTexts::Factura(12, true).recordSources, normal.recordSources);
}

TEST(InformeTexts, ThePetSheetNamesThePhotoFileAndTheClientSheetItsThreeReports)
{
    const InformeTexts pet = InformesTexts::Mascotas(7, QStringLiteral("/clinica/Data/Pics"));
    EXPECT_EQ(pet.sFileName, QStringLiteral("Mascotas.xml"));
    EXPECT_EQ(pet.reports, QStringList{QStringLiteral("Mascotas")});
    EXPECT_EQ(pet.labels, QStringList{QStringLiteral("FotoMascota")});
    // The id is padded with zeros to five digits and the name has no extension. Padding does not
    // cut: the six digits of 123456 below stay whole.
    EXPECT_EQ(pet.labelValues, QStringList{QStringLiteral("/clinica/Data/Pics/MAS00007")});
    EXPECT_EQ(InformesTexts::FotoMascota(QStringLiteral("/p"), 123456), QStringLiteral("/p/MAS123456"));

    const InformeTexts client = InformesTexts::Clientes(3);
    // The order of the reports counts here, since the names are compared as one joined text.
    EXPECT_EQ(client.sSubreports(), QStringLiteral("Pagina1|Pagina2|Clientes"));
    ASSERT_EQ(client.recordSources.size(), 3);
    for (const QString& sql : client.recordSources)
        EXPECT_TRUE(sql.endsWith(QStringLiteral("nIdCliente = 3"))) << sql.toStdString();
    EXPECT_TRUE(client.labels.isEmpty());
}

} // namespace
