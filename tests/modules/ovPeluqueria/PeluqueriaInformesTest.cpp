// The session sheet: what the viewer is handed, and the suite's template
// rendered through the real viewer to PDF and read back with pdftotext, on
// both engines.
#include "PeluqueriaFixture.h"

#include "PeluqueriaInformes.h"

#include "G.h"
#include "Viewer.h"
#include "ViewerRecorder.h"

#include "PrintRenderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SesionSheet : public PeluqueriaFixture
{
};

TEST_P(SesionSheet, TheViewerGetsTheSessionAndItsUsedItems)
{
    // Has to exist before the sheet is requested, as it catches the call that the viewer would
    // get.
    ViewerRecorder recorder;
    PeluqueriaInformes::PeluqueriaSesion(1);
    const Viewer::ShowXmlCall call = recorder.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("PeluqueriaSesion.xml"));
    // Subreports and record sources run in parallel: the first statement selects the session
    // itself, the second its used items.
    EXPECT_EQ(call.subreports, (QStringList{QStringLiteral("Pagina1"), QStringLiteral("PeluqueriaSesion")}));
    // Fatal because the lines below index both sources.
    ASSERT_EQ(call.recordSources.size(), 2);
    EXPECT_TRUE(call.recordSources[0].endsWith(QStringLiteral("WHERE nIdSesion = 1")));
    // The statements are also run on the engine, since matching their text would not prove that
    // they select anything. The fixture gives session 1 a single used item, so both return one
    // row.
    EXPECT_EQ(rows(call.recordSources[0]).size(), 1);
    EXPECT_EQ(rows(call.recordSources[1]).size(), 1);
    // An unsaved session selects nothing.
    const InformeTexts none = PeluqueriaInformes::PeluqueriaSesionTexts(0);
    EXPECT_TRUE(rows(none.recordSources[0]).isEmpty());
    EXPECT_TRUE(rows(none.recordSources[1]).isEmpty());
}

TEST_P(SesionSheet, PrintsTheSessionPetClientDetailsAndItems)
{
    // Fills two details that the fixture's session leaves empty, so that the sheet has them to
    // print.
    exec(QStringLiteral("UPDATE PeluqueriaSesiones SET sNotas='Muy tranquilo', sTipoShampoo='Avena' WHERE nIdSesion=1"));
    // The third price has three decimals on purpose: 13.125 has to come out as 13.13.
    exec(QStringLiteral("INSERT INTO PeluqueriaSesionesServicios (nIdSesion, nIdProductoServicio, nPvp1, nPvp2, nPvp3) "
                        "VALUES (1, 2, 15.5, 14.25, 13.125)"));
    // The real template goes into the reports folder that the program reads during the test.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/Reports/PeluqueriaSesion.xml"),
                            QDir(G::gsReportsPath).filePath(QStringLiteral("PeluqueriaSesion.xml"))));
    const QString pdf = m_root.filePath(QStringLiteral("sesion.pdf"));
    bool shown = false;
    bool pdfOnly = false;
    // Queued before the sheet is requested, because the viewer is modal and that call does not
    // return until it is closed. The timer fires inside the viewer's own event loop, writes the
    // PDF and ends the dialog with done(0); without it the test would hang.
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        shown = true;
        // Copied while the viewer is open, as it may be gone once the call returns.
        pdfOnly = viewer->bExportOnlyPdf;
        PrintRenderer(viewer->vp).writePdf(pdf);
        viewer->done(0);
    });
    NoticeLog log;
    PeluqueriaInformes::PeluqueriaSesion(1);
    // If no viewer opened, the timer is still pending. It runs here, while the local variables it
    // captured by reference exist.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown) << log.text().toStdString();
    EXPECT_TRUE(pdfOnly);

    QProcess text;
    // The -layout option keeps the cells of a table row on one line, and "-" sends the text to
    // standard output. The wait also fails when pdftotext cannot be started.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    QStringList lines;
    // Collapsing the column padding to single spaces lets a row be matched as "Baño 10.00 20.00
    // 30.00".
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    const QString all = lines.join(QLatin1Char('\n'));
    // Stored forms are checked as printed: 20240310 as 10/03/2024, 1000 as 10:00 and 15.5 as
    // 15.50.
    for (const char* expected : {"Sesión de Peluquería", "Fecha 10/03/2024", "Hora 10:00", "Mascota Toby",
                                 "Cliente Ana Ruiz", "Nº Cliente 1", "Descripción Baño y corte", "Status Hecho",
                                 "Tipo Corte Cabeza Corto", "Tipo Shampoo Avena", "Muy tranquilo",
                                 "Baño 10.00 20.00 30.00", "Corte 15.50 14.25 13.13"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, SesionSheet, ::testing::Values(0, 1));

} // namespace
