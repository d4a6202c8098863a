#!/usr/bin/env bash
# Builds the suite and installs a demo root folder "Orvela" with its ini file
# and an embedded database made by the database tool.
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
[Console]
User=Admin
INI
fi
# The database tool creates the embedded database with the whole schema and
# the initial data: the Spanish set unless the user's language is English.
if [ ! -f "$data/Orvela.mdb" ]; then
    user_locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}
    case "$user_locale" in
        en*) data_locale=$user_locale ;;
        *) data_locale=es_ES.UTF-8 ;;
    esac
    LC_ALL=$data_locale QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ORVELA_DBUPGRADE_NOBOX=1 \
        "$demo/Exe/DbUpgrade" F:
fi
echo "Orvela is installed in $demo"
echo "  ini file: $data/Orvela.ini"
echo "  database: $data/Orvela.mdb (embedded engine)"

# The launcher on the demo root, where Admin signs in without a password.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$demo/Exe/Orvela"
fi
echo "No display: start the launcher with $demo/Exe/Orvela (or xvfb-run -a $demo/Exe/Orvela)"
