/*
 * Drives a list of animals in a Mainform over a new SQLite file and checks which card its record
 * events open, in which mode and under which lock. An action selects a grid row and raises an
 * event; ListCards then calls the factory, which notes its arguments in g_made and makes an
 * AnimalCard. The tests read the outcome from the card's fields, the sLock column and the locks
 * CardLock holds. Pending events have to be run after each action before any of these is read.
 */
#include "CardLock.h"
#include "G.h"
#include "ListCards.h"
#include "Mainform.h"

#include "TestDatabases.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "Q4Controls/CEntry.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVector>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// What the list's factory was given, call by call.
struct Made
{
    qint32 id;
    eCardMode mode;
    // Lets a test compare the whole vector of calls, their number and order included.
    bool operator==(const Made&) const = default;
};
// Outlives each test, so SetUp empties it before the test's own actions.
QVector<Made> g_made;

// A card of one animal: its name and a flag, read from the id its factory
// gave it.
class AnimalCard : public ScreenWidget
{
public:
    AnimalCard(qint32 nId, eCardMode mode) : m_id(nId), m_mode(mode)
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtNombre_TX"));
        name->setProperty("Tag", QStringLiteral("Animales.sNombre"));
        flag = new QCheckBox(this);
        flag->setObjectName(QStringLiteral("ckActivo_TX"));
        flag->setProperty("Tag", QStringLiteral("Animales.bActivo"));
        layout->addWidget(name);
        layout->addWidget(flag);
    }
    // Stays -1 until Form_Load has run, so that 0 can only mean a new card.
    qint32 shownId = -1;
    QLineEdit* name;
    QCheckBox* flag;

protected:
    void Form_Load() override
    {
        // Checked during the load, because a card already needs its mode there to decide what to
        // read.
        EXPECT_EQ(ListCards::ModeOf(this), m_mode) << "the mode the factory was given is the card's";
        // With cm_New the id is dropped and the query below is skipped, leaving the name empty.
        shownId = m_mode == cm_New ? 0 : m_id;
        if (shownId > 0)
            name->setText(vbText(G::Ado().GetValue(QStringLiteral("Animales"),
                                                   QStringLiteral("nIdAnimal=") + QString::number(shownId),
                                                   QStringLiteral("sNombre"))));
    }

private:
    qint32 m_id;
    eCardMode m_mode;
};

// A list of the animals whose record events open the card.
class AnimalList : public ScreenWidget
{
public:
    AnimalList()
    {
        auto* layout = new QVBoxLayout(this);
        grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("gdAnimales"));
        // A grid shows as many rows as its height holds.
        grid->setMinimumSize(300, 200);
        layout->addWidget(grid);
        cards = new ListCards(this);
    }
    FlexGrid* grid;
    // Null until Form_Load makes it, so it is used only once the host has been shown and settled.
    CGrid* gd = nullptr;
    ListCards* cards;

protected:
    void Form_Load() override
    {
        gd = new CGrid(this);
        // The alias Id matters: action() finds its row by that column name.
        connect(gd, &CGrid::evtBuildSQL, this, [](QString& RV_sSQL, QString&) {
            RV_sSQL = QStringLiteral("SELECT nIdAnimal AS [Id], sNombre AS [Nombre] FROM Animales ORDER BY nIdAnimal");
        });
        gd->Setup(grid);
        // One type letter and one width for each of the two selected columns; the widths add up to
        // 100.
        gd->setColsCtlType(QStringLiteral("nt"));
        gd->setColsWidthPercent(QStringLiteral("10,90"));
        // The first name is the key card() looks the card up by, the second the table whose sLock
        // is taken.
        cards->FollowRecordEvents(gd, QStringLiteral("Animal"), QStringLiteral("Animales"),
                                  [](qint32 nId, eCardMode mode) {
                                      g_made.append({nId, mode});
                                      return new AnimalCard(nId, mode);
                                  });
    }
};

class ListCardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAdo& ado = G::Ado();
        ASSERT_TRUE(ado.Setup(0, TestDatabases::newSqliteFile()));
        ado.Execute(QStringLiteral("CREATE TABLE Animales (nIdAnimal INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sNombre NVARCHAR(50), bActivo BIT)"));
        // The identity numbers the rows in order: Rex is 1 and Misi is 2, the ids used throughout
        // the tests.
        ado.Execute(QStringLiteral("INSERT INTO Animales (sNombre, bActivo) VALUES ('Rex', 1)"));
        ado.Execute(QStringLiteral("INSERT INTO Animales (sNombre, bActivo) VALUES ('Misi', 1)"));
        G::gsIniPath = m_folder.filePath(QStringLiteral("Orvela.ini"));
        G::ControlsEntry().Setup(QCoreApplication::instance(), nullptr, &G::Forms(), G::gsIniPath, &ado);
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new AnimalList; });
        m_host->resize(800, 600);
        m_host->show();
        settle();
        m_list = static_cast<AnimalList*>(m_host->MainScreen());
        m_list->gd->SendData_Db_To_Grid();
        g_made.clear();
    }
    void TearDown() override
    {
        // The host goes first, with a card the test left open, and its deferred deletions run
        // while the connection still exists.
        m_host.reset();
        settle();
        G::Ado().GetConnection()->Close();
    }
    // processEvents alone does not carry out deleteLater here, so those deletions are sent
    // explicitly; further rounds catch events posted by the earlier ones.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Null when no such card is open, which the tests use as their sign that it was refused or
    // closed.
    AnimalCard* card() const { return static_cast<AnimalCard*>(m_list->cards->Card(QStringLiteral("Animal"))); }
    // A lock never set and one left blank both read as empty, so either counts as free.
    QString lockOf(int id) const
    {
        return vbText(G::Ado().GetValue(QStringLiteral("Animales"), QStringLiteral("nIdAnimal=") + QString::number(id),
                                        QStringLiteral("sLock")))
            .trimmed();
    }
    // The grid's own actions on the row of that animal: 2 consult, 3 edit, 4 insertion.
    void action(int id, qint16 button)
    {
        // Finding the row also selects it for the button. A failed ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_NE(m_list->gd->FFO_Find(QStringLiteral("Id"), QString::number(id)), 0);
        m_list->gd->DoActionButtons(button);
        settle();
    }
    void closeCard()
    {
        // Needs an open card, as the pointer is used unchecked.
        card()->frm()->FormUnload();
        settle();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Mainform> m_host;
    AnimalList* m_list = nullptr;
};

TEST_F(ListCardsTest, AnEditOpensTheRowsRecordUnderItsLockUntilTheCardCloses)
{
    action(2, 3);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->shownId, 2);
    EXPECT_EQ(card()->name->text(), QStringLiteral("Misi"));
    EXPECT_FALSE(card()->name->isReadOnly());
    // A lock's text starts with the holder's computer name and a bar, as in OTRO-PC|20240315|0930.
    EXPECT_TRUE(lockOf(2).startsWith(ComputerNameRead() + QLatin1Char('|')));
    EXPECT_EQ(CardLock::AllHeld().size(), 1);

    // Another edit while the card is open brings it forward as it is.
    action(1, 3);
    EXPECT_EQ(card()->shownId, 2);
    // No lock may be taken for animal 1, since no card would be there to give it back.
    EXPECT_EQ(lockOf(1), QString());

    closeCard();
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(lockOf(2), QString());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

TEST_F(ListCardsTest, ARecordHeldByAnotherComputerOpensNoCard)
{
    G::Ado().Execute(QStringLiteral("UPDATE Animales SET sLock='OTRO-PC|20240315|0930' WHERE nIdAnimal=1"));
    action(1, 3);
    EXPECT_EQ(card(), nullptr);
    // The refusal must leave the other computer's lock exactly as it was.
    EXPECT_EQ(lockOf(1), QStringLiteral("OTRO-PC|20240315|0930"));
}

TEST_F(ListCardsTest, AConsultationTakesNoLockAndShowsTheFieldsReadOnly)
{
    G::Ado().Execute(QStringLiteral("UPDATE Animales SET sLock='OTRO-PC|20240315|0930' WHERE nIdAnimal=1"));
    action(1, 2);
    ASSERT_NE(card(), nullptr) << "a record held elsewhere can still be looked at";
    EXPECT_EQ(ListCards::ModeOf(card()), cm_Consult);
    EXPECT_EQ(card()->name->text(), QStringLiteral("Rex"));
    EXPECT_TRUE(card()->name->isReadOnly());
    // A check box has no read-only state, so it is disabled instead.
    EXPECT_FALSE(card()->flag->isEnabled());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
    closeCard();
    // Closing a card that took no lock must not clear somebody else's.
    EXPECT_EQ(lockOf(1), QStringLiteral("OTRO-PC|20240315|0930"));
}

// The factory is given the selected row's id and the mode of the grid's
// action, an insertion id 0 whatever row is selected; a card already open
// comes forward and nothing new is made.
TEST_F(ListCardsTest, TheFactoryReceivesTheRowsIdAndTheMode)
{
    // In the last case row 2 is selected, yet button 4 must give the factory id 0.
    const struct { int row; qint16 button; Made made; } cases[] = {
        {2, 2, {2, cm_Consult}},
        {1, 3, {1, cm_Edit}},
        {2, 4, {0, cm_New}},
    };
    for (const auto& c : cases) {
        action(c.row, c.button);
        ASSERT_NE(card(), nullptr) << c.button;
        EXPECT_EQ(g_made, QVector<Made>{c.made}) << c.button;
        EXPECT_EQ(card()->shownId, c.made.id) << c.button;
        // Asks for the other animal: after row 2 it acts on row 1, and g_made must still hold one
        // call.
        action(c.row == 1 ? 2 : 1, c.button);
        EXPECT_EQ(g_made.size(), 1) << "an open card is brought forward, not made again";
        closeCard();
        // The next case expects exactly one call, so the list starts empty again.
        g_made.clear();
    }

    // Opened directly: an id given with cm_New reaches the factory as 0.
    m_list->cards->Open(QStringLiteral("Animal"), QStringLiteral("Animales"), 2, cm_New,
                        [](qint32 nId, eCardMode mode) {
                            g_made.append({nId, mode});
                            return new AnimalCard(nId, mode);
                        });
    settle();
    EXPECT_EQ(g_made, (QVector<Made>{{0, cm_New}}));
    // Id 2 was passed in, but a new card must not lock that record.
    EXPECT_EQ(lockOf(2), QString());
}

TEST_F(ListCardsTest, AnInsertionOpensANewCardWithoutALock)
{
    // Row 1 is selected, so a lock wrongly taken for the insertion would show on animal 1.
    action(1, 4);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(ListCards::ModeOf(card()), cm_New);
    EXPECT_EQ(card()->shownId, 0);
    EXPECT_EQ(lockOf(1), QString());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

} // namespace
