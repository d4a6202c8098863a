#pragma once

#include <QDialog>
#include <QString>

class DbTool;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The window that adds the suite's database to a server, takes it off,
// deletes it or restores it from a backup. On the server engine (PostgreSQL)
// a database's files belong to the server: the data file that stands for the
// database is its archive, which detaching writes and attaching reads (the
// log file has no counterpart: the server keeps one log for all its
// databases). The server name of a successful operation becomes the
// installation's server (key MdfServer), which every program then uses.
class Attach : public QDialog
{
    Q_OBJECT

public:
    enum Operacion { opAdjuntar = 0, opSeparar = 1, opEliminar = 2, opRestaurar = 3 };

    static QString DataFileName() { return QStringLiteral("Orvela_Data.mdf"); }
    static QString LogFileName() { return QStringLiteral("Orvela_Log.ldf"); }

    // Fills the boxes with the installation's defaults; "Adjuntar" is chosen.
    explicit Attach(DbTool& tool, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* opOperacion[4] = {};
    QLabel* Label4 = nullptr;
    QLineEdit* txtServer_TX = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtDatabase_TX = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtMDF_TX = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtLDF_TX = nullptr;
    QPushButton* cmdFile[2] = {};
    QLabel* Label5 = nullptr;
    QPushButton* cmdEjecutar = nullptr;

    // Shows the file rows for attaching and restoring, hides them for
    // detaching and deleting.
    void Habilitar();
    // The chosen operation, -1 when none is chosen.
    int Operation() const;

    // Runs one operation on the server with the given login. True when it
    // was done; a failure has been shown to the user.
    bool AttachDB(const QString& login, const QString& password, const QString& server, const QString& database,
                  const QString& dataFile, const QString& logFile, int operation);
    // The chosen operation with the boxes' values and the settings' login,
    // then the window closes. Deleting and restoring are asked for first
    // (default No); a No leaves the window open.
    void EjecutarOperacion(int operation);

    static QString File_DirUp(const QString& path, const QString& folderName);
    static qint16 File_IniWrite(const QString& iniFile, const QString& section, const QString& key,
                                const QString& value);
    static QString File_IniRead(const QString& iniFile, const QString& section, const QString& key);
    static QString OS_ComputerName();

protected:
    // Asks the user: the tool's question routine (unattended: No).
    virtual bool Confirm(const QString& text);
    // A file chosen in the file-open dialog; empty when cancelled, and
    // always when no dialog can be shown.
    virtual QString ChooseFile(const QString& title, const QString& startPath);

private:
    void cmdFile_Click(int index);
    void txtMDF_TX_Change();
    void showFailure(qint32 number, const QString& description);

    DbTool& m_tool;
};
