#include "Configuracion.h"

#include "L.h"

int main(int argc, char** argv)
{
    // The settings program reads no field of its own.
    return L::Main(argc, argv, []() -> QWidget* { return new Configuracion; }, []() {});
}
