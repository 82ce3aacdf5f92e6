include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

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
        set(flags -static)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # Plain -static rather than -static-pie: a static PIE must relocate
        # itself at every start, which costs it most of the lead over a C
        # program, while the address randomisation it keeps protects nothing
        # in a program that reads no input. The README has the figures.
        # Dropping unused sections takes a quarter off the size.
        set(flags -static LINKER:--gc-sections)
    else()
        message(WARNING
            "ROTATE_DEMO_STATIC: static linking is not supported on ${CMAKE_SYSTEM_NAME}; "
            "linking dynamically. Configure with -DROTATE_DEMO_STATIC=OFF to silence this.")
        return()
    endif()

    # The probe uses the same parts of the runtime as the program, so a
    # missing static C or C++ library shows here and not as a failed build.
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
    set(CMAKE_REQUIRED_QUIET TRUE)
    check_cxx_source_compiles([[
        #include <iostream>
        #include <vector>
        int main() { std::vector<char> v{'x'}; std::cout << v.front(); }
    ]] ROTATE_DEMO_CAN_LINK_STATICALLY)
    if(NOT ROTATE_DEMO_CAN_LINK_STATICALLY)
        message(WARNING
            "ROTATE_DEMO_STATIC: the toolchain cannot link a static program "
            "(is the static C library installed? Debian: libc6-dev, Fedora: glibc-static); "
            "linking dynamically. Configure with -DROTATE_DEMO_STATIC=OFF to silence this.")
        return()
    endif()

    target_link_options(${target} PRIVATE ${flags})
    set(ROTATE_DEMO_LINKED_STATICALLY TRUE PARENT_SCOPE)
    message(STATUS "ROTATE_DEMO_STATIC: linking ${target} statically")
endfunction()
