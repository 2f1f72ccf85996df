#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of the build with `cpack -G DEB` into a scratch
# folder, checks its files and dependencies, runs lintian on it, unpacks it
# and runs the unpacked program as a player: files at home, the tree as it
# was unpacked. Every failed check says what it expected.
# Arguments: the build folder, CMAKE_INSTALL_LIBDIR.
set -uo pipefail
build="$1"
libdir="$2"
# shellcheck source=tests/install/checks.sh
source "$(dirname "$0")/checks.sh"
if ! (cd "$build" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack -G DEB"
    exit 1
fi
package="$(ls "$scratch"/out/mirelda_*.deb 2>/dev/null | head -n 1)"
if [ -z "$package" ]; then
    fail "cpack made no mirelda_*.deb"
    exit 1
fi

case "$libdir" in /*) program_dir="$libdir/mirelda" ;; *) program_dir="/usr/$libdir/mirelda" ;; esac
dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\.||' >"$scratch/files"
for file in /usr/games/mirelda "$program_dir/Mirelda" "$program_dir/Mirelda.hlp" "$program_dir/Mirelda.installed" \
            "$program_dir/MireldaChart.so" "$program_dir/TileSet/Színes/TileF.bmp" \
            /usr/share/applications/hu.mirelda.Mirelda.desktop /usr/share/metainfo/hu.mirelda.Mirelda.metainfo.xml \
            /usr/share/icons/hicolor/scalable/apps/hu.mirelda.Mirelda.svg /usr/share/man/man6/mirelda.6.gz \
            /usr/share/doc/mirelda/copyright /usr/share/doc/mirelda/changelog.gz; do
    check "the package holds $file" grep -qxF "$file" "$scratch/files"
done
check "the package has no /usr/bin/mirelda beside /usr/games/mirelda" bash -c "! grep -qx /usr/bin/mirelda '$scratch/files'"
depends="$(dpkg-deb -f "$package" Depends)"
for needed in libqt6widgets6 libqt6svg6 libqt6charts6 qt6-translations-l10n; do
    check "Depends names $needed (it reads: $depends)" grep -q "\b$needed\b" <<<"$depends"
done
check "the section is games" test "$(dpkg-deb -f "$package" Section)" = games

if command -v lintian >/dev/null 2>&1; then
    # A build for another prefix than /usr puts the program under /usr/lib
    # itself, where CPack then calls ldconfig; a package build (prefix /usr)
    # has the multiarch folder and no such call. The tile pictures and the
    # help lie beside the program, which reads them from its own folder.
    if ! lintian --fail-on error,warning --suppress-tags maintscript-calls-ldconfig,image-file-in-usr-lib \
        "$package" >"$scratch/lintian.log" 2>&1; then
        cat "$scratch/lintian.log" >&2
        fail "lintian finds no error or warning"
    fi
fi

root="$scratch/root"
dpkg-deb -x "$package" "$root"
chmod 755 "$root"
play_all_keeping_tree /usr/games/mirelda "the unpacked tree stays as it was"
finish package "package $(basename "$package") valid, its program keeps its files at home"
