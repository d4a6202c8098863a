// The three printed sheets as the programs call them, rendered by the real
// report viewer with the suite's templates, on both engines: the detailed
// invoice's payments read from the database, the pet sheet with and without
// a photo (the columns its join shares named by their table), and the
// address label.
#include "Informes.h"
#include "ViewerFixture.h"

#include "G.h"

#include "CAdo.h"
#include "ReportField.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Identity columns number the rows from 1 in the order they are inserted, and the rows below rely
// on those numbers. Dates are whole numbers in the form yyyymmdd. Clientes and Mascotas both have
// bActivo, dAlta, dBaja and mNotas, which is what lets the pet sheet's test notice a value taken
// from the wrong table.
const char* const kTables[] = {
    "CREATE TABLE Clientes (nIdCliente INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), bActivo BIT, "
    "sCliente NVARCHAR(100), sDni NVARCHAR(50), sDomicilio NVARCHAR(100), sPoblacion NVARCHAR(50), "
    "sProvincia NVARCHAR(50), sCodigoPostal NVARCHAR(10), sTelefono1 NVARCHAR(15), sTelefono2 NVARCHAR(15), "
    "sEMail NVARCHAR(50), dAlta INT, dBaja INT, mNotas NTEXT)",
    "CREATE TABLE TipoEspecie (nIdTipoEspecie INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoEspecie NVARCHAR(50))",
    "CREATE TABLE TipoRaza (nIdTipoRaza INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdTipoEspecie INT, "
    "sTipoRaza NVARCHAR(50))",
    "CREATE TABLE Mascotas (nIdMascota INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), bActivo BIT, nIdCliente INT, "
    "nIdEmpleado INT, sChip NVARCHAR(50), sMascota NVARCHAR(50), nIdTipoRaza INT, nIdTipoEspecie INT, "
    "sColor NVARCHAR(50), sSexo NVARCHAR(20), bEsterilizado BIT, bPedigree BIT, dNacimiento INT, dAlta INT, dBaja INT, "
    "sNroRabia NVARCHAR(30), mNotas NTEXT, mAlerta NTEXT, dUltimaVisita INT)",
    "CREATE TABLE Consultas (nIdConsulta INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdMascota INT, "
    "nIdCliente INT, dConsulta INT)",
    "CREATE TABLE Facturas (nIdFactura INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nPo_1 FLOAT, nPo_2 FLOAT, "
    "nPo_3 FLOAT, dFactura INT, nIdCliente INT, sFactura NVARCHAR(20), sCliente NVARCHAR(100), nBi_Total FLOAT, "
    "nIm_Total FLOAT, nTotal FLOAT, nDescuento FLOAT, sDni NVARCHAR(50), sDomicilio NVARCHAR(100), nBi_1 FLOAT, "
    "nIm_1 FLOAT, nBi_2 FLOAT, nIm_2 FLOAT, nBi_3 FLOAT, nIm_3 FLOAT, sFacturaAbonada NVARCHAR(20))",
    "CREATE TABLE FacturasItems (nIdFacturaItem INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdFactura INT, "
    "nPvp FLOAT, nBaseImp FLOAT, nPorcIpto FLOAT, nImpuestos FLOAT, nTotal FLOAT, nIdProductoServicio INT, "
    "nIdCliente INT, nUnidades FLOAT)",
    "CREATE TABLE ProductosServicios (nIdProductoServicio INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
    "bActivo BIT, sCodigo NVARCHAR(20), sProductoServicio NVARCHAR(50), nPorcIpto FLOAT, mNotas NTEXT)",
    "CREATE TABLE TipoCobro (nIdTipoCobro INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), sTipoCobro NVARCHAR(50), "
    "nIdTipoMovimiento INT)",
    "CREATE TABLE FacturasCobros (nIdFacturaCobro INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), nIdFactura INT, "
    "dFactura INT, nIdCliente INT, nImporte FLOAT, nIdTipoCobro INT, nIdTipoMovimiento INT, "
    "sObservaciones NVARCHAR(50))",
};

// The order matters, as later rows name earlier ones by id: the breed points to species 1, the
// pets to client 1. Invoice 1 has five payments of 10, 20, 30, 40 and 50, adding up to its 150,
// and invoice 2 has none. Toby has his fields filled and two consultations; Luna has no breed,
// chip, dates or notes and is inactive. Changing an amount, a date or the order here changes what
// the tests below expect.
const char* const kRows[] = {
    "INSERT INTO Clientes (bActivo, sCliente, sDomicilio, sPoblacion, sProvincia, sCodigoPostal, sTelefono1, sEMail, "
    "dAlta, mNotas) VALUES (TRUE, 'Begoña Ruiz', 'Calle Mayor 1', 'Alcalá', 'Madrid', '28801', '600111222', "
    "'bego@example.org', 20150101, 'Nota del cliente')",
    "INSERT INTO TipoEspecie (sTipoEspecie) VALUES ('Canina')",
    "INSERT INTO TipoRaza (nIdTipoEspecie, sTipoRaza) VALUES (1, 'Mastín')",
    "INSERT INTO Mascotas (bActivo, nIdCliente, sChip, sMascota, nIdTipoRaza, nIdTipoEspecie, sColor, sSexo, "
    "bEsterilizado, bPedigree, dNacimiento, dAlta, sNroRabia, mNotas, mAlerta, dUltimaVisita) VALUES (TRUE, 1, "
    "'941000012345678', 'Toby', 1, 1, 'Leonado', 'Macho', TRUE, FALSE, 20190301, 20190410, 'R-77', 'Nota de Toby', "
    "'Muerde', 20240301)",
    "INSERT INTO Mascotas (bActivo, nIdCliente, sMascota, nIdTipoEspecie, sSexo) VALUES (FALSE, 1, 'Luna', 1, 'Hembra')",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta) VALUES (1, 1, 20240301)",
    "INSERT INTO Consultas (nIdMascota, nIdCliente, dConsulta) VALUES (1, 1, 20240302)",
    "INSERT INTO Facturas (nPo_1, nPo_2, nPo_3, dFactura, nIdCliente, sFactura, sCliente, nBi_Total, nIm_Total, nTotal, "
    "nDescuento, sDni, sDomicilio, nBi_1, nIm_1, nBi_2, nIm_2, nBi_3, nIm_3) VALUES (21, 0, 0, 20240315, 1, '0007/24', "
    "'Begoña Ruiz', 123.97, 26.03, 150, 0, '12345678Z', 'Calle Mayor 1', 123.97, 26.03, 0, 0, 0, 0)",
    "INSERT INTO Facturas (nPo_1, nPo_2, nPo_3, dFactura, nIdCliente, sFactura, sCliente, nBi_Total, nIm_Total, nTotal, "
    "nDescuento) VALUES (21, 0, 0, 20240316, 1, '0008/24', 'Begoña Ruiz', 10, 2.1, 12.1, 0)",
    "INSERT INTO ProductosServicios (bActivo, sCodigo, sProductoServicio, nPorcIpto) VALUES (TRUE, 'CON03', 'Consulta', 21)",
    "INSERT INTO FacturasItems (nIdFactura, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, nIdProductoServicio, "
    "nIdCliente, nUnidades) VALUES (1, 123.97, 123.97, 21, 26.03, 150, 1, 1, 1)",
    "INSERT INTO FacturasItems (nIdFactura, nPvp, nBaseImp, nPorcIpto, nImpuestos, nTotal, nIdProductoServicio, "
    "nIdCliente, nUnidades) VALUES (2, 10, 10, 21, 2.1, 12.1, 1, 1, 1)",
    "INSERT INTO TipoCobro (sTipoCobro) VALUES ('Efectivo')",
    "INSERT INTO TipoCobro (sTipoCobro) VALUES ('Tarjeta')",
    "INSERT INTO TipoCobro (sTipoCobro) VALUES ('Cheque')",
    "INSERT INTO TipoCobro (sTipoCobro) VALUES ('Transferencia')",
    "INSERT INTO FacturasCobros (nIdFactura, nImporte, nIdTipoCobro) VALUES (1, 10, 1)",
    "INSERT INTO FacturasCobros (nIdFactura, nImporte, nIdTipoCobro) VALUES (1, 20, 2)",
    "INSERT INTO FacturasCobros (nIdFactura, nImporte, nIdTipoCobro) VALUES (1, 30, 3)",
    "INSERT INTO FacturasCobros (nIdFactura, nImporte, nIdTipoCobro) VALUES (1, 40, 4)",
    "INSERT INTO FacturasCobros (nIdFactura, nImporte, nIdTipoCobro) VALUES (1, 50, 1)",
};

// What the viewer that a command opened showed, taken while it is open.
struct Shown
{
    // Stays false when no viewer was open as the modal window. The text is then empty too, and a
    // check that something is absent from it would pass for nothing, hence the assertions on this
    // flag.
    bool shown = false;
    QString text;
    bool exportOnlyPdf = false;
    // Filled for the Mascotas report; for others it stays a null image.
    QImage photo;
};

// The call blocks while its viewer is open, so the viewer has to be read from inside that wait. A
// timer queued beforehand fires in the viewer's own event loop, copies what is needed and closes
// it, and then the call returns here.
template <class Call>
Shown whileShown(Call call)
{
    Shown seen;
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is active and when the active one is of
        // another class. In either case nothing is recorded.
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        seen.shown = true;
        seen.text = lines(viewer->sUltimoXmlEmitido).join(QLatin1Char('\n'));
        seen.exportOnlyPdf = viewer->bExportOnlyPdf;
        // The photo field is looked up by name, so it is asked for just on the report that has it.
        if (viewer->Vsr().report().Name() == QLatin1String("Mascotas"))
            seen.photo = viewer->Vsr().Fields().Item(QStringLiteral("FotoMascota")).Picture();
        // Ends the modal loop. Without it the call would not return and the test would hang.
        viewer->done(0);
    });
    call();
    // If the call opened no window, the timer is still waiting and holds a reference to the local
    // result. Running it now, while that variable exists, keeps it from firing later on a dead
    // one.
    QCoreApplication::processEvents();
    return seen;
}

// The parameter is the engine number. GoogleTest builds a new fixture object for each test, so
// tables and rows are created again each time, and a test may drop or update them.
class InformesTest : public ::testing::TestWithParam<int>
{
protected:
    // The session is a member, so it is ready before this body runs, and the data path and the
    // connection used below can be relied on. The checks are EXPECT because a fatal assertion
    // cannot be used in a constructor.
    InformesTest() : session(GetParam())
    {
        session.installSuiteTemplates();
        session.installLogo();
        G::gsPicsPath = G::gsDataPath + QStringLiteral("/Pics");
        // Saving an image does not create its folder, so the folder has to exist before a test
        // puts a photo in it.
        QDir().mkpath(G::gsPicsPath);
        for (const char* sql : kTables)
            EXPECT_TRUE(G::Ado().Execute(QString::fromUtf8(sql))) << sql;
        // Runs after the tables exist. The statements hold accented names, hence the reading as
        // UTF-8.
        for (const char* sql : kRows)
            EXPECT_TRUE(G::Ado().Execute(QString::fromUtf8(sql))) << sql;
    }

    // Each entry is looked for on its own, so the order on the page is not checked. An entry such
    // as "Efectivo 10.00" does demand that name and amount stand together on one line.
    void expectAll(const QString& text, std::initializer_list<const char*> expected)
    {
        for (const char* line : expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }

    ViewerSession session;
};

TEST_P(InformesTest, TheDetailedInvoiceShowsEveryPaymentAndPaidIsTheirSum)
{
    // The fourth and fifth payments, 40 by transfer and 50 in cash, become "Otros" 90.00. The
    // fifth is not added to the first although both are Efectivo, so that line reads 10.00 and not
    // 60.00.
    const Shown five = whileShown([] { Informes::Factura(1, true); });
    ASSERT_TRUE(five.shown);
    expectAll(five.text, {"0007/24", "Begoña Ruiz", "CON03 Consulta", "Efectivo 10.00", "Tarjeta 20.00",
                          "Cheque 30.00", "Otros 90.00", "Pagado 150.00"});
    // The fourth type's own name gives way to "Otros" once there is a fifth payment.
    EXPECT_FALSE(five.text.contains(QStringLiteral("Transferencia")));
    EXPECT_FALSE(five.exportOnlyPdf);

    // Invoice 2 has no payment rows, and the total is still printed, as 0.00.
    const Shown none = whileShown([] { Informes::Factura(2, true); });
    expectAll(none.text, {"0008/24", "Pagado 0.00"});
    const Shown normal = whileShown([] { Informes::Factura(1, false); });
    expectAll(normal.text, {"0007/24", "CON03 Consulta"});
    EXPECT_FALSE(normal.text.contains(QStringLiteral("Pagado")));
    // No message came up in any of the three calls.
    EXPECT_TRUE(session.takeNotices().isEmpty());
}

TEST_P(InformesTest, ACreditNoteNamesTheInvoiceItCredits)
{
    // The column was left null for both invoices by the rows above, so invoice 2 alone becomes a
    // credit note.
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("UPDATE Facturas SET sFacturaAbonada='0007/24' WHERE nIdFactura=2")));
    // Both layouts have to carry the reference, the normal and the detailed one.
    for (bool detailed : {false, true}) {
        const Shown note = whileShown([detailed] { Informes::Factura(2, detailed); });
        expectAll(note.text, {"0008/24", "Abono de la factura 0007/24"});
    }
    // With the column null, the whole phrase has to be missing, not just the number.
    const Shown invoice = whileShown([] { Informes::Factura(1, false); });
    EXPECT_FALSE(invoice.text.contains(QStringLiteral("Abono de la factura")));
}

TEST_P(InformesTest, AnInvoiceWhosePaymentsCannotBeReadEndsThroughTheErrorReport)
{
    // The invoice itself can still be read, so the failure comes from the query for its payments.
    ASSERT_TRUE(G::Ado().Execute(QStringLiteral("DROP TABLE FacturasCobros")));
    // In the suite the end of the program arrives as a ProgramEnded exception, which lets the test
    // go on and look at what was left behind. If the call returns normally, the line after it
    // records the failure.
    try {
        Informes::Factura(1, true);
        ADD_FAILURE() << "went on";
    } catch (const ViewerSession::ProgramEnded& ended) {
        EXPECT_EQ(ended.code, 1);
    }
    QFile report(G::gsDataPath + QStringLiteral("/ErrorReport.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(report.readAll());
    // The report has to name both the routine that failed and the table it could not read.
    EXPECT_TRUE(content.contains(QStringLiteral("Informes::Factura"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("FacturasCobros"))) << content.toStdString();
    // A waiting cursor set on the way must have been taken off again on the error path as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(InformesTest, ThePetSheetShowsThePetItsOwnerAndItsPhotoOnlyWhenThereIsOne)
{
    // The odd little size is the mark by which the picture is recognised in the viewer below. The
    // fill is needed because a new QImage has undefined pixels.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // The name has no extension, so the format must be given: Qt would otherwise choose it by the
    // suffix and the save would fail.
    ASSERT_TRUE(photo.save(G::gsPicsPath + QStringLiteral("/MAS00001"), "JPG"));

    const Shown toby = whileShown([] { Informes::Mascotas(1); });
    ASSERT_TRUE(toby.shown);
    // The pet sheet is opened with the PDF-only flag, the detailed invoice without it.
    EXPECT_TRUE(toby.exportOnlyPdf);
    EXPECT_EQ(toby.photo.size(), QSize(64, 48));
    // The pet's own dates, notes and flag, not its owner's of the same name.
    expectAll(toby.text, {"Ficha de la mascota", "Toby", "Canina", "Mastín", "Macho", "Leonado", "01/03/2019",
                          "941000012345678", "R-77", "Esterilizado Sí Pedigree No", "Fecha de Alta 10/04/2019",
                          "Ultima Visita 01/03/2024", "Activo Sí", "Muerde", "Nota de Toby", "Begoña Ruiz",
                          "Calle Mayor 1", "28801 Alcalá (Madrid)", "600111222", "bego@example.org"});
    // The owner's note and the owner's date, 20150101, would appear here if a shared column were
    // taken from Clientes.
    EXPECT_FALSE(toby.text.contains(QStringLiteral("Nota del cliente")));
    EXPECT_FALSE(toby.text.contains(QStringLiteral("01/01/2015")));

    // Luna has no file MAS00002, and several of her columns are null, among them the breed, so the
    // join has to keep her without one.
    const Shown luna = whileShown([] { Informes::Mascotas(2); });
    ASSERT_TRUE(luna.shown);
    EXPECT_TRUE(luna.photo.isNull());
    expectAll(luna.text, {"Luna", "Hembra", "Activo No"});
    // With no file behind it, the photo's path must not be printed as text in the place of the
    // picture.
    EXPECT_FALSE(luna.text.contains(QStringLiteral("MAS00002")));
    EXPECT_FALSE(luna.text.contains(G::gsPicsPath));
    EXPECT_TRUE(session.takeNotices().isEmpty());
}

TEST_P(InformesTest, TheAddressLabelHoldsTheOwnersNameAndAddress)
{
    // Here the viewer belongs to the test and is filled by the session directly, so there is no
    // modal wait to get round.
    Viewer viewer;
    QString file = QStringLiteral("Etiqueta.xml");
    // The joins multiply the rows: the owner's 2 invoices with 1 line each, times Toby's 2
    // consultations, give 4 equal rows. DISTINCT brings them back to one, and so to one label.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT  Clientes.sCliente AS [Cliente],  Clientes.sDomicilio AS [Domicilio],  "
        "Clientes.sCodigoPostal AS [CP],  Clientes.sPoblacion AS [Pobl],  Clientes.sProvincia AS [Prov]  "
        "FROM ((((Mascotas  LEFT JOIN Clientes ON Clientes.nIdCliente=Mascotas.nIdCliente)  "
        "LEFT JOIN Facturas ON Facturas.nIdCliente=Mascotas.nIdCliente)  "
        "LEFT JOIN FacturasItems ON Facturas.nIdFactura=FacturasItems.nIdFactura)  "
        "LEFT JOIN Consultas ON Consultas.nIdMascota=Mascotas.nIdMascota)  "
        "WHERE Mascotas.nIdMascota=1 ORDER BY Clientes.sCliente");
    ASSERT_TRUE(session.showXml(viewer, file, {QStringLiteral("Principal")}, {sql}));
    // The whole list is compared, so a second label or an extra line would fail too. Postal code
    // and town share a line.
    EXPECT_EQ(lines(viewer.sUltimoXmlEmitido),
              (QStringList{QStringLiteral("Begoña Ruiz"), QStringLiteral("Calle Mayor 1"),
                           QStringLiteral("28801 Alcalá"), QStringLiteral("Madrid")}));
    EXPECT_TRUE(session.takeNotices().isEmpty());
}

// Names the two runs of each test, so that a failure shows its engine.
INSTANTIATE_TEST_SUITE_P(Engines, InformesTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
