include_guard(GLOBAL)

# A program that configure needs and does not find is collected, not
# reported on its own: configure goes on, and rotate_demo_stop_if_missing(),
# deferred to the end of the top-level CMakeLists.txt, then names every one
# with a single apt-get line. A newcomer installs once, instead of one
# package a round.

# rotate_demo_missing(<Debian packages> <what needs them>)
function(rotate_demo_missing packages what)
    string(REPLACE " " ";" packages "${packages}")
    set_property(GLOBAL APPEND PROPERTY ROTATE_DEMO_MISSING_PACKAGES ${packages})
    set_property(GLOBAL APPEND PROPERTY ROTATE_DEMO_MISSING_NEEDS "${what}")
endfunction()

# rotate_demo_wanted(<Debian packages> <what needs them>): what a test needs
# that is listed as not run without it. Alone it stops nothing; a configure
# that stops for something else names it in the same apt-get line, so that
# the one install leaves no test behind.
function(rotate_demo_wanted packages what)
    string(REPLACE " " ";" packages "${packages}")
    set_property(GLOBAL APPEND PROPERTY ROTATE_DEMO_WANTED_PACKAGES ${packages})
    set_property(GLOBAL APPEND PROPERTY ROTATE_DEMO_WANTED_NEEDS "${what}")
endfunction()

# rotate_demo_want_program(<variable> <name> <Debian package> <what needs it>):
# find_program() for a test's tool, and rotate_demo_wanted() where it is missing.
function(rotate_demo_want_program variable name package what)
    find_program(${variable} NAMES ${name})
    mark_as_advanced(${variable})
    if(NOT ${variable})
        rotate_demo_wanted("${package}" "${what} cannot run without ${name}")
    endif()
endfunction()

# rotate_demo_require_program(<variable> <name> <Debian package> <what for>)
#
# find_program(), and where the tool is missing, a note for the message
# that says what needs it and which package to install.
function(rotate_demo_require_program variable name package purpose)
    find_program(${variable} NAMES ${name})
    mark_as_advanced(${variable})
    if(NOT ${variable})
        rotate_demo_missing("${package}" "${purpose} needs ${name}")
    endif()
endfunction()

# rotate_demo_stop_if_missing(): one configure error for everything missing.
function(rotate_demo_stop_if_missing)
    get_property(packages GLOBAL PROPERTY ROTATE_DEMO_MISSING_PACKAGES)
    get_property(needs GLOBAL PROPERTY ROTATE_DEMO_MISSING_NEEDS)
    if(NOT packages)
        return()
    endif()
    get_property(wanted GLOBAL PROPERTY ROTATE_DEMO_WANTED_PACKAGES)
    get_property(wanted_needs GLOBAL PROPERTY ROTATE_DEMO_WANTED_NEEDS)
    list(APPEND packages ${wanted})
    list(REMOVE_DUPLICATES packages)
    list(REMOVE_DUPLICATES needs)
    list(JOIN packages " " packages)
    list(JOIN needs "\n  - " needs)
    set(tests "")
    if(wanted_needs)
        list(REMOVE_DUPLICATES wanted_needs)
        list(JOIN wanted_needs "\n  - " wanted_needs)
        set(tests "Without these, tests would be listed as not run:\n  - ${wanted_needs}\n")
    endif()
    set(i386 "")
    if(packages MATCHES ":i386")
        set(i386 "dpkg --add-architecture i386 && apt-get update && ")
    endif()
    message(FATAL_ERROR "Programs that this configure needs were not found:\n  - ${needs}\n"
        "${tests}"
        "Install them (Debian 12, as root), then configure again:\n"
        "  ${i386}apt-get install --no-install-recommends ${packages}")
endfunction()

# What each part of the build needs, said once: each function is called
# where its part is configured, and before project() too where the compiler
# itself is missing (rotate_demo_check_target), so that the one message
# names everything.

# rotate_demo_require_node(<what for>): ROTATE_DEMO_NODE and ROTATE_DEMO_NPM.
function(rotate_demo_require_node purpose)
    rotate_demo_require_program(ROTATE_DEMO_NODE node nodejs "${purpose}")
    rotate_demo_require_program(ROTATE_DEMO_NPM npm npm "${purpose}")
endfunction()

# rotate_demo_require_line_tools(): LLVM 19's tools, with which the page's
# explorer modules get their line tables and are then stripped
# (web/CMakeLists.txt).
function(rotate_demo_require_line_tools)
    rotate_demo_require_program(ROTATE_DEMO_LLVM_OBJDUMP llvm-objdump-19 llvm-19
        "The explorer's line tables, to find each module's calls,")
    rotate_demo_require_program(ROTATE_DEMO_LLVM_SYMBOLIZER llvm-symbolizer-19 llvm-19
        "The explorer's line tables, to read each call's inlined frames,")
    rotate_demo_require_program(ROTATE_DEMO_LLVM_OBJCOPY llvm-objcopy-19 llvm-19
        "The explorer's modules, to strip their debug sections,")
endfunction()

# rotate_demo_require_native_headers(<cache variable> <default> <its help>
#     <a header it holds> <Debian packages> <library>): the headers for this
# host that an explorer module's native counterpart is built with
# (tests/CMakeLists.txt), where they are not the module's own.
function(rotate_demo_require_native_headers variable default about header packages library)
    set(${variable} "${default}" CACHE PATH "${about}")
    if(NOT EXISTS "${${variable}}/${header}")
        rotate_demo_missing("${packages}"
            "The ${library} explorer module's native counterpart needs ${library}'s headers for this host, in ${${variable}}")
    endif()
endfunction()

# rotate_demo_want_explorer_natives(): what each explorer module's native
# counterpart needs (web/page/libraries.json's native fields), for a
# configure that stops to name it all.
function(rotate_demo_want_explorer_natives)
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ExplorerLibraries.cmake")
    rotate_demo_explorer_libraries(libraries)
    foreach(library IN LISTS libraries)
        rotate_demo_explorer_library("${library}" lib)
        if(lib_NATIVE_INCLUDE_DEFAULT)
            rotate_demo_require_native_headers("${lib_NATIVE_INCLUDE_VARIABLE}" "${lib_NATIVE_INCLUDE_DEFAULT}"
                "${lib_NATIVE_INCLUDE_ABOUT}" "${lib_ALGORITHM}" "${lib_NATIVE_PACKAGES}" "${lib_NAMED}")
        endif()
        rotate_demo_want_native_compiler("${lib_NATIVE_COMPILER}" "${lib_NATIVE_PACKAGE}"
            "${lib_TARGET}_equals_native and ${lib_TARGET}_lines_equal_native")
    endforeach()
endfunction()

# rotate_demo_want_explorer_tidy(): ROTATE_DEMO_CLANG_TIDY_19, the
# clang-tidy of the explorer's tests (tests/CMakeLists.txt), which parses
# libc++ 19 as the WebAssembly build does.
function(rotate_demo_want_explorer_tidy)
    rotate_demo_want_program(ROTATE_DEMO_CLANG_TIDY_19 clang-tidy-19 clang-tidy-19
        "explorer_tidy and explorer_dump_tidy")
endfunction()

# rotate_demo_want_native_compiler(<compiler> <Debian package> <what needs it>):
# ROTATE_DEMO_NATIVE_<COMPILER>, a compiler for this host that a test builds
# an explorer module's native counterpart with (tests/CMakeLists.txt).
function(rotate_demo_want_native_compiler compiler package what)
    string(MAKE_C_IDENTIFIER "ROTATE_DEMO_NATIVE_${compiler}" variable)
    string(TOUPPER "${variable}" variable)
    rotate_demo_want_program(${variable} "${compiler}" "${package}" "${what}")
endfunction()

# rotate_demo_require_lint_programs(): the tools of ROTATE_DEMO_LINT, all
# from LLVM 19, the lint preset's Clang and the explorer's clang-tidy, so
# that every check parses the code as one compiler does.
function(rotate_demo_require_lint_programs)
    rotate_demo_require_program(ROTATE_DEMO_CLANG_TIDY clang-tidy-19 clang-tidy-19 ROTATE_DEMO_LINT)
    rotate_demo_require_program(ROTATE_DEMO_CLANG_FORMAT clang-format-19 clang-format-19 ROTATE_DEMO_LINT)
    rotate_demo_require_program(ROTATE_DEMO_CLANGD clangd-19 clangd-19 ROTATE_DEMO_LINT)
    rotate_demo_require_program(ROTATE_DEMO_GIT git git "ROTATE_DEMO_LINT, to list the project's files,")
    rotate_demo_require_program(ROTATE_DEMO_RSVG_CONVERT rsvg-convert librsvg2-bin
        "ROTATE_DEMO_LINT, to render docs/rotate.svg,")
    rotate_demo_require_program(ROTATE_DEMO_SHELLCHECK shellcheck shellcheck
        "ROTATE_DEMO_LINT, to check the shell scripts,")
    rotate_demo_require_node("ROTATE_DEMO_LINT, to check the hosted workflows,")
endfunction()

# rotate_demo_check_target()
#
# Before project(), what this configure asks for against what the build
# folder was first configured for: the host, or the triple of
# cmake/cross-toolchain.cmake. A folder keeps the compiler that it was first
# configured with, so a triple changed in a cross folder, or a native folder
# given the cross toolchain, would build for the old target under the new
# name; both stop here. A compiler named by a command that is not installed
# (a preset's g++-11 or clang++-19, or a cross triple's) stops with the
# package that gives it, and with every other package that configure would
# ask for, instead of CMake's errors about a compiler it could not use.
function(rotate_demo_check_target)
    if(ROTATE_DEMO_TARGET_TRIPLE AND NOT CMAKE_TOOLCHAIN_FILE)
        message(FATAL_ERROR
            "ROTATE_DEMO_TARGET_TRIPLE is read by cmake/cross-toolchain.cmake: configure with "
            "-DCMAKE_TOOLCHAIN_FILE=cmake/cross-toolchain.cmake as well, or use one of the "
            "cross presets (cmake --list-presets).")
    endif()
    set(asked "the host")
    if(ROTATE_DEMO_TARGET_TRIPLE)
        set(asked "${ROTATE_DEMO_TARGET_TRIPLE}")
    elseif(CMAKE_TOOLCHAIN_FILE)
        set(asked "the toolchain file ${CMAKE_TOOLCHAIN_FILE}")
    endif()
    if(DEFINED CACHE{ROTATE_DEMO_FOLDER_TARGET} AND NOT asked STREQUAL ROTATE_DEMO_FOLDER_TARGET)
        message(FATAL_ERROR
            "This build folder was configured for ${ROTATE_DEMO_FOLDER_TARGET}, and this "
            "configure asks for ${asked}: a build folder keeps the compiler that it was first "
            "configured with, and would go on building for ${ROTATE_DEMO_FOLDER_TARGET}. "
            "Configure ${asked} in a new folder, or start this one afresh with cmake --fresh.")
    endif()
    set(ROTATE_DEMO_FOLDER_TARGET "${asked}" CACHE INTERNAL
        "What this build folder was first configured for")

    # The compiler is looked for here, before project(): a toolchain file
    # that stops inside project() makes CMake add a false "unable to find a
    # build program corresponding to Unix Makefiles", since it looks for
    # make only after the toolchain file. Without a compiler or a build
    # program, project() would stop with CMake's own words, which name no
    # package; Make and Ninja are looked for under CMake's names for them.
    set(build_program "")
    if(CMAKE_MAKE_PROGRAM OR NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
        # named, or a host whose packages are not Debian's
    elseif(CMAKE_GENERATOR MATCHES "Makefiles")
        set(build_program gmake make smake)
        set(build_package make)
    elseif(CMAKE_GENERATOR MATCHES "^Ninja")
        set(build_program ninja-build ninja samu)
        set(build_package ninja-build)
    endif()
    if(build_program)
        find_program(found_build_program NAMES ${build_program} NO_CACHE)
        if(NOT found_build_program)
            rotate_demo_missing("${build_package}"
                "The generator ${CMAKE_GENERATOR} needs ${build_package}")
        endif()
    endif()
    set(compiler_needs "its C++ compiler")
    if(ROTATE_DEMO_TARGET_TRIPLE)
        include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/targets.cmake)
        rotate_demo_target_tools("${ROTATE_DEMO_TARGET_TRIPLE}")
        set(names ${compiler_names})
        set(package "${compiler_package}")
        set(what "The build for ${ROTATE_DEMO_TARGET_TRIPLE}")
    elseif(CMAKE_TOOLCHAIN_FILE OR IS_ABSOLUTE "${CMAKE_CXX_COMPILER}")
        set(names "") # another toolchain file, or a path
    elseif(NOT CMAKE_CXX_COMPILER)
        # CMake's own choice, from CXX or else the first of its names that it
        # finds (CMakeDetermineCXXCompiler.cmake). A CXX that names nothing
        # is said by CMake itself, with the variable's name.
        set(names "")
        if("$ENV{CXX}" STREQUAL "" AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux"
                AND CMAKE_GENERATOR MATCHES "Makefiles|Ninja")
            set(names c++ CC g++ aCC cl bcc xlC icpx icx clang++)
            set(compiler_needs "a C++ compiler, which CMake looks for as c++, g++ or clang++ among others")
            set(target_system "${CMAKE_HOST_SYSTEM_NAME}")
            set(package g++)
            set(what "The build")
        endif()
    else()
        set(target_system "${CMAKE_HOST_SYSTEM_NAME}")
        set(names "${CMAKE_CXX_COMPILER}")
        string(REGEX REPLACE "^clang\\+\\+" "clang" package "${names}")
        set(what "The build")
    endif()
    if(names)
        find_program(found_compiler NAMES ${names} NO_CACHE)
        if(NOT found_compiler)
            if(compiler_needs STREQUAL "its C++ compiler")
                list(JOIN names ", " names)
                string(APPEND compiler_needs ", ${names}")
            endif()
            rotate_demo_missing("${package}" "${what} needs ${compiler_needs} (or choose another preset: cmake --list-presets)")
        endif()
    endif()
    get_property(missing GLOBAL PROPERTY ROTATE_DEMO_MISSING_PACKAGES)
    if(NOT missing)
        return()
    endif()
    # Nothing else can be configured without them: what the rest of
    # configure would ask for is looked for now, so that the message names
    # all of it.
    if(target_system STREQUAL "WASI")
        rotate_demo_require_node("The WebAssembly build, to optimise its modules with npm's binaryen,")
        if(NOT DEFINED ROTATE_DEMO_PAGE OR ROTATE_DEMO_PAGE)
            rotate_demo_require_node("The page, for its modules' line tables,")
            rotate_demo_require_line_tools()
            if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
                rotate_demo_want_explorer_natives()
                rotate_demo_want_explorer_tidy()
            endif()
        endif()
    endif()
    if(ROTATE_DEMO_LINT)
        rotate_demo_require_lint_programs()
    endif()
    rotate_demo_stop_if_missing()
endfunction()
