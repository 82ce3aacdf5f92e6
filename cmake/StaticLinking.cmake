include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Fallback.cmake)

# rotate_demo_link_statically(<target>)
#
# Links the C and C++ runtimes into <target>, so that it needs no runtime
# libraries where it runs and its start-up skips the dynamic loader, which is
# most of what a dynamically linked C++ program of this size spends.
# Sets ROTATE_DEMO_STATIC_OFFERED in the caller's scope: FALSE where the
# platform offers no static linking at all. Where it does but a probe shows
# that the toolchain cannot, rotate_demo_fallback() says why, and a plain
# build goes on dynamically linked (and its standalone test fails).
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
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Plain -static rather than -static-pie: a static PIE must relocate
        # itself at every start, which costs it most of the lead over a C
        # program, while the address randomisation it keeps protects nothing
        # in a program that reads no input. docs/startup.md has the figures.
        # Dropping unused sections takes a quarter off the size.
        set(flags -static LINKER:--gc-sections)
    else()
        # macOS, for one, has no static C library by design.
        message(STATUS "ROTATE_DEMO_STATIC: ${CMAKE_SYSTEM_NAME} offers no static "
            "linking of its C library; linking ${target} dynamically")
        set(ROTATE_DEMO_STATIC_OFFERED FALSE PARENT_SCOPE)
        return()
    endif()

    # The probe uses the same parts of the runtime as the program, so a
    # missing static C or C++ library shows here and not as a failed build.
    # Only success is cached: after a fix, the next configure probes again.
    if(NOT ROTATE_DEMO_CAN_LINK_STATICALLY)
        set(probe_dir "${CMAKE_BINARY_DIR}/CMakeFiles/rotate_demo_static_probe")
        file(WRITE "${probe_dir}/probe.cpp" [[
#include <iostream>
#include <vector>
int main() { std::vector<char> v{'x'}; std::cout << v.front(); }
]])
        try_compile(can_link "${probe_dir}/build" "${probe_dir}/probe.cpp"
            LINK_OPTIONS ${flags}
            OUTPUT_VARIABLE probe_output)
        if(NOT can_link)
            file(WRITE "${probe_dir}/output.txt" "${probe_output}")
            string(REGEX MATCHALL "[^\n]*(error|cannot find|undefined reference)[^\n]*"
                probe_errors "${probe_output}")
            list(JOIN probe_errors "\n  " probe_errors)
            list(JOIN flags " " flags_text)
            rotate_demo_fallback(
                "ROTATE_DEMO_STATIC: a test program does not link with '${flags_text}', "
                "so ${target} would not be standalone. The linker said:\n  ${probe_errors}\n"
                "The whole output is in ${probe_dir}/output.txt. A missing static C "
                "library is the usual cause (Debian: libc6-dev, Fedora: glibc-static). "
                "Fix it and configure again, or configure with -DROTATE_DEMO_STATIC=OFF "
                "to link dynamically.")
            return()
        endif()
        set(ROTATE_DEMO_CAN_LINK_STATICALLY TRUE CACHE INTERNAL
            "Whether a test program links with ROTATE_DEMO_STATIC's flags")
    endif()

    target_link_options(${target} PRIVATE ${flags})
    message(STATUS "ROTATE_DEMO_STATIC: linking ${target} statically")
endfunction()
