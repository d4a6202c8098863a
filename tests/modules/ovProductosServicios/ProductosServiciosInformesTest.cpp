// The product sheet through the real report viewer with the suite's
// template, on both engines, written to PDF as the viewer previews it and
// read back with pdftotext.
#include "CatalogoFixture.h"

#include "ProductosServiciosInformes.h"

#include "G.h"
#include "Viewer.h"

#include "PrintRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test runs once per engine, with the engine's number as its parameter.
class ProductSheet : public CatalogoFixture
{
};

TEST_P(ProductSheet, ShowsTheProductWithItsSupplierTypeSpeciesPricesAndStock)
{
    // QFile::copy refuses to overwrite, so this also requires that the fixture's reports folder
    // does not yet hold the template.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/ProductosServicios.xml"),
                            QDir(G::gsReportsPath).filePath(QStringLiteral("ProductosServicios.xml"))));
    const QString pdf = m_root.filePath(QStringLiteral("producto.pdf"));
    bool shown = false;
    // The report call below blocks in the viewer's modal loop, so the viewer has to be reached
    // from inside it. The zero timer fires there, prints the preview and closes it with done(0),
    // which lets the call return.
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        shown = true;
        PrintRenderer(viewer->vp).writePdf(pdf);
        viewer->done(0);
    });
    NoticeLog log;
    ProductosServiciosInformes::ProductosServicios(1);
    // If no viewer opened, the timer is still pending. Running it here, while the locals it
    // captured by reference are alive, leaves shown false, and the assertion then prints the
    // notices.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown) << log.text().toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // -layout pads columns with runs of spaces. simplified() reduces each run to one, so a label
    // and its value match as "P.V.D. 12.50".
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* expected : {"Producto Servicio", "Código VR1", "Nombre Vacuna Rabia", "Tipo Vacunas",
                                 "Proveedor Lab Norte", "Especie Perro", "Observaciones Anual", "P.V.P. Tarifa 1 25.50",
                                 "P.V.P. Tarifa 2 24.00", "P.V.P. Tarifa 3 22.75", "P.V.D. 12.50", "Impuestos % 21.00",
                                 "Stock Actual 10", "Stock Mínimo 5", "Edad mínima 3", "Edad máxima 15",
                                 "Cadencia (días) 365"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductSheet, ::testing::Values(0, 1));

} // namespace
