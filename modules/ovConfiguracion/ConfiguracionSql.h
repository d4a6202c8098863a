#pragma once

#include <QString>
#include <QStringList>

// How the type tables editor shows one type table: its title (also the
// screen's caption), the grid's query, column kinds and widths, the table
// written and its key, the columns a row needs before it is written, and
// the combo of a joined column.
struct TipoTabla
{
    QString sTitulo;
    QString sSQL;
    QString sColsCtlType;
    QString sColsWidthPercent;
    QString sTabla;
    QString sClave;
    QString sColsRequired;
    QString sComboSQL;    // the rows offered in the joined column; empty: none
    QString sComboShow;
    QString sComboData;
};

// The statements of the settings program, built from values alone: no
// database, no widgets; every text value a literal through sqlQuote.
namespace ConfiguracionSql {

// ---- users and groups (Seguridad)

// The users' grid: every active user but the internal "Admin", with its
// group's name; UsuariosWhere is its condition without WHERE.
QString Usuarios();
QString UsuariosWhere();
// The groups' grid, without the Master group.
QString Grupos();
// "nIdUsuario=n", "nIdUsuarioGrupo=n": one user, one group (or the rows of
// one group in another table).
QString UsuarioCondicion(qint32 nIdUsuario);
QString GrupoCondicion(qint32 nIdUsuarioGrupo);
// The users of a group, as a condition without WHERE.
QString UsuariosDelGrupo(qint32 nIdUsuarioGrupo);
// How many users, active or not, or groups bear the name, but for the one
// of id nExceptId (0: counting them all).
QString UsuariosConNombre(const QString& sNombre, qint32 nExceptId);
QString GruposConNombre(const QString& sNombre, qint32 nExceptId);
// Every access of the rights tree.
QString Accesos();
// The names the users' grid offers: the employees', the groups'.
QString NombresEmpleados();
QString NombresGrupos();

// ---- the users' cash boxes (Tipo_CajasUsuarios)

// The four boxes of user nIdUsuario, the statement its card binds.
QString CajasDeUsuario(qint32 nIdUsuario);
// The boxes and the users of a branch, for its lists.
QString CajasDeSucursal(qint32 nIdSucursal);
QString UsuariosDeSucursal(qint32 nIdSucursal);
// Box nIdTipoCaja when it belongs to the branch (no row: it does not).
QString CajaDeSucursal(qint32 nIdTipoCaja, qint32 nIdSucursal);

// ---- the database's clean-up (BaseDatos_Limpiar)

// The statement in the dialect of the engine (0 the embedded one, 1 the
// server): its truth values, DELETE, DISTINCT and text functions.
QString Dialecto(const QString& sSQL, qint16 nEngine);
// Every row of a table out.
QString Vaciar(const QString& sTabla);
// The table's key numbering started again from 1 (sClave its key column).
QString ReiniciarClaves(const QString& sTabla, const QString& sClave, qint16 nEngine);
// The document counters of sId back to 1.
QString ContadorReiniciado(const QString& sId);
// The settings, counters and users of every branch but nIdSucursal out.
QStringList BorrarOtrasSucursales(qint32 nIdSucursal);
// The clients' and the products' running totals back to zero.
QStringList TotalesACero();
// The Master group, made when missing; the first cash box, made when there
// is none (its name a parameter); the branch's Admin user, all ten values
// parameters in the order of its fields.
QString GrupoMaster();
QString NuevoGrupoMaster();
QString PrimeraCaja();
QString NuevaCaja();
QString NuevoAdmin();

// ---- the type tables (Tipo)

inline constexpr qint32 kTiposTabla = 12;
// The layout of type table nTabla (0 to 11); table 9, the cash boxes, shows
// the extra boxes and their column to the Master group only. Raises error 9
// for a number outside the tables.
TipoTabla Tipo(qint32 nTabla, bool bMaster);

} // namespace ConfiguracionSql
