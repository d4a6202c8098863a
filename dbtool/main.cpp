#include "L.h"

#include <QApplication>
#include <QStringList>

namespace {

// The unattended upgrade and the fill mode of installers need no window:
// on a machine without a display they run on the offscreen platform instead
// of failing to start (and a question there is answered No).
void preferOffscreenWithoutDisplay(int argc, char** argv)
{
    const bool unattended = argc > 1 && (QByteArray(argv[1]).startsWith("U:") || QByteArray(argv[1]).startsWith("F:"));
    if (unattended && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv)
{
    preferOffscreenWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    // The tool reads its command line whole, as one text.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    return L::Main(commandLine, QCoreApplication::applicationDirPath());
}
