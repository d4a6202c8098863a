#pragma once

#include "GridRowWriter.h"
#include "ListScreen.h"
#include "ConfiguracionSql.h"

#include <memory>

namespace Ui {
class Tipo;
}

// The type tables editor: one editable grid over the type table that
// G::nTipoTabla names. A finished row is written at once; a deleted row is
// deleted at once, under its lock.
class Tipo : public ListScreen
{
    Q_OBJECT

public:
    explicit Tipo(QWidget* parent = nullptr);
    ~Tipo() override;

    // Takes the layout of the table G::nTipoTabla names now; an editor
    // already shown lists that table at once.
    void ConfigurarTipo();
    const TipoTabla& Tabla() const { return m_tabla; }

    void Frm_evtKeyEscape() override;

protected:
    ListQuery BuildList() override;
    void ListLoaded() override;
    bool FirstActivation() override;
    void LaterActivation() override;

private:
    void applyLayout();
    void reload();
    GridRowWriter::Rows rows() const;
    void gd_evtComboDropDown(qint32 nCol);
    void gd_evtColsHelp(qint32 nCol, QString& sHelp, bool& RV_bSuccess);

    std::unique_ptr<Ui::Tipo> m_ui;
    TipoTabla m_tabla;
    GridRowWriter* m_writer = nullptr;
};
