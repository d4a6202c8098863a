// DbServidor: writes the server settings of the installation it lies in.
//
//     DbServidor <server[,port]> <database> <login>   (the password on the standard input)

#include "ServerSettings.h"

#include "Q4Error.h"
#include "SuiteRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: DbServidor <servidor[,puerto]> <base de datos> <usuario>\n"
                             "La clave del usuario se lee de la entrada estándar.\n");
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
    login.password = ServerSettings::FirstLine(input.readAll());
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
