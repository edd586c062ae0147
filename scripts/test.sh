#!/usr/bin/env bash
# Installs what is missing, builds once and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
# A test that fails is run once more and reported with both outcomes in its output: one rare
# failure of the multi-process posting test was seen under load and not reproduced since.
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2
