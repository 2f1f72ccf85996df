#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite
# headless. MIRELDA_BUILD_DIR and MIRELDA_CMAKE_ARGS choose another build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${MIRELDA_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${MIRELDA_CMAKE_ARGS:-}
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
