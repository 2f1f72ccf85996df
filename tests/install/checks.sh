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
kept_records=()
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    restore_install_records
    rm -rf "$scratch"
}
trap cleanup EXIT
# Readable by the unprivileged player.
chmod 755 "$scratch"

# An install writes its manifest and the folders it made into the build
# folder; a check's installs must not take the place of the player's own
# install there, whose uninstall reads them. The caller sets build.
install_records=(install_manifest.txt install_folders.txt)
keep_install_records() {
    mkdir -p "$scratch/records"
    for record in "${install_records[@]}"; do
        [ -e "$build/$record" ] && cp -p "$build/$record" "$scratch/records/$record"
    done
    kept_records=(kept)
}
restore_install_records() {
    [ ${#kept_records[@]} -eq 0 ] && return
    for record in "${install_records[@]}"; do
        if [ -e "$scratch/records/$record" ]; then
            cp -p "$scratch/records/$record" "$build/$record"
        else
            rm -f "$build/$record"
        fi
    done
}

# Every file an install with prefix /usr holds, sorted, as Debian lays out
# its games: the program with its chart module and marker in the program's
# folder (the first argument) under the libraries', what is only read under
# /usr/share/games, the command (the second) leading to the program.
shipped_dir=/usr/share/games/mirelda
expected_files() {
    local program_dir="$1" command="$2" icons=/usr/share/icons/hicolor
    {
        for file in Mirelda Mirelda.installed MireldaChart.so; do echo "$program_dir/$file"; done
        echo "$shipped_dir/Mirelda.hlp"
        for tile in Tile0 Tile1 Tile2 Tile3 Tile4 Tile5 Tile6 Tile7 Tile8 Tile9 TileA TileB TileC TileD TileE TileF Empty; do
            echo "$shipped_dir/TileSet/Színes/$tile.bmp"
        done
        echo "$command"
        echo /usr/share/applications/hu.mirelda.Mirelda.desktop
        echo /usr/share/metainfo/hu.mirelda.Mirelda.metainfo.xml
        echo "$icons/scalable/apps/hu.mirelda.Mirelda.svg"
        for size in 48 64 128 256; do echo "$icons/${size}x$size/apps/hu.mirelda.Mirelda.png"; done
        echo /usr/share/man/man6/mirelda.6.gz
        echo /usr/share/man/hu/man6/mirelda.6.gz
        echo /usr/share/doc/mirelda/copyright
        echo /usr/share/doc/mirelda/changelog.gz
    } | LC_ALL=C sort
}

# The width and height a PNG's header gives, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'; }
is_png() { test "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" = PNG; }

# What a desktop, a software centre and man read of an installed tree under
# tree (its /usr): the menu entry, the metainfo in English and Hungarian, the
# raster icons beside the SVG, both manual pages found and rendered without
# a warning.
check_shipped_files() {
    local tree="$1"
    local share="$tree/usr/share"
    local metainfo="$share/metainfo/hu.mirelda.Mirelda.metainfo.xml"
    check "the desktop entry validates" desktop-file-validate "$share/applications/hu.mirelda.Mirelda.desktop"
    check "the desktop entry's window class is the program's" \
        grep -qx "StartupWMClass=Mirelda" "$share/applications/hu.mirelda.Mirelda.desktop"
    if command -v appstreamcli >/dev/null 2>&1; then
        check "the metainfo validates" appstreamcli validate --pedantic --no-net "$metainfo"
    fi
    for element in summary p developer_name; do
        check "the metainfo has a Hungarian $element" grep -q "<$element xml:lang=\"hu\">" "$metainfo"
    done
    check "the metainfo names the stock icon" grep -q '<icon type="stock">hu.mirelda.Mirelda</icon>' "$metainfo"
    check "the metainfo lists a release" grep -q '<release version="[^"]*" date="[0-9-]*">' "$metainfo"
    for size in 48 64 128 256; do
        local icon="$share/icons/hicolor/${size}x$size/apps/hu.mirelda.Mirelda.png"
        check "the $size px icon is a PNG" is_png "$icon"
        check "the $size px icon is $size x $size ($(png_size "$icon"))" test "$(png_size "$icon")" = "$size $size"
    done
    check "the SVG icon is installed" test -s "$share/icons/hicolor/scalable/apps/hu.mirelda.Mirelda.svg"
    local lang page
    for lang in hu en; do
        case "$lang" in hu) page="$share/man/hu/man6/mirelda.6.gz" ;; *) page="$share/man/man6/mirelda.6.gz" ;; esac
        check "the $lang manual page is gzip data" gzip -t "$page"
        check "man -L $lang mirelda finds $page" \
            test "$(MANPATH="$share/man" man -L "$lang" -w mirelda 2>&1)" = "$page"
        MANPATH="$share/man" MANWIDTH=80 man --warnings -L "$lang" -P cat mirelda >"$scratch/man.$lang" \
            2>"$scratch/man.$lang.warnings"
        check "man -L $lang mirelda renders without a warning: $(cat "$scratch/man.$lang.warnings")" \
            test ! -s "$scratch/man.$lang.warnings"
    done
    check "the Hungarian page is the Hungarian text" grep -q "^FÁJLOK" "$scratch/man.hu"
    check "the English page is the English text" grep -q "^FILES" "$scratch/man.en"
    for named in frmResults.ini QtProject.conf /usr/share/games/mirelda/; do
        check "the Hungarian page names $named" grep -qF "$named" "$scratch/man.hu"
        check "the English page names $named" grep -qF "$named" "$scratch/man.en"
    done
}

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
    (cd "$home" && find . -mindepth 1 | sed 's|^\./||' |
        grep -v -x -e .local -e .local/share -e .local/share/Mirelda -e '.local/share/Mirelda/.*') >"$scratch/$who.elsewhere"
    check "$who: nothing is written at home outside $data: $(tr '\n' ' ' <"$scratch/$who.elsewhere")" \
        test ! -s "$scratch/$who.elsewhere"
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
