#include "Seguridad.h"
#include "ui_Seguridad.h"

#include "ArbolAccesos.h"
#include "Seguridad_Clave.h"

#include "ConfiguracionSql.h"
#include "G.h"
#include "GridRowWriter.h"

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

qint32 count(const QString& sql)
{
    const AdoRows rows = G::Ado().GetRows(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? 0 : vbText(rows.first().first()).toInt();
}

} // namespace

Seguridad::Seguridad(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Seguridad>())
{
    setObjectName(QStringLiteral("Seguridad"));
    m_ui->setupUi(this);
    DeclareGridBar(m_ui->ImgGd1_NR, 0, CGridBar::AllImages(), m_ui->lGd_0);
    DeclareGrid({m_ui->gdUsuarios, QStringLiteral("ncknskk"), QStringLiteral("5,25,10,10,30,10,10"), nullptr, true, false});
    ListGrid groups{m_ui->gdGrupos, QStringLiteral("nt"), QStringLiteral("0,75"), nullptr, true, false};
    DeclareExtraGrid({groups, m_ui->ImgGd_NR, 0, CGridBar::AllImages(), m_ui->lGd_1, ConfiguracionSql::Grupos,
                      QStringLiteral("Seguridad")});
    m_accesos = new ArbolAccesos(m_ui->Tree, this);
    connect(m_ui->TabGral, &QTabWidget::currentChanged, this, [this]() { TabGral_GotFocus(); });
}

Seguridad::~Seguridad() = default;

ListScreen::ListQuery Seguridad::BuildList()
{
    return {ConfiguracionSql::Usuarios(), ConfiguracionSql::UsuariosWhere(), QString()};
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
                                                   ConfiguracionSql::GrupoCondicion(G::gnIdUsuarioGrupo),
                                                   QStringLiteral("sUsuarioGrupo")));
    // The list's first entry is the fixed column's.
    users->setDefaultDataForLastLine(QStringLiteral(",,,No,") + QString::number(G::gnIdSucursal) + QLatin1Char(',') + group
                                     + QStringLiteral(",No"));
    setupUsersWriter();
    connect(users, &CGrid::evtCkClick, this, &Seguridad::gd_Usuarios_evtCkClick);
    connect(users, &CGrid::evtComboDropDown, this, &Seguridad::gd_Usuarios_evtComboDropDown);

    CGrid* groups = gd_Grupos();
    groups->setEditableCells(true);
    groups->setColsMaxLength(QStringLiteral("20,0"));
    groups->setColsRequired(QStringLiteral("2"));
    groups->setReturnIsTab(false);
    setupGroupsWriter();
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
    switch (m_ui->TabGral->currentIndex()) {
    case 0: gd_Usuarios()->Focus(true); break;
    case 1: gd_Grupos()->Focus(true); break;
    default: m_ui->Tree->setFocus(); break;
    }
}

void Seguridad::Frm_evtKeyEscape()
{
    frm()->FormUnload(false);
}

// Return on the rights tree toggles its node; the frame sees the key first.
void Seguridad::Form_KeyDown(qint16& KeyCode, qint16&)
{
    if (KeyCode == 13 && m_ui->Tree->hasFocus()) {
        KeyCode = 0;
        m_accesos->Alterna(m_ui->Tree->currentItem());
    }
}

// A new name, or a rename, may take neither the internal "Admin", nor a
// character that no command line carries, nor a name of any user, active
// or not.
bool Seguridad::userNameAllowed(const QString& sName, qint32 nOwnId)
{
    if (sName == QLatin1String("Admin")) {
        G::Msg(G::msg_Info, QStringLiteral("Este nombre de usuario(Admin) es usado internamente y no se puede utilizar."));
        return false;
    }
    if (!G::UserNameFitsCommandLine(sName)) {
        G::Msg(G::msg_Error, G::ksUserNameRefused);
        return false;
    }
    if (count(ConfiguracionSql::UsuariosConNombre(sName, nOwnId)) > 0) {
        G::Msg(G::msg_Info, kDuplicate);
        return false;
    }
    return true;
}

bool Seguridad::userRowAllowed(qint32 nRow)
{
    const QString name = gd_Usuarios()->CellText(nRow, 2);
    if (name.trimmed().isEmpty()) {
        G::Msg(G::msg_Info, QStringLiteral("El campo no puede estar vacio!"));
        gd_Usuarios()->Focus(true);
        return false;
    }
    return userNameAllowed(name, 0);
}

// The password column is the check box's own (gd_Usuarios_evtCkClick). A
// name edited to one that exists (its own included) is dropped.
bool Seguridad::userEditAllowed(qint32 nRow, qint32 nId, qint32 nCol)
{
    if (nCol == 3)
        return false;
    CGrid* users = gd_Usuarios();
    const QString name = users->CellText(nRow, 2);
    const QString stored = vbText(G::Ado().GetValue(QStringLiteral("Usuarios"), ConfiguracionSql::UsuarioCondicion(nId),
                                                    QStringLiteral("sUsuario")));
    const bool renamed = nCol == 2 || name != stored;
    if (renamed && !G::UserNameFitsCommandLine(name)) {
        G::Msg(G::msg_Error, G::ksUserNameRefused);
        users->SendData_Db_To_Grid();
        return false;
    }
    if (renamed
        && (name.trimmed().isEmpty() || name == QLatin1String("Admin")
            || count(ConfiguracionSql::UsuariosConNombre(name, 0)) > 0)) {
        users->SendData_Db_To_Grid();
        return false;
    }
    return true;
}

// A new user starts active, with the first cash box for every kind of
// entry; a deleted one is made inactive, under its lock.
void Seguridad::setupUsersWriter()
{
    CGrid* users = gd_Usuarios();
    auto* writer = new GridRowWriter(users, {QStringLiteral("Usuarios"), QStringLiteral("nIdUsuario"), QString(), {},
                                             QString()},
                                     this);
    writer->onInsert.check = [this](qint32 nRow, qint32) { return userRowAllowed(nRow); };
    writer->NewRowValues = [](qint32, QString& sFlds, QString& sVals) {
        const QString box = QString::number(vbText(G::Ado().GetValue(QStringLiteral("TipoCaja"))).toInt());
        sFlds = QStringLiteral("bActivo,nCajaPara_Facturas,nCajaPara_PagosClientes,nCajaPara_EntradasCaja,"
                               "nCajaPara_SalidasCaja");
        sVals = QStringLiteral("true,") + box + QLatin1Char(',') + box + QLatin1Char(',') + box + QLatin1Char(',') + box;
    };
    writer->onEdit.check = [this, writer](qint32 nRow, qint32 nId) {
        return userEditAllowed(nRow, nId, writer->Column());
    };
    writer->onDelete.check = [](qint32, qint32) { return G::Msg(G::msg_Confirm).toBool(); };
    writer->onDelete.write = [](CAdo& ado, qint32, qint32 nId) {
        ado.RecUpdate(QStringLiteral("Usuarios"), QStringLiteral("bActivo"), QStringLiteral("false"),
                      ConfiguracionSql::UsuarioCondicion(nId));
        return GridRowWriter::Result::Written();
    };
    writer->onDelete.after = [users](qint32, qint32) { users->SendData_Db_To_Grid(); };
}

void Seguridad::gd_Usuarios_evtCkClick(qint32 nRow, qint32 nCol, bool bChecked)
{
    CGrid* users = gd_Usuarios();
    const qint32 nId = vbText(users->CellText(nRow, 1)).toInt();
    if (nCol != 3 || nId <= 0)
        return;
    CAdo& ado = G::Ado();
    const QString where = ConfiguracionSql::UsuarioCondicion(nId);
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
    gd_Usuarios()->Combo_FillControl(nCol == 2 ? ConfiguracionSql::NombresEmpleados() : ConfiguracionSql::NombresGrupos(),
                                     true);
}

bool Seguridad::groupNameTaken(const QString& sName, qint32 nOwnId)
{
    if (count(ConfiguracionSql::GruposConNombre(sName, nOwnId)) == 0)
        return false;
    G::Msg(G::msg_Info, kDuplicate);
    return true;
}

// A new group gets every access denied; a deleted one goes with its
// accesses. Both under a progress line, the rights tree shown again after.
void Seguridad::setupGroupsWriter()
{
    CGrid* groups = gd_Grupos();
    auto* writer = new GridRowWriter(groups, {QStringLiteral("UsuariosGrupos"), QStringLiteral("nIdUsuarioGrupo"),
                                              QString(), {}, QString()},
                                     this);
    writer->onInsert.check = [this, groups](qint32 nRow, qint32) {
        if (!groupNameTaken(groups->CellText(nRow, 2), 0))
            return true;
        groups->RowRemove(groups->Row());
        return false;
    };
    writer->onInsert.extra = [this](CAdo& ado, qint32, qint32 nId) {
        frm()->Sb_ProgressValue(25, ado.Translate(QStringLiteral("Agregando Grupo...")));
        AgregaGrupo(nId);
        return GridRowWriter::Result::Written();
    };
    writer->onInsert.after = [this](qint32, qint32) {
        frm()->Sb_ProgressValue(50);
        m_accesos->CargaAccesos();
        frm()->Sb_ProgressValue(100);
        frm()->Sb_PanelClear();
    };
    writer->onEdit.check = [this, groups](qint32 nRow, qint32 nId) {
        if (!groupNameTaken(groups->CellText(nRow, 2), nId))
            return true;
        groups->SendData_Db_To_Grid();
        return false;
    };
    writer->onEdit.after = [this](qint32, qint32) { m_accesos->CargaAccesos(); };
    writer->onDelete.check = [this](qint32, qint32 nId) { return groupDeleteAllowed(nId); };
    writer->onDelete.extra = [this](CAdo& ado, qint32, qint32 nId) {
        frm()->Sb_ProgressValue(25, ado.Translate(QStringLiteral("Eliminando Grupo...")));
        BorraAccesos(nId);
        return GridRowWriter::Result::Written();
    };
    writer->onDelete.after = [this, groups](qint32, qint32) {
        frm()->Sb_ProgressValue(50);
        groups->SendData_Db_To_Grid();
        frm()->Sb_ProgressValue(75);
        m_accesos->CargaAccesos();
        frm()->Sb_ProgressValue(100);
        frm()->Sb_PanelClear();
    };
}

// The first group and a group with users stay.
bool Seguridad::groupDeleteAllowed(qint32 nId)
{
    if (!G::Msg(G::msg_Confirm).toBool())
        return false;
    if (nId == 1) {
        G::Msg(G::msg_Info, QStringLiteral("Este grupo no se puede eliminar!"));
        gd_Grupos()->Focus(true);
        return false;
    }
    if (G::Ado().GetCount(QStringLiteral("Usuarios"), ConfiguracionSql::UsuariosDelGrupo(nId)) > 0) {
        G::Msg(G::msg_Info, QStringLiteral("Este grupo no se puede eliminar porque existen usuarios pertenecientes a él!"));
        gd_Grupos()->Focus(true);
        return false;
    }
    return true;
}

// One denied right per access for a new group.
void Seguridad::AgregaGrupo(qint32 nIdGrupo)
{
    CAdo& ado = G::Ado();
    const AdoRows accesses = ado.GetRows(ConfiguracionSql::Accesos());
    const int n = accesses.isEmpty() ? 0 : int(accesses.first().size());
    for (int i = 0; i < n; ++i) {
        const qint32 nId = ado.RecInsert(QStringLiteral("AccesosGrupos"), QStringLiteral("nIdUsuarioGrupo,nIdAcceso,bAcceso"),
                                         QString::number(nIdGrupo) + QLatin1Char(',') + vbText(accesses.at(0).at(i))
                                             + QStringLiteral(",false"));
        if (nId <= 0)
            throw Q4Error(errInvalidProcedureCall, QStringLiteral("Seguridad::AgregaGrupo"));
    }
}

void Seguridad::BorraAccesos(qint32 nIdGrupo)
{
    G::Ado().RecDelete(QStringLiteral("AccesosGrupos"), ConfiguracionSql::GrupoCondicion(nIdGrupo));
}
