include_guard(GLOBAL)

# The standard libraries whose std::rotate the page's explorer records, as
# web/page/libraries.json describes them: the one description that the page
# (libraries.js), CMake (web/CMakeLists.txt builds a module for each, the
# tests test each, the release's BUILDINFO names the package of each) and the
# Node.js tests read. Its fields are listed in docs/building.md.

# The description's path, set in each function's own scope: the include
# guard leaves a variable of this file's in the first including folder alone.
# ROTATE_DEMO_LIBRARIES_JSON names another, for the test of the reader's
# messages (tests/check_libraries_json.cmake).
macro(_rotate_demo_explorer_description)
    if(ROTATE_DEMO_LIBRARIES_JSON)
        set(ROTATE_DEMO_EXPLORER_DESCRIPTION "${ROTATE_DEMO_LIBRARIES_JSON}")
    else()
        file(REAL_PATH "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../web/page/libraries.json" ROTATE_DEMO_EXPLORER_DESCRIPTION)
    endif()
endmacro()

# rotate_demo_explorer_libraries(<output variable>): the libraries' names,
# in the page's order, each entry checked against the fields that
# rotate_demo_explorer_library() reads, so that a description with one
# missing or of the wrong type stops configure with a message naming it.
function(rotate_demo_explorer_libraries out_var)
    _rotate_demo_explorer_description()
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ROTATE_DEMO_EXPLORER_DESCRIPTION}")
    endif()
    file(READ "${ROTATE_DEMO_EXPLORER_DESCRIPTION}" json)
    _rotate_demo_explorer_objects(count "${json}" "" libraries)
    if(count EQUAL 0)
        _rotate_demo_explorer_fail("" "its libraries are an empty list")
    endif()
    set(names "")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON entry GET "${json}" libraries ${index})
        _rotate_demo_explorer_read("${entry}" "libraries[${index}]" probe)
        if(probe_NAME IN_LIST names)
            _rotate_demo_explorer_fail("libraries[${index}]" "its name ${probe_NAME} is another library's too")
        endif()
        list(APPEND names "${probe_NAME}")
    endforeach()
    set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# rotate_demo_explorer_library(<name> <prefix>): the named library's fields,
# set in the caller as <prefix>_<FIELD>:
#   NAME, VERSION, NAMED ("libc++ 19"), TARGET (the module is <TARGET>.wasm,
#   its line table <TARGET>.lines.json), SUPPORT (in web/recorder/),
#   SENTENCES (in web/page/), SOURCE (the quoted source's site file);
#   ALGORITHM (the header of std::rotate, in the include folder);
#   INCLUDE_VARIABLE, INCLUDE_DEFAULT, INCLUDE_ABOUT (the cache variable of
#   the include folder, its default and its help);
#   SEARCH: empty where the module takes the compiler's own header search,
#   else that search in order, each "folder|<path in web/>" or
#   "variable|<cache variable>|<default>|<help>|<a file it holds>";
#   PACKAGES (Debian's, for the headers); COMPILE, LINK (the module's flags),
#   LTO (ON where the module is optimised at its link too);
#   SPDX, LICENCES (each "title|file|site file", as make_sources.mjs takes it);
#   NATIVE_COMPILER, NATIVE_PACKAGE, NATIVE_FLAGS, NATIVE_INCLUDE_VARIABLE,
#   NATIVE_INCLUDE_DEFAULT, NATIVE_INCLUDE_ABOUT, NATIVE_PACKAGES,
#   NATIVE_COMPARED (the native counterpart of the tests); FUZZ_STDLIB,
#   FUZZ_DEFINITIONS (its fuzz target's).
function(rotate_demo_explorer_library name prefix)
    _rotate_demo_explorer_description()
    file(READ "${ROTATE_DEMO_EXPLORER_DESCRIPTION}" json)
    string(JSON count LENGTH "${json}" libraries)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
        string(JSON entry GET "${json}" libraries ${index})
        string(JSON entry_name ERROR_VARIABLE error GET "${entry}" name)
        if(entry_name STREQUAL name)
            _rotate_demo_explorer_read("${entry}" "libraries[${index}]" read)
            foreach(field IN ITEMS NAME VERSION NAMED TARGET SUPPORT SENTENCES SOURCE ALGORITHM
                    INCLUDE_VARIABLE INCLUDE_DEFAULT INCLUDE_ABOUT SEARCH PACKAGES COMPILE LINK LTO SPDX LICENCES
                    NATIVE_COMPILER NATIVE_PACKAGE NATIVE_FLAGS NATIVE_INCLUDE_VARIABLE NATIVE_INCLUDE_DEFAULT
                    NATIVE_INCLUDE_ABOUT NATIVE_PACKAGES NATIVE_COMPARED FUZZ_STDLIB FUZZ_DEFINITIONS)
                set(${prefix}_${field} "${read_${field}}" PARENT_SCOPE)
            endforeach()
            return()
        endif()
    endforeach()
    _rotate_demo_explorer_fail("" "it describes no library named ${name}")
endfunction()

function(_rotate_demo_explorer_fail where what)
    if(where)
        set(where "${where} ")
    endif()
    message(FATAL_ERROR "${ROTATE_DEMO_EXPLORER_DESCRIPTION}: ${where}${what}. Each library's fields "
        "are listed in docs/building.md.")
endfunction()

# _rotate_demo_explorer_field(<output variable> <json> <where> <type> <path>...
#     [OPTIONAL]): the field at <path>, which must be of <type> (STRING,
#     BOOLEAN, ARRAY); an ARRAY is returned as a list of its strings, a
#     BOOLEAN as ON or OFF. An
#     OPTIONAL field that is absent is returned empty.
function(_rotate_demo_explorer_field out_var json where type)
    set(path "${ARGN}")
    set(optional OFF)
    if("OPTIONAL" IN_LIST path)
        list(REMOVE_ITEM path OPTIONAL)
        set(optional ON)
    endif()
    list(JOIN path "." dotted)
    string(JSON got ERROR_VARIABLE error TYPE "${json}" ${path})
    if(error)
        if(optional)
            set(${out_var} "" PARENT_SCOPE)
            return()
        endif()
        _rotate_demo_explorer_fail("${where}" "has no field ${dotted}, which must be ${type}")
    endif()
    if(NOT got STREQUAL type)
        _rotate_demo_explorer_fail("${where}" "has ${dotted} as ${got}, where it must be ${type}")
    endif()
    string(JSON value GET "${json}" ${path})
    if(type STREQUAL "STRING" AND value STREQUAL "")
        _rotate_demo_explorer_fail("${where}" "has ${dotted} empty")
    endif()
    if(type STREQUAL "ARRAY")
        string(JSON length LENGTH "${json}" ${path})
        set(items "")
        if(length GREATER 0)
            math(EXPR last "${length} - 1")
            foreach(index RANGE ${last})
                string(JSON item_type TYPE "${json}" ${path} ${index})
                if(NOT item_type STREQUAL "STRING")
                    _rotate_demo_explorer_fail("${where}" "has ${dotted}[${index}] as ${item_type}, where it must be STRING")
                endif()
                string(JSON item GET "${json}" ${path} ${index})
                list(APPEND items "${item}")
            endforeach()
        endif()
        set(value "${items}")
    endif()
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# _rotate_demo_explorer_objects(<output variable> <json> <where> <path>...):
# the length of the array of objects at <path>.
function(_rotate_demo_explorer_objects out_var json where)
    list(JOIN ARGN "." dotted)
    string(JSON got ERROR_VARIABLE error TYPE "${json}" ${ARGN})
    if(error OR NOT got STREQUAL "ARRAY")
        _rotate_demo_explorer_fail("${where}" "has no ${dotted} as a list of objects")
    endif()
    string(JSON length LENGTH "${json}" ${ARGN})
    set(${out_var} "${length}" PARENT_SCOPE)
endfunction()

# _rotate_demo_explorer_read(<entry> <where> <prefix>): every field of one
# entry, checked, as rotate_demo_explorer_library() gives them.
function(_rotate_demo_explorer_read entry where prefix)
    string(JSON got ERROR_VARIABLE error TYPE "${entry}")
    if(error OR NOT got STREQUAL "OBJECT")
        _rotate_demo_explorer_fail("${where}" "is not an object")
    endif()
    macro(_rotate_demo_explorer_take variable type)
        _rotate_demo_explorer_field(value "${entry}" "${where}" ${type} ${ARGN})
        set(${prefix}_${variable} "${value}" PARENT_SCOPE)
        set(entry_${variable} "${value}")
    endmacro()
    _rotate_demo_explorer_take(NAME STRING name)
    set(where "${where} (${entry_NAME})")
    _rotate_demo_explorer_take(VERSION STRING version)
    set(${prefix}_NAMED "${entry_NAME} ${entry_VERSION}" PARENT_SCOPE)
    _rotate_demo_explorer_take(TARGET STRING target)
    if(NOT entry_TARGET MATCHES "^[A-Za-z0-9_]+$")
        _rotate_demo_explorer_fail("${where}" "has target ${entry_TARGET}, where a CMake target name of letters, digits and _ goes")
    endif()
    _rotate_demo_explorer_take(SUPPORT STRING support)
    _rotate_demo_explorer_take(SENTENCES STRING sentences)
    _rotate_demo_explorer_take(SOURCE STRING source)
    _rotate_demo_explorer_take(ALGORITHM STRING headers algorithm)
    _rotate_demo_explorer_take(INCLUDE_VARIABLE STRING headers include variable)
    _rotate_demo_explorer_take(INCLUDE_DEFAULT STRING headers include default)
    _rotate_demo_explorer_take(INCLUDE_ABOUT STRING headers include about)
    _rotate_demo_explorer_take(PACKAGES STRING headers packages)
    _rotate_demo_explorer_take(COMPILE ARRAY compile)
    _rotate_demo_explorer_take(LINK ARRAY link)
    _rotate_demo_explorer_take(LTO BOOLEAN lto)
    _rotate_demo_explorer_take(SPDX STRING licence spdx)
    _rotate_demo_explorer_take(NATIVE_COMPILER STRING native compiler)
    _rotate_demo_explorer_take(NATIVE_PACKAGE STRING native package)
    _rotate_demo_explorer_take(NATIVE_FLAGS ARRAY native flags)
    _rotate_demo_explorer_take(NATIVE_COMPARED STRING native compared)
    if(NOT entry_NATIVE_COMPARED MATCHES "^(library|algorithm)$")
        _rotate_demo_explorer_fail("${where}" "has native.compared ${entry_NATIVE_COMPARED}, where library or algorithm goes")
    endif()
    _rotate_demo_explorer_take(NATIVE_INCLUDE_VARIABLE STRING native include variable)
    # The native counterpart's headers are the module's own where it names
    # the module's include folder; else they are a folder of their own.
    set(own OPTIONAL)
    if(NOT entry_NATIVE_INCLUDE_VARIABLE STREQUAL entry_INCLUDE_VARIABLE)
        set(own "")
    endif()
    _rotate_demo_explorer_take(NATIVE_INCLUDE_DEFAULT STRING native include default ${own})
    _rotate_demo_explorer_take(NATIVE_INCLUDE_ABOUT STRING native include about ${own})
    _rotate_demo_explorer_take(NATIVE_PACKAGES STRING native packages ${own})
    _rotate_demo_explorer_take(FUZZ_STDLIB STRING fuzz stdlib)
    _rotate_demo_explorer_take(FUZZ_DEFINITIONS ARRAY fuzz definitions)

    _rotate_demo_explorer_objects(count "${entry}" "${where}" licence texts)
    set(licences "")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            foreach(part IN ITEMS title from file)
                _rotate_demo_explorer_field(${part} "${entry}" "${where}" STRING licence texts ${index} ${part})
            endforeach()
            list(APPEND licences "${title}|${from}|${file}")
        endforeach()
    endif()
    set(${prefix}_LICENCES "${licences}" PARENT_SCOPE)

    set(search "")
    string(JSON got ERROR_VARIABLE error TYPE "${entry}" headers search)
    if(NOT error)
        _rotate_demo_explorer_objects(count "${entry}" "${where}" headers search)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON folder ERROR_VARIABLE no_folder GET "${entry}" headers search ${index} folder)
            if(NOT no_folder)
                list(APPEND search "folder|${folder}")
                continue()
            endif()
            _rotate_demo_explorer_field(variable "${entry}" "${where}" STRING headers search ${index} variable)
            if(variable STREQUAL entry_INCLUDE_VARIABLE)
                list(APPEND search "variable|${variable}|${entry_INCLUDE_DEFAULT}|${entry_INCLUDE_ABOUT}|${entry_ALGORITHM}")
                continue()
            endif()
            foreach(part IN ITEMS default about holds)
                _rotate_demo_explorer_field(${part} "${entry}" "${where}" STRING headers search ${index} ${part})
            endforeach()
            list(APPEND search "variable|${variable}|${default}|${about}|${holds}")
        endforeach()
        if(NOT "variable|${entry_INCLUDE_VARIABLE}|${entry_INCLUDE_DEFAULT}|${entry_INCLUDE_ABOUT}|${entry_ALGORITHM}" IN_LIST search)
            _rotate_demo_explorer_fail("${where}" "has a headers.search without its own include folder, "
                "{ \"variable\": \"${entry_INCLUDE_VARIABLE}\" }")
        endif()
    endif()
    set(${prefix}_SEARCH "${search}" PARENT_SCOPE)
endfunction()
