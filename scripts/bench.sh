#!/usr/bin/env bash
# Installs what is missing, builds a Release build and runs every benchmark
# headless, each figure beside its floor measured in the same run.
# MIRELDA_BENCH_BUILD_DIR chooses another build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${MIRELDA_BENCH_BUILD_DIR:-build-bench}"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target bench_startup bench_game bench_memory bench_results bench_chart launch_mirelda
    launch_empty

echo "# machine: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1), $(nproc) cores," \
     "$(free -m | awk '/^Mem:/ { printf "%.1f GiB", $2 / 1024 }') RAM"
status=0
for name in bench_startup bench_game bench_memory bench_results bench_chart; do
    echo "## $name"
    # The platform's notices on stderr are not figures; a failure still shows.
    "$build/bench/$name" 2> >(grep -vE "XDG_RUNTIME_DIR|propagateSizeHints" >&2) || status=1
done
exit "$status"
