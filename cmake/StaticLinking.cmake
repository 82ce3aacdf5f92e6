include_guard(GLOBAL)

# rotate_demo_link_statically(<target>)
#
# Links the C and C++ runtimes into <target>, so that it needs no runtime
# libraries where it runs and its start-up skips the dynamic loader, which is
# most of what a dynamically linked C++ program of this size spends.
# Sets ROTATE_DEMO_STATIC_OFFERED in the caller's scope, FALSE where this
# project does not link statically.
function(rotate_demo_link_statically target)
    set(ROTATE_DEMO_STATIC_OFFERED TRUE PARENT_SCOPE)

    if(MSVC)
        # MSVC and clang-cl: the static CRT and C++ library; the Windows
        # system DLLs stay dynamic.
        set_property(TARGET ${target} PROPERTY
            MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
        return()
    elseif(MINGW)
        # Takes in libstdc++, libgcc and winpthread; KERNEL32 and the C
        # runtime DLL are part of Windows.
        set(flags -static)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "WASI")
        # A WebAssembly module holds its whole C and C++ runtime and imports
        # only WASI's functions, whatever it is told.
        message(STATUS "ROTATE_DEMO_STATIC: a WASI program is always self-contained")
        return()
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Plain -static rather than -static-pie: a static PIE must relocate
        # itself at every start, which costs it most of the lead over a C
        # program, while the address randomisation it keeps protects nothing
        # in a program that reads no input. docs/startup.md has the figures.
        # Dropping unused sections takes a quarter off the size.
        set(flags -static LINKER:--gc-sections)
    else()
        message(STATUS "ROTATE_DEMO_STATIC: this project links statically only on Linux "
            "and Windows; linking ${target} dynamically on ${CMAKE_SYSTEM_NAME}")
        set(ROTATE_DEMO_STATIC_OFFERED FALSE PARENT_SCOPE)
        return()
    endif()

    rotate_demo_probe_static_link()
    target_link_options(${target} PRIVATE ${flags})
    message(STATUS "ROTATE_DEMO_STATIC: linking ${target} statically")
endfunction()

# rotate_demo_probe_static_link()
#
# Links a program that writes to std::cout with -static, once per build
# folder, and stops configure where that fails, naming the static libraries
# that the linker could not find, the packages that hold them, and
# -DROTATE_DEMO_STATIC=OFF. Without it, every build would stop at the link
# with only the linker's "cannot find -lc". There is no fallback: a build
# never ships dynamically linked under the name of a standalone one. Only a
# success is kept in the cache, so that configure tries again once the
# libraries are installed.
function(rotate_demo_probe_static_link)
    if(ROTATE_DEMO_STATIC_LINKS)
        return()
    endif()
    message(CHECK_START "Linking a C++ program with -static")
    try_compile(ROTATE_DEMO_STATIC_LINKS
        SOURCE_FROM_CONTENT static_probe.cpp
            "#include <iostream>\nint main()\n{\n    std::cout << 'x';\n}\n"
        LINK_OPTIONS -static
        OUTPUT_VARIABLE output)
    if(ROTATE_DEMO_STATIC_LINKS)
        message(CHECK_PASS "done")
        return()
    endif()
    message(CHECK_FAIL "failed")
    unset(ROTATE_DEMO_STATIC_LINKS CACHE)

    # What the linker could not find, as lib<name>.a, and who ships it.
    string(REGEX MATCHALL "cannot find -l[^ :\r\n]+" not_found "${output}")
    list(TRANSFORM not_found REPLACE "^cannot find -l" "")
    list(REMOVE_DUPLICATES not_found)
    if(not_found)
        set(libraries "${not_found}")
        list(TRANSFORM libraries REPLACE "(.+)" "lib\\1.a")
        list(JOIN libraries ", " libraries)
        set(what "the linker found no ${libraries}")
    else()
        set(what "the link failed")
    endif()
    # The libstdc++ in use is that of the GCC whose folder holds it, for
    # Clang as for GCC: /usr/lib/gcc/<triple>/12/, or gcc-cross/ for a
    # cross compiler.
    separate_arguments(compiler_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${compiler_flags} -print-file-name=libstdc++.so
        OUTPUT_VARIABLE libstdcxx_so ERROR_QUIET)
    set(gcc_version "<version>")
    if(libstdcxx_so MATCHES "/gcc(-cross)?/[^/]+/([0-9]+)/")
        set(gcc_version "${CMAKE_MATCH_2}")
    endif()
    string(REGEX MATCH "^[0-9]+" clang_version "${CMAKE_CXX_COMPILER_VERSION}")
    if(MINGW)
        string(CONCAT packages "Debian: the MinGW-w64 compiler and its libraries, "
            "g++-mingw-w64-<arch>-posix and mingw-w64-<arch>-dev (<arch>: x86-64 or i686)")
    elseif(CMAKE_CROSSCOMPILING)
        string(CONCAT packages "Debian: the cross compiler's libraries, libc6-dev-<arch>-cross and "
            "libstdc++-${gcc_version}-dev-<arch>-cross, which g++-${ROTATE_DEMO_TARGET_TRIPLE} "
            "brings (<arch>: the target's Debian architecture, such as arm64)")
    elseif(CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
        string(CONCAT packages "Debian: libc6-dev, libc++-${clang_version}-dev and "
            "libc++abi-${clang_version}-dev")
    else()
        string(CONCAT packages "Debian: libc6-dev and libstdc++-${gcc_version}-dev; "
            "Fedora: glibc-static and libstdc++-static")
    endif()
    string(REGEX MATCHALL "[^\n]*(error|cannot find)[^\n]*" linker_says "${output}")
    list(JOIN linker_says "\n    " linker_says)
    message(FATAL_ERROR
        "ROTATE_DEMO_STATIC is ON, and a C++ program does not link with -static here: "
        "${what}. A static link needs the static C and C++ libraries (${packages}): "
        "install them, or configure with -DROTATE_DEMO_STATIC=OFF for a build that "
        "needs no standalone program; the standalone test is then not registered. "
        "The linker said:\n    ${linker_says}")
endfunction()
