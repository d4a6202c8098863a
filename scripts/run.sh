#!/usr/bin/env bash
# Builds the suite and installs a demo root folder "Orvela" with its ini file
# and an embedded database, then runs the suite from it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

demo=${ORVELA_DEMO_ROOT:-$root/build/demo/Orvela}
cmake --install build/default --prefix "$demo" >/dev/null
data="$demo/Data"
mkdir -p "$data"
if [ ! -f "$data/Orvela.ini" ]; then
    cat > "$data/Orvela.ini" <<INI
[Database]
Engine=0
DataPath=$data
INI
fi
if [ ! -f "$data/Orvela.mdb" ]; then
    /usr/bin/python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("PRAGMA journal_mode=WAL"); c.close()' "$data/Orvela.mdb"
fi
echo "Orvela is installed in $demo"
echo "  ini file: $data/Orvela.ini"
echo "  database: $data/Orvela.mdb (embedded engine)"
