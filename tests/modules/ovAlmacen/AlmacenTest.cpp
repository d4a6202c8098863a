// The stock list as it runs, on both engines: the negative-stock notice,
// the filters, and the inventory count through the input box.
#include "Almacen.h"
#include "CatalogoFixture.h"
#include "TestWidgets.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestWidgets::child;

// Runs pending events and then the deferred deletions, which processEvents alone does not carry
// out when called outside a running event loop. It makes several passes because handling one event
// may post others.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shows the real list inside a main window for each test, with the catalogue's data behind it.
class StockList : public CatalogoFixture
{
protected:
    void SetUp() override
    {
        CatalogoFixture::SetUp();
        // A fatal failure in the base set-up returns from that function but not from this one, so
        // it has to be asked for before a window is built on a missing database.
        if (HasFatalFailure())
            return;
        // The window receives a function that creates the screen and makes the list itself; the
        // test then fetches it from the window.
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Almacen; });
        m_host->resize(1100, 700);
        m_host->show();
        settle();
        m_list = qobject_cast<Almacen*>(m_host->MainScreen());
        // The tests use this pointer without checking it, so a missing list must stop the test
        // here.
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override
    {
        // The prepared answers are static and outlive the test; any left over would be taken by
        // the next one.
        Notice::setUnattendedInputs({});
        // The window goes first and its deferred deletions are run, so that nothing of it is still
        // alive when the base fixture takes down what it was using.
        m_host.reset();
        settle();
        CatalogoFixture::TearDown();
    }
    // The ids on show, read from the grid itself and not from the database. They are sorted as
    // text, which equals the order by number as long as the ids have one digit.
    QStringList ids() const
    {
        QStringList out;
        CGrid* gd = m_list->gd;
        if (gd->EmptyGrid())
            return out;
        // Row 0 is the heading, and rows without an id are left out.
        for (int row = 1; row < gd->Rows(); ++row) {
            const QString id = gd->CellText(row, QStringLiteral("Id"));
            if (!id.isEmpty())
                out << id;
        }
        out.sort();
        return out;
    }
    std::unique_ptr<Mainform> m_host;
    // Not owned: the list belongs to the window and is gone once that is reset.
    Almacen* m_list = nullptr;
};

TEST_P(StockList, ListsTheActiveProductsAndSaysSomeHaveStockBelowZero)
{
    EXPECT_EQ(ids(), QStringList({"1", "2", "6"}));
    EXPECT_EQ(m_list->frm()->Sb_PanelText_Get(1).trimmed(),
              QStringLiteral("Algunos productos no fueron listados porque tienen stock menor a cero."));
    // The search moves to the row it finds, and row -1 in the next call then reads from it.
    ASSERT_TRUE(m_list->gd->FFO_Find(QStringLiteral("Id"), QStringLiteral("1"), true));
    EXPECT_EQ(m_list->gd->CellText(-1, QStringLiteral("Pedidos")), QStringLiteral("8"));

    // The list is read again at the click, with no separate step to apply the filter. The second
    // click takes the filter off, so that the bound is tested alone.
    child<QCheckBox>(m_list, "ckPedidos_TX")->click();
    EXPECT_EQ(ids(), QStringList({"1"}));
    child<QCheckBox>(m_list, "ckPedidos_TX")->click();
    child<QLineEdit>(m_list, "txtStockDesde_NU")->setText(QStringLiteral("-5"));
    // Setting the text from code does not emit this signal, which Qt sends when the user leaves
    // the field, so the test emits it to have the filter applied.
    emit child<QLineEdit>(m_list, "txtStockDesde_NU")->editingFinished();
    EXPECT_EQ(ids(), QStringList({"1", "2", "6", "7"}));
    EXPECT_EQ(m_list->frm()->Sb_PanelText_Get(1).trimmed(),
              QStringLiteral("Algunos productos no fueron listados porque tienen stock menor a cero."));

    // Without a product below zero there is nothing to say.
    exec(QStringLiteral("UPDATE ProductosServicios SET nStockActual=1 WHERE nIdProductoServicio=7"));
    // The change in the database does not reach the screen by itself; the click makes the list
    // read again, and the notice is renewed with it.
    child<QCheckBox>(m_list, "ckBajoMinimos_TX")->click();
    EXPECT_EQ(m_list->frm()->Sb_PanelText_Get(1).trimmed(), QString());
}

// Each answer of the input box for product 2 (stock 2, no count yet, then
// counted 12 by the first answer): what nInventario holds after it.
TEST_P(StockList, AnInventoryCountStoresAWholeNumberAndNothingWhenNoNumberCanBeRead)
{
    // The answers build on each other, so their order matters: 12, then 7, then 2.5 stored as 3.
    // The empty answer, the cancel and the refused word must each leave that 3 as it was.
    const struct { std::optional<const char*> answer; const char* stored; bool refused; } cases[] = {
        {"12", "12", false},
        {"7 unidades", "7", false},
        {"2.5", "3", false},  // a whole-number column: the same on both engines
        {"", "3", false},
        {std::nullopt, "3", false},  // cancelled
        {"doce", "3", true},
    };
    for (const auto& c : cases) {
        // Done on each round because the row has to be current for the edit signal that follows.
        ASSERT_TRUE(m_list->gd->FFO_Find(QStringLiteral("Id"), QStringLiteral("2"), true));
        // An empty list of inputs stands for cancelling, unlike a list holding one empty text.
        Notice::setUnattendedInputs(c.answer ? QStringList{QString::fromUtf8(*c.answer)} : QStringList{});
        NoticeLog log;
        bool ok = false;
        // Sent as the grid would send it when a cell is edited. The flag is passed by reference
        // and starts false, so a true can only come from the handler.
        emit m_list->gd->evtRecEdit(m_list->gd->Row(), 9, ok);
        settle();
        EXPECT_TRUE(ok);
        const char* shown = c.answer ? *c.answer : "(cancel)";
        EXPECT_EQ(value(QStringLiteral("SELECT nInventario FROM ProductosServicios WHERE nIdProductoServicio=2"))
                      .toStdString(),
                  c.stored)
            << shown;
        // The complaint is expected just for "doce". An empty answer and a cancel change nothing
        // and say nothing.
        EXPECT_EQ(log.contains(QStringLiteral("no es un número")), c.refused) << shown << "\n"
            << log.text().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Ingrese la cantidad para Inventario..."))) << shown;
    }
    // Counting records the count and leaves the stock itself as it was, even after an answer of
    // 12.
    EXPECT_EQ(value(QStringLiteral("SELECT nStockActual FROM ProductosServicios WHERE nIdProductoServicio=2")),
              QStringLiteral("2"));
    // Product 2 now has a count, so it moves from this filter to the next one.
    child<QRadioButton>(m_list, "opSinInventario_TX")->click();
    EXPECT_EQ(ids(), QStringList({"1", "6"}));
    child<QRadioButton>(m_list, "opConInventario_TX")->click();
    EXPECT_EQ(ids(), QStringList({"2"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, StockList, ::testing::Values(0, 1));

} // namespace
