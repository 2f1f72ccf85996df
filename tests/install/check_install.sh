#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build with prefix /usr into a scratch DESTDIR, as a package
# does, checks the tree and what a desktop reads, and runs the installed
# program as a player with a fresh home (an unprivileged one, and root when
# run as root): its files must land at home and the tree must stay as it was.
# Every failed check says what it expected.
# Arguments: the build folder, CMAKE_INSTALL_BINDIR, CMAKE_INSTALL_LIBDIR.
set -uo pipefail
build="$1"
bindir="$2"
libdir="$3"
# shellcheck source=tests/install/checks.sh
source "$(dirname "$0")/checks.sh"
root="$scratch/root"
keep_install_records
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install --prefix /usr with DESTDIR"
    exit 1
fi

abs() { case "$1" in /*) echo "$1" ;; *) echo "/usr/$1" ;; esac; }
program_dir="$(abs "$libdir")/mirelda"
command="$(abs "$bindir")/mirelda"
expected_files "$program_dir" "$command" >"$scratch/expected"
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort) >"$scratch/installed"
diff -u "$scratch/expected" "$scratch/installed" >&2 || fail "the install writes exactly the files of the layout"
check "$program_dir/Mirelda is executable" test -x "$root$program_dir/Mirelda"
check "the marker names $shipped_dir from $program_dir" \
    test "$(readlink -f "$root$program_dir/$(sed -n 's/^shipped=//p' "$root$program_dir/Mirelda.installed")")" = \
         "$(readlink -f "$root$shipped_dir")"
check_shipped_files "$root"

# The command: a link the manifest lists, leading to the program.
check "$command is a link" test -L "$root$command"
target="$(readlink "$root$command")"
case "$target" in
    /*) resolved="$root$target" ;;
    *) resolved="$(dirname "$root$command")/$target" ;;
esac
check "$command ($target) leads to $program_dir/Mirelda" \
    test "$(readlink -f "$resolved")" = "$(readlink -f "$root$program_dir/Mirelda")"
check "install_manifest.txt lists $command" grep -qx -e "$command" -e "$root$command" "$build/install_manifest.txt"
check "the desktop entry starts the command by its name, /usr/bin being on every PATH" \
    grep -qx "Exec=mirelda" "$root/usr/share/applications/hu.mirelda.Mirelda.desktop"

# One player's install, straight into a prefix at home (the first argument)
# as the README gives it: the menu entry names the command by its full path,
# as the player's PATH may not hold the prefix's bin yet, quoted as one
# argument and escaped as a desktop entry's string; the uninstall target then
# removes every file and every folder the install made, and keeps the bin
# folder that was there before.
one_player_install() {
    local prefix="$1"
    mkdir -p "$prefix/bin"
    if ! cmake --install "$build" --prefix "$prefix" >"$scratch/player-install.log" 2>&1; then
        cat "$scratch/player-install.log" >&2
        fail "cmake --install --prefix $prefix"
        return
    fi
    local entry="$prefix/share/applications/hu.mirelda.Mirelda.desktop" exec
    # '"', '`', '$' and '\' escaped inside the quotes, every '\' then doubled,
    # '%' doubled.
    exec="$(printf '%s' "$prefix/bin/mirelda" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"
    check "the one player's entry in $prefix validates" desktop-file-validate "$entry"
    check "the one player's entry starts \"$exec\" by its full path ($(grep '^Exec=' "$entry"))" \
        grep -qxF "Exec=\"$exec\"" "$entry"
    check "the one player's command leads to the program" test -x "$prefix/bin/mirelda"
    if ! cmake --build "$build" --target uninstall >"$scratch/uninstall.log" 2>&1; then
        cat "$scratch/uninstall.log" >&2
        fail "the uninstall target"
        return
    fi
    (cd "$prefix" && find . -mindepth 1 | sed 's|^\./||') >"$scratch/left"
    check "the uninstall of $prefix leaves only the bin folder that was there: $(tr '\n' ' ' <"$scratch/left")" \
        test "$(cat "$scratch/left")" = bin
}

play_all_keeping_tree "$command" "the install tree stays as it was installed"
one_player_install "$scratch/player home/.local"
# The characters a desktop entry escapes that CMake's install takes in a
# folder's name ('"' and '\' it does not).
one_player_install "$scratch/"'a $HOME 100% `x`/.local'
finish install "install layout valid, the installed program keeps its files at home"
