#include "SignIn.h"

int main(int argc, char** argv)
{
    return L::Orvela(argc, argv);
}
