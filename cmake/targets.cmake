include_guard(GLOBAL)

# rotate_demo_target_tools(<triple>)
#
# What builds and runs a program for <triple> on Debian 12, for the cross
# toolchain and for the release, which checks every target's tools before it
# builds any. Sets, in the caller's scope:
#
#   target_system, target_processor   CMAKE_SYSTEM_NAME and CMAKE_SYSTEM_PROCESSOR
#   compiler_names, compiler_package  the C++ compiler's commands and its packages
#   emulator_names, emulator_package  what runs the program here, and its package
function(rotate_demo_target_tools triple)
    if(NOT triple MATCHES "^([a-z0-9_]+)-")
        message(FATAL_ERROR "'${triple}' is not a target triple, such as aarch64-linux-gnu")
    endif()
    set(arch "${CMAKE_MATCH_1}")
    set(processor "${arch}")
    if(triple MATCHES "-mingw32$")
        set(system Windows)
        string(REPLACE "_" "-" package_arch "${arch}")
        # The posix-threads flavour is the one whose libstdc++ has std::thread
        # and friends; the win32 flavour would do for this program, not for most.
        set(compilers "${triple}-g++-posix")
        set(compiler_package "g++-mingw-w64-${package_arch}-posix")
        # With wine32 installed, the plain loader runs 32-bit programs and
        # wine64 the 64-bit ones.
        if(arch STREQUAL "x86_64")
            set(emulators wine64)
            set(emulator_package wine64)
        else()
            set(emulators wine)
            set(emulator_package "wine32:i386")
        endif()
    elseif(triple MATCHES "-linux-gnu")
        set(system Linux)
        # The names uname -m gives, and the names qemu-user goes by.
        set(qemu_arch "${arch}")
        if(arch STREQUAL "i686")
            set(qemu_arch i386)
        elseif(arch STREQUAL "powerpc64le")
            set(processor ppc64le)
            set(qemu_arch ppc64le)
        endif()
        set(compilers "${triple}-g++")
        set(compiler_package "g++-${triple}")
        set(emulators "qemu-${qemu_arch}")
        set(emulator_package qemu-user)
    elseif(triple STREQUAL "wasm32-wasi")
        # WebAssembly with WASI preview 1: Clang 19 with wasi-libc and libc++
        # built for it; Node.js's own WASI runs the program.
        set(system WASI)
        set(compilers clang++-19)
        set(compiler_package
            "clang-19 lld-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32")
        set(emulators node)
        set(emulator_package nodejs)
    else()
        message(FATAL_ERROR "No toolchain is known for ${triple}: the targets are "
            "<arch>-linux-gnu*, <arch>-w64-mingw32 and wasm32-wasi.")
    endif()

    foreach(name IN ITEMS system processor)
        set(target_${name} "${${name}}" PARENT_SCOPE)
    endforeach()
    set(compiler_names "${compilers}" PARENT_SCOPE)
    set(compiler_package "${compiler_package}" PARENT_SCOPE)
    set(emulator_names "${emulators}" PARENT_SCOPE)
    set(emulator_package "${emulator_package}" PARENT_SCOPE)
endfunction()
