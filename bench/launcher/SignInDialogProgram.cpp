// The launcher's start up to its sign-in dialog painted: the same routine
// (update check, G.Init) and the same dialog as the program, then the end.
#include "SignIn.h"
#include "Splash.h"

#include "G.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

class EndOnPaint : public QObject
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    L::IniciarLauncher();
    Splash splash;
    splash.installEventFilter(new EndOnPaint(&splash));
    splash.exec();
    return 0;
}
