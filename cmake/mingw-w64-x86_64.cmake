# Cross-compiles a 64-bit Windows console program with MinGW-w64 and runs it,
# for the tests and the run target, under Wine.
#
#   cmake --preset windows        (or: --toolchain cmake/mingw-w64-x86_64.cmake)
#
# Debian: apt-get install g++-mingw-w64-x86-64-posix wine64

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)

# The posix-threads flavour is the one whose libstdc++ has std::thread and
# friends; the win32 flavour would do for this program, but not for most.
find_program(ROTATE_DEMO_MINGW_CXX NAMES ${mingw_triple}-g++-posix ${mingw_triple}-g++)
if(NOT ROTATE_DEMO_MINGW_CXX)
    message(FATAL_ERROR
        "No MinGW-w64 C++ compiler (${mingw_triple}-g++-posix) was found: install it "
        "(Debian: apt-get install g++-mingw-w64-x86-64-posix).")
endif()
set(CMAKE_CXX_COMPILER "${ROTATE_DEMO_MINGW_CXX}")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(ROTATE_DEMO_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(ROTATE_DEMO_WINE)
    # A prefix of its own inside the build folder, so tests never touch the
    # user's ~/.wine and a clean build starts from a clean Windows. Wine's
    # debug channels are silenced and the Mono and Gecko installers, which a
    # console program never needs, are not offered.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix;${ROTATE_DEMO_WINE}")
else()
    message(WARNING
        "Wine was not found, so the Windows program builds but cannot run here: "
        "install it (Debian: apt-get install wine64) to run the tests.")
endif()
