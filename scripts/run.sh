#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it in the working folder ./work,
# created on first use with its help folder HELP and an empty data folder DATA, in which the
# first start makes the database with its starting rows. (The program itself never makes a
# data folder that is not there without asking: a missing one is usually a mistyped path or
# a network drive not connected.)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh tavro
# The help folder receives the copy of the log at exit; without it every exit reports an error.
mkdir -p work/HELP work/DATA
cd work
exec ../build/app/tavro "$@"
