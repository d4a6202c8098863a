// The default cash boxes of the branch's users: the box check, the copy of
// the first box and the save's refusals.
#include "ConfiguracionFixture.h"
#include "TestWidgets.h"

#include "Configuracion.h"
#include "Tipo_CajasUsuarios.h"

#include "G.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// Looked up in the notices after a refused save, so a different refusal does not pass for this
// one.
const QString kMissing = QStringLiteral("Hay alguna caja no existente.");
// UNION ALL turns Marta's four columns into four rows in the order of the card, since column()
// reads the first column only. A plain UNION would drop repeated numbers: 1, 1, 1, 2 would come
// back as two rows.
const QString kBoxesOfMarta = QStringLiteral(
    "SELECT nCajaPara_Facturas FROM Usuarios WHERE nIdUsuario=2 UNION ALL SELECT nCajaPara_PagosClientes FROM Usuarios "
    "WHERE nIdUsuario=2 UNION ALL SELECT nCajaPara_EntradasCaja FROM Usuarios WHERE nIdUsuario=2 UNION ALL SELECT "
    "nCajaPara_SalidasCaja FROM Usuarios WHERE nIdUsuario=2");

// A test calls open() first and then chooseMarta(); type(), shown() and apunte() all work on the
// card that open() found.
class CajasUsuarios : public ConfiguracionFixture
{
protected:
    void open()
    {
        openProgram();
        m_tree->MuestraNodo(QStringLiteral("Cajas-Usuarios"));
        settle();
        m_card = qobject_cast<Tipo_CajasUsuarios*>(m_tree->Pantalla(QStringLiteral("Tipo_CajasUsuarios")));
        ASSERT_NE(m_card, nullptr);
    }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand here.
    void chooseMarta()
    {
        const int index = TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->findText(QStringLiteral("Marta"));
        ASSERT_GE(index, 0);
        TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->setCurrentIndex(index);
        emit TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->activated(index);
    }
    QStringList shown() const
    {
        QStringList out;
        for (QLineEdit* box : boxes())
            out << box->text();
        return out;
    }
    // The user types into a box and leaves it.
    bool type(int box, const QString& text)
    {
        // setText does not emit textEdited, which Qt keeps for typing; the box check is then
        // called directly in place of a focus change.
        apunte(box)->setText(text);
        emit apunte(box)->textEdited(text);
        return m_card->CompruebaCaja(box);
    }

    // The four boxes of the card, txtApunte0_NU to txtApunte3_NU.
    QLineEdit* apunte(int box) const
    {
        return TestWidgets::child<QLineEdit>(m_card, ("txtApunte" + std::to_string(box) + "_NU").c_str());
    }
    QList<QLineEdit*> boxes() const { return {apunte(0), apunte(1), apunte(2), apunte(3)}; }

    // Null until open(); the card is looked up in the tree and not deleted by the test.
    Tipo_CajasUsuarios* m_card = nullptr;
};

TEST_P(CajasUsuarios, ListsTheBranchsUsersAndBoxesAndShowsTheChosenUsersBoxes)
{
    open();
    QStringList users;
    for (int i = 0; i < TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->count(); ++i)
        users << TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->itemText(i);
    // Both lists are sorted first, so the test does not fix the order in which they are filled.
    // Pepe is listed although inactive; Lola, of branch 2, is not.
    users.sort();
    EXPECT_EQ(users, (QStringList{QStringLiteral("Admin"), QStringLiteral("Marta"), QStringLiteral("Pepe")}));
    QStringList boxes;
    for (int i = 0; i < TestWidgets::child<QListWidget>(m_card, "lstTipoCaja_TX")->count(); ++i)
        boxes << TestWidgets::child<QListWidget>(m_card, "lstTipoCaja_TX")->item(i)->text();
    boxes.sort();
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("1 - Caja Principal"), QStringLiteral("2 - Caja Extra")}));
    chooseMarta();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_P(CajasUsuarios, ABoxOfAnotherBranchOrAnEmptiedOneIsMissingAndBlocksTheSave)
{
    open();
    chooseMarta();
    const QStringList before = column(kBoxesOfMarta);
    NoticeLog log;
    EXPECT_FALSE(type(1, QStringLiteral("3")));  // Caja Sur, of branch 2
    EXPECT_FALSE(type(2, QString()));
    // An emptied box turns into 0 and is still refused, as no cash box has that number.
    EXPECT_EQ(apunte(2)->text(), QStringLiteral("0"));
    // A good box typed after the missing ones does not let them through.
    EXPECT_TRUE(type(3, QStringLiteral("1")));
    EXPECT_FALSE(m_card->SaveFormValues());
    EXPECT_TRUE(log.contains(kMissing));
    EXPECT_EQ(column(kBoxesOfMarta), before);
    // The copy of the first box waits for the missing box to be corrected.
    EXPECT_FALSE(type(0, QStringLiteral("9")));
    m_card->Arrastrar_BT();
    // Box 1 keeps its own wrong 3: had the copy run, it would show the 9 of the first box.
    EXPECT_EQ(apunte(1)->text(), QStringLiteral("3"));
}

TEST_P(CajasUsuarios, AGoodSaveWritesTheFourBoxesAndSaysSo)
{
    open();
    chooseMarta();
    // Box 2 belongs to branch 1, so the check accepts it and the copy may go ahead.
    ASSERT_TRUE(type(0, QStringLiteral("2")));
    m_card->Arrastrar_BT();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_TRUE(m_card->SaveFormValues());
    EXPECT_EQ(column(kBoxesOfMarta),
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(m_card->frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Los datos han sido guardados."));
}

TEST_P(CajasUsuarios, ABranchWithoutUsersSavesNothing)
{
    // No seeded user or cash box belongs to branch 7. It is set before open() so that the card is
    // filled for that branch.
    G::gnIdSucursal = 7;
    open();
    EXPECT_EQ(TestWidgets::child<QComboBox>(m_card, "cboUsuarios_TX")->count(), 0);
    EXPECT_EQ(TestWidgets::child<QListWidget>(m_card, "lstTipoCaja_TX")->count(), 0);
    NoticeLog log;
    EXPECT_FALSE(m_card->SaveFormValues());
    // This refusal is silent: with no user there is nothing to report.
    EXPECT_TRUE(log.lines().isEmpty());
}

// Each test runs twice, on the embedded engine (0) and on the server (1).
INSTANTIATE_TEST_SUITE_P(Engines, CajasUsuarios, ::testing::Values(qint16(0), qint16(1)));

} // namespace
