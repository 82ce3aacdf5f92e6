# Builds the release: for each target below, a stripped program in an
# archive and, for ELF and PE, its debug file in another, each program run
# through the whole test suite as it was unpacked, then SHA256SUMS and
# BUILDINFO beside them in build/dist/. docs/releases.md says how to verify and how to rebuild one.
#
#   cmake -P cmake/release.cmake
#
# It runs on Debian 12 x86-64 with the cross toolchains and emulators that
# .ci/run installs, and checks every target's tools before it builds any.
# Its inputs are the commit and the packages that BUILDINFO records: it
# clears the environment, names its generator, states every file's time,
# owner, mode and order in the archives, and reads no other clock, locale or
# time zone, so a clean checkout of a commit gives the same bytes wherever,
# whenever and by whomever it is built.

cmake_minimum_required(VERSION 3.25)

# Every environment variable but these goes before any tool runs, so that
# none reaches the bytes: CFLAGS, CXXFLAGS, CPPFLAGS and LDFLAGS through
# CMake's first configure, CMAKE_GENERATOR, CMAKE_BUILD_TYPE,
# CMAKE_TOOLCHAIN_FILE and the rest of CMake's own, MAKEFLAGS, GCC's CPATH
# and LIBRARY_PATH, TAR_OPTIONS, GZIP, ZIP and ZIPOPT, and GIT_DIR. PATH
# finds the tools whose packages BUILDINFO names, and those packages are
# checked. HOME holds git's own settings, where the hosted workflow marks
# its checkout safe, and TMPDIR the compilers' scratch files: neither reaches
# a program or an archive.
set(kept_variables PATH HOME TMPDIR)
execute_process(COMMAND "${CMAKE_COMMAND}" -E environment OUTPUT_VARIABLE environment)
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_]*=" variables "${environment}")
foreach(variable IN LISTS variables)
    string(REGEX REPLACE "[\n=]" "" variable "${variable}")
    if(NOT variable IN_LIST kept_variables)
        unset(ENV{${variable}})
    endif()
endforeach()

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(dist_dir "${source_dir}/build/dist")
# The archives are written to build/release-dist/, which replaces
# build/dist/ only at the end. Everything that they are made from is in
# build/release-work/, which the release empties but never removes, so
# that a check may mount a file system of its own there (.ci/run mounts
# one that shuffles the order of every folder's entries).
set(staging_dir "${source_dir}/build/release-dist")
set(work_dir "${source_dir}/build/release-work")
include("${CMAKE_CURRENT_LIST_DIR}/targets.cmake")

# fail(<text>...): the texts, joined, as the release's error. Each is read
# from ARGV<n>, so that a ; in a command's output stays in the message.
function(fail)
    set(text "")
    math(EXPR last "${ARGC} - 1")
    foreach(index RANGE ${last})
        string(APPEND text "${ARGV${index}}")
    endforeach()
    message(FATAL_ERROR "release: ${text}")
endfunction()

# The targets, "<archive target> <triple>": the host's own g++ (- for no
# triple), then every cross preset, whose cache variables name its triple
# and its archive, so that the presets and the release share one table.
set(targets "linux-x86_64 -")
set(presets_file "${source_dir}/cmake/presets/cross.json")
file(READ "${presets_file}" presets)
string(JSON preset_count LENGTH "${presets}" configurePresets)
math(EXPR last_preset "${preset_count} - 1")
foreach(index RANGE ${last_preset})
    string(JSON preset GET "${presets}" configurePresets ${index} name)
    set(fields "")
    foreach(variable IN ITEMS ROTATE_DEMO_PACKAGE_TARGET ROTATE_DEMO_TARGET_TRIPLE)
        string(JSON value ERROR_VARIABLE missing
            GET "${presets}" configurePresets ${index} cacheVariables ${variable})
        if(NOT missing STREQUAL "NOTFOUND")
            fail("the preset ${preset} in ${presets_file} sets no ${variable}: every cross "
                "preset names its triple and the target of its archive.")
        endif()
        string(APPEND fields " ${value}")
    endforeach()
    string(STRIP "${fields}" fields)
    list(APPEND targets "${fields}")
endforeach()

# empty(<folder>): removes what the folder holds, and creates it if it is missing.
function(empty folder)
    file(GLOB entries LIST_DIRECTORIES true "${folder}/*")
    if(entries)
        file(REMOVE_RECURSE ${entries})
    endif()
    file(MAKE_DIRECTORY "${folder}")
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
        fail("'${command}' failed (${status}):\n${output}${error}")
    endif()
    string(STRIP "${output}" output)
    set(${out_var} "${output}" PARENT_SCOPE)
endfunction()

# run_logged(<log> <command>...): for the long steps, whose output goes to a
# log that is quoted where the step fails.
function(run_logged log)
    execute_process(COMMAND ${ARGN}
        WORKING_DIRECTORY "${source_dir}"
        OUTPUT_FILE "${log}" ERROR_FILE "${log}"
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        file(READ "${log}" log_text)
        list(JOIN ARGN " " command)
        fail("'${command}' failed (${status}); from ${log}:\n${log_text}")
    endif()
endfunction()

cmake_host_system_information(RESULT host_processor QUERY OS_PLATFORM)
if(NOT CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" OR NOT host_processor STREQUAL "x86_64")
    fail("the release is built on Linux x86-64 (Debian 12), not on "
        "${CMAKE_HOST_SYSTEM_NAME} ${host_processor}.")
endif()

# Every target's tools, found before anything is built, so that one message
# names every package that is missing.
set(missing "")
macro(need variable names package)
    unset(${variable}) # a found value would end the search before it starts
    find_program(${variable} NAMES ${names} HINTS /usr/lib/wine NO_CACHE)
    if(NOT ${variable})
        list(APPEND missing "${package}")
    endif()
endmacro()
need(git git git)
need(dpkg_query dpkg-query dpkg)
need(make make make)
need(tar tar tar)
need(gzip gzip gzip)
need(zip zip zip)
need(host_cxx g++ g++)
foreach(row IN LISTS targets)
    string(REPLACE " " ";" row "${row}")
    list(GET row 1 triple)
    if(NOT triple STREQUAL "-")
        rotate_demo_target_tools("${triple}")
        need(compiler_found "${compiler_names}" "${compiler_package}")
        need(emulator_found "${emulator_names}" "${emulator_package}")
        if(target_system STREQUAL "WASI")
            # cmake/WasmOpt.cmake rewrites the module after every link with
            # the wasm-opt that npm installs as package-lock.json pins it.
            need(npm_found npm npm)
        endif()
    endif()
endforeach()
if(missing)
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing " " missing)
    set(i386 "")
    if(missing MATCHES ":i386")
        set(i386 "dpkg --add-architecture i386 && apt-get update && ")
    endif()
    fail("the release needs packages that are not installed. As root:\n"
        "  ${i386}apt-get install --no-install-recommends ${missing}")
endif()

# A release is of a commit: anything uncommitted would be in the archives
# without being named in BUILDINFO.
run(changes "${git}" status --porcelain --untracked-files=normal -- . ":(exclude)build")
if(changes)
    fail("the work tree has changes that are not committed:\n${changes}\n"
        "Commit or stash them first: a release must be of one commit.")
endif()
run(commit "${git}" rev-parse HEAD)
run(epoch "${git}" log -1 --format=%ct)

# The one clock the build may read, and a fixed locale and time zone: ZIP
# stores local times, and tools print in the locale.
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(ENV{TZ} UTC)
set(ENV{LC_ALL} C)

# A release that stops half-way leaves the last one in build/dist/ as it was.
file(REMOVE_RECURSE "${staging_dir}")
file(MAKE_DIRECTORY "${staging_dir}")
empty("${work_dir}")

# package_of(<output variable> <file>): "package:arch=version" of the Debian
# package that installed <file>, as apt-get install takes it.
function(package_of out_var file)
    # Merged /usr: dpkg may know /bin/tar where PATH finds /usr/bin/tar.
    set(paths "${file}")
    if(file MATCHES "^/usr(/.+)$")
        list(APPEND paths "${CMAKE_MATCH_1}")
    endif()
    foreach(path IN LISTS paths)
        execute_process(COMMAND "${dpkg_query}" -S "${path}"
            OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
        if(status EQUAL 0)
            break()
        endif()
    endforeach()
    if(NOT status EQUAL 0)
        fail("no Debian package owns ${file}: a release is built with Debian's packages.")
    endif()
    string(REGEX REPLACE ":? [^\n]*.*" "" package "${owner}")
    run(version "${dpkg_query}" -W "-f=\${Package}:\${Architecture}=\${Version}" "${package}")
    set(${out_var} "${version}" PARENT_SCOPE)
endfunction()

# packages_of(<output variable> <file>...): the packages of the files as
# given and of the files that their links lead to, such as g++-aarch64-linux-gnu
# for the command aarch64-linux-gnu-g++ and g++-12-aarch64-linux-gnu for the
# compiler that it runs.
function(packages_of out_var)
    set(packages "")
    foreach(file IN LISTS ARGN)
        cmake_path(SET file NORMALIZE "${file}")
        file(REAL_PATH "${file}" real_file)
        package_of(given "${file}")
        package_of(real "${real_file}")
        list(APPEND packages "${given}" "${real}")
    endforeach()
    list(REMOVE_DUPLICATES packages)
    list(JOIN packages " " packages)
    set(${out_var} "${packages}" PARENT_SCOPE)
endfunction()

# archive(<archive file> <folder> [<executable>...]): the folder, with
# everything in it, in an archive whose bytes depend on nothing but the
# files' names and contents: owner and group 0, stated modes (755 for the
# executables and folders, 644 for the rest), sorted entries, every time the
# commit's, and no name or time in the gzip header.
function(archive archive_file folder)
    get_filename_component(parent "${folder}" DIRECTORY)
    get_filename_component(top "${folder}" NAME)
    file(CHMOD_RECURSE "${folder}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
        GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    if(ARGN)
        file(CHMOD ${ARGN} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
            GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
    if(archive_file MATCHES "\\.zip$")
        # zip takes its entries in the order given and each file's own time
        # (local time, and TZ is UTC); -X leaves out the owner and the
        # extra time fields.
        file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${parent}" "${folder}/*")
        list(APPEND entries "${top}")
        list(SORT entries)
        execute_process(COMMAND touch -h -d "@${epoch}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            fail("could not set the times in ${folder}")
        endif()
        execute_process(COMMAND "${zip}" -q -X -9 "${archive_file}" ${entries}
            WORKING_DIRECTORY "${parent}" RESULT_VARIABLE status)
    else()
        execute_process(
            COMMAND "${tar}" --create --format=gnu --sort=name --owner=0 --group=0
                --numeric-owner "--mtime=@${epoch}" --directory "${parent}" "${top}"
            COMMAND "${gzip}" -9 --no-name
            OUTPUT_FILE "${archive_file}"
            RESULTS_VARIABLE status)
        list(REMOVE_DUPLICATES status)
    endif()
    if(NOT status STREQUAL "0")
        fail("could not write ${archive_file} (${status})")
    endif()
endfunction()

# check_no_build_path(<file>): fails if <file> holds the path that it was built in,
# which a build anywhere else would not.
function(check_no_build_path file)
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" pattern "${source_dir}")
    file(STRINGS "${file}" leaked REGEX "${pattern}")
    if(leaked)
        fail("${file} holds the path it was built in, ${source_dir}, so a build "
            "elsewhere would give other bytes:\n${leaked}")
    endif()
endfunction()

# kind_of(<triple>): what differs between ELF, PE and WebAssembly programs.
# Sets format (ELF, PE or WASM), program_name, extension (of the archive),
# c_library and cxx_library (what the compiler links in) and target_flags
# (to ask the compiler about them).
function(kind_of triple)
    set(target_flags "")
    if(triple MATCHES "mingw32$")
        set(format PE)
        set(program_name rotate_demo.exe)
        set(extension zip)
        set(c_library libmsvcrt.a)
        set(cxx_library libstdc++.a)
    elseif(triple STREQUAL "wasm32-wasi")
        set(format WASM)
        set(program_name rotate_demo.wasm)
        set(extension tar.gz)
        set(c_library libc.a)
        set(cxx_library libc++.a libc++abi.a)
        set(target_flags "--target=${triple}")
    else()
        set(format ELF)
        set(program_name rotate_demo)
        set(extension tar.gz)
        set(c_library libc.a)
        set(cxx_library libstdc++.a)
    endif()
    foreach(name IN ITEMS format program_name extension c_library cxx_library target_flags)
        set(${name} "${${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# split_debug_file(<target> <built program> <installed program> <debug file>
#                  <objcopy> <objdump> <format>)
# Copies the debug information of the built program into the debug file,
# names that file in the installed (stripped) program's .gnu_debuglink, and
# fails unless the installed program holds no symbols or debug sections
# and, for ELF, shares its build ID with the debug file.
function(split_debug_file target built program debug_file objcopy objdump format)
    get_filename_component(debug_dir "${debug_file}" DIRECTORY)
    file(MAKE_DIRECTORY "${debug_dir}")
    run(ignored "${objcopy}" --only-keep-debug "${built}" "${debug_file}")
    run(ignored "${objcopy}" "--add-gnu-debuglink=${debug_file}" "${program}")
    run(sections "${objdump}" --section-headers "${program}")
    run(symbols "${objdump}" --syms "${program}")
    if(sections MATCHES " \\.debug_" OR NOT symbols MATCHES "no symbols")
        fail("the ${target} program is not stripped:\n${sections}\n${symbols}")
    endif()
    if(NOT sections MATCHES " \\.gnu_debuglink ")
        fail("the ${target} program does not name its debug file:\n${sections}")
    endif()
    if(format STREQUAL "ELF")
        # A debugger pairs an ELF program with its debug file by build ID.
        set(build_ids "")
        foreach(file IN ITEMS "${program}" "${debug_file}")
            run(ignored "${objcopy}" -O binary --only-section=.note.gnu.build-id
                "${file}" "${work_dir}/build-id")
            file(SHA256 "${work_dir}/build-id" build_id)
            file(SIZE "${work_dir}/build-id" build_id_size)
            if(build_id_size EQUAL 0)
                fail("the ${target} program has no build ID")
            endif()
            list(APPEND build_ids "${build_id}")
        endforeach()
        list(REMOVE_DUPLICATES build_ids)
        list(LENGTH build_ids build_id_count)
        if(NOT build_id_count EQUAL 1)
            fail("the ${target} program and its debug file have different build IDs")
        endif()
    endif()
endfunction()

run(host_os sh -c ". /etc/os-release && echo \"\$PRETTY_NAME\"")
# The generator is named here, and the make that it runs is the one that
# BUILDINFO names.
set(generator "Unix Makefiles")
packages_of(make_package "${make}")
packages_of(tool_packages "${CMAKE_COMMAND}" "${git}" "${tar}" "${gzip}" "${zip}")
string(APPEND tool_packages " ${make_package}")
run(tar_version "${tar}" --version)
run(gzip_version "${gzip}" --version)
run(zip_version "${zip}" -v)
string(REGEX MATCH "^[^\n]*" tar_version "${tar_version}")
string(REGEX MATCH "^[^\n]*" gzip_version "${gzip_version}")
string(REGEX MATCH "This is Zip [^ ]+" zip_version "${zip_version}")
set(build_packages "${tool_packages}")
set(check_packages "")
set(stanzas "")
set(sums "")

foreach(row IN LISTS targets)
    string(REPLACE " " ";" row "${row}")
    list(GET row 0 target)
    list(GET row 1 triple)
    set(build_dir "${source_dir}/build/release-${target}")
    set(log "${work_dir}/${target}.log")
    message(STATUS "${target}: building")

    set(toolchain "-DCMAKE_CXX_COMPILER=${host_cxx}")
    if(NOT triple STREQUAL "-")
        set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${source_dir}/cmake/cross-toolchain.cmake"
            "-DROTATE_DEMO_TARGET_TRIPLE=${triple}")
    endif()
    # Optimised, with debug information for the debug file; the program in
    # the archive is stripped of it.
    run_logged("${log}" "${CMAKE_COMMAND}" --fresh -S "${source_dir}" -B "${build_dir}"
        -G "${generator}" "-DCMAKE_MAKE_PROGRAM=${make}"
        ${toolchain}
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
        -DROTATE_DEMO_STATIC=ON
        -DROTATE_DEMO_REPRODUCIBLE=ON
        -DROTATE_DEMO_INSTALL_DOCDIR=.
        -DROTATE_DEMO_PAGE=OFF
        "-DROTATE_DEMO_PACKAGE_TARGET=${target}")
    run_logged("${log}.build" "${CMAKE_COMMAND}" --build "${build_dir}")

    # The compiler as CMake records it for later runs: a toolchain file's
    # choice is not in the cache.
    file(GLOB compiler_file "${build_dir}/CMakeFiles/*/CMakeCXXCompiler.cmake")
    include("${compiler_file}")
    set(cached CMAKE_PROJECT_VERSION CMAKE_OBJCOPY CMAKE_OBJDUMP ROTATE_DEMO_EMULATOR
        ROTATE_DEMO_WASM_OPT ROTATE_DEMO_NODE)
    foreach(name IN LISTS cached)
        unset(cache_${name})
    endforeach()
    load_cache("${build_dir}" READ_WITH_PREFIX cache_ ${cached})
    set(version "${cache_CMAKE_PROJECT_VERSION}")
    set(name "rotate_demo-${version}-${target}")
    kind_of("${triple}")

    # An ELF or PE program is installed stripped, and its debug information
    # goes to a file of its own, which the program names. A WebAssembly one
    # is linked without names or debug information, as the page downloads
    # it, and nothing strips it again: the strip that CMake finds for it is
    # none that BUILDINFO names, and LLVM 14's rewrites the module.
    set(stage "${work_dir}/${target}/stage/${name}")
    set(debug_stage "${work_dir}/${target}/debug/${name}")
    set(program "${stage}/bin/${program_name}")
    set(debug_file "${debug_stage}/bin/${program_name}.debug")
    set(split_debug TRUE)
    set(strip --strip)
    set(executables "${program}")
    if(format STREQUAL "WASM")
        set(split_debug FALSE)
        set(strip "")
        set(executables "")
    endif()
    run_logged("${log}.install" "${CMAKE_COMMAND}" --install "${build_dir}" ${strip}
        --prefix "${stage}")
    check_no_build_path("${program}")
    if(split_debug)
        split_debug_file("${target}" "${build_dir}/${program_name}" "${program}" "${debug_file}"
            "${cache_CMAKE_OBJCOPY}" "${cache_CMAKE_OBJDUMP}" ${format})
        check_no_build_path("${debug_file}")
    endif()

    set(archive_name "${name}.${extension}")
    set(debug_archive_name "${name}-debug.${extension}")
    archive("${staging_dir}/${archive_name}" "${stage}" ${executables})
    if(split_debug)
        archive("${staging_dir}/${debug_archive_name}" "${debug_stage}")
    endif()

    # What ships is what is checked: the whole suite, on the program as it
    # comes out of its archive, under its emulator.
    set(unpacked "${work_dir}/${target}/unpacked")
    file(ARCHIVE_EXTRACT INPUT "${staging_dir}/${archive_name}" DESTINATION "${unpacked}")
    foreach(file IN ITEMS README.md LICENSE rotate.svg "bin/${program_name}")
        if(NOT EXISTS "${unpacked}/${name}/${file}")
            fail("${archive_name} has no ${name}/${file}")
        endif()
    endforeach()
    run_logged("${log}.test" "${CMAKE_COMMAND}" "${build_dir}"
        "-DROTATE_DEMO_TEST_PROGRAM=${unpacked}/${name}/bin/${program_name}")
    execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build_dir}"
            --output-on-failure --no-tests=error
        OUTPUT_VARIABLE test_output ERROR_VARIABLE test_output
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("the ${target} program in ${archive_name} fails its tests:\n${test_output}")
    endif()
    string(REGEX MATCH "[0-9]+% tests passed[^\n]*" test_summary "${test_output}")

    file(SHA256 "${staging_dir}/${archive_name}" sha256)
    string(APPEND sums "${sha256}  ${archive_name}\n")
    string(APPEND stanzas "\nArchive: ${archive_name}\nSHA256: ${sha256}\n")
    if(split_debug)
        file(SHA256 "${staging_dir}/${debug_archive_name}" debug_sha256)
        string(APPEND sums "${debug_sha256}  ${debug_archive_name}\n")
        string(APPEND stanzas "Debug-Archive: ${debug_archive_name}\nDebug-SHA256: ${debug_sha256}\n")
    endif()

    # What made the bytes: the compiler and linker that CMake found, and the
    # libraries linked into the program.
    run(c_library_file "${CMAKE_CXX_COMPILER}" ${target_flags} "-print-file-name=${c_library}")
    set(cxx_library_files "")
    foreach(library IN LISTS cxx_library)
        run(library_file "${CMAKE_CXX_COMPILER}" ${target_flags} "-print-file-name=${library}")
        list(APPEND cxx_library_files "${library_file}")
    endforeach()
    list(JOIN cxx_library_files " " cxx_library_files)
    run(gcc_library_file "${CMAKE_CXX_COMPILER}" ${target_flags} -print-libgcc-file-name)
    # "<field>=<file>...": each field names the packages of its files.
    set(made_by "Compiler=${CMAKE_CXX_COMPILER}" "Linker=${CMAKE_LINKER}")
    if(format STREQUAL "WASM")
        # wasm-opt rewrites the linked module, so its version is in the bytes:
        # npm's binaryen, as npm ci installed it, and the Node.js that ran it.
        cmake_path(SET lock NORMALIZE "${cache_ROTATE_DEMO_WASM_OPT}/../../../.package-lock.json")
        file(READ "${lock}" installed)
        string(JSON optimiser GET "${installed}" packages node_modules/binaryen version)
        string(JSON integrity GET "${installed}" packages node_modules/binaryen integrity)
        string(APPEND stanzas "Optimiser: binaryen@${optimiser} from npm, ${integrity}\n")
        list(APPEND made_by "Optimiser-Runtime=${cache_ROTATE_DEMO_NODE}")
    endif()
    list(APPEND made_by
        "C-Library=${c_library_file}"
        "C++-Library=${cxx_library_files}"
        "Compiler-Runtime=${gcc_library_file}")
    foreach(entry IN LISTS made_by)
        string(REGEX MATCH "^[^=]+" field "${entry}")
        string(REGEX REPLACE "^[^=]+=" "" files "${entry}")
        string(REPLACE " " ";" files "${files}")
        packages_of(packages ${files})
        string(APPEND stanzas "${field}: ${packages}\n")
        string(APPEND build_packages " ${packages}")
    endforeach()
    if(NOT triple STREQUAL "-")
        # The emulator checks the program and makes none of its bytes: any
        # version does, so BUILDINFO names its package without one.
        packages_of(emulator "${cache_ROTATE_DEMO_EMULATOR}")
        string(APPEND stanzas "Tested-Under: ${emulator}\n")
        string(REGEX REPLACE "=[^ ]*" "" emulator_names "${emulator}")
        string(REGEX REPLACE ":(amd64|all)( |$)" "\\2" emulator_names "${emulator_names}")
        string(APPEND check_packages " ${emulator_names}")
    endif()
    message(STATUS "${target}: ${archive_name}: ${test_summary}")
endforeach()

# Every package the release used, once, in the form apt-get install takes.
foreach(field IN ITEMS build_packages check_packages)
    string(STRIP "${${field}}" ${field})
    string(REPLACE " " ";" ${field} "${${field}}")
    list(REMOVE_DUPLICATES ${field})
    list(SORT ${field})
    list(JOIN ${field} " " ${field})
endforeach()
string(CONCAT buildinfo "Format: rotate_demo-buildinfo 3\n"
    "Source: rotate_demo\n"
    "Version: ${version}\n"
    "Commit: ${commit}\n"
    "Source-Date-Epoch: ${epoch}\n"
    "Build-Command: cmake -P cmake/release.cmake\n"
    "Build-Host: ${host_os} ${host_processor}\n"
    "Generator: ${generator}, ${make_package}\n"
    "Archivers: ${tar_version}; ${gzip_version}; ${zip_version}\n"
    "Build-Packages: ${build_packages}\n"
    "Check-Packages: ${check_packages}\n"
    "${stanzas}")

file(WRITE "${staging_dir}/SHA256SUMS" "${sums}")
file(WRITE "${staging_dir}/BUILDINFO" "${buildinfo}")
file(REMOVE_RECURSE "${dist_dir}")
file(RENAME "${staging_dir}" "${dist_dir}")
empty("${work_dir}")
message(STATUS "Release of ${commit} in ${dist_dir}:\n${sums}")
