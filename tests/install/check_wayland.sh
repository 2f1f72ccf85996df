#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program on Wayland, under Weston's headless back end: it must give
# its window the desktop entry's app id, show it (a buffer attached to its
# surface), and end cleanly on SIGTERM. Exit 77 (skipped) only when Weston
# cannot start here.
# Argument: the program to run; it is copied into a folder of its own, which
# becomes its portable program folder.
set -uo pipefail
program="$1"
scratch="$(mktemp -d)"
weston_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    [ -n "$weston_pid" ] && kill -TERM "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

if ! command -v weston >/dev/null 2>&1; then
    echo "weston is not installed: skipped"
    exit 77
fi
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=mirelda-test
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    echo "weston could not start: skipped"
    cat "$scratch/weston.log"
    exit 77
fi

mkdir "$scratch/program"
cp "$program" "$scratch/program/Mirelda"
log="$scratch/client.log"
# Under the sanitizers: libwayland-client and the GL driver it loads keep
# allocations to the end of the process that are theirs, not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$scratch/program/Mirelda" >"$log" 2>&1 &
program_pid=$!
shown() {
    grep -q 'xdg_toplevel@[0-9]*\.set_app_id("hu.mirelda.Mirelda")' "$log" &&
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log"
}
for _ in $(seq 300); do
    shown && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
status=0
if ! grep -q 'set_app_id("hu.mirelda.Mirelda")' "$log"; then
    echo "FAILED: the window's app id is not hu.mirelda.Mirelda:" >&2
    grep 'set_app_id' "$log" >&2
    status=1
elif ! shown; then
    echo "FAILED: the window was not shown (no buffer attached to a surface)" >&2
    status=1
fi
kill -TERM "$program_pid" 2>/dev/null
wait "$program_pid"
ended=$?
program_pid=""
if [ "$ended" -ne 0 ]; then
    echo "FAILED: the program ended with status $ended on SIGTERM" >&2
    status=1
fi
if [ "$status" -ne 0 ]; then
    grep -v '^\[' "$log" | tail -20 >&2
    exit "$status"
fi
echo "shown on Wayland as hu.mirelda.Mirelda and ended cleanly on SIGTERM"
