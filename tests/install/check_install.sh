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
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install --prefix /usr with DESTDIR"
    exit 1
fi

abs() { case "$1" in /*) echo "$1" ;; *) echo "/usr/$1" ;; esac; }
program_dir="$(abs "$libdir")/mirelda"
command="$(abs "$bindir")/mirelda"
for file in Mirelda Mirelda.hlp Mirelda.installed MireldaChart.so; do
    check "$program_dir/$file is installed" test -f "$root$program_dir/$file"
done
check "$program_dir/Mirelda is executable" test -x "$root$program_dir/Mirelda"
for tile in Tile0 Tile1 Tile2 Tile3 Tile4 Tile5 Tile6 Tile7 Tile8 Tile9 TileA TileB TileC TileD TileE TileF Empty; do
    check "the colour tile $tile.bmp is installed" test -s "$root$program_dir/TileSet/Színes/$tile.bmp"
done
for file in share/icons/hicolor/scalable/apps/hu.mirelda.Mirelda.svg share/man/man6/mirelda.6.gz \
            share/doc/mirelda/copyright share/doc/mirelda/changelog.gz; do
    check "/usr/$file is installed" test -s "$root/usr/$file"
done
check "the manual page is gzip data" gzip -t "$root/usr/share/man/man6/mirelda.6.gz"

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

check "the desktop entry validates" desktop-file-validate "$root/usr/share/applications/hu.mirelda.Mirelda.desktop"
check "the metainfo validates" appstreamcli validate --pedantic --no-net \
    "$root/usr/share/metainfo/hu.mirelda.Mirelda.metainfo.xml"
check "the desktop entry's window class is the program's" \
    grep -qx "StartupWMClass=Mirelda" "$root/usr/share/applications/hu.mirelda.Mirelda.desktop"

play_all_keeping_tree "$command" "the install tree stays as it was installed"
finish install "install layout valid, the installed program keeps its files at home"
