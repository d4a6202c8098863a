// A program of the suite for the message tests: it registers, lets windows
// listen under the captions given, records every text it stores and may
// send one text itself.
//
//   --listen C          a window with caption C listens (may be repeated)
//   --received-file F   appends every text stored, one per line
//   --send C T          sends T to the window with caption C once registered
//   --result-file F     writes "stored" or "refused" for the text sent

#include "SuiteProgram.h"
#include "SuiteWindows.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

void appendLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    SuiteProgram* program = SuiteProgram::registerThisProgram(QStringLiteral("Messenger"));

    std::vector<std::unique_ptr<QWidget>> windows;
    QString receivedFile;
    QString resultFile;
    QStringList toSend;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        if (option == QLatin1String("--listen") && i + 1 < arguments.size()) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->setWindowTitle(arguments.at(++i));
            program->listenForMessages(windows.back().get());
        } else if (option == QLatin1String("--received-file") && i + 1 < arguments.size()) {
            receivedFile = arguments.at(++i);
        } else if (option == QLatin1String("--result-file") && i + 1 < arguments.size()) {
            resultFile = arguments.at(++i);
        } else if (option == QLatin1String("--send") && i + 2 < arguments.size()) {
            toSend = arguments.mid(i + 1, 2);
            i += 2;
        }
    }
    QObject::connect(program, &SuiteProgram::messageReceived,
                     [receivedFile](const QString& text) { appendLine(receivedFile, text); });
    if (!toSend.isEmpty()) {
        QTimer::singleShot(0, [toSend, resultFile] {
            const bool stored = SuiteWindows::sendMessage(toSend.at(0), toSend.at(1));
            appendLine(resultFile, stored ? QStringLiteral("stored") : QStringLiteral("refused"));
        });
    }
    return app.exec();
}
