# Fails unless a parent project that has a target named run of its own can
# add this one with add_subdirectory, configure and build it, and still run
# its own run target: target names are global, so a name this project takes
# at every level collides there.
#
#   cmake -DSOURCE_DIR=<this project> -DWORK_DIR=<scratch folder>
#         -DGENERATOR=<generator> -DMAKE_PROGRAM=<its build tool>
#         -DCOMPILER=<C++ compiler> -P check_subproject.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/parent")
file(WRITE "${WORK_DIR}/parent/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES CXX)
add_custom_target(run COMMAND \"\${CMAKE_COMMAND}\" -E echo \"the parent's own run\" VERBATIM)
add_subdirectory(\"${SOURCE_DIR}\" rotate_demo)
")

function(step what)
    execute_process(COMMAND ${ARGN}
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "A parent project that adds rotate_demo with add_subdirectory "
            "failed to ${what} (${status}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

set(build "${WORK_DIR}/build")
step(configure "${CMAKE_COMMAND}" -S "${WORK_DIR}/parent" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${COMPILER}" -DCMAKE_BUILD_TYPE=Debug)
step("build rotate_demo" "${CMAKE_COMMAND}" --build "${build}" --target rotate_demo)
step("build its own run target" "${CMAKE_COMMAND}" --build "${build}" --target run)
if(NOT output MATCHES "the parent's own run")
    message(FATAL_ERROR "The parent's run target did not run the parent's command:\n${output}")
endif()
message(STATUS "A parent project with a run target of its own adds and builds rotate_demo, "
    "and its run target is its own")
