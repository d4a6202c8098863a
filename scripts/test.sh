#!/usr/bin/env bash
# Builds everything and runs every test in parallel, the server-engine tests
# against a throwaway PostgreSQL cluster that is stopped again in any case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

source scripts/pg-cluster.sh
trap pg_cluster_stop EXIT
pg_cluster_start

export QT_QPA_PLATFORM=offscreen
ctest --preset default -j "$(nproc)" "$@"
