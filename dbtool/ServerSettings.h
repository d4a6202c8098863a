#pragma once

#include <QString>

// The server keys of an installation's ini file, written once when a clinic
// moves to the server: the engine, the server and its database, and the
// login of the programs (MdfUsr, MdfPwd), of the database tool (sMdfUsr,
// sMdfPwd) and, when given, of the server's administrator (MdfAdminUsr,
// MdfAdminPwd), the passwords and the programs' login protected with the
// installation key. The password is never shown or logged.
class ServerSettings
{
public:
    struct Login
    {
        QString server;    // "host" or "host,port"
        QString catalog;   // the database on the server; empty for the suite's own name
        QString user;
        QString password;
        // The server administrator's login, for the backup of the settings
        // program; empty leaves the keys as they are, and the backup then
        // signs in with the tool's login above.
        QString adminUser;
        QString adminPassword;
    };

    // Writes the keys into the ini file of the install root (Data/Orvela.ini),
    // making the installation key when there is none; a data folder not yet
    // set is the root's own. Raises with the reason (nothing of the
    // password in it) when a key cannot be written.
    static void Write(const QString& installRoot, const Login& login);

    // The first line of a text (a password read from the standard input),
    // without its line end.
    static QString FirstLine(const QByteArray& input);
    // Line n (from 0) of such a text, the same way; empty when it has fewer.
    static QString Line(const QByteArray& input, qsizetype n);
};
