#include "ClinicFixture.h"

#include "CardScreen.h"
#include "G.h"
#include "GridRowWriter.h"
#include "ListCards.h"
#include "Mainform.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"
#include "VbConvert.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

constexpr qint32 kAnimal = 7;

// A card of one animal holding a grid of its weights: the grid declared on
// the card with its bar and record count, its rows written by a grid-row
// writer under the animal. Its first and later activations are counted.
class WeightsCard : public CardScreen
{
public:
    WeightsCard()
    {
        setObjectName(QStringLiteral("Pesos"));
        auto* layout = new QVBoxLayout(this);
        auto* flex = new FlexGrid(this);
        flex->setObjectName(QStringLiteral("gdPesos"));
        flex->setMinimumSize(400, 200);
        layout->addWidget(flex, 1);
        auto* bar = new QHBoxLayout;
        layout->addLayout(bar);
        count = new QLabel(this);
        count->setObjectName(QStringLiteral("lGd"));
        DeclareGridBar(0, {bar, 0, CGridBar::AllImages(), count, [this]() { ++prints; }});
        bar->addWidget(count);
        gd = DeclareGrid(0, {flex, QStringLiteral("nnt"), QStringLiteral("20,30,50")}, [](QString& RV_sSQL, QString&) {
            RV_sSQL = QStringLiteral("SELECT nIdPeso AS [Id], nPeso AS [Peso], sNota AS [Nota] FROM Pesos "
                                     "WHERE nIdAnimal=")
                + QString::number(kAnimal);
        });
        gd->setEditableCells(true);
        writer = new GridRowWriter(gd, {QStringLiteral("Pesos"), QStringLiteral("nIdPeso"), QStringLiteral("nIdAnimal"),
                                        []() { return kAnimal; }, QString()},
                                   this);
    }

    bool DisplayInForm(qint32) override { return true; }
    // The activation the host raises when the card's window comes back.
    void activateAgain() { Form_Activate(); }
    void CleanFields() override {}

    CGrid* gd = nullptr;
    QLabel* count = nullptr;
    GridRowWriter* writer = nullptr;
    int prints = 0;
    int firstActivations = 0;
    int laterActivations = 0;

protected:
    void FirstActivation() override { ++firstActivations; }
    void LaterActivation() override { ++laterActivations; }
};

class List : public ScreenWidget
{
public:
    List() : cards(new ListCards(this)) { setObjectName(QStringLiteral("Animales")); }
    ListCards* cards;
};

class GridRowWriterTest : public ClinicFixture
{
protected:
    void SetUp() override
    {
        ClinicFixture::SetUp();
        if (HasFatalFailure())
            return;
        G::Ado().Execute(QStringLiteral("CREATE TABLE Pesos (nIdPeso INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                        "nIdAnimal INT, nPeso FLOAT, sNota NVARCHAR(50))"));
        G::Ado().Execute(QStringLiteral("INSERT INTO Pesos (nIdAnimal, nPeso, sNota) VALUES (7, 12.5, 'Enero')"));
        G::Ado().Execute(QStringLiteral("INSERT INTO Pesos (nIdAnimal, nPeso, sNota) VALUES (8, 30, 'Otro')"));
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new List; });
        m_host->resize(900, 600);
        m_host->show();
        settle();
        auto* list = static_cast<List*>(m_host->MainScreen());
        list->cards->Open(QStringLiteral("Pesos"), QStringLiteral("Animales"), 0, cm_New,
                          [](qint32, eCardMode) { return new WeightsCard; });
        settle();
        m_card = static_cast<WeightsCard*>(list->cards->Card(QStringLiteral("Pesos")));
        ASSERT_NE(m_card, nullptr);
        m_card->gd->SendData_Db_To_Grid();
    }
    void TearDown() override
    {
        m_host.reset();
        settle();
        ClinicFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static QString value(const QString& sql)
    {
        const AdoRows rows = G::Ado().GetRows(sql);
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : vbText(rows[0][0]).trimmed();
    }
    static QString weights() { return value(QStringLiteral("SELECT COUNT(*) FROM Pesos")); }
    CGrid& gd() const { return *m_card->gd; }
    // The grid's new row typed and finished: the writer's answer.
    bool insert(const QString& weight, const QString& note)
    {
        const qint32 row = gd().Rows() - 1;
        gd().Page_RowSelect(row);
        gd().setCellText(row, 2, weight);
        gd().setCellText(row, 3, note);
        bool ok = false;
        emit gd().evtRecInsert(row, ok);
        return ok;
    }
    bool edit(qint32 row, const QString& note)
    {
        gd().Page_RowSelect(row);
        gd().setCellText(row, 3, note);
        bool ok = false;
        emit gd().evtRecEdit(row, 3, ok);
        return ok;
    }
    bool remove(qint32 row)
    {
        gd().Page_RowSelect(row);
        bool ok = false;
        emit gd().evtRecDelete(row, ok);
        return ok;
    }

    std::unique_ptr<Mainform> m_host;
    WeightsCard* m_card = nullptr;
};

// The card's grid is set up at its declaration: its columns, its bar acting
// on it with the record count, the print the card gave the bar.
TEST_P(GridRowWriterTest, ACardsGridIsSetUpWithItsBarAndRecordCount)
{
    EXPECT_EQ(m_card->Grid(0), m_card->gd);
    EXPECT_EQ(gd().ColsCtlType(), QStringLiteral("nnt"));
    ASSERT_NE(m_card->GridBar(0), nullptr);
    EXPECT_EQ(m_card->GridBar(0)->Grid(), m_card->gd);
    EXPECT_EQ(gd().RecordsQy(), 1) << "the animal's weights only";
    EXPECT_TRUE(m_card->count->text().contains(QStringLiteral("L: 0001/0001"))) << m_card->count->text().toStdString();
    m_card->GridBar(0)->Run(CGridBar::gbi_Print);
    EXPECT_EQ(m_card->prints, 1);
}

// The first activation runs once; every other one is a later activation.
TEST_P(GridRowWriterTest, ACardsFirstActivationRunsOnce)
{
    EXPECT_EQ(m_card->firstActivations, 1);
    const int later = m_card->laterActivations;
    m_card->activateAgain();
    m_card->activateAgain();
    EXPECT_EQ(m_card->firstActivations, 1);
    EXPECT_EQ(m_card->laterActivations, later + 2);
}

// A row inserted, edited and deleted, each written at once under the
// fixed parent, the grid told of each success and given the new row's id.
TEST_P(GridRowWriterTest, InsertsEditsAndDeletesRowsUnderTheParent)
{
    NoticeLog log;
    ASSERT_TRUE(insert(QStringLiteral("14"), QStringLiteral("Febrero")));
    const QString id = value(QStringLiteral("SELECT MAX(nIdPeso) FROM Pesos"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdAnimal FROM Pesos WHERE nIdPeso=") + id), QStringLiteral("7"));
    EXPECT_EQ(value(QStringLiteral("SELECT sNota FROM Pesos WHERE nIdPeso=") + id), QStringLiteral("Febrero"));

    gd().SendData_Db_To_Grid();
    qint32 row = 0;
    for (qint32 r = 1; r < gd().Rows(); ++r)
        row = gd().CellText(r, 1) == id ? r : row;
    ASSERT_GT(row, 0);
    ASSERT_TRUE(edit(row, QStringLiteral("Marzo")));
    EXPECT_EQ(value(QStringLiteral("SELECT sNota FROM Pesos WHERE nIdPeso=") + id), QStringLiteral("Marzo"));

    ASSERT_TRUE(remove(row));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pesos WHERE nIdPeso=") + id), QStringLiteral("0"));
    EXPECT_EQ(weights(), QStringLiteral("2"));
    EXPECT_TRUE(log.noticesInsideScope().isEmpty()) << log.text().toStdString();
}

// A refused write leaves nothing of the row, the grid is told it was not
// saved, and what the user is told comes once the transaction is over: a
// cell the table cannot take, a further write that refuses after the
// row's, an engine that refuses the table.
TEST_P(GridRowWriterTest, ARefusedWriteIsRolledBackAndShownAfterwards)
{
    enum Cause { BadCell, ExtraRefuses, EngineRefuses };
    const struct {
        Cause cause;
        const char* weight;
        const char* shown;  // part of the notice; empty: none asked for
    } cases[] = {
        {BadCell, "mucho", "Valor no numérico en la columna"},
        {ExtraRefuses, "15", "El peso no cuadra"},
        {EngineRefuses, "15", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        m_card->writer->onInsert.extra = {};
        if (c.cause == ExtraRefuses) {
            m_card->writer->onInsert.extra = [](CAdo&, qint32, qint32) {
                return GridRowWriter::Result::Refused(QStringLiteral("El peso no cuadra"));
            };
        }
        if (c.cause == EngineRefuses)
            refuseWritesTo(QStringLiteral("Pesos"));
        NoticeLog log;
        EXPECT_FALSE(insert(QString::fromLatin1(c.weight), QStringLiteral("Abril")));
        EXPECT_EQ(weights(), QStringLiteral("2"));
        if (*c.shown) {
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.shown))) << log.text().toStdString();
        }
        EXPECT_TRUE(log.noticesInsideScope().isEmpty()) << log.text().toStdString();
        EXPECT_FALSE(G::Ado().TransactionOn());
        gd().SendData_Db_To_Grid();
    }
}

// A row another computer holds is not deleted: its lock's message, and
// the row stays; once free, it goes and leaves no lock behind.
TEST_P(GridRowWriterTest, ADeletionRespectsAnotherComputersLock)
{
    lockElsewhere(QStringLiteral("Pesos"), QStringLiteral("nIdPeso"), 1);
    NoticeLog log;
    EXPECT_FALSE(remove(1));
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario")))
        << log.text().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pesos WHERE nIdPeso=1")), QStringLiteral("1"));

    G::Ado().Execute(QStringLiteral("UPDATE Pesos SET sLock=' ' WHERE nIdPeso=1"));
    EXPECT_TRUE(remove(1));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pesos WHERE nIdPeso=1")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Pesos WHERE sLock<>' ' AND sLock IS NOT NULL")),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GridRowWriterTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
