// The waiting room's main screen on the offscreen platform over a real
// database: its two views, the refresh of each second, its tools, Escape
// and a database that fails for a moment.
#include "SalaEsperaFixture.h"
#include "TestWidgets.h"

#include "SalaEspera.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Frm.h"

#include "TestDatabases.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

class SalaEsperaTest : public SalaEsperaFixture
{
protected:
    // The ids of the turns listed, top to bottom.
    QStringList listedIds() const
    {
        QStringList ids;
        FlexGrid* fg = TestWidgets::child<FlexGrid>(m_screen, "grid");
        for (int r = 1; r < fg->Rows(); ++r) {
            const QString id = fg->TextMatrix(r, 1).trimmed();
            if (!id.isEmpty())
                ids << id;
        }
        ids.sort();
        return ids;
    }
    QString currentId() const { return QString::number(m_screen->gd->nId()); }
    bool select(int id) const
    {
        FlexGrid* fg = TestWidgets::child<FlexGrid>(m_screen, "grid");
        for (int r = 1; r < fg->Rows(); ++r) {
            if (fg->TextMatrix(r, 1).trimmed() == QString::number(id)) {
                m_screen->gd->Page_RowSelect(r);
                return true;
            }
        }
        return false;
    }
    // The queue's table goes away (and comes back) under the screen, as
    // another computer's plain SQL does it.
    void hideQueueTable(bool hide)
    {
        if (GetParam() == 0) {
            otherComputer()->Execute(hide ? QStringLiteral("ALTER TABLE SalaEspera RENAME TO SalaEsperaFuera")
                                          : QStringLiteral("ALTER TABLE SalaEsperaFuera RENAME TO SalaEspera"));
            return;
        }
        const TestDatabases::PgServer server = TestDatabases::pgServer();
        const QByteArray h = server.host.toUtf8(), p = QByteArray::number(server.port), u = server.user.toUtf8(),
                         w = server.password.toUtf8(), d = m_dataSource.section(QLatin1Char('|'), 0, 0).toUtf8();
        const char* keys[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
        const char* values[] = {h.constData(), p.constData(), u.constData(), w.constData(), d.constData(), "disable",
                                nullptr};
        PGconn* c = PQconnectdbParams(keys, values, 0);
        const char* sql = hide ? "DO $$ DECLARE t text; BEGIN SELECT relname INTO t FROM pg_class WHERE relkind='r' "
                                 "AND lower(relname)='salaespera'; EXECUTE format('ALTER TABLE %I RENAME TO %I', t, "
                                 "t || '_fuera'); END $$"
                               : "DO $$ DECLARE t text; BEGIN SELECT relname INTO t FROM pg_class WHERE relkind='r' "
                                 "AND lower(relname)='salaespera_fuera'; EXECUTE format('ALTER TABLE %I RENAME TO %I', "
                                 "t, left(t, length(t) - 6)); END $$";
        PGresult* r = PQexec(c, sql);
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }
    QString tool(const char* name)
    {
        QString sName = QString::fromLatin1(name);
        m_screen->Frm_evtToolClick(sName);
        return QString();
    }
};

TEST_P(SalaEsperaTest, ReceptionSeesEveryVetsTurnsOfTheWorkingDayFromTheFirstTick)
{
    SalaEspera& s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Sala de Espera - Recepción"));
    tick();
    EXPECT_EQ(listedIds(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_GT(s.gd->ColWidth(QStringLiteral("Veterinario")), 0);
    EXPECT_EQ(s.gd->ColWidth(QStringLiteral("Id")), 0);
    EXPECT_EQ(s.gd->ColWidth(QStringLiteral("Idm")), 0);
    EXPECT_TRUE(select(2));
    EXPECT_EQ(s.gd->CellText(-1, QStringLiteral("Veterinario")), QStringLiteral("Dr. Mora"));
    EXPECT_EQ(s.gd->CellText(-1, QStringLiteral("Estado")), QStringLiteral("Pendiente"));
    EXPECT_EQ(s.gd->CellText(-1, QStringLiteral("Hora")), QStringLiteral("10:00"));
    EXPECT_EQ(s.frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Doble click para modificar un turno."));
}

// The consulting room lists the turns filed under the signed-in user, and a
// user whom no employee names always sees an empty queue.
TEST_P(SalaEsperaTest, TheConsultingRoomListsTheUsersOwnTurnsWithoutTheVetColumn)
{
    G::gbAccesoInterUsr = false;
    const struct
    {
        qint32 user;
        QStringList ids;
    } cases[] = {{1, {QStringLiteral("1"), QStringLiteral("3")}}, {7, {QStringLiteral("2")}}, {9, {}}};
    for (const auto& c : cases) {
        G::gnIdUsuario = c.user;
        SalaEspera& s = open();
        tick();
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Sala de Espera - Consultorio"));
        EXPECT_EQ(listedIds(), c.ids) << c.user;
        EXPECT_EQ(s.gd->ColWidth(QStringLiteral("Veterinario")), 0);
        EXPECT_GT(s.gd->ColWidth(QStringLiteral("Asunto")), 0);
        m_host.reset();
        settle();
    }
}

// Another computer adds and removes turns: the next tick shows them, the
// user's row stays on its turn and the page where the user left it.
TEST_P(SalaEsperaTest, ATurnOfAnotherComputerShowsAtTheNextTickKeepingRowAndScroll)
{
    std::unique_ptr<CAdo> other = otherComputer();
    for (int i = 0; i < 60; ++i)
        addTurn(*other, 1100 + i, 3, 2, 7, QStringLiteral("Turno %1").arg(i));
    SalaEspera& s = open();
    tick();
    FlexGrid* fg = TestWidgets::child<FlexGrid>(s, "grid");
    s.gd->Page_Movement(34);  // Page Down
    settle();
    const qint64 firstOfPage = fg->RowData(1);
    ASSERT_GT(firstOfPage, 1);
    const int chosen = fg->TextMatrix(3, 1).toInt();
    ASSERT_TRUE(select(chosen));
    const int above = fg->TextMatrix(1, 1).toInt();

    // A turn above the user's row goes, a new one comes.
    other->Execute(QStringLiteral("DELETE FROM SalaEspera WHERE nIdSalaEspera=") + QString::number(above));
    const int added = addTurn(*other, 1215, 1, 1, 1, QStringLiteral("Urgencia"));
    // Nothing moves before the second is up.
    s.frm()->TimerFrm_Timer();
    EXPECT_EQ(s.gd->RecordsQy(), 63);
    tick();
    EXPECT_EQ(s.gd->RecordsQy(), 63);
    EXPECT_EQ(currentId(), QString::number(chosen));
    EXPECT_EQ(fg->RowData(1), firstOfPage);
    EXPECT_EQ(G::Ado().GetCount(QStringLiteral("SalaEspera"), QStringLiteral("nIdSalaEspera=") + QString::number(added)), 1);

    // No tick while a modal window covers the screen.
    const int later = addTurn(*other, 1230, 1, 1, 1, QStringLiteral("Tarde"));
    Q_UNUSED(later);
    {
        QDialog modal(m_host.get());
        modal.setModal(true);
        modal.show();
        settle();
        tick();
        EXPECT_EQ(s.gd->RecordsQy(), 63);
    }
    settle();
    tick();
    EXPECT_EQ(s.gd->RecordsQy(), 64);
    EXPECT_EQ(currentId(), QString::number(chosen));
}

TEST_P(SalaEsperaTest, TheToolsHandTheSelectedTurnsPetToTheOtherPrograms)
{
    exec(QStringLiteral("INSERT INTO Empleados (sEmpleado, nIdUsuario, bActivo) VALUES ('Otro', 5, 1)"));
    SalaEspera& s = open();
    tick();
    // No turn selected (the empty last row): pet 0.
    s.gd->Page_RowSelect(TestWidgets::child<FlexGrid>(s, "grid")->Rows() - 1);
    tool("F");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")).section(QLatin1Char('|'), 3),
              QStringLiteral("0|||1"));
    program(QStringLiteral("ovFacturacion")).clear();
    ASSERT_TRUE(select(2));
    const struct
    {
        const char* tool;
        const char* program;
        const char* args;
    } cases[] = {
        {"Facturacion_NA", "ovFacturacion", "3|||1"},
        {"F", "ovFacturacion", "3|||1"},
        {"Mascota_NA", "ovClientesMascotas", "3|0"},
        {"M", "ovClientesMascotas", "3|0"},
        {"Dietario_NA", "ovDietario", ""},
    };
    for (const auto& c : cases) {
        tool(c.tool);
        EXPECT_EQ(commandLineOf(QLatin1String(c.program)).section(QLatin1Char('|'), 3), QLatin1String(c.args))
            << c.tool;
        program(QLatin1String(c.program)).clear();
    }
    // The user no employee names invoices with employee 0.
    G::gnIdUsuario = 9;
    tool("F");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")).section(QLatin1Char('|'), 3), QStringLiteral("3|||0"));
}

TEST_P(SalaEsperaTest, DeletingATurnRemovesItsRowAtOnce)
{
    SalaEspera& s = open();
    tick();
    ASSERT_TRUE(select(2));
    s.gd->DoActionButtons(5);
    settle();
    EXPECT_EQ(count(QStringLiteral("nIdSalaEspera=2")), 0);
    EXPECT_EQ(count(), 3);
    tick();
    EXPECT_EQ(listedIds(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

// Escape ends the program, but an open pop-up (the list of a field, the
// calendar, a menu) takes it first. The queue is a read-only list: no cell
// editor opens on it.
TEST_P(SalaEsperaTest, EscapeEndsTheProgramUnlessAPopupIsOpen)
{
    SalaEspera& s = open();
    tick();
    s.gd->setEditing(true);
    EXPECT_FALSE(s.gd->Editing());
    QMenu menu(&s);
    menu.addAction(QStringLiteral("x"));
    menu.popup(s.mapToGlobal(QPoint(20, 20)));
    settle();
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    EXPECT_NO_THROW(QTest::keyClick(&menu, Qt::Key_Escape));
    settle();
    EXPECT_FALSE(menu.isVisible());
    TestWidgets::child<FlexGrid>(s, "grid")->setFocus();
    EXPECT_THROW(QTest::keyClick(TestWidgets::child<FlexGrid>(s, "grid"), Qt::Key_Escape), ProgramEnded);
}

// A database that does not answer for a moment: the last queue stays with a
// red notice, the program goes on, and the next tick that reaches the
// database shows the queue again and takes the notice away.
TEST_P(SalaEsperaTest, APassingDatabaseErrorKeepsTheQueueAndIsRetriedAtTheNextTick)
{
    SalaEspera& s = open();
    tick();
    ASSERT_TRUE(select(3));
    hideQueueTable(true);
    auto* notice = s.findChild<QLabel*>(QStringLiteral("lblAviso"));
    ASSERT_NE(notice, nullptr);
    EXPECT_NO_THROW(tick());
    EXPECT_TRUE(s.RefreshFailed());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->text().isEmpty());
    EXPECT_EQ(listedIds(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(currentId(), QStringLiteral("3"));
    EXPECT_NO_THROW(tick());
    EXPECT_TRUE(notice->isVisible());

    hideQueueTable(false);
    std::unique_ptr<CAdo> other = otherComputer();
    addTurn(*other, 1300, 2, 1, 1, QStringLiteral("Vuelta"));
    tick();
    EXPECT_FALSE(s.RefreshFailed());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(listedIds().size(), 4);
    EXPECT_EQ(currentId(), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SalaEsperaTest, ::testing::Values(qint16(0), qint16(1)));

} // namespace
