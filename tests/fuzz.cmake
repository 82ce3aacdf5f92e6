# The explorer's fuzz targets (fuzz_explorer.cpp), with libFuzzer, ASan and
# UBSan, one for each standard library that the explorer records, and the
# tests that run them for a bounded time from the seeds in fuzz_corpus/. The
# fuzz preset turns them on.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19
        OR NOT CMAKE_CXX_COMPILER_VERSION VERSION_LESS 20)
    message(FATAL_ERROR
        "ROTATE_DEMO_FUZZ needs Clang 19 (libFuzzer, and libc++ 19, the library the page is "
        "built with); this build's compiler is ${CMAKE_CXX_COMPILER_ID} "
        "${CMAKE_CXX_COMPILER_VERSION}. Use the fuzz preset: cmake --workflow --preset fuzz.")
endif()
if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR
        "ROTATE_DEMO_FUZZ builds the fuzz target for this machine, not for "
        "${CMAKE_SYSTEM_NAME}: use the fuzz preset, cmake --workflow --preset fuzz.")
endif()

# About 30 s of fuzzing each; fewer than the floor of runs (a machine too
# loaded to fuzz) fails as surely as a finding does.
set(ROTATE_DEMO_FUZZ_SECONDS 30 CACHE STRING
    "How long each fuzz test fuzzes the explorer, in seconds")
set(ROTATE_DEMO_FUZZ_MIN_RUNS 100000 CACHE STRING
    "The fewest runs that a fuzz test counts as fuzzed; fewer fail it")
foreach(variable IN ITEMS ROTATE_DEMO_FUZZ_SECONDS ROTATE_DEMO_FUZZ_MIN_RUNS)
    if(NOT ${variable} MATCHES "^[1-9][0-9]*$")
        message(FATAL_ERROR "${variable} is '${${variable}}': it takes a whole number above 0.")
    endif()
endforeach()
set(fuzz_seconds ${ROTATE_DEMO_FUZZ_SECONDS})
set(fuzz_min_runs ${ROTATE_DEMO_FUZZ_MIN_RUNS})
# A finding's stack trace names functions and lines where a symbolizer is
# given; the sanitizers do not find one on PATH by themselves here.
find_program(ROTATE_DEMO_LLVM_SYMBOLIZER NAMES llvm-symbolizer-19 llvm-symbolizer)
mark_as_advanced(ROTATE_DEMO_LLVM_SYMBOLIZER)

# rotate_demo_fuzz_explorer(<library>): the fuzz target built against one
# standard library of web/page/libraries.json, fuzz_<its module's target>,
# and its test of the same name.
function(rotate_demo_fuzz_explorer library)
    rotate_demo_explorer_library("${library}" lib)
    set(name fuzz_${lib_TARGET})
    set(stdlib ${lib_FUZZ_STDLIB})
    add_executable(${name} fuzz_explorer.cpp)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/web/recorder")
    target_compile_features(${name} PRIVATE cxx_std_20)
    set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
    set(fuzz_flags -stdlib=${stdlib} -fsanitize=fuzzer,address,undefined
        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(${name} PRIVATE ${fuzz_flags})
    target_link_libraries(${name} PRIVATE rotate_demo_warnings)
    target_compile_definitions(${name} PRIVATE ${lib_FUZZ_DEFINITIONS})
    target_link_options(${name} PRIVATE ${fuzz_flags})

    add_test(NAME ${name} COMMAND "${CMAKE_COMMAND}"
        "-DFUZZER=$<TARGET_FILE:${name}>"
        "-DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/fuzz_corpus"
        "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}_work"
        "-DSECONDS=${fuzz_seconds}"
        "-DMIN_RUNS=${fuzz_min_runs}"
        -P "${CMAKE_CURRENT_SOURCE_DIR}/run_fuzz.cmake")
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
    if(ROTATE_DEMO_LLVM_SYMBOLIZER)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "ASAN_SYMBOLIZER_PATH=${ROTATE_DEMO_LLVM_SYMBOLIZER}")
    endif()
endfunction()

# One for each library, with the library's own checks of every container
# and iterator use on (libraries.json's fuzz.definitions: libc++'s extensive
# hardening, libstdc++'s _GLIBCXX_ASSERTIONS), which do not change which
# method std::rotate picks. libstdc++'s is the real library of GCC 12 (its
# headers and libstdc++.so.6), compiled by Clang 19 as the libstdc++ module
# is, so that libFuzzer and the sanitizers drive it as they drive libc++'s;
# the native comparison with g++ 12 is tests/explorer_dump.cpp's.
# fuzz_explorers builds them all, for the fuzz preset.
include(ExplorerLibraries)
rotate_demo_explorer_libraries(fuzzed_libraries)
add_custom_target(fuzz_explorers)
foreach(library IN LISTS fuzzed_libraries)
    rotate_demo_fuzz_explorer("${library}")
    rotate_demo_explorer_library("${library}" lib)
    add_dependencies(fuzz_explorers fuzz_${lib_TARGET})
    # Debian builds libFuzzer against libstdc++, not against a private libc++
    # of its own, so its runtime needs libstdc++ beside a target's libc++; the
    # two keep their names apart (std::__cxx11, std::__1). Named by file,
    # since Clang's driver reads -lstdc++ as "the C++ library chosen", which
    # there is libc++.
    if(lib_FUZZ_STDLIB STREQUAL "libc++")
        target_link_libraries(fuzz_${lib_TARGET} PRIVATE -l:libstdc++.so.6)
    endif()
endforeach()
