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
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

qint32 g_currentId = 0;

// A card of one animal: its name and a flag, read from the current id.
class AnimalCard : public ScreenWidget
{
public:
    AnimalCard()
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
    qint32 shownId = -1;
    QLineEdit* name;
    QCheckBox* flag;

protected:
    void Form_Load() override
    {
        shownId = ListCards::ModeOf(this) == cm_New ? 0 : g_currentId;
        if (shownId > 0)
            name->setText(vbText(G::Ado().GetValue(QStringLiteral("Animales"),
                                                   QStringLiteral("nIdAnimal=") + QString::number(shownId),
                                                   QStringLiteral("sNombre"))));
    }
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
    CGrid* gd = nullptr;
    ListCards* cards;

protected:
    void Form_Load() override
    {
        gd = new CGrid(this);
        connect(gd, &CGrid::evtBuildSQL, this, [](QString& RV_sSQL, QString&) {
            RV_sSQL = QStringLiteral("SELECT nIdAnimal AS [Id], sNombre AS [Nombre] FROM Animales ORDER BY nIdAnimal");
        });
        gd->Setup(grid);
        gd->setColsCtlType(QStringLiteral("nt"));
        gd->setColsWidthPercent(QStringLiteral("10,90"));
        cards->FollowRecordEvents(gd, QStringLiteral("Animal"), QStringLiteral("Animales"),
                                  []() { return new AnimalCard; }, [](qint32 nId) { g_currentId = nId; });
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
    }
    void TearDown() override
    {
        m_host.reset();
        settle();
        G::Ado().GetConnection()->Close();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    AnimalCard* card() const { return static_cast<AnimalCard*>(m_list->cards->Card(QStringLiteral("Animal"))); }
    QString lockOf(int id) const
    {
        return vbText(G::Ado().GetValue(QStringLiteral("Animales"), QStringLiteral("nIdAnimal=") + QString::number(id),
                                        QStringLiteral("sLock")))
            .trimmed();
    }
    // The grid's own actions on the row of that animal: 2 consult, 3 edit, 4 insertion.
    void action(int id, qint16 button)
    {
        ASSERT_NE(m_list->gd->FFO_Find(QStringLiteral("Id"), QString::number(id)), 0);
        m_list->gd->DoActionButtons(button);
        settle();
    }
    void closeCard()
    {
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
    EXPECT_TRUE(lockOf(2).startsWith(ComputerNameRead() + QLatin1Char('|')));
    EXPECT_EQ(CardLock::AllHeld().size(), 1);

    // Another edit while the card is open brings it forward as it is.
    action(1, 3);
    EXPECT_EQ(card()->shownId, 2);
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
    EXPECT_FALSE(card()->flag->isEnabled());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
    closeCard();
    EXPECT_EQ(lockOf(1), QStringLiteral("OTRO-PC|20240315|0930"));
}

TEST_F(ListCardsTest, AnInsertionOpensANewCardWithoutALock)
{
    action(1, 4);
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(ListCards::ModeOf(card()), cm_New);
    EXPECT_EQ(card()->shownId, 0);
    EXPECT_EQ(lockOf(1), QString());
    EXPECT_TRUE(CardLock::AllHeld().isEmpty());
}

} // namespace
