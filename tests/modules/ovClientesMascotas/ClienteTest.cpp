#include "ClinicFixture.h"
#include "ClinicProgram.h"

#include "Cliente.h"
#include "ClientesMascotas.h"
#include "GClientesMascotas.h"

#include "G.h"
#include "Mainform.h"

#include "CGrid.h"

#include "CAdo.h"
#include "MTasks.h"
#include "VbConvert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

class ClientCard : public ClinicFixture
{
protected:
    // The card of client nId opened from its row of the list.
    Cliente* openFromList(ClinicProgram& program, int nId)
    {
        program.list().ckClientesInactivos_TX->setChecked(true);
        program.listAll();
        if (!program.select("IdC", nId))
            return nullptr;
        program.tool("C");
        return program.clientCard();
    }
    static void tool(Cliente* card, const char* name)
    {
        QString tool = QString::fromLatin1(name);
        card->Frm_evtToolClick(tool);
        ClinicProgram::settle();
    }
    static QString value(const char* sql)
    {
        const AdoRows rows = G::Ado().GetRows(QString::fromUtf8(sql));
        return rows.isEmpty() || rows[0].isEmpty() ? QString() : vbText(rows[0][0]);
    }
    // A program started afresh without a pet or client on its command line.
    static void startedWithoutIds()
    {
        G::gnIdMascota = 0;
        G::gnIdCliente = 0;
    }
    static void activate(ClinicProgram& program, QWidget* screen)
    {
        program.host().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(screen->parentWidget()));
        ClinicProgram::settle();
    }
};

TEST_P(ClientCard, ANewClientWithAQuoteIsInsertedOnceLockedAndSelectedInTheListWhenTheCardCloses)
{
    ClinicProgram program;
    program.listAll();
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->IdCliente(), 0);
    EXPECT_TRUE(card->ckActivo_TX->isChecked());
    card->txtPersNombre_TX->setText(QStringLiteral("Juana D'Arco"));
    ASSERT_TRUE(card->Save());
    const qint32 id = card->IdCliente();
    ASSERT_GT(id, 3);
    EXPECT_TRUE(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), id)
                    .startsWith(ComputerNameRead() + QLatin1Char('|')));
    card->txtPersDni_TX->setText(QStringLiteral("123"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(card->IdCliente(), id);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes WHERE sCliente LIKE 'Juana%'"), QStringLiteral("1"));
    // The entry field turns a typed apostrophe into a backtick; what the
    // field shows is what is stored.
    EXPECT_EQ(value("SELECT sCliente FROM Clientes WHERE sDni='123'"), card->txtPersNombre_TX->text());

    program.closeCard(card);
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), id), QString());
    EXPECT_EQ(G::gnIdCliente, id);
    EXPECT_EQ(program.list().gd->CellText(-1, QStringLiteral("IdC")), QString::number(id));
}

TEST_P(ClientCard, AMissingNameSavesNothing)
{
    ClinicProgram program;
    program.tool("K");
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(value("SELECT COUNT(*) FROM Clientes"), QStringLiteral("3"));
}

// Invoicing changes the balances while the card is open: the card never
// writes them back, and shows them afresh when it comes forward again.
TEST_P(ClientCard, TheBalancesAreReadOnlyNeverWrittenAndReadAgainOnActivation)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->txtPersPendiente_MN->isReadOnly());
    EXPECT_FALSE(card->lblDeudor->isHidden());
    EXPECT_TRUE(card->lblDeudor->text().startsWith(QStringLiteral("ESTE CLIENTE TIENE UNA DEUDA DE 12")))
        << card->lblDeudor->text().toStdString();
    EXPECT_TRUE(card->lblDeudor->text().endsWith(QStringLiteral(" EUROS.")));

    G::Ado().Execute(QStringLiteral("UPDATE Clientes SET nSaldo=-40, nFacturado=140 WHERE nIdCliente=1"));
    card->txtPersDni_TX->setText(QStringLiteral("X1"));
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(vbVal(value("SELECT nSaldo FROM Clientes WHERE nIdCliente=1")), -40.0);
    EXPECT_EQ(vbVal(value("SELECT nFacturado FROM Clientes WHERE nIdCliente=1")), 140.0);
    EXPECT_EQ(value("SELECT sDni FROM Clientes WHERE nIdCliente=1"), QStringLiteral("X1"));

    activate(program, &program.list());
    activate(program, card);
    EXPECT_EQ(vbVal(card->txtPersPendiente_MN->text()), -40.0);
    EXPECT_TRUE(card->lblDeudor->text().contains(QStringLiteral("40"))) << card->lblDeudor->text().toStdString();
}

TEST_P(ClientCard, SavedInactiveTheClientTakesItsPetsAlongButNotBack)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    card->ckActivo_TX->setChecked(false);
    ASSERT_TRUE(card->Save());
    EXPECT_FALSE(vbToBool(G::Ado().GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=1"), QStringLiteral("bActivo"))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Mascotas WHERE nIdCliente=1 AND bActivo=true"), QStringLiteral("0"));
    card->ckActivo_TX->setChecked(true);
    ASSERT_TRUE(card->Save());
    EXPECT_TRUE(vbToBool(G::Ado().GetValue(QStringLiteral("Clientes"), QStringLiteral("nIdCliente=1"), QStringLiteral("bActivo"))));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Mascotas WHERE nIdCliente=1 AND bActivo=true"), QStringLiteral("0"));
}

// The invoicing program gets this client's pet: the program's current pet
// when it is this client's, else the client's first pet, else 0.
TEST_P(ClientCard, InvoicingGetsAPetOfThisClient)
{
    const struct { int client; int currentPet; const char* args; } cases[] = {
        {1, 2, "2|||1"},
        {1, 3, "1|||1"},
        {3, 2, "0|||1"},
    };
    for (const auto& c : cases) {
        QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovFacturacion.args")));
        startedWithoutIds();
        ClinicProgram program;
        Cliente* card = openFromList(program, c.client);
        ASSERT_NE(card, nullptr) << c.client;
        G::gnIdMascota = c.currentPet;
        tool(card, "F");
        EXPECT_EQ(commandLineOf(QStringLiteral("ovFacturacion")),
                  QStringLiteral("Admin:|20240315||") + QString::fromLatin1(c.args))
            << c.client << " " << c.currentPet;
    }
}

TEST_P(ClientCard, AConsultationOfTheHistoryOpensWithItsOwnPet)
{
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    G::gnIdMascota = 1;  // Toby; the consultation is Misi's
    card->cboClienteHistorial_SN->setCurrentIndex(0);
    emit card->cboClienteHistorial_SN->activated(0);
    CGrid* history = card->gd_HistorialCliente;
    ASSERT_FALSE(history->EmptyGrid());
    EXPECT_EQ(history->CellText(-1, QStringLiteral("Mascota")), QStringLiteral("Misi"));
    history->DoActionButtons(3);
    ClinicProgram::settle();
    EXPECT_EQ(commandLineOf(QStringLiteral("ovConsultas")), QStringLiteral("Admin:|20240315||2|1"));
}

TEST_P(ClientCard, TheSendersStartForThisClientOnly)
{
    G::Ado().Execute(QStringLiteral("UPDATE Clientes SET sEMail='ana@example.org' WHERE nIdCliente=1"));
    ClinicProgram program;
    Cliente* card = openFromList(program, 1);
    ASSERT_NE(card, nullptr);
    tool(card, "Email_NA");
    tool(card, "Sms_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovEmail")), QStringLiteral("Admin:|20240315|||1|Clientes.nIdCliente=1"));
    EXPECT_EQ(commandLineOf(QStringLiteral("ovSms")), QStringLiteral("Admin:|20240315||1|Clientes.nIdCliente=1"));

    QFile::remove(QDir(G::gsExePath).filePath(QStringLiteral("ovEmail.args")));
    card->txtPersEMail_HM->setText(QStringLiteral("ana.example.org"));
    tool(card, "Email_NA");
    EXPECT_EQ(commandLineOf(QStringLiteral("ovEmail")), QString());
    EXPECT_EQ(card->frm()->Sb_PanelText_Get(1).trimmed().toStdString(), "Este cliente no tiene e-mail válido!");
}

TEST_P(ClientCard, ACardOpenedToConsultTakesNoLockAndSavesNothing)
{
    ClinicProgram program;
    G::gnIdCliente = 2;
    ASSERT_TRUE(program.list().Cards()->Open(QStringLiteral("Cliente"), QStringLiteral("Clientes"), 2, cm_Consult,
                                             [&program]() { return new Cliente(&program.list()); }));
    ClinicProgram::settle();
    Cliente* card = program.clientCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtPersNombre_TX->text(), QStringLiteral("Luis O'Neill"));
    EXPECT_EQ(lockOf(QStringLiteral("Clientes"), QStringLiteral("nIdCliente"), 2), QString());
    EXPECT_TRUE(card->txtPersNombre_TX->isReadOnly());
    EXPECT_FALSE(card->cboPersTipo_SN->isEnabled());
    EXPECT_FALSE(card->ckActivo_TX->isEnabled());
    EXPECT_TRUE(card->cboClienteHistorial_SN->isEnabled()) << "the history is no field of the record";
    card->txtPersNombre_TX->setText(QStringLiteral("Otro"));
    EXPECT_FALSE(card->Save());
    EXPECT_EQ(value("SELECT sCliente FROM Clientes WHERE nIdCliente=2"), QStringLiteral("Luis O'Neill"));
}

TEST_P(ClientCard, ThePetToolOpensThisClientsPetAndClosesTheCard)
{
    const struct { int client; int currentPet; int opened; } cases[] = {{1, 2, 2}, {2, 1, 3}, {3, 1, 0}};
    for (const auto& c : cases) {
        startedWithoutIds();
        ClinicProgram program;
        Cliente* card = openFromList(program, c.client);
        ASSERT_NE(card, nullptr);
        G::gnIdMascota = c.currentPet;
        QPointer<Cliente> watched(card);
        tool(card, "M");
        EXPECT_FALSE(watched) << c.client;
        EXPECT_NE(program.list().Cards()->Card(QStringLiteral("Mascota")), nullptr) << c.client;
        EXPECT_EQ(G::gnIdMascota, c.opened) << c.client;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ClientCard, ::testing::Values(qint16(0), qint16(1)));

} // namespace
