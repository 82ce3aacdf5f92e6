# Fails unless configure stops where the static C library is missing, and
# says what is missing, which package holds it, and -DROTATE_DEMO_STATIC=OFF.
# The library is hidden for this check's processes alone: in a mount
# namespace of their own (unshare -m), an overlay over its folder whose
# upper layer holds a whiteout for that one file. Nothing changes for any
# other process, and the namespace goes when the configure ends.
#
#   cmake -DSOURCE_DIR=<this project> -DWORK_DIR=<scratch folder>
#         -DGENERATOR=<generator> -DMAKE_PROGRAM=<its build tool>
#         -DCOMPILER=<C++ compiler> -DCXX_FLAGS=<its flags>
#         -DUNSHARE=<unshare> -DSH=<sh> -DLIBRARY=<the static C library>
#         -P check_static_probe.cmake

cmake_minimum_required(VERSION 3.25)

file(REAL_PATH "${LIBRARY}" library)
get_filename_component(folder "${library}" DIRECTORY)
get_filename_component(name "${library}" NAME)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/upper" "${WORK_DIR}/overlay-work")
execute_process(COMMAND mknod "${WORK_DIR}/upper/${name}" c 0 0 RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not make the whiteout that hides ${name} (${status}).")
endif()

set(script [=[
mount -t overlay overlay -o "lowerdir=$1,upperdir=$2/upper,workdir=$2/overlay-work" "$1" || exit 90
test ! -e "$1/$3" || exit 91
shift 3
exec "$@"
]=])
execute_process(
    COMMAND "${UNSHARE}" -m "${SH}" -c "${script}" sh "${folder}" "${WORK_DIR}" "${name}"
        "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${COMPILER}"
        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DROTATE_DEMO_STATIC=ON
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(status STREQUAL "90" OR status STREQUAL "91")
    message(FATAL_ERROR "Could not hide ${library} in a mount namespace (${status}):\n${output}")
endif()
if(status EQUAL 0)
    message(FATAL_ERROR "Configure went on without ${name}, so every build would stop at "
        "the link with only the linker's words:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
foreach(expected IN ITEMS "found no ${name}" "libc6-dev" "-DROTATE_DEMO_STATIC=OFF")
    string(FIND "${flat}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "Configure without ${name} stopped, but did not say "
            "'${expected}':\n${output}")
    endif()
endforeach()
message(STATUS "Without ${library}, configure stops and names it, libc6-dev and "
    "-DROTATE_DEMO_STATIC=OFF")
