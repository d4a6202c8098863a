/*
 * Gives each test a freshly built cash desk on top of the database that ClinicFixture prepares.
 * SetUp recreates the cash tables, inserts the rows in a fixed order and then sets the session
 * values in G to match user 1. The tables have to be new each time, because the tests name
 * entries, boxes and types by the ids that the insertion order gives them. The helpers read and
 * write through G::Ado(), the connection SetUp filled, so a test sees what the screen has just
 * stored.
 */
#include "CajaFixture.h"

#include "G.h"

#include "AdoConnection.h"
#include "CAdo.h"
#include "Currency.h"
#include "SchemaDefinition.h"

namespace {

// The tables dropped and created again for each test; the last two stay empty.
// ConfiguracionSucursales also gets a row below but is not rebuilt here, so it must exist once
// ClinicFixture::SetUp is done.
const char* const kTables[] = {"Usuarios", "TipoCaja", "TipoMovimiento", "ApuntesCaja", "FacturasCobros", "Facturas"};

void createCashTables(CAdo& ado)
{
    // Static, so the schema is loaded from the resources once per run and shared by the tests that
    // follow.
    static const SchemaDefinition schema = SchemaDefinition::fromResources();
    for (const char* name : kTables) {
        const QString table = QString::fromLatin1(name);
        // Dropping the whole table, instead of deleting its rows, lets the ids start again at 1.
        if (ado.TableExists(table))
            ado.TableDrop(table);
        for (const SchemaTable& t : schema.tables()) {
            if (t.name == table)
                ado.Execute(SchemaDefinition::createTableStatement(t));
        }
    }
}

// No row states its own id, yet later rows and the tests refer to them: nIdCaja 3 is the third
// TipoCaja row. Add new rows after the last of their table, or the numbers shift. Entry 3 leaves
// out dCierre while the others set it, so the column's default is exercised as well.
const char* const kRows[] = {
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, bAccesoInterSuc, nCajaPara_Facturas, "
    "nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja) VALUES ('Admin', 1, 1, 0, 1, 1, 2, 2)",
    "INSERT INTO Usuarios (sUsuario, nIdUsuarioGrupo, nIdSucursal, bAccesoInterSuc, nCajaPara_Facturas, "
    "nCajaPara_PagosClientes, nCajaPara_EntradasCaja, nCajaPara_SalidasCaja) VALUES ('Ayudante', 2, 1, 0, 0, 0, 0, 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Mostrador', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Cajón', 0)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (1, 'Reserva', 1)",
    "INSERT INTO TipoCaja (nIdSucursal, sTipoCaja, bCajaExtra) VALUES (2, 'Sucursal', 0)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (1, 'Entrada Metálico', '57000001', 1)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (1, 'Salida Metálico', '57000002', 0)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (2, 'Cobro', '', 1)",
    "INSERT INTO TipoMovimiento (nIdSucursal, sTipoMovimiento, sSubcuenta, bEntrada) VALUES (2, 'Pago', '', 0)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (1, 'Fra.', 'Ana', 20240314, 1, 1, 100, 0)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (1, 'Sal.Manuales', 'Luz', 20240315, 1, 2, -30, 0)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte) "
    "VALUES (2, 'Ent.Manuales', 'Caja', 20240315, 1, 1, 50)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (3, 'Ent.Manuales', 'Reserva', 20240315, 1, 1, 70, 0)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (4, 'Fra.', 'Otra', 20240315, 1, 3, 40, 0)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (1, 'Fra.', 'Cerrado', 20240315, 1, 1, 20, 20240310)",
    "INSERT INTO ApuntesCaja (nIdCaja, sReferencia, sTitular, dApunte, nIdUsuario, nIdTipoMovimiento, nImporte, dCierre) "
    "VALUES (1, 'Fra.', 'Pepe', 20240315, 1, 1, 10, 0)",
    "INSERT INTO ConfiguracionSucursales (nIdSucursal, sDato, sValor) VALUES (1, 'sMonedaPorDefecto', 'Euro')",
};

} // namespace

void CajaFixture::SetUp()
{
    ClinicFixture::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so it has to be asked for here
    // before the database is used.
    if (HasFatalFailure())
        return;
    CAdo& ado = G::Ado();
    createCashTables(ado);
    // The rows hold accented names such as "Cajón", so they are read as UTF-8.
    for (const char* row : kRows)
        ado.Execute(QString::fromUtf8(row));
    // These are globals that outlive a test, and some tests change the group or the inter-branch
    // access. Setting them here keeps such a change from reaching the next test.
    G::gnIdUsuario = 1;
    G::gnIdUsuarioGrupo = 1;
    G::gnIdSucursal = 1;
    G::gbAccesoInterSuc = false;
}

// First field of the first row as text. No row at all gives an empty string, the same as an empty
// field, so a test that expects "" does not prove that the row exists.
QString CajaFixture::value(const QString& sql)
{
    const AdoRows rows = G::Ado().GetRows(sql);
    if (rows.isEmpty() || rows.first().isEmpty())
        return QString();
    // GetRows is indexed by field first and by row second, so this is field 0 of row 0.
    const QVariant v = rows.first().first();
    if (v.userType() == qMetaTypeId<Currency>())
        return v.value<Currency>().toShortString();
    // QString::number keeps six significant digits: 100.0 becomes "100".
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

int CajaFixture::count(const QString& table, const QString& where)
{
    return G::Ado().GetCount(table, where);
}

void CajaFixture::exec(const QString& sql)
{
    G::Ado().Execute(sql);
}

// nDesde itself is left out, so entries(7) gives just what a test has added to the seven entries
// of the fixture.
QStringList CajaFixture::entries(int nDesde)
{
    const AdoRows rows = G::Ado().GetRows(
        QStringLiteral("SELECT nIdApunte,nIdCaja,nImporte,sReferencia,sTitular,dApunte FROM ApuntesCaja WHERE nIdApunte>")
        + QString::number(nDesde) + QStringLiteral(" ORDER BY nIdApunte"));
    QStringList out;
    // With no rows there may be no first field to take the row count from.
    if (rows.isEmpty())
        return out;
    // The result is turned round here: the outer list holds fields, so its first element gives the
    // number of rows, and each pass collects one value per field in SELECT order.
    for (int r = 0; r < rows.first().size(); ++r) {
        QStringList parts;
        for (int f = 0; f < rows.size(); ++f) {
            const QVariant v = rows.at(f).at(r);
            parts << (v.userType() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        out << parts.join(QLatin1Char(':'));
    }
    return out;
}

