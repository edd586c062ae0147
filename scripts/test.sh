#!/usr/bin/env bash
# Installs what is missing, checks the layers' includes, builds once and runs every test: first
# in the Release tree (build/), then again built with the address and undefined-behaviour
# sanitizers (build-asan/, the tests and the libraries they need only). Any failing test fails
# the run; nothing is retried.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# No file may include a header of a layer or framework group that stands on its own.
python3 scripts/check-layers.py
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
ctest --output-on-failure -j "$(nproc)" --timeout 300
