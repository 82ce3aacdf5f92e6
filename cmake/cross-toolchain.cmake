# Cross-compiles for the target that ROTATE_DEMO_TARGET_TRIPLE names, with
# Debian's cross toolchains, and runs the program under an emulator for the
# tests: qemu-user for a Linux target, Wine for a Windows one. Every cross
# preset uses this file with its own triple; by hand:
#
#   cmake -S . -B build/riscv64 -DCMAKE_TOOLCHAIN_FILE=cmake/cross-toolchain.cmake \
#         -DROTATE_DEMO_TARGET_TRIPLE=riscv64-linux-gnu
#
# An emulator given with -DCMAKE_CROSSCOMPILING_EMULATOR=... is used as it is.

# try_compile projects read this file again and need the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROTATE_DEMO_TARGET_TRIPLE)

set(triple "${ROTATE_DEMO_TARGET_TRIPLE}")
if(NOT triple MATCHES "^([a-z0-9_]+)-")
    message(FATAL_ERROR
        "cross-toolchain.cmake needs a target: configure with "
        "-DROTATE_DEMO_TARGET_TRIPLE=<triple>, such as aarch64-linux-gnu or "
        "x86_64-w64-mingw32, or use one of the cross presets (cmake --list-presets).")
endif()
set(arch "${CMAKE_MATCH_1}")

# Tell the user once, not in every try_compile.
function(rotate_demo_toolchain_warning text)
    if(NOT CMAKE_IN_TRY_COMPILE)
        message(WARNING "${text}")
    endif()
endfunction()

if(triple MATCHES "-mingw32$")
    set(CMAKE_SYSTEM_NAME Windows)
    set(CMAKE_SYSTEM_PROCESSOR "${arch}")
    string(REPLACE "_" "-" package_arch "${arch}")
    # The posix-threads flavour is the one whose libstdc++ has std::thread and
    # friends; the win32 flavour would do for this program, but not for most.
    set(compiler_names "${triple}-g++-posix" "${triple}-g++")
    set(compiler_package "g++-mingw-w64-${package_arch}-posix")
    # With wine32 installed, the plain loader runs 32-bit programs and wine64
    # the 64-bit ones.
    if(arch STREQUAL "x86_64")
        set(emulator_names wine64)
        set(emulator_package wine64)
    else()
        set(emulator_names wine)
        set(emulator_package "wine32:i386 (after dpkg --add-architecture i386)")
    endif()
else()
    set(CMAKE_SYSTEM_NAME Linux)
    # The names uname -m gives, and the names qemu-user goes by.
    set(CMAKE_SYSTEM_PROCESSOR "${arch}")
    set(qemu_arch "${arch}")
    if(arch STREQUAL "i686")
        set(qemu_arch i386)
    elseif(arch STREQUAL "powerpc64le")
        set(CMAKE_SYSTEM_PROCESSOR ppc64le)
        set(qemu_arch ppc64le)
    endif()
    set(compiler_names "${triple}-g++")
    set(compiler_package "g++-${triple}")
    set(emulator_names "qemu-${qemu_arch}")
    set(emulator_package qemu-user)
endif()

find_program(ROTATE_DEMO_CROSS_CXX NAMES ${compiler_names})
if(NOT ROTATE_DEMO_CROSS_CXX)
    message(FATAL_ERROR
        "No C++ compiler for ${triple} (${compiler_names}) was found: install it "
        "(Debian: apt-get install ${compiler_package}).")
endif()
set(CMAKE_CXX_COMPILER "${ROTATE_DEMO_CROSS_CXX}")

set(CMAKE_FIND_ROOT_PATH "/usr/${triple}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

if(NOT CMAKE_IN_TRY_COMPILE)
    set(ROTATE_DEMO_EMULATOR_PACKAGE "${emulator_package}" CACHE INTERNAL
        "The Debian package of the emulator that runs the ${triple} program")
endif()
if(DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    return()
endif()
find_program(ROTATE_DEMO_EMULATOR NAMES ${emulator_names} HINTS /usr/lib/wine)
if(NOT ROTATE_DEMO_EMULATOR)
    rotate_demo_toolchain_warning(
        "${emulator_names} was not found, so the ${triple} program builds but cannot run "
        "here: install it (Debian: apt-get install ${emulator_package}) to run the tests.")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # A prefix of its own inside the build folder, so tests never touch the
    # user's ~/.wine and a clean build starts from a clean Windows. Wine's
    # debug channels are silenced and the Mono and Gecko installers, which a
    # console program never needs, are not offered. env, unlike cmake -E env,
    # opens no file of its own, so a closed standard stream stays closed.
    find_program(ROTATE_DEMO_ENV env)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${ROTATE_DEMO_ENV};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix;${ROTATE_DEMO_EMULATOR}")
else()
    # -L lets a dynamically linked build find the target's loader and libraries.
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ROTATE_DEMO_EMULATOR};-L;/usr/${triple}")
endif()
