#pragma once

// The program's one wait cursor: shown while any long work says so and
// gone with the first "done". Never a stack of cursors, so a progress that
// ends twice or never starts leaves the pointer right.
namespace BusyCursor {

void set(bool busy);
bool isShown();

} // namespace BusyCursor
