# The checks of the lint preset: format, documentation and hosted workflows.
# clang-tidy itself runs on every compile (CMakeLists.txt), and their tools
# are found there (rotate_demo_require_lint_programs, cmake/RequireProgram.cmake).

include(NodePackages)

file(GLOB_RECURSE formatted_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/tests/*.cpp"
    "${PROJECT_SOURCE_DIR}/web/*.cpp" "${PROJECT_SOURCE_DIR}/web/*.hpp"
    "${PROJECT_SOURCE_DIR}/bench/*.c")
add_test(NAME format COMMAND "${ROTATE_DEMO_CLANG_FORMAT}" --dry-run -Werror ${formatted_sources})

# Every relative link in the tracked Markdown files leads somewhere.
add_test(NAME doc_links COMMAND "${CMAKE_COMMAND}"
    "-DROOT=${PROJECT_SOURCE_DIR}" "-DGIT=${ROTATE_DEMO_GIT}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_links.cmake")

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

# The README's picture renders.
add_test(NAME picture_renders COMMAND "${ROTATE_DEMO_RSVG_CONVERT}"
    --output "${CMAKE_CURRENT_BINARY_DIR}/rotate.png" "${PROJECT_SOURCE_DIR}/docs/rotate.svg")

# clangd reads every compiled file with this build's compile commands, and
# finds the dev preset's database where .clangd says.
add_test(NAME clangd_finds_compile_commands COMMAND "${CMAKE_COMMAND}"
    "-DCLANGD=${ROTATE_DEMO_CLANGD}" "-DGIT=${ROTATE_DEMO_GIT}" "-DROOT=${PROJECT_SOURCE_DIR}"
    "-DBUILD=${PROJECT_BINARY_DIR}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/clangd"
    -P "${CMAKE_CURRENT_SOURCE_DIR}/check_clangd.cmake")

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
