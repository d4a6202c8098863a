// The console's database, table and column lists, the table view and the
// column changes.

#include "MainForm.h"

#include "CGrid_Light.h"

#include "Ado.h"
#include "DbTool.h"

#include "AdoConnection.h"
#include "Q4Error.h"

#include <algorithm>

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kKeyDelete = 46;

void putOnClipboard(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

} // namespace

void MainForm::showResult(qint32 rows)
{
    lSb->setText(m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == LsTables)
            LsTables_KeyUp(kKeyDelete);
        else if (watched == lstcol)
            lstcol_KeyUp(kKeyDelete);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the database list ------------------------------------------------------------

void MainForm::lstDatBas_Click()
{
    LsTables->clear();
    lstcol->clear();
    cboOrden->clear();
    try {
        if (m_listMode == -1) {
            const int chosen = lstDatBas->currentRow() + 1;
            if (chosen >= 1 && chosen <= m_search.nEncontrados) {
                m_tool.databaseFile = m_search.asRutas[chosen] + m_search.asNombres[chosen];
                lblInfo->setText(QStringLiteral("MDB ACCESS: ") + m_tool.databaseFile);
                lstDatBas->setToolTip(m_tool.databaseFile);
            }
            cmdCon_Click();
        } else {
            if (QListWidgetItem* item = lstDatBas->currentItem())
                m_database = item->text();
            AbrirConexion();
            fillTablesFromSchema();
        }
        lSb->setText(QStringLiteral("Hay ") + QString::number(LsTables->count()) + QStringLiteral(" tablas"));
        if (!cmdCon->isEnabled())
            frProcesos->setEnabled(true);
    } catch (const Q4Error& e) {
        lSb->setText(e.Description());
        Message(QStringLiteral("lstDatBas_Click"), DbTool::ToolName(), true);
    }
}

void MainForm::cmdRefrescarTablas_Click()
{
    lstDatBas_Click();
}

// ---- the table list and the table view -------------------------------------------------

void MainForm::LsTables_Click()
{
    Busy(true);
    ListarCampos();
    if (LsTables->currentItem())
        putOnClipboard(LsTables->currentItem()->text());
    Busy(false);
}

void MainForm::ListarCampos()
{
    QString sql;
    if (QListWidgetItem* item = LsTables->currentItem()) {
        m_table = item->text();
        lstcol->clear();
        sql = ConsoleSql::TableViewQuery(m_table, txtWhere->text(), cboOrden->currentText());
        showResult(m_ado->GetRs(sql));
        cboOrden->clear();
        AdoRecordsetPtr rs = m_tool.Recordset();
        if (rs->State() & adStateOpen) {
            // The first entry leaves the order out again.
            cboOrden->addItem(QString());
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QString name = rs->Fields(i).Name();
                lstcol->addItem(name);
                cboOrden->addItem(name);
            }
        }
        cboOrden->setCurrentIndex(-1);
        lstcol->setCurrentRow(-1);
    }
    m_grid->AsignData(sql);
}

void MainForm::LsTables_KeyUp(int keyCode)
{
    if (keyCode != kKeyDelete || !LsTables->currentItem())
        return;
    if (!Confirm(QStringLiteral("¿desea eliminar esta tabla?")))
        return;
    QString sql = QStringLiteral("DROP TABLE ") + LsTables->currentItem()->text();
    const qint32 rows = m_ado->GetRs(sql);
    const QString result = m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError;
    lstDatBas_Click();
    lSb->setText(result);
}

// ---- the column list ----------------------------------------------------------------------

void MainForm::lstCol_Click()
{
    if (lstcol->currentRow() != -1) {
        QStringList selected;
        for (int i = 0; i < lstcol->count(); ++i) {
            if (lstcol->item(i)->isSelected()) {
                selected << lstcol->item(i)->text();
                putOnClipboard(selected.last());
            }
        }
        m_columns = selected.join(QStringLiteral(", "));
        QString sql = ConsoleSql::ColumnQuery(selected, lstcol->item(0)->text(), m_table, txtWhere->text(),
                                              cboOrden->currentText());
        showResult(m_ado->GetRs(sql));
        const QString result = lSb->text();
        m_grid->AsignData(sql);
        lSb->setText(result);
    }
    MostrarTipoCampo();
}

void MainForm::lstcol_KeyUp(int keyCode)
{
    if (keyCode != kKeyDelete || !lstcol->currentItem() || !LsTables->currentItem())
        return;
    if (!Confirm(QStringLiteral("¿desea eliminar este campo?")))
        return;
    QString sql = QStringLiteral("ALTER TABLE ") + LsTables->currentItem()->text() + QStringLiteral(" DROP COLUMN ")
        + lstcol->currentItem()->text();
    const qint32 rows = m_ado->GetRs(sql);
    const QString result = m_ado->lastError.isEmpty() ? QString::number(rows) : m_ado->lastError;
    ListarCampos();
    lSb->setText(result);
}

void MainForm::cboOrden_Click()
{
    lstCol_Click();
}

void MainForm::cmdRefrescarGrid_Click()
{
    if (lstcol->currentRow() != -1) {
        if (flexgd->columnCount() > 0)
            lstCol_Click();
    } else {
        LsTables_Click();
    }
}

// ---- column changes -------------------------------------------------------------------------

std::optional<ColumnPropertiesList> MainForm::GetColumnProperties(const QString& table)
{
    try {
        // The columns alone: their types come without a row of the table.
        const AdoRecordsetPtr rs = m_tool.Connection()->Execute(
            QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1=0"), adCmdText);
        ColumnPropertiesList columns;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const AdoField& field = rs->Fields(i);
            columns.append({field.Name(), qint32(field.Type()), field.DefinedSize(), qint32(field.Precision())});
        }
        if (rs->State() & adStateOpen)
            rs->Close();
        return columns;
    } catch (const Q4Error&) {
        return std::nullopt;
    }
}

void MainForm::CargarTiposCampo()
{
    cboTipoCampo->clear();
    for (const ConsoleSql::TypeItem& item : ConsoleSql::TypeItems())
        cboTipoCampo->addItem(QString::fromUtf8(item.name), item.defaultSize);
}

void MainForm::MostrarTipoCampo()
{
    const std::optional<ColumnPropertiesList> columns =
        GetColumnProperties(LsTables->currentItem() ? LsTables->currentItem()->text() : QString());
    if (lstcol->currentRow() == -1) {
        cboTamanoCampo->setEditText(QString());
        cboTipoCampo->setCurrentIndex(cboTipoCampo->findText(QStringLiteral(" ")));
        return;
    }
    if (!columns)
        return;
    // By name: a column the embedded engine rebuilt for a change of type
    // stands last in the table, while the list keeps its place.
    const QString name = lstcol->currentItem()->text();
    const auto found = std::find_if(columns->cbegin(), columns->cend(), [&](const ColumnProperties& c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == columns->cend())
        return;
    const ColumnProperties& column = *found;
    const int item = cboTipoCampo->findText(ConsoleSql::TypeName(column.type));
    // A type without a name here cannot be shown: the boxes keep what they had.
    if (item < 0)
        return;
    cboTipoCampo->setCurrentIndex(item);
    cboTamanoCampo->setEditText(QString::number(column.definedSize));
    cboTamanoCampo->setEnabled(ConsoleSql::TypeTakesSize(cboTipoCampo->currentText()));
}

void MainForm::cboTipoCampo_Click()
{
    if (!cboTamanoCampo->isEnabled())
        cboTamanoCampo->setEditText(QString::number(cboTipoCampo->currentData().toLongLong()));
    cboTamanoCampo->setEnabled(ConsoleSql::TypeTakesSize(cboTipoCampo->currentText()));
}

void MainForm::cmdModificarCampo_Click()
{
    if (cboTipoCampo->currentText().trimmed().isEmpty() || !LsTables->currentItem() || !lstcol->currentItem())
        return;
    const QString statement = ConsoleSql::AlterColumnStatement(
        LsTables->currentItem()->text(), lstcol->currentItem()->text(), cboTipoCampo->currentText(),
        cboTamanoCampo->currentText(), cboTamanoCampo->isEnabled());
    const QString result = m_ado->ExecuteScript(statement);
    if (result == Ado::SuccessText()) {
        Message(QStringLiteral("El campo ha sido modificado"), QStringLiteral("Operación exitosa"), false);
    } else {
        lSb->setText(result);
        Message(QStringLiteral("No se puede realizar este tipo de modificación"), QStringLiteral("Operación cancelada"),
                true);
    }
}

void MainForm::cmdDataTypes_Click()
{
    Message(ConsoleSql::DataTypesHelp(), QStringLiteral("Tipos de datos más comunes para los campos del sql"), false);
}
