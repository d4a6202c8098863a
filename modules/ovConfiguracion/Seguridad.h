#pragma once

#include "ListScreen.h"

#include <memory>

class ArbolAccesos;
class FlexGrid;
class QTabWidget;
class QTreeWidget;

namespace Ui {
class Seguridad;
}

// Users, groups and the groups' access rights, on three pages. Both grids
// are edited in place: each finished row, change or deletion is written at
// once, one transaction per user action. Users and groups are never
// removed but made inactive; "Admin" and the Master group are never listed.
class Seguridad : public ListScreen
{
    Q_OBJECT

public:
    explicit Seguridad(QWidget* parent = nullptr);
    ~Seguridad() override;

    QTabWidget* TabGral = nullptr;
    FlexGrid* gdUsuarios = nullptr;
    FlexGrid* gdGrupos = nullptr;
    QTreeWidget* Tree = nullptr;

    CGrid* gd_Usuarios() const { return gd; }
    CGrid* gd_Grupos() const { return ExtraGrid(0); }
    ArbolAccesos* Accesos() const { return m_accesos; }

    void Frm_evtKeyEscape() override;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    QString PrintTitle() const override;
    void Form_KeyDown(qint16& KeyCode, qint16& Shift) override;

private:
    void SetupGrids();
    void TabGral_GotFocus();
    // Users.
    void gd_Usuarios_evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void gd_Usuarios_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_Usuarios_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void gd_Usuarios_evtCkClick(qint32 nRow, qint32 nCol, bool bChecked);
    void gd_Usuarios_evtComboDropDown(qint32 nCol);
    bool userNameAllowed(const QString& sName, qint32 nOwnId);
    // Groups.
    void gd_Grupos_evtRecInsert(qint32 nRow, bool& RV_bSuccess);
    void gd_Grupos_evtRecEdit(qint32 nRow, qint32 nCol, bool& RV_bSuccess);
    void gd_Grupos_evtRecDelete(qint32 nRow, bool& RV_bSuccess);
    void AgregaGrupo(qint32 nIdGrupo);
    void BorraAccesos(qint32 nIdGrupo);
    bool groupNameTaken(const QString& sName, qint32 nOwnId);

    std::unique_ptr<Ui::Seguridad> m_ui;
    ArbolAccesos* m_accesos = nullptr;
};
