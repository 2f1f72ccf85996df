# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package that `cpack -G DEB` makes from the install rules: its
# name, description and the dependencies dpkg-shlibdeps finds in the program
# and the chart module, with the packages the program loads without linking.
set(MIRELDA_PACKAGE_MAINTAINER "Mirelda developers <maintainers@users.noreply.c-seed-610d4d1d.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME mirelda)
set(CPACK_PACKAGE_VENDOR "Mirelda developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle with a Hungarian interface")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MIRELDA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Clear a board of digit tiles by dropping digits from a short queue, the
talon, onto empty cells: when the digits around the chosen cell add up,
modulo the game's number base, to the digit at the head of the talon, they
vanish and score points; otherwise the digit is put down and a penalty is
charged. Five levels and a custom one, seven game types, a clock penalty,
hints, saved games, a results list with CSV export and a score chart, and
tile-set skins. Every player's files are kept in ~/.local/share/Mirelda.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Hungarian texts of its own dialogs are read, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Wayland desktops without it fall back to XWayland; the fonts the windows
# ask for by name fall back to the system's faces.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation2")

# Everything installed, with the command in /usr/games instead of the
# commands' folder.
get_cmake_property(CPACK_COMPONENTS_ALL COMPONENTS)
list(REMOVE_ITEM CPACK_COMPONENTS_ALL command)
list(APPEND CPACK_COMPONENTS_ALL debian_command)
list(REMOVE_DUPLICATES CPACK_COMPONENTS_ALL)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

include(CPack)
