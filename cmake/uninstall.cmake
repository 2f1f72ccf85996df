# SPDX-License-Identifier: GPL-3.0-or-later
# The uninstall target: removes every file and link the last install wrote,
# as its manifest lists them, then each of the program's own folders and
# each folder an install made that the removal left empty. A folder that was
# there before the install (a ~/.local/bin, the menu's folder) stays.
# Run as cmake -DMANIFEST=... -DFOLDERS=<folder|...> -DRECORD=... -P:
# FOLDERS the program's own folders relative to the prefix (or absolute),
# RECORD the folders the installs noted as made by them.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (the build was not installed).")
endif()
file(STRINGS "${MANIFEST}" installed ENCODING UTF-8)
string(REPLACE "|" ";" FOLDERS "${FOLDERS}")

set(emptied "")
if(EXISTS "${RECORD}")
    file(STRINGS "${RECORD}" emptied ENCODING UTF-8)
endif()
foreach(file IN LISTS installed)
    if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
        message(STATUS "Already gone: ${file}")
        continue()
    endif()
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        message(FATAL_ERROR "Cannot remove ${file}")
    endif()
    # The folders between the file and the program folder it lies in.
    foreach(folder IN LISTS FOLDERS)
        string(REGEX REPLACE "^/+" "" folder "${folder}")
        string(FIND "${file}" "/${folder}/" at)
        if(at EQUAL -1)
            continue()
        endif()
        string(LENGTH "/${folder}" length)
        math(EXPR end "${at} + ${length}")
        string(SUBSTRING "${file}" 0 ${end} root)
        get_filename_component(dir "${file}" DIRECTORY)
        while(NOT dir STREQUAL root)
            list(APPEND emptied "${dir}")
            get_filename_component(dir "${dir}" DIRECTORY)
        endwhile()
        list(APPEND emptied "${root}")
        break()
    endforeach()
endforeach()

# The deepest first, so a folder is empty once its folders are gone.
list(REMOVE_DUPLICATES emptied)
list(SORT emptied ORDER DESCENDING)
foreach(dir IN LISTS emptied)
    if(NOT IS_DIRECTORY "${dir}" OR IS_SYMLINK "${dir}")
        continue()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
    if(left)
        message(STATUS "Kept, not empty: ${dir}")
        continue()
    endif()
    message(STATUS "Removing the folder: ${dir}")
    file(REMOVE_RECURSE "${dir}")
endforeach()
file(REMOVE "${RECORD}")
