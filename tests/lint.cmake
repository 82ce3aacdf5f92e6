# The checks of the lint preset: format, documentation and hosted workflows.
# clang-tidy itself runs on every compile (CMakeLists.txt), and their tools
# are found there (rotate_demo_require_lint_programs, cmake/RequireProgram.cmake).

include(NodePackages)

file(GLOB_RECURSE formatted_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.cpp"
    "${PROJECT_SOURCE_DIR}/web/recorder/*.cpp" "${PROJECT_SOURCE_DIR}/web/recorder/*.hpp"
    "${PROJECT_SOURCE_DIR}/bench/*.c")
add_test(NAME format COMMAND "${ROTATE_DEMO_CLANG_FORMAT}" --dry-run -Werror ${formatted_sources})

# Every relative link in the tracked Markdown files leads somewhere.
add_test(NAME doc_links COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${PROJECT_SOURCE_DIR}" "-DGIT=${ROTATE_DEMO_GIT}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_links.cmake")
# The link check itself, on a table of pages with links that lead somewhere
# and links that do not.
add_test(NAME doc_links_cases COMMAND "${CMAKE_COMMAND}"
    "-DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/check_links.cmake"
    "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/link_cases" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_links_cases.cmake")

# The README that an archive holds links only to what is installed beside it.
# A multi-config build installs the configuration under test, not its default.
set(installed "${CMAKE_CURRENT_BINARY_DIR}/installed")
add_test(NAME install_layout COMMAND "${CMAKE_COMMAND}"
    --install "${PROJECT_BINARY_DIR}" --config "$<CONFIG>" --prefix "${installed}")
set_tests_properties(install_layout PROPERTIES FIXTURES_SETUP installed)
add_test(NAME installed_doc_links COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${installed}/${ROTATE_DEMO_INSTALL_DOCDIR}"
    -P "${CMAKE_CURRENT_SOURCE_DIR}/check_links.cmake")
set_tests_properties(installed_doc_links PROPERTIES FIXTURES_REQUIRED installed)
# Installed anywhere but at the top of the prefix, as the archives are, the
# README is written for an install and names each file that it installed.
if(NOT ROTATE_DEMO_INSTALL_DOCDIR STREQUAL ".")
    add_test(NAME installed_readme COMMAND "${CMAKE_COMMAND}"
        "-DREADME=${installed}/${ROTATE_DEMO_INSTALL_DOCDIR}/README.md" "-DPREFIX=${installed}"
        "-DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt"
        -P "${CMAKE_CURRENT_SOURCE_DIR}/check_installed_readme.cmake")
    set_tests_properties(installed_readme PROPERTIES FIXTURES_REQUIRED installed)
endif()

# Another project can add this one with add_subdirectory, beside a run
# target of its own.
add_test(NAME subproject COMMAND "${CMAKE_COMMAND}"
    "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/subproject"
    "-DGENERATOR=${CMAKE_GENERATOR}" "-DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
    "-DCOMPILER=${CMAKE_CXX_COMPILER}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_subproject.cmake")

# Where the static C library is missing, configure stops and says what to do
# (cmake/StaticLinking.cmake). The check hides the library in a mount
# namespace of its own, which takes a Linux host and the right to mount there
# (root, outside an unprivileged container).
if(ROTATE_DEMO_STATIC AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    separate_arguments(cxx_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" ${cxx_flags} -print-file-name=libc.a
        OUTPUT_VARIABLE static_libc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT can_unshare)
        rotate_demo_disabled(static_probe "a mount namespace of its own (unshare -m from "
            "util-linux, as root), to hide libc.a from the configure it checks${unshare_said}")
    else()
        add_test(NAME static_probe COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/static_probe"
            "-DGENERATOR=${CMAKE_GENERATOR}" "-DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
            "-DCOMPILER=${CMAKE_CXX_COMPILER}" "-DCXX_FLAGS=${CMAKE_CXX_FLAGS}"
            "-DUNSHARE=${ROTATE_DEMO_UNSHARE}" "-DSH=${ROTATE_DEMO_SH}" "-DLIBRARY=${static_libc}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/check_static_probe.cmake")
    endif()
endif()

# A newcomer's first configures, on a machine without the program named
# (hidden in a mount namespace of the check's own): each stops and names
# the Debian package to install, or does what its option promises. CMake's
# own names for a C++ compiler, and for Make, are hidden all at once.
if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    set(this_build -S "${PROJECT_SOURCE_DIR}" -G "${CMAKE_GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}")
    rotate_demo_missing_case(configure_without_compiler STOPS
        HIDE c++ CC g++ aCC cl bcc xlC icpx icx clang++
        CONFIGURE ${this_build}
        SAYS "The build needs a C++ compiler" INSTALLS g++)
    rotate_demo_missing_case(configure_without_preset_compiler STOPS
        HIDE clang++-19
        CONFIGURE ${this_build} -DCMAKE_CXX_COMPILER=clang++-19
        SAYS "needs its C++ compiler, clang++-19" INSTALLS clang-19)
    rotate_demo_missing_case(configure_without_make STOPS
        HIDE gmake make smake
        CONFIGURE -S "${PROJECT_SOURCE_DIR}" -G "Unix Makefiles" "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        SAYS "The generator Unix Makefiles needs make" INSTALLS make)
    rotate_demo_missing_case(configure_without_ninja STOPS
        HIDE ninja-build ninja samu
        CONFIGURE -S "${PROJECT_SOURCE_DIR}" -G Ninja "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}"
        SAYS "The generator Ninja needs ninja-build" INSTALLS ninja-build)
    # Lint without a preset writes the database that its clangd check reads,
    # unless told not to, and then lists that check as not run.
    rotate_demo_missing_case(lint_without_preset
        CONFIGURE ${this_build} -DROTATE_DEMO_LINT=ON
        WRITES compile_commands.json REGISTERED clangd_finds_compile_commands)
    rotate_demo_missing_case(lint_without_compile_commands
        CONFIGURE ${this_build} -DROTATE_DEMO_LINT=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=OFF
        SAYS "Test clangd_finds_compile_commands cannot run here: it needs the compilation database"
        DISABLED clangd_finds_compile_commands)
endif()

# The README's picture renders.
add_test(NAME picture_renders COMMAND "${ROTATE_DEMO_RSVG_CONVERT}"
    --output "${CMAKE_CURRENT_BINARY_DIR}/rotate.png" "${PROJECT_SOURCE_DIR}/docs/rotate.svg")

# clangd reads every compiled file with this build's compile commands, and
# finds the dev preset's database where .clangd says. Only Make and Ninja
# write the database.
if(NOT CMAKE_GENERATOR MATCHES "Makefiles|Ninja")
    rotate_demo_not_applicable(clangd_finds_compile_commands "a compilation database, which "
        "${CMAKE_GENERATOR} does not write (configure with Ninja or Make)")
elseif(NOT CMAKE_EXPORT_COMPILE_COMMANDS)
    rotate_demo_not_applicable(clangd_finds_compile_commands "the compilation database, which "
        "CMAKE_EXPORT_COMPILE_COMMANDS is ${CMAKE_EXPORT_COMPILE_COMMANDS} here (configure with "
        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON, or leave it unset)")
else()
    add_test(NAME clangd_finds_compile_commands COMMAND "${CMAKE_COMMAND}"
        "-DCLANGD=${ROTATE_DEMO_CLANGD}" "-DGIT=${ROTATE_DEMO_GIT}" "-DROOT=${PROJECT_SOURCE_DIR}"
        "-DBUILD=${PROJECT_BINARY_DIR}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/clangd"
        -P "${CMAKE_CURRENT_SOURCE_DIR}/check_clangd.cmake")
endif()

# Every preset that a developer can choose is in building.md's table.
add_test(NAME preset_table COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${PROJECT_SOURCE_DIR}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_preset_table.cmake")

# The hosted workflows cannot run here, but GitHub's own parser can read
# them, and their parse trees can be held to the rules that
# check_workflows.mjs lists.
rotate_demo_node_packages("ROTATE_DEMO_LINT, to check the hosted workflows,")
add_test(NAME workflows COMMAND "${ROTATE_DEMO_NODE}"
    "${CMAKE_CURRENT_SOURCE_DIR}/check_workflows.mjs" "${ROTATE_DEMO_NODE_MODULES}" "${PROJECT_SOURCE_DIR}")
# The checker fails on each fault that it exists for, planted in a workflow
# of its own in this build folder, and passes the same workflows without one.
add_test(NAME workflow_checker_catches_faults COMMAND "${ROTATE_DEMO_NODE}"
    "${CMAKE_CURRENT_SOURCE_DIR}/workflow_faults.mjs" "${ROTATE_DEMO_NODE_MODULES}"
    "${CMAKE_CURRENT_SOURCE_DIR}/check_workflows.mjs" "${PROJECT_SOURCE_DIR}/.github/dependabot.yml"
    "${CMAKE_CURRENT_BINARY_DIR}/workflow_faults")

# .ci/install tells an installed package from a missing one, as it does on
# Debian, the one system it installs for.
find_program(ROTATE_DEMO_BASH bash)
find_program(ROTATE_DEMO_DPKG_QUERY dpkg-query)
mark_as_advanced(ROTATE_DEMO_BASH ROTATE_DEMO_DPKG_QUERY)
if(ROTATE_DEMO_BASH AND ROTATE_DEMO_DPKG_QUERY)
    add_test(NAME ci_install_finds_missing COMMAND "${CMAKE_COMMAND}"
        "-DSCRIPT=${PROJECT_SOURCE_DIR}/.ci/install" "-DBASH=${ROTATE_DEMO_BASH}"
        "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/ci_install" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_ci_install.cmake")
else()
    rotate_demo_not_applicable(ci_install_finds_missing "bash and dpkg-query (Debian's dpkg), which .ci/install runs")
endif()

# Every shell script, as ShellCheck reads it.
add_test(NAME shell_scripts COMMAND "${CMAKE_COMMAND}" "-DSHELLCHECK=${ROTATE_DEMO_SHELLCHECK}"
    "-DGIT=${ROTATE_DEMO_GIT}" "-DROOT=${PROJECT_SOURCE_DIR}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_shell_scripts.cmake")

# Every JavaScript file of the page, the tests, the benchmarks and the build
# scripts, as ESLint's recommended rules read it (eslint.config.mjs).
add_test(NAME javascript COMMAND "${CMAKE_COMMAND}" -E env "ROTATE_DEMO_NODE_MODULES=${ROTATE_DEMO_NODE_MODULES}"
    "${ROTATE_DEMO_NODE}" "${ROTATE_DEMO_NODE_MODULES}/eslint/bin/eslint.js"
    --config "${PROJECT_SOURCE_DIR}/eslint.config.mjs" --max-warnings 0 web tests bench cmake stryker.config.mjs
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}")

# The libraries' description as cmake/ExplorerLibraries.cmake reads it, and
# its words for each damaged copy (check_libraries_json.cmake).
add_test(NAME libraries_description COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "-DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/libraries_description" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_libraries_json.cmake")

# No circle among the page's modules' imports (check_import_cycles.mjs).
add_test(NAME page_imports_acyclic COMMAND "${ROTATE_DEMO_NODE}" --no-warnings
    "${CMAKE_CURRENT_SOURCE_DIR}/check_import_cycles.mjs" "${PROJECT_SOURCE_DIR}/web/page")

# The page's stylesheet, as Stylelint's recommended rules read it
# (stylelint.config.mjs): no selector defined twice among them.
add_test(NAME stylesheet COMMAND "${ROTATE_DEMO_NODE}" "${ROTATE_DEMO_NODE_MODULES}/stylelint/bin/stylelint.mjs"
    --config "${PROJECT_SOURCE_DIR}/stylelint.config.mjs" --config-basedir "${ROTATE_DEMO_NODE_MODULES}/.."
    --max-warnings 0 "${PROJECT_SOURCE_DIR}/web/page/style.css")
