#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the working folder ./work
# (created on first use with its help folder HELP; its data folder DATA is created with the
# starting rows).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# The help folder receives the copy of the log at exit; without it every exit reports an error.
mkdir -p work/HELP
cd work
exec ../build/app/tavro "$@"
