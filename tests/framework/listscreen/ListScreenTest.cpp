// The list screen base alone, on a small list of animals defined here: the
// grid bar's print and record count, the first activation with " Listar al
// inicio", the tools, the hand-over refusal and the record action taken
// under a short lock, on both engines.
#include "CardLock.h"
#include "G.h"
#include "ListScreen.h"
#include "Mainform.h"
#include "Viewer.h"

#include "ClinicFixture.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "CUniversal.h"
#include "MTasks.h"
#include "Notice.h"
#include "Q4Controls/CEntry.h"
#include "Q4Error.h"
#include "SqlToken.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The animals' list statement, as a program's pure builder makes it.
QString animalesWhere(const QString& sNombre)
{
    QString where = QStringLiteral(" Animales.bActivo=true");
    if (!sNombre.isEmpty())
        where += QStringLiteral(" AND Animales.sNombre LIKE ") + sqlQuote(sNombre + QLatin1Char('%'));
    return where;
}

QString animalesSql(const QString& sWhere)
{
    return QStringLiteral("SELECT Animales.nIdAnimal AS [Id], Animales.sNombre AS [Nombre], "
                          "Animales.bActivo AS [Activo] FROM Animales WHERE")
           + sWhere + QStringLiteral(" ORDER BY Animales.nIdAnimal");
}

class Animales : public ListScreen
{
public:
    Animales()
    {
        setObjectName(QStringLiteral("Animales"));
        setWindowTitle(QStringLiteral("Animales"));
        auto* layout = new QVBoxLayout(this);
        auto* tools = new QHBoxLayout;
        layout->addLayout(tools);
        txtNombre_TX = new QLineEdit(this);
        txtNombre_TX->setObjectName(QStringLiteral("txtNombre_TX"));
        layout->addWidget(txtNombre_TX);
        grid = new FlexGrid(this);
        grid->setObjectName(QStringLiteral("gdAnimales"));
        grid->setMinimumSize(300, 200);
        layout->addWidget(grid, 1);
        auto* bar = new QHBoxLayout;
        layout->addLayout(bar);
        lgd = new QLabel(this);
        bar->addWidget(lgd, 1);
        ckFullList_TX = new QCheckBox(QStringLiteral(" Listar al inicio"), this);
        ckFullList_TX->setObjectName(QStringLiteral("ckFullList_TX"));
        bar->addWidget(ckFullList_TX);

        SetupTools(tools, {{QStringLiteral("Refrescar_NA"), QStringLiteral("Refrescar"), QLatin1Char('R'),
                            [this]() { ++refreshed; }}});
        DeclareGridBar(bar, 0, CGridBar::ListImages(), lgd);
        DeclareGrid({grid, QStringLiteral("ntk"), QStringLiteral("10,60,30"), ckFullList_TX});
        FollowRecordEvents(QStringLiteral("Animal"), QStringLiteral("Animales"), [this](qint32 nId, eCardMode) {
            currentId = nId;
            return new ScreenWidget;
        });
    }

    QLineEdit* txtNombre_TX;
    FlexGrid* grid;
    QLabel* lgd;
    QCheckBox* ckFullList_TX;
    int refreshed = 0;
    qint32 currentId = -1;
    QString printed;
    QString printedTag;

protected:
    ListQuery BuildList() override
    {
        const QString where = animalesWhere(txtNombre_TX->text());
        return {animalesSql(where), where, QString()};
    }
    // The viewer is modal: the test reads the document it would show.
    void ShowPrintedList(Viewer& viewer) override
    {
        printed = viewer.vp.toPlainText();
        printedTag = viewer.vp.tag();
    }
};

class ListScreenBase : public ClinicFixture
{
protected:
    void SetUp() override
    {
        ClinicFixture::SetUp();
        if (HasFatalFailure())
            return;
        CAdo& ado = G::Ado();
        ado.Execute(QStringLiteral("CREATE TABLE Animales (nIdAnimal INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                                   "sNombre NVARCHAR(50), bActivo BIT)"));
        for (const char* name : {"Rex", "Misi", "Toby"})
            ado.Execute(QStringLiteral("INSERT INTO Animales (sNombre, bActivo) VALUES ('%1', 1)")
                            .arg(QString::fromLatin1(name)));
        G::gsSucursal = QStringLiteral("Central");
    }

    void TearDown() override
    {
        m_host.reset();
        settle();
        ClinicFixture::TearDown();
    }

    Animales& open()
    {
        m_host = std::make_unique<Mainform>([]() -> QWidget* { return new Animales; });
        m_host->resize(800, 600);
        m_host->show();
        settle();
        return *static_cast<Animales*>(m_host->MainScreen());
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static QString field(int id, const char* column)
    {
        return vbText(G::Ado().GetValue(QStringLiteral("Animales"), QStringLiteral("nIdAnimal=") + QString::number(id),
                                        QString::fromLatin1(column)))
            .trimmed();
    }
    static bool active(int id)
    {
        const QString value = field(id, "bActivo");
        return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (value.toInt() != 0);
    }
    static bool ownLock(int id) { return field(id, "sLock").startsWith(ComputerNameRead() + QLatin1Char('|')); }

    void writeFullList(const char* value)
    {
        G::Universal().File_IniWrite(G::gsIniPath, QStringLiteral("Animales_gdAnimales"), QStringLiteral("FullList"),
                                     QString::fromLatin1(value));
    }

    std::unique_ptr<Mainform> m_host;
};

// The list is displayed at the first activation only when " Listar al
// inicio" was left checked; the box keeps its state in the grid's section.
TEST_P(ListScreenBase, TheFirstActivationListsOnlyWhenListarAlInicioIsChecked)
{
    const struct { const char* stored; bool listed; } cases[] = {{"1", true}, {"0", false}, {nullptr, false}};
    for (const auto& c : cases) {
        if (c.stored)
            writeFullList(c.stored);
        Animales& list = open();
        EXPECT_EQ(list.ckFullList_TX->isChecked(), c.listed) << (c.stored ? c.stored : "no key");
        EXPECT_EQ(!list.gd->EmptyGrid(), c.listed) << (c.stored ? c.stored : "no key");
        m_host.reset();
        settle();
        QFile::remove(G::gsIniPath);
    }

    Animales& list = open();
    list.ckFullList_TX->click();
    EXPECT_EQ(G::Universal().File_IniRead(G::gsIniPath, QStringLiteral("Animales_gdAnimales"),
                                          QStringLiteral("FullList")),
              QStringLiteral("1"));
    EXPECT_FALSE(list.gd->EmptyGrid()) << "checking the box lists at once";
}

// The bar counts the records after a display, and its print draws the whole
// list into the viewer's document under the title and the branch.
TEST_P(ListScreenBase, TheGridBarCountsAndPrintsTheList)
{
    writeFullList("1");
    Animales& list = open();
    EXPECT_EQ(list.lgd->text(), QStringLiteral("  L: 0001/0003  P: 0001/0001"));
    ASSERT_EQ(list.GridBar()->Images().size(), CGridBar::ListImages().size());
    EXPECT_EQ(list.GridBar()->Image(CGridBar::gbi_Consult), nullptr);

    QTest::mouseClick(list.GridBar()->Image(CGridBar::gbi_Print), Qt::LeftButton);
    EXPECT_EQ(list.printedTag, QStringLiteral("List"));
    for (const char* text : {"Animales", "Central (1)", "Rex", "Misi", "Toby"})
        EXPECT_TRUE(list.printed.contains(QString::fromLatin1(text))) << text << "\n" << list.printed.toStdString();

    // The grid's own actions: the redisplay reads the rows again.
    G::Ado().Execute(QStringLiteral("INSERT INTO Animales (sNombre, bActivo) VALUES ('Nube', 1)"));
    QTest::mouseClick(list.GridBar()->Image(CGridBar::gbi_Redisplay), Qt::LeftButton);
    EXPECT_EQ(list.lgd->text().mid(2, 12), QStringLiteral("L: 0001/0004"));
}

// A tool runs by its image, its Ctrl letter and its name.
TEST_P(ListScreenBase, AToolRunsByItsImageItsLetterAndItsName)
{
    Animales& list = open();
    auto* image = list.findChild<ImageBox*>(QStringLiteral("Refrescar_NA"));
    ASSERT_NE(image, nullptr);
    QTest::mouseClick(image, Qt::LeftButton);
    for (const char* raised : {"R", "Refrescar_NA", "X"}) {
        QString tool = QString::fromLatin1(raised);
        list.Frm_evtToolClick(tool);
    }
    EXPECT_EQ(list.refreshed, 3);
}

// The list's own condition goes to another program; one that no command
// line can carry starts nothing and says so.
TEST_P(ListScreenBase, TheHandOverSendsTheListsConditionOrRefusesIt)
{
    Animales& list = open();
    for (const char* typed : {"a|b", "a\nb", "a\r\nb"}) {
        list.txtNombre_TX->setText(QString::fromLatin1(typed));
        list.gd->SendData_Db_To_Grid();
        EXPECT_EQ(list.CondicionLista(), animalesWhere(QString::fromLatin1(typed)));
        list.frm()->Sb_PanelClear(1);
        EXPECT_FALSE(list.SendList(QStringLiteral("ovSms"), QStringLiteral("1|"))) << typed;
        EXPECT_EQ(list.frm()->Sb_PanelText_Get(1).trimmed().toStdString(),
                  "El filtro de la lista no puede enviarse a otro programa.");
    }
    EXPECT_FALSE(program(QStringLiteral("ovSms")).wasStarted());

    list.txtNombre_TX->setText(QStringLiteral("R"));
    list.gd->SendData_Db_To_Grid();
    EXPECT_TRUE(list.SendList(QStringLiteral("ovSms"), QStringLiteral("1|")));
    EXPECT_EQ(program(QStringLiteral("ovSms")).argumentText(),
              QStringLiteral("Admin:|20240315||1|Animales.bActivo=true AND Animales.sNombre LIKE 'R%'"));
}

// A record action takes the record's lock for its time and writes in one
// transaction: kept whole on success, undone whole on an error, refused with
// the lock's message while another computer holds the record.
TEST_P(ListScreenBase, ARecordActionRunsUnderAShortLockInOneTransaction)
{
    Animales& list = open();
    const auto deactivate = [](int id) {
        G::Ado().RecUpdate(QStringLiteral("Animales"), QStringLiteral("bActivo"), QStringLiteral("false"),
                           QStringLiteral("nIdAnimal = ") + QString::number(id));
    };

    bool lockedDuring = false;
    EXPECT_TRUE(list.RecordAction(QStringLiteral("Animales"), 1, [&]() {
        lockedDuring = ownLock(1);
        deactivate(1);
        deactivate(2);
    }));
    EXPECT_TRUE(lockedDuring);
    EXPECT_FALSE(active(1));
    EXPECT_FALSE(active(2));
    EXPECT_EQ(field(1, "sLock"), QString()) << "the lock is given back";

    // A failure after the first write leaves nothing written.
    EXPECT_THROW(list.RecordAction(QStringLiteral("Animales"), 3,
                                   [&]() {
                                       deactivate(3);
                                       throw Q4Error(5, QStringLiteral("Test::Action"));
                                   }),
                 Q4Error);
    EXPECT_TRUE(active(3));
    EXPECT_EQ(field(3, "sLock"), QString());

    // Another computer holds the record: its message, nothing written.
    G::Ado().Execute(QStringLiteral("UPDATE Animales SET sLock='OTRO-PC|20240315|0930' WHERE nIdAnimal=3"));
    NoticeLog log;
    bool ran = false;
    EXPECT_FALSE(list.RecordAction(QStringLiteral("Animales"), 3, [&]() { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.contains(QStringLiteral("Este registro está siendo utilizado por otro usuario.")));
    EXPECT_EQ(field(3, "sLock"), QStringLiteral("OTRO-PC|20240315|0930"));
    EXPECT_TRUE(active(3));
}

// The grid's record events open the declared card: an edit under the
// selected record's lock, an insertion for a new record.
TEST_P(ListScreenBase, TheGridsRecordEventsOpenTheDeclaredCard)
{
    writeFullList("1");
    Animales& list = open();
    ASSERT_TRUE(list.gd->FFO_Find(QStringLiteral("Id"), QStringLiteral("2")));
    list.gd->DoActionButtons(CGridBar::gbi_Edit);
    settle();
    EXPECT_EQ(list.currentId, 2);
    ASSERT_NE(list.Cards()->Card(QStringLiteral("Animal")), nullptr);
    EXPECT_TRUE(ownLock(2));

    list.Cards()->CloseAll();
    settle();
    EXPECT_EQ(field(2, "sLock"), QString()) << "the card gives its lock back";

    list.gd->DoActionButtons(CGridBar::gbi_Insert);
    settle();
    EXPECT_EQ(list.currentId, 0);
    EXPECT_EQ(ListCards::ModeOf(list.Cards()->Card(QStringLiteral("Animal"))), cm_New);
}

// The program's own card holds the record: the action runs under that lock
// and leaves it to the card.
TEST_P(ListScreenBase, ARecordActionOnARecordItsCardHoldsLeavesTheCardsLock)
{
    Animales& list = open();
    QObject card;
    ASSERT_TRUE(CardLock::Of(&card)->Take(QStringLiteral("Animales"), 2));
    EXPECT_TRUE(list.RecordAction(QStringLiteral("Animales"), 2, []() {
        G::Ado().RecUpdate(QStringLiteral("Animales"), QStringLiteral("bActivo"), QStringLiteral("false"),
                           QStringLiteral("nIdAnimal = 2"));
    }));
    EXPECT_FALSE(active(2));
    EXPECT_TRUE(ownLock(2));
    CardLock::Of(&card)->Release();
    EXPECT_EQ(field(2, "sLock"), QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ListScreenBase, ::testing::Values(qint16(0), qint16(1)));

} // namespace
