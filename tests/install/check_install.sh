#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and validates what a desktop reads.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

test -x "$prefix/lib/mirelda/Mirelda"
test -f "$prefix/lib/mirelda/Mirelda.hlp"
test -f "$prefix/lib/mirelda/MireldaChart.so"
for tile in Tile0 Tile1 Tile2 Tile3 Tile4 Tile5 Tile6 Tile7 Tile8 Tile9 TileA TileB TileC TileD TileE TileF Empty; do
    test -s "$prefix/lib/mirelda/TileSet/Színes/$tile.bmp"
done
test "$(readlink -f "$prefix/bin/mirelda")" = "$(readlink -f "$prefix/lib/mirelda/Mirelda")"
test -s "$prefix/share/icons/hicolor/scalable/apps/hu.mirelda.Mirelda.svg"
desktop-file-validate "$prefix/share/applications/hu.mirelda.Mirelda.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/hu.mirelda.Mirelda.metainfo.xml"
echo "install layout valid"
