#pragma once

#include "ListScreen.h"

#include <memory>

class ArbolAccesos;
class GridRowWriter;

namespace Ui {
class Seguridad;
}

// Users, groups and the groups' access rights, on three pages. Both grids
// are edited in place: each finished row, change or deletion is written at
// once, one transaction per user action (a user's deactivation and a
// group's deletion under the record's lock). Users are never removed but
// made inactive; "Admin" and the Master group are never listed.
class Seguridad : public ListScreen
{
    Q_OBJECT

public:
    explicit Seguridad(QWidget* parent = nullptr);
    ~Seguridad() override;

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
    void setupUsersWriter();
    bool userRowAllowed(qint32 nRow);
    bool userEditAllowed(qint32 nRow, qint32 nId, qint32 nCol);
    void gd_Usuarios_evtCkClick(qint32 nRow, qint32 nCol, bool bChecked);
    void gd_Usuarios_evtComboDropDown(qint32 nCol);
    bool userNameAllowed(const QString& sName, qint32 nOwnId);
    // Groups.
    void setupGroupsWriter();
    bool groupDeleteAllowed(qint32 nId);
    void AgregaGrupo(qint32 nIdGrupo);
    void BorraAccesos(qint32 nIdGrupo);
    bool groupNameTaken(const QString& sName, qint32 nOwnId);

    std::unique_ptr<Ui::Seguridad> m_ui;
    ArbolAccesos* m_accesos = nullptr;
};
