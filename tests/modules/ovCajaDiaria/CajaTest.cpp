// The cash journal as it runs, on both engines: the rows and the sum of a
// few filter states, the summary and full reports (their SQL run on the
// engine), and the closing of a box.
#include "Caja.h"
#include "CajaDiariaOperaciones.h"
#include "CajaFixture.h"
#include "ViewerRecorder.h"
#include "TestWidgets.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Frm.h"
#include "Notice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestWidgets::child;

// Lets the window finish its pending work. Objects released with deleteLater are deleted by the
// explicit DeferredDelete call, which processEvents alone does not promise here. Several rounds
// are made because handling one event can post another.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the real journal screen inside a Mainform, over the rows of CajaFixture. The tests work its
// widgets by object name and read back the grid, the total and the database.
class Journal : public CajaFixture
{
protected:
    void SetUp() override
    {
        CajaFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Caja; });
        m_host->resize(1200, 760);
        m_host->show();
        settle();
        // The host builds the screen through the lambda and MainScreen hands it back. The cast
        // gives null for any other widget, and the assertion then stops the test before m_caja is
        // used.
        m_caja = qobject_cast<Caja*>(m_host->MainScreen());
        ASSERT_NE(m_caja, nullptr);
        // The fixture's entries have fixed dates, so the range is set to their day and the results
        // do not depend on when the test runs.
        dates(QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
    }
    void TearDown() override
    {
        // The order matters: a test may have set a seam that refers to its own local variables,
        // already gone by now, so it is cleared before the window closes. The window and its
        // deferred deletions then finish before the base fixture is torn down.
        Viewer::setShowXmlSeam({});
        m_host.reset();
        settle();
        CajaFixture::TearDown();
    }
    // setText does not emit editingFinished, so it is emitted by hand, and once, after both fields
    // are filled, so that the list is not asked for with half a range.
    void dates(const QString& from, const QString& to)
    {
        child<QLineEdit>(m_caja, "txtFechaDesde_LD")->setText(from);
        child<QLineEdit>(m_caja, "txtFechaHasta_LD")->setText(to);
        emit child<QLineEdit>(m_caja, "txtFechaHasta_LD")->editingFinished();
    }
    // Changing the index from code does not emit activated, which stands for the user's choice.
    // Index 0 is "Todas" and 1 is "1) Mostrador".
    void chooseBox(int index)
    {
        child<QComboBox>(m_caja, "cboCaja_TX")->setCurrentIndex(index);
        emit child<QComboBox>(m_caja, "cboCaja_TX")->activated(index);
    }
    // Ids in the grid, joined by commas, or an empty string for an empty grid. Row 0 and rows
    // without an id are skipped. They are sorted as numbers, so the order on the screen is not
    // tested here and 10 would come after 9.
    QString ids() const
    {
        QStringList out;
        CGrid* gd = m_caja->gd;
        if (!gd->EmptyGrid()) {
            for (int row = 1; row < gd->Rows(); ++row) {
                const QString id = gd->CellText(row, QStringLiteral("Id"));
                if (!id.isEmpty())
                    out << id;
            }
        }
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return out.join(QLatin1Char(','));
    }
    QString saldo() const { return child<QLabel>(m_caja, "lblSaldo")->text(); }
    std::unique_ptr<Mainform> m_host;
    // Borrowed: the screen belongs to the window in m_host and must not be used after its reset.
    Caja* m_caja = nullptr;
};

TEST_P(Journal, ListsAndSumsTheEntriesEachFilterStateLeaves)
{
    // The box list: "Todas", then the branch's boxes without the extra one.
    QStringList boxes;
    for (int i = 0; i < child<QComboBox>(m_caja, "cboCaja_TX")->count(); ++i)
        boxes << child<QComboBox>(m_caja, "cboCaja_TX")->itemText(i);
    EXPECT_EQ(boxes, QStringList({"Todas", "1) Mostrador", "2) Cajón"}));
    EXPECT_EQ(child<QListWidget>(m_caja, "lsTipos_TX")->count(), 4);

    // The changes add up: each case starts from the filters the one before left, so reordering
    // them changes the expected values. The totals are the sums of the listed entries: -30 + 50 +
    // 10 = 30 at first, -30 + 10 = -20 for box 1, 0 with closed entry 6 (+20), and 100 with entry
    // 1.
    const struct {
        const char* name;
        std::function<void()> change;
        const char* ids;
        const char* saldo;
    } cases[] = {
        {"today, every open entry of the branch's ordinary boxes", [] {}, "2,3,7", "30,00"},
        {"box 1", [this] { chooseBox(1); }, "2,7", "-20,00"},
        {"closed entries too", [this] { child<QCheckBox>(m_caja, "ckCajasCerradas_TX")->click(); }, "2,6,7", "0,00"},
        {"from 14 March", [this] { dates(QStringLiteral("14/03/2024"), QStringLiteral("15/03/2024")); }, "1,2,6,7", "100,00"},
        {"entry numbers 2 to 6", [this] {
             // Both ends are included: of box 1, entries 2 and 6 remain, -30 + 20 = -10.
             child<QLineEdit>(m_caja, "txtApunteDesde_NU")->setText(QStringLiteral("2"));
             child<QLineEdit>(m_caja, "txtApunteHasta_NU")->setText(QStringLiteral("6"));
             emit child<QLineEdit>(m_caja, "txtApunteHasta_NU")->editingFinished();
         }, "2,6", "-10,00"},
        {"every type marked, then only the exit", [this] {
             child<QCheckBox>(m_caja, "ckMarcarTodos_TX")->click();
             auto* types = child<QListWidget>(m_caja, "lsTipos_TX");
             // Unmarking the first type removes entry 6, an entry of type 1, and leaves entry 2,
             // of type 2. As setSelected does not emit itemClicked, the signal is sent by hand.
             types->item(0)->setSelected(false);
             emit types->itemClicked(types->item(0));
         }, "2", "-30,00"},
    };
    // Checked before any change, so the state left by SetUp itself is covered too.
    EXPECT_EQ(ids().toStdString(), cases[0].ids);
    EXPECT_EQ(saldo().toStdString(), cases[0].saldo);
    for (const auto& c : cases) {
        c.change();
        settle();
        EXPECT_EQ(ids().toStdString(), c.ids) << c.name;
        EXPECT_EQ(saldo().toStdString(), c.saldo) << c.name;
    }
}

TEST_P(Journal, InterBranchAccessListsEveryBranch)
{
    // The window already exists when the access changes; the click below runs the filter again
    // with the new value and also lets closed entries in. Entry 5 of branch 2 joins, while entry 4
    // stays out because its box is an extra one: -30 + 50 + 40 + 20 + 10 = 90.
    G::gbAccesoInterSuc = true;
    child<QCheckBox>(m_caja, "ckCajasCerradas_TX")->click();
    settle();
    EXPECT_EQ(ids().toStdString(), "2,3,5,6,7");
    EXPECT_EQ(saldo().toStdString(), "90,00");
}

TEST_P(Journal, ReportsRunTheirStatementsOnTheEngine)
{
    ViewerRecorder viewer;
    QString resumen = QStringLiteral("Resumen_NA");
    m_caja->Frm_evtToolClick(resumen);
    ASSERT_EQ(viewer.calls().size(), 1);
    // The statement has no order of its own, so one is added to make the rows predictable. The
    // result is indexed by field and then by row: two fields, and one row for each of the two
    // movement types.
    const AdoRows sums = G::Ado().GetRows(viewer.last().recordSources.at(0) + QStringLiteral(" ORDER BY sTipoMovimiento"));
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0].size(), 2);  // entries and exits of today's open entries

    // The full report refuses "Todas", then runs over the box's open entries.
    QString completo = QStringLiteral("InformeCajaCompleto_NA");
    m_caja->Frm_evtToolClick(completo);
    EXPECT_EQ(m_caja->frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Debe seleccionar una caja!"));
    // Still one call, the summary: the refusal came before any report was shown.
    EXPECT_EQ(viewer.calls().size(), 1);
    chooseBox(1);
    m_caja->Frm_evtToolClick(completo);
    ASSERT_EQ(viewer.calls().size(), 2);
    const Viewer::ShowXmlCall call = viewer.last();
    EXPECT_EQ(call.sFileName, QStringLiteral("LCajaCompleto.xml"));
    // The final 100 is the balance of all the box's entries, closed entry 6 included: 100 - 30 +
    // 20 + 10.
    EXPECT_EQ(call.labelValues, QStringList({"1) MOSTRADOR", "100", "100"}));
    const AdoRows byRef = G::Ado().GetRows(call.recordSources.at(0));
    ASSERT_EQ(byRef.size(), 2);
    EXPECT_EQ(byRef[0].size(), 2);  // "Fra." and "Sal.Manuales"
    const AdoRows detail = G::Ado().GetRows(call.recordSources.at(1) + QStringLiteral(" ORDER BY nIdApunte"));
    ASSERT_EQ(detail.size(), 9);
    // The three open entries of box 1 are 1, 2 and 7, whatever the date filter says: entry 1 is of
    // the day before. Fields 6 and 7 hold the amounts in and out, so entry 1 has 100 in field 6
    // and entry 2 has -30 in field 7.
    ASSERT_EQ(detail[0].size(), 3);
    EXPECT_EQ(detail[6][1].toDouble(), 0.0);    // entry 2 is an exit
    EXPECT_EQ(detail[7][1].toDouble(), -30.0);
    EXPECT_EQ(detail[6][0].toDouble(), 100.0);
    // The running balance was rebuilt first.
    EXPECT_EQ(value(QStringLiteral("SELECT nSaldo FROM ApuntesCaja WHERE nIdApunte=7")), QStringLiteral("100"));
}

TEST_P(Journal, ClosingStampsOnlyTheBoxsOpenEntriesOfAnyDate)
{
    ViewerRecorder viewer;
    QString cierre = QStringLiteral("Cierre_NA");
    m_caja->Frm_evtToolClick(cierre);
    EXPECT_EQ(m_caja->frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Debe seleccionar una caja!"));
    // The refused closing must leave the table untouched, not just show the message.
    EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("dCierre=20240315")), 0);

    chooseBox(1);
    m_caja->Frm_evtToolClick(cierre);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ApuntesCaja WHERE dCierre=20240315")), QStringLiteral("3"));
    // Entry 1 is dated 14 March, outside the dates on the screen, and is stamped all the same: the
    // closing goes by box and open state, not by the filters.
    for (int id : {1, 2, 7})
        EXPECT_EQ(value(QStringLiteral("SELECT dCierre FROM ApuntesCaja WHERE nIdApunte=") + QString::number(id)),
                  QStringLiteral("20240315"))
            << id;
    // Entry 6 was closed before and keeps its earlier date.
    EXPECT_EQ(value(QStringLiteral("SELECT dCierre FROM ApuntesCaja WHERE nIdApunte=6")), QStringLiteral("20240310"));
    EXPECT_EQ(count(QStringLiteral("ApuntesCaja"), QStringLiteral("nIdCaja<>1 AND dCierre>0")), 0);
    EXPECT_EQ(m_caja->frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("La caja ha sido cerrada"));
    // The screen still hides closed entries, so the list of box 1 is empty after the closing.
    EXPECT_EQ(ids().toStdString(), "");
    // The closing report was asked for (Yes) and printed first.
    ASSERT_EQ(viewer.calls().size(), 1);
    EXPECT_EQ(viewer.last().sFileName, QStringLiteral("LCajaCompleto.xml"));
}

// An entry written on another computer while the closing report is on the
// screen was in no report: it stays open for the next closing.
TEST_P(Journal, AnEntryWrittenWhileTheCloseRunsStaysOpen)
{
    QStringList details;
    // The seam runs in place of the viewer, in the middle of the closing, and writes entry 8 to
    // the same box at that moment. It keeps a reference to details, which TearDown ends by
    // clearing the seam.
    Viewer::setShowXmlSeam([&details](const Viewer::ShowXmlCall& call) {
        details << call.recordSources.value(1);
        G::Ado().Execute(QStringLiteral("INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, "
                                        "nIdTipoMovimiento, nImporte, dCierre) VALUES (1, 'Fra.', 'Tarde', 20240315, 1, 1, 5, 0)"));
    });
    chooseBox(1);
    QString cierre = QStringLiteral("Cierre_NA");
    m_caja->Frm_evtToolClick(cierre);
    ASSERT_EQ(details.size(), 1);
    // The cap is 7, the last entry before the report, so entries 1, 2 and 7 are stamped and the
    // new one keeps dCierre at 0.
    EXPECT_TRUE(details[0].endsWith(QStringLiteral("AND nIdApunte<=7")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ApuntesCaja WHERE dCierre=20240315")), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT dCierre FROM ApuntesCaja WHERE sTitular='Tarde'")), QStringLiteral("0"));
}

// Ctrl+X, Ctrl+G and Ctrl+E act for the Master group only.
TEST_P(Journal, TheMasterKeysDoNothingForOtherGroups)
{
    // The group is read at each key press, so the same window can be tried first as another group
    // and then as Master.
    G::gnIdUsuarioGrupo = 2;
    QString e = QStringLiteral("E");
    m_caja->Frm_evtToolClick(e);
    EXPECT_EQ(child<QComboBox>(m_caja, "cboCaja_TX")->count(), 3);
    G::gnIdUsuarioGrupo = 1;
    m_caja->Frm_evtToolClick(e);
    // The key adds the extra box "Reserva" to the three items of the list.
    EXPECT_EQ(child<QComboBox>(m_caja, "cboCaja_TX")->count(), 4);
    // The dates are the same; sending them again makes the grid follow the new state, and entry 4
    // of the extra box appears.
    dates(QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
    EXPECT_EQ(ids().toStdString(), "2,3,4,7");
}

// Ctrl+C and Ctrl+O open the payment and manual-entry dialogs as their images do.
TEST_P(Journal, TheCtrlLettersAndTheImagesOpenTheDialogs)
{
    const struct {
        const char* tool;
        const char* dialog;
    } cases[] = {{"C", "Caja_Cliente"}, {"PagoCliente_NA", "Caja_Cliente"}, {"O", "Caja_Operacion"},
                 {"Operaciones_NA", "Caja_Operacion"}, {"Traspaso_NA", "Caja_Traspaso"}};
    for (const auto& c : cases) {
        QString opened;
        QTimer poll;
        // The dialogs are modal and hold up the click until they close, so a timer started
        // beforehand looks for the active one from inside the dialog's event loop. It notes the
        // class name, stops itself and closes the dialog with 0, the rejected result.
        QObject::connect(&poll, &QTimer::timeout, [&opened, &poll] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                poll.stop();
                modal->done(0);
            }
        });
        poll.start(10);
        QString tool = QString::fromLatin1(c.tool);
        EXPECT_TRUE(m_caja->Frm_evtToolClick(tool)) << c.tool;
        // If no dialog opens, the click returns by itself and opened is still empty, so the case
        // fails here instead of hanging.
        EXPECT_EQ(opened.toStdString(), c.dialog) << c.tool;
    }
}

// Each test of Journal runs twice, once with parameter 0 and once with 1.
INSTANTIATE_TEST_SUITE_P(Engines, Journal, ::testing::Values(0, 1));

} // namespace
