#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need,
# only those that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config python3
    qt6-base-dev libgl-dev qt6-translations-l10n
    libsqlite3-dev libpq-dev postgresql postgresql-contrib
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-pyftpdlib python3-openssl openssl curl
    poppler-utils
    libquazip1-qt6-dev python3-aiosmtpd
    qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libsodium-dev fonts-liberation sqlite3
    xvfb xauth zip unzip
    qt6-multimedia-dev gstreamer1.0-plugins-good gstreamer1.0-libav
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
