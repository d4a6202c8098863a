/*
 * Hands L::Main the catalogue screen's factory and a step storing command-line field 3, 0 when not
 * a number.
 */
#include "GProductosServicios.h"
#include "ProductosServicios.h"

#include "G.h"
#include "L.h"

int main(int argc, char** argv)
{
    return L::Main(
        argc, argv, []() -> QWidget* { return new ProductosServicios; },
        []() { G::gnIdProductoServicio = G::CommandField(3).trimmed().toInt(); });
}
