// The printed order through the real report viewer with the suite's
// template, on both engines, written to PDF as the viewer previews it and
// read back with pdftotext.
#include "ComprasFixture.h"
#include "ComprasInformes.h"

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

// A suite of its own, so that the instantiation below covers just these tests.
class PedidoImpreso : public ComprasFixture
{
};

TEST_P(PedidoImpreso, ShowsTheSupplierSenderNumberLinesBandsAndTotals)
{
    // QFile::copy does not overwrite and returns false when the target exists, so this also fails
    // if a template is already in the reports folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/Compras.xml"),
                            QDir(G::gsReportsPath).filePath(QStringLiteral("Compras.xml"))));
    exec(QStringLiteral("UPDATE Proveedores SET sNif='B36000001', sDomicilio='Rúa Nova 3' WHERE nIdProveedor=3"));
    const QString pdf = m_root.filePath(QStringLiteral("pedido.pdf"));
    bool shown = false;
    // Queued before the order is printed, because the viewer is modal and holds up the call below;
    // the timer fires inside its event loop.
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        shown = true;
        PrintRenderer(viewer->vp).writePdf(pdf);
        // Closes the dialog so that Pedido can return.
        viewer->done(0);
    });
    NoticeLog log;
    ComprasInformes::Pedido(5, 5, 3, QStringLiteral("Dra. Vidal  986 111 222"), nullptr);
    // If no viewer opened, the timer may still be waiting. It fires here, while the locals it
    // captured by reference are alive.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown) << log.text().toStdString();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    QStringList lines;
    // simplified() turns each run of blanks into one, so the expected texts need not know the
    // column spacing.
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    const QString all = lines.join(QLatin1Char('\n'));
    // Order 5 has two lines: bases 5.04 + 1.00 = 6.04, taxes 1.06 + 0.10 = 1.16, together 7.20.
    for (const char* expected : {"Pedido", "Nº 00005", "Proveedor Lab Norte", "N.I.F. B36000001", "Domicilio Rúa Nova 3",
                                 "Dra. Vidal 986 111 222", "VR1 Vacuna Rabia 4 1.26 5.04 21.00 1.06 6.10",
                                 "JE4 Jeringa 2 0.50 1.00 10.00 0.10 1.10", "Total B.I. 6.04", "Total Ipto. 1.16",
                                 "Total Pedido 7.20"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, PedidoImpreso, ::testing::Values(0, 1));

} // namespace
