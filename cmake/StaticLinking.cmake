include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
include(CheckCXXSourceRuns)

# rotate_demo_link_statically(<target>)
#
# Links the C and C++ runtimes into <target>, so that it needs no runtime
# libraries where it runs and its start-up skips the dynamic loader, which is
# most of what a dynamically linked C++ program of this size spends.
# Where the toolchain cannot link statically, for instance because no static C
# library is installed, <target> stays dynamically linked and a warning says so.
# Sets ROTATE_DEMO_LINKED_STATICALLY in the caller's scope.
function(rotate_demo_link_statically target)
    set(ROTATE_DEMO_LINKED_STATICALLY FALSE PARENT_SCOPE)

    if(MSVC)
        # The static CRT and C++ library; the Windows system DLLs stay dynamic.
        set_property(TARGET ${target} PROPERTY
            MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
        set(ROTATE_DEMO_LINKED_STATICALLY TRUE PARENT_SCOPE)
        return()
    endif()

    if(MINGW)
        # Takes in libstdc++, libgcc and winpthread; KERNEL32 and the C
        # runtime DLL are part of Windows.
        set(candidate_0 -static)
        set(last_candidate 0)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Best first. A static PIE keeps address-space layout randomisation,
        # which plain -static gives up, at the price of relocating itself at
        # start-up; packed relative relocations (binutils 2.38, glibc 2.36)
        # make that cheap. Dropping unused sections leaves fewer to relocate.
        # The README has the figures.
        set(candidate_0 -static-pie LINKER:-z,pack-relative-relocs LINKER:--gc-sections)
        set(candidate_1 -static-pie LINKER:--gc-sections)
        set(candidate_2 -static LINKER:--gc-sections)
        set(last_candidate 2)
    else()
        message(WARNING
            "ROTATE_DEMO_STATIC: static linking is not supported on ${CMAKE_SYSTEM_NAME}; "
            "linking dynamically. Configure with -DROTATE_DEMO_STATIC=OFF to silence this.")
        return()
    endif()

    # The probe uses the same parts of the runtime as the program. It must
    # also run where it can: a C library too old for packed relocations links
    # such a program but crashes starting it.
    set(probe [[
        #include <iostream>
        #include <vector>
        int main() { std::vector<char> v{'x'}; std::cout << v.front(); }
    ]])
    set(CMAKE_REQUIRED_QUIET TRUE)
    foreach(index RANGE ${last_candidate})
        set(flags ${candidate_${index}})
        set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
        set(CMAKE_REQUIRED_FLAGS "")
        if("-static-pie" IN_LIST flags)
            set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_COMPILE_OPTIONS_PIE}")
        endif()
        set(result_var ROTATE_DEMO_STATIC_LINK_WORKS_${index})
        if(CMAKE_CROSSCOMPILING)
            check_cxx_source_compiles("${probe}" ${result_var})
        else()
            check_cxx_source_runs("${probe}" ${result_var})
        endif()
        if(${result_var})
            if("-static-pie" IN_LIST flags)
                set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
            endif()
            target_link_options(${target} PRIVATE ${flags})
            set(ROTATE_DEMO_LINKED_STATICALLY TRUE PARENT_SCOPE)
            list(JOIN flags " " flags_text)
            message(STATUS "ROTATE_DEMO_STATIC: linking ${target} with ${flags_text}")
            return()
        endif()
    endforeach()

    message(WARNING
        "ROTATE_DEMO_STATIC: the toolchain cannot link a static program "
        "(is the static C library installed? Debian: libc6-dev, Fedora: glibc-static); "
        "linking dynamically. Configure with -DROTATE_DEMO_STATIC=OFF to silence this.")
endfunction()
