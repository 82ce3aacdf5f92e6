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
# make_package, the archivers' versions and, to be added to by each target,
# build_packages (starting with the tools' own), check_packages, stanzas and
# sums. It reads the tools' paths.
function(buildinfo_begin)
    run(host_os sh -c ". /etc/os-release && echo \"\$PRETTY_NAME\"")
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
    foreach(name IN ITEMS host_os make_package tar_version gzip_version zip_version build_packages)
        set(${name} "${${name}}" PARENT_SCOPE)
    endforeach()
    foreach(name IN ITEMS check_packages stanzas sums)
        set(${name} "" PARENT_SCOPE)
    endforeach()
endfunction()

# buildinfo_made_by(<triple> <format>): adds to stanzas, build_packages and
# check_packages what made one target's bytes: the compiler and linker that
# CMake found (CMAKE_CXX_COMPILER and CMAKE_LINKER), the libraries linked
# into the program (c_library and cxx_library, asked of the compiler with
# target_flags), for WebAssembly the optimiser, and the emulator that ran the
# tests (cache_ROTATE_DEMO_WASM_OPT and cache_ROTATE_DEMO_EMULATOR).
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
        # wasm-opt rewrites the linked module, so its version is in the bytes.
        list(APPEND made_by "Optimiser=${cache_ROTATE_DEMO_WASM_OPT}")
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
    foreach(name IN ITEMS stanzas build_packages check_packages)
        set(${name} "${${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# buildinfo_write(<file>): BUILDINFO, with every package the release used,
# once, in the form apt-get install takes.
function(buildinfo_write file)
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
    file(WRITE "${file}" "${buildinfo}")
endfunction()
