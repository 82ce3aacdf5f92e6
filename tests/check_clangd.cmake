# Fails unless clangd, started in the source folder as an editor would start
# it, finds a compilation database for src/main.cpp and reports no error.
# The database is the dev preset's; it is configured first where it is not
# there yet, as a newcomer would do.
#
#   cmake -DCLANGD=<clangd> -DROOT=<source folder> -P check_clangd.cmake

if(NOT EXISTS "${ROOT}/build/dev/compile_commands.json")
    execute_process(COMMAND "${CMAKE_COMMAND}" --preset dev
        WORKING_DIRECTORY "${ROOT}" OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cmake --preset dev failed (${status})")
    endif()
endif()
execute_process(COMMAND "${CLANGD}" --check=src/main.cpp
    WORKING_DIRECTORY "${ROOT}"
    OUTPUT_VARIABLE output ERROR_VARIABLE output
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR output MATCHES "Failed to find compilation database")
    message(FATAL_ERROR "clangd --check=src/main.cpp failed (${status}):\n${output}")
endif()
string(REGEX MATCH "[^\n]*[Cc]ompil(e command|ation database)[^\n]*" found "${output}")
message(STATUS "clangd: ${found}")
