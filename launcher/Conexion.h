#pragma once

#include <QString>

#include <functional>

// The connection switch of the sign-in dialog: rewrites section Database of
// this PC's ini file for one of the four arrangements and restarts the
// suite. Only a typed user of the master group that passes the sign-in
// check may switch; a switch that fails leaves every key as it was.
class Conexion
{
public:
    enum eModo : qint16 {
        cm_AccessServer = 0,
        cm_AccessClient = 1,
        cm_SqlServer = 2,
        cm_SqlClient = 3,
    };

    // The folder the user chooses for modes 1 and 3 (empty: cancelled).
    using FolderChooser = std::function<QString(const QString& title)>;

    Conexion();

    // Switches and ends the program; returns false after the refusal or
    // the failure message, with the ini file unchanged.
    bool CambiarConexion(qint16 nModo, const QString& sUsuario, const QString& sClave);

    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    void setMountInfoPath(const QString& path) { m_mountInfo = path; }

    // The server of a folder: the host of the network file system it lies
    // on, read from the mount table's source ("//host/share", "host:/path");
    // empty on a local file system.
    static QString ServidorDeCarpeta(const QString& sFolder, const QString& sMountInfo);

private:
    bool switchTo(qint16 nModo, QString& sMotivo);
    bool chooseServerFolder(QString& sFolder, QString& sMotivo);
    void writeKey(const QString& key, const QString& value);

    FolderChooser m_chooser;
    QString m_mountInfo = QStringLiteral("/proc/self/mountinfo");
};
