#pragma once

#include <QString>

struct pg_conn;

// The server's address as the suite writes a server name: "host",
// "host,port", "host:port", "[v6]:port"; an instance name after "\" and the
// "tcp:" prefix are dropped. An empty name, ".", "(local)" and this
// computer's own name are localhost, over TCP.
struct PgServerAddress
{
    QString host;
    QString port;  // empty: the default port

    static PgServerAddress parse(const QString& server);
};

// Drives a connection started with PQconnectStartParams to its end; false
// when it failed or took longer than the time-out.
bool pgWaitForConnection(pg_conn* connection, int timeoutSeconds = 15);

// The SQLSTATE and primary text of the server's error in libpq's verbose
// message of a failed connection (libpq keeps no result for it); without a
// server error the text is libpq's own message.
struct PgConnectFailure
{
    QString sqlState;
    QString message;
};
PgConnectFailure pgConnectFailure(pg_conn* connection);
