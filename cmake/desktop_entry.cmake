# SPDX-License-Identifier: GPL-3.0-or-later
# Install step, included by the install rules with the prefix the install
# runs for: writes the menu entry with the command it starts. A desktop hides
# an entry whose command it cannot find on the session's PATH, and a prefix
# of one player (~/.local) has its commands' folder there only from some
# later login on, so outside the folders every session's PATH holds the
# entry names the command by its full path.
# In: MIRELDA_DESKTOP_TEMPLATE, MIRELDA_DESKTOP_BUILD_DIR, MIRELDA_COMMAND_DIR
# and MIRELDA_APPLICATIONS_DIR (each relative to the prefix, or absolute).
# Included, not called: file(INSTALL) lists the entry in the install's
# manifest only from the install script's own scope.
foreach(mirelda_dir_var MIRELDA_COMMAND_DIR MIRELDA_APPLICATIONS_DIR)
    if(NOT IS_ABSOLUTE "${${mirelda_dir_var}}")
        set(${mirelda_dir_var} "${CMAKE_INSTALL_PREFIX}/${${mirelda_dir_var}}")
    endif()
    cmake_path(NORMAL_PATH ${mirelda_dir_var})
    string(REGEX REPLACE "(.)/+$" "\\1" ${mirelda_dir_var} "${${mirelda_dir_var}}")
endforeach()

# Debian's and the freedesktop sessions' PATH.
set(mirelda_session_path /usr/local/bin /usr/bin /bin /usr/local/games /usr/games)
# The install script runs without the project's policies: no IN_LIST.
list(FIND mirelda_session_path "${MIRELDA_COMMAND_DIR}" mirelda_on_path)
if(NOT mirelda_on_path EQUAL -1)
    set(MIRELDA_EXEC mirelda)
else()
    if(MIRELDA_COMMAND_DIR MATCHES "[\n\r]")
        message(FATAL_ERROR "A menu entry cannot name a command in a folder whose name holds a line break: "
                            "${MIRELDA_COMMAND_DIR}")
    endif()
    # Quoted as one argument ('"', '`', '$' and '\' escaped), then as a
    # string value of the entry (every '\' doubled), and '%' as itself.
    set(mirelda_exec "${MIRELDA_COMMAND_DIR}/mirelda")
    string(REPLACE "\\" "\\\\" mirelda_exec "${mirelda_exec}")
    string(REPLACE "\"" "\\\"" mirelda_exec "${mirelda_exec}")
    string(REPLACE "`" "\\`" mirelda_exec "${mirelda_exec}")
    string(REPLACE "$" "\\$" mirelda_exec "${mirelda_exec}")
    string(REPLACE "\\" "\\\\" mirelda_exec "${mirelda_exec}")
    string(REPLACE "%" "%%" mirelda_exec "${mirelda_exec}")
    set(MIRELDA_EXEC "\"${mirelda_exec}\"")
endif()

file(READ "${MIRELDA_DESKTOP_TEMPLATE}" mirelda_entry)
string(CONFIGURE "${mirelda_entry}" mirelda_entry @ONLY)
file(MAKE_DIRECTORY "${MIRELDA_DESKTOP_BUILD_DIR}")
file(WRITE "${MIRELDA_DESKTOP_BUILD_DIR}/hu.mirelda.Mirelda.desktop" "${mirelda_entry}")
file(INSTALL DESTINATION "${MIRELDA_APPLICATIONS_DIR}" TYPE FILE
     FILES "${MIRELDA_DESKTOP_BUILD_DIR}/hu.mirelda.Mirelda.desktop")
