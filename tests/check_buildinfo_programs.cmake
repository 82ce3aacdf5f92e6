# The release's buildinfo_require_programs(), on its own: the release stops
# unless every program that it ran belongs to a package that BUILDINFO's
# Installed-Packages names, since a rebuild from BUILDINFO installs nothing
# else (npm, which installs wasm-opt, was once named nowhere). A stand-in
# for dpkg-query answers from a table of owners, so that each case is the
# programs that a release ran, the packages it would name, and whether it
# must stop, with the program that its message must name.
#
#   cmake -DRELEASE_DIR=<cmake/release> -DWORK_DIR=<scratch folder> -DSH=<sh>
#         -P check_buildinfo_programs.cmake

cmake_minimum_required(VERSION 3.25)

if(DEFINED CASE_PROGRAMS)
    # One case, in a process of its own, since the release's fail() ends it.
    include("${RELEASE_DIR}/buildinfo.cmake")
    set(source_dir "${WORK_DIR}")
    set(dpkg_query "${WORK_DIR}/bin/dpkg-query")
    set(apt_cache "${WORK_DIR}/bin/apt-cache")
    string(REPLACE "," ";" release_programs "${CASE_PROGRAMS}")
    list(TRANSFORM release_programs PREPEND "${WORK_DIR}/")
    string(REPLACE "," " " installed "${CASE_INSTALLED}")
    buildinfo_require_programs("${installed}")
    return()
endif()

foreach(variable IN ITEMS RELEASE_DIR WORK_DIR SH)
    if(NOT ${variable})
        message(FATAL_ERROR "check_buildinfo_programs.cmake needs -D${variable}=...")
    endif()
endforeach()

# A machine of files, each owned by a package: npm's command is a link that
# Debian's nodejs owns on some machines, into a file of another package.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/bin" "${WORK_DIR}/lib")
set(owners
    "bin/cmake cmake"
    "bin/npm npm"
    "bin/node nodejs"
    "bin/npm-link nodejs"
    "lib/npm-cli.js npm-cli"
    "bin/dpkg-query dpkg"
    "bin/apt-cache apt")
set(table "")
foreach(owner IN LISTS owners)
    string(REPLACE " " ";" owner "${owner}")
    list(GET owner 0 path)
    list(GET owner 1 package)
    string(APPEND table "${WORK_DIR}/${path} ${package}\n")
    if(NOT path STREQUAL "bin/npm-link" AND NOT path STREQUAL "bin/dpkg-query")
        file(WRITE "${WORK_DIR}/${path}" "")
    endif()
endforeach()
file(WRITE "${WORK_DIR}/owners" "${table}")
file(CREATE_LINK "../lib/npm-cli.js" "${WORK_DIR}/bin/npm-link" SYMBOLIC)
# dpkg-query -S <path>: "<package>: <path>"; dpkg-query -W -f=... <package>:
# the package as the release's format asks, at version 1.
file(WRITE "${WORK_DIR}/bin/dpkg-query" "#!${SH}
if [ \"$1\" = -S ]; then
    while read -r path package; do
        if [ \"$path\" = \"$2\" ]; then echo \"$package: $path\"; exit 0; fi
    done <'${WORK_DIR}/owners'
    echo \"dpkg-query: no path found matching pattern $2\" >&2
    exit 1
fi
for package; do :; done
echo \"$package:amd64=1\"
")
file(CHMOD "${WORK_DIR}/bin/dpkg-query" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# "<programs the release ran>|<Installed-Packages>|<pass, or the program
# that the stop must name>", lists with commas.
set(cases
    "bin/cmake,bin/npm,bin/node|cmake:amd64=1,npm:amd64=1,nodejs:amd64=1|pass"
    "bin/cmake,bin/npm,bin/node|cmake:amd64=1,nodejs:amd64=1|bin/npm (npm:amd64=1)"
    "bin/npm|npm:amd64=2|bin/npm (npm:amd64=1)"
    "bin/npm-link|nodejs:amd64=1,npm-cli:amd64=1|pass"
    "bin/npm-link|nodejs:amd64=1|bin/npm-link (npm-cli:amd64=1)"
    "bin/cmake,bin/dpkg-query,bin/apt-cache|cmake:amd64=1|pass")
set(failures "")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 programs)
    list(GET case 1 installed)
    list(GET case 2 expected)
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DRELEASE_DIR=${RELEASE_DIR}"
        "-DWORK_DIR=${WORK_DIR}" "-DCASE_PROGRAMS=${programs}" "-DCASE_INSTALLED=${installed}"
        -P "${CMAKE_CURRENT_LIST_FILE}"
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    string(REGEX REPLACE "\n *" " " output "${output}")
    if(expected STREQUAL "pass")
        if(NOT status EQUAL 0)
            string(APPEND failures "ran ${programs}, named ${installed}: stopped: ${output}\n")
        endif()
    elseif(status EQUAL 0)
        string(APPEND failures "ran ${programs}, named ${installed}: went on, "
            "though ${expected} is not named\n")
    else()
        string(FIND "${output}" "${WORK_DIR}/${expected}" at)
        if(at EQUAL -1)
            string(APPEND failures "ran ${programs}, named ${installed}: stopped without "
                "naming ${expected}: ${output}\n")
        endif()
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "The release stops where a program that it ran has no package in "
    "Installed-Packages, naming it, and goes on where each has one.")
