// A second program taking numbers from a counter, for the tests of its
// exclusion between processes: opens the database of its arguments (engine,
// data source, user; the password comes in ORVELA_TEST_PASSWORD), waits for
// the file of its last argument to exist so that both takers start
// together, takes the given count of numbers of "Factura" of branch 0 and
// prints each on a line of its own.
#include "GCounters.h"

#include "G.h"

#include "CAdo.h"
#include "Notice.h"
#include "Q4Error.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        return 2;
    CAdo& ado = G::Ado();
    if (!ado.Setup(qint16(args.at(1).toInt()), args.at(2), args.at(3), qEnvironmentVariable("ORVELA_TEST_PASSWORD")))
        return 3;
    ado.setLang(QStringLiteral("es"));
    Notice::setUnattendedAnswer(QMessageBox::Yes);
    G::gnIdSucursal = 0;
    const int count = args.at(4).toInt();
    while (!QFile::exists(args.at(5)))
        QThread::msleep(5);
    try {
        for (int i = 0; i < count; ++i)
            std::printf("%d\n", G::IncreaseCounter(QStringLiteral("Factura")));
    } catch (const Q4Error& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.Description()));
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
