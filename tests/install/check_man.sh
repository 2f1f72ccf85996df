#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page given is formatted by groff with every warning on, its
# encoding taken from the page: a page that makes groff say anything fails.
set -uo pipefail
failed=0
for page in "$@"; do
    warnings="$(groff -ww -z -k -man -Tutf8 "$page" 2>&1)"
    if [ -n "$warnings" ]; then
        echo "FAIL: $page:" >&2
        echo "$warnings" >&2
        failed=1
    else
        echo "PASS: $page formats without a warning"
    fi
done
exit "$failed"
