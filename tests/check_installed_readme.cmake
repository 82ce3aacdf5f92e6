# Fails unless the README that an install holds is written for an install:
# its table names every file that the install wrote, by its place under the
# prefix, and every file that the table names was installed.
#
#   cmake -DREADME=<installed README.md> -DPREFIX=<install prefix>
#         -DMANIFEST=<the build's install_manifest.txt> -P check_installed_readme.cmake

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${MANIFEST}" installed)
set(installed_relative "")
foreach(file IN LISTS installed)
    file(RELATIVE_PATH file "${PREFIX}" "${file}")
    list(APPEND installed_relative "${file}")
endforeach()
if(NOT installed_relative)
    message(FATAL_ERROR "${MANIFEST} lists no file: was the build installed to ${PREFIX}?")
endif()

file(STRINGS "${README}" rows REGEX "^\\| `[^`]+` \\|")
set(named "")
foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\\| `([^`]+)`.*$" "\\1" file "${row}")
    list(APPEND named "${file}")
endforeach()

set(problems "")
foreach(file IN LISTS installed_relative)
    if(NOT file IN_LIST named)
        list(APPEND problems "${file} was installed, and the README does not name it")
    endif()
endforeach()
foreach(file IN LISTS named)
    if(NOT file IN_LIST installed_relative)
        list(APPEND problems "the README names ${file}, which was not installed")
    endif()
endforeach()
if(problems)
    list(JOIN problems "\n  " problems)
    message(FATAL_ERROR "${README} does not say what was installed:\n  ${problems}")
endif()
list(JOIN named ", " named)
message(STATUS "The installed README names what was installed: ${named}")
