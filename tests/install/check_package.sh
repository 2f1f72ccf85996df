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
keep_install_records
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
dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\.||' | LC_ALL=C sort >"$scratch/files"
expected_files "$program_dir" /usr/games/mirelda >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" >&2 || fail "the package holds exactly the files of the layout"
check "the package has no /usr/bin/mirelda beside /usr/games/mirelda" bash -c "! grep -qx /usr/bin/mirelda '$scratch/files'"
depends="$(dpkg-deb -f "$package" Depends)"
for needed in libqt6widgets6 libqt6svg6 libqt6charts6 qt6-translations-l10n; do
    check "Depends names $needed (it reads: $depends)" grep -q "\b$needed\b" <<<"$depends"
done
check "the section is games" test "$(dpkg-deb -f "$package" Section)" = games

if command -v lintian >/dev/null 2>&1; then
    # Every level is shown, experimental and pedantic included, and all but
    # the information fail: those follow the build's flags (this build has
    # neither Debian's hardening flags nor, under the sanitizers, the usual
    # ones), and scripts/package.sh holds its Debian build to them as well.
    # The two tags left out are ones a package of this tree always carries:
    # - maintscript-calls-ldconfig: a build for another prefix than /usr puts
    #   the program under /usr/lib itself, where CPack then calls ldconfig;
    #   the package build (prefix /usr) has the multiarch folder and no such
    #   call.
    # - executable-in-usr-lib (experimental): the program lies in its own
    #   folder under the libraries' folder with its chart module, which it
    #   loads from its own folder, and the marker beside it;
    #   /usr/games/mirelda leads to it.
    if ! lintian -I -E --pedantic --fail-on error,warning,pedantic,experimental \
        --suppress-tags maintscript-calls-ldconfig,executable-in-usr-lib \
        "$package" >"$scratch/lintian.log" 2>&1; then
        cat "$scratch/lintian.log" >&2
        fail "lintian finds no error, warning, pedantic or experimental tag"
    fi
fi

root="$scratch/root"
dpkg-deb -x "$package" "$root"
chmod 755 "$root"
check_shipped_files "$root"
play_all_keeping_tree /usr/games/mirelda "the unpacked tree stays as it was"
finish package "package $(basename "$package") valid, its program keeps its files at home"
