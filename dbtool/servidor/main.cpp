// DbServidor: writes the server settings of the installation it lies in.
//
//     DbServidor <server[,port]> <database> <login> [<administrator login>]
//
// The passwords come on the standard input, one a line: the login's, then
// the administrator's.

#include "ServerSettings.h"

#include "Q4Error.h"
#include "SuiteRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

// The password is never an argument: it comes on standard input with the administrator's. Exit
// codes tell a wrong call (2) from a failed read or write (1) and from success (0).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // The program name is already cut off by mid(1), so 3 means no administrator and 4 means the
    // last argument is the administrator's login.
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "Uso: DbServidor <servidor[,puerto]> <base de datos> <usuario> [<administrador>]\n"
                             "Las claves se leen de la entrada estándar, una por línea: la del usuario y "
                             "la del administrador.\n");
        return 2;
    }
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "No se puede leer la clave de la entrada estándar.\n");
        return 1;
    }
    ServerSettings::Login login;
    login.server = args.at(0);
    login.catalog = args.at(1);
    login.user = args.at(2);
    // Standard input is read once to its end, and both passwords are taken from this one buffer by
    // line number, 0 and then 1.
    const QByteArray passwords = input.readAll();
    login.password = ServerSettings::Line(passwords, 0);
    if (args.size() == 4) {
        login.adminUser = args.at(3);
        login.adminPassword = ServerSettings::Line(passwords, 1);
    }
    // The success message is printed only after Write returns; a Q4Error from finding the root or
    // from writing goes to stderr.
    try {
        const QString root = SuiteRoot::FromProgramFolder(QCoreApplication::applicationDirPath());
        ServerSettings::Write(root, login);
        std::fprintf(stdout, "%s\n", qUtf8Printable(QStringLiteral("Conexión al servidor guardada en ") + root
                                                   + QStringLiteral("/Data/Orvela.ini")));
    } catch (const Q4Error& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
    return 0;
}
