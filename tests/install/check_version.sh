#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The release notes that cannot be generated (the metainfo's newest release and
# the package changelog's newest entry) name the version of the CMake project.
set -euo pipefail
version="$1"
source="$2"
failed=0
metainfo="$source/app/desktop/hu.mirelda.Mirelda.metainfo.xml"
newest_release="$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)"
if [ "$newest_release" != "$version" ]; then
    echo "FAIL: the metainfo's newest release is '$newest_release', the project's version '$version'"
    failed=1
fi
newest_entry="$(sed -n '1s/^mirelda (\([^)]*\)).*/\1/p' "$source/app/package/changelog")"
if [ "$newest_entry" != "$version" ]; then
    echo "FAIL: the changelog's newest entry is '$newest_entry', the project's version '$version'"
    failed=1
fi
[ "$failed" = 0 ] && echo "PASS: the metainfo and the changelog name version $version"
exit "$failed"
