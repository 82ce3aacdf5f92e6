include_guard(GLOBAL)
include(CheckLinkerFlag)

# rotate_demo_link_statically(<target>)
#
# Links the C and C++ runtimes into <target>, so that it needs no runtime
# libraries where it runs and its start-up skips the dynamic loader, which is
# most of what a dynamically linked C++ program of this size spends.
# Sets in the caller's scope ROTATE_DEMO_STATIC_OFFERED, FALSE where this
# project does not link statically, and ROTATE_DEMO_STATIC_LINK_OPTIONS, the
# options that it links with.
function(rotate_demo_link_statically target)
    set(ROTATE_DEMO_STATIC_OFFERED TRUE PARENT_SCOPE)
    set(ROTATE_DEMO_STATIC_LINK_OPTIONS "" PARENT_SCOPE)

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

    # The C++ driver links the C++ library too, so a missing static C or C++
    # library shows here and not as a failed build. The result is cached
    # under a name that holds the compiler and its flags, so that changing
    # either probes again.
    string(MD5 inputs "${CMAKE_CXX_COMPILER};${CMAKE_CXX_FLAGS};${CMAKE_EXE_LINKER_FLAGS}")
    set(result "ROTATE_DEMO_LINKS_STATICALLY_${inputs}")
    set(CMAKE_REQUIRED_QUIET ON)
    check_linker_flag(CXX -static ${result})
    if(NOT ${result})
        unset(${result} CACHE) # so that the next configure, after a fix, probes again
        set(text "ROTATE_DEMO_STATIC: a test program does not link with -static, so "
            "${target} would not be standalone; the linker's output is in "
            "${CMAKE_BINARY_DIR}/CMakeFiles/CMakeError.log. A missing static C library "
            "is the usual cause (Debian: libc6-dev, Fedora: glibc-static). Fix it and "
            "configure again, or configure with -DROTATE_DEMO_STATIC=OFF to link "
            "dynamically.")
        string(CONCAT text ${text})
        # A checked build (warnings as errors, as in every check preset) must
        # not pass as what it is not; a plain build goes on, dynamically
        # linked, and its standalone test fails.
        if(CMAKE_COMPILE_WARNING_AS_ERROR)
            message(FATAL_ERROR "${text}\n(This is an error because warnings are errors here.)")
        endif()
        message(WARNING "${text}")
        return()
    endif()

    target_link_options(${target} PRIVATE ${flags})
    set(ROTATE_DEMO_STATIC_LINK_OPTIONS ${flags} PARENT_SCOPE)
    message(STATUS "ROTATE_DEMO_STATIC: linking ${target} statically")
endfunction()
