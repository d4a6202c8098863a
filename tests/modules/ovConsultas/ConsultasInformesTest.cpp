// The six consultation reports: the texts each hands the viewer, the calls
// the viewer sees, every query run on both engines (also for a consultation
// whose client is gone), and each report rendered through the real viewer
// with the suite's templates.
#include "ConsultasInformes.h"
#include "HojasFixture.h"

#include "ViewerRecorder.h"

#include "G.h"
#include "Viewer.h"

#include "CAdo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>

namespace {

// A made-up folder: the text cases only compare the paths built from it, and no picture is opened.
const QString pics = QStringLiteral("/clinic/Pics");

// The caller's FROM text must open two parentheses, as in "((Consultas "; the first closes after
// the Mascotas join and the second after the Clientes join. The WHERE text must end right where
// the id goes, since the 7 is appended directly. Spacing is left to the caller because the queries
// are compared character by character and the reports differ in it.
QString cabecera(const QString& from, const QString& where)
{
    return QStringLiteral("SELECT * ") + from
           + QStringLiteral(" LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota)"
                            " LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente) ")
           + where + QStringLiteral("7");
}

const QString cabeceraComun = cabecera(QStringLiteral(" FROM ((Consultas "), QStringLiteral(" WHERE Consultas.nIdConsulta = "));

// One report's expected texts. In each case reports and sources have the same length, and so do
// labels and values, with entries matched by position. The header query on consultation, pet and
// client comes last in sources.
struct TextsCase
{
    const char* name;
    // Kept as a function so that the texts are built inside the test loop, under the trace that
    // names the case.
    std::function<ConsultaInforme()> build;
    QString file;
    QStringList reports;
    QStringList sources;
    QStringList labels;
    QStringList values;
    bool exportOnlyPdf;
};

// Starts a list of equal queries to which the caller appends the header: times(q, 2) << h gives q,
// q, h.
QStringList times(const QString& s, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << s;
    return out;
}

const QList<TextsCase>& textsCases()
{
    // Every case uses consultation 7, which the picture names show padded to five digits after a
    // prefix, as in DER00007. The eye report has four pictures told apart by a letter: right
    // eyelid d, left eyelid c, right iris b, left iris a. Analisis is the one case that is not
    // limited to PDF export.
    static const QList<TextsCase> cases = {
        {"Cardiologia", [] { return ConsultasInformes::CnsCardiologiaTexts(7); }, QStringLiteral("CnsCardiologia.xml"),
         {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsCardiologia")},
         times(QStringLiteral("SELECT *  FROM CnsCardiologia  WHERE nIdConsulta = 7"), 2)
             << cabecera(QStringLiteral(" FROM ((Consultas "), QStringLiteral(" WHERE Consultas.nIdConsulta=")),
         {QStringLiteral("Mascotas"), QStringLiteral("Clientes")}, {QString(), QString()}, true},
        {"Dermatologia", [] { return ConsultasInformes::CnsDermatologiaTexts(7, pics); },
         QStringLiteral("CnsDermatologia.xml"),
         {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("Pagina3"), QStringLiteral("CnsDermatologia")},
         times(QStringLiteral("SELECT *  FROM CnsDermatologia  WHERE nIdConsulta = 7"), 3) << cabeceraComun,
         {QStringLiteral("DermatoPic")}, {QStringLiteral("/clinic/Pics/DER00007")}, true},
        {"Odontologia", [] { return ConsultasInformes::CnsOdontologiaTexts(7, pics); }, QStringLiteral("CnsOdontologia.xml"),
         {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsOdontologia")},
         times(QStringLiteral("SELECT *  FROM CnsOdontologia  WHERE nIdConsulta = 7"), 2) << cabeceraComun,
         {QStringLiteral("PicDiente")}, {QStringLiteral("/clinic/Pics/ODO00007")}, true},
        {"Oftalmologia", [] { return ConsultasInformes::CnsOftalmologiaTexts(7, pics); },
         QStringLiteral("CnsOftalmologia.xml"),
         {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsOftalmologia")},
         {QStringLiteral("SELECT *  FROM CnsOftalmologia  WHERE nIdConsulta = 7"),
          QStringLiteral("SELECT *  FROM CnsOftalmologia LEFT JOIN Consultas ON "
                         "CnsOftalmologia.nIdConsulta=Consultas.nIdConsulta WHERE CnsOftalmologia.nIdConsulta= 7"),
          cabecera(QStringLiteral(" FROM ((Consultas"), QStringLiteral(" WHERE Consultas.nIdConsulta = "))},
         {QStringLiteral("PicParpadoDerecho"), QStringLiteral("PicParpadoIzquierdo"), QStringLiteral("PicIrisDerecho"),
          QStringLiteral("PicIrisIzquierdo")},
         {QStringLiteral("/clinic/Pics/OFd00007"), QStringLiteral("/clinic/Pics/OFc00007"),
          QStringLiteral("/clinic/Pics/OFb00007"), QStringLiteral("/clinic/Pics/OFa00007")},
         true},
        {"Hospitalizacion", [] { return ConsultasInformes::CnsHospitalizacionTexts(7); },
         QStringLiteral("CnsHospitalizacion.xml"),
         {QStringLiteral("Pagina1"), QStringLiteral("Pagina2"), QStringLiteral("CnsHospitalizacionTratamiento")},
         {QStringLiteral("SELECT *  FROM CnsHospitalizacion WHERE nIdConsulta = 7"),
          QStringLiteral("SELECT *  FROM CnsHospitalizacionTratamiento  LEFT JOIN ProductosServicios ON "
                         "ProductosServicios.nIdProductoServicio=CnsHospitalizacionTratamiento.nIdProductoServicio  "
                         "WHERE CnsHospitalizacionTratamiento.nIdConsulta=7"),
          cabeceraComun},
         {}, {}, true},
        {"Analisis", [] { return ConsultasInformes::AnalisisTexts(7, 2, QStringLiteral("Hemograma")); },
         QStringLiteral("CnsAnalisisConsulta.xml"), {QStringLiteral("Pagina1"), QStringLiteral("CnsAnalisisConsulta")},
         {QStringLiteral("SELECT *  FROM ((CnsAnalisisConsulta  LEFT JOIN CnsAnalisis ON "
                         "CnsAnalisisConsulta.nIdAnalisis=CnsAnalisis.nIdAnalisis) LEFT JOIN TipoAnalisis ON "
                         "TipoAnalisis.nIdTipoAnalisis=CnsAnalisis.nIdTipoAnalisis) WHERE nIdConsulta = 7 AND "
                         "TipoAnalisis.nIdTipoAnalisis=2"),
          QStringLiteral("SELECT *  FROM (Consultas  LEFT JOIN Mascotas ON Consultas.nIdMascota=Mascotas.nIdMascota) "
                         "LEFT JOIN Clientes ON Consultas.nIdCliente=Clientes.nIdCliente  WHERE Consultas.nIdConsulta = 7")},
         {QStringLiteral("TipoAnalisis")}, {QStringLiteral("Hemograma")}, false},
    };
    return cases;
}

// A plain TEST rather than TEST_P, so it runs once and not for each engine; the texts are built
// from the arguments alone.
TEST(ConsultasInformesTexts, EachReportNamesItsTemplateReportsQueriesAndLabels)
{
    for (const TextsCase& c : textsCases()) {
        // All cases fail on the same lines below, so the trace is what tells which report went
        // wrong.
        SCOPED_TRACE(c.name);
        const ConsultaInforme informe = c.build();
        EXPECT_EQ(informe.texts.sFileName, c.file);
        EXPECT_EQ(informe.texts.reports, c.reports);
        EXPECT_EQ(informe.texts.recordSources, c.sources);
        EXPECT_EQ(informe.texts.labels, c.labels);
        EXPECT_EQ(informe.texts.labelValues, c.values);
        EXPECT_EQ(informe.bExportOnlyPdf, c.exportOnlyPdf);
    }
    // The cardiology labels' two empty values are the text "|".
    EXPECT_EQ(ConsultasInformes::CnsCardiologiaTexts(7).texts.sLabelsValues(), QStringLiteral("|"));
}

// ---- on the databases --------------------------------------------------------

class ConsultasInformesDb : public HojasFixture
{
protected:
    // Adds one consultation of pet 1 with a row in each specialty table, so every report has
    // something to read. The fields filled in are those the rendering test looks for later;
    // changing a value here means changing its expected text there.
    void SetUp() override
    {
        HojasFixture::SetUp();
        if (HasFatalFailure())
            return;
        consulta = addConsulta(1, 0, QStringLiteral("Hemograma"));
        // Determinations 4 and 5 belong to Hemograma. The first result uses a decimal comma and
        // the second a point, and both must be printed as typed.
        addResultado(consulta, 4, QStringLiteral("6,9"));
        addResultado(consulta, 5, QStringLiteral("11.2"));
        // Glucosa, of type 1, is the decoy: a report on type 2 has to leave it out.
        addResultado(consulta, 1, QStringLiteral("99"));
        CAdo& ado = G::Ado();
        // Only the id is set here, which is enough for each sheet's query to return a row; the
        // updates below fill some of the fields.
        for (const char* table : {"CnsCardiologia", "CnsDermatologia", "CnsOdontologia", "CnsOftalmologia",
                                  "CnsHospitalizacion"})
            ado.RecInsert(QString::fromLatin1(table), QStringLiteral("nIdConsulta"), QString::number(consulta));
        ado.Execute(QStringLiteral("UPDATE CnsCardiologia SET sTos='Seca', bTosNocturna=TRUE, "
                                   "sDiagnosticoEcg='Ritmo sinusal' WHERE nIdConsulta=")
                    + QString::number(consulta));
        ado.Execute(QStringLiteral("UPDATE CnsOftalmologia SET sObservaciones='Ojo seco', sIrisIzq='Sin lesiones' "
                                   "WHERE nIdConsulta=")
                    + QString::number(consulta));
        // Dates are stored as year, month and day in one number, so 20240310 is printed as
        // 10/03/2024.
        ado.Execute(QStringLiteral("UPDATE CnsHospitalizacion SET dIngreso=20240310, dEgreso=20240312, "
                                   "nDiasHospitalizado=2, sConclusiones='Alta sin secuelas' WHERE nIdConsulta=")
                    + QString::number(consulta));
        ado.Execute(QStringLiteral("INSERT INTO ProductosServicios (sProductoServicio) VALUES ('Suero fisiológico')"));
        // The hour is a number too: 930 is printed as 09:30. The 1 is the product whose name,
        // Suero fisiológico, the report has to fetch through its join.
        ado.Execute(QStringLiteral("INSERT INTO CnsHospitalizacionTratamiento (nIdConsulta, dEstadia, hEstadia, "
                                   "nIdProductoServicio, sDosis) VALUES (")
                    + QString::number(consulta) + QStringLiteral(", 20240311, 930, 1, '250 ml')"));
    }

    // The order is part of the contract: the recorder test compares by index with its own calls,
    // and the query test takes the last entry as the analyses report. Picture paths come from
    // G::gsPicsPath because the report calls that take just an id are compared with these texts.
    QList<ConsultaInforme> all(qint32 nId)
    {
        return {ConsultasInformes::CnsCardiologiaTexts(nId), ConsultasInformes::CnsDermatologiaTexts(nId, G::gsPicsPath),
                ConsultasInformes::CnsOdontologiaTexts(nId, G::gsPicsPath),
                ConsultasInformes::CnsOftalmologiaTexts(nId, G::gsPicsPath),
                ConsultasInformes::CnsHospitalizacionTexts(nId),
                ConsultasInformes::AnalisisTexts(nId, 2, QStringLiteral("Hemograma"))};
    }

    qint32 consulta = 0;
};

// Checks that the calls taking only ids pass the viewer the same texts as the builders. For the
// analyses the builder is given the name Hemograma while the call gets just type 2, so equal
// labels prove the name was looked up.
TEST_P(ConsultasInformesDb, TheViewerIsCalledWithEachReportsTextsAndTheTypesNameReadFromTheDatabase)
{
    ViewerRecorder recorder;
    ConsultasInformes::CnsCardiologia(consulta);
    ConsultasInformes::CnsDermatologia(consulta);
    ConsultasInformes::CnsOdontologia(consulta);
    ConsultasInformes::CnsOftalmologia(consulta);
    ConsultasInformes::CnsHospitalizacion(consulta);
    ConsultasInformes::Analisis(consulta, 2);
    // The seventh call has no counterpart in the expected list; it is checked on its own after the
    // loop.
    ConsultasInformes::Analisis(consulta, 99);
    const QList<ConsultaInforme> expected = all(consulta);
    // Fatal, because the loop indexes the recorded calls and would read past the end if some were
    // missing.
    ASSERT_EQ(recorder.calls().size(), 7);
    for (int i = 0; i < expected.size(); ++i) {
        const Viewer::ShowXmlCall& call = recorder.calls()[i];
        EXPECT_EQ(call.sFileName, expected[i].texts.sFileName) << i;
        EXPECT_EQ(call.subreports, expected[i].texts.reports) << i;
        EXPECT_EQ(call.recordSources, expected[i].texts.recordSources) << i;
        EXPECT_EQ(call.labels, expected[i].texts.labels) << i;
        EXPECT_EQ(call.labelValues, expected[i].texts.labelValues) << i;
    }
    // A type that does not exist prints with an empty name.
    EXPECT_EQ(recorder.calls().last().labelValues, QStringList{QString()});
}

// Removes the client first and then runs the queries as the reports would. A LEFT JOIN keeps the
// consultation with empty client fields, whereas an inner join would return nothing and leave the
// report without its header.
TEST_P(ConsultasInformesDb, EveryQueryRunsAndTheHeaderKeepsAConsultationWhoseClientIsGone)
{
    CAdo& ado = G::Ado();
    ASSERT_TRUE(ado.Execute(QStringLiteral("DELETE FROM Clientes WHERE nIdCliente=1")));
    for (const ConsultaInforme& informe : all(consulta)) {
        for (const QString& sql : informe.texts.recordSources) {
            const AdoRows rows = ado.GetRows(sql);
            // Has to stop the test, as the next line reads the first column. The size of that
            // column is the number of rows found.
            ASSERT_FALSE(rows.isEmpty()) << sql.toStdString();
            EXPECT_GE(rows[0].size(), 1) << sql.toStdString();
        }
        // The header: the consultation and its pet, its client missing.
        const AdoRows header = ado.GetRows(informe.texts.recordSources.last());
        // Exactly one row: none would mean the missing client hid the consultation, and more would
        // mean a join multiplied it.
        EXPECT_EQ(header[0].size(), 1);
    }
    // The last report is the analyses one and its first query reads the results. Three were
    // stored, 6,9 and 11.2 for Hemograma and 99 for Glucosa, so filtering by type leaves two.
    const AdoRows resultados = ado.GetRows(all(consulta).last().texts.recordSources.first());
    EXPECT_EQ(resultados[0].size(), 2);  // Hemograma only, not the glucose of the other type
}

// What the real viewer shows for a report, read while its window is open.
struct Shown
{
    // Stays false when no viewer window was open at the moment of looking, which sets that apart
    // from a viewer with empty text.
    bool shown = false;
    QString text;
    bool exportOnlyPdf = false;
};

// With ORVELA_GRAB_DIR set, the viewer's window is saved there as PNG.
Shown whileShown(const std::function<void()>& call, const QString& grabName = QString())
{
    Shown seen;
    // Must be queued before the call, since the viewer is modal and the call does not return until
    // its window closes. The timer fires inside the window's own event loop, which is the one
    // chance to read it.
    QTimer::singleShot(0, [&] {
        auto* viewer = qobject_cast<Viewer*>(QApplication::activeModalWidget());
        if (!viewer)
            return;
        const QString dir = qEnvironmentVariable("ORVELA_GRAB_DIR");
        if (!dir.isEmpty() && !grabName.isEmpty()) {
            viewer->resize(1000, 1100);
            // Lets the resize take effect before the picture is taken.
            QCoreApplication::processEvents();
            viewer->grab().save(dir + QLatin1Char('/') + grabName + QStringLiteral(".png"));
        }
        seen.shown = true;
        // Collapses each run of blanks and line breaks into one space, so an expected piece such
        // as "Tos Seca" matches even when label and value are on separate lines.
        seen.text = viewer->sUltimoXmlEmitido.simplified();
        seen.exportOnlyPdf = viewer->bExportOnlyPdf;
        // Ends the modal loop and so lets the call return. It comes last because the viewer may be
        // gone afterwards; all that is needed has been copied by then.
        viewer->done(0);
    });
    call();
    // If the call returned without opening a window, the timer is still pending. Running it now
    // matters because it holds a reference to the local result, which would be dangling after the
    // return.
    QCoreApplication::processEvents();
    return seen;
}

// The full path, from stored rows to the text in the viewer. The templates are copied into the
// test's own report folder first, as the viewer needs them to render anything.
TEST_P(ConsultasInformesDb, EachReportRendersThroughTheViewerWithTheSuitesTemplates)
{
    const QDir suite(QStringLiteral(ORVELA_REPORTS_DIR "/Reports"));
    // QFile::copy does not overwrite, so the assertion also fails if a template of that name is
    // already in the folder.
    for (const QString& name : suite.entryList({QStringLiteral("Cns*.xml")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(suite.filePath(name), G::gsReportsPath + QLatin1Char('/') + name));
    QFile::copy(QStringLiteral(ORVELA_REPORTS_DIR "/LogoDocumentos.bmp"), G::gsDataPath + QStringLiteral("/LogoDocumentos.bmp"));

    // Collects notices while the reports run; its text is added to the failure message when a
    // viewer did not appear.
    NoticeLog log;
    struct Rendered
    {
        // Held back as a function because whileShown has to set its timer before the report
        // starts.
        std::function<void()> call;
        // The first entry is the report's title and has two more uses: it names the saved picture
        // and labels failures.
        QStringList expected;
        bool exportOnlyPdf;
    };
    const qint32 id = consulta;
    // The pieces join a label with its stored value: bTosNocturna TRUE becomes "Nocturna Sí", and
    // the consultation's 20240315 becomes 15/03/2024. The Hematíes line runs through the result,
    // the unit, the dog range and the cat range in that order.
    const QList<Rendered> reports = {
        {[id] { ConsultasInformes::CnsCardiologia(id); },
         {QStringLiteral("Cardiología"), QStringLiteral("Toby"), QStringLiteral("Ana Ruiz"), QStringLiteral("Tos Seca"),
          QStringLiteral("Nocturna Sí"), QStringLiteral("Diagnóstico ECG Ritmo sinusal"), QStringLiteral("15/03/2024")},
         true},
        {[id] { ConsultasInformes::CnsDermatologia(id); }, {QStringLiteral("Dermatología"), QStringLiteral("Toby")}, true},
        {[id] { ConsultasInformes::CnsOdontologia(id); }, {QStringLiteral("Odontología"), QStringLiteral("Toby")}, true},
        {[id] { ConsultasInformes::CnsOftalmologia(id); },
         {QStringLiteral("Oftalmología"), QStringLiteral("Observaciones Ojo seco"),
          QStringLiteral("Iris y Pupila Sin lesiones")},
         true},
        {[id] { ConsultasInformes::CnsHospitalizacion(id); },
         {QStringLiteral("Hospitalización"), QStringLiteral("Fecha de Ingreso 10/03/2024"),
          QStringLiteral("Conclusiones Alta sin secuelas"), QStringLiteral("11/03/2024 09:30 Suero fisiológico 250 ml")},
         true},
        {[id] { ConsultasInformes::Analisis(id, 2); },
         {QStringLiteral("Análisis"), QStringLiteral("Tipo de análisis Hemograma"), QStringLiteral("Toby"),
          QStringLiteral("Hematíes 6,9 x10^6/uL 5.5 - 8.5 5 - 10"), QStringLiteral("Leucocitos 11.2")},
         false},
    };
    for (const Rendered& r : reports) {
        const Shown seen = whileShown(r.call, r.expected.first());
        // Fatal, since without a window the text is empty and each check below would fail for the
        // same reason.
        ASSERT_TRUE(seen.shown) << r.expected.first().toStdString() << "\n" << log.text().toStdString();
        EXPECT_EQ(seen.exportOnlyPdf, r.exportOnlyPdf) << r.expected.first().toStdString();
        for (const QString& part : r.expected)
            EXPECT_TRUE(seen.text.contains(part)) << part.toStdString() << "\n" << seen.text.toStdString();
        // Checked on all six reports, though the stored glucose result could only slip into the
        // analyses one.
        EXPECT_FALSE(seen.text.contains(QStringLiteral("Glucosa")));
    }
}

// Runs each TEST_P of the class once per engine, 0 shown as Embedded and 1 as Server in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ConsultasInformesDb, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Embedded" : "Server"; });

} // namespace
