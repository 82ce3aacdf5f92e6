# Fails unless cmake/ExplorerLibraries.cmake reads web/page/libraries.json
# as it is, and stops with a message that names the field on each damaged
# copy of it below: a library without a field, or with one of the wrong
# type, stops configure in words, never in a string(JSON) error or a module
# built from an empty variable.
#
#   cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P check_libraries_json.cmake
#
# Each copy is read by this script again, with -DDESCRIPTION=<copy>, in a
# cmake of its own, since the reader stops with FATAL_ERROR.
cmake_minimum_required(VERSION 3.25)

if(DESCRIPTION)
    set(ROTATE_DEMO_LIBRARIES_JSON "${DESCRIPTION}")
    include("${SOURCE_DIR}/cmake/ExplorerLibraries.cmake")
    rotate_demo_explorer_libraries(libraries)
    foreach(library IN LISTS libraries)
        rotate_demo_explorer_library("${library}" lib)
        message("${lib_NAMED}: ${lib_TARGET}")
    endforeach()
    return()
endif()

foreach(name IN ITEMS SOURCE_DIR WORK_DIR)
    if(NOT DEFINED ${name})
        message(FATAL_ERROR "check_libraries_json.cmake needs -D${name}=...")
    endif()
endforeach()
file(READ "${SOURCE_DIR}/web/page/libraries.json" json)
file(MAKE_DIRECTORY "${WORK_DIR}")

# Each case: what is damaged, as string(JSON)'s SET or REMOVE, its path and
# for SET the JSON set there, apart by spaces; then, after a |, the words
# that the message must hold.
set(cases
    "REMOVE libraries 1 headers algorithm|libraries[1] (libstdc++) has no field headers.algorithm, which must be STRING"
    "SET libraries 0 version 19|libraries[0] (libc++) has version as NUMBER, where it must be STRING"
    "SET libraries 0 version \"\"|libraries[0] (libc++) has version empty"
    "SET libraries 0 compile [\"-Oz\",1]|has compile[1] as NUMBER, where it must be STRING"
    "SET libraries 0 lto \"yes\"|has lto as STRING, where it must be BOOLEAN"
    "REMOVE libraries 0 licence texts 1 file|libraries[0] (libc++) has no field licence.texts.1.file"
    "SET libraries 1 name \"libc++\"|libraries[1] its name libc++ is another library's too"
    "SET libraries 0 target \"explorer-libcxx\"|has target explorer-libcxx, where a CMake target name"
    "SET libraries 1 native compared \"all\"|has native.compared all, where library or algorithm goes"
    "REMOVE libraries 1 headers search 1|has a headers.search without its own include folder"
    "REMOVE libraries 0 native include default|has no field native.include.default"
    "SET libraries 0 \"libc++\"|libraries[0] is not an object"
    "SET libraries []|its libraries are an empty list")

set(faults "")
# The description as it is: every library read.
execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}"
    "-DDESCRIPTION=${SOURCE_DIR}/web/page/libraries.json" -P "${CMAKE_CURRENT_LIST_FILE}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err MATCHES "libc\\+\\+ [0-9]+: explorer")
    list(APPEND faults "web/page/libraries.json as it is did not read: ${err}")
endif()

set(index 0)
foreach(case IN LISTS cases)
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} change)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 expected)
    string(REPLACE " " ";" change "${change}")
    list(POP_FRONT change operation)
    if(operation STREQUAL "SET")
        list(POP_BACK change value)
        string(JSON damaged SET "${json}" ${change} "${value}")
    else()
        string(JSON damaged REMOVE "${json}" ${change})
    endif()
    list(JOIN change " " shown)
    math(EXPR index "${index} + 1")
    set(copy "${WORK_DIR}/libraries-${index}.json")
    file(WRITE "${copy}" "${damaged}")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DDESCRIPTION=${copy}"
        -P "${CMAKE_CURRENT_LIST_FILE}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # CMake wraps a message's lines: the words are held to it unwrapped.
    string(REGEX REPLACE "[ \n]+" " " said "${err}")
    string(FIND "${said}" "${expected}" at)
    if(status EQUAL 0)
        list(APPEND faults "${operation} ${shown}: read without a word, where it must say \"${expected}\"")
    elseif(at EQUAL -1 OR NOT said MATCHES "libraries-${index}\\.json")
        list(APPEND faults "${operation} ${shown}: the message does not name the copy and say \"${expected}\": ${said}")
    elseif(said MATCHES "string sub-command JSON|Unknown arguments")
        list(APPEND faults "${operation} ${shown}: CMake's own error, not the reader's words: ${said}")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " faults)
    message(FATAL_ERROR "cmake/ExplorerLibraries.cmake does not say what is wrong with a description:\n  ${faults}")
endif()
list(LENGTH cases count)
message("web/page/libraries.json read; each of ${count} damaged copies stopped with its field named")
