// The two-list picker on a real screen, on both engines: the clients it
// lists, the conditions it runs or refuses, moving, the select-all boxes and
// a recipient typed by hand.
#include "PeluqueriaFixture.h"

#include "CSelector.h"
#include "Sesiones.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Keeps the list's own order, so callers that compare whole lists depend on how the rows were
// filled or sorted.
QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

class Picker : public PeluqueriaFixture
{
protected:
    void SetUp() override
    {
        PeluqueriaFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before any statement runs.
        if (HasFatalFailure())
            return;
        // Client 3 gets a fax although she is inactive, so her absence from the list can only come
        // from the active filter.
        exec(QStringLiteral("UPDATE Clientes SET sFax='986111' WHERE nIdCliente IN (1, 3)"));
        exec(QStringLiteral("UPDATE Clientes SET sFax='' WHERE nIdCliente=2"));
        exec(QStringLiteral("UPDATE Clientes SET sFax='986444' WHERE nIdCliente=4"));
    }
};

TEST_P(Picker, ListsActiveClientsWithTheColumnOnceAndRunsOnlyAcceptedConditions)
{
    PeluqueriaProgram program;
    Sesiones& form = program.list();
    // The widgets are declared after the program, so they are destroyed before the form that
    // parents them. In the other order the form would delete objects living on the stack.
    QListWidget origen(&form);
    QListWidget destino(&form);
    QPushButton der(&form);
    QPushButton izq(&form);
    QCheckBox todosOrigen(&form);
    QCheckBox todosDestino(&form);
    // Select-all is later expected to leave two rows selected, which needs a mode that allows more
    // than one.
    for (QListWidget* list : {&origen, &destino})
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    CSelector selector;
    selector.Setup(&form, &origen, &destino, &der, &izq, &todosOrigen, &todosDestino);

    // Ana Ruiz has two pets and is listed once; Luis has no fax, Berta is
    // inactive.
    selector.Llenar(CSelector::dt_Clientes, CSelector::vl_Fax);
    // Sorted here so that the comparison does not hang on the order in which an engine returns the
    // rows.
    origen.sortItems();
    EXPECT_EQ(texts(origen), (QStringList{QStringLiteral("Ana Ruiz -> 986111"), QStringLiteral("Marta Pazos -> 986444")}));
    selector.Llenar(CSelector::dt_Clientes, CSelector::vl_Fax, QStringLiteral("Clientes.nIdCliente=4"));
    EXPECT_EQ(texts(origen), QStringList{QStringLiteral("Marta Pazos -> 986444")});
    // A refused condition leaves the list empty, neither keeping Marta's row from the previous
    // call nor falling back to all clients. The count of 4 below shows that the DELETE part never
    // ran.
    selector.Llenar(CSelector::dt_Clientes, CSelector::vl_Fax, QStringLiteral("Clientes.nIdCliente=4; DELETE FROM Clientes"));
    EXPECT_TRUE(texts(origen).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Clientes")), QStringLiteral("4"));

    // Nothing selected moves nothing; the box selects all and clears all.
    selector.Llenar(CSelector::dt_Clientes, CSelector::vl_Fax);
    der.click();
    EXPECT_TRUE(texts(destino).isEmpty());
    // Each click toggles the box: the first selects both rows, the second clears them, and the
    // third selects them again so that the move has something to take.
    todosOrigen.click();
    EXPECT_EQ(origen.selectedItems().size(), 2);
    todosOrigen.click();
    EXPECT_TRUE(origen.selectedItems().isEmpty());
    todosOrigen.click();
    der.click();
    EXPECT_EQ(destino.count(), 2);
    EXPECT_EQ(origen.count(), 0);
    // Dato1 and Dato2 return the two halves of the chosen row "Ana Ruiz -> 986111".
    EXPECT_EQ(selector.Dato1(0), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(selector.Dato2(0), QStringLiteral("986111"));

    // Filling again keeps the chosen list.
    selector.Llenar(CSelector::dt_Clientes, CSelector::vl_Fax);
    EXPECT_EQ(destino.count(), 2);

    QLineEdit nombre(&form);
    QLineEdit valor(&form);
    // Only the name is filled in, so the pair is refused with a status message and the typed name
    // stays for the user to complete. Once both are there, the row is appended and both boxes are
    // emptied.
    nombre.setText(QStringLiteral("Farmacia"));
    selector.Añadir(&nombre, &valor);
    EXPECT_EQ(destino.count(), 2);
    EXPECT_EQ(form.frm()->Sb_PanelText_Get(1).trimmed(), QStringLiteral("Datos incompletos!"));
    EXPECT_EQ(nombre.text(), QStringLiteral("Farmacia"));
    valor.setText(QStringLiteral("986555"));
    selector.Añadir(&nombre, &valor);
    EXPECT_EQ(texts(destino).last(), QStringLiteral("Farmacia -> 986555"));
    EXPECT_TRUE(nombre.text().isEmpty());
    EXPECT_TRUE(valor.text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Picker, ::testing::Values(0, 1));

} // namespace
