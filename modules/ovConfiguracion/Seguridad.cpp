#include "Seguridad.h"
#include "ui_Seguridad.h"

#include "ArbolAccesos.h"
#include "Seguridad_Clave.h"

#include "BoundQuery.h"
#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"
#include "FlexGrid.h"
#include "ImageBox.h"

#include "CAdo.h"
#include "Q4Error.h"
#include "ToolIcons.h"
#include "TransactionScope.h"
#include "VbConvert.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const QString kDuplicate = QStringLiteral("Este nombre ya está siendo utilizado. No puede duplicar información.");

QString usersSql()
{
    return QStringLiteral("SELECT ") + QStringLiteral(" Usuarios.nIdUsuario AS [ID], Usuarios.sUsuario AS [Usuario],")
           + QStringLiteral(" Usuarios.bClave AS [Clave], Usuarios.nIdSucursal AS [Sucursal], ")
           + QStringLiteral(" UsuariosGrupos.sUsuarioGrupo AS [Grupo],")
           + QStringLiteral(" Usuarios.bAccesoInterSuc AS [InterSuc], Usuarios.bAccesoInterUsr AS [InterUsr] ")
           + QStringLiteral(" FROM Usuarios ")
           + QStringLiteral(" LEFT JOIN UsuariosGrupos ON Usuarios.nIdUsuarioGrupo = UsuariosGrupos.nIdUsuarioGrupo ")
           + QStringLiteral(" WHERE sUsuario<>'Admin' AND bActivo=true");
}

QString groupsSql()
{
    return QStringLiteral("SELECT nIdUsuarioGrupo AS [IdGrupo], sUsuarioGrupo AS [Grupo] ")
           + QStringLiteral(" FROM UsuariosGrupos") + QStringLiteral(" WHERE sUsuarioGrupo<>'Master'");
}

qint32 count(const QString& sql, const QVector<QVariant>& parameters)
{
    return vbText(BoundQuery::FirstValue(sql, parameters)).toInt();
}

} // namespace

Seguridad::Seguridad(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Seguridad>())
{
    setObjectName(QStringLiteral("Seguridad"));
    m_ui->setupUi(this);
    TabGral = m_ui->TabGral;
    gdUsuarios = m_ui->gdUsuarios;
    gdGrupos = m_ui->gdGrupos;
    Tree = m_ui->Tree;
    DeclareGridBar(m_ui->ImgGd1_NR, 0, CGridBar::AllImages(), m_ui->lGd_0);
    DeclareGrid({gdUsuarios, QStringLiteral("ncknskk"), QStringLiteral("5,25,10,10,30,10,10"), nullptr, true, false});
    ListGrid groups{gdGrupos, QStringLiteral("nt"), QStringLiteral("0,75"), nullptr, true, false};
    DeclareExtraGrid({groups, m_ui->ImgGd_NR, 0, CGridBar::AllImages(), m_ui->lGd_1, groupsSql,
                      QStringLiteral("Seguridad")});
    m_accesos = new ArbolAccesos(Tree, this);
    connect(TabGral, &QTabWidget::currentChanged, this, [this]() { TabGral_GotFocus(); });
}

Seguridad::~Seguridad() = default;

ListScreen::ListQuery Seguridad::BuildList()
{
    return {usersSql(), QStringLiteral("sUsuario<>'Admin' AND bActivo=true"), QString()};
}

void Seguridad::ListLoaded()
{
    SetupGrids();
    m_accesos->CargaAccesos();
    m_ui->imgNodos_2->setPixmap(ToolIcons::icon(QStringLiteral("Afirmar")).pixmap(16, 16));
    m_ui->imgNodos_3->setPixmap(ToolIcons::icon(QStringLiteral("Negar")).pixmap(16, 16));
    // The first tool image of the users' page shows the list again.
    if (CGridBar* bar = GridBar())
        bar->Image(CGridBar::gbi_Redisplay)->setToolTip(G::Ado().Translate(QStringLiteral("Redesplegar")));
    if (CGridBar* bar = ExtraGridBar(0))
        bar->Image(CGridBar::gbi_Redisplay)->setToolTip(G::Ado().Translate(QStringLiteral("Desplegar")));
}

void Seguridad::SetupGrids()
{
    CGrid* users = gd_Usuarios();
    users->setEditableCells(true);
    users->setColsMaxLength(QStringLiteral("20,2,20,20,10,10,10"));
    users->setColsDisabled(QStringLiteral(" 1"));
    users->setReturnIsTab(false);
    const QString group = vbText(G::Ado().GetValue(QStringLiteral("UsuariosGrupos"),
                                                   QStringLiteral("nIdUsuarioGrupo=") + QString::number(G::gnIdUsuarioGrupo),
                                                   QStringLiteral("sUsuarioGrupo")));
    // The list's first entry is the fixed column's.
    users->setDefaultDataForLastLine(QStringLiteral(",,,No,") + QString::number(G::gnIdSucursal) + QLatin1Char(',') + group
                                     + QStringLiteral(",No"));
    connect(users, &CGrid::evtRecInsert, this, &Seguridad::gd_Usuarios_evtRecInsert);
    connect(users, &CGrid::evtRecEdit, this, &Seguridad::gd_Usuarios_evtRecEdit);
    connect(users, &CGrid::evtRecDelete, this, &Seguridad::gd_Usuarios_evtRecDelete);
    connect(users, &CGrid::evtCkClick, this, &Seguridad::gd_Usuarios_evtCkClick);
    connect(users, &CGrid::evtComboDropDown, this, &Seguridad::gd_Usuarios_evtComboDropDown);

    CGrid* groups = gd_Grupos();
    groups->setEditableCells(true);
    groups->setColsMaxLength(QStringLiteral("20,0"));
    groups->setColsRequired(QStringLiteral("2"));
    groups->setReturnIsTab(false);
    connect(groups, &CGrid::evtRecInsert, this, &Seguridad::gd_Grupos_evtRecInsert);
    connect(groups, &CGrid::evtRecEdit, this, &Seguridad::gd_Grupos_evtRecEdit);
    connect(groups, &CGrid::evtRecDelete, this, &Seguridad::gd_Grupos_evtRecDelete);
    users->SendData_Db_To_Grid();
    groups->SendData_Db_To_Grid();
}

bool Seguridad::FirstActivation()
{
    gd_Usuarios()->Focus(true);
    return true;
}

// Both pages print under the same title.
QString Seguridad::PrintTitle() const
{
    return G::Ado().Translate(QStringLiteral("Seguridad"));
}

void Seguridad::TabGral_GotFocus()
{
    switch (TabGral->currentIndex()) {
    case 0: gd_Usuarios()->Focus(true); break;
    case 1: gd_Grupos()->Focus(true); break;
    default: Tree->setFocus(); break;
    }
}

void Seguridad::Frm_evtKeyEscape()
{
    frm()->FormUnload(false);
}

// Return on the rights tree toggles its node; the frame sees the key first.
void Seguridad::Form_KeyDown(qint16& KeyCode, qint16&)
{
    if (KeyCode == 13 && Tree->hasFocus()) {
        KeyCode = 0;
        m_accesos->Alterna(Tree->currentItem());
    }
}

// A new name, or a rename, may take neither the internal "Admin" nor a
// name of any user, active or not.
bool Seguridad::userNameAllowed(const QString& sName, qint32 nOwnId)
{
    if (sName == QLatin1String("Admin")) {
        G::Msg(G::msg_Info, QStringLiteral("Este nombre de usuario(Admin) es usado internamente y no se puede utilizar."));
        return false;
    }
    if (count(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE sUsuario = ? AND nIdUsuario <> ?"), {sName, nOwnId}) > 0) {
        G::Msg(G::msg_Info, kDuplicate);
        return false;
    }
    return true;
}

void Seguridad::gd_Usuarios_evtRecInsert(qint32 nRow, bool& RV_bSuccess)
{
    try {
        CGrid* users = gd_Usuarios();
        const QString name = users->CellText(nRow, 2);
        if (name.trimmed().isEmpty()) {
            G::Msg(G::msg_Info, QStringLiteral("El campo no puede estar vacio!"));
            users->Focus(true);
            return;
        }
        if (!userNameAllowed(name, 0))
            return;
        const QString box = QString::number(vbText(G::Ado().GetValue(QStringLiteral("TipoCaja")))
                                                .toInt());
        TransactionScope scope(G::Ado());
        const qint32 nId = users->SendData_GridRow_To_Db(
            QStringLiteral("Usuarios"), QString(),
            QStringLiteral("bActivo,nCajaPara_Facturas,nCajaPara_PagosClientes,nCajaPara_EntradasCaja,nCajaPara_SalidasCaja"),
            QStringLiteral("true,") + box + QLatin1Char(',') + box + QLatin1Char(',') + box + QLatin1Char(',') + box);
        if (nId <= 0)
            return;
        scope.Commit();
        users->setnId(rp_Current, nId);
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Usuarios_evtRecInsert"));
    }
}

void Seguridad::gd_Usuarios_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess)
{
    try {
        if (nCol == 3)
            return;
        CGrid* users = gd_Usuarios();
        const qint32 nId = users->nId();
        const QString name = users->CellText(nRow, 2);
        const QString stored =
            vbText(BoundQuery::FirstValue(QStringLiteral("SELECT sUsuario FROM Usuarios WHERE nIdUsuario = ?"), {nId}));
        // A name edited to one that exists (its own included) is dropped.
        const bool renamed = nCol == 2 || name != stored;
        if (renamed
            && (name.trimmed().isEmpty() || name == QLatin1String("Admin")
                || count(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE sUsuario = ?"), {name}) > 0)) {
            users->SendData_Db_To_Grid();
            return;
        }
        TransactionScope scope(G::Ado());
        if (users->SendData_GridRow_To_Db(QStringLiteral("Usuarios"), QStringLiteral("nIdUsuario = ") + QString::number(nId))
            < 0)
            return;
        scope.Commit();
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Usuarios_evtRecEdit"));
    }
}

void Seguridad::gd_Usuarios_evtRecDelete(qint32, bool& RV_bSuccess)
{
    try {
        if (!G::Msg(G::msg_Confirm).toBool())
            return;
        CGrid* users = gd_Usuarios();
        TransactionScope scope(G::Ado());
        G::Ado().RecUpdate(QStringLiteral("Usuarios"), QStringLiteral("bActivo"), QStringLiteral("false"),
                           QStringLiteral("nIdUsuario=") + QString::number(users->nId()));
        scope.Commit();
        users->SendData_Db_To_Grid();
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Usuarios_evtRecDelete"));
    }
}

void Seguridad::gd_Usuarios_evtCkClick(qint32 nRow, qint32 nCol, bool bChecked)
{
    CGrid* users = gd_Usuarios();
    const qint32 nId = vbText(users->CellText(nRow, 1)).toInt();
    if (nCol != 3 || nId <= 0)
        return;
    CAdo& ado = G::Ado();
    const QString where = QStringLiteral("nIdUsuario=") + QString::number(nId);
    if (bChecked) {
        Seguridad_Clave dialog(nId, this);
        dialog.exec();
        // The dialog stores the flag with a new password; none stored, none asked.
        if (vbText(ado.GetValue(QStringLiteral("Usuarios"), where, QStringLiteral("sClave"))).isEmpty()) {
            TransactionScope scope(ado);
            ado.RecUpdate(QStringLiteral("Usuarios"), QStringLiteral("bClave"), QStringLiteral("false"), where);
            scope.Commit();
        }
    } else {
        TransactionScope scope(ado);
        ado.RecUpdate(QStringLiteral("Usuarios"), QStringLiteral("bClave"), QStringLiteral("false"), where);
        scope.Commit();
        Status(QStringLiteral("El chequeo de clave ha sido inhabilitado para este usuario!"), true, 0xFF0000, 300);
    }
    users->SendData_Db_To_Grid();
}

void Seguridad::gd_Usuarios_evtComboDropDown(qint32 nCol)
{
    gd_Usuarios()->Combo_FillControl(nCol == 2 ? QStringLiteral("SELECT DISTINCT sEmpleado FROM Empleados")
                                               : QStringLiteral("SELECT DISTINCT sUsuarioGrupo FROM UsuariosGrupos"),
                                     true);
}

bool Seguridad::groupNameTaken(const QString& sName, qint32 nOwnId)
{
    if (count(QStringLiteral("SELECT COUNT(*) FROM UsuariosGrupos WHERE sUsuarioGrupo = ? AND nIdUsuarioGrupo <> ?"),
              {sName, nOwnId})
        == 0)
        return false;
    G::Msg(G::msg_Info, kDuplicate);
    return true;
}

void Seguridad::gd_Grupos_evtRecInsert(qint32 nRow, bool& RV_bSuccess)
{
    try {
        CGrid* groups = gd_Grupos();
        if (groupNameTaken(groups->CellText(nRow, 2), 0)) {
            groups->RowRemove(groups->Row());
            return;
        }
        CAdo& ado = G::Ado();
        TransactionScope scope(ado);
        const qint32 nId = groups->SendData_GridRow_To_Db(QStringLiteral("UsuariosGrupos"));
        if (nId <= 0)
            return;
        frm()->Sb_ProgressValue(25, G::Ado().Translate(QStringLiteral("Agregando Grupo...")));
        AgregaGrupo(nId);
        scope.Commit();
        groups->setnId(rp_Current, nId);
        frm()->Sb_ProgressValue(50);
        m_accesos->CargaAccesos();
        frm()->Sb_ProgressValue(100);
        RV_bSuccess = true;
        frm()->Sb_PanelClear();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Grupos_evtRecInsert"));
    }
}

// One denied right per access for a new group.
void Seguridad::AgregaGrupo(qint32 nIdGrupo)
{
    CAdo& ado = G::Ado();
    const AdoRows accesses = ado.GetRows(QStringLiteral("SELECT nIdAcceso FROM Accesos "));
    const int n = accesses.isEmpty() ? 0 : int(accesses.first().size());
    for (int i = 0; i < n; ++i) {
        const qint32 nId = ado.RecInsert(QStringLiteral("AccesosGrupos"), QStringLiteral("nIdUsuarioGrupo,nIdAcceso,bAcceso"),
                                         QString::number(nIdGrupo) + QLatin1Char(',') + vbText(accesses.at(0).at(i))
                                             + QStringLiteral(",false"));
        if (nId <= 0)
            throw Q4Error(errInvalidProcedureCall, QStringLiteral("Seguridad::AgregaGrupo"));
    }
}

void Seguridad::gd_Grupos_evtRecEdit(qint32 nRow, qint32, bool& RV_bSuccess)
{
    try {
        CGrid* groups = gd_Grupos();
        const qint32 nId = groups->nId();
        if (groupNameTaken(groups->CellText(nRow, 2), nId)) {
            groups->SendData_Db_To_Grid();
            return;
        }
        TransactionScope scope(G::Ado());
        if (groups->SendData_GridRow_To_Db(QStringLiteral("UsuariosGrupos"),
                                           QStringLiteral("nIdUsuarioGrupo = ") + QString::number(nId))
            < 0)
            return;
        scope.Commit();
        m_accesos->CargaAccesos();
        RV_bSuccess = true;
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Grupos_evtRecEdit"));
    }
}

void Seguridad::gd_Grupos_evtRecDelete(qint32, bool& RV_bSuccess)
{
    try {
        if (!G::Msg(G::msg_Confirm).toBool())
            return;
        CGrid* groups = gd_Grupos();
        const qint32 nId = groups->nId();
        if (nId == 1) {
            G::Msg(G::msg_Info, QStringLiteral("Este grupo no se puede eliminar!"));
            groups->Focus(true);
            return;
        }
        CAdo& ado = G::Ado();
        if (ado.GetCount(QStringLiteral("Usuarios"), QStringLiteral("nIdUsuarioGrupo=") + QString::number(nId)) > 0) {
            G::Msg(G::msg_Info, QStringLiteral("Este grupo no se puede eliminar porque existen usuarios pertenecientes a él!"));
            groups->Focus(true);
            return;
        }
        TransactionScope scope(ado);
        ado.RecDelete(QStringLiteral("UsuariosGrupos"), QStringLiteral("nIdUsuarioGrupo=") + QString::number(nId));
        frm()->Sb_ProgressValue(25, ado.Translate(QStringLiteral("Eliminando Grupo...")));
        BorraAccesos(nId);
        scope.Commit();
        frm()->Sb_ProgressValue(50);
        groups->SendData_Db_To_Grid();
        frm()->Sb_ProgressValue(75);
        m_accesos->CargaAccesos();
        frm()->Sb_ProgressValue(100);
        RV_bSuccess = true;
        frm()->Sb_PanelClear();
    } catch (const Q4Error&) {
        G::ErrorLog(Where("gd_Grupos_evtRecDelete"));
    }
}

void Seguridad::BorraAccesos(qint32 nIdGrupo)
{
    G::Ado().RecDelete(QStringLiteral("AccesosGrupos"), QStringLiteral("nIdUsuarioGrupo=") + QString::number(nIdGrupo));
}
