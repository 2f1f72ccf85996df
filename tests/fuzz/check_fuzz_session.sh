#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/fuzz.sh over stand-in targets that note the scratch folder
# they were started with: the long session must give each target the
# in-memory scratch folder the test run's fuzz step gives it.
set -euo pipefail
source_dir="$1"
if ! { [ -d /dev/shm ] && [ -w /dev/shm ]; }; then
    echo "SKIPPED: this system has no writable /dev/shm"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
targets="fuzz_saved_game fuzz_results fuzz_settings fuzz_tile_set"
mkdir "$work/bin"
for target in $targets; do
    cat > "$work/bin/$target" <<STANDIN
#!/bin/sh
echo "\${TMPDIR:-unset}" > "$work/$target.scratch"
echo "stat::number_of_executed_units: 1"
STANDIN
    chmod +x "$work/bin/$target"
done
MIRELDA_FUZZ_BIN="$work/bin" MIRELDA_BUILD_DIR="$work/build" bash "$source_dir/scripts/fuzz.sh" 1
status=0
for target in $targets; do
    scratch="$(cat "$work/$target.scratch")"
    if [ "$scratch" != /dev/shm ]; then
        echo "$target ran with TMPDIR=$scratch instead of /dev/shm"
        status=1
    fi
done
exit "$status"
