# Fails unless ShellCheck finds nothing in any shell script that git tracks:
# a file named *.sh, or one whose first line starts it with sh, bash or dash.
#
#   cmake -DSHELLCHECK=<shellcheck> -DGIT=<git> -DROOT=<source folder> -P check_shell_scripts.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS SHELLCHECK GIT ROOT)
    if(NOT ${variable})
        message(FATAL_ERROR "usage: cmake -DSHELLCHECK=<shellcheck> -DGIT=<git> -DROOT=<source folder> -P check_shell_scripts.cmake")
    endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/tracked_files.cmake")
tracked_files(files "${GIT}" "${ROOT}" "The shell scripts' check reads the files that git tracks")
set(scripts "")
foreach(file IN LISTS files)
    if(file MATCHES "\\.sh$")
        list(APPEND scripts "${file}")
    elseif(NOT IS_DIRECTORY "${ROOT}/${file}")
        file(STRINGS "${ROOT}/${file}" first LIMIT_COUNT 1 LIMIT_INPUT 128)
        if(first MATCHES "^#!(/usr)?/bin/(env +)?(ba|da)?sh( |$)")
            list(APPEND scripts "${file}")
        endif()
    endif()
endforeach()
# .ci/run is one, and the most important: a search that finds none is wrong.
if(NOT ".ci/run" IN_LIST scripts)
    message(FATAL_ERROR "The search for shell scripts did not find .ci/run among: ${scripts}")
endif()

execute_process(COMMAND "${SHELLCHECK}" --external-sources ${scripts}
    WORKING_DIRECTORY "${ROOT}" RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE found)
list(JOIN scripts ", " checked)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ShellCheck finds this in ${checked}:\n${found}")
endif()
message(STATUS "ShellCheck finds nothing in ${checked}")
