# Fails unless a configure on a machine without some programs says what to
# install, as a newcomer's first configure must. The programs are hidden for
# this check's processes alone, as check_static_probe.cmake hides libc.a: in
# a mount namespace of their own (unshare -m), an overlay over each folder
# that holds one, whose upper layer holds a whiteout for each. A folder is
# one of PATH's or of those that CMake itself looks in.
#
#   cmake -DWORK_DIR=<scratch folder> -DUNSHARE=<unshare> -DSH=<sh>
#         -DHIDE=<program>|... -DCONFIGURE=<cmake's arguments>|...
#         -DSTOPS=<ON if configure must stop> -DSAYS=<words>|...
#         [-DINSTALLS=<package>|...]   the apt-get line names each
#         [-DDISABLED=<test>|...]      each is registered, and listed as not run
#         [-DREGISTERED=<test>|...]    each is registered, and runs
#         [-DWRITES=<file>]            configure writes it in the build folder
#         [-DCI=ON]                    configure as CI does, with CI=true;
#                                      otherwise with CI unset, as a newcomer
#         [-DLABEL=<label> -DLABEL_ENDS=<words>|...]
#              ctest -L <label> fails, and the last lines that it prints
#              (from its summary's "tests failed") hold each of the words
#         -P check_missing_programs.cmake

cmake_minimum_required(VERSION 3.25)

foreach(list IN ITEMS HIDE CONFIGURE SAYS INSTALLS DISABLED REGISTERED LABEL_ENDS)
    string(REPLACE "|" ";" ${list} "${${list}}")
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(build "${WORK_DIR}/build")

# Every folder that holds a program of HIDE, once, with the names to hide in it.
string(REPLACE ":" ";" path "$ENV{PATH}")
set(folders "")
set(hidden "")
foreach(dir IN LISTS path ITEMS /usr/local/bin /usr/local/sbin /usr/bin /usr/sbin /bin /sbin)
    if(NOT IS_DIRECTORY "${dir}")
        continue()
    endif()
    file(REAL_PATH "${dir}" dir)
    foreach(name IN LISTS HIDE)
        if((EXISTS "${dir}/${name}" OR IS_SYMLINK "${dir}/${name}") AND NOT "${dir}/${name}" IN_LIST hidden)
            list(APPEND hidden "${dir}/${name}")
            list(FIND folders "${dir}" index)
            if(index EQUAL -1)
                list(LENGTH folders index)
                list(APPEND folders "${dir}")
                file(MAKE_DIRECTORY "${WORK_DIR}/upper${index}" "${WORK_DIR}/overlay-work${index}")
            endif()
            execute_process(COMMAND mknod "${WORK_DIR}/upper${index}/${name}" c 0 0 RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "Could not make the whiteout that hides ${dir}/${name} (${status}).")
            endif()
        endif()
    endforeach()
endforeach()

# The shell mounts an overlay on each folder, proves each program gone, and
# runs the configure: sh -c <script> sh <work> <folder count> <folder>...
# <hidden file count> <hidden file>... <command>...
set(script [=[
work=$1; count=$2; shift 2; index=0
while [ "$index" -lt "$count" ]; do
    mount -t overlay overlay -o "lowerdir=$1,upperdir=$work/upper$index,workdir=$work/overlay-work$index" "$1" || exit 90
    index=$((index + 1)); shift
done
count=$1; shift
while [ "$count" -gt 0 ]; do
    test ! -e "$1" || exit 91
    count=$((count - 1)); shift
done
exec "$@"
]=])
list(LENGTH folders folder_count)
list(LENGTH hidden hidden_count)
if(CI)
    set(ci CI=true)
else()
    set(ci --unset=CI)
endif()
execute_process(
    COMMAND "${UNSHARE}" -m "${SH}" -c "${script}" sh "${WORK_DIR}" ${folder_count} ${folders}
        ${hidden_count} ${hidden}
        "${CMAKE_COMMAND}" -E env --unset=CXX --unset=CMAKE_EXPORT_COMPILE_COMMANDS ${ci}
        "${CMAKE_COMMAND}" -B "${build}" ${CONFIGURE}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
list(JOIN hidden ", " hidden)
if(status STREQUAL "90" OR status STREQUAL "91")
    message(FATAL_ERROR "Could not hide ${hidden} in a mount namespace (${status}):\n${output}")
endif()
set(without "Without ${hidden}")
if(NOT hidden)
    set(without "With nothing hidden")
endif()
if(STOPS AND status EQUAL 0)
    message(FATAL_ERROR "${without}, configure went on:\n${output}")
elseif(NOT STOPS AND NOT status EQUAL 0)
    message(FATAL_ERROR "${without}, configure stopped (${status}):\n${output}")
endif()

# require_words(<text> <what did not say it> <words>...): each of the words
# is in the text, wherever its lines are broken.
function(require_words text what)
    string(REGEX REPLACE "[ \n]+" " " flat "${text}")
    foreach(expected IN LISTS ARGN)
        string(FIND "${flat}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${without}, ${what} '${expected}':\n${text}")
        endif()
    endforeach()
endfunction()

require_words("${output}" "configure did not say" ${SAYS})
if(INSTALLS)
    if(NOT output MATCHES "apt-get install --no-install-recommends ([^\n]*)")
        message(FATAL_ERROR "${without}, configure gave no apt-get line:\n${output}")
    endif()
    string(REPLACE " " ";" line "${CMAKE_MATCH_1}")
    foreach(package IN LISTS INSTALLS)
        if(NOT package IN_LIST line)
            message(FATAL_ERROR "${without}, configure's apt-get line does not name ${package}:\n${output}")
        endif()
    endforeach()
endif()
if(WRITES AND NOT EXISTS "${build}/${WRITES}")
    message(FATAL_ERROR "${without}, configure did not write ${WRITES}:\n${output}")
endif()

# A multi-config build's tests are listed and run for a configuration, as
# for its first one here.
set(config "")
if(EXISTS "${build}/CMakeCache.txt")
    file(STRINGS "${build}/CMakeCache.txt" types REGEX "^CMAKE_CONFIGURATION_TYPES:")
    if(types MATCHES "=([^;\\]+)")
        set(config -C "${CMAKE_MATCH_1}")
    endif()
endif()

if(DISABLED OR REGISTERED)
    execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --show-only=json-v1 ${config}
        WORKING_DIRECTORY "${build}" OUTPUT_VARIABLE json RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ctest --show-only=json-v1 failed in ${build} (${status})")
    endif()
    string(JSON count LENGTH "${json}" tests)
    if(count EQUAL 0)
        message(FATAL_ERROR "${without}, ctest ${config} lists no test at all in ${build}:\n${output}")
    endif()
    math(EXPR last "${count} - 1")
    set(listed "")
    set(disabled "")
    foreach(index RANGE ${last})
        string(JSON name GET "${json}" tests ${index} name)
        list(APPEND listed "${name}")
        string(JSON properties ERROR_VARIABLE none GET "${json}" tests ${index} properties)
        if(properties MATCHES "\"name\"[ \t\r\n]*:[ \t\r\n]*\"DISABLED\"[ \t\r\n]*,[ \t\r\n]*\"value\"[ \t\r\n]*:[ \t\r\n]*true")
            list(APPEND disabled "${name}")
        endif()
    endforeach()
    foreach(name IN LISTS DISABLED REGISTERED)
        if(NOT name IN_LIST listed)
            message(FATAL_ERROR "${without}, the test ${name} is not registered, so nothing "
                "says that it did not run:\n${output}")
        endif()
    endforeach()
    foreach(name IN LISTS DISABLED)
        if(NOT name IN_LIST disabled)
            message(FATAL_ERROR "${without}, the test ${name} is registered to run.")
        endif()
    endforeach()
    foreach(name IN LISTS REGISTERED)
        if(name IN_LIST disabled)
            message(FATAL_ERROR "${without}, the test ${name} is listed as not run.")
        endif()
    endforeach()
endif()

if(LABEL)
    execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" -L "${LABEL}" ${config} --output-on-failure
        --no-tests=error --timeout 60
        WORKING_DIRECTORY "${build}" OUTPUT_VARIABLE ran ERROR_VARIABLE ran RESULT_VARIABLE status)
    if(status EQUAL 0)
        message(FATAL_ERROR "${without}, ctest -L ${LABEL} passed:\n${ran}")
    endif()
    # What a reader sees last: the test's own words, then CTest's summary.
    string(FIND "${ran}" "tests failed" at REVERSE)
    string(FIND "${ran}" "Test #" first_result)
    if(at EQUAL -1 OR first_result EQUAL -1)
        message(FATAL_ERROR "${without}, ctest -L ${LABEL} ended without a test that failed:\n${ran}")
    endif()
    string(SUBSTRING "${ran}" ${first_result} -1 end)
    require_words("${end}" "ctest -L ${LABEL} did not end with" ${LABEL_ENDS})
endif()
message(STATUS "${without}, configure did as it should")
