# One target of the release: configured, built, installed stripped, its
# debug file split out, both archived, and the program in its archive run
# through the whole test suite.
include_guard(GLOBAL)
include("${CMAKE_CURRENT_LIST_DIR}/common.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/archive.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/debug.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/buildinfo.cmake")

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
    return(PROPAGATE format program_name extension c_library cxx_library target_flags)
endfunction()

# remove_wine_prefix(<prefix> <wine>): removes the Wine prefix that the
# tests of a Windows target set up in its build folder (cmake/cross-toolchain.cmake),
# about 1.3 GB, once they have passed: nothing reads it afterwards, and a
# later ctest in that folder sets up a new one. A target whose tests fail
# keeps its prefix, to run them again as they failed.
function(remove_wine_prefix prefix wine)
    if(NOT IS_DIRECTORY "${prefix}")
        return()
    endif()
    # Wine's server goes on writing the prefix for a moment after its last
    # program has ended; the wineserver beside the wine that ran the tests
    # waits for it.
    get_filename_component(wine_dir "${wine}" DIRECTORY)
    if(EXISTS "${wine_dir}/wineserver")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${prefix}"
            "${wine_dir}/wineserver" --wait)
    endif()
    file(REMOVE_RECURSE "${prefix}")
endfunction()

# release_build_target(<target> <triple>): the target's archives in
# staging_dir, from build/release-<target>/ and work_dir. Sets version, the
# project's, and adds the archives' lines to sums and their stanza to
# stanzas, their packages to build_packages and check_packages, and the
# programs that it ran to release_programs.
function(release_build_target target triple)
    set(build_dir "${source_dir}/build/release-${target}")
    set(log "${work_dir}/${target}.log")
    message(STATUS "${target}: building")

    set(toolchain "-DCMAKE_CXX_COMPILER=${host_cxx}")
    if(NOT triple STREQUAL "-")
        set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${source_dir}/cmake/cross-toolchain.cmake"
            "-DROTATE_DEMO_TARGET_TRIPLE=${triple}")
    endif()
    # The release preset, which the README's run workflow builds, with what
    # an archive needs on top of it: the generator and make that BUILDINFO
    # names, the target's compiler, the tests, and each setting below, so
    # that the bytes do not rest on what the preset happens to say.
    # Optimised, with debug information for the debug file; the program in
    # the archive is stripped of it.
    run_logged("${log}" "${CMAKE_COMMAND}" --preset release --fresh
        -S "${source_dir}" -B "${build_dir}"
        -G "${generator}" "-DCMAKE_MAKE_PROGRAM=${make}"
        ${toolchain}
        -DBUILD_TESTING=ON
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
    set(cached CMAKE_PROJECT_VERSION CMAKE_OBJCOPY CMAKE_OBJDUMP CMAKE_STRIP ROTATE_DEMO_EMULATOR
        ROTATE_DEMO_WASM_OPT ROTATE_DEMO_NODE ROTATE_DEMO_NPM)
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
    # Every program that this target's build, debug file and tests run,
    # which BUILDINFO must account for: the configure found them.
    list(APPEND release_programs "${CMAKE_CXX_COMPILER}" "${CMAKE_LINKER}")
    if(split_debug)
        list(APPEND release_programs
            "${cache_CMAKE_OBJCOPY}" "${cache_CMAKE_OBJDUMP}" "${cache_CMAKE_STRIP}")
    endif()
    foreach(name IN ITEMS ROTATE_DEMO_EMULATOR ROTATE_DEMO_NODE ROTATE_DEMO_NPM)
        if(cache_${name})
            list(APPEND release_programs "${cache_${name}}")
        endif()
    endforeach()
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
    if(format STREQUAL "PE")
        remove_wine_prefix("${build_dir}/wine-prefix" "${cache_ROTATE_DEMO_EMULATOR}")
    endif()

    file(SHA256 "${staging_dir}/${archive_name}" sha256)
    string(APPEND sums "${sha256}  ${archive_name}\n")
    string(APPEND stanzas "\nArchive: ${archive_name}\nSHA256: ${sha256}\n")
    if(split_debug)
        file(SHA256 "${staging_dir}/${debug_archive_name}" debug_sha256)
        string(APPEND sums "${debug_sha256}  ${debug_archive_name}\n")
        string(APPEND stanzas "Debug-Archive: ${debug_archive_name}\nDebug-SHA256: ${debug_sha256}\n")
    endif()
    buildinfo_made_by("${triple}" ${format})
    message(STATUS "${target}: ${archive_name}: ${test_summary}")
    return(PROPAGATE version sums stanzas build_packages check_packages release_programs)
endfunction()
