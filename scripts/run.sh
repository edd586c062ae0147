#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the working folder ./work
# (created on first use; its data folder DATA is created with the starting rows).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
mkdir -p work
cd work
exec ../build/app/tavro "$@"
