#include "LibraryState.h"

LibraryState& LibraryState::instance()
{
    static LibraryState state;
    return state;
}
