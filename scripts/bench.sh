#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds a Release build and runs every benchmark
# headless, each figure beside its floor measured in the same run.
# MIRELDA_BENCH_BUILD_DIR chooses another build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
# valgrind counts the start-up's instructions under callgrind.
bash scripts/setup.sh valgrind
build="${MIRELDA_BENCH_BUILD_DIR:-build-bench}"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target bench_startup bench_game bench_play bench_memory bench_results bench_resume bench_chart launch_mirelda \
    launch_floor launch_empty

# The start-up is also timed on a display server where Xvfb is installed
# and no display is given; everything else stays headless.
xvfb_pid=""
stop_xvfb() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    for n in $(seq 90 120); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
        if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; else stop_xvfb; xvfb_pid=""; fi
        break
    done
fi

echo "# machine: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1), $(nproc) cores," \
     "$(free -m | awk '/^Mem:/ { printf "%.1f GiB", $2 / 1024 }') RAM"
status=0
for name in bench_startup bench_game bench_play bench_memory bench_results bench_resume bench_chart; do
    echo "## $name"
    # The platform's notices on stderr are not figures; a failure still shows.
    "$build/bench/$name" 2> >(grep -vE "XDG_RUNTIME_DIR|propagateSizeHints" >&2) || status=1
done
exit "$status"
