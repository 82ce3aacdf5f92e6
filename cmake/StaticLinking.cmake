include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

# rotate_demo_link_statically(<target>)
#
# Links the C and C++ runtimes into <target>, so it needs no runtime libraries
# on the machine it runs on and skips the dynamic loader's work at start-up.
# Where the toolchain cannot do that, for instance because no static C library
# is installed, the target stays dynamically linked and a warning says why.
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
        # Takes libstdc++, libgcc and winpthread; KERNEL32 and the C runtime
        # DLL are part of Windows.
        set(flags -static)
    elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # A static PIE keeps address-space layout randomisation, which plain
        # -static gives up; see the README for what it costs.
        set(flags -static-pie)
    else()
        message(WARNING
            "ROTATE_DEMO_STATIC: static linking is not supported on ${CMAKE_SYSTEM_NAME}; "
            "linking dynamically. Pass -DROTATE_DEMO_STATIC=OFF to silence this warning.")
        return()
    endif()

    # Link a program that uses the same parts of the runtime as the real one,
    # so a missing static C or C++ library shows up here and not as a failed build.
    set(CMAKE_REQUIRED_FLAGS "${CMAKE_CXX_COMPILE_OPTIONS_PIE}")
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
    set(CMAKE_REQUIRED_QUIET TRUE)
    check_cxx_source_compiles([[
        #include <iostream>
        #include <vector>
        int main() { std::vector<char> v{'x'}; std::cout << v.front(); }
    ]] ROTATE_DEMO_CAN_LINK_STATICALLY)

    if(NOT ROTATE_DEMO_CAN_LINK_STATICALLY)
        message(WARNING
            "ROTATE_DEMO_STATIC: the toolchain cannot link with '${flags}' "
            "(is the static C library installed? Debian: libc6-dev, Fedora: glibc-static); "
            "linking dynamically. Pass -DROTATE_DEMO_STATIC=OFF to silence this warning.")
        return()
    endif()

    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    target_link_options(${target} PRIVATE ${flags})
    set(ROTATE_DEMO_LINKED_STATICALLY TRUE PARENT_SCOPE)
    message(STATUS "ROTATE_DEMO_STATIC: linking ${target} with ${flags}")
endfunction()
