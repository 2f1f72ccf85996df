#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target over its seed corpus; new inputs go to a scratch folder,
# so the corpus in the repository is only read.
set -euo pipefail
target="$1"; corpus="$2"; runs="${3:-4000}"
# shellcheck source=tests/fuzz/in_memory_scratch.sh
. "$(dirname "$0")/in_memory_scratch.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# What the target leaves behind when it dies goes with the scratch folder.
export TMPDIR="$scratch/tmp"
mkdir "$TMPDIR"
"$target" -runs="$runs" -max_len=80000 -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$scratch/" "$scratch" "$corpus"
