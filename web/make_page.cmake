# Writes the page: its template with the program's source in it, escaped
# for HTML, as it is at build time.
#
#   cmake -DTEMPLATE=<index.html.in> -DSOURCE=<main.cpp> -DOUTPUT=<index.html> -P make_page.cmake

file(READ "${SOURCE}" MAIN_CPP)
string(REPLACE "&" "&amp;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE "<" "&lt;" MAIN_CPP "${MAIN_CPP}")
string(REPLACE ">" "&gt;" MAIN_CPP "${MAIN_CPP}")
string(REGEX REPLACE "\n$" "" MAIN_CPP "${MAIN_CPP}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
