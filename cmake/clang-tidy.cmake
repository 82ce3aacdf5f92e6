# Runs clang-tidy as the compiler launcher of a target (its CXX_CLANG_TIDY):
#
#   cmake -DCLANG_TIDY=<clang-tidy> -P clang-tidy.cmake -- <source> -- <compile command>
#
# Findings are errors exactly when the compile command makes warnings errors,
# so that --compile-no-warning-as-error, which takes -Werror or /WX out of it,
# lets clang-tidy's findings through as well.

cmake_minimum_required(VERSION 3.25)

set(args "")
set(past_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
    if(past_separator)
        list(APPEND args "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(past_separator TRUE)
    endif()
endforeach()

set(werror "")
if("-Werror" IN_LIST args OR "/WX" IN_LIST args)
    set(werror "--warnings-as-errors=*")
endif()

execute_process(COMMAND "${CLANG_TIDY}" ${werror} ${args} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    # clang-tidy has said what it found; this only carries its verdict out.
    message(FATAL_ERROR "clang-tidy failed (${status})")
endif()
