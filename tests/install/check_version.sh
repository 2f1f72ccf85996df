#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release notes name the version of the CMake project: the package
# changelog's newest entry, and so the newest release of the metainfo the
# build writes from it, whose releases are the changelog's entries, each
# with its version and date, newest first.
# Arguments: the project's version, the source folder, the built metainfo.
set -euo pipefail
version="$1"
source="$2"
metainfo="$3"
changelog="$source/app/package/changelog"
failed=0
newest_entry="$(sed -n '1s/^mirelda (\([^)]*\)).*/\1/p' "$changelog")"
if [ "$newest_entry" != "$version" ]; then
    echo "FAIL: the changelog's newest entry is '$newest_entry', the project's version '$version'"
    failed=1
fi
# "version date" of each, in the file's order.
entries="$(LC_ALL=C awk '
    /^mirelda \(/ { version = $2; gsub(/[()]/, "", version) }
    /^ -- / { cmd = "date -u -d \"" substr($0, index($0, ">  ") + 3) "\" +%F"; cmd | getline day; close(cmd)
              print version, day }' "$changelog")"
releases="$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")"
if [ -z "$entries" ] || [ "$entries" != "$releases" ]; then
    echo "FAIL: the metainfo's releases are not the changelog's entries:"
    diff <(echo "$entries") <(echo "$releases") || true
    failed=1
fi
[ "$failed" = 0 ] && echo "PASS: the changelog and the metainfo's $(echo "$releases" | wc -l) releases agree, the newest $version"
exit "$failed"
