/*
 * Starts the program through L::Main, handing it one callback that makes the window and another
 * that reads command-line fields 3 and 4 into globals.
 */
#include "Consultas.h"
#include "GConsultas.h"

#include "G.h"
#include "L.h"

#include "CUniversal.h"

int main(int argc, char** argv)
{
    return L::Main(
        argc, argv, []() -> QWidget* { return new Consultas; },
        []() {
            CUniversal& u = G::Universal();
            G::gnIdMascota = u.Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), 3).trimmed().toInt();
            G::gnIdConsultaInicio = u.Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), 4).trimmed().toInt();
        });
}
