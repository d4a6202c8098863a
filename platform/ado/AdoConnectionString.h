#pragma once

#include "AdoEngine.h"

#include <QString>

// Reads a "key=value;key=value" connection string: keys without regard to
// case, values optionally quoted with " or '. Jet strings give the database
// file as Data Source; SQL Server strings give the catalog and the server.
AdoConnectParams parseConnectionString(const QString& connectionString);

// The provider families the connection knows.
enum class AdoProviderKind { Jet, SqlServer, Unknown };
AdoProviderKind providerKind(const QString& provider);
