// The transfer tool as an installed program runs it, with its start button
// pressed once the window is up: G.Init on the root's ini file, the host
// window with the tool's window, a click on IniciarTraspaso_BT, and the
// exit code 0 when the status bar ends with the closing notice, 3 otherwise
// (the notice it showed on the standard error output).

#include "TraspasoDatos.h"

#include "G.h"
#include "L.h"
#include "Mainform.h"

#include "CAdo.h"
#include "Frm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    G::gsCommandLine = L::CommandLineOf(QCoreApplication::arguments());
    G::Init();
    if (G::Ado().Engine() == 0)
        return 4;
    Mainform host([]() -> QWidget* { return new TraspasoDatos; });
    host.show();
    QElapsedTimer elapsed;
    elapsed.start();
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = host.findChild<TraspasoDatos*>();
        if (!window || !window->isLoaded())
            return;
        auto* button = window->findChild<QWidget*>(QStringLiteral("IniciarTraspaso_BT"));
        if (!pressed && button) {
            pressed = true;
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        const QString notice = window->frm()->Sb_PanelText_Get(1).trimmed();
        if (notice == G::Ado().Translate(QStringLiteral("La información ha sido traspasada.")))
            app.exit(0);
        else if (elapsed.elapsed() > 60000)
            app.exit(3);
    });
    poll.start(50);
    return app.exec();
}
