# Builds the release: one archive for each of the nine targets, each program
# run and checked before anything is written about it, then SHA256SUMS and
# BUILDINFO beside them in build/dist/. docs/releases.md says how to verify
# and how to rebuild a release.
#
#   cmake -P cmake/release.cmake
#
# It runs on Debian 12 x86-64 with the cross toolchains and emulators that
# .ci/run installs. Every file's time is the commit's, and the build reads
# no other clock, locale or time zone, so a clean checkout of a commit
# gives the same bytes wherever and whenever it is built with the same
# toolchain.

cmake_minimum_required(VERSION 3.25)

set(targets
    linux-x86_64 linux-aarch64 linux-armhf linux-i686 linux-riscv64 linux-ppc64le linux-s390x
    windows-x86_64 windows-x86)

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(dist_dir "${source_dir}/build/dist")
set(work_dir "${source_dir}/build/release-work")

function(fail)
    string(CONCAT text ${ARGN})
    message(FATAL_ERROR "release: ${text}")
endfunction()

# run(<output variable> <command>...): the command's standard output, stripped;
# a failure stops the release.
function(run out_var)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE error
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(JOIN ARGN " " command)
        fail("'${command}' failed (${status}):\n${error}")
    endif()
    string(STRIP "${output}" output)
    set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" OR NOT host_processor STREQUAL "x86_64")
    fail("the release is built on Linux x86-64 (Debian 12), not on "
        "${CMAKE_HOST_SYSTEM_NAME} ${host_processor}.")
endif()
# The cross toolchains are the cross presets' to find and name; these are
# the release's own needs and the native target's compiler.
foreach(tool_and_package IN ITEMS git:git dpkg-query:dpkg g++:g++)
    string(REPLACE ":" ";" tool_and_package "${tool_and_package}")
    list(GET tool_and_package 0 tool)
    list(GET tool_and_package 1 package)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        fail("${tool} is needed (Debian: apt-get install ${package}).")
    endif()
endforeach()

# A release is of a commit: anything uncommitted would be in the archives
# without being named in BUILDINFO.
run(changes git status --porcelain --untracked-files=normal -- . ":(exclude)build")
if(changes)
    fail("the work tree has changes that are not committed:\n${changes}\n"
        "Commit or stash them first: a release must be of one commit.")
endif()
run(commit git rev-parse HEAD)
run(epoch git log -1 --format=%ct)

# The one clock the build may read, and a fixed locale and time zone: ZIP
# stores local times, and tools print in the locale.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(ENV{TZ} UTC)
set(ENV{LC_ALL} C)
unset(ENV{CMAKE_BUILD_PARALLEL_LEVEL})

# Everything is made in a staging folder that becomes build/dist/ only at
# the end, so that a release that stops half-way leaves no partial set.
set(staging_dir "${work_dir}/dist")
file(REMOVE_RECURSE "${dist_dir}" "${work_dir}")
file(MAKE_DIRECTORY "${staging_dir}")

# package_of(<output variable> <file>): "package:arch version" of the Debian
# package that installed <file>.
function(package_of out_var file)
    file(REAL_PATH "${file}" real_file)
    execute_process(COMMAND dpkg-query -S "${real_file}"
        OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        # A file installed through an alternative or a merged /usr: ask by its given path.
        execute_process(COMMAND dpkg-query -S "${file}"
            OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    endif()
    if(NOT status EQUAL 0)
        fail("no Debian package owns ${real_file}: a release is built with Debian's toolchains.")
    endif()
    string(REGEX REPLACE ":? [^\n]*.*" "" package "${owner}")
    run(version dpkg-query -W "-f=\${Package}:\${Architecture} \${Version}" "${package}")
    set(${out_var} "${version} (${real_file})" PARENT_SCOPE)
endfunction()

# toolchain_of(<build folder>): sets compiler and linker to what CMake found
# there, the way CMake records them for later runs.
function(toolchain_of build_dir)
    file(GLOB compiler_file "${build_dir}/CMakeFiles/*/CMakeCXXCompiler.cmake")
    include("${compiler_file}")
    set(compiler "${CMAKE_CXX_COMPILER}" PARENT_SCOPE)
    set(linker "${CMAKE_LINKER}" PARENT_SCOPE)
endfunction()

# cache_value(<output variable> <build folder> <name>)
function(cache_value out_var build_dir name)
    file(STRINGS "${build_dir}/CMakeCache.txt" line REGEX "^${name}:[A-Z]+=")
    # Not a REGEX REPLACE: CMake would apply its ^ again after every match.
    string(FIND "${line}" "=" equals)
    math(EXPR equals "${equals} + 1")
    string(SUBSTRING "${line}" ${equals} -1 value)
    string(REPLACE "\\;" ";" value "${value}") # file(STRINGS) escapes a list's separators
    set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

run(host_os sh -c ". /etc/os-release && echo \"\$PRETTY_NAME\"")
string(CONCAT buildinfo "Format: rotate_demo-buildinfo 1\n"
    "Source: rotate_demo\n"
    "Commit: ${commit}\n"
    "Source-Date-Epoch: ${epoch}\n"
    "Build-Command: cmake -P cmake/release.cmake\n"
    "Build-Host: ${host_os} ${host_processor}\n")
set(sums "")
package_of(cmake_package "${CMAKE_COMMAND}") # the same CMake builds every target

foreach(target IN LISTS targets)
    set(preset "release-${target}")
    set(build_dir "${source_dir}/build/${preset}")
    set(log "${work_dir}/${target}.log")
    message(STATUS "${target}: building")
    execute_process(COMMAND "${CMAKE_COMMAND}" --workflow --preset "${preset}" --fresh
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_FILE "${log}" ERROR_FILE "${log}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(READ "${log}" log_text)
        string(REGEX MATCHALL "CMake Error[^\n]*\n([^\n]+\n)*|[^\n]*error[^\n]*" errors "${log_text}")
        list(JOIN errors "\n" errors)
        fail("${target} did not build (${status}); from ${log}:\n${errors}")
    endif()

    # The archive's name and kind, as CPack was told them.
    include("${build_dir}/CPackConfig.cmake")
    set(name "${CPACK_PACKAGE_FILE_NAME}")
    toolchain_of("${build_dir}")
    if(CPACK_GENERATOR STREQUAL "ZIP")
        set(archive "${name}.zip")
        set(program "${name}/bin/rotate_demo.exe")
        set(c_library libmsvcrt.a)
        set(line_end CRLF)
    else()
        set(archive "${name}.tar.gz")
        set(program "${name}/bin/rotate_demo")
        set(c_library libc.a)
        set(line_end LF)
    endif()
    file(COPY "${build_dir}/${archive}" DESTINATION "${staging_dir}")

    # Run what ships, from the archive, as the tests run the program.
    set(unpacked "${work_dir}/${target}")
    file(ARCHIVE_EXTRACT INPUT "${staging_dir}/${archive}" DESTINATION "${unpacked}")
    foreach(file IN ITEMS "${name}/README.md" "${name}/LICENSE" "${program}")
        if(NOT EXISTS "${unpacked}/${file}")
            fail("${archive} has no ${file}")
        endif()
    endforeach()
    # A program that holds the path it was built in differs from a rebuild
    # anywhere else.
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" source_dir_pattern "${source_dir}")
    file(STRINGS "${unpacked}/${program}" leaked_paths REGEX "${source_dir_pattern}")
    if(leaked_paths)
        fail("the ${target} program holds the path it was built in, ${source_dir}, "
            "so a build elsewhere would give other bytes:\n${leaked_paths}")
    endif()

    cache_value(cross "${build_dir}" ROTATE_DEMO_TARGET_TRIPLE)
    cache_value(emulator "${build_dir}" ROTATE_DEMO_RUNS_WITH)
    if(cross AND NOT emulator)
        cache_value(emulator_package "${build_dir}" ROTATE_DEMO_EMULATOR_PACKAGE)
        fail("nothing here can run the ${target} program, so it cannot be checked: install "
            "its emulator (Debian: apt-get install ${emulator_package}).")
    endif()
    if(emulator)
        # An emulator may set itself up on its first run and say so (Wine
        # creates its prefix); that run is not the one checked.
        execute_process(COMMAND ${emulator} "${unpacked}/${program}"
            OUTPUT_QUIET ERROR_QUIET TIMEOUT 180)
    endif()
    string(REPLACE ";" "|" emulator "${emulator}")
    execute_process(COMMAND "${CMAKE_COMMAND}"
            "-DPROGRAM=${unpacked}/${program}" "-DLAUNCHER=${emulator}"
            -DSTDIN=empty -DSTDOUT=file "-DLINE_END=${line_end}" -DTIMEOUT=180
            "-DWORK_DIR=${unpacked}/run" -P "${source_dir}/tests/run_case.cmake"
        OUTPUT_VARIABLE check_output ERROR_VARIABLE check_output
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("the ${target} program in ${archive} does not write what it must:\n${check_output}")
    endif()

    file(SHA256 "${staging_dir}/${archive}" sha256)
    string(APPEND sums "${sha256}  ${archive}\n")

    run(c_library_file "${compiler}" "-print-file-name=${c_library}")
    run(cxx_library_file "${compiler}" -print-file-name=libstdc++.a)
    package_of(compiler_package "${compiler}")
    package_of(binutils_package "${linker}")
    package_of(c_package "${c_library_file}")
    package_of(cxx_package "${cxx_library_file}")
    string(APPEND buildinfo "\n"
        "Archive: ${archive}\n"
        "SHA256: ${sha256}\n"
        "Compiler: ${compiler_package}\n"
        "Binutils: ${binutils_package}\n"
        "C-Library: ${c_package}\n"
        "C++-Library: ${cxx_package}\n"
        "CMake: ${cmake_package}\n")
    message(STATUS "${target}: ${archive} runs as it must")
endforeach()

file(WRITE "${staging_dir}/SHA256SUMS" "${sums}")
file(WRITE "${staging_dir}/BUILDINFO" "${buildinfo}")
file(RENAME "${staging_dir}" "${dist_dir}")
file(REMOVE_RECURSE "${work_dir}")
message(STATUS "Release of ${commit} in ${dist_dir}:\n${sums}")
