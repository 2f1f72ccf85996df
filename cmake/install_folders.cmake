# SPDX-License-Identifier: GPL-3.0-or-later
# Install step, included by the install rules before anything is installed:
# notes each folder the install is about to make, so the uninstall target
# removes it again once empty, and leaves alone a folder that was there
# before (a ~/.local/bin the player keeps on PATH).
# In: MIRELDA_FOLDERS_RECORD, the file the folders are noted in (one a line,
# kept across installs), and MIRELDA_INSTALL_FOLDERS, the install's
# destinations relative to the prefix (or absolute), separated by '|'.
string(REPLACE "|" ";" mirelda_destinations "${MIRELDA_INSTALL_FOLDERS}")
set(mirelda_made "")
if(EXISTS "${MIRELDA_FOLDERS_RECORD}")
    file(STRINGS "${MIRELDA_FOLDERS_RECORD}" mirelda_made ENCODING UTF-8)
endif()
foreach(mirelda_folder IN LISTS mirelda_destinations)
    if(NOT IS_ABSOLUTE "${mirelda_folder}")
        set(mirelda_folder "${CMAKE_INSTALL_PREFIX}/${mirelda_folder}")
    endif()
    set(mirelda_folder "$ENV{DESTDIR}${mirelda_folder}")
    cmake_path(NORMAL_PATH mirelda_folder)
    string(REGEX REPLACE "(.)/+$" "\\1" mirelda_folder "${mirelda_folder}")
    while(NOT EXISTS "${mirelda_folder}")
        list(APPEND mirelda_made "${mirelda_folder}")
        get_filename_component(mirelda_folder "${mirelda_folder}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES mirelda_made)
list(JOIN mirelda_made "\n" mirelda_made)
file(WRITE "${MIRELDA_FOLDERS_RECORD}" "${mirelda_made}\n")
