/*
 * Turns the program's folder into the installation's paths, reads engine and login from its ini
 * file, and owns the connection and record set that the tool shares. The constructor sets iniFile,
 * on which ReadEngine and ServerLogin depend, so a caller checks rootProblem first. Messages and
 * questions are recorded, then go to a box or to standard error, as BoxesShown decides.
 */
#include "DbTool.h"

#include "U_PartialCopy.h"

#include "ProtectedValue.h"
#include "Q4Error.h"
#include "SuiteRoot.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

// A Q4Error from the root search is kept as text in rootProblem and does not leave the
// constructor. With root "/opt/s" the ini file is "/opt/s/Data/Orvela.ini".
DbTool::DbTool(const QString& programOwnFolder)
{
    try {
        installRoot = SuiteRoot::FromProgramFolder(programOwnFolder);
    } catch (const Q4Error& e) {
        rootProblem = e.Description();
        return;
    }
    dataFolder = installRoot + QStringLiteral("/Data");
    iniFile = dataFolder + QStringLiteral("/Orvela.ini");
    programFolder = installRoot + QStringLiteral("/Exe");
    databaseFile = installRoot + QStringLiteral("/Data/Orvela.mdb");
}

// The record set goes first, because it works over the connection. State is a set of flags, hence
// the bit test. The reset drops this object's share only; a copy of the pointer held elsewhere
// keeps the record set alive.
DbTool::~DbTool()
{
    if (m_recordset && (m_recordset->State() & adStateOpen))
        m_recordset->Close();
    m_recordset.reset();
    if (m_connection && m_connection->State() != adStateClosed)
        m_connection->Close();
}

void DbTool::ReadEngine()
{
    const double value = U_PartialCopy::Val(U_PartialCopy::File_IniRead(iniFile, QStringLiteral("Database"),
                                                                         QStringLiteral("Engine")));
    // Only 1 opens the server; every other value opens the database file,
    // and the translation must then follow the file's dialect as well.
    engine = value == 1 ? engSqlServer : engAccess;
}

// With none of the four keys set, the result is "postgres" and an empty password. A password under
// sMdfPwd is kept even when an administrator login steps in; MdfAdminPwd is tried only when
// sMdfPwd is missing.
void DbTool::ServerLogin(QString& user, QString& password) const
{
    const QString section = QStringLiteral("Database");
    const QString notSet = QStringLiteral("0");
    password = secretSetting(QStringLiteral("sMdfPwd"));
    user = U_PartialCopy::File_IniRead(iniFile, section, QStringLiteral("sMdfUsr"));
    // The installation names its administrator login, standing in for a
    // missing login of the tool; the server's own administrator otherwise.
    if (user == notSet) {
        user = secretSetting(QStringLiteral("MdfAdminUsr"));
        if (user == notSet)
            user = QStringLiteral("postgres");
        // The administrator's password, when the installation keeps one.
        if (password == notSet)
            password = secretSetting(QStringLiteral("MdfAdminPwd"));
    }
    if (password == notSet)
        password.clear();
}

QString DbTool::secretSetting(const QString& key) const
{
    const QString stored = U_PartialCopy::File_IniRead(iniFile, QStringLiteral("Database"), key);
    if (!ProtectedValue::isProtected(stored))
        return stored;
    QString reason;
    const std::optional<QString> clear =
        ProtectedValue::unprotect(stored, ProtectedValue::keyFilePath(installRoot), &reason);
    // A protected value that cannot be opened raises an error naming the key, such as "[Database]
    // sMdfPwd: reason", and is not passed on as a password. Callers of ServerLogin can therefore
    // meet a Q4Error.
    if (!clear)
        throw Q4Error(75, QStringLiteral("[Database] ") + key + QStringLiteral(": ") + reason);
    return *clear;
}

// The object stays owned here. RenewConnection destroys it, so a pointer taken earlier must not be
// used after that call.
AdoConnection* DbTool::Connection()
{
    if (!m_connection)
        m_connection = std::make_unique<AdoConnection>();
    return m_connection.get();
}

// Returns the member itself: a kept reference sees the new record set after RenewConnection, a
// copied pointer still holds the old one.
AdoRecordsetPtr& DbTool::Recordset()
{
    if (!m_recordset)
        m_recordset = std::make_shared<AdoRecordset>();
    return m_recordset;
}

void DbTool::RenewConnection()
{
    if (m_recordset && (m_recordset->State() & adStateOpen))
        m_recordset->Close();
    if (m_connection && (m_connection->State() & adStateOpen))
        m_connection->Close();
    m_recordset = std::make_shared<AdoRecordset>();
    m_connection = std::make_unique<AdoConnection>();
}

bool DbTool::IsOpen() const
{
    return m_connection && (m_connection->State() & adStateOpen);
}

bool DbTool::BoxesShown() const
{
    // Message boxes need a QApplication. The cast gives null both for a console application and
    // when no application object exists.
    if (unattended || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Nobody could answer a box on the offscreen platform.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    const QByteArray noBox = qgetenv("ORVELA_DBUPGRADE_NOBOX");
    return noBox.isEmpty() || noBox == "0";
}

void DbTool::MsgBox(const QString& text, MsgIcon icon, const QString& title)
{
    // Recorded before the way of showing is chosen, so the list is the same with and without
    // boxes.
    messages.append(title + QStringLiteral(": ") + text);
    if (!BoxesShown()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return;
    }
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case msgNone:
        break;
    case msgCritical:
        boxIcon = QMessageBox::Critical;
        break;
    case msgExclamation:
        boxIcon = QMessageBox::Warning;
        break;
    case msgInformation:
        boxIcon = QMessageBox::Information;
        break;
    }
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok);
    box.exec();
}

bool DbTool::Question(const QString& text, const QString& title)
{
    messages.append(title + QStringLiteral(": ") + text);
    if (!BoxesShown()) {
        std::fprintf(stderr, "%s: %s (No)\n", qPrintable(title), qPrintable(text));
        return false;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so a question is agreed to only by pressing Yes.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
