include_guard(GLOBAL)

# rotate_demo_fallback(<text>...)
#
# For a build that carries on without something it was asked for. A plain
# user build warns and goes on; a checked build (warnings as errors, as in
# every check preset and CI leg) stops, so that no check can pass on a build
# that is not what it claims to be.
function(rotate_demo_fallback)
    string(CONCAT text ${ARGN})
    if(CMAKE_COMPILE_WARNING_AS_ERROR)
        message(FATAL_ERROR "${text}\n(This is an error because warnings are errors here.)")
    endif()
    message(WARNING "${text}")
endfunction()
