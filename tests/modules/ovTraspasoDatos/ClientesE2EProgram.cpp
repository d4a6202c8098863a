// The clients program as an installed program runs it, started by the
// launcher's menu: G.Init with the session the launcher handed over, the
// list in its host window with every client listed, and a report in
// ORVELA_TEST_REPORT_DIR ("ovClientesMascotas.<pid>.json": the session and
// whether the list holds the client whose key ORVELA_TEST_CLIENT names).

#include "ClinicProgram.h"
#include "ClientesMascotas.h"

#include "G.h"
#include "L.h"

#include "CAdo.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    G::gsCommandLine = L::CommandLineOf(QCoreApplication::arguments());
    G::Init();
    const int client = qEnvironmentVariableIntValue("ORVELA_TEST_CLIENT");
    bool listed = false;
    {
        ClinicProgram program;
        program.listAll();
        listed = program.select("IdC", client);
    }
    QJsonObject o;
    o[QStringLiteral("commandLine")] = G::gsCommandLine;
    o[QStringLiteral("gnIdUsuario")] = G::gnIdUsuario;
    o[QStringLiteral("engine")] = G::Ado().Engine();
    o[QStringLiteral("listed")] = listed;
    const QString path = qEnvironmentVariable("ORVELA_TEST_REPORT_DIR") + QStringLiteral("/ovClientesMascotas.")
                         + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".json");
    QFile file(path + QStringLiteral(".part"));
    if (!file.open(QIODevice::WriteOnly))
        return 3;
    file.write(QJsonDocument(o).toJson());
    file.close();
    return QFile::rename(path + QStringLiteral(".part"), path) ? 0 : 3;
}
