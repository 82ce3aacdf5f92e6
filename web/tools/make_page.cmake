# Writes the page: its template with the program's source in it, escaped
# for HTML, as it is at build time, and the inline script that runs the
# program (make_program_script.mjs) with the hash that allows it.
#
#   cmake -DTEMPLATE=<index.html.in> -DSOURCE=<main.cpp> -DOUTPUT=<index.html>
#         -DPROGRAM_SCRIPT=<script> -DPROGRAM_POLICY=<its policy source> -P make_page.cmake

file(READ "${SOURCE}" MAIN_CPP)
string(REPLACE "&" "&amp;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE "<" "&lt;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE ">" "&gt;" MAIN_CPP "${MAIN_CPP}")
string(REGEX REPLACE "\n$" "" MAIN_CPP "${MAIN_CPP}")
file(READ "${PROGRAM_SCRIPT}" PROGRAM_SCRIPT)
file(READ "${PROGRAM_POLICY}" PROGRAM_POLICY)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
