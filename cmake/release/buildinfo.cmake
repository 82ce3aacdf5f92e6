# BUILDINFO: what made the bytes, as Debian packages with their exact
# versions, in the form that apt-get install takes.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")

# package_of(<output variable> <file>): "package:arch=version" of the Debian
# package that installed <file>, as apt-get install takes it. It reads
# dpkg_query, the path of dpkg-query.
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

# buildinfo_begin(): what every target shares, in the caller's scope: host_os,
# debian_suites (the suites of Debian that apt installs from here, such as
# bookworm-updates and bookworm-security, from which some of the packages
# may come), make_package, the archivers' versions and, to be added to by each target,
# build_packages (starting with the tools' own), check_packages, stanzas and
# sums. It reads the tools' paths.
function(buildinfo_begin)
    run(host_os sh -c ". /etc/os-release && echo \"\$PRETTY_NAME\"")
    run(policy "${apt_cache}" policy)
    string(REGEX MATCHALL "\n +release [^\n]*o=Debian,[^\n]*" releases "${policy}")
    set(debian_suites "")
    foreach(release IN LISTS releases)
        if(release MATCHES ",n=([^,\n]+)")
            list(APPEND debian_suites "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES debian_suites)
    list(SORT debian_suites)
    list(JOIN debian_suites " " debian_suites)
    if(debian_suites STREQUAL "")
        set(debian_suites "unknown: apt has no package lists (apt-get update)")
    endif()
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
    return(PROPAGATE host_os debian_suites make_package tar_version gzip_version zip_version
        build_packages check_packages stanzas sums)
endfunction()

# buildinfo_made_by(<triple> <format>): adds to stanzas, build_packages and
# check_packages what made one target's bytes: the compiler and linker that
# CMake found (CMAKE_CXX_COMPILER and CMAKE_LINKER), the libraries linked
# into the program (c_library and cxx_library, asked of the compiler with
# target_flags), for WebAssembly the optimiser and the Node.js that ran it,
# and the npm that installed it, and the emulator that ran the tests
# (cache_ROTATE_DEMO_WASM_OPT, cache_ROTATE_DEMO_NODE, cache_ROTATE_DEMO_NPM
# and cache_ROTATE_DEMO_EMULATOR).
function(buildinfo_made_by triple format)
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
        # npm ci installed it: a rebuild needs npm, at the version that did.
        list(APPEND made_by "Optimiser-Runtime=${cache_ROTATE_DEMO_NODE}"
            "Optimiser-Installer=${cache_ROTATE_DEMO_NPM}")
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
    return(PROPAGATE stanzas build_packages check_packages)
endfunction()

# installed_closure(<output variable> <package>...): the packages given
# ("name", "name:arch" or "name:arch=version") and every package that they
# depend on, directly or not, as dpkg has them installed here:
# "name:arch=version", sorted. A package given with its exact version pins
# the packages that it needs at an exact version too (libc6-dev needs
# libc6 and libc-dev-bin of its own version, and wine32:i386's libc6:i386
# must be libc6's version), so a rebuild installs them all as they were.
# Of alternatives, the first that is installed counts; a virtual package is
# the installed package that provides it.
function(installed_closure out_var)
    execute_process(COMMAND "${dpkg_query}" --show
        "--showformat=\${db:Status-Abbrev}|\${Package}|\${Architecture}|\${Version}|\${Multi-Arch}|\${Provides}|\${Pre-Depends}, \${Depends}\n"
        OUTPUT_VARIABLE database ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        fail("dpkg-query could not list the installed packages (${status}): ${error}")
    endif()
    string(REPLACE "\n" ";" lines "${database}")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^ii \\|([^|]+)\\|([^|]+)\\|([^|]+)\\|([^|]*)\\|([^|]*)\\|(.*)$")
            continue() # known to dpkg but not installed
        endif()
        set(name "${CMAKE_MATCH_1}")
        set(id "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
        set("version_${id}" "${CMAKE_MATCH_3}")
        set("depends_${id}" "${CMAKE_MATCH_6}")
        set("multi_arch_${id}" "${CMAKE_MATCH_4}")
        list(APPEND "ids_${name}" "${id}")
        string(REGEX REPLACE " *\\([^)]*\\)" "" provided "${CMAKE_MATCH_5}")
        string(REPLACE "," ";" provided "${provided}")
        foreach(virtual IN LISTS provided)
            string(STRIP "${virtual}" virtual)
            list(APPEND "providers_${virtual}" "${id}")
        endforeach()
    endforeach()

    set(queue "")
    foreach(package IN LISTS ARGN)
        string(REGEX REPLACE "=.*" "" package "${package}")
        installed_package(id "${package}" amd64)
        if(NOT id)
            fail("${package} is not installed, so BUILDINFO cannot name what it needs")
        endif()
        list(APPEND queue "${id}")
    endforeach()
    set(closure "")
    while(queue)
        list(POP_FRONT queue id)
        if(DEFINED "seen_${id}")
            continue()
        endif()
        set("seen_${id}" TRUE)
        list(APPEND closure "${id}=${version_${id}}")
        string(REGEX MATCH "[^:]+$" arch "${id}")
        string(REPLACE "," ";" needs "${depends_${id}}")
        foreach(need IN LISTS needs)
            string(REPLACE "|" ";" alternatives "${need}")
            foreach(alternative IN LISTS alternatives)
                string(STRIP "${alternative}" alternative)
                if(alternative STREQUAL "")
                    break()
                endif()
                installed_package(needed "${alternative}" "${arch}")
                if(needed)
                    list(APPEND queue "${needed}")
                    break()
                endif()
            endforeach()
        endforeach()
    endwhile()
    list(SORT closure)
    list(JOIN closure " " closure)
    set(${out_var} "${closure}" PARENT_SCOPE)
endfunction()

# installed_package(<output variable> <dependency> <architecture>): the
# installed package, "name:arch", that satisfies one dependency of a
# package of <architecture>, such as "libc6 (>= 2.34)" or "perl:any", or
# nothing. It reads the tables of installed_closure.
function(installed_package out_var dependency from_arch)
    string(REGEX REPLACE " *[([<].*" "" dependency "${dependency}")
    string(STRIP "${dependency}" dependency)
    if(from_arch STREQUAL "all")
        set(from_arch amd64) # the release's host, which it checks
    endif()
    set(any FALSE)
    if(dependency MATCHES "^(.+):any$")
        set(name "${CMAKE_MATCH_1}")
        set(any TRUE)
        set(wanted "")
    elseif(dependency MATCHES "^(.+):([^:]+)$")
        set(name "${CMAKE_MATCH_1}")
        set(wanted "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    else()
        set(name "${dependency}")
        set(wanted "${name}:${from_arch}" "${name}:all")
    endif()
    foreach(id IN LISTS wanted)
        if(DEFINED "version_${id}")
            set(${out_var} "${id}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    # Another architecture's package satisfies it where it says so
    # (Multi-Arch: foreign) or where the dependency allows any.
    foreach(id IN LISTS "ids_${name}")
        if(any OR "${multi_arch_${id}}" STREQUAL "foreign")
            set(${out_var} "${id}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    # A virtual package: its provider of the same architecture, or any.
    set(providers ${providers_${name}})
    foreach(id IN LISTS providers)
        if(id MATCHES ":(${from_arch}|all)$")
            set(${out_var} "${id}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    if(providers)
        list(GET providers 0 id)
        set(${out_var} "${id}" PARENT_SCOPE)
        return()
    endif()
    set(${out_var} "" PARENT_SCOPE)
endfunction()

# buildinfo_explorer_libraries(<output variable>): one line for each
# library whose std::rotate the page's explorer shows (web/page/
# libraries.json, cmake/ExplorerLibraries.cmake), naming the Debian
# package that owns its headers, with its exact version: the release holds
# no page, but the page names the same versions beside each library's lines.
function(buildinfo_explorer_libraries out_var)
    include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../ExplorerLibraries.cmake")
    set(lines "")
    rotate_demo_explorer_libraries(libraries)
    foreach(library IN LISTS libraries)
        # The headers of each library's default include folder: the
        # release builds no page, and configures none of its cache.
        rotate_demo_explorer_library("${library}" lib)
        set(name "${lib_NAME}")
        set(include_dir "${lib_INCLUDE_DEFAULT}")
        set(header "${lib_ALGORITHM}")
        if(NOT EXISTS "${include_dir}/${header}")
            fail("${include_dir}/${header}, the header of ${name}'s std::rotate that the page "
                "shows, is not there: install its package (.ci/install all).")
        endif()
        # The package owns the file that a link such as libc++'s include
        # folder leads to.
        file(REAL_PATH "${include_dir}/${header}" header_file)
        package_of(package "${header_file}")
        string(APPEND lines "Explorer-${name}: ${package}\n")
    endforeach()
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# buildinfo_require_programs(<installed packages>): stops the release unless
# the package of every program that it ran (release_programs), and of the
# file that each one's links lead to, is among <installed packages>, the
# "name:arch=version" list of Installed-Packages: a rebuild installs only
# those, and a program that none of them brings would be missing there,
# with its version recorded nowhere. dpkg and apt are not asked for: they
# are what reads BUILDINFO's list, and the rebuild installs with them.
function(buildinfo_require_programs installed)
    string(REPLACE " " ";" installed "${installed}")
    set(unnamed "")
    list(REMOVE_DUPLICATES release_programs)
    foreach(program IN LISTS release_programs)
        if(program STREQUAL dpkg_query OR program STREQUAL apt_cache)
            continue()
        endif()
        packages_of(packages "${program}")
        string(REPLACE " " ";" packages "${packages}")
        foreach(package IN LISTS packages)
            if(NOT package IN_LIST installed)
                list(APPEND unnamed "${program} (${package})")
            endif()
        endforeach()
    endforeach()
    if(unnamed)
        list(JOIN unnamed "\n  " unnamed)
        fail("BUILDINFO's Installed-Packages would not name the package of programs that the "
            "release ran, so a rebuild from it would lack them:\n  ${unnamed}\n"
            "Name each in Build-Packages or Check-Packages (cmake/release/buildinfo.cmake).")
    endif()
endfunction()

# buildinfo_write(<file>): BUILDINFO, with every package the release used,
# once, in the form apt-get install takes, and all that they need; it stops
# if a program that the release ran is not among them.
function(buildinfo_write file)
    foreach(field IN ITEMS build_packages check_packages)
        string(STRIP "${${field}}" ${field})
        string(REPLACE " " ";" ${field} "${${field}}")
        list(REMOVE_DUPLICATES ${field})
        list(SORT ${field})
        list(JOIN ${field} " " ${field})
    endforeach()
    string(REPLACE " " ";" roots "${build_packages} ${check_packages}")
    installed_closure(installed_packages ${roots})
    buildinfo_require_programs("${installed_packages}")
    buildinfo_explorer_libraries(explorer_libraries)
    string(CONCAT buildinfo "Format: rotate_demo-buildinfo 6\n"
        "Source: rotate_demo\n"
        "Version: ${version}\n"
        "Commit: ${commit}\n"
        "Source-Date-Epoch: ${epoch}\n"
        "Build-Command: cmake -P cmake/release.cmake\n"
        "Build-Host: ${host_os} ${host_processor}\n"
        "Debian-Suites: ${debian_suites}\n"
        "Generator: ${generator}, ${make_package}\n"
        "Archivers: ${tar_version}; ${gzip_version}; ${zip_version}\n"
        "Build-Packages: ${build_packages}\n"
        "Check-Packages: ${check_packages}\n"
        "Installed-Packages: ${installed_packages}\n"
        "${explorer_libraries}"
        "${stanzas}")
    file(WRITE "${file}" "${buildinfo}")
endfunction()
