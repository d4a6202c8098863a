// The tree of the settings screens: what each node opens for a Master and a
// non-Master user, the keys that open it, and an open type tables editor
// switched to another table.
#include "ConfiguracionFixture.h"
#include "TestWidgets.h"

#include "Configuracion.h"
#include "ConfiguracionArbol.h"
#include "GConfiguracion.h"
#include "Tipo.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The three notices a node may raise; a node that should open quietly is checked against all of
// them.
const QString kMasterOnly = QStringLiteral("Sólo los usuarios del grupo Master pueden acceder a esta opción.");
const QString kUnavailable = QStringLiteral("Esta opción no está disponible en esta instalación.");
const QString kNoDesigner = QStringLiteral("No se ha podido iniciar el Diseñador de Informes.");

// One row per node, read by checkNodes for both kinds of user.
struct NodeCase
{
    const char* key;
    const char* screen;   // the screen it opens; "" for none
    int nTipoTabla;       // the table the editor takes; -1 when not the editor
    // Holds a key for messageOf, such as "designer", not the text of the notice itself.
    const char* master;   // the message a Master user sees; "" for none
    bool masterOnly;      // a non-Master user sees the Master message instead
};

// The table number is tied to the node and not to its place in the tree: Analisis is 0, but
// Especies, eight nodes further on, is 1. Definiciones only groups its children, so it opens
// nothing and says nothing.
const NodeCase kNodes[] = {
    {"Preferencias Locales", "Preferencias", -1, "", false},
    {"Empresa", "Empresa", -1, "", true},
    {"Sucursal", "Sucursal", -1, "", true},
    {"Seguridad", "Seguridad", -1, "", true},
    {"Base de Datos", "BaseDatos", -1, "", true},
    {"Informes", "", -1, "designer", true},
    {"Definiciones", "", -1, "", false},
    {"Analisis", "Tipo", 0, "", false},
    {"Asuntos", "Tipo", 3, "", false},
    {"Cajas", "Tipo", 9, "", false},
    {"Cajas-Movimientos", "Tipo", 10, "", false},
    {"Cajas-Usuarios", "Tipo_CajasUsuarios", -1, "", true},
    {"Caracteres", "Tipo", 4, "", false},
    {"Clientes", "Tipo", 5, "", false},
    {"Cobros", "Tipo", 7, "", false},
    {"Especies", "Tipo", 1, "", false},
    {"Estado-SalaEspera", "Tipo", 11, "", false},
    {"Imagenes", "Tipo", 6, "", false},
    {"Productos", "Tipo", 8, "", false},
    {"Razas", "Tipo", 2, "", false},
};

// Any other key, the empty one included, gives an empty text, which checkNodes takes as "no notice
// expected".
QString messageOf(const char* kind)
{
    const QString k = QString::fromLatin1(kind);
    if (k == QLatin1String("unavailable"))
        return kUnavailable;
    if (k == QLatin1String("designer"))
        return kNoDesigner;
    return QString();
}

class ConfiguracionTree : public ConfiguracionFixture
{
protected:
    // The iterator walks the children too, so a node is found at any depth by the key kept in its
    // user role; null when no node has it.
    QTreeWidgetItem* item(const QString& key) const
    {
        for (QTreeWidgetItemIterator it(TestWidgets::child<QTreeWidget>(m_tree, "Tree")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        return nullptr;
    }
    int subWindows() const { return int(m_host->mdiArea()->subWindowList().size()); }
    // Opens every node for the user of that group and checks what it did.
    void checkNodes(bool master)
    {
        for (const NodeCase& c : kNodes) {
            SCOPED_TRACE(c.key);
            // Cleared before each node, so that a number left by the previous one cannot pass for
            // this node's choice.
            G::nTipoTabla = -1;
            NoticeLog log;
            m_tree->MuestraNodo(QString::fromUtf8(c.key));
            settle();
            // Being refused depends on both user and node. A refused node shows the Master notice
            // in place of its own, as Informes does for Marta.
            const bool refused = !master && c.masterOnly;
            const QString message = refused ? kMasterOnly : messageOf(c.master);
            if (message.isEmpty())
                EXPECT_FALSE(log.contains(kMasterOnly) || log.contains(kUnavailable) || log.contains(kNoDesigner))
                    << log.text().toStdString();
            else
                EXPECT_TRUE(log.contains(message)) << log.text().toStdString();
            const QString screen = QString::fromLatin1(c.screen);
            // The screen must exist exactly when the node was not refused. This works because no
            // earlier node of the list opens the same Master-only screen.
            if (!screen.isEmpty())
                EXPECT_EQ(m_tree->Pantalla(screen) != nullptr, !refused);
            // Several nodes share the one Tipo screen, so finding it open is not enough: the table
            // number and the title show that it turned to this node's table.
            if (c.nTipoTabla >= 0) {
                EXPECT_EQ(G::nTipoTabla, c.nTipoTabla);
                auto* tipo = qobject_cast<Tipo*>(m_tree->Pantalla(QStringLiteral("Tipo")));
                ASSERT_NE(tipo, nullptr);
                EXPECT_EQ(tipo->windowTitle(), tipo->Tabla().sTitulo);
            }
        }
    }
};

TEST_P(ConfiguracionTree, HoldsTheNodesInTheirOrderUnderTheirParents)
{
    openProgram();
    // Seven nodes at the top and thirteen below Definiciones make the twenty rows of kNodes.
    ASSERT_EQ(TestWidgets::child<QTreeWidget>(m_tree, "Tree")->topLevelItemCount(), 7);
    QTreeWidgetItem* definiciones = TestWidgets::child<QTreeWidget>(m_tree, "Tree")->topLevelItem(6);
    EXPECT_EQ(definiciones->text(0), QStringLiteral("Definiciones"));
    ASSERT_EQ(definiciones->childCount(), 13);
    EXPECT_EQ(definiciones->child(0)->text(0), QStringLiteral("Analisis"));
    EXPECT_EQ(definiciones->child(12)->text(0), QStringLiteral("Razas"));
    EXPECT_EQ(TestWidgets::child<QTreeWidget>(m_tree, "Tree")->topLevelItem(5)->data(0, Qt::UserRole).toString(), QStringLiteral("Informes"));
}

TEST_P(ConfiguracionTree, MasterOpensEveryNode)
{
    openProgram();
    checkNodes(true);
}

TEST_P(ConfiguracionTree, OthersOpenOnlyTheOpenNodes)
{
    // Signing in comes before the window is made, so the program starts with this user's rights.
    signInAsGroup(2);
    openProgram();
    checkNodes(false);
}

TEST_P(ConfiguracionTree, EachScreenOpensOnceAndReturnOpensAsDoubleClickDoes)
{
    openProgram();
    // Counted beforehand, as the tree itself may already be a subwindow.
    const int before = subWindows();
    TestWidgets::child<QTreeWidget>(m_tree, "Tree")->setFocus();
    TestWidgets::child<QTreeWidget>(m_tree, "Tree")->setCurrentItem(item(QStringLiteral("Especies")));
    QTest::keyClick(TestWidgets::child<QTreeWidget>(m_tree, "Tree"), Qt::Key_Return);
    settle();
    EXPECT_EQ(subWindows(), before + 1);
    EXPECT_EQ(G::nTipoTabla, 1);
    TestWidgets::child<QTreeWidget>(m_tree, "Tree")->setCurrentItem(item(QStringLiteral("Analisis")));
    const QRect cell = TestWidgets::child<QTreeWidget>(m_tree, "Tree")->visualItemRect(item(QStringLiteral("Analisis")));
    // A double click follows a first single click, as it does with a real mouse; the single click
    // alone is not checked.
    QTest::mouseClick(TestWidgets::child<QTreeWidget>(m_tree, "Tree")->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(TestWidgets::child<QTreeWidget>(m_tree, "Tree")->viewport(), Qt::LeftButton, {}, cell.center());
    settle();
    // The count stays at one more than before, although a second node was opened: Analisis reuses
    // the editor that Especies opened.
    EXPECT_EQ(subWindows(), before + 1);
    EXPECT_EQ(G::nTipoTabla, 0);
    // Typed letters neither open nor move.
    TestWidgets::child<QTreeWidget>(m_tree, "Tree")->setCurrentItem(item(QStringLiteral("Razas")));
    // A Qt item view normally searches for typed letters and moves to a match. The current node
    // must stay on Razas and the table at 0.
    QTest::keyClicks(TestWidgets::child<QTreeWidget>(m_tree, "Tree"), QStringLiteral("ce"));
    settle();
    EXPECT_EQ(TestWidgets::child<QTreeWidget>(m_tree, "Tree")->currentItem(), item(QStringLiteral("Razas")));
    EXPECT_EQ(G::nTipoTabla, 0);
}

TEST_P(ConfiguracionTree, AnOpenEditorSwitchesToTheTableChosen)
{
    openProgram();
    m_tree->MuestraNodo(QStringLiteral("Especies"));
    settle();
    auto* tipo = qobject_cast<Tipo*>(m_tree->Pantalla(QStringLiteral("Tipo")));
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->gd->CellText(1, 2), QStringLiteral("Perro"));
    m_tree->MuestraNodo(QStringLiteral("Razas"));
    settle();
    // The same pointer proves that the open editor was refilled and not replaced.
    EXPECT_EQ(m_tree->Pantalla(QStringLiteral("Tipo")), tipo);
    EXPECT_EQ(tipo->windowTitle(), QStringLiteral("Razas"));
    EXPECT_EQ(tipo->gd->CellText(1, 3), QStringLiteral("Mastín"));
    // Column 2 shows the name of the species and not the 1 that the breed's row stores.
    EXPECT_EQ(tipo->gd->CellText(1, 2), QStringLiteral("Perro"));
}

TEST_P(ConfiguracionTree, ADesignerThatCannotStartLeavesTheProgramRunning)
{
    openProgram();
    NoticeLog log;
    // The failed start has to end in a notice; an exception leaving MuestraNodo would end the
    // program.
    EXPECT_NO_THROW(m_tree->MuestraNodo(QStringLiteral("Informes")));
    EXPECT_TRUE(log.contains(kNoDesigner));
    EXPECT_TRUE(m_host->isVisible());
}

TEST_P(ConfiguracionTree, EscapeEndsTheProgramWithoutAsking)
{
    openProgram();
    NoticeLog log;
    // In the tests the end of the program arrives as a ProgramEnded exception.
    EXPECT_THROW(QTest::keyClick(TestWidgets::child<QTreeWidget>(m_tree, "Tree"), Qt::Key_Escape), ProgramEnded);
    // A Spanish question opens with this mark, so searching for it catches a question of any
    // wording.
    EXPECT_FALSE(log.contains(QStringLiteral("¿")));
}

// The tree is checked on both engines, since its screens read their data from the database.
INSTANTIATE_TEST_SUITE_P(Engines, ConfiguracionTree, ::testing::Values(qint16(0), qint16(1)));

} // namespace
