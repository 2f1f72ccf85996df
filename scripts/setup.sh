#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Mirelda is built and played with, and the ones its caller names (the tests',
# the package's), asking sudo only when not root.
set -euo pipefail

# Building: the compiler, CMake and Ninja, Qt's development packages (Qt Gui
# asks for OpenGL's). Playing: the fonts the windows ask for, Qt's Hungarian
# texts of its own dialogs, and its Wayland platform.
packages=(g++ cmake ninja-build qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
          fonts-liberation2 qt6-translations-l10n qt6-wayland)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
