#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long fuzzing session: builds the libFuzzer targets of the file readers and runs
# each for a given number of seconds (default 600) over its seed corpus, all in
# parallel. Findings land in build-fuzz/findings/<target>/; the corpus in the
# repository is only read. MIRELDA_FUZZ_BIN names a folder of targets built
# already, and then nothing is installed or built.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${MIRELDA_BUILD_DIR:-build}-fuzz"
if [ -z "${MIRELDA_FUZZ_BIN:-}" ]; then
    bash scripts/setup.sh clang libclang-rt-14-dev
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRELDA_FUZZ=ON
    cmake --build "$build"
fi
bin="${MIRELDA_FUZZ_BIN:-$build/fuzz}"
# The same scratch folder as the test run's fuzz step.
# shellcheck source=tests/fuzz/in_memory_scratch.sh
. tests/fuzz/in_memory_scratch.sh
# A target that dies leaves the files it meant to remove at its end; they
# all go into one folder of this session's, removed however it ends.
scratch_root="$(mktemp -d "${TMPDIR:-/tmp}/mirelda-fuzz.XXXXXX")"
export TMPDIR="$scratch_root"
pids=()
stop_targets() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap 'stop_targets; rm -rf "$scratch_root"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for target in fuzz_saved_game fuzz_results fuzz_settings fuzz_tile_set; do
    findings="$build/findings/$target"
    scratch="$build/scratch/$target"
    mkdir -p "$findings" "$scratch"
    QT_QPA_PLATFORM=offscreen "$bin/$target" -max_total_time="$seconds" -max_len=80000 \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" \
        "$scratch" "tests/fuzz/corpus/$target" > "$build/findings/$target.log" 2>&1 &
    pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in fuzz_saved_game fuzz_results fuzz_settings fuzz_tile_set; do
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$build/findings/$target.log" | awk '{print $2}') inputs," \
         "$(find "$build/findings/$target" -type f | wc -l) findings"
done
exit "$status"
