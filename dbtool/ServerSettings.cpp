/*
 * Stores a server login in the installation's ini file and cuts single lines out of text input.
 * Write checks the login, makes the data folder and the key file, and then writes the keys through
 * a helper that turns a failed write into a raised error. The key file has to exist before the
 * first protected value is made, which fixes the order of the steps.
 */
#include "ServerSettings.h"

#include "IniFile.h"
#include "ProtectedValue.h"
#include "Q4Error.h"

#include <QDir>

namespace {

const QString kDatabase = QStringLiteral("Database");

void write(const QString& ini, const QString& key, const QString& value)
{
    if (!IniFile::writeString(ini, kDatabase, key, value))
        throw Q4Error(errPathNotFound, QStringLiteral("ServerSettings::Write [Database] ") + key + QStringLiteral(": ")
                                           + IniFile::lastError());
}

} // namespace

void ServerSettings::Write(const QString& installRoot, const Login& login)
{
    // Checked before any folder or file is made, so a login without server or user changes nothing
    // on disk.
    if (login.server.trimmed().isEmpty() || login.user.trimmed().isEmpty())
        throw Q4Error(errInvalidProcedureCall, QStringLiteral("ServerSettings::Write: the server and the login are required"));
    const QString data = QDir(installRoot).filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    const QString ini = QDir(data).filePath(QStringLiteral("Orvela.ini"));
    const QString keyFile = ProtectedValue::keyFilePath(installRoot);
    QString reason;
    if (!ProtectedValue::ensureKeyFile(keyFile, &reason))
        throw Q4Error(75, QStringLiteral("ServerSettings::Write ") + keyFile + QStringLiteral(": ") + reason);

    // A data path that is already set is kept; only a missing or blank one gets the root's own
    // Data folder.
    if (IniFile::readString(ini, kDatabase, QStringLiteral("DataPath")).trimmed().isEmpty())
        write(ini, QStringLiteral("DataPath"), data);
    write(ini, QStringLiteral("Engine"), QStringLiteral("1"));
    write(ini, QStringLiteral("MdfServer"), login.server.trimmed());
    // A blank catalog writes nothing, so a catalog named in the file earlier stays in force.
    if (!login.catalog.trimmed().isEmpty())
        write(ini, QStringLiteral("MdfCatalog"), login.catalog.trimmed());
    write(ini, QStringLiteral("MdfUsr"), ProtectedValue::protect(login.user.trimmed(), keyFile));
    // The password goes in untrimmed, unlike server, catalog and user: blanks at its ends count as
    // part of it.
    write(ini, QStringLiteral("MdfPwd"), ProtectedValue::protect(login.password, keyFile));
    write(ini, QStringLiteral("sMdfUsr"), login.user.trimmed());
    write(ini, QStringLiteral("sMdfPwd"), ProtectedValue::protect(login.password, keyFile));
    if (!login.adminUser.trimmed().isEmpty()) {
        write(ini, QStringLiteral("MdfAdminUsr"), login.adminUser.trimmed());
        write(ini, QStringLiteral("MdfAdminPwd"), ProtectedValue::protect(login.adminPassword, keyFile));
    }
}

QString ServerSettings::FirstLine(const QByteArray& input)
{
    return Line(input, 0);
}

QString ServerSettings::Line(const QByteArray& input, qsizetype n)
{
    const QStringList lines = QString::fromUtf8(input).split(QLatin1Char('\n'));
    QString text = n < lines.size() ? lines.at(n) : QString();
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}
