#pragma once

#include "StatementQueue.h"

#include "AdoConnection.h"
#include "AdoRecordset.h"

#include <QString>
#include <QStringList>

#include <memory>

// The tool-wide values of the database tool: where the installation lies,
// which engine its database is on, the one connection and record set, and
// the statement queue of the upgrade. One object per run of the tool; every
// part of the tool reaches them through it.
class DbTool
{
public:
    enum Engine : qint16 { engAccess = 0, engSqlServer = 1 };
    enum MsgIcon { msgNone, msgCritical, msgExclamation, msgInformation };

    static QString ProductName() { return QStringLiteral("Orvela"); }
    static QString ToolName() { return QStringLiteral("DbUpgrade"); }

    // Derives the install root and the paths below it from the folder of
    // the program. The engine is read later, after the ini migration.
    // A program outside an Exe folder has no root: the paths stay empty and
    // rootProblem says why, for the start to stop before it writes.
    explicit DbTool(const QString& programOwnFolder);
    ~DbTool();
    DbTool(const DbTool&) = delete;
    DbTool& operator=(const DbTool&) = delete;

    QString installRoot;
    QString rootProblem;   // empty when the install root was found
    QString dataFolder;    // install root and "/Data"
    QString iniFile;       // Orvela.ini in the data folder
    QString programFolder; // install root and "/Exe"
    QString databaseFile;  // install root and "/Data/Orvela.mdb"
    qint16 engine = engAccess;
    // The highest branch of ConfiguracionSucursales; -1 until the upgrade
    // run has looked it up.
    qint16 highestBranch = -1;
    StatementQueue queue;

    // Reads key Engine of section Database (missing reads 0): 1 is the
    // server, any other value the embedded engine.
    void ReadEngine();

    // The server login of the settings: key sMdfUsr of section Database,
    // else the installation's administrator login (key MdfAdminUsr), else
    // the server's own administrator; the password of key sMdfPwd (stored
    // protected, or in clear by an older installation), with the
    // administrator's login the installation's protected MdfAdminPwd, empty
    // when neither is set.
    void ServerLogin(QString& user, QString& password) const;
    // A key of section Database that may be stored protected with the
    // installation key; one stored in clear reads as it stands.
    QString secretSetting(const QString& key) const;

    // The one connection of the tool, created on first use, and the
    // tool-wide record set.
    AdoConnection* Connection();
    AdoRecordsetPtr& Recordset();
    bool IsOpen() const;
    // A new, closed connection and record set in place of the old ones
    // (closed first when open).
    void RenewConnection();

    // Shows a message with an OK button. Unattended (the upgrade mode, the
    // offscreen platform, or the environment variable ORVELA_DBUPGRADE_NOBOX
    // set to anything but 0) nothing is shown: the message goes to the
    // standard error output. Every message is remembered in `messages` as
    // "title: text".
    void MsgBox(const QString& text, MsgIcon icon = msgNone, const QString& title = ToolName());
    // Asks Yes or No, No being the default button. Unattended, as above,
    // nobody can answer: the answer is No. Remembered in `messages` as
    // "title: text" like a message.
    bool Question(const QString& text, const QString& title = ToolName());
    bool unattended = false;
    QStringList messages;
    bool BoxesShown() const;

private:
    std::unique_ptr<AdoConnection> m_connection;
    AdoRecordsetPtr m_recordset;
};
