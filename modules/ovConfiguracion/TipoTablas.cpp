#include "TipoTablas.h"

#include "Q4Error.h"

namespace TipoTablas {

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

TipoTabla Configuracion(qint32 nTabla, bool bMaster)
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
        throw Q4Error(errSubscriptOutOfRange, QStringLiteral("TipoTablas::Configuracion ") + QString::number(nTabla));
    }
}

} // namespace TipoTablas
