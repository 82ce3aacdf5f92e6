include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/RequireProgram.cmake)

# rotate_demo_node_packages(<purpose>)
#
# Installs the npm packages that package-lock.json pins, with their
# integrity, into this build folder as part of the build (target
# node_packages), never into the source tree, and runs none of their install
# scripts. Sets ROTATE_DEMO_NODE_MODULES to their folder.
function(rotate_demo_node_packages purpose)
    rotate_demo_require_node("${purpose}")
    set(dir "${CMAKE_BINARY_DIR}/node")
    set(ROTATE_DEMO_NODE_MODULES "${dir}/node_modules" PARENT_SCOPE)
    if(TARGET node_packages)
        return()
    endif()
    set(lock "${PROJECT_SOURCE_DIR}/package-lock.json")
    file(MAKE_DIRECTORY "${dir}")
    add_custom_command(OUTPUT "${dir}/node_modules/.package-lock.json"
        COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/package.json" "${lock}" "${dir}"
        COMMAND "${ROTATE_DEMO_NPM}" ci --ignore-scripts --no-audit --no-fund --loglevel=error
        WORKING_DIRECTORY "${dir}"
        DEPENDS "${PROJECT_SOURCE_DIR}/package.json" "${lock}"
        COMMENT "Installing the npm packages that package-lock.json pins"
        VERBATIM)
    add_custom_target(node_packages ALL DEPENDS "${dir}/node_modules/.package-lock.json")
endfunction()
