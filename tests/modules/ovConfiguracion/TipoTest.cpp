// The type tables editor: the layout of each of the twelve tables, rows
// added, changed and deleted through the grid, the joined columns, the
// cash boxes a non-Master user sees, and the printed list.
#include "ConfiguracionFixture.h"
#include "TestWidgets.h"

#include "GConfiguracion.h"
#include "Tipo.h"

#include "G.h"
#include "Viewer.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "PrintRenderer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One entry for each type table, used by the test that opens them all. Titles are compared from
// column 1, which is Id, but row texts from column 2, so firstRow has one part fewer than columns.
struct TableCase
{
    int n;
    const char* title;
    const char* columns;  // the grid's column titles, "|" between
    const char* firstRow; // the texts of the first row's columns 2 on, "|" between
};

// The texts are as the grid shows them: joined columns by name ("Perro" for a breed's species),
// flags as Sí or No, and height and weight with a decimal comma and two places.
const TableCase kTables[] = {
    {0, "Análisis", "Id|Análisis|Técnica|Observaciones", "Hemograma|Sí|No"},
    {1, "Especies", "Id|Especie", "Perro"},
    {2, "Razas", "Id|Especie|Raza|Altura|Peso", "Perro|Mastín|80,00|70,50"},
    {3, "Asuntos", "Id|Asunto", "Vacunación"},
    {4, "Caracteres", "Id|Caracter", "Tranquilo"},
    {5, "Clientes", "Id|Cliente", "Particular"},
    {6, "Imágenes", "Id|Imagen", "Radiografía"},
    {7, "Cobros", "Id|Pago|Tipo Movimiento", "Efectivo|Cobro"},
    {8, "Productos", "Id|Productos", "Vacunas"},
    {9, "Cajas", "Id|Sucursal|Caja|Caja Extra", "1|Caja Principal|No"},
    {10, "Cajas-Movimientos", "Id|Sucursal|Movimiento|Subcuenta|Entrada", "1|Cobro|57000001|Sí"},
    {11, "Estado-SalaEspera", "Id|Estado", "En espera"},
};

// The editor whose printed list is written as PDF instead of shown.
class PrintedTipo : public Tipo
{
public:
    // Where the list is written; to be set before the print is run.
    QString pdf;

protected:
    // Only the last step, showing the list, is replaced. What the editor put into the viewer is
    // rendered as it is.
    void ShowPrintedList(Viewer& viewer) override { PrintRenderer(viewer.vp).writePdf(pdf); }
};

class TipoEditor : public ConfiguracionFixture
{
protected:
    // The editor takes no argument, so the table number travels in G::nTipoTabla and has to be set
    // before Mainform builds its screen.
    void open(int n)
    {
        G::nTipoTabla = n;
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new PrintedTipo; });
        m_host->resize(1100, 700);
        m_host->show();
        settle();
        // PrintedTipo declares no Q_OBJECT, so qobject_cast cannot tell it from Tipo and a
        // dynamic_cast is used.
        m_tipo = dynamic_cast<PrintedTipo*>(m_host->MainScreen());
        ASSERT_NE(m_tipo, nullptr);
        m_tipo->gd->SendData_Db_To_Grid();
    }
    // The texts of row r from column `from` to the last one. Row 0 gives the titles.
    QStringList row(int r, int from = 1) const
    {
        QStringList out;
        for (int c = from; c < TestWidgets::child<FlexGrid>(m_tipo, "grid")->Cols(); ++c)
            out << TestWidgets::child<FlexGrid>(m_tipo, "grid")->TextMatrix(r, c);
        return out;
    }
    // Takes the column too, because the name stands in column 2 in some tables and in column 3 in
    // others.
    qint32 rowOf(const QString& text, int col) const
    {
        for (qint32 r = 1; r < TestWidgets::child<FlexGrid>(m_tipo, "grid")->Rows(); ++r)
            if (TestWidgets::child<FlexGrid>(m_tipo, "grid")->TextMatrix(r, col) == text)
                return r;
        return -1;
    }
    // cells starts at grid column 2: "Gato, Persa, 25, 4,5" as four cells fills columns 2 to 5.
    // Column 1 is the id and is not typed.
    void insert(const QStringList& cells)
    {
        CGrid* gd = m_tipo->gd;
        gd->Page_RowSelect(gd->Fg()->Rows() - 1);
        for (int c = 0; c < cells.size(); ++c)
            gd->Fg()->setTextMatrix(gd->Row(), c + 2, cells.at(c));
        gd->Fg()->setCol(2);
        gd->Throw_RecOperation(0);
        settle();
    }
    // Works on a row number, so the caller looks the row up first, with rowOf.
    void edit(qint32 r, int col, const QString& text)
    {
        CGrid* gd = m_tipo->gd;
        gd->Page_RowSelect(r);
        gd->Fg()->setTextMatrix(r, col, text);
        gd->Fg()->setCol(col);
        gd->Throw_RecOperation(2);
        settle();
    }

    // Belongs to the window in m_host and is not valid after m_host.reset(); the next open() sets
    // it again.
    PrintedTipo* m_tipo = nullptr;
};

TEST_P(TipoEditor, EachTableShowsItsTitleColumnsAndRows)
{
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.title);
        open(t.n);
        EXPECT_EQ(m_tipo->windowTitle(), QString::fromUtf8(t.title));
        EXPECT_EQ(row(0), QString::fromUtf8(t.columns).split(QLatin1Char('|')));
        EXPECT_EQ(row(1, 2), QString::fromUtf8(t.firstRow).split(QLatin1Char('|')));
        // The window is dropped and its events are run before the next table number is set, so two
        // editors are never open at once in this loop.
        m_host.reset();
        settle();
    }
}

TEST_P(TipoEditor, TheExtraBoxesAndTheirColumnAreTheMasterGroupsOnly)
{
    // Signing in comes before opening because the group decides the layout: three titles here,
    // against the four listed for table 9 in kTables.
    signInAsGroup(2);
    open(9);
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("Id"), QStringLiteral("Sucursal"), QStringLiteral("Caja")}));
    EXPECT_EQ(rowOf(QStringLiteral("Caja Extra"), 3), -1);
    // An ordinary box is still listed, so the missing extra box above is not just the sign of an
    // empty grid.
    EXPECT_GT(rowOf(QStringLiteral("Caja Sur"), 3), 0);
    // The insert has to work without the hidden column as well.
    insert({QStringLiteral("1"), QStringLiteral("Caja Nueva")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TipoCaja WHERE sTipoCaja='Caja Nueva'")), QStringLiteral("1"));
}

TEST_P(TipoEditor, RowsAreAddedChangedAndDeletedAsTyped)
{
    open(1);
    insert({QStringLiteral("Pájaro d'Agua")});
    // The new id comes from the table and is then compared with the grid, which must show it in
    // column 1. The later edit and deletion are followed by this id, since the name changes on the
    // way.
    const QString id = value(QStringLiteral("SELECT nIdTipoEspecie FROM TipoEspecie WHERE sTipoEspecie='Pájaro d''Agua'"));
    ASSERT_FALSE(id.isEmpty());
    const qint32 r = rowOf(QStringLiteral("Pájaro d'Agua"), 2);
    ASSERT_GT(r, 0);
    EXPECT_EQ(TestWidgets::child<FlexGrid>(m_tipo, "grid")->TextMatrix(r, 1), id);
    edit(r, 2, QStringLiteral("Ave"));
    EXPECT_EQ(value(QStringLiteral("SELECT sTipoEspecie FROM TipoEspecie WHERE nIdTipoEspecie=") + id), QStringLiteral("Ave"));
    m_tipo->gd->Page_RowSelect(rowOf(QStringLiteral("Ave"), 2));
    m_tipo->gd->Throw_RecOperation(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TipoEspecie WHERE nIdTipoEspecie=") + id), QStringLiteral("0"));
}

TEST_P(TipoEditor, ABreedTakesItsSpeciesByNameAndANameOfNoSpeciesIsRefused)
{
    open(2);
    // "Gato" is typed and id 2 is stored, with a decimal comma in the weight.
    insert({QStringLiteral("Gato"), QStringLiteral("Persa"), QStringLiteral("25"), QStringLiteral("4,5")});
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoEspecie FROM TipoRaza WHERE sTipoRaza='Persa'")), QStringLiteral("2"));
    NoticeLog log;
    // No species has this name. The row is refused whole and the notice quotes the name that was
    // typed.
    insert({QStringLiteral("Dragón"), QStringLiteral("Alado"), QStringLiteral("1"), QStringLiteral("1")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TipoRaza WHERE sTipoRaza='Alado'")), QStringLiteral("0"));
    EXPECT_TRUE(log.contains(QStringLiteral("Dragón")));
    // An edit turns the name into an id in the same way as an insert.
    edit(rowOf(QStringLiteral("Mastín"), 3), 2, QStringLiteral("Gato"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoEspecie FROM TipoRaza WHERE sTipoRaza='Mastín'")), QStringLiteral("2"));
}

TEST_P(TipoEditor, APaymentTypeNeedsItsMovementType)
{
    open(7);
    // An empty movement type keeps the row out; the same row with "Pago" is stored with id 2.
    insert({QStringLiteral("Tarjeta"), QString()});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM TipoCobro WHERE sTipoCobro='Tarjeta'")), QStringLiteral("0"));
    insert({QStringLiteral("Tarjeta"), QStringLiteral("Pago")});
    EXPECT_EQ(value(QStringLiteral("SELECT nIdTipoMovimiento FROM TipoCobro WHERE sTipoCobro='Tarjeta'")), QStringLiteral("2"));
}

TEST_P(TipoEditor, TheListPrintsUnderItsTitle)
{
    if (GetParam() != 0)
        GTEST_SKIP() << "the print reads the same grid on both engines";
    open(3);
    // Removes the folder and the PDF when it goes out of scope, so it has to outlive the reading
    // below.
    QTemporaryDir folder;
    m_tipo->pdf = folder.filePath(QStringLiteral("asuntos.pdf"));
    m_tipo->GridBar()->Run(CGridBar::gbi_Print);
    QProcess text;
    // The last "-" makes pdftotext write to standard output, and -layout keeps the page's
    // arrangement. The wait also fails when the tool cannot be started.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_tipo->pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Asuntos"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Vacunación"))) << printed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, TipoEditor, ::testing::Values(qint16(0), qint16(1)));

} // namespace
