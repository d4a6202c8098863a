#pragma once

// The SQLite interface of the Jet pieces (collation, functions, LIKE). Built
// into the run-time loadable extension, every call goes through the routine
// table the loading program hands over, so the extension also works in a
// program linked to its own copy of SQLite.
#ifdef OV_SQLITE_LOADABLE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
