# Fails unless clangd reads every source file that the build compiles with
# no error, with the compile commands of the build under test; and unless, in
# a copy of the source that git tracks, clangd started as an editor would
# start it finds the database that .clangd names once `cmake --preset dev`
# has run, as README.md tells a newcomer, and reads every file of that
# database with no error. Every command in either database must name its C++
# standard. Nothing is written into the source.
#
#   cmake -DCLANGD=<clangd> -DGIT=<git> -DROOT=<source folder>
#         -DBUILD=<build folder> -DWORK=<scratch folder>
#         -P check_clangd.cmake

cmake_minimum_required(VERSION 3.25)

# clangd_check(<folder> <expected database> <file> [<clangd option>...]):
# clangd --check on one file, started in <folder>; fails on an error, or
# unless the database that it loads is <expected database>.
function(clangd_check dir expected_database file)
    execute_process(COMMAND "${CLANGD}" "--check=${file}" ${ARGN}
        WORKING_DIRECTORY "${dir}"
        OUTPUT_VARIABLE output ERROR_VARIABLE output
        RESULT_VARIABLE status)
    string(REGEX MATCH "Loaded compilation database from ([^\n]*)" found "${output}")
    if(NOT status EQUAL 0 OR NOT CMAKE_MATCH_1 STREQUAL expected_database)
        message(FATAL_ERROR "clangd --check=${file} ${ARGN} failed (${status}) or did not "
            "load ${expected_database}:\n${output}")
    endif()
    message(STATUS "clangd: ${file}: no error, with ${CMAKE_MATCH_1}")
endfunction()

# database_sources(<output variable> <database>): the files that the
# database lists, once each; fails unless every command names its C++
# standard. A compiler whose default already satisfies a target's standard
# gets no -std flag from CMake, and clangd then parses the file in a standard
# of its own choosing, which may be older than the build's.
function(database_sources out_var database)
    if(NOT EXISTS "${database}")
        message(FATAL_ERROR "There is no compilation database ${database}: "
            "configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON, as the presets do.")
    endif()
    file(READ "${database}" text)
    string(JSON entries LENGTH "${text}")
    math(EXPR last "${entries} - 1")
    set(sources "")
    set(unstated "")
    if(last GREATER_EQUAL 0)
        foreach(index RANGE ${last})
            string(JSON source GET "${text}" ${index} file)
            string(JSON command GET "${text}" ${index} command)
            if(NOT command MATCHES "(^| )[-/]std[:=]")
                list(APPEND unstated "${source}: ${command}")
            endif()
            list(APPEND sources "${source}")
        endforeach()
    endif()
    if(unstated)
        list(JOIN unstated "\n  " unstated)
        message(FATAL_ERROR "In ${database}, these commands name no C++ standard "
            "(set CXX_EXTENSIONS OFF on the target, so that CMake always writes it):\n  ${unstated}")
    endif()
    # A multi-config generator lists a file once for each configuration.
    list(REMOVE_DUPLICATES sources)
    if(NOT sources)
        message(FATAL_ERROR "${database} lists no file.")
    endif()
    set(${out_var} "${sources}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
database_sources(sources "${BUILD}/compile_commands.json")
foreach(source IN LISTS sources)
    clangd_check("${WORK}" "${BUILD}/compile_commands.json" "${source}"
        "--compile-commands-dir=${BUILD}")
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/tracked_files.cmake")
tracked_files(tracked "${GIT}" "${ROOT}" "The clangd check copies the files that git tracks")
set(copy "${WORK}/source")
foreach(file IN LISTS tracked)
    get_filename_component(dir "${copy}/${file}" DIRECTORY)
    file(COPY "${ROOT}/${file}" DESTINATION "${dir}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --preset dev
    WORKING_DIRECTORY "${copy}" OUTPUT_QUIET ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --preset dev failed in a copy of the source (${status}):\n${error}")
endif()
# With the default compiler, whatever that is here, as a newcomer has it.
database_sources(sources "${copy}/build/dev/compile_commands.json")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH source "${copy}" "${source}")
    clangd_check("${copy}" "${copy}/build/dev/compile_commands.json" "${source}")
endforeach()
