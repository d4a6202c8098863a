/*
 * Hands L::Main a factory for the Sesiones screen and a step that stores the pet from command-line
 * field 3.
 */
#include "PeluqueriaArgs.h"
#include "Sesiones.h"

#include "G.h"
#include "L.h"

int main(int argc, char** argv)
{
    return L::Main(
        argc, argv, []() -> QWidget* { return new Sesiones; },
        []() { G::gnIdMascota = PeluqueriaArgs::PetOf(G::CommandField(3)); });
}
