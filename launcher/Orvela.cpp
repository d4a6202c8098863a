/*
 * Runs the launcher from start to exit code. Orvela prepares the globals, shows the splash dialog,
 * checks the user and only then opens the menu. A Q4Error on the way is shown as a notice and
 * leaves the code at 1; both paths then wipe the password.
 */
#include "Menu.h"
#include "SignIn.h"
#include "Splash.h"
#include "Update.h"

#include "G.h"
#include "L.h"
#include "Mainform.h"

#include "Notice.h"
#include "Q4Error.h"
#include "SuiteProgram.h"
#include "SuiteRoot.h"

#include <QApplication>

#include <sodium.h>

namespace {

// The session's password lives in memory only, and not beyond the program.
void wipeSessionPassword()
{
    // The characters are overwritten before clear(), which would release the buffer with its
    // content intact. The length is in bytes: 8 characters make 16.
    G::gsPassword.detach();
    sodium_memzero(G::gsPassword.data(), size_t(G::gsPassword.size()) * sizeof(QChar));
    G::gsPassword.clear();
}

int runMenu(QApplication& app)
{
    Mainform mainform([] { return new Menu; });
    SuiteProgram::registerThisProgram(mainform.windowTitle(), &mainform);
    mainform.show();
    const int code = app.exec();
    // The registration holds a pointer to the local mainform, so it is withdrawn before that
    // object is destroyed.
    SuiteProgram::unregisterThisProgram();
    return code;
}

} // namespace

namespace L {

void IniciarLauncher()
{
    G::gsCommandLine = CommandLineOf(QCoreApplication::arguments());
    Update::VerifyUpdate(SuiteRoot::OfRunningProgram());
    G::Init();
}

int Orvela(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVELA_LAUNCHER_VERSION));
    int code = 1;
    try {
        IniciarLauncher();
        {
            Splash splash;
            if (splash.exec() != QDialog::Accepted)
                G::EndProgram(0);
        }
        ValidarUsuario();
        code = runMenu(app);
    } catch (const Q4Error& e) {
        Notice::show(QMessageBox::Warning, QStringLiteral("ERROR"), e.Description());
    }
    wipeSessionPassword();
    return code;
}

} // namespace L
