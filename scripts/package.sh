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
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/mirelda_*.deb)"
echo "Built $package"
# Findings at the pedantic level are shown; errors and warnings fail.
lintian --pedantic --fail-on error,warning "$package"
