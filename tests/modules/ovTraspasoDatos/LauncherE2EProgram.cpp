// The launcher as an installed program runs it, with its sign-in dialog
// filled in and its menu key pressed: the start-up on the root's ini file,
// the dialog's Entrar with the user and work date of the command line
// ORVELA_TEST_LAUNCHER_SIGNIN names ("<user>|<dd/mm/yyyy>|<menu letter>";
// the command line stays the launcher's own), the user's check, the menu in its
// host window and the letter pressed on it. It stays up until the program
// the letter started has written its report (ORVELA_TEST_REPORT_DIR), as a
// signed-in launcher would, then ends with 0; 3 when no report came, 4 when
// the dialog refused the sign-in.

#include "Menu.h"
#include "SignIn.h"
#include "Splash.h"

#include "G.h"
#include "Mainform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = qEnvironmentVariable("ORVELA_TEST_LAUNCHER_SIGNIN").split(QLatin1Char('|'));
    if (args.size() != 3 || args[2].isEmpty())
        return 2;
    L::IniciarLauncher();
    {
        Splash splash;
        splash.show();
        splash.txtNombreUsuario()->setText(args[0]);
        splash.txtFechaTrabajo()->setText(args[1]);
        splash.txtClave()->clear();
        splash.ButtonPressed(QStringLiteral("Entrar_BT"));
        if (splash.result() != QDialog::Accepted)
            return 4;
    }
    L::ValidarUsuario();
    Mainform host([] { return new Menu; });
    host.show();
    const QDir reports(qEnvironmentVariable("ORVELA_TEST_REPORT_DIR"));
    const QChar letter = args[2].at(0).toUpper();
    bool pressed = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = host.findChild<Menu*>();
        if (!menu)
            return;
        if (!pressed) {
            pressed = true;
            menu->TeclaPulsada(qint16(letter.unicode()), 0);
            return;
        }
        if (!reports.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty())
            app.exit(0);
        else if (elapsed.elapsed() > 60000)
            app.exit(3);
    });
    poll.start(50);
    return app.exec();
}
