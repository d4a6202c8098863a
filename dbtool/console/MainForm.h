#pragma once

#include "ConsoleDialogs.h"
#include "ConsoleSql.h"
#include "FileOps.h"

#include <QWidget>

#include <memory>
#include <optional>

class Ado;
class CGrid_Light;
class DbTool;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// The administration console of the database tool: it opens a database file
// of the embedded engine or a server, lists the server's databases (or the
// database files found on the machine), the tables and their columns, shows
// and edits rows in its light grid, runs free SQL and templates, changes a
// column's type, and starts the upgrade and the maintenance windows.
//
// It works on the tool's one connection and shared record set, which every
// connection it makes replaces. Its questions, input boxes and file choices
// go through functions a test can answer.
class MainForm : public QWidget, public ConsoleDialogs
{
    Q_OBJECT

public:
    explicit MainForm(DbTool& tool, QWidget* parent = nullptr);
    ~MainForm() override;

    // The load: the grid, the template and type boxes, the engine of the
    // ini file (the embedded one opens its database at once), the title.
    void Form_Load();

    // ---- controls --------------------------------------------------------------
    QTabWidget* TabGeneral = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* opTipoDB[4] = {};
    QLineEdit* txtCon[4] = {};
    QPushButton* cmdCon = nullptr;
    QPushButton* cmdClose = nullptr;
    QListWidget* lstDatBas = nullptr;
    QLabel* lblInfo = nullptr;
    QGroupBox* frProcesos = nullptr;
    QPushButton* cmdActualizar = nullptr;
    QPushButton* cmdCorrecciones = nullptr;
    QPushButton* cmdLogActualizacion = nullptr;
    QPushButton* cmdUtilidadesAccess = nullptr;
    QPushButton* cmdAdjuntar = nullptr;
    QToolButton* cmdVer[5] = {};
    QListWidget* LsTables = nullptr;
    QListWidget* lstcol = nullptr;
    QPushButton* cmdRefrescarTablas = nullptr;
    QComboBox* cboTipoCampo = nullptr;
    QComboBox* cboTamanoCampo = nullptr;
    QPushButton* cmdModificarCampo = nullptr;
    QTableWidget* flexgd = nullptr;
    QLineEdit* txtPage = nullptr;
    QToolButton* cmdDirArr = nullptr;
    QToolButton* cmdDirAba = nullptr;
    QToolButton* cmdDirIzq = nullptr;
    QToolButton* cmdDirDer = nullptr;
    QLineEdit* txtWhere = nullptr;
    QComboBox* cboOrden = nullptr;
    QPushButton* cmdRefrescarGrid = nullptr;
    QPlainTextEdit* txtTsql = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdTSql = nullptr;
    QComboBox* cboMolde = nullptr;
    QPushButton* cmdReemplazarXXporTablas = nullptr;
    QPushButton* cmdDataTypes = nullptr;
    QLabel* lSb = nullptr;

    CGrid_Light* grid() const { return m_grid; }

    // ---- connection ---------------------------------------------------------------
    void opTipoDB_Click(int index);
    void cmdCon_Click();
    void cmdClose_Click();
    void cmdAdjuntar_Click();
    // The connection string of the current state, without the login.
    QString CadenaConexion();

    // ---- lists ----------------------------------------------------------------------
    void lstDatBas_Click();
    void LsTables_Click();
    void lstCol_Click();
    void LsTables_KeyUp(int keyCode);
    void lstcol_KeyUp(int keyCode);
    void cmdRefrescarTablas_Click();
    void cmdRefrescarGrid_Click();
    void cboOrden_Click();
    void ListarCampos();

    // ---- column changes ----------------------------------------------------------------
    // One row per column of the table in its field order; nothing when the
    // table cannot be read.
    std::optional<ColumnPropertiesList> GetColumnProperties(const QString& table);
    void CargarTiposCampo();
    void MostrarTipoCampo();
    void cboTipoCampo_Click();
    void cmdModificarCampo_Click();
    void cmdDataTypes_Click();

    // ---- free SQL and templates ------------------------------------------------------------
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdTSql_Click();
    void cboMolde_Click();
    void AdaptarSqlServer();
    QString GenerarCreateTable(const QString& table);
    void cmdReemplazarXXporTablas_Click();

    // ---- processes and utilities ---------------------------------------------------------------
    void cmdActualizar_Click();
    void cmdLogActualizacion_Click();
    void cmdCorrecciones_Click();
    void cmdUtilidadesAccess_Click();
    void cmdVer_Click(int index);

protected:
    enum FileDialog { fdOpen, fdSave };
    // The file chosen in a file dialog; empty when cancelled, and always
    // when no dialog can be shown.
    virtual QString ChooseFile(FileDialog kind, const QString& title, const QString& filter, const QString& folder);
    // The folders the search for database files walks: the mount points
    // of the machine's local file systems, none below another.
    virtual QStringList MountPoints() const;
    // The mount points the walk does not enter: file systems the kernel
    // makes up, and those of other machines.
    virtual QStringList SkippedMountPoints() const;
    // Shows a window of the tool modally over the console.
    virtual void ShowModal(QDialog& dialog);
    // Ends the program at once.
    virtual void EndProgram();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildUpdateTab(QWidget* page);
    void buildTablesTab(QWidget* page);
    void buildViewTab(QWidget* page);
    void Form_Activate();

    bool accessMode() const;
    bool serverTypeSelected() const;
    void setTypeOptionsEnabled(bool enabled);
    void unselectTypes();
    void selectType(int index);
    void setDataTabsVisible(bool visible);
    // Replaces the connection, opens it on CadenaConexion and the login;
    // raises with the driver's text (never the password) when it fails.
    void AbrirConexion();
    void BuscarBasesAccess();
    void ListarBasesAccess();
    void OpcionAbrirAccess();
    void OpcionListarAccess();
    void OpcionSqlLocal();
    void OpcionSqlRemoto();
    void fillTablesFromSchema();
    // The row count in the status label, or why the statement failed.
    void showResult(qint32 rows);
    void openWithDesktop(const QString& path);

    std::unique_ptr<Ado> m_ado;
    FileOps m_search;
    CGrid_Light* m_grid = nullptr;
    QString m_user, m_password, m_server, m_database, m_portSuffix, m_networkLibrary;
    qint16 m_listMode = 0;
    bool m_accessAtLoad = false;
    bool m_activated = false;
    QString m_table;
    QString m_columns;
    QString m_lastOpenedScript;
};
