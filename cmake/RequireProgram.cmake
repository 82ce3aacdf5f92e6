include_guard(GLOBAL)

# rotate_demo_require_program(<variable> <name> <Debian package> <what for>)
#
# find_program(), and where the tool is missing, a configure error that says
# what needs it and which package to install.
function(rotate_demo_require_program variable name package purpose)
    find_program(${variable} NAMES ${name})
    mark_as_advanced(${variable})
    if(NOT ${variable})
        message(FATAL_ERROR "${purpose} needs ${name}, which was not found: install it "
            "(Debian: apt-get install ${package}).")
    endif()
endfunction()

# rotate_demo_require_compiler()
#
# Before project(): where CMAKE_CXX_COMPILER names a command that is not
# installed (a preset's g++-11 or clang++-19, say), stops with the package
# that gives it, instead of CMake's errors about a compiler it could not use.
function(rotate_demo_require_compiler)
    if(NOT CMAKE_CXX_COMPILER OR IS_ABSOLUTE "${CMAKE_CXX_COMPILER}")
        return()
    endif()
    set(name "${CMAKE_CXX_COMPILER}")
    string(REGEX REPLACE "^clang\\+\\+" "clang" package "${name}")
    find_program(found "${name}" NO_CACHE)
    if(NOT found)
        message(FATAL_ERROR "The C++ compiler ${name} was not found: install it "
            "(Debian: apt-get install ${package}), or choose another preset "
            "(cmake --list-presets).")
    endif()
endfunction()
