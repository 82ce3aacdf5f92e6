# Writes the page: its template with the program's source in it, escaped
# for HTML, as it is at build time, and the inline script that runs the
# program (make_program_script.mjs) with the hash that allows it, and the
# library field's choices, one for each library of web/page/libraries.json,
# the first chosen.
#
#   cmake -DTEMPLATE=<index.html.in> -DSOURCE=<main.cpp> -DOUTPUT=<index.html>
#         -DPROGRAM_SCRIPT=<script> -DPROGRAM_POLICY=<its policy source> -P make_page.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExplorerLibraries.cmake")

# A library's words for HTML, between tags or in a quoted attribute.
function(escape_html out_var text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

rotate_demo_explorer_libraries(libraries)
set(LIBRARY_OPTIONS "")
set(chosen " selected")
foreach(library IN LISTS libraries)
    rotate_demo_explorer_library("${library}" lib)
    escape_html(value "${lib_NAME}")
    escape_html(named "${lib_NAMED}")
    string(APPEND LIBRARY_OPTIONS "<option value=\"${value}\"${chosen}>${named}</option>\n")
    set(chosen "")
endforeach()
string(REGEX REPLACE "\n$" "" LIBRARY_OPTIONS "${LIBRARY_OPTIONS}")

file(READ "${SOURCE}" MAIN_CPP)
string(REPLACE "&" "&amp;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE "<" "&lt;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE ">" "&gt;" MAIN_CPP "${MAIN_CPP}")
string(REGEX REPLACE "\n$" "" MAIN_CPP "${MAIN_CPP}")
file(READ "${PROGRAM_SCRIPT}" PROGRAM_SCRIPT)
file(READ "${PROGRAM_POLICY}" PROGRAM_POLICY)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
