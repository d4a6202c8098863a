#include "ConfiguracionSql.h"

#include "Q4Error.h"
#include "SqlToken.h"

namespace ConfiguracionSql {

namespace {

QString n(qint32 value)
{
    return QString::number(value);
}

QString replaceAll(QString s, const char* from, const char* to)
{
    return s.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
}

} // namespace

QString UsuariosWhere()
{
    return QStringLiteral("sUsuario<>'Admin' AND bActivo=true");
}

QString Usuarios()
{
    return QStringLiteral("SELECT  Usuarios.nIdUsuario AS [ID], Usuarios.sUsuario AS [Usuario],"
                          " Usuarios.bClave AS [Clave], Usuarios.nIdSucursal AS [Sucursal], "
                          " UsuariosGrupos.sUsuarioGrupo AS [Grupo],"
                          " Usuarios.bAccesoInterSuc AS [InterSuc], Usuarios.bAccesoInterUsr AS [InterUsr] "
                          " FROM Usuarios "
                          " LEFT JOIN UsuariosGrupos ON Usuarios.nIdUsuarioGrupo = UsuariosGrupos.nIdUsuarioGrupo "
                          " WHERE ")
        + UsuariosWhere();
}

QString Grupos()
{
    return QStringLiteral("SELECT nIdUsuarioGrupo AS [IdGrupo], sUsuarioGrupo AS [Grupo] "
                          " FROM UsuariosGrupos WHERE sUsuarioGrupo<>'Master'");
}

QString UsuarioCondicion(qint32 nIdUsuario)
{
    return QStringLiteral("nIdUsuario=") + n(nIdUsuario);
}

QString GrupoCondicion(qint32 nIdUsuarioGrupo)
{
    return QStringLiteral("nIdUsuarioGrupo=") + n(nIdUsuarioGrupo);
}

QString UsuariosDelGrupo(qint32 nIdUsuarioGrupo)
{
    return GrupoCondicion(nIdUsuarioGrupo);
}

QString UsuariosConNombre(const QString& sNombre, qint32 nExceptId)
{
    return QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE sUsuario = ") + sqlQuote(sNombre)
        + QStringLiteral(" AND nIdUsuario <> ") + n(nExceptId);
}

QString GruposConNombre(const QString& sNombre, qint32 nExceptId)
{
    return QStringLiteral("SELECT COUNT(*) FROM UsuariosGrupos WHERE sUsuarioGrupo = ") + sqlQuote(sNombre)
        + QStringLiteral(" AND nIdUsuarioGrupo <> ") + n(nExceptId);
}

QString Accesos()
{
    return QStringLiteral("SELECT nIdAcceso FROM Accesos ");
}

QString NombresEmpleados()
{
    return QStringLiteral("SELECT DISTINCT sEmpleado FROM Empleados");
}

QString NombresGrupos()
{
    return QStringLiteral("SELECT DISTINCT sUsuarioGrupo FROM UsuariosGrupos");
}

QString CajasDeUsuario(qint32 nIdUsuario)
{
    return QStringLiteral("SELECT nIdUsuario,nCajaPara_Facturas,nCajaPara_PagosClientes,nCajaPara_EntradasCaja,"
                          "nCajaPara_SalidasCaja FROM Usuarios WHERE nIdUsuario = ")
        + n(nIdUsuario);
}

QString CajasDeSucursal(qint32 nIdSucursal)
{
    return QStringLiteral("SELECT nIdTipoCaja,sTipoCaja FROM TipoCaja WHERE nIdSucursal=") + n(nIdSucursal);
}

QString UsuariosDeSucursal(qint32 nIdSucursal)
{
    return QStringLiteral("SELECT nIdUsuario,sUsuario FROM Usuarios WHERE nIdSucursal=") + n(nIdSucursal);
}

QString CajaDeSucursal(qint32 nIdTipoCaja, qint32 nIdSucursal)
{
    return QStringLiteral("SELECT sTipoCaja FROM TipoCaja WHERE nIdTipoCaja = ") + n(nIdTipoCaja)
        + QStringLiteral(" AND nIdSucursal = ") + n(nIdSucursal);
}

QString Dialecto(const QString& sSQL, qint16 nEngine)
{
    QString s = sSQL;
    if (nEngine == 1) {
        s = replaceAll(s, "TRUE", "1");
        s = replaceAll(s, "FALSE", "0");
        s = replaceAll(s, "DELETE *", "DELETE ");
        s = replaceAll(s, "DISTINCTROW", "DISTINCT");
        s = replaceAll(s, "CHR(", "CHAR(");
        s = replaceAll(s, "UCASE", "UPPER");
        s = replaceAll(s, "MID(", "SUBSTRING(");
    } else {
        s = replaceAll(s, "TRUE", "-1");
        s = replaceAll(s, "FALSE", "0");
        s = replaceAll(s, "DELETE ", "DELETE *");
        s = replaceAll(s, "DISTINCT", "DISTINCTROW");
        s = replaceAll(s, "UPPER", "UCASE");
        s = replaceAll(s, "SUBSTRING(", "MID(");
    }
    return s;
}

QString Vaciar(const QString& sTabla)
{
    return QStringLiteral("DELETE FROM ") + sTabla;
}

QString ReiniciarClaves(const QString& sTabla, const QString& sClave, qint16 nEngine)
{
    if (nEngine == 1)
        return QStringLiteral("DBCC CHECKIDENT(") + sTabla + QStringLiteral(", RESEED, 0 )");
    return QStringLiteral("ALTER TABLE ") + sTabla + QStringLiteral(" ALTER COLUMN ") + sClave
        + QStringLiteral(" COUNTER(1,1)");
}

QString ContadorReiniciado(const QString& sId)
{
    return QStringLiteral("UPDATE Contadores SET nContador=1 WHERE sId=") + sqlQuote(sId);
}

QStringList BorrarOtrasSucursales(qint32 nIdSucursal)
{
    const QString other = QStringLiteral(" WHERE nIdSucursal<>") + n(nIdSucursal);
    return {QStringLiteral("DELETE FROM ConfiguracionSucursales") + other,
            QStringLiteral("DELETE FROM Contadores") + other, QStringLiteral("DELETE FROM Usuarios") + other};
}

QStringList TotalesACero()
{
    return {QStringLiteral("UPDATE Clientes SET nFacturado=0,nPagado=0,nSaldo=0,dUltimaCarta=0,nCartasEnviadas=0"),
            QStringLiteral("UPDATE ProductosServicios SET nStockActual=0,nUltimaCanti=0,nUltimoPrecio=0")};
}

QString GrupoMaster()
{
    return QStringLiteral("SELECT nIdUsuarioGrupo FROM UsuariosGrupos WHERE sUsuarioGrupo='Master'");
}

QString NuevoGrupoMaster()
{
    return QStringLiteral("INSERT INTO UsuariosGrupos(sUsuarioGrupo) VALUES('Master')");
}

QString PrimeraCaja()
{
    return QStringLiteral("SELECT nIdTipoCaja FROM TipoCaja ORDER BY nIdTipoCaja");
}

QString NuevaCaja()
{
    return QStringLiteral("INSERT INTO TipoCaja(sTipoCaja,nIdSucursal) VALUES(?,0)");
}

QString NuevoAdmin()
{
    return QStringLiteral("INSERT INTO Usuarios(bActivo,nIdSucursal,nIdUsuarioGrupo,sUsuario,nCajaPara_Facturas,"
                          "nCajaPara_PagosClientes,nCajaPara_EntradasCaja,nCajaPara_SalidasCaja,bClave,sClave) "
                          "VALUES(?,?,?,?,?,?,?,?,?,?)");
}

// ---- the type tables
namespace {

TipoTabla simple(const char* titulo, const char* tabla, const char* clave, const char* campo, const char* columna)
{
    const QString t = QString::fromLatin1(tabla), k = QString::fromLatin1(clave);
    return {QString::fromUtf8(titulo),
            QStringLiteral("SELECT ") + k + QStringLiteral(" AS [Id], ") + QString::fromLatin1(campo)
                + QStringLiteral(" AS [") + QString::fromUtf8(columna) + QStringLiteral("] FROM ") + t,
            QStringLiteral("nt"), QStringLiteral("20,80"), t, k, {}, {}, {}, {}};
}

} // namespace

TipoTabla Tipo(qint32 nTabla, bool bMaster)
{
    switch (nTabla) {
    case 0:
        return {QStringLiteral("Análisis"),
                QStringLiteral("SELECT nIdTipoAnalisis AS [Id], sTipoAnalisis AS [Análisis], bTecnica AS [Técnica], "
                               "bObservaciones AS [Observaciones] FROM TipoAnalisis"),
                QStringLiteral("ntkk"), QStringLiteral("15,55,15,15"), QStringLiteral("TipoAnalisis"),
                QStringLiteral("nIdTipoAnalisis"), {}, {}, {}, {}};
    case 1:
        return simple("Especies", "TipoEspecie", "nIdTipoEspecie", "sTipoEspecie", "Especie");
    case 2:
        return {QStringLiteral("Razas"),
                QStringLiteral("SELECT TipoRaza.nIdTipoRaza AS [Id], TipoEspecie.sTipoEspecie AS [Especie], "
                               "TipoRaza.sTipoRaza AS [Raza], TipoRaza.nAltura AS [Altura], TipoRaza.nPeso AS [Peso] "
                               "FROM TipoRaza LEFT JOIN TipoEspecie ON TipoRaza.nIdTipoEspecie = "
                               "TipoEspecie.nIdTipoEspecie"),
                QStringLiteral("nstpp"), QStringLiteral("10,30,30,15,15"), QStringLiteral("TipoRaza"),
                QStringLiteral("nIdTipoRaza"), {},
                QStringLiteral("SELECT nIdTipoEspecie,sTipoEspecie FROM TipoEspecie"), QStringLiteral("sTipoEspecie"),
                QStringLiteral("nIdTipoEspecie")};
    case 3:
        return simple("Asuntos", "TipoAsunto", "nIdTipoAsunto", "sTipoAsunto", "Asunto");
    case 4:
        return simple("Caracteres", "TipoCaracter", "nIdTipoCaracter", "sTipoCaracter", "Caracter");
    case 5:
        return simple("Clientes", "TipoCliente", "nIdTipoCliente", "sTipoCliente", "Cliente");
    case 6:
        return simple("Imágenes", "TipoImagen", "nIdTipoImagen", "sTipoImagen", "Imagen");
    case 7:
        return {QStringLiteral("Cobros"),
                QStringLiteral("SELECT TipoCobro.nIdTipoCobro AS [Id], TipoCobro.sTipoCobro AS [Pago], "
                               "TipoMovimiento.sTipoMovimiento AS [Tipo Movimiento] FROM TipoCobro LEFT JOIN "
                               "TipoMovimiento ON TipoCobro.nIdTipoMovimiento = TipoMovimiento.nIdTipoMovimiento"),
                QStringLiteral("nts"), QStringLiteral("10,70,20"), QStringLiteral("TipoCobro"),
                QStringLiteral("nIdTipoCobro"), QStringLiteral("3"),
                QStringLiteral("SELECT nIdTipoMovimiento,sTipoMovimiento FROM TipoMovimiento"),
                QStringLiteral("sTipoMovimiento"), QStringLiteral("nIdTipoMovimiento")};
    case 8:
        return simple("Productos", "TipoProdServ", "nIdTipoProdServ", "sTipoProdServ", "Productos");
    case 9:
        if (bMaster)
            return {QStringLiteral("Cajas"),
                    QStringLiteral("SELECT nIdTipoCaja AS [Id], nIdSucursal AS [Sucursal], sTipoCaja AS [Caja], "
                                   "bCajaExtra AS [Caja Extra] FROM TipoCaja"),
                    QStringLiteral("nntk"), QStringLiteral("10,10,70,10"), QStringLiteral("TipoCaja"),
                    QStringLiteral("nIdTipoCaja"), {}, {}, {}, {}};
        return {QStringLiteral("Cajas"),
                QStringLiteral("SELECT nIdTipoCaja AS [Id], nIdSucursal AS [Sucursal], sTipoCaja AS [Caja] "
                               "FROM TipoCaja WHERE bCajaExtra=false"),
                QStringLiteral("nnt"), QStringLiteral("10,10,80"), QStringLiteral("TipoCaja"),
                QStringLiteral("nIdTipoCaja"), {}, {}, {}, {}};
    case 10:
        return {QStringLiteral("Cajas-Movimientos"),
                QStringLiteral("SELECT nIdTipoMovimiento AS [Id], nIdSucursal AS [Sucursal], sTipoMovimiento AS "
                               "[Movimiento], sSubcuenta AS [Subcuenta], bEntrada AS [Entrada] FROM TipoMovimiento"),
                QStringLiteral("nnttk"), QStringLiteral("5,8,60,17,10"), QStringLiteral("TipoMovimiento"),
                QStringLiteral("nIdTipoMovimiento"), {}, {}, {}, {}};
    case 11:
        return simple("Estado-SalaEspera", "TipoEstadoSalaEspera", "nIdTipoEstadoSalaEspera", "sTipoEstadoSalaEspera",
                      "Estado");
    default:
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("ConfiguracionSql::Tipo ") + QString::number(nTabla));
    }
}

} // namespace ConfiguracionSql
