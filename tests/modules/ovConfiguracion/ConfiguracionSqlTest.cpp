// The settings program's statements as pure functions of their values.
#include "ConfiguracionSql.h"

#include <gtest/gtest.h>

namespace {

// A name is a quoted literal whatever it holds; the owner's id is left out
// of the count, 0 counting every row.
TEST(ConfiguracionSql, NamesAreQuotedLiteralsAndTheOwnRowIsLeftOut)
{
    const struct {
        QString sql;
        const char* expected;
    } cases[] = {
        {ConfiguracionSql::UsuariosConNombre(QStringLiteral("D'Ana"), 3),
         "SELECT COUNT(*) FROM Usuarios WHERE sUsuario = 'D''Ana' AND nIdUsuario <> 3"},
        {ConfiguracionSql::UsuariosConNombre(QStringLiteral("x' OR '1'='1"), 0),
         "SELECT COUNT(*) FROM Usuarios WHERE sUsuario = 'x'' OR ''1''=''1' AND nIdUsuario <> 0"},
        {ConfiguracionSql::GruposConNombre(QStringLiteral("Tienda"), 2),
         "SELECT COUNT(*) FROM UsuariosGrupos WHERE sUsuarioGrupo = 'Tienda' AND nIdUsuarioGrupo <> 2"},
        {ConfiguracionSql::ContadorReiniciado(QStringLiteral("Factura")),
         "UPDATE Contadores SET nContador=1 WHERE sId='Factura'"},
        {ConfiguracionSql::CajaDeSucursal(2, 1),
         "SELECT sTipoCaja FROM TipoCaja WHERE nIdTipoCaja = 2 AND nIdSucursal = 1"},
        {ConfiguracionSql::CajasDeUsuario(4),
         "SELECT nIdUsuario,nCajaPara_Facturas,nCajaPara_PagosClientes,nCajaPara_EntradasCaja,"
         "nCajaPara_SalidasCaja FROM Usuarios WHERE nIdUsuario = 4"},
        {ConfiguracionSql::BorrarOtrasSucursales(2).join(QLatin1Char(';')),
         "DELETE FROM ConfiguracionSucursales WHERE nIdSucursal<>2;DELETE FROM Contadores WHERE nIdSucursal<>2;"
         "DELETE FROM Usuarios WHERE nIdSucursal<>2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sql.toStdString(), std::string(c.expected));
}

// The users' grid keeps to its own condition, which the list hands on.
TEST(ConfiguracionSql, TheUsersListEndsWithItsCondition)
{
    EXPECT_TRUE(ConfiguracionSql::Usuarios().endsWith(QStringLiteral(" WHERE ") + ConfiguracionSql::UsuariosWhere()));
    EXPECT_EQ(ConfiguracionSql::UsuariosWhere(), QStringLiteral("sUsuario<>'Admin' AND bActivo=true"));
}

// Each engine's dialect, and the key numbering restarted its way.
TEST(ConfiguracionSql, StatementsTakeTheDialectOfTheirEngine)
{
    const QString sql = QStringLiteral("SELECT DISTINCT UPPER(s) FROM T WHERE b=TRUE AND MID(x,1,2)<>''");
    EXPECT_EQ(ConfiguracionSql::Dialecto(sql, 0),
              QStringLiteral("SELECT DISTINCTROW UCASE(s) FROM T WHERE b=-1 AND MID(x,1,2)<>''"));
    EXPECT_EQ(ConfiguracionSql::Dialecto(sql, 1),
              QStringLiteral("SELECT DISTINCT UPPER(s) FROM T WHERE b=1 AND SUBSTRING(x,1,2)<>''"));
    EXPECT_EQ(ConfiguracionSql::ReiniciarClaves(QStringLiteral("TipoCaja"), QStringLiteral("nIdTipoCaja"), 0),
              QStringLiteral("ALTER TABLE TipoCaja ALTER COLUMN nIdTipoCaja COUNTER(1,1)"));
    EXPECT_EQ(ConfiguracionSql::ReiniciarClaves(QStringLiteral("TipoCaja"), QString(), 1),
              QStringLiteral("DBCC CHECKIDENT(TipoCaja, RESEED, 0 )"));
}

} // namespace
