#include "TraspasoDatos.h"

#include "G.h"
#include "L.h"

#include "CAdo.h"

int main(int argc, char** argv)
{
    return L::Main(
        argc, argv, []() -> QWidget* { return new TraspasoDatos; },
        []() {
            // The copy goes into the server database: on the embedded one
            // there is nothing to copy into, and no window is shown.
            if (G::Ado().Engine() == 0) {
                G::Msg(G::msg_Info, QStringLiteral("Este módulo sólo puede ejecutarse con conexión a Sql-Server."));
                G::EndProgram(0);
            }
        });
}
