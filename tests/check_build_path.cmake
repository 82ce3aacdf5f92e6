# The release's build_path_strings(), on its own: which strings of a
# program or its debug file name the folder that it was built in. A leak is
# the folder as an absolute path, whole, or a path below it; the folder's
# name inside a relative or a longer path is none. Each case is the string
# that a file holds, in a file of its own, "leak" or "clean" before it.
#
#   cmake -DRELEASE_DIR=<cmake/release> -DWORK_DIR=<scratch folder> -P check_build_path.cmake

cmake_minimum_required(VERSION 3.25)
foreach(variable IN ITEMS RELEASE_DIR WORK_DIR)
    if(NOT ${variable})
        message(FATAL_ERROR "check_build_path.cmake needs -D${variable}=...")
    endif()
endforeach()
include("${RELEASE_DIR}/debug.cmake")

# A byte that is no text, as between two strings of a binary file.
string(ASCII 1 binary)

# "<folder>|<leak or clean>|<string>": /src, where the source of a Debian
# build often is, and a folder whose name a regular expression would misread.
set(cases
    "/src|leak|/src"
    "/src|leak|/src/build/release-linux-x86_64"
    "/src|leak|/src/src/main.cpp"
    "/src|leak|${binary}/src/src/main.cpp"
    "/src|leak|GNU C++17 -fprofile-dir=/src/profile -O2"
    "/src|leak|DW_AT_comp_dir: /src"
    "/src|leak|\"/src\""
    "/src|clean|./src/main.cpp"
    "/src|clean|src/main.cpp"
    "/src|clean|build/src/main.cpp"
    "/src|clean|/usr/src/debug"
    "/src|clean|/srcdir/main.cpp"
    "/src|clean|/src-old/main.cpp"
    "/src|clean|/src.orig"
    "/src|clean|../include/c++/12/src"
    "/work/a+b.c|leak|/work/a+b.c/build"
    "/work/a+b.c|clean|/work/aab.c/build"
    "/work/a+b.c|clean|/work/a+b.cx")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 folder)
    list(GET case 1 expected)
    list(GET case 2 text)
    math(EXPR index "${index} + 1")
    set(file "${WORK_DIR}/case-${index}")
    file(WRITE "${file}" "${binary}${text}${binary}")
    build_path_strings(found "${file}" "${folder}")
    if(found AND expected STREQUAL "clean")
        string(APPEND failures "'${text}' was taken for the build folder ${folder}: ${found}\n")
    elseif(NOT found AND expected STREQUAL "leak")
        string(APPEND failures "'${text}' names the build folder ${folder}, but was not found\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "Every leak of a build folder was found, and no relative or longer path was taken for one.")
