// Users, groups and rights as the administrator edits them through the
// grids and the rights tree, with the rows each action leaves.
#include "ConfiguracionFixture.h"
#include "TestWidgets.h"

#include "ArbolAccesos.h"
#include "Configuracion.h"
#include "Seguridad.h"
#include "Seguridad_Clave.h"

#include "G.h"

#include "CGrid.h"
#include "FlexGrid.h"

#include "CAdo.h"
#include "Notice.h"
#include "VbConvert.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Shared by the user tests and the group tests, since both kinds of name are refused with the same
// words.
const QString kDuplicate = QStringLiteral("Este nombre ya está siendo utilizado. No puede duplicar información.");

// Tests drive the two grids and the rights tree, then ask the database what was stored. In both
// grids column 1 is the id and column 2 the name; the users' grid goes on with 3 password asked, 4
// branch and 5 group. The group is typed by name and stored by id: Master is 1, Consultorio 2 and
// Tienda 3.
class SeguridadScreen : public ConfiguracionFixture
{
protected:
    // Opens the program, shows the node and keeps the screen in m_screen, which the helpers below
    // need. It is void so that ASSERT_NE can be used in it.
    void open()
    {
        openProgram();
        m_tree->MuestraNodo(QStringLiteral("Seguridad"));
        settle();
        m_screen = qobject_cast<Seguridad*>(m_tree->Pantalla(QStringLiteral("Seguridad")));
        ASSERT_NE(m_screen, nullptr);
    }
    // The names of a grid's rows (the last, empty row left out), sorted:
    // the lists ask for no order.
    static QStringList names(CGrid* gd)
    {
        QStringList out;
        // Row 0 holds the headings. A row without an id in column 1 is not stored yet, which is
        // how the blank last row is left out.
        for (qint32 r = 1; r < gd->Fg()->Rows(); ++r)
            if (!gd->Fg()->TextMatrix(r, 1).isEmpty())
                out << gd->Fg()->TextMatrix(r, 2);
        out.sort();
        return out;
    }
    // The first row with this name, or -1. edit() and remove() select whatever comes back, so they
    // are to be called with a name the grid shows.
    static qint32 rowOf(CGrid* gd, const QString& name)
    {
        for (qint32 r = 1; r < gd->Fg()->Rows(); ++r)
            if (gd->Fg()->TextMatrix(r, 2) == name)
                return r;
        return -1;
    }
    // Types a new row into the grid's empty last row and finishes it.
    static void insert(CGrid* gd, const QMap<int, QString>& cells)
    {
        // The blank row is the last one, so its number is Rows() - 1. The cells are then written
        // to gd->Row(), the row just selected.
        gd->Page_RowSelect(gd->Fg()->Rows() - 1);
        for (auto it = cells.begin(); it != cells.end(); ++it)
            gd->Fg()->setTextMatrix(gd->Row(), it.key(), it.value());
        gd->Fg()->setCol(2);
        // The operation numbers used with the grid here are 0 for a new row, 1 for a deletion and
        // 2 for an edit.
        gd->Throw_RecOperation(0);
        settle();
    }
    // The row is looked up by the name it shows now. After a rename the next call must pass the
    // new name, as the rename test does with "Marta O'Hara".
    static void edit(CGrid* gd, const QString& name, int col, const QString& text)
    {
        gd->Page_RowSelect(rowOf(gd, name));
        gd->Fg()->setTextMatrix(gd->Row(), col, text);
        gd->Fg()->setCol(col);
        gd->Throw_RecOperation(2);
        settle();
    }
    // A deletion asks first, so the tests set the answer with Notice::setUnattendedAnswer before
    // they call this.
    static void remove(CGrid* gd, const QString& name)
    {
        gd->Page_RowSelect(rowOf(gd, name));
        gd->Throw_RecOperation(1);
        settle();
    }
    // The tree has two levels, groups at the top and their accesses below. Gives null when the
    // group or the access is not there, which the tests also use to see that a group's node has
    // appeared.
    QTreeWidgetItem* right(const QString& group, const QString& access) const
    {
        for (int g = 0; g < TestWidgets::child<QTreeWidget>(m_screen, "Tree")->topLevelItemCount(); ++g) {
            QTreeWidgetItem* node = TestWidgets::child<QTreeWidget>(m_screen, "Tree")->topLevelItem(g);
            if (node->text(0) != group)
                continue;
            for (int a = 0; a < node->childCount(); ++a)
                if (node->child(a)->text(0) == access)
                    return node->child(a);
        }
        return nullptr;
    }
    // The stored right as text, "True" or "False", read from the table and not from the tree, so
    // that a test can compare the two.
    static QString allowed(int group, int access)
    {
        return value(QStringLiteral("SELECT bAcceso FROM AccesosGrupos WHERE nIdUsuarioGrupo=") + QString::number(group)
                     + QStringLiteral(" AND nIdAcceso=") + QString::number(access));
    }

    Seguridad* m_screen = nullptr;
};

TEST_P(SeguridadScreen, ListsNeitherAdminNorDeletedUsersNorTheMasterGroup)
{
    open();
    EXPECT_EQ(names(m_screen->gd_Usuarios()), (QStringList{QStringLiteral("Lola"), QStringLiteral("Marta")}));
    EXPECT_EQ(names(m_screen->gd_Grupos()), (QStringList{QStringLiteral("Consultorio"), QStringLiteral("Tienda")}));
    // The new row offers the session's branch and group.
    FlexGrid* fg = TestWidgets::child<FlexGrid>(m_screen, "gdUsuarios");
    const int last = fg->Rows() - 1;
    // Columns 2 to 6 of the blank row: no name yet, no password, branch 1, group Master, and No in
    // the last one.
    EXPECT_EQ((QStringList{fg->TextMatrix(last, 2), fg->TextMatrix(last, 3), fg->TextMatrix(last, 4),
                           fg->TextMatrix(last, 5), fg->TextMatrix(last, 6)}),
              (QStringList{QString(), QStringLiteral("No"), QStringLiteral("1"), QStringLiteral("Master"), QStringLiteral("No")}));
    // One node for each group in the list: Master is missing from the tree as well.
    EXPECT_EQ(TestWidgets::child<QTreeWidget>(m_screen, "Tree")->topLevelItemCount(), 2);
}

TEST_P(SeguridadScreen, ANewUserIsRefusedForAnEmptyReservedOrTakenNameWhateverTheCurrentColumn)
{
    open();
    CGrid* users = m_screen->gd_Usuarios();
    // Each name with the notice it must raise. Pepe is not in the grid and yet his name is taken,
    // and ":" alone is refused for its character, not as an empty name.
    const struct
    {
        const char* name;
        const char* message;
    } refused[] = {{"", "El campo no puede estar vacio!"},
                   {"Admin", "Este nombre de usuario(Admin) es usado internamente y no se puede utilizar."},
                   {"Marta", "Este nombre ya está siendo utilizado. No puede duplicar información."},
                   {"Pepe", "Este nombre ya está siendo utilizado. No puede duplicar información."},
                   // A name no program's command line could carry.
                   {"Ana:Maria", "El nombre de usuario no puede contener los caracteres : ni |."},
                   {"Tienda|2", "El nombre de usuario no puede contener los caracteres : ni |."},
                   {":", "El nombre de usuario no puede contener los caracteres : ni |."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // A new log for each name, so that a notice raised by an earlier one cannot satisfy this
        // check.
        NoticeLog log;
        users->Page_RowSelect(users->Fg()->Rows() - 1);
        users->Fg()->setTextMatrix(users->Row(), 2, QString::fromUtf8(r.name));
        // The group is a valid one, which leaves the name as the only reason for the refusal.
        users->Fg()->setTextMatrix(users->Row(), 5, QStringLiteral("Tienda"));
        users->Fg()->setCol(5);  // the name column is not the current one
        users->Throw_RecOperation(0);
        EXPECT_TRUE(log.contains(QString::fromUtf8(r.message))) << log.text().toStdString();
        // The data starts with four users, so a count still at 4 means that nothing was stored.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), QStringLiteral("4"));
    }
}

TEST_P(SeguridadScreen, ANewUserIsStoredActiveWithItsGroupAndTheFirstCashBox)
{
    open();
    CGrid* users = m_screen->gd_Usuarios();
    // The apostrophe has to survive the way into the SQL text: typed once here, doubled in the
    // query below. The group goes in as "Tienda" and is stored as 3.
    insert(users, {{2, QStringLiteral("D'Souza")}, {3, QStringLiteral("No")}, {4, QStringLiteral("1")},
                   {5, QStringLiteral("Tienda")}, {6, QStringLiteral("No")}, {7, QStringLiteral("No")}});
    const AdoRows row = G::Ado().GetRows(QStringLiteral(
        "SELECT bActivo, nIdUsuarioGrupo, nCajaPara_Facturas, nCajaPara_SalidasCaja FROM Usuarios WHERE sUsuario='D''Souza'"));
    // GetRows gives the fields first and the records second, so 4 is the number of selected
    // columns and row.at(1).at(0) is the group of the first record. The assertion guards the
    // indexes that follow.
    ASSERT_EQ(row.size(), 4);
    EXPECT_EQ(vbText(row.at(0).at(0)), QStringLiteral("True"));
    EXPECT_EQ(vbText(row.at(1).at(0)), QStringLiteral("3"));
    EXPECT_EQ(vbText(row.at(2).at(0)), QStringLiteral("1"));
    EXPECT_EQ(vbText(row.at(3).at(0)), QStringLiteral("1"));
    EXPECT_TRUE(names(users).contains(QStringLiteral("D'Souza")));
}

TEST_P(SeguridadScreen, AGroupNamingNoGroupStoresNoUser)
{
    open();
    NoticeLog log;
    // The name is free and the branch exists, so the unknown group is what stops the row.
    insert(m_screen->gd_Usuarios(), {{2, QStringLiteral("Nuevo")}, {4, QStringLiteral("1")}, {5, QStringLiteral("Nadie")}});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE sUsuario='Nuevo'")), QStringLiteral("0"));
}

TEST_P(SeguridadScreen, RenamesToATakenNameAreDroppedOthersStored)
{
    open();
    CGrid* users = m_screen->gd_Usuarios();
    // Four kinds of taken name: another listed user, the user's own name, the reserved one, and
    // one the grid does not list.
    for (const char* taken : {"Lola", "Marta", "Admin", "Pepe"}) {
        SCOPED_TRACE(taken);
        edit(users, QStringLiteral("Marta"), 2, QString::fromUtf8(taken));
        EXPECT_EQ(value(QStringLiteral("SELECT sUsuario FROM Usuarios WHERE nIdUsuario=2")), QStringLiteral("Marta"));
        // The grid has to go back to the stored name too; otherwise the next pass would find no
        // row called Marta.
        EXPECT_EQ(names(users), (QStringList{QStringLiteral("Lola"), QStringLiteral("Marta")}));
    }
    // The two characters refused in a new user's name are refused in a rename as well.
    for (const char* unfit : {"Marta:1", "Marta|Lola"}) {
        SCOPED_TRACE(unfit);
        NoticeLog log;
        edit(users, QStringLiteral("Marta"), 2, QString::fromUtf8(unfit));
        EXPECT_TRUE(log.contains(QStringLiteral("El nombre de usuario no puede contener los caracteres : ni |.")))
            << log.text().toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT sUsuario FROM Usuarios WHERE nIdUsuario=2")), QStringLiteral("Marta"));
    }
    // A free name is stored, apostrophe included. The edit after it finds the row by this new name
    // and changes the group, where "Master" becomes id 1.
    edit(users, QStringLiteral("Marta"), 2, QStringLiteral("Marta O'Hara"));
    EXPECT_EQ(value(QStringLiteral("SELECT sUsuario FROM Usuarios WHERE nIdUsuario=2")), QStringLiteral("Marta O'Hara"));
    edit(users, QStringLiteral("Marta O'Hara"), 5, QStringLiteral("Master"));
    EXPECT_EQ(value(QStringLiteral("SELECT nIdUsuarioGrupo FROM Usuarios WHERE nIdUsuario=2")), QStringLiteral("1"));
}

TEST_P(SeguridadScreen, ADeletedUserStaysInactiveAndKeepsItsName)
{
    open();
    CGrid* users = m_screen->gd_Usuarios();
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    remove(users, QStringLiteral("Lola"));
    // The row stays in the table with bActivo cleared; the grid just stops listing it.
    EXPECT_EQ(value(QStringLiteral("SELECT bActivo FROM Usuarios WHERE nIdUsuario=4")), QStringLiteral("False"));
    EXPECT_EQ(names(users), QStringList{QStringLiteral("Marta")});
    NoticeLog log;
    // The inactive row still holds the name, so a new Lola counts as a duplicate.
    insert(users, {{2, QStringLiteral("Lola")}, {4, QStringLiteral("1")}, {5, QStringLiteral("Tienda")}});
    EXPECT_TRUE(log.contains(kDuplicate));
}

TEST_P(SeguridadScreen, ThePasswordColumn)
{
    open();
    CGrid* users = m_screen->gd_Usuarios();
    // Cleared: not asked any more, the password kept.
    const QString before = value(QStringLiteral("SELECT sClave FROM Usuarios WHERE nIdUsuario=2"));
    users->Page_RowSelect(rowOf(users, QStringLiteral("Marta")));
    // Emits the grid's own signal in place of a click on the tick in column 3; the last argument
    // is the new state.
    emit users->evtCkClick(users->Row(), 3, false);
    EXPECT_EQ(value(QStringLiteral("SELECT bClave FROM Usuarios WHERE nIdUsuario=2")), QStringLiteral("False"));
    EXPECT_EQ(value(QStringLiteral("SELECT sClave FROM Usuarios WHERE nIdUsuario=2")), before);
    // Ticked for a user without one, the dialog closed: still not asked.
    users->Page_RowSelect(rowOf(users, QStringLiteral("Lola")));
    // The timer is set before the signal because the modal dialog holds up the emit until it is
    // closed. The zero timer then fires inside the dialog's event loop; if another widget or none
    // is active, the cast gives null and nothing happens.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<Seguridad_Clave*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    emit users->evtCkClick(users->Row(), 3, true);
    // User 4 is Lola. Without a password the tick must not reach the table, or she would be asked
    // for one she does not have.
    EXPECT_EQ(value(QStringLiteral("SELECT bClave FROM Usuarios WHERE nIdUsuario=4")), QStringLiteral("False"));
    // Ticked and a password given: asked.
    users->Page_RowSelect(rowOf(users, QStringLiteral("Lola")));
    // The same arrangement, but this time a password is filled in and accepted before the emit
    // returns.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<Seguridad_Clave*>(QApplication::activeModalWidget())) {
            TestWidgets::child<QLineEdit>(dialog, "txtNuevaClave_TX")->setText(QStringLiteral("abc"));
            dialog->Aceptar();
        }
    });
    emit users->evtCkClick(users->Row(), 3, true);
    EXPECT_EQ(value(QStringLiteral("SELECT bClave FROM Usuarios WHERE nIdUsuario=4")), QStringLiteral("True"));
}

TEST_P(SeguridadScreen, ANewGroupGetsADeniedRightPerAccessAndShowsOnTheRightsPage)
{
    open();
    CGrid* groups = m_screen->gd_Grupos();
    NoticeLog log;
    // Tienda is in the grid and Master is not, yet both names are taken. The count stays at the
    // three groups the data starts with.
    for (const char* taken : {"Tienda", "Master"}) {
        insert(groups, {{2, QString::fromUtf8(taken)}});
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM UsuariosGrupos")), QStringLiteral("3"));
    }
    EXPECT_TRUE(log.contains(kDuplicate));
    insert(groups, {{2, QStringLiteral("Peluquería d'Ana")}});
    const QString id = value(QStringLiteral("SELECT nIdUsuarioGrupo FROM UsuariosGrupos WHERE sUsuarioGrupo='Peluquería d''Ana'"));
    // The id is appended to the next query, which would be incomplete SQL without it.
    ASSERT_FALSE(id.isEmpty());
    // There are three accesses, so the new group gets three rows, all denied until someone allows
    // them.
    EXPECT_EQ(column(QStringLiteral("SELECT bAcceso FROM AccesosGrupos WHERE nIdUsuarioGrupo=") + id),
              (QStringList{QStringLiteral("False"), QStringLiteral("False"), QStringLiteral("False")}));
    // The tree shows the new group without the screen being opened again.
    EXPECT_NE(right(QStringLiteral("Peluquería d'Ana"), QStringLiteral("ClientesMascotas")), nullptr);
}

TEST_P(SeguridadScreen, AGroupInsertFailingPartWayLeavesNoGroupAndNoRights)
{
    open();
    // The rights table lacks a column: the group's third right cannot be written.
    exec(QStringLiteral("DROP TABLE AccesosGrupos"));
    exec(QStringLiteral("CREATE TABLE AccesosGrupos (nIdAccesoGrupo INT IDENTITY(1,1) PRIMARY KEY, sLock NVARCHAR(50), "
                        "nIdUsuarioGrupo INT, nIdAcceso INT)"));
    // The failed write may end the program, which arrives here as ProgramEnded. The test takes
    // either outcome and judges only the tables.
    try {
        insert(m_screen->gd_Grupos(), {{2, QStringLiteral("Quirófano")}});
    } catch (const ProgramEnded&) {
    }
    // The group and its rights are stored together or not at all: neither table may keep a part of
    // the insert.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AccesosGrupos")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM UsuariosGrupos WHERE sUsuarioGrupo='Quirófano'")),
              QStringLiteral("0"));
}

TEST_P(SeguridadScreen, GroupRenamesAndDeletions)
{
    open();
    CGrid* groups = m_screen->gd_Grupos();
    NoticeLog log;
    // The target name belongs to group 2, so group 3 keeps its own.
    edit(groups, QStringLiteral("Tienda"), 2, QStringLiteral("Consultorio"));
    EXPECT_TRUE(log.contains(kDuplicate));
    EXPECT_EQ(value(QStringLiteral("SELECT sUsuarioGrupo FROM UsuariosGrupos WHERE nIdUsuarioGrupo=3")), QStringLiteral("Tienda"));
    edit(groups, QStringLiteral("Tienda"), 2, QStringLiteral("Tienda Sur"));
    EXPECT_EQ(value(QStringLiteral("SELECT sUsuarioGrupo FROM UsuariosGrupos WHERE nIdUsuarioGrupo=3")), QStringLiteral("Tienda Sur"));
    // The rights tree follows the rename, and the node is found under the new name.
    EXPECT_NE(right(QStringLiteral("Tienda Sur"), QStringLiteral("ClientesMascotas")), nullptr);
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    // Only an inactive user in it still keeps the group.
    remove(groups, QStringLiteral("Tienda Sur"));
    EXPECT_TRUE(log.contains(QStringLiteral("Este grupo no se puede eliminar porque existen usuarios pertenecientes a él!")));
    // Moves the last user out of group 3 directly in the table, so that the same deletion can now
    // go through.
    exec(QStringLiteral("UPDATE Usuarios SET nIdUsuarioGrupo=2 WHERE nIdUsuario=3"));
    remove(groups, QStringLiteral("Tienda Sur"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM UsuariosGrupos WHERE nIdUsuarioGrupo=3")), QStringLiteral("0"));
    // The group's rights go with it, so no row is left pointing at a missing group.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AccesosGrupos WHERE nIdUsuarioGrupo=3")), QStringLiteral("0"));
    // Two nodes at the start, one after the deletion.
    EXPECT_EQ(TestWidgets::child<QTreeWidget>(m_screen, "Tree")->topLevelItemCount(), 1);
}

TEST_P(SeguridadScreen, RightsToggleByClickAndReturnNeverByArrowKeys)
{
    open();
    // The click below is aimed at the item's place on the screen, so the page with the tree has to
    // be in front and laid out first.
    TestWidgets::child<QTabWidget>(m_screen, "TabGral")->setCurrentIndex(2);
    settle();
    QTreeWidget* tree = TestWidgets::child<QTreeWidget>(m_screen, "Tree");
    QTreeWidgetItem* costes = right(QStringLiteral("Tienda"), QStringLiteral("VerCostes"));
    ASSERT_NE(costes, nullptr);
    // A Null right shows denied and becomes allowed on the first click.
    EXPECT_FALSE(costes->data(0, ArbolAccesos::kAllowedRole).toBool());
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport and not to
    // the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(costes).center());
    EXPECT_EQ(allowed(3, 3), QStringLiteral("True"));
    EXPECT_TRUE(costes->data(0, ArbolAccesos::kAllowedRole).toBool());
    tree->setFocus();
    tree->setCurrentItem(costes);
    // The same right a second time, now by keyboard: Null became True with the click and becomes
    // False with Return.
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(allowed(3, 3), QStringLiteral("False"));
    // Moving through the tree changes the current item and may fold a node, but must write
    // nothing. The rights of both groups are compared with their starting values below.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(tree, key);
    EXPECT_EQ(column(QStringLiteral("SELECT bAcceso FROM AccesosGrupos WHERE nIdUsuarioGrupo=2")),
              (QStringList{QStringLiteral("True"), QStringLiteral("False"), QStringLiteral("False")}));
    EXPECT_EQ(allowed(3, 2), QStringLiteral("False"));
    // A group node toggles nothing.
    EXPECT_FALSE(m_screen->Accesos()->Alterna(tree->topLevelItem(0)));
}

TEST_P(SeguridadScreen, AUserOutsideMasterCannotToggleARight)
{
    open();
    // Signing in comes after opening the screen, which shows that the group is checked at the
    // moment of the toggle.
    signInAsGroup(2);
    NoticeLog log;
    // This right starts as allowed, so a toggle that went through would show as False in the
    // table.
    EXPECT_FALSE(m_screen->Accesos()->Alterna(right(QStringLiteral("Consultorio"), QStringLiteral("ClientesMascotas"))));
    EXPECT_TRUE(log.contains(QStringLiteral("Solo un usuario del grupo Master puede modificar los permisos de acceso")));
    EXPECT_EQ(allowed(2, 1), QStringLiteral("True"));
}

// Each test runs twice, with the parameter 0 and 1.
INSTANTIATE_TEST_SUITE_P(Engines, SeguridadScreen, ::testing::Values(qint16(0), qint16(1)));

} // namespace
