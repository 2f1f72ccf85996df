# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by every runner of the fuzz targets: scratch files in memory where
# the system has it, since a target that writes a file on every input would
# otherwise wait for the disk's syncs.
# shellcheck shell=sh
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
