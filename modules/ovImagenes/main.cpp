#include "Listado.h"

#include "ImagenesSql.h"

#include "G.h"
#include "L.h"

namespace {

// The program works on one pet: without one (a pet card not saved yet) it
// says so and ends.
void readPet()
{
    G::gnIdMascota = ImagenesSql::PetOf(G::CommandField(3));
    if (G::gnIdMascota != 0)
        return;
    G::Msg(G::msg_Info,
           QStringLiteral("No puede ingresar a este módulo sin haber guardado previamente la ficha de la mascota"));
    G::EndProgram(0);
}

} // namespace

int main(int argc, char** argv)
{
    return L::Main(argc, argv, []() -> QWidget* { return new Listado; }, readPet);
}
