# Every target's tools, found before anything is built, so that one message
# names every package that is missing.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../targets.cmake")

# need(<variable> <names> <package>): the program's path in <variable>, and
# in programs, or <package> added to the list of those missing.
macro(need variable names package)
    unset(${variable}) # a found value would end the search before it starts
    find_program(${variable} NAMES ${names} HINTS /usr/lib/wine NO_CACHE)
    if(${variable})
        list(APPEND programs "${${variable}}")
    else()
        list(APPEND missing "${package}")
    endif()
endmacro()

# release_find_tools(<targets>): sets host_processor and the paths git,
# dpkg_query, apt_cache, make, tar, gzip, zip and host_cxx in the caller's scope, having
# checked that every target's compiler and emulator is there too; otherwise
# it stops with one apt-get line for all that is missing. Sets
# release_programs to every program found, which BUILDINFO must account
# for (buildinfo_write).
function(release_find_tools targets)
    cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
    if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" OR NOT host_processor STREQUAL "x86_64")
        fail("the release is built on Linux x86-64 (Debian 12), not on "
            "${CMAKE_HOST_SYSTEM_NAME} ${host_processor}.")
    endif()

    set(missing "")
    set(programs "")
    need(git git git)
    need(dpkg_query dpkg-query dpkg)
    need(apt_cache apt-cache apt)
    need(make make make)
    need(tar tar tar)
    need(gzip gzip gzip)
    need(zip zip zip)
    need(host_cxx g++ g++)
    foreach(row IN LISTS targets)
        string(REPLACE " " ";" row "${row}")
        list(GET row 1 triple)
        if(NOT triple STREQUAL "-")
            rotate_demo_target_tools("${triple}")
            need(compiler_found "${compiler_names}" "${compiler_package}")
            need(emulator_found "${emulator_names}" "${emulator_package}")
            if(target_system STREQUAL "WASI")
                # cmake/WasmOpt.cmake rewrites the module after every link with
                # the wasm-opt that npm installs as package-lock.json pins it.
                need(npm_found npm npm)
            endif()
        endif()
    endforeach()
    if(missing)
        list(REMOVE_DUPLICATES missing)
        list(JOIN missing " " missing)
        set(i386 "")
        if(missing MATCHES ":i386")
            set(i386 "dpkg --add-architecture i386 && apt-get update && ")
        endif()
        fail("the release needs packages that are not installed. As root:\n"
            "  ${i386}apt-get install --no-install-recommends ${missing}")
    endif()
    set(release_programs "${programs}")
    return(PROPAGATE host_processor git dpkg_query apt_cache make tar gzip zip host_cxx
        release_programs)
endfunction()
