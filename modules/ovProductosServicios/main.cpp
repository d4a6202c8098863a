#include "GProductosServicios.h"
#include "ProductosServicios.h"

#include "G.h"
#include "L.h"

#include "CUniversal.h"

int main(int argc, char** argv)
{
    return L::Main(
        argc, argv, []() -> QWidget* { return new ProductosServicios; },
        []() {
            G::gnIdProductoServicio =
                G::Universal().Str_SplitAndGet(G::gsCommandLine, QStringLiteral("|"), 3).trimmed().toInt();
        });
}
