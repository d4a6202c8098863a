// The console's SQL box (files, execution, templates) and its process and
// utility buttons.

#include "MainForm.h"

#include "CGrid_Light.h"

#include "AccessUtils.h"
#include "Ado.h"
#include "DbTool.h"
#include "FixData.h"
#include "U_PartialCopy.h"
#include "Updater.h"

#include "Q4Error.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>

// ---- script files ------------------------------------------------------------

void MainForm::cmdOpen_Click()
{
    const QString file = ChooseFile(fdOpen, QStringLiteral("Abrir Consulta"), QStringLiteral("Text (*.txt)"),
                                    m_tool.programFolder);
    // A cancelled dialog leaves the text being typed as it was.
    if (file.isEmpty())
        return;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        lSb->setText(QStringLiteral("No se puede leer el archivo ") + file);
        return;
    }
    txtTsql->setPlainText(ConsoleSql::DecodeScript(in.readAll()));
    m_lastOpenedScript = file;
}

void MainForm::cmdSave_Click()
{
    const QString file = ChooseFile(fdSave, QStringLiteral("Guardar Consulta"), QStringLiteral("Text (*.txt)"),
                                    m_tool.programFolder);
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(ConsoleSql::EncodeScript(txtTsql->toPlainText())) < 0
        || !out.commit())
        lSb->setText(QStringLiteral("No se puede escribir el archivo ") + file);
}

// ---- execution -------------------------------------------------------------------

void MainForm::cmdTSql_Click()
{
    if (!txtTsql->toPlainText().isEmpty() && serverTypeSelected()) {
        AdaptarSqlServer();
        txtTsql->setPlainText(Ado::SQL_MutateFunctions(txtTsql->toPlainText(), DbTool::engSqlServer));
    }
    if (cmdCon->isEnabled() || !m_tool.IsOpen()) {
        Message(QStringLiteral("Debe elegir una base de datos !"), DbTool::ToolName(), false);
        return;
    }
    const QString script = txtTsql->toPlainText();
    const QStringList pieces = Ado::SplitScript(script);
    try {
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (pieces[i].trimmed().isEmpty()) {
                lSb->setText(QStringLiteral("0"));
                continue;
            }
            QString sql = pieces[i];
            const qint32 rows = m_ado->GetRs(sql);
            if (!m_ado->lastError.isEmpty()) {
                // The rest of the script is not run.
                lSb->setText(QStringLiteral("Sentencia %1 de %2 (%3): %4")
                                 .arg(i + 1)
                                 .arg(pieces.size())
                                 .arg(pieces[i].simplified().left(80), m_ado->lastError));
                return;
            }
            lSb->setText(QString::number(rows));
        }
        const QString query = ConsoleSql::LastQuery(pieces);
        if (!query.isEmpty()) {
            const QString result = lSb->text();
            m_grid->AsignData(query);
            lSb->setText(result);
        }
    } catch (const Q4Error&) {
        Message(QStringLiteral("cmdTSql_Click"), DbTool::ToolName(), true);
        txtTsql->setFocus();
    }
}

// ---- templates ---------------------------------------------------------------------

void MainForm::cboMolde_Click()
{
    const int index = cboMolde->currentIndex();
    txtTsql->clear();
    QString text = ConsoleSql::TemplateText(index);
    if (index == ConsoleSql::NewTableTemplate()) {
        const QString table =
            InputBox(QStringLiteral("Nombre de la tabla a partir de la cual crear el sql.\r\nSino cancelar"),
                     QStringLiteral("Para recrear una tabla"),
                     LsTables->currentItem() ? LsTables->currentItem()->text() : QString());
        // A table that cannot be read gives the skeleton as well.
        const QString created = table.isEmpty() ? QString() : GenerarCreateTable(table);
        if (!created.isEmpty())
            text = created;
    }
    txtTsql->setPlainText(text);
    AdaptarSqlServer();
}

void MainForm::AdaptarSqlServer()
{
    if (!serverTypeSelected())
        return;
    txtTsql->setPlainText(ConsoleSql::AdaptarSqlServer(txtTsql->toPlainText()));
}

QString MainForm::GenerarCreateTable(const QString& table)
{
    const std::optional<ColumnPropertiesList> columns = GetColumnProperties(table);
    return columns ? ConsoleSql::GenerarCreateTable(table, *columns) : QString();
}

void MainForm::cmdReemplazarXXporTablas_Click()
{
    if (!m_tool.IsOpen())
        return;
    m_ado->tableNames = {QString()};
    m_ado->GetTableNames();
    txtTsql->setPlainText(ConsoleSql::ReemplazarXX(txtTsql->toPlainText(), m_ado->tableNames.mid(1)));
}

// ---- processes -------------------------------------------------------------------------

void MainForm::cmdActualizar_Click()
{
    Busy(true);
    Updater updater(m_tool, *m_ado);
    updater.Actualizar();
    Busy(false);
}

void MainForm::cmdLogActualizacion_Click()
{
    openWithDesktop(QDir::current().filePath(QStringLiteral("DbUpgrade.txt")));
}

void MainForm::cmdCorrecciones_Click()
{
    FixData window(m_tool, *m_ado, this);
    ShowModal(window);
}

void MainForm::cmdUtilidadesAccess_Click()
{
    AccessUtils window(m_tool, *m_ado, this);
    ShowModal(window);
}

// ---- utility buttons --------------------------------------------------------------------

void MainForm::openWithDesktop(const QString& path)
{
    const QString existing = U_PartialCopy::File_GetShortPath(path);
    if (existing.isEmpty()) {
        lSb->setText(QStringLiteral("No se encuentra ") + QDir::toNativeSeparators(path));
        return;
    }
    // One path to the desktop's own opener, never through a shell; a
    // platform without one hands it to the desktop's opener program.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(existing)))
        return;
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {existing}))
        lSb->setText(QStringLiteral("No se puede abrir ") + QDir::toNativeSeparators(existing));
}

void MainForm::cmdVer_Click(int index)
{
    const QString data = m_tool.dataFolder;
    switch (index) {
    case 0:
        openWithDesktop(m_tool.programFolder);
        break;
    case 1:
        openWithDesktop(m_tool.iniFile);
        break;
    case 2:
        openWithDesktop(data + QStringLiteral("/ErrorReport.txt"));
        break;
    case 3:
        openWithDesktop(data + QStringLiteral("/Version.ini"));
        break;
    case 4: {
        const QString file = ChooseFile(fdSave, QStringLiteral("Guardar impresión pantalla"),
                                        QStringLiteral("Imagen (*.bmp)"), m_tool.programFolder);
        if (file.isEmpty())
            return;
        try {
            U_PartialCopy::OS_SaveScreen(file);
        } catch (const Q4Error& e) {
            lSb->setText(e.Description());
        }
        break;
    }
    default:
        break;
    }
}
