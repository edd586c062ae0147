#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; skips those present.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-translations-l10n
    libsqlite3-dev libzip-dev libcurl4-openssl-dev libssl-dev libicu-dev libgcab-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth poppler-utils python3-xlrd python3-dbfread python3-pyftpdlib
    fonts-dejavu-core xdg-utils libreoffice-writer-nogui
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
