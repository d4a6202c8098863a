# Sourced by the test script: a throwaway PostgreSQL cluster in a temporary
# folder, listening on a free port of 127.0.0.1 only.

pg_bindir() {
    local d
    for d in /usr/lib/postgresql/*/bin; do
        if [ -x "$d/initdb" ]; then echo "$d"; fi
    done | sort -V | tail -n 1
}

# Runs a PostgreSQL tool as the cluster's owner (the server refuses root).
pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

pg_cluster_start() {
    PG_CLUSTER_DIR=$(mktemp -d /tmp/orvela-pg.XXXXXX)
    local bindir
    bindir=$(pg_bindir)
    if [ -z "$bindir" ]; then
        echo "PostgreSQL server binaries not found" >&2
        return 1
    fi
    PG_BINDIR=$bindir
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$PG_CLUSTER_DIR"
    fi
    chmod 700 "$PG_CLUSTER_DIR"
    local pwfile="$PG_CLUSTER_DIR/pw"
    ORVELA_TEST_PG_USER=orvela_test
    ORVELA_TEST_PG_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    ORVELA_TEST_PG_HOST=127.0.0.1
    ORVELA_TEST_PG_PORT=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    (umask 077; printf '%s\n' "$ORVELA_TEST_PG_PASSWORD" > "$pwfile")
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$pwfile"; fi
    pg_as_owner "$bindir/initdb" -D "$PG_CLUSTER_DIR/data" -U "$ORVELA_TEST_PG_USER" --pwfile="$pwfile" \
        -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_CLUSTER_DIR/initdb.log" 2>&1 \
        || { cat "$PG_CLUSTER_DIR/initdb.log" >&2; return 1; }
    rm -f "$pwfile"
    pg_as_owner "$bindir/pg_ctl" -D "$PG_CLUSTER_DIR/data" -l "$PG_CLUSTER_DIR/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $ORVELA_TEST_PG_PORT -k $PG_CLUSTER_DIR -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
        start >/dev/null || { cat "$PG_CLUSTER_DIR/server.log" >&2; return 1; }
    export ORVELA_TEST_PG_USER ORVELA_TEST_PG_PASSWORD ORVELA_TEST_PG_HOST ORVELA_TEST_PG_PORT PG_BINDIR
}

pg_cluster_stop() {
    if [ -n "${PG_CLUSTER_DIR:-}" ] && [ -d "$PG_CLUSTER_DIR/data" ]; then
        pg_as_owner "$PG_BINDIR/pg_ctl" -D "$PG_CLUSTER_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    if [ -n "${PG_CLUSTER_DIR:-}" ]; then
        rm -rf "$PG_CLUSTER_DIR"
    fi
    PG_CLUSTER_DIR=
}
