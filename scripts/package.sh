#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as a distribution would: prefix /usr, Debian's
# hardening flags, no tests; then checks it with lintian. The package lands
# in build-deb/ (MIRELDA_DEB_BUILD_DIR chooses another folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev lintian
build="${MIRELDA_DEB_BUILD_DIR:-build-deb}"
jobs="${MIRELDA_JOBS:-$(nproc)}"
# Every hardening feature Debian has, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Given as options, not through the environment, so a second run with an
# existing build folder takes them too.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/mirelda_*.deb)"
echo "Built $package"
# Every level, information, experimental and pedantic included, fails but
# for the tags this package always carries:
# - executable-in-usr-lib (experimental): the program lies in its own
#   folder under the libraries' folder with its chart module, which it
#   loads from its own folder, and the marker beside it; /usr/games/mirelda
#   leads to it.
# - hardening-no-fortify-functions (information): the program is built
#   with _FORTIFY_SOURCE, but in none of its calls of the functions glibc
#   checks (memcpy, memmove, memset, read) does the compiler know the
#   buffer's size, so none is replaced by a checked one.
# - spelling-error-in-binary (information): the Hungarian "Ment" and
#   "elment" of the program's texts are no misspelt English.
lintian -I -E --pedantic --fail-on error,warning,info,pedantic,experimental \
    --suppress-tags executable-in-usr-lib,hardening-no-fortify-functions,spelling-error-in-binary "$package"
