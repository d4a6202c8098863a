#include "GFacturacion.h"

#include "G.h"
#include "L.h"

#include "CUniversal.h"

int main(int argc, char** argv)
{
    // The host window shows no main screen until the invoicing screen is
    // registered here.
    return L::Main(
        argc, argv, []() -> QWidget* { return nullptr; },
        []() {
            CUniversal& u = G::Universal();
            G::gnIdMascota = u.Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), 3).trimmed().toInt();
            G::gnIdEmpleadoInicio = u.Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), 6).trimmed().toInt();
        });
}
