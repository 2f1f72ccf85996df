# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install and package checks: failures counted and said, a
# scratch folder removed at the end with any program left running, the
# installed tree's state, and the installed command run as a player with a
# fresh home. The caller sets root, the installed tree.
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
check() { local what="$1"; shift; "$@" || fail "$what"; }

scratch="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
# Readable by the unprivileged player.
chmod 755 "$scratch"

# The tree as it is: every path with its size, mode and content.
tree_state() { (cd "$root" && find . -printf '%p %s %m %l\n' | sort && find . -type f -exec sha1sum {} + | sort); }
# Plays every case with the command; the tree must stay as it was, or what fails.
play_all_keeping_tree() {
    local command_path="$1" what="$2"
    tree_state >"$scratch/tree.before"
    play_all "$command_path"
    tree_state >"$scratch/tree.after"
    diff -u "$scratch/tree.before" "$scratch/tree.after" >&2 || fail "$what"
}
# Ends the check: how many of its kind failed, or the line that says it held.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures $1 checks failed" >&2
        exit 1
    fi
    echo "$2"
}
# Starts the installed command as a player (setpriv arguments before it),
# waits for the start-up to write the Default tile set at home, then ends it
# with SIGTERM, as a session end does, and checks what it kept.
play() {
    local who="$1" home="$2" command_path="$3"
    shift 3
    mkdir -p "$home"
    [ "$who" = unprivileged ] && chown 65534:65534 "$home"
    # A clean environment but the sanitizers' options of a sanitizer build.
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        "$@" "$root$command_path" >"$scratch/$who.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local data="$home/.local/share/Mirelda"
    for _ in $(seq 600); do
        [ -f "$data/TileSet/Default/TileF.bmp" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    check "$who: the Default tile set is written at home ($data/TileSet/Default)" \
        test -f "$data/TileSet/Default/TileF.bmp"
    check "$who: the program holds its folder's lock" test -f "$data/.Mirelda.lock"
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    local status=$?
    check "$who: the program ends cleanly on SIGTERM (exit status $status)" test "$status" -eq 0
    check "$who: the settings are kept at home ($data/Mirelda.ini)" test -f "$data/Mirelda.ini"
    check "$who: the lock is given back" test ! -e "$data/.Mirelda.lock"
    if [ -s "$scratch/$who.log" ] && grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints "$scratch/$who.log" | grep -q .; then
        echo "$who: the program said:" >&2
        cat "$scratch/$who.log" >&2
    fi
}

# The command as an unprivileged player and as root when run as root, else
# as the user running the check.
play_all() {
    local command_path="$1"
    if [ "$(id -u)" -eq 0 ]; then
        play unprivileged "$scratch/home-nobody" "$command_path" setpriv --reuid=65534 --regid=65534 --clear-groups
        play root "$scratch/home-root" "$command_path"
    else
        play user "$scratch/home-user" "$command_path"
    fi
}
