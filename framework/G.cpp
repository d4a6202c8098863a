#include "G.h"

#include "CardLock.h"

#include "CAdo.h"
#include "CEntry.h"
#include "CUniversal.h"
#include "SuiteProgram.h"

#include "Q4Controls/CEntry.h"
#include "Q4Controls/Forms.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

G::EndHandler& endHandler()
{
    static G::EndHandler handler;
    return handler;
}

} // namespace

namespace G {

CUniversal& Universal()
{
    static CUniversal universal;
    return universal;
}

CAdo& Ado()
{
    static CAdo* ado = new CAdo(QCoreApplication::instance());
    return *ado;
}

CEntry& Entry()
{
    static CEntry entry;
    return entry;
}

Q4Controls::CEntry& ControlsEntry()
{
    static Q4Controls::CEntry entry;
    return entry;
}

Q4Controls::Forms& Forms()
{
    static auto* forms = new Q4Controls::Forms(QCoreApplication::instance());
    return *forms;
}

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString CommandField(qint16 n)
{
    return Universal().Str_SplitAndGet(gsCommandLine, QStringLiteral("|"), n);
}

void setEndHandler(EndHandler handler)
{
    endHandler() = std::move(handler);
}

void EndProgram(int nExitCode)
{
    // The program leaves without closing its windows: the cards' record
    // locks are given back here, while the connection is open.
    CardLock::ReleaseAll();
    if (endHandler())
        endHandler()(nExitCode);
    // The database is closed before the process goes, so the embedded file
    // is left checkpointed and the server session ends at once.
    if (AdoConnection* connection = Ado().GetConnection()) {
        try {
            if (connection->State() != 0)
                connection->Close();
        } catch (const std::exception&) {
            // The process ends anyway; the engine recovers an unclosed file.
        }
    }
    SuiteProgram::unregisterThisProgram();
    // The program may end from inside its event loop, with its windows and
    // the application object alive: the process goes without running the
    // library's static destructors under them.
    std::fflush(nullptr);
    std::_Exit(nExitCode);
}

} // namespace G
