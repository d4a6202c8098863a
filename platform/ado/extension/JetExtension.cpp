// The entry point SQLite calls when a program loads the extension: the Jet
// collation, functions and LIKE that the suite registers on its own
// connections, so that a stored definition naming them works in any tool.

#include "JetCollation.h"
#include "JetFunctions.h"
#include "JetLikePattern.h"

#include "SqliteApi.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** errorMessage,
                                                                            const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    int rc = JetCollation::registerOwnedOn(db);
    if (rc == SQLITE_OK)
        rc = JetFunctions::registerOn(db);
    if (rc == SQLITE_OK)
        rc = JetLikePattern::registerOn(db);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("the Jet collation and functions could not be registered (%d)", rc);
    return rc;
}
