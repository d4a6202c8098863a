// A program of the suite built from the framework alone, for the tests that
// run start-up as a real process. What it does after start-up is chosen by
// the environment, per program name, so that copies of it under several
// names (and the programs one of them starts) each do their own part:
//   ORVELA_TEST_ACTION_<name>   "exit" (default): report and end;
//                               "wait": report and stay until asked to close;
//                               "shellmod": G.ShellMod with
//                               ORVELA_TEST_MODULE_<name> and
//                               ORVELA_TEST_ARGS_<name>, report and end;
//                               "reiniciar": G.Reiniciar(True, False);
//                               "endinloop": G.EndProgram(3) from the
//                               event loop, the host window shown.
//                               "painted": end once the main screen has
//                               been painted (the start-up benchmark);
//                               "grab": save the host window as the PNG
//                               ORVELA_TEST_GRAB and end.
//   ORVELA_TEST_REPORT_DIR      folder for "<name>.<pid>.json" with the
//                               session globals.
#include "CSearch.h"
#include "G.h"
#include "L.h"
#include "ScreenForm.h"

#include "CAdo.h"
#include "LibraryState.h"

#include <QCoreApplication>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

QString setting(const char* variable)
{
    return qEnvironmentVariable((QByteArray(variable) + '_' + G::ProgramName().toUtf8()).constData());
}

void writeReport()
{
    const QString folder = qEnvironmentVariable("ORVELA_TEST_REPORT_DIR");
    if (folder.isEmpty())
        return;
    QJsonObject o;
    o[QStringLiteral("program")] = G::ProgramName();
    o[QStringLiteral("commandLine")] = G::gsCommandLine;
    o[QStringLiteral("gsRootPath")] = G::gsRootPath;
    o[QStringLiteral("gsIniPath")] = G::gsIniPath;
    o[QStringLiteral("gsDataPath")] = G::gsDataPath;
    o[QStringLiteral("gsMdbPath")] = G::gsMdbPath;
    o[QStringLiteral("gsReportsPath")] = G::gsReportsPath;
    o[QStringLiteral("gsFaxRecPath")] = G::gsFaxRecPath;
    o[QStringLiteral("gsExePath")] = G::gsExePath;
    o[QStringLiteral("gsExportPath")] = G::gsExportPath;
    o[QStringLiteral("gsUser")] = G::gsUser;
    o[QStringLiteral("gsPassword")] = G::gsPassword;
    o[QStringLiteral("gnWorkDate")] = G::gnWorkDate;
    o[QStringLiteral("gsCompany")] = G::gsCompany;
    o[QStringLiteral("gnIdUsuario")] = G::gnIdUsuario;
    o[QStringLiteral("gnIdSucursal")] = G::gnIdSucursal;
    o[QStringLiteral("gsSucursal")] = G::gsSucursal;
    o[QStringLiteral("gnIdUsuarioGrupo")] = G::gnIdUsuarioGrupo;
    o[QStringLiteral("gbAccesoInterSuc")] = G::gbAccesoInterSuc;
    o[QStringLiteral("gbAccesoInterUsr")] = G::gbAccesoInterUsr;
    o[QStringLiteral("gbExpandedForms")] = G::gbExpandedForms;
    o[QStringLiteral("gbGridDblClickForEdit")] = G::gbGridDblClickForEdit;
    o[QStringLiteral("gbReturnIsTab")] = G::gbReturnIsTab;
    o[QStringLiteral("gbColsToGdSize")] = G::gbColsToGdSize;
    o[QStringLiteral("field3")] = G::CommandField(3);
    o[QStringLiteral("ftpForErrors")] = LibraryState::instance().ftpForErrors;
    o[QStringLiteral("mailServer")] = LibraryState::instance().mailDefaults.server;
    o[QStringLiteral("secretVariable")] = qEnvironmentVariableIsSet("ORVELA_SECRET_FD");
    const QString path = folder + QLatin1Char('/') + G::ProgramName() + QLatin1Char('.')
                         + QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".json");
    QFile file(path + QStringLiteral(".part"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(o).toJson());
        file.close();
        QFile::rename(path + QStringLiteral(".part"), path);
    }
}

// Ends the program once the watched screen has been painted.
class PaintWatch : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { G::EndProgram(0); });
        return QObject::eventFilter(watched, event);
    }
};

void grabHostLater()
{
    QTimer::singleShot(800, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("Mainform"))
                window->grab().save(qEnvironmentVariable("ORVELA_TEST_GRAB"));
        }
        G::EndProgram(0);
    });
}

// A small main screen on the screen base: the search box over the fixture's
// pets and the standard status bar.
class Prueba : public ScreenWidget
{
protected:
    void Form_Activate() override { G::SetupStatusBar(frm()); }
};

QWidget* testScreen()
{
    auto* screen = new Prueba;
    screen->setObjectName(QStringLiteral("Prueba"));
    screen->setWindowTitle(G::Ado().Translate(QStringLiteral("Mascota")));
    auto* layout = new QFormLayout(screen);
    auto* pet = new QComboBox(screen);
    pet->setObjectName(QStringLiteral("cboMascota"));
    pet->setEditable(true);
    auto* client = new QComboBox(screen);
    client->setObjectName(QStringLiteral("cboCliente"));
    client->setEditable(true);
    layout->addRow(G::Ado().Translate(QStringLiteral("Mascota")), pet);
    layout->addRow(G::Ado().Translate(QStringLiteral("Cliente")), client);
    auto* search = new CSearch(screen);
    search->Setup(screen, pet, client);
    if (setting("ORVELA_TEST_ACTION") == QLatin1String("painted"))
        screen->installEventFilter(new PaintWatch(screen));
    return screen;
}

void afterStartUp()
{
    writeReport();
    const QString action = setting("ORVELA_TEST_ACTION");
    if (action == QLatin1String("wait") || action == QLatin1String("painted"))
        return;
    if (action == QLatin1String("endinloop")) {
        // Ends from inside the event loop, with the host window shown.
        QTimer::singleShot(100, [] { G::EndProgram(3); });
        return;
    }
    if (action == QLatin1String("grab")) {
        grabHostLater();
        return;
    }
    if (action == QLatin1String("shellmod")) {
        G::ShellMod(setting("ORVELA_TEST_MODULE"), setting("ORVELA_TEST_ARGS"));
        G::EndProgram(0);
    }
    if (action == QLatin1String("reiniciar"))
        G::Reiniciar(true, false);
    if (action != QLatin1String("show"))
        G::EndProgram(0);
}

} // namespace

int main(int argc, char** argv)
{
    return L::Main(argc, argv, testScreen, afterStartUp);
}
