#include "SalaEspera.h"

#include "L.h"

// The waiting room takes no argument of its own: the working date of the
// command line is the day of its queue.
int main(int argc, char** argv)
{
    return L::Main(argc, argv, []() -> QWidget* { return new SalaEspera; });
}
