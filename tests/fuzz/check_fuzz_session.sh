#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scripts/fuzz.sh over stand-in targets that note the scratch folder
# they were started with and leave a file in it, one of them dying as a
# target with a finding does: the long session must give each target a
# scratch folder in memory, as the test run's fuzz step does, report the
# finding, and leave no scratch folder behind.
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
echo left > "\$TMPDIR/$target.left"
echo "stat::number_of_executed_units: 1"
[ "$target" != fuzz_tile_set ] || kill -ABRT \$\$
STANDIN
    chmod +x "$work/bin/$target"
done
session=0
MIRELDA_FUZZ_BIN="$work/bin" MIRELDA_BUILD_DIR="$work/build" bash "$source_dir/scripts/fuzz.sh" 1 || session=$?
status=0
if [ "$session" != 1 ]; then
    echo "the session ended with status $session, not 1, after a target died"
    status=1
fi
for target in $targets; do
    scratch="$(cat "$work/$target.scratch")"
    case "$scratch" in
    /dev/shm/?*)
        if [ -e "$scratch" ]; then
            echo "$target's scratch folder $scratch is left behind"
            status=1
        fi
        ;;
    *)
        # Only the session's own folder is ever removed, never a shared one.
        echo "$target ran with TMPDIR=$scratch instead of a folder of its own in /dev/shm"
        rm -f "$scratch/$target.left"
        status=1
        ;;
    esac
done
exit "$status"
