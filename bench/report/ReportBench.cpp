// A list report of 50 pages made from its template and written as PDF,
// beside the same rows read with the data object's GetRs, laid out as a
// table of the print document and written as PDF by the same renderer.
#include "ReportEngine.h"

#include "CAdo.h"
#include "PrintDocument.h"
#include "PrintRenderer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int listRows = 2600;  // 50 pages of 52 rows

// The sizes work out as twips. A4 is 16838 high; less margins of 700 and 700, header 400 and
// footer 300, 14738 remain, which hold 52 rows of 280 (14560) but not 53. Changing a height or
// margin changes the page count that listRows is based on. Calculated fields hold expressions, so
// their quotes and ampersands are escaped for XML.
const char* listTemplate = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report Name="Listado">
    <Page Paper="A4" MarginLeft="1000" MarginTop="700" MarginRight="700" MarginBottom="700"/>
    <Section Type="PageHeader" Height="400">
      <Field Name="lblCliente" Text="Cliente" Left="0" Top="0" Width="3500" Height="260" FontBold="True"/>
      <Field Name="lblPoblacion" Text="Población" Left="3600" Top="0" Width="2400" Height="260" FontBold="True"/>
      <Field Name="lblTelefono" Text="Teléfono" Left="6100" Top="0" Width="1800" Height="260" FontBold="True"/>
      <Field Name="lblSaldo" Text="Saldo" Left="8000" Top="0" Width="2100" Height="260" FontBold="True" Align="Right"/>
    </Section>
    <Section Type="Detail" Height="280">
      <Field Name="fCliente" Calculated="True" Text="sCliente" Left="0" Top="0" Width="3500" Height="260"/>
      <Field Name="fPoblacion" Calculated="True" Text="sPoblacion" Left="3600" Top="0" Width="2400" Height="260"/>
      <Field Name="fTelefono" Calculated="True" Text="sTelefono" Left="6100" Top="0" Width="1800" Height="260"/>
      <Field Name="fSaldo" Calculated="True" Text="Format(nSaldo, &quot;#,##0.00&quot;)" Left="8000" Top="0" Width="2100" Height="260" Align="Right"/>
    </Section>
    <Section Type="PageFooter" Height="300">
      <Field Name="fPagina" Calculated="True" Text="Page &amp; &quot; / &quot; &amp; Pages" Left="0" Top="0" Width="10100" Height="260" Align="Right"/>
    </Section>
  </Report>
</Reports>
)xml";

// Both benchmarks read with this text. The column order matters, as BM_GetRsTableToPdf takes the
// fields by position.
const QString listSql = QStringLiteral("SELECT sCliente, sPoblacion, sTelefono, nSaldo FROM Clientes ORDER BY nIdCliente");

struct Fixture
{
    // Declared before ado, so the data object is destroyed before the folder holding its file is
    // removed.
    QTemporaryDir dir;
    CAdo ado;
    QString templatePath;

    Fixture()
    {
        ado.setLang(QStringLiteral("es"));
        const QString file = dir.filePath(QStringLiteral("bench.mdb"));
        QFile(file).open(QIODevice::WriteOnly);  // the data object opens an existing file
        ado.Setup(0, file);
        ado.Execute(QStringLiteral("CREATE TABLE Clientes (nIdCliente COUNTER PRIMARY KEY, sCliente TEXT(100), "
                                   "sPoblacion TEXT(50), sTelefono TEXT(20), nSaldo DOUBLE)"));
        // One transaction for the 2600 inserts; otherwise each would be committed to disk by
        // itself.
        ado.Transaction(db_BeginTrans);
        // Row 7 gets telephone 911000007 and balance 7.25. Balances repeat after 1000 rows and
        // stay between 0.25 and 999.25.
        for (int i = 1; i <= listRows; ++i)
            ado.Execute(QStringLiteral("INSERT INTO Clientes (sCliente, sPoblacion, sTelefono, nSaldo) "
                                       "VALUES ('Cliente número %1', 'Alcalá de Henares', '91%2', %3)")
                            .arg(i)
                            .arg(1000000 + i)
                            .arg(QString::number(i % 1000 + 0.25)));
        ado.Transaction(db_CommitTrans);
        templatePath = dir.filePath(QStringLiteral("Listado.xml"));
        // Closed when the constructor ends, so the template is fully written before an engine
        // loads it.
        QFile f(templatePath);
        f.open(QIODevice::WriteOnly);
        f.write(listTemplate);
    }

    // Both benchmarks write to this one path, each pass over the last.
    QString pdf() const { return dir.filePath(QStringLiteral("out.pdf")); }
};

Fixture& fixture()
{
    // Built on the first call, which both benchmarks make before their loops, so filling the table
    // is not timed.
    static Fixture f;
    return f;
}

void BM_ReportTemplateToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        // A new engine each pass, so loading the template counts in the time along with rendering
        // and writing.
        ReportEngine engine;
        engine.setConnection(f.ado.GetConnection());
        engine.Load(f.templatePath, QStringLiteral("Listado"));
        // The engine works on the bare connection, not through the data object, so the query is
        // passed through SQL_Mutate here.
        engine.DataSource().RecordSource = f.ado.SQL_Mutate(listSql);
        PrintDocument document;
        engine.Render(document);
        PrintRenderer(document).writePdf(f.pdf());
        pages = document.pageCount();
    }
    // The page count of the last pass. Beside the other benchmark's, it shows whether the two
    // documents are of like length.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportTemplateToPdf)->Unit(benchmark::kMillisecond);

void BM_GetRsTableToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    int pages = 0;
    for (auto _ : state) {
        auto rs = std::make_shared<AdoRecordset>();
        f.ado.GetRs(listSql, rs);
        PrintDocument document;
        // The order is left, top, right, bottom. The bottom 1000 equals the template's margin of
        // 700 plus its footer of 300.
        document.setMargins(QMarginsF(1000, 700, 700, 1000));
        document.setFooter(PageBand::fromParts(QStringLiteral("||%d / %c"), document.font()));
        document.startDoc();
        // The column widths are those of the template's fields, with the balance aligned right as
        // there.
        document.beginTable({PrintColumn{3500}, PrintColumn{2400}, PrintColumn{1800}, PrintColumn{2100, Qt::AlignRight}},
                            {QStringLiteral("Cliente"), QStringLiteral("Población"), QStringLiteral("Teléfono"),
                             QStringLiteral("Saldo")});
        for (; !rs->Eof(); rs->MoveNext()) {
            // No balance reaches 1000, so leaving out the template's thousands separator does not
            // change the digits.
            document.addTableRow({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                  rs->Fields(2).Value().toString(),
                                  QString::number(rs->Fields(3).Value().toDouble(), 'f', 2)});
        }
        document.endDoc();
        PrintRenderer(document).writePdf(f.pdf());
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GetRsTableToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is made, so it has to be set first. The benchmark
    // then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
