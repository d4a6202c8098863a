// A stand-in for a program of the suite, started by the process and window
// tests: it registers its main window under a title and runs until it is
// asked to close.
//
//   --title T           the main window's title
//   --args-file F       writes the arguments it received, one JSON array
//   --activated-file F  appends "activated" for every activation request
//   --state-file F      appends the main window's state on every change
//   --exit-after-ms N   ends by itself after N ms
//   --exit-code N       the exit code when it ends by itself
//   --title-later T     changes its title to T 200 ms after start
// Anything else is only recorded.

#include "SuiteProgram.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTimer>

namespace {

QString optionValue(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

void appendLine(const QString& path, const QByteArray& line)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

QByteArray stateName(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return "minimized";
    if (state & Qt::WindowMaximized)
        return "maximized";
    return "normal";
}

class MainWindow : public QMainWindow
{
public:
    explicit MainWindow(QString stateFile) : m_stateFile(std::move(stateFile)) {}

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            appendLine(m_stateFile, stateName(windowState()));
        QMainWindow::changeEvent(event);
    }

private:
    QString m_stateFile;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);

    const QString argsFile = optionValue(arguments, QStringLiteral("--args-file"));
    if (!argsFile.isEmpty()) {
        QFile file(argsFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
    }

    MainWindow window(optionValue(arguments, QStringLiteral("--state-file")));
    window.setWindowTitle(optionValue(arguments, QStringLiteral("--title")));
    SuiteProgram* program = SuiteProgram::registerThisProgram(window.windowTitle(), &window);

    const QString activatedFile = optionValue(arguments, QStringLiteral("--activated-file"));
    QObject::connect(program, &SuiteProgram::activationRequested, [activatedFile] {
        appendLine(activatedFile, "activated");
    });

    const QString laterTitle = optionValue(arguments, QStringLiteral("--title-later"));
    if (!laterTitle.isEmpty())
        QTimer::singleShot(200, &window, [&window, laterTitle] { window.setWindowTitle(laterTitle); });

    const QString exitAfter = optionValue(arguments, QStringLiteral("--exit-after-ms"));
    const int exitCode = optionValue(arguments, QStringLiteral("--exit-code")).toInt();
    if (!exitAfter.isEmpty())
        QTimer::singleShot(exitAfter.toInt(), &app, [exitCode] { QCoreApplication::exit(exitCode); });

    window.show();
    return app.exec();
}
