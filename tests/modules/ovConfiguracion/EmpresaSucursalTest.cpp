// The company card and the branch settings: what they read and write, the
// branch tools at their bounds, and a new branch added whole or not at all.
#include "ConfiguracionFixture.h"

#include "Configuracion.h"
#include "Empresa.h"
#include "Sucursal.h"

#include "G.h"

#include "CAdo.h"
#include "SchemaDefinition.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The keys each seeded branch gets a row for, 24 in all. The new-branch test counts rows against
// the literal 24, so a key added or removed here has to be matched by the rows NuevaSucursal
// writes and by that number.
const char* const kClaves[] = {"sNombreSucursal", "sDomicilio", "sPoblacion", "sProvincia", "sCodigoPostal",
                               "sPais", "sTelefono1", "sEmail", "sTelex", "sFax", "sWeb", "sPoblacionPorDefecto",
                               "sProvinciaPorDefecto", "sMonedaPorDefecto", "sSmsRemoteHost", "sSmsRemotePort",
                               "sSmsCodigoPais", "sSmsUrlCompraCreditos", "sSmsUsr", "sSmsPwd",
                               "sSmsEmailAcuseRecibo", "sEmailSvr", "sEmailUsr", "sEmailPwd"};

// Each test starts with freshly built settings tables holding one company and branches 0 and 1. A
// test that needs other rows or constraints changes the tables first and only then calls open(),
// so that the screen loads the changed data.
class EmpresaSucursal : public ConfiguracionFixture
{
protected:
    void SetUp() override
    {
        ConfiguracionFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the tables would be built on a setup that has already failed.
        if (HasFatalFailure())
            return;
        createSettingsTables(QString());
    }

    // The two settings tables of the schema; extraCheck, when given, is a
    // CHECK the branch rows must pass.
    void createSettingsTables(const QString& extraCheck)
    {
        CAdo& ado = G::Ado();
        // Being static, the schema is loaded once and reused by later calls, including those of
        // other tests in the same process.
        static const SchemaDefinition schema = SchemaDefinition::fromResources();
        for (const char* name : {"ConfiguracionEmpresa", "ConfiguracionSucursales"}) {
            const QString table = QString::fromLatin1(name);
            // Dropping first lets a test call this again after SetUp has already created both
            // tables.
            if (ado.TableExists(table))
                ado.Execute(QStringLiteral("DROP TABLE ") + table);
        }
        ado.Execute(SchemaDefinition::createTableStatement(*schema.table(QStringLiteral("ConfiguracionEmpresa"))));
        // The CHECK variant is written out by hand and has to keep the columns that the seeding
        // below and the screen's own statements use.
        if (extraCheck.isEmpty())
            ado.Execute(
                SchemaDefinition::createTableStatement(*schema.table(QStringLiteral("ConfiguracionSucursales"))));
        else
            ado.Execute(QStringLiteral("CREATE TABLE ConfiguracionSucursales (nIdDato INT IDENTITY(1,1) PRIMARY KEY, "
                                       "sLock NVARCHAR(50), nIdSucursal INT, sDato NVARCHAR(50), "
                                       "sValor NVARCHAR(255), sDescripcion NVARCHAR(50), CHECK (")
                        + extraCheck + QStringLiteral("))"));
        // This stays the only company row, which is why the tests can select from the table
        // without a WHERE.
        exec(QStringLiteral("INSERT INTO ConfiguracionEmpresa (sNombre, sNif, sWebOrvelaPwd) "
                            "VALUES ('Clínica Orvela', 'B1234', 'secreto')"));
        // Each value is its key followed by the branch number, so sFax holds "sFax0" in branch 0
        // and "sFax1" in branch 1. A value read from or written to the wrong branch therefore
        // shows up in a comparison.
        for (int branch : {0, 1})
            for (const char* key : kClaves)
                exec(QStringLiteral("INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (")
                     + QString::number(branch) + QStringLiteral(",'") + QString::fromLatin1(key)
                     + QStringLiteral("','") + QString::fromLatin1(key) + QString::number(branch)
                     + QStringLiteral("')"));
    }

    template <class T>
    T* open(const char* name)
    {
        openProgram();
        m_tree->MuestraNodo(QString::fromLatin1(name));
        settle();
        auto* screen = qobject_cast<T*>(m_tree->Pantalla(QString::fromLatin1(name)));
        // ASSERT_NE can't be used in a function that returns a value, so a missing screen or one
        // of another type is recorded here and each caller stops on the null itself.
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static QLineEdit* field(QWidget* screen, const char* name)
    {
        // The lookup goes by object name and gives null when no QLineEdit has it, so the names in
        // the tests must match those on the screen exactly.
        return screen->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QString valor(int branch, const char* key)
    {
        // Reads the table directly, so a check proves what was stored and not just what the screen
        // shows.
        return value(QStringLiteral("SELECT sValor FROM ConfiguracionSucursales WHERE nIdSucursal=")
                     + QString::number(branch) + QStringLiteral(" AND sDato='") + QString::fromLatin1(key)
                     + QStringLiteral("'"));
    }
};

TEST_P(EmpresaSucursal, TheCompanyNeedsItsNameAndASavedNameBecomesTheProgramsCompany)
{
    Empresa* e = open<Empresa>("Empresa");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(field(e, "txtNombreEmpresa_TX")->text(), QString::fromUtf8("Clínica Orvela"));
    EXPECT_EQ(field(e, "txtWebOrvelaPwd_TX")->echoMode(), QLineEdit::Password);

    field(e, "txtNombreEmpresa_TX")->setText(QString());
    // The tax number changes together with the emptied name, so the unchanged B1234 below shows
    // that a refused save writes none of the fields.
    field(e, "txtNif_TX")->setText(QStringLiteral("X999"));
    {
        NoticeLog log;
        EXPECT_FALSE(e->Save());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT sNif FROM ConfiguracionEmpresa")), QStringLiteral("B1234"));

    field(e, "txtNombreEmpresa_TX")->setText(QStringLiteral("Vet Orvela Sur"));
    NoticeLog log;
    EXPECT_TRUE(e->Save());
    EXPECT_EQ(value(QStringLiteral("SELECT sNombre FROM ConfiguracionEmpresa")), QStringLiteral("Vet Orvela Sur"));
    // X999 was typed before the refused save and not again, so this also shows that the refusal
    // left the typed text on the screen.
    EXPECT_EQ(value(QStringLiteral("SELECT sNif FROM ConfiguracionEmpresa")), QStringLiteral("X999"));
    EXPECT_EQ(G::gsCompany, QStringLiteral("Vet Orvela Sur"));
}

TEST_P(EmpresaSucursal, BranchesAreReadSavedAndWalkedWithinTheirBounds)
{
    Sucursal* s = open<Sucursal>("Sucursal");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SucursalActual(), 0);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Sucursal 0"));
    EXPECT_EQ(field(s, "txtNombreAgencia_TX")->text(), QStringLiteral("sNombreSucursal0"));
    for (const char* pwd : {"txtSmsPwd_TX", "txtEmailContrasenaUsuario_TX"})
        EXPECT_EQ(field(s, pwd)->echoMode(), QLineEdit::Password) << pwd;

    // Branch 0 is the lower bound, so stepping back from it stays there.
    s->SucursalPrevia();
    EXPECT_EQ(s->SucursalActual(), 0);
    s->SucursalSiguiente();
    EXPECT_EQ(s->SucursalActual(), 1);
    EXPECT_EQ(field(s, "txtEmailContrasenaUsuario_TX")->text(), QStringLiteral("sEmailPwd1"));

    field(s, "txtFax_TX")->setText(QStringLiteral("986 11 22"));
    s->SucursalSiguiente();  // the last branch: stays, keeps what was typed
    EXPECT_EQ(s->SucursalActual(), 1);
    NoticeLog log;
    EXPECT_TRUE(s->GuardarSucursal());
    EXPECT_EQ(valor(1, "sFax"), QStringLiteral("986 11 22"));
    // The same key in the other branch must keep its seeded value, which shows the save is limited
    // to the current branch.
    EXPECT_EQ(valor(0, "sFax"), QStringLiteral("sFax0"));

    // Going 1 to 0 and back to 1 reloads the fields, so unsaved text is lost and the last saved
    // fax returns. A step refused at a bound, as above, doesn't reload.
    field(s, "txtFax_TX")->setText(QStringLiteral("dropped"));
    s->SucursalPrevia();
    s->SucursalSiguiente();
    EXPECT_EQ(field(s, "txtFax_TX")->text(), QStringLiteral("986 11 22"));
}

TEST_P(EmpresaSucursal, ANewBranchGetsEveryKeyAndKeepsTheAccountsOnScreen)
{
    Sucursal* s = open<Sucursal>("Sucursal");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->NuevaSucursal());
    // The seeded branches are 0 and 1, so the new one takes number 2 and becomes the current one.
    EXPECT_EQ(s->SucursalActual(), 2);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Sucursal 2"));
    const QString where = QStringLiteral(" FROM ConfiguracionSucursales WHERE nIdSucursal=2");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*)") + where), QStringLiteral("24"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*)") + where + QStringLiteral(" AND sDescripcion='Datos Sucursal'")),
              QStringLiteral("24"));
    EXPECT_TRUE(field(s, "txtNombreAgencia_TX")->text().isEmpty());
    EXPECT_TRUE(field(s, "txtMonedaDefecto_TX")->text().isEmpty());
    // The SMS user still shows branch 0's value, the branch on screen when the new one was added,
    // while the name and the currency are blank.
    EXPECT_EQ(field(s, "txtSmsUsr_TX")->text(), QStringLiteral("sSmsUsr0"));

    field(s, "txtNombreAgencia_TX")->setText(QStringLiteral("Sur"));
    NoticeLog log;
    EXPECT_TRUE(s->GuardarSucursal());
    EXPECT_EQ(valor(2, "sNombreSucursal"), QStringLiteral("Sur"));
    // The carried-over account must also be stored under branch 2, not just shown.
    EXPECT_EQ(valor(2, "sSmsUsr"), QStringLiteral("sSmsUsr0"));
}

TEST_P(EmpresaSucursal, ANewBranchWhoseRowsPartlyFailLeavesNoRowAndTheScreenWhereItWas)
{
    // Rows of branches 0 and 1 pass by the first half. For branch 2 only the sSmsUsr row fails,
    // since 2 < 2 is false and the key matches, while the other keys would be accepted.
    createSettingsTables(QStringLiteral("nIdSucursal < 2 OR sDato <> 'sSmsUsr'"));
    Sucursal* s = open<Sucursal>("Sucursal");
    ASSERT_NE(s, nullptr);
    NoticeLog log;
    EXPECT_FALSE(s->NuevaSucursal());
    // Zero rows means that the ones the CHECK accepts are gone too, not just the rejected one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionSucursales WHERE nIdSucursal=2")),
              QStringLiteral("0"));
    EXPECT_EQ(s->SucursalActual(), 0);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Sucursal 0"));
    EXPECT_EQ(field(s, "txtNombreAgencia_TX")->text(), QStringLiteral("sNombreSucursal0"));
    EXPECT_TRUE(log.contains(QString::fromUtf8("No se ha podido añadir la sucursal.")));
}

// A key the branch has no row for is told, once the save's transaction has
// ended (a box waiting inside it would keep the other computers waiting),
// and the other keys are saved.
TEST_P(EmpresaSucursal, AKeyWithoutItsRowIsToldAfterTheSavesTransaction)
{
    // The key goes from both branches, so the zero count at the end shows that saving doesn't
    // create the missing row.
    exec(QStringLiteral("DELETE FROM ConfiguracionSucursales WHERE sDato='sFax'"));
    Sucursal* s = open<Sucursal>("Sucursal");
    ASSERT_NE(s, nullptr);
    field(s, "txtFax_TX")->setText(QStringLiteral("986 11 22"));
    field(s, "txtNombreAgencia_TX")->setText(QStringLiteral("Centro"));
    NoticeLog log;
    EXPECT_TRUE(s->GuardarSucursal());
    EXPECT_TRUE(log.contains(QStringLiteral("sFax -> El valor para esta variable no se encuentra en la tabla.")))
        << log.text().toStdString();
    // No notice may have been raised while a transaction scope was open.
    EXPECT_EQ(log.noticesInsideScope(), QStringList());
    EXPECT_EQ(valor(s->SucursalActual(), "sNombreSucursal"), QStringLiteral("Centro"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ConfiguracionSucursales WHERE sDato='sFax'")), QStringLiteral("0"));
}

// Every TEST_P above runs twice, once per value. The values are cast to qint16 to fit the
// fixture's parameter type.
INSTANTIATE_TEST_SUITE_P(Engines, EmpresaSucursal, ::testing::Values(qint16(0), qint16(1)));

} // namespace
