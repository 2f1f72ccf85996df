#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything, runs the whole test suite
# headless, then runs every file reader's fuzz target over its seed corpus.
# MIRELDA_BUILD_DIR and MIRELDA_CMAKE_ARGS choose another build;
# MIRELDA_SKIP_FUZZ=1 leaves the fuzz targets out; MIRELDA_JOBS caps the
# parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# Besides what building and playing need: Qt's private headers and the
# accessibility bus with Orca and its speech for the screen-reader tests,
# clang for the fuzz targets, the AppStream, desktop-entry and manual-page
# checkers, the time zones, Weston for the Wayland test, and dpkg-dev and
# lintian for the package test.
bash scripts/setup.sh qt6-base-private-dev xvfb dbus-daemon dbus-bin at-spi2-core python3-pyatspi orca speech-dispatcher \
    clang libclang-rt-14-dev appstream desktop-file-utils man-db tzdata weston dpkg-dev lintian
build="${MIRELDA_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
jobs="${MIRELDA_JOBS:-$(nproc)}"

# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${MIRELDA_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [ "${MIRELDA_SKIP_FUZZ:-0}" != 1 ]; then
    CXX=clang++ cmake -S . -B "$build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELDA_FUZZ=ON
    cmake --build "$build-fuzz" -j "$jobs"
    # One target at a time, each announced: a target runs for many seconds
    # without a word of its own.
    targets="$(ctest --test-dir "$build-fuzz" -N | sed -n 's/^ *Test *#[0-9]*: *//p')"
    for target in $targets; do
        echo "Fuzzing $target over tests/fuzz/corpus/$target ..."
        ctest --test-dir "$build-fuzz" --output-on-failure -R "^$target\$"
    done
fi
