#include "Tipo.h"
#include "ui_Tipo.h"

#include "GConfiguracion.h"

#include "G.h"

#include "CGrid.h"
#include "CGridBar.h"

#include "CAdo.h"
#include "Q4Error.h"

#include <QLabel>

Tipo::Tipo(QWidget* parent) : ListScreen(parent), m_ui(std::make_unique<Ui::Tipo>())
{
    setObjectName(QStringLiteral("Tipo"));
    m_ui->setupUi(this);
    DeclareGridBar(m_ui->FrBotoneraGrid, 0, CGridBar::AllImages(), m_ui->lGd);
    m_ui->FrBotoneraGrid->insertSpacing(int(CGridBar::AllImages().size()), 12);
    try {
        m_tabla = ConfiguracionSql::Tipo(G::nTipoTabla, G::EsMaster(false));
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo::ConfigurarTipo"));
    }
    DeclareGrid({m_ui->grid, m_tabla.sColsCtlType, m_tabla.sColsWidthPercent, nullptr, true, true});
}

Tipo::~Tipo() = default;

void Tipo::ListLoaded()
{
    gd->setEditableCells(true);
    m_writer = new GridRowWriter(gd, rows(), this);
    connect(gd, &CGrid::evtComboDropDown, this, &Tipo::gd_evtComboDropDown);
    connect(gd, &CGrid::evtColsHelp, this, &Tipo::gd_evtColsHelp);
    applyLayout();
}

void Tipo::ConfigurarTipo()
{
    try {
        m_tabla = ConfiguracionSql::Tipo(G::nTipoTabla, G::EsMaster(false));
        if (!gd)
            return;
        applyLayout();
        reload();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo::ConfigurarTipo"));
    }
}

GridRowWriter::Rows Tipo::rows() const
{
    return {m_tabla.sTabla, m_tabla.sClave, QString(), {}, QString()};
}

void Tipo::applyLayout()
{
    m_writer->SetRows(rows());
    gd->setColsRequired(m_tabla.sColsRequired);
    gd->setColsCtlType(m_tabla.sColsCtlType);
    gd->setColsWidthPercent(m_tabla.sColsWidthPercent);
    setWindowTitle(G::Ado().Translate(m_tabla.sTitulo));
}

void Tipo::reload()
{
    gd->SendData_Db_To_Grid();
    gd->Focus(true);
}

ListScreen::ListQuery Tipo::BuildList()
{
    return {m_tabla.sSQL, QString(), QString()};
}

bool Tipo::FirstActivation()
{
    reload();
    return true;
}

void Tipo::LaterActivation()
{
    try {
        reload();
    } catch (const Q4Error&) {
        G::ErrorLog(QStringLiteral("Tipo::Form_Activate"));
    }
}

void Tipo::Frm_evtKeyEscape()
{
    frm()->FormUnload(false);
}

void Tipo::gd_evtComboDropDown(qint32)
{
    if (!m_tabla.sComboSQL.isEmpty())
        gd->Combo_FillControl2(m_tabla.sComboSQL, m_tabla.sComboShow, m_tabla.sComboData, false);
}

void Tipo::gd_evtColsHelp(qint32, QString& sHelp, bool& RV_bSuccess)
{
    frm()->Sb_PanelText_Set(1, sHelp);
    RV_bSuccess = true;
}
