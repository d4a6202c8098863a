/*
 * Starts the program through L::Main, with a factory that creates the Videos screen.
 */
#include "Videos.h"

#include "L.h"

int main(int argc, char** argv)
{
    return L::Main(argc, argv, []() -> QWidget* { return new Videos; });
}
